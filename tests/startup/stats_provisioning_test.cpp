#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/DB_Dll.h"
#include "platform/db/connection_text.h"
#include "platform/runtime/process.h"
#include "startup/ModGlobal.h"
#include "startup/ModIIBBRetPercOnLine.h"
#include "startup_fixture.h"
#include "support/db_fixture.h"
#include "support/disk_full_link.h"
#include "support/file_size_limit.h"

namespace {

using startuptest::Arranque;

TEST(Statistics, PasswordAndMarkerAreSettings) {
    EXPECT_EQ(ModGlobal::ClaveEstadisticas().size(), 15u);
    EXPECT_EQ(ModGlobal::MarcaMenu().size(), 5u);
}

TEST(Statistics, ConnectionOpensTheStatisticsDatabase) {
    Arranque a;
    a.inicia();
    EXPECT_TRUE(gDBEstadisticas().gOpenFlag);
    EXPECT_EQ(gDBEstadisticas().gDBName, ModGlobal::kBaseEstadisticas);
    EXPECT_EQ(gDBEstadisticas().gUsuario, ModGlobal::kBaseEstadisticas);
}

// A program folder holding the statistics' source script and a temporary
// folder of its own (TEMP), both put back as they were at the end, even when
// the test fails.
class CarpetasDeCreacion {
public:
    CarpetasDeCreacion() : previo_(vbrt::environVar("TEMP")) {
        std::filesystem::create_directories(programa);
        std::filesystem::create_directories(temporal);
        std::ofstream(programa / "completovle.sql") << "-- tablas\n";
        vbrt::setAppPath(programa.string());
        setenv("TEMP", temporal.string().c_str(), 1);
    }
    ~CarpetasDeCreacion() {
        vbrt::setAppPath("");
        if (previo_.empty())
            unsetenv("TEMP");
        else
            setenv("TEMP", previo_.c_str(), 1);
        LiberaGDBEstadisticas();
    }
    CarpetasDeCreacion(const CarpetasDeCreacion&) = delete;
    CarpetasDeCreacion& operator=(const CarpetasDeCreacion&) = delete;

