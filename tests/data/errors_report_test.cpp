/*
 * Checks how DB_Dll::TratamientoErrores reports an error to the operator and logs the answer, each
 * case on a Reporte: a temporary data directory, a scripted operator and a fixed clock whose time
 * stamps the log lines. The box prompt carries the error number and the trimmed description; the
 * title carries the error's source, the routine when one is given, and a fixed warning. The log
 * line repeats the prompt and adds the word for the answer. Error 0 shows and writes nothing, an
 * object can log to its own file, and a log that cannot be written still gives back the answer.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/DB_Dll.h"
#include "platform/runtime/dates.h"
#include "platform/ui/scripted_answerer.h"
#include "support/db_fixture.h"

namespace {

// The file is read in binary so the CRLF line ends reach the comparison as they were written.
std::string lee(const std::filesystem::path& archivo) {
    std::ifstream in(archivo, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Reporte {
    testsupport::TempDataDir dir;
    ui::ScriptedAnswerer op;
    vbrt::ScopedNow ahora{vbrt::makeDate(2026, 3, 7, 14, 5, 9)};
    DB_Dll o;
    std::filesystem::path log() const { return dir.path() / "VLERR.LOG"; }
};

TEST(DataAccessErrorReport, ShowsTheBoxAndLogsTheAnswer) {
    const struct {
        std::optional<std::string> rutina;
        int botones;
        int respuesta;
        const char* titulo;
        const char* linea;
    } casos[] = {
        {std::nullopt, 18, ui::vbRetry, "Proveedor Aviso al operador!!! ",
         "03-07-2026 14:05:09 Rutina:  Mensaje Ha ocurrido el Siguiente Error (-2147217900) Sin tabla Respondió : "
         "Reintentar\r\n"},
        {"GActualizarDatoScript", 18, ui::vbIgnore, "Proveedor - GActualizarDatoScript Aviso al operador!!! ",
         "03-07-2026 14:05:09 Rutina: - GActualizarDatoScript Mensaje Ha ocurrido el Siguiente Error (-2147217900) "
         "Sin tabla Respondió : Ignorar\r\n"},
        {"AbrirRecordset", ui::vbCritical, ui::vbOK, "Proveedor - AbrirRecordset Aviso al operador!!! ",
         "03-07-2026 14:05:09 Rutina: - AbrirRecordset Mensaje Ha ocurrido el Siguiente Error (-2147217900) Sin "
         "tabla Respondió : \r\n"},
    };
    // A fresh Reporte for each case, so each log holds only that case's line.
    for (const auto& c : casos) {
        Reporte r;
        r.op.answer(c.respuesta);
        EXPECT_EQ(r.o.TratamientoErrores(vbrt::Error(-2147217900, "  Sin tabla  ", "Proveedor"), c.botones, c.rutina),
                  c.respuesta);
        // The spaces around the description are trimmed in both the prompt and the log line; with
        // vbOK the log's answer word is empty.
        ASSERT_EQ(r.op.shown.size(), 1u);
        EXPECT_EQ(r.op.shown[0].prompt, "Ha ocurrido el Siguiente Error (-2147217900) Sin tabla");
        EXPECT_EQ(r.op.shown[0].title, c.titulo);
        EXPECT_EQ(r.op.shown[0].buttons, c.botones);
        // The log is written in the Western code page.
        EXPECT_EQ(vbrt::fromAnsi(lee(r.log())), c.linea);
    }
}

TEST(DataAccessErrorReport, ErrorZeroShowsAndWritesNothing) {
    Reporte r;
    EXPECT_EQ(r.o.TratamientoErrores(vbrt::Error(0, "nada")), 0);
    EXPECT_TRUE(r.op.shown.empty());
    EXPECT_FALSE(std::filesystem::exists(r.log()));
}

TEST(DataAccessErrorReport, AnObjectsOwnLogFile) {
    Reporte r;
    const auto propio = r.dir.path() / "propio.log";
    r.o.setArchivoErrores(propio.string());
    EXPECT_EQ(r.o.ArchivoErrores(), propio.string());
    // One answer is queued for each call; the second line starts right after the first one's CRLF,
    // and the default VLERR.LOG is never made.
    r.op.answer(ui::vbAbort).answer(ui::vbAbort);
    r.o.TratamientoErrores(vbrt::Error(5, "uno"));
    r.o.TratamientoErrores(vbrt::Error(5, "dos"));
    const std::string texto = vbrt::fromAnsi(lee(propio));
    EXPECT_NE(texto.find("uno Respondió"), std::string::npos);
    EXPECT_NE(texto.find("\r\n03-07-2026"), std::string::npos) << "lines are appended";
    EXPECT_FALSE(std::filesystem::exists(r.log()));
}

TEST(DataAccessErrorReport, ALogThatCannotBeWrittenStillGivesTheAnswer) {
    Reporte r;
    r.o.gLogErr = (r.dir.path() / "no" / "existe" / "x.log").string();
    r.op.answer(ui::vbRetry);
    EXPECT_EQ(r.o.TratamientoErrores(vbrt::Error(5, "uno")), ui::vbRetry);
}

}  // namespace
