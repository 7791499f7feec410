#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "data/DB_Dll.h"
#include "platform/components/shared.h"
#include "platform/components/sistema.h"
#include "platform/db/embedded_page_check.h"
#include "platform/db/lock_wait.h"
#include "platform/db/quiet_time.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "startup/ModGlobal.h"
#include "startup_fixture.h"

namespace {

using startuptest::Arranque;
using startuptest::archivo;
using startuptest::sqlCrudo;
using Filas = std::vector<std::vector<std::string>>;

constexpr const char* kMenu = R"(
    INSERT INTO TA_MENU (Clave, Nombre, Proceso) VALUES ('REPARTOS', 'Armado de Repartos', 'startup_tests')
    INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('DESPACHO', 'REPARTOS')
)";

TEST(AccessLog, StartWritesARowWithTheTask) {
    Arranque a(kMenu);
    a.inicia();
    auto filas = a.db.rows("SELECT ID, Usuario, Formulario, Tarea, NombreUsuario, EGRESO FROM CONTROL_ACCESO");
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0][0], std::to_string(ModGlobal::gIdAcceso));
    EXPECT_EQ(filas[0][1], "DESPACHO");
    EXPECT_EQ(filas[0][2], vbrt::ucase(vbrt::appExeName()));
    EXPECT_EQ(filas[0][3], "ARMADO DE REPARTOS");
    EXPECT_EQ(filas[0][4], "DESPACHO");
    EXPECT_EQ(filas[0][5], "NULL");
}

TEST(AccessLog, TaskIsEmptyWithoutAMenuEntryAndTheProgramForTheSupervisor) {
    Arranque a;
    a.inicia(startuptest::comando("ana"));
    a.inicia();
    ModGlobal::RegistraAcceso("VISOR");
    EXPECT_EQ(a.db.rows("SELECT Tarea FROM CONTROL_ACCESO ORDER BY ID"), (Filas{{""}, {""}, {""}}));
    LiberaGDB();
    a.inicia(startuptest::comando(ModGlobal::UsuarioSupervisor()));
    EXPECT_EQ(a.db.rows("SELECT Tarea FROM CONTROL_ACCESO WHERE ID = " + std::to_string(ModGlobal::gIdAcceso)),
              (Filas{{vbrt::ucase(vbrt::appExeName())}}));
}

TEST(AccessLog, ExitIsStampedOnTheProgramsOwnRowOnly) {
    Arranque a(kMenu);
    // Another computer's open row, written after this run's first one.
    a.inicia();
    const int32_t programa = ModGlobal::gIdAcceso;
    EXPECT_EQ(ModGlobal::gIdAccesoPrograma, programa);
    a.db.execute("INSERT INTO CONTROL_ACCESO (Maquina, Usuario, Formulario) VALUES ('OTRA', 'DESPACHO', 'X')");
    // Two viewers open: each start-up call writes a row of its own.
    a.inicia();
    a.inicia();
    const int32_t visor = ModGlobal::gIdAcceso;
    EXPECT_GT(visor, programa);
    EXPECT_EQ(ModGlobal::gIdAccesoPrograma, programa);
    ModGlobal::CierraRegistroAcceso();
    auto filas = a.db.rows("SELECT ID, EGRESO FROM CONTROL_ACCESO ORDER BY ID");
    ASSERT_EQ(filas.size(), 4u);
    for (const auto& f : filas) EXPECT_EQ(f[1] != "NULL", f[0] == std::to_string(programa)) << f[0];
}

// An earlier run of the same program on this computer, killed, left its row
// without an exit; this run's row is refused (a trigger of the database): the
// operator is told, and the end stamps no exit, not on the earlier run's row.
TEST(AccessLog, ARunWhoseRowWasRefusedStampsNoOtherRunsRow) {
    Arranque a(kMenu);
    const std::string maquina = vbrt::ucase(vbrt::trim(Zentrax2::gSistema().NombreEquipo()));
    a.db.execute("INSERT INTO CONTROL_ACCESO (Maquina, Usuario, Formulario, Tarea) VALUES ('" + maquina +
                 "', 'DESPACHO', '" + vbrt::ucase(vbrt::appExeName()) + "', 'ARMADO DE REPARTOS')");
    sqlCrudo(archivo(a), "CREATE TRIGGER NO_MAS_ACCESOS BEFORE INSERT ON CONTROL_ACCESO "
                         "BEGIN SELECT RAISE(ABORT, 'accesos cerrados'); END");
    a.op.answer(ui::vbOK);
    a.inicia();
    EXPECT_EQ(ModGlobal::gIdAcceso, 0);
    EXPECT_EQ(ModGlobal::gIdAccesoPrograma, 0);
    ASSERT_EQ(a.op.shown.size(), 1u);
    EXPECT_EQ(a.op.shown[0].title, "Aviso al Operador!");
    EXPECT_NE(a.op.shown[0].prompt.find("accesos cerrados"), std::string::npos) << a.op.shown[0].prompt;
    ModGlobal::FinalizaSistema();
    EXPECT_EQ(a.db.rows("SELECT Usuario, EGRESO FROM CONTROL_ACCESO"), (Filas{{"DESPACHO", "NULL"}}));
    EXPECT_EQ(a.db.rows("SELECT COUNT(*) FROM AUX_ERR WHERE Descripcion LIKE '%accesos cerrados%'"), (Filas{{"1"}}));
}