    testsupport::TempDataDir dir;
    const std::filesystem::path programa = dir.path() / "programa";
    const std::filesystem::path temporal = dir.path() / "temp";

private:
    std::string previo_;
};

TEST(Statistics, CreationScriptKeepsThePasswordOut) {
    CarpetasDeCreacion c;
    ui::ScriptedAnswerer op;
    op.answer(ui::vbNo);  // the reopening cannot connect: no retry
    ModGlobal::CreaBaseEstadisticas("tcp/NOHAY:1433", "ZO_ZEVUDOVARIDE", "secreta", "ZO_ZEVUDOVARIDE");
    std::ifstream f(c.temporal / "CDB7.SQL", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    const std::string texto = s.str();
    EXPECT_EQ(texto.rfind("Create Database [ZO_ZEVUDOVARIDE] COLLATE Latin1_General_CI_AI \r\r\n", 0), 0u);
    EXPECT_EQ(texto.find("secreta"), std::string::npos);
    EXPECT_NE(texto.find("$(ClaveEstadisticas)"), std::string::npos);
    EXPECT_EQ(texto.find("sp_addsrvrolemember"), std::string::npos);
    EXPECT_EQ(texto.find("db_owner"), std::string::npos);
    EXPECT_EQ(gDBEstadisticas().gServidor, "NOHAY");
}

TEST(Statistics, ACreationScriptTheDiskHasNoRoomForIsReportedAndRemoved) {
    CarpetasDeCreacion c;
    ui::ScriptedAnswerer op;
    op.answer(ui::vbIgnore).answer(ui::vbNo);  // passed over; the reopening cannot connect: no retry
    bool creada = true;
    {
        testsupport::LimiteDeArchivos lleno(64);
        creada = ModGlobal::CreaBaseEstadisticas("tcp/NOHAY:1433", "ZO_ZEVUDOVARIDE", "secreta", "ZO_ZEVUDOVARIDE");
    }
    EXPECT_FALSE(creada);
    ASSERT_GE(op.shown.size(), 1u);
    EXPECT_NE(op.shown[0].prompt.find("Disco lleno"), std::string::npos) << op.shown[0].prompt;
    EXPECT_NE(op.shown[0].prompt.find("CDB7.SQL"), std::string::npos) << op.shown[0].prompt;
    EXPECT_FALSE(std::filesystem::exists(c.temporal / "CDB7.SQL"));
    EXPECT_TRUE(op.done());
}

// On a server where the new database's connection opens: the creation is
// reported made when its script was written; when the disk had no room for
// the script (the system's own "no space left", its box answered "Ignorar"),
// it is not, though the connection that follows opens, and no script is left.
TEST(Statistics, ACreationWhoseScriptFoundNoRoomIsNotReportedMadeThoughTheDatabaseOpens) {
    CarpetasDeCreacion c;
    Arranque a;  // the statistics database the reconnection reaches
    const std::filesystem::path guion = c.temporal / "CDB7.SQL";
    for (const bool lleno : {false, true}) {
        SCOPED_TRACE(lleno ? "no room for the script" : "room for it");
        LiberaGDBEstadisticas();
        std::filesystem::remove(guion);
        a.op.shown.clear();
        if (lleno) {
            ASSERT_TRUE(testsupport::enlazaAlDiscoLleno(guion)) << "no /dev/full";
            a.op.answer(ui::vbIgnore);
        }
        const bool creada = ModGlobal::CreaBaseEstadisticas(std::string(ado::kEmbeddedServer), ModGlobal::kBaseEstadisticas,
                                                             "secreta", ModGlobal::kBaseEstadisticas);
        EXPECT_TRUE(gDBEstadisticas().gOpenFlag) << "the new database's connection opens";
        EXPECT_EQ(creada, !lleno);
        EXPECT_TRUE(a.op.done());
        if (!lleno) {
            EXPECT_TRUE(a.op.shown.empty()) << a.op.shown[0].prompt;
            EXPECT_TRUE(std::filesystem::exists(guion));
            continue;
        }
        ASSERT_EQ(a.op.shown.size(), 1u);
        EXPECT_NE(a.op.shown[0].prompt.find("Disco lleno"), std::string::npos) << a.op.shown[0].prompt;
        EXPECT_NE(a.op.shown[0].prompt.find("carpeta " + c.temporal.string()), std::string::npos)
            << a.op.shown[0].prompt;
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(guion))) << "the script is left";
    }
}

TEST(Statistics, MissingSourceScriptIsReportedAndNothingIsWritten) {
    testsupport::TempDataDir dir;
    vbrt::setAppPath(dir.path().string());
    ui::ScriptedAnswerer op;
    op.answer(ui::vbOK);
    EXPECT_FALSE(ModGlobal::CreaBaseEstadisticas("SRV", "ZO_ZEVUDOVARIDE", "secreta", "ZO_ZEVUDOVARIDE"));
    vbrt::setAppPath("");
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_NE(op.shown[0].prompt.find("completovle.sql"), std::string::npos);
}

// The script runner is handed script paths and runs nothing: the file stays as
// it was and no database appears.
TEST(Statistics, ScriptRunnerRunsNothing) {
    testsupport::TempDataDir dir;
    const std::filesystem::path script = dir.path() / "CDB7.SQL";
    std::ofstream(script, std::ios::binary) << "Create Database X\r\r\nGO\r\r\n";
    const auto antes = std::filesystem::last_write_time(script);
    ModIIBBRetPercOnLine::EjecutaArchivoSQL(script.string());
    ModIIBBRetPercOnLine::EjecutaArchivoSQL((dir.path() / "no-existe.sql").string());
    EXPECT_EQ(std::filesystem::last_write_time(script), antes);
    EXPECT_EQ(std::filesystem::file_size(script), 25u);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "no-existe.sql"));
}

}  // namespace
