// Formatting routines that read the business database.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/data_fixture.h"
#include "platform/runtime/process.h"
#include "startup/ModGlobal.h"
#include "support/db_fixture.h"

namespace {

// With SEPARADORHORA set to '.', minutes become decimal hours: 90 gives "1.50" and 30 gives ".50"
// with no leading zero. Neither call touches the h and m out-parameters.
TEST(FormateaHorasDb, TheSeparatorKeyDecides) {
    datatest::BaseDePrueba base("INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('SEPARADORHORA', '.')");
    int32_t h = 7, m = 8;
    EXPECT_EQ(ModGlobal::FormateaHoras(90, h, m), "1.50");
    EXPECT_EQ(ModGlobal::FormateaHoras(30, h, m), ".50");
    EXPECT_EQ(h, 7);
    EXPECT_EQ(m, 8);
    // The key is changed straight in the database and the next call follows it, so it is read on
    // each call. With 'h', 90 gives "01h30" and fills h and m.
    base.db.execute("UPDATE TA_CONFIGURACION SET Valor = 'h' WHERE Clave = 'SEPARADORHORA'");
    EXPECT_EQ(ModGlobal::FormateaHoras(90, h, m), "01h30");
    EXPECT_EQ(h, 1);
    EXPECT_EQ(m, 30);
}

TEST(FechaServidorDb, AWorkingConnectionGivesTheServerTimeEvenWithTheOperatingDateOn) {
    datatest::BaseDePrueba base(
        "INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('FECHAOPERHASTA', '01/02/2001')");
    // The operating-date flag and its 2001 key are set, yet a working connection still returns the
    // server's current time.
    ModGlobal::gUtilizarFechaDia = true;
    const vbrt::DateTime antes = vbrt::now();
    const vbrt::DateTime f = ModGlobal::FechaServidor();
    ModGlobal::gUtilizarFechaDia = false;
    EXPECT_GE(vbrt::year(f), vbrt::year(antes));
    EXPECT_NE(vbrt::year(f), 2001);
}

TEST(FechaServidorDb, WithoutAConnectionTheComputerClockAnswers) {
    // Dropping the connection makes FechaServidor fall back to the local clock. The Unanswered
    // handler lets any message shown meanwhile pass without an answer.
    LiberaGDB();
    ui::ScriptedAnswerer op;
    op.Unanswered = [](const std::string&) {};
    const vbrt::DateTime f = ModGlobal::FechaServidor();
    EXPECT_EQ(vbrt::year(f), vbrt::year(vbrt::now()));
    LiberaGDB();
}

TEST(ExisteArchivo, AnswersWhetherTheFileCanBeRead) {
    testsupport::TempDataDir dir;
    const auto ruta = dir.path() / "con blanco.txt";
    EXPECT_FALSE(ModGlobal::ExisteArchivo(ruta.string()));
    std::ofstream(ruta) << "x";
    EXPECT_TRUE(ModGlobal::ExisteArchivo(ruta.string()));
    // A directory is not a readable file.
    EXPECT_FALSE(ModGlobal::ExisteArchivo(dir.path().string()));
}

TEST(AbreDocumento, HandsAPathWithABlankToItsProgram) {
    testsupport::TempDataDir dir;
    const auto ruta = dir.path() / "informe final.xls";
    std::ofstream(ruta) << "x";
    std::string abierto;
    // Captures the path that AbreDocumento hands over; the hook is removed right after the call.
    vbrt::setDocumentOpener([&](const std::string& p) {
        abierto = p;
        return true;
    });
    ModGlobal::AbreDocumento(ruta.string(), 1);
    vbrt::setDocumentOpener(nullptr);
    EXPECT_EQ(abierto, ruta.string());
}

}  // namespace
