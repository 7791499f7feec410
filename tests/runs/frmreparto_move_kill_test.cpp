// A move killed outright (SIGKILL) between any two of its statements: a child
// process shows run 50, selects its FC and moves it to run 60 ("Mover"), back
// to pending ("Mover a Pendiente") or to zone OESTE ("Mover a Zona"), and dies
// right before its k-th statement reaches the database, for every k the whole
// move sends. Afterwards the database is sound, the voucher is either where it
// was with no action-log row, or moved with exactly one, and both runs' totals
// are the sums of the vouchers linked to them.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTest>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "data/DB_Dll.h"
#include "lookup/Lib_FrmCons3.h"
#include "platform/db/schema_loader.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "platform/ui/scripted_answerer.h"
#include "runform/frmReparto.h"
#include "runs/changes_fixture.h"
#include "support/child_process.h"
#include "support/db_fixture.h"
#include "support/run_totals.h"

namespace {

const std::string kFC = "000100000101A", kOrigen = "000100000050X", kDestino = "000100000060X";

std::string datos() {
    return runformtest::corridaConStock("00000050", {{"FC", kFC}, {"NC", "000100000103A"}}) +
           runformtest::corridaConStock("00000060", {{"RM", "000100000104R"}}) +
           "INSERT INTO MA_CUENTASADIC (Codigo, Zona) VALUES ('T002', 'OESTE')\n";
}

// The next lookup list: the row that reads `elegido` is chosen with Enter.
void eligeEnLista(ui::ScriptedAnswerer& op, const std::string& elegido) {
    op.modal([elegido](ui::Form& forma) {
        auto& lista = dynamic_cast<Lib_FrmCons3&>(forma);
        lista.widget();
        auto& filas = lista.ListView1.ListItems();
        for (int i = 1; i <= filas.Count(); ++i)
            if (vbrt::trim(filas(i).Text()) == elegido) lista.ListView1.setSelectedItem(&filas(i));
        lista.ListView1.SetFocus();
        QTest::keyClick(lista.ListView1.widget(), Qt::Key_Return);
    });
}

// Not a test on its own (so a plain run leaves it out): the child's part.
// Started by the test below with RIVE_MOVE ("mover",
// "pendiente" or "zona") and RIVE_KILL_AT (k: dies right before the move's
// k-th statement is sent; 0: lets the move end and writes how many it sent to
// RIVE_MOVE_COUNT).
TEST(MoveKilledChild, DISABLED_MovesTheVoucher) {
    const char* que = std::getenv("RIVE_MOVE");
    const char* en = std::getenv("RIVE_KILL_AT");
    const char* cuenta = std::getenv("RIVE_MOVE_COUNT");
    ASSERT_TRUE(que && en && cuenta) << "the part of a child started by MoveKilled";
    const std::string movida = que;
    const int k = std::atoi(en);
    ui::ScriptedAnswerer op;
    vbrt::setCommandLine(std::string("@Server=(embedded);@DbName=") + testsupport::EmbeddedDb::kName +
                         ";@Usuario=DESPACHO;@Caja=2;");
    frmReparto& f = FrmReparto();
    f.FinPrograma = [](int) {};
    f.Show();
    f.Campo("NUMERO").setText("50");
    f.CampoValida(f.Campo("NUMERO"));
    auto& filas = f.ListView1.ListItems();
    for (int i = 1; i <= filas.Count(); ++i)
        if (filas(i).SubItems(2) == kFC) filas(i).setSelected(true);
    ASSERT_TRUE(f.ListView1.SelectedItem() && f.ListView1.SelectedItem()->SubItems(2) == kFC);
    int enviadas = 0;
    data::detalle::antesDeEjecutar = [&](const std::string&) {
        if (++enviadas == k) ::kill(::getpid(), SIGKILL);
    };
    if (movida == "mover") {
        eligeEnLista(op, kDestino);
        op.answer(ui::vbYes);
        f.CmdMover.Click();
    } else if (movida == "zona") {
        eligeEnLista(op, "OESTE");
        op.answer(ui::vbYes);
        f.CmdMoverZona.Click();
    } else {
        f.CmdPendiente.Click();
    }
    data::detalle::antesDeEjecutar = nullptr;
    EXPECT_TRUE(op.done());
    std::ofstream(cuenta) << enviadas;
    QApplication::processEvents();
    ui::Unload(f);
    LiberaFrmReparto();
    LiberaGDB();
    LiberaGDBEstadisticas();
}

struct Movida {
    const char* nombre;   // the child's RIVE_MOVE
    const char* destino;  // where the FC ends: "run" 60 or "pending"
    const char* comentario;
};

void PrintTo(const Movida& m, std::ostream* os) { *os << m.nombre; }

class MoveKilled : public ::testing::TestWithParam<Movida> {};

TEST_P(MoveKilled, LeavesTheMoveUndoneOrDoneWithItsLogRow) {
    const Movida m = GetParam();
    int sentencias = 0;
    // k = 0 lets the move end and counts its statements; then one kill before each.
    for (int k = 0; k == 0 || k <= sentencias; ++k) {
        SCOPED_TRACE("killed before statement " + std::to_string(k));
        auto db = std::make_unique<testsupport::EmbeddedDb>(testsupport::EmbeddedDb::Contents::DemoData, datos());
        const std::string carpeta = vbrt::dataDir();
        const std::string cuenta = carpeta + "/sentencias.txt";
        db->connection()->Close();  // no connection of ours open while the child works
        const int estado = testsupport::esperaHijo(testsupport::lanzaHijo(
            "MoveKilledChild.DISABLED_MovesTheVoucher",
            {std::string("RIVE_MOVE=") + m.nombre, "RIVE_KILL_AT=" + std::to_string(k), "RIVE_MOVE_COUNT=" + cuenta}));
        if (k == 0) {
            ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "status " << estado;
            std::ifstream(cuenta) >> sentencias;
            ASSERT_GT(sentencias, 2) << "the move sends its statements";
        } else {
            ASSERT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL) << "status " << estado;
        }

        EXPECT_EQ(testsupport::integridad(carpeta + "/" + testsupport::EmbeddedDb::kName + ".sqlite"), "ok");
        auto cn = ado::Connection::create();
        cn->Open(ado::embeddedConnectionText(testsupport::EmbeddedDb::kName));
        auto leer = [&](const std::string& sql) {
            auto r = testsupport::queryRows(*cn, sql);
            return r.empty() || r[0].empty() ? std::string("<none>") : r[0][0];
        };
        std::string corridas;
        for (const auto& f : testsupport::queryRows(*cn, "SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE TC = 'VJ' AND "
                                                         "IDCOMPROBANTE_ORIGEN = '" + kFC + "' ORDER BY ID"))
            corridas += f[0] + " ";
        const std::string voucher = leer("SELECT CAST(IDREPARTO AS varchar) + '|' + IDPALM FROM V_MV_CPTE WHERE "
                                         "TC = 'FC' AND IDCOMPROBANTE = '" + kFC + "'");
        const auto log = testsupport::queryRows(*cn, "SELECT SYSTEMUSER FROM V_MV_CPTEACCIONES WHERE IdComprobante = '" +
                                                         kFC + "'");
        const bool hecho = corridas != kOrigen + " ";
        if (k == 0) { EXPECT_TRUE(hecho) << "a move left to end is done"; }
        if (!hecho) {
            EXPECT_EQ(voucher, "-2|PRUEBA") << "not done: the voucher as it was";
            EXPECT_TRUE(log.empty()) << "not done: no action-log row";
        } else {
            const std::string zona = m.nombre == std::string("zona") ? "OESTE" : "PRUEBA";
            if (m.destino == std::string("run")) {
                EXPECT_EQ(corridas, kDestino + " ");
                EXPECT_EQ(voucher, "-2|" + zona);
            } else {
                EXPECT_EQ(corridas, "");
                EXPECT_EQ(voucher, "-1|" + zona);
            }
            ASSERT_EQ(log.size(), 1u) << "done: its action-log row with it";
            EXPECT_EQ(log[0][0], m.comentario);
        }
        for (const std::string& viaje : {kOrigen, kDestino})
            EXPECT_EQ(testsupport::desfaseTotales(testsupport::queryRows(*cn, testsupport::sqlTotalesDelViaje(viaje))),
                      "")
                << viaje;
        cn->Close();
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, MoveKilled,
                         ::testing::Values(Movida{"mover", "run", "Movido de 000100000050X a 000100000060X"},
                                           Movida{"pendiente", "pending", "Movido de 000100000050X a Pendiente"},
                                           Movida{"zona", "pending", "Movido de 000100000050X a Pendiente zona OESTE"}),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
