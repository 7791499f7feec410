// The start-up under bad conditions: a business database file that is damaged,
// not a database, empty or read-only, a data folder the program cannot write,
// an "Anular" answer, texts of the command line that are not valid in the
// system's encoding, and the exit code when no connection is made. Each gives
// one message, ends as the table of the operator's road says, and leaves the
// files as they were.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>

#include "data/frmAcceso.h"
#include "platform/db/schema_loader.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "startup/ModGlobal.h"
#include "startup_fixture.h"
#include "support/child_process.h"
#include "support/command_output.h"
#include "support/damaged_page.h"

namespace {

namespace fs = std::filesystem;
using startuptest::Arranque;
using Filas = std::vector<std::vector<std::string>>;

std::string contenido(const fs::path& archivo) {
    std::ifstream in(archivo, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void escribe(const fs::path& archivo, const std::string& bytes) {
    std::ofstream(archivo, std::ios::binary | std::ios::trunc) << bytes;
}

// What the folder holds: names and contents, to compare before and after.
std::map<std::string, std::string> estado(const fs::path& carpeta) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(carpeta))
        if (e.is_regular_file()) out[e.path().filename().string()] = contenido(e.path());
    return out;
}

using startuptest::Fin;
using startuptest::FinDelPrograma;

struct CasoArchivo {
    const char* nombre;
    std::function<void(const fs::path&)> estropea;
    const char* codigoNativo;
    const char* dice;
    bool demo = false;  // on the demo day's database
};

TEST(StartUpBadDatabase, OneMessageNamingTheFileThenTheStartUpEndsAndTheFileStaysAsItWas) {
    const CasoArchivo casos[] = {
        {"truncated to half",
         [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }, "5125",
         "appears to have been truncated"},
        {"random bytes",
         [](const fs::path& f) {
             std::mt19937 azar(7);
             std::string bytes(fs::file_size(f), '\0');
             for (char& c : bytes) c = static_cast<char>(azar());
             escribe(f, bytes);
         },
         "5172", "is not a valid database file header"},
        {"empty", [](const fs::path& f) { escribe(f, ""); }, "5172", "The file is empty"},
        {"read-only", [](const fs::path& f) { fs::permissions(f, fs::perms::owner_read | fs::perms::group_read); },
         "3906", "because the database is read-only"},
        // Damage inside the demo day's file, behind a sound header.
        {"a table's root page damaged",
         [](const fs::path& f) {
             const auto p = testsupport::paginasDe(f, "MV_VIAJES");
             testsupport::estropeaPagina(f, p, p.raiz);
         },
         "824", "The database is damaged", true},
        {"an index page damaged",
         [](const fs::path& f) {
             const auto p = testsupport::paginasDe(f, "IX_V_MV_CPTE_REPARTO");
             testsupport::estropeaPagina(f, p, p.raiz);
         },
         "824", "The database is damaged", true},
        {"the last page damaged",
         [](const fs::path& f) {
             const auto p = testsupport::paginasDe(f);
             testsupport::estropeaPagina(f, p, p.cuantas);
         },
         "824", "The database is damaged", true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Arranque a = caso.demo ? Arranque(testsupport::EmbeddedDb::Contents::DemoData) : Arranque();
        const fs::path archivo = a.db.folder() / "RIVETEST.sqlite";
        caso.estropea(archivo);
        const auto antes = estado(a.db.folder());
        const auto permisos = fs::status(archivo).permissions();
        Fin fin;
        a.op.answer(ui::vbNo);  // "Desea Intentarlo Nuevamente???": no
        a.inicia();
        EXPECT_TRUE(fin.termino);
        EXPECT_FALSE(gDB().gOpenFlag);
        EXPECT_EQ(ModGlobal::gIdAcceso, 0);
        ASSERT_EQ(a.op.shown.size(), 1u);
        const std::string& texto = a.op.shown[0].prompt;
        EXPECT_NE(texto.find("'" + archivo.string() + "'"), std::string::npos) << texto;
        EXPECT_NE(texto.find(caso.dice), std::string::npos) << texto;
        EXPECT_NE(texto.find(std::string("Codigo Nativo: ") + caso.codigoNativo), std::string::npos) << texto;
        EXPECT_EQ(estado(a.db.folder()), antes);
        EXPECT_EQ(fs::status(archivo).permissions(), permisos);
        fs::permissions(archivo, fs::perms::owner_read | fs::perms::owner_write);
    }
}

// The pages are checked once per file as it stands: a file found whole at one
// start and damaged on disk before the next start in the same process is
// checked again and refused.
TEST(StartUpBadDatabase, AFileDamagedAfterAnEarlierStartIsFoundAtTheNext) {
    Arranque a(testsupport::EmbeddedDb::Contents::DemoData);
    a.inicia();
    ASSERT_TRUE(gDB().gOpenFlag);
    EXPECT_TRUE(a.op.shown.empty());
    ModGlobal::FinalizaSistema();
    const fs::path archivo = a.db.folder() / "RIVETEST.sqlite";
    const auto p = testsupport::paginasDe(archivo, "MV_VIAJES");
    testsupport::estropeaPagina(archivo, p, p.raiz);
    Fin fin;
    a.op.answer(ui::vbNo);  // "Desea Intentarlo Nuevamente???": no
    a.inicia();
    EXPECT_TRUE(fin.termino);
    EXPECT_FALSE(gDB().gOpenFlag);
    ASSERT_EQ(a.op.shown.size(), 1u);
    EXPECT_NE(a.op.shown[0].prompt.find("Codigo Nativo: 824"), std::string::npos) << a.op.shown[0].prompt;
}

// A file damaged without its modification time changing (bit rot) is
// refused; the operator restores it from its backup with its times kept (the
// same inode, size and modification time as the damaged file) and answers
// the retry: the file is read again, found whole, and the start-up goes on.
TEST(StartUpBadDatabase, AFileRestoredFromItsBackupOpensAtTheRetry) {
    Arranque a;
    const fs::path archivo = a.db.folder() / "RIVETEST.sqlite";
    const fs::path copia = a.db.folder() / "RIVETEST.copia";
    const auto p = testsupport::paginasDe(archivo, "TA_CONFIGURACION");
    ASSERT_EQ(testsupport::salidaDe("cp -p '" + archivo.string() + "' '" + copia.string() + "' 2>&1"), "");
    testsupport::estropeaPagina(archivo, p, p.raiz);
    ASSERT_EQ(testsupport::salidaDe("touch -r '" + copia.string() + "' '" + archivo.string() + "' 2>&1"), "");
    a.op.answer(ui::vbYes);  // "Desea Intentarlo Nuevamente???": yes, once the file is back
    a.op.modal([&](ui::Form& f) {
        EXPECT_EQ(testsupport::salidaDe("cp -p '" + copia.string() + "' '" + archivo.string() + "' 2>&1"), "");
        static_cast<frmAcceso&>(f).bcAceptar.setValue(true);
    });
    Fin fin;
    a.inicia();
    EXPECT_FALSE(fin.termino);
    EXPECT_TRUE(gDB().gOpenFlag);
    EXPECT_TRUE(a.op.done());
    ASSERT_GE(a.op.shown.size(), 1u);
    EXPECT_NE(a.op.shown[0].prompt.find("Codigo Nativo: 824"), std::string::npos) << a.op.shown[0].prompt;
    EXPECT_EQ(testsupport::integridad(archivo.string()), "ok");
}

TEST(StartUpBadDatabase, ADatabaseWithoutTheSystemsTablesIsToldOnceAndTheStartUpEnds) {
    const std::pair<const char*, std::function<void()>> casos[] = {
        // What an empty file became when opened by older versions: a database with no table.
        {"no table", [] { ado::createEmbeddedDatabase("RIVETEST", true); }},
        // Another program's database, in the engine's default journal mode.
        {"another program's",
         [] {
             ado::removeEmbeddedDatabase("RIVETEST");
             sqlite3* otra = nullptr;
             sqlite3_open(ado::embeddedDatabasePath("RIVETEST").c_str(), &otra);
             sqlite3_exec(otra,
                          "CREATE TABLE clientes (id integer primary key, nombre text);"
                          "INSERT INTO clientes (nombre) VALUES ('uno'), ('dos');",
                          nullptr, nullptr, nullptr);
             sqlite3_close(otra);
         }},
    };
    for (const auto& [nombre, prepara] : casos) {
        SCOPED_TRACE(nombre);
        Arranque a;
        prepara();
        const fs::path archivo = a.db.folder() / "RIVETEST.sqlite";
        const auto antes = estado(a.db.folder());
        Fin fin;
        a.op.answer(ui::vbOK);
        a.inicia();
        EXPECT_TRUE(fin.termino);
        EXPECT_FALSE(gDB().gOpenFlag);
        EXPECT_EQ(ModGlobal::gIdAcceso, 0);
        ASSERT_EQ(a.op.shown.size(), 1u);
        EXPECT_NE(a.op.shown[0].prompt.find(archivo.string()), std::string::npos) << a.op.shown[0].prompt;
        EXPECT_NE(a.op.shown[0].prompt.find("TA_CONFIGURACION"), std::string::npos);
        // Nothing written to the file nor beside it (no write-ahead log, no shared memory file).
        EXPECT_EQ(estado(a.db.folder()), antes);
    }
}

// The statistics database is optional: a file of it that cannot serve is
// passed over without a word, left exactly as it was, and the start-up goes on
// with the default time-out.
TEST(StartUpBadDatabase, ABadStatisticsFileIsLeftAloneAndTheStartUpGoesOn) {
    const CasoArchivo casos[] = {
        {"empty", [](const fs::path& f) { escribe(f, ""); }, "", ""},
        {"truncated to half", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }, "", ""},
        {"random bytes",
         [](const fs::path& f) {
             std::mt19937 azar(11);
             std::string bytes(fs::file_size(f), '\0');
             for (char& c : bytes) c = static_cast<char>(azar());
             escribe(f, bytes);
         },
         "", ""},
        {"read-only", [](const fs::path& f) { fs::permissions(f, fs::perms::owner_read | fs::perms::group_read); },
         "", ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Arranque a;
        const fs::path archivo = a.db.folder() / "ZO_ZEVUDOVARIDE.sqlite";
        ASSERT_GT(fs::file_size(archivo), 0u);
        for (const char* lado : {"-wal", "-shm"}) fs::remove(archivo.string() + lado);
        caso.estropea(archivo);
        const std::string bytes = contenido(archivo);
        const auto permisos = fs::status(archivo).permissions();
        Fin fin;
        a.inicia();
        EXPECT_FALSE(fin.termino);
        EXPECT_TRUE(gDB().gOpenFlag);
        EXPECT_FALSE(gDBEstadisticas().gOpenFlag);
        EXPECT_EQ(ModGlobal::gTimeOut, 360);
        EXPECT_TRUE(a.op.shown.empty());
        EXPECT_EQ(contenido(archivo), bytes);
        EXPECT_EQ(fs::status(archivo).permissions(), permisos);
        EXPECT_FALSE(fs::exists(archivo.string() + "-wal"));
        EXPECT_FALSE(fs::exists(archivo.string() + "-shm"));
        fs::permissions(archivo, fs::perms::owner_read | fs::perms::owner_write);
    }
}

TEST(StartUpBadDatabase, AnUnwritableDataFolderIsToldOnceByNameAndTheStartUpEnds) {
    {
        Arranque a;
        const auto antes = estado(a.db.folder());
        fs::permissions(a.db.folder(), fs::perms::owner_read | fs::perms::owner_exec);
        Fin fin;
        a.op.answer(ui::vbOK);
        a.inicia();
        fs::permissions(a.db.folder(), fs::perms::owner_all);
        EXPECT_TRUE(fin.termino);
        EXPECT_FALSE(gDB().gOpenFlag);
        ASSERT_EQ(a.op.shown.size(), 1u);
        EXPECT_NE(a.op.shown[0].prompt.find(a.db.folder().string()), std::string::npos) << a.op.shown[0].prompt;
        EXPECT_NE(a.op.shown[0].prompt.find("No se puede escribir en la carpeta de datos"), std::string::npos);
        EXPECT_EQ(estado(a.db.folder()), antes);
    }
    {
        // A data folder that cannot even be made: its place is taken by a file.
        Arranque a;
        const fs::path ocupado = a.db.folder() / "ocupado";
        escribe(ocupado, "x");
        testsupport::DataDirSwitch carpeta(ocupado / "datos");
        Fin fin;
        a.op.answer(ui::vbOK);
        a.inicia();
        EXPECT_TRUE(fin.termino);
        ASSERT_EQ(a.op.shown.size(), 1u);
        EXPECT_NE(a.op.shown[0].prompt.find((ocupado / "datos").string()), std::string::npos);
        EXPECT_EQ(contenido(ocupado), "x");
    }
}

TEST(StartUpBadDatabase, AnularInAReportOfTheStartUpEndsIt) {
    Arranque a;
    // The configuration cannot be read: its report is answered "Anular".
    a.db.execute("DROP TABLE TA_CONFIGURACION\nGO\nCREATE TABLE TA_CONFIGURACION (Clave varchar(50))");
    Fin fin(true);
    a.op.answer(ui::vbAbort);
    EXPECT_THROW(a.inicia(), FinDelPrograma);
    EXPECT_TRUE(fin.termino);
    ASSERT_EQ(a.op.shown.size(), 1u);
    EXPECT_NE(vbrt::ucase(a.op.shown[0].prompt).find("INVALID COLUMN NAME 'VALOR'"), std::string::npos) << a.op.shown[0].prompt;
    // The answer reached its log before the program ended.
    const std::string logs = contenido(a.db.folder() / "VLERR.LOG") + contenido(ModGlobal::ArchivoLogErrores());
    EXPECT_NE(logs.find("Respondi\xF3 : Abortar"), std::string::npos) << logs;
    // The start-up went no further: no access-log row.
    EXPECT_EQ(ModGlobal::gIdAcceso, 0);
    EXPECT_EQ(a.db.rows("SELECT COUNT(*) FROM CONTROL_ACCESO"), (Filas{{"0"}}));
}

TEST(StartUpBadDatabase, ALaterCallLeftWithAnularDoesNotEndTheProgram) {
    Arranque a;
    a.inicia();
    a.db.execute("DROP TABLE TA_CONFIGURACION\nGO\nCREATE TABLE TA_CONFIGURACION (Clave varchar(50))");
    Fin fin;
    a.op.answer(ui::vbAbort);
    a.op.Unanswered = [](const std::string&) {};
    a.inicia();
    EXPECT_FALSE(fin.termino);
    EXPECT_TRUE(gDB().gOpenFlag);
}

TEST(StartUpCommandLine, InvalidBytesBecomeReplacementCharactersBeforeTheyAreKept) {
    Arranque a;
    const char* argv[] = {"rive-ro-zudov", "@Server=(embedded);@DbName=RIVETEST;@Usuario=Mu\xF1oz;@Password=;"};
    vbrt::setCommandLine(2, argv);
    a.inicia("");
    vbrt::setCommandLine("");
    EXPECT_EQ(gDB().gUsuario, "Mu\uFFFDoz");
    EXPECT_EQ(ModGlobal::gUsuarioLogeado, "Mu\uFFFDoz");
    EXPECT_EQ(a.db.rows("SELECT Usuario FROM CONTROL_ACCESO"), (Filas{{"MU\uFFFDOZ"}}));
}

TEST(StartUpExit, NoConnectionEndsTheProgramWithANonZeroExitCode) {
    Arranque a;
    // A database that does not exist; the operator gives up.
    EXPECT_EXIT(
        {
            // Any question besides the retry would go unanswered and throw:
            // the child would then not end with code 1.
            a.op.answer(ui::vbNo);
            a.inicia("@Server=(embedded);@DbName=NOEXISTE;@Usuario=DESPACHO;");
        },
        testing::ExitedWithCode(1), "");
    // The login dialog cancelled.
    EXPECT_EXIT(
        {
            a.op.modal([](ui::Form& f) { static_cast<frmAcceso&>(f).bcCancelar.setValue(true); });
            a.inicia("@Server=;@DbName=RIVETEST;@Usuario=;");
        },
        testing::ExitedWithCode(1), "");
}

}  // namespace
