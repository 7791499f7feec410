/*
 * Tests how ModGlobal::ReportaError shows a box through ui::ScriptedAnswerer, returns the
 * operator's answer and appends a line to VLERR.LOG. The log lives in the folder named by the temp
 * variable, or in the library's temporary folder when temp is unset, empty or blank. Entorno
 * changes environment variables for one scope, and lee reads a file's raw bytes for comparison.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "data/DB_Dll.h"
#include "platform/runtime/dates.h"
#include "platform/ui/scripted_answerer.h"
#include "startup/ModGlobal.h"
#include "support/db_fixture.h"

namespace {

// Binary mode keeps the \r\n line endings exactly as written.
std::string lee(const std::filesystem::path& archivo) {
    std::ifstream in(archivo, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Sets or removes an environment variable for the object's life.
class Entorno {
public:
    // Saves the prior value before changing anything so the destructor can restore it. A null
    // valor removes the variable.
    Entorno(const char* nombre, const char* valor) : nombre_(nombre) {
        if (const char* p = std::getenv(nombre)) previo_ = p;
        if (valor)
            setenv(nombre, valor, 1);
        else
            unsetenv(nombre);
    }
    ~Entorno() {
        if (previo_)
            setenv(nombre_, previo_->c_str(), 1);
        else
            unsetenv(nombre_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; every caller here passes a
    // literal.
    const char* nombre_;
    std::optional<std::string> previo_;
};

TEST(ModuleErrorReport, LogsIntoTheFolderOfTemp) {
    testsupport::TempDataDir dir;
    const auto carpeta = dir.path() / "tmp de prueba";
    std::filesystem::create_directories(carpeta);
    // The folder name is padded with blanks, yet the log lands in it, so the value is trimmed
    // before use.
    Entorno temp("temp", ("  " + carpeta.string() + "  ").c_str());
    // A fixed clock makes the timestamp in the log line predictable.
    vbrt::ScopedNow ahora(vbrt::makeDate(2026, 12, 1, 8, 0, 1));
    // Points the data object's own log elsewhere, to show that the module's report does not use
    // it.
    gDB().gLogErr = (dir.path() / "del_objeto.log").string();
    ui::ScriptedAnswerer op;
    op.answer(ui::vbAbort);
    EXPECT_EQ(ModGlobal::ReportaError(vbrt::Error(53, "Archivo no encontrado", "Rive"), "CargaMascaras"), ui::vbAbort);
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_EQ(op.shown[0].title, "Rive - CargaMascaras Aviso al operador!!! ");
    EXPECT_EQ(op.shown[0].buttons, 18);
    // The file holds ANSI bytes, so it is converted before comparing with the UTF-8 literal.
    EXPECT_EQ(vbrt::fromAnsi(lee(carpeta / "VLERR.LOG")),
              "12-01-2026 08:00:01 Rutina: - CargaMascaras Mensaje Ha ocurrido el Siguiente Error (53) Archivo no "
              "encontrado Respondió : Abortar\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "del_objeto.log")) << "the object's log is not the module's";
    LiberaGDB();
}

TEST(ModuleErrorReport, WithoutTempTheLibrarysTemporaryFolder) {
    for (const char* valor : {static_cast<const char*>(nullptr), "", "   "}) {
        testsupport::TempDataDir dir;
        Entorno temp("temp", valor);
        // TMPDIR is pointed at a fresh folder so the library's temporary folder can be checked.
        // The three temp values cover unset, empty and blank-only.
        Entorno tmpdir("TMPDIR", dir.path().string().c_str());
        ui::ScriptedAnswerer op;
        op.answer(ui::vbOK);
        ModGlobal::ReportaError(vbrt::Error(5, "x"), ui::vbOKOnly);
        // The bytes are compared unconverted, so the accented letter appears as its single ANSI
        // byte. Under vbOKOnly the answer after the colon is empty.
        EXPECT_TRUE(lee(dir.path() / "VLERR.LOG").ends_with("Rutina:  Mensaje Ha ocurrido el Siguiente Error (5) x "
                                                            "Respondi\xF3 : \r\n"));
    }
}

TEST(ModuleErrorReport, ErrorZeroCreatesTheLogButShowsNothing) {
    testsupport::TempDataDir dir;
    Entorno temp("temp", dir.path().string().c_str());
    ui::ScriptedAnswerer op;
    // Error number 0 shows nothing, returns 0 and still creates the log, leaving it empty.
    EXPECT_EQ(ModGlobal::ReportaError(vbrt::Error(0, "")), 0);
    EXPECT_TRUE(op.shown.empty());
    ASSERT_TRUE(std::filesystem::exists(dir.path() / "VLERR.LOG"));
    EXPECT_EQ(std::filesystem::file_size(dir.path() / "VLERR.LOG"), 0u);
}

TEST(ModuleErrorReport, ALogThatCannotBeOpenedStillShowsTheBox) {
    testsupport::TempDataDir dir;
    // temp names a folder that does not exist, so the log cannot be opened. The box is still shown
    // and its answer returned.
    Entorno temp("temp", (dir.path() / "falta").string().c_str());
    ui::ScriptedAnswerer op;
    op.answer(ui::vbRetry);
    EXPECT_EQ(ModGlobal::ReportaError(vbrt::Error(75, "Acceso")), ui::vbRetry);
    EXPECT_EQ(op.shown.size(), 1u);
}

}  // namespace