// A trigger of the table writes a row of another table with an identity of
// its own (an audit table, as sites keep), whose new ID is the ID of another
// run's open row: the row's ID is its own insert's, and the exit is stamped
// on this run's row only.
TEST(AccessLog, ATriggersRowInAnotherTableLendsNoID) {
    Arranque a(kMenu);
    for (int i = 0; i < 3; ++i)
        a.db.execute("INSERT INTO CONTROL_ACCESO (Maquina, Usuario, Formulario) VALUES ('OTRA', 'ANA', 'X')");
    sqlCrudo(archivo(a), "CREATE TABLE AUDITORIA (ID INTEGER PRIMARY KEY AUTOINCREMENT, Nota TEXT);"
                         "INSERT INTO AUDITORIA (Nota) VALUES ('antes');"
                         "CREATE TRIGGER AUDITA_ACCESOS AFTER INSERT ON CONTROL_ACCESO "
                         "BEGIN INSERT INTO AUDITORIA (Nota) VALUES (NEW.Usuario); END");
    a.inicia();
    EXPECT_TRUE(a.op.shown.empty());
    EXPECT_EQ(a.db.rows("SELECT MAX(ID) FROM AUDITORIA"), (Filas{{"2"}}));
    EXPECT_EQ(ModGlobal::gIdAccesoPrograma, 4);
    EXPECT_EQ(a.db.rows("SELECT Usuario FROM CONTROL_ACCESO WHERE ID = " + std::to_string(ModGlobal::gIdAcceso)),
              (Filas{{"DESPACHO"}}));
    ModGlobal::CierraRegistroAcceso();
    EXPECT_EQ(a.db.rows("SELECT ID, Usuario FROM CONTROL_ACCESO WHERE EGRESO IS NOT NULL"), (Filas{{"4", "DESPACHO"}}));
}

// The entry time is written to the minute, as the exit is stamped.
TEST(AccessLog, TheEntryTimeIsToTheMinute) {
    Arranque a(kMenu);
    const vbrt::ScopedNow ahora(vbrt::makeDate(2024, 3, 15, 10, 20, 45));
    a.inicia();
    ModGlobal::CierraRegistroAcceso();
    const std::string minuto = vbrt::cstr(vbrt::Variant(vbrt::makeDate(2024, 3, 15, 10, 20)));
    EXPECT_EQ(a.db.rows("SELECT Ingreso, EGRESO FROM CONTROL_ACCESO"), (Filas{{minuto, minuto}}));
}

