/*
 * Tests `InicializaSistema` on a fresh embedded database: the settings it loads into `ModGlobal`,
 * the time-out it takes from the statistics database, the program's end when no connection opens,
 * `FinalizaSistema` closing every connection, and a second call. Each test's `Arranque` puts the
 * shared state back, before and after.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/db/schema_loader.h"
#include "startup/ModGlobal.h"
#include "startup_fixture.h"
#include "support/db_fixture.h"

namespace {

using startuptest::Arranque;
using startuptest::comando;

TEST(StartUp, ConnectsAndLoadsTheSettings) {
    Arranque a(R"(
        INSERT INTO TA_USUARIOS (Nombre, Administrador, UNegocio) VALUES ('DESPACHO', 0, '   2')
        INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('CANTIDADDECIMALES', '3')
    )");
    // "@UsuarioLogeado=otro" is passed, yet the logged user comes out as "DESPACHO", the
    // "@Usuario" value. The business unit keeps its leading blanks ("   2").
    a.inicia(comando("DESPACHO", "@Caja=4;@UsuarioLogeado=otro;"));
    EXPECT_TRUE(gDB().gOpenFlag);
    EXPECT_EQ(ModGlobal::gUsuarioLogeado, "DESPACHO");
    EXPECT_EQ(ModGlobal::gCaja, "4");
    EXPECT_EQ(ModGlobal::gCantidadDecimales, "3");
    EXPECT_EQ(ModGlobal::gUNegocio, "   2");
    EXPECT_EQ(gDB().gCnn->IsolationLevel, ado::adXactReadUncommitted);
    // Built from the database name and user, with the empty password.
    EXPECT_EQ(ModGlobal::gDsnReportes, "DSN=RIVETEST; UID=DESPACHO; PWD=");
    EXPECT_GT(ModGlobal::gIdAcceso, 0);
    EXPECT_TRUE(a.op.shown.empty());
}

TEST(StartUp, TimeOutComesFromTheStatisticsDatabase) {
    {
        Arranque a("", "INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES ('BaseDeDatos', 'TIMEOUT', '120')");
        a.inicia();
        EXPECT_EQ(ModGlobal::gTimeOut, 120);
        EXPECT_EQ(gDB().gCnn->CommandTimeout, 120);
    }
    {
        // With no TIMEOUT row, the start-up uses 360 and writes the row itself under group
        // "BaseDeDatos" with value "0".
        Arranque a;
        a.inicia();
        EXPECT_EQ(ModGlobal::gTimeOut, 360);
        auto est = a.db.openStats();
        auto filas = testsupport::queryRows(*est, "SELECT Grupo, Valor FROM TA_CONFIGURACION WHERE Clave = 'TIMEOUT'");
        ASSERT_EQ(filas.size(), 1u);
        EXPECT_EQ(filas[0][0], "BaseDeDatos");
        EXPECT_EQ(filas[0][1], "0");
    }
}

TEST(StartUp, NoConnectionEndsTheProgram) {
    Arranque a;
    bool termino = false;
    auto anterior = ModGlobal::detalle::terminaPrograma;
    // Replaces the end of the program with a flag so the test survives it; restored at 645.
    ModGlobal::detalle::terminaPrograma = [&] { termino = true; };
    // A database that does not exist: the operator gives up at the retry question.
    a.op.answer(ui::vbNo);
    a.inicia("@Server=(embedded);@DbName=NOEXISTE;@Usuario=DESPACHO;");
    ModGlobal::detalle::terminaPrograma = anterior;
    EXPECT_TRUE(termino);
    ASSERT_EQ(a.op.shown.size(), 1u) << "one retry question, answered No, ends it";
    // The low four bits of the buttons hold the button set, here Yes/No, without icon or default
    // bits.
    EXPECT_EQ(a.op.shown[0].buttons & 0xF, ui::vbYesNo) << a.op.shown[0].prompt;
    EXPECT_NE(a.op.shown[0].prompt.find("NOEXISTE"), std::string::npos) << a.op.shown[0].prompt;
    EXPECT_FALSE(gDB().gOpenFlag);
    EXPECT_EQ(ModGlobal::gIdAcceso, 0);
}

// The lookups' own connection, open on the business file as a lookup opens it,
// goes too: the last connection to close folds the log into the file.
TEST(StartUp, TheEndClosesBothDatabasesAndLeavesNoLogBesideEither) {
    Arranque a;
    // Its destructor frees the lookups' connection even when an ASSERT below returns early.
    struct SinConsultas {
        ~SinConsultas() { LiberaGDBConsultas(); }
    } sinConsultas;
    a.inicia();
    ASSERT_TRUE(gDBEstadisticas().gOpenFlag);
    ASSERT_TRUE(startuptest::abreConsultas().gOpenFlag);
    const auto carpeta = a.db.folder();
    // The start-up wrote to both (the access log, the statistics' time-out).
    for (const char* base : {"RIVETEST", ado::kStatsDatabase})
        ASSERT_TRUE(std::filesystem::exists(carpeta / (std::string(base) + ".sqlite-wal"))) << base;
    // Before the end both files have a -wal log. Afterwards neither -wal nor -shm may remain, the
    // lookups' connection included.
    ModGlobal::FinalizaSistema();
    EXPECT_FALSE(gDBConsultas().gOpenFlag);
    for (const char* base : {"RIVETEST", ado::kStatsDatabase})
        for (const char* sufijo : {".sqlite-wal", ".sqlite-shm"})
            EXPECT_FALSE(std::filesystem::exists(carpeta / (std::string(base) + sufijo))) << base << sufijo;
    EXPECT_TRUE(a.op.shown.empty());
}

TEST(StartUp, ALaterCallNeitherReadsTheCommandLineNorConnectsAgain) {
    Arranque a;
    a.inicia(comando("DESPACHO", "@Caja=4;"));
    const int32_t primera = ModGlobal::gIdAcceso;
    // The second call keeps the first caja and user, yet writes a new access row, so the id grows.
    a.inicia(comando("OTRO", "@Caja=9;"));
    EXPECT_EQ(ModGlobal::gCaja, "4");
    EXPECT_EQ(gDB().gUsuario, "DESPACHO");
    EXPECT_GT(ModGlobal::gIdAcceso, primera);
}

}  // namespace