// A program closed before its file's check gave its verdict (a large file,
// checked while the window shows) leaves its row, with its exit stamped: the
// end waits for the verdict, telling the wait as the check's notice does.
TEST(AccessLog, AProgramClosedBeforeTheVerdictLeavesItsRowWithItsExit) {
    // With its time-out set, the start writes nothing before its row.
    Arranque a(kMenu, "INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES ('BaseDeDatos', 'TIMEOUT', '120')");
    std::mutex m;
    std::condition_variable cv;
    bool soltada = false;
    const auto mayor = ado::setLargestFileCheckedAtOpen(0);
    // The file as the program finds it at a new start: not checked yet.
    const std::filesystem::path archivo = std::filesystem::path(vbrt::dataDir()) / "RIVETEST.sqlite";
    std::filesystem::last_write_time(archivo, std::filesystem::last_write_time(archivo) + std::chrono::seconds(1));
    // The business file's check (the first) stands until the end waits for it.
    int chequeos = 0;
    ado::detail::beforeBackgroundCheck = [&] {
        std::unique_lock<std::mutex> l(m);
        if (++chequeos == 1) cv.wait(l, [&] { return soltada; });
    };
    struct Restaura {
        std::function<void()> f;
        ~Restaura() { f(); }
    } restaura{[&] {
        {
            std::lock_guard<std::mutex> l(m);
            soltada = true;
            cv.notify_all();
        }
        ado::awaitPageChecks();
        ado::detail::beforeBackgroundCheck = nullptr;
        ado::setLargestFileCheckedAtOpen(mayor);
        ado::setLockWaitNoticeDelay(std::chrono::seconds(3));
    }};
    a.inicia();
    // Held past the end as well, so that a check nobody waits for is not stopped there.
    const auto enCurso = ado::checkPages(archivo, "RIVETEST");
    ASSERT_EQ(enCurso->verdict(), ado::PageVerdict::Pending);
    EXPECT_EQ(ModGlobal::gIdAccesoPrograma, 0);
    std::vector<bool> avisos;
    ado::setLockWaitNoticeDelay(std::chrono::milliseconds(0));
    const auto antes = ado::setCheckWaitNotice([&](bool esperando, const std::string&) {
        avisos.push_back(esperando);
        std::lock_guard<std::mutex> l(m);
        soltada = true;
        cv.notify_all();
    });
    ModGlobal::FinalizaSistema();
    ado::setCheckWaitNotice(antes);

    EXPECT_EQ(avisos, (std::vector<bool>{true, false}));
    const auto filas = a.db.rows("SELECT Tarea, EGRESO IS NOT NULL FROM CONTROL_ACCESO");
    EXPECT_EQ(filas, (Filas{{"ARMADO DE REPARTOS", "1"}}));
}

// What is still held at the end (here behind an operation under way on
// another connection) runs there piece by piece: one that fails is told as a
// failed event is, and the ones after it are still written, before the exit
// is stamped.
TEST(AccessLog, AHeldWriteThatFailsAtTheEndIsToldAndTheOthersAreWritten) {
    Arranque a(kMenu);
    a.inicia();
    ASSERT_GT(ModGlobal::gIdAccesoPrograma, 0);
    struct OtraOperacion {
        OtraOperacion() { ado::setConnectionBusy(this, true); }
        ~OtraOperacion() { ado::setConnectionBusy(this, false); }
    } enCurso;
    gDB().gCnn->WhenFileChecked([] { gDB().gCnn->Execute("INSERT INTO NINGUNA (A) VALUES (1)"); });
    gDB().gCnn->WhenFileChecked([] { ModGlobal::RegistraAcceso("VISOR"); });
    ASSERT_EQ(a.db.rows("SELECT COUNT(*) FROM CONTROL_ACCESO"), (Filas{{"1"}}));
    a.op.answer(ui::vbOK);
    EXPECT_NO_THROW(ModGlobal::FinalizaSistema());
    ASSERT_EQ(a.op.shown.size(), 1u);
    EXPECT_NE(a.op.shown[0].prompt.find("NINGUNA"), std::string::npos) << a.op.shown[0].prompt;
    EXPECT_EQ(a.db.rows("SELECT Formulario, EGRESO IS NOT NULL FROM CONTROL_ACCESO ORDER BY ID"),
              (Filas{{vbrt::ucase(vbrt::appExeName()), "1"}, {"VISOR", "0"}}));
}

TEST(AccessLog, ClosingWithoutARowChangesNothing) {
    Arranque a("INSERT INTO CONTROL_ACCESO (Maquina, Usuario, Formulario) VALUES ('OTRA', 'ANA', 'X')");
    a.inicia();
    ModGlobal::gIdAcceso = 0;
    ModGlobal::gIdAccesoPrograma = 0;
    ModGlobal::CierraRegistroAcceso();
    EXPECT_EQ(a.db.rows("SELECT COUNT(*) FROM CONTROL_ACCESO WHERE EGRESO IS NOT NULL"), (Filas{{"0"}}));
}

TEST(AccessLog, QuotesInTheLoginAreKept) {
    Arranque a;
    a.inicia(startuptest::comando("D'ANGELO"));
    EXPECT_EQ(a.db.rows("SELECT Usuario, NombreUsuario FROM CONTROL_ACCESO"), (Filas{{"D'ANGELO", "D'ANGELO"}}));
    EXPECT_EQ(ModGlobal::gUsuarioLogeado, "D'ANGELO");
}

}  // namespace
