// A run save killed outright (SIGKILL) at several moments: a child process
// saves a 50-voucher run and dies just before a batch is sent or while a batch
// is open on the server. Afterwards the database opens and is sound, each
// voucher carries all of its batch's effects or none (state, link,
// reservations, stock rows, inputs rows, entry lines), the run row exists
// exactly when the first batch committed, its totals are those of the
// vouchers linked to it, and the book's counter matches the used-number rows.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/DB_Dll.h"
#include "platform/db/schema_loader.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/format.h"
#include "platform/runtime/process.h"
#include "platform/ui/scripted_answerer.h"
#include "runform/frmReparto.h"
#include "startup/ModGlobal.h"
#include "startup/ModGlobal_script.h"
#include "support/child_process.h"
#include "support/db_fixture.h"
#include "support/pending_run_notes.h"
#include "support/run_totals.h"

namespace {

constexpr int kComprobantes = 50;
constexpr int kLineas = 4;
constexpr const char* kZona = "CAIDA";

const testsupport::NotasPendientes kNotas{kComprobantes, kLineas, "0066", kZona};
std::string id(int n) { return kNotas.id(n); }

// One line per batch sent: its number, "V" when it writes the run row, then
// the vouchers whose reservations it releases. Written before the batch is
// sent, so it survives the kill.
void anota(const std::string& archivo, int n, const std::string& lote) {
    std::string linea = std::to_string(n) + (lote.find("insert into mv_VIAJES") != std::string::npos ? " V" : " -");
    if (lote.find("V_MV_RESERVAS") != std::string::npos)
        for (int i = 1; i <= kComprobantes; ++i)
            if (lote.find("'" + id(i) + "'") != std::string::npos) linea += " " + id(i);
    linea += "\n";
    const int fd = ::open(archivo.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0) return;
    if (::write(fd, linea.data(), linea.size()) < 0) std::perror("log");
    ::close(fd);
}

// Not a test on its own (so a plain run leaves it out): the child's part.
// Started by the test below with RIVE_KILL_AT set ("send:k" dies as batch k
// is about to be sent, "read:k" once batch k ran and before its commit,
// "none" lets the save end), it saves the run on the database of RIVE_DATA_DIR.
TEST(SaveKilledChild, DISABLED_SavesTheRun) {
    const char* en = std::getenv("RIVE_KILL_AT");
    const char* log = std::getenv("RIVE_SAVE_LOG");
    ASSERT_TRUE(en && log) << "the part of a child started by SaveKilled";
    const std::string momento = en, archivo = log;
    const std::string tipo = momento.substr(0, momento.find(':'));
    const int k = tipo == "none" ? 0 : std::stoi(momento.substr(momento.find(':') + 1));
    ui::ScriptedAnswerer op;
    testsupport::declinaImpresion(op);
    vbrt::setCommandLine(std::string("@Server=(embedded);@DbName=") + testsupport::EmbeddedDb::kName +
                         ";@Usuario=DESPACHO;@Caja=2;");
    frmReparto& f = FrmReparto();
    f.FinPrograma = [](int) {};
    ui::Load(f);
    testsupport::armaRepartoDeZona(f, kZona);
    ASSERT_EQ(f.LblCpteSeleccionados.Caption(), std::to_string(kComprobantes));
    int enviados = 0;
    ModGlobal::detalle::alEnviarLote = [&](const std::string& lote) {
        ++enviados;
        if (tipo == "send" && enviados == k) ::kill(::getpid(), SIGKILL);
        anota(archivo, enviados, lote);
    };
    ModGlobal::detalle::alLeerErroresDelLote = [&] {
        if (tipo == "read" && enviados == k) ::kill(::getpid(), SIGKILL);
    };
    std::string tecla = "GRABAR";
    f.UtilVel1_ButtonClick(tecla);
    ModGlobal::detalle::alEnviarLote = nullptr;
    ModGlobal::detalle::alLeerErroresDelLote = nullptr;
    EXPECT_TRUE(op.shown.size() == 1) << "messages shown";
    ui::Unload(f);
    LiberaFrmReparto();
    LiberaGDB();
    LiberaGDBEstadisticas();
}

struct Lote {
    bool viaje = false;
    std::set<std::string> comprobantes;
};

std::vector<Lote> leeAnotaciones(const std::string& archivo) {
    std::vector<Lote> r;
    std::ifstream in(archivo);
    std::string linea;
    while (std::getline(in, linea)) {
        std::istringstream s(linea);
        int n;
        std::string v, c;
        s >> n >> v;
        Lote l;
        l.viaje = v == "V";
        while (s >> c) l.comprobantes.insert(c);
        r.push_back(l);
    }
    return r;
}

// Runs the child on the current data folder; its wait status.
int corre(const std::string& momento, const std::string& archivo) {
    return testsupport::esperaHijo(testsupport::lanzaHijo(
        "SaveKilledChild.DISABLED_SavesTheRun", {"RIVE_KILL_AT=" + momento, "RIVE_SAVE_LOG=" + archivo}));
}

class SaveKilled : public ::testing::TestWithParam<const char*> {};

TEST_P(SaveKilled, LeavesEveryVoucherWholeOrUntouched) {
    const std::string momento = GetParam();
    auto db = std::make_unique<testsupport::EmbeddedDb>(testsupport::EmbeddedDb::Contents::DemoData, kNotas.inserts("\n"));
    auto valor = [&](const std::string& sql) { return testsupport::primerValor(*db, sql); };
    const std::string contador = testsupport::kContadorViajes, usados = testsupport::kNumerosUsadosViajes;
    const int contadorAntes = std::stoi(valor(contador)), usadosAntes = std::stoi(valor(usados));
    const std::string viajesAntes = valor("SELECT COUNT(*) FROM MV_VIAJES");
    const std::string carpeta = vbrt::dataDir();
    const std::string archivo = carpeta + "/lotes.txt";
    db->connection()->Close();  // no connection of ours open while the child works

    const int estado = corre(momento, archivo);
    if (momento == "none") {
        ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "status " << estado;
    } else {
        ASSERT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL) << "status " << estado;
    }
    const auto lotes = leeAnotaciones(archivo);
    if (momento.rfind("send:", 0) != 0) { ASSERT_FALSE(lotes.empty()); }
    // A batch is noted before it is sent: killed as batch k was about to be
    // sent, every batch noted committed; killed with batch k open, all but it.
    const size_t confirmados = momento.rfind("read:", 0) == 0 ? lotes.size() - 1 : lotes.size();
    bool viaje = false;
    std::set<std::string> guardados;
    for (size_t i = 0; i < confirmados; ++i) {
        viaje = viaje || lotes[i].viaje;
        guardados.insert(lotes[i].comprobantes.begin(), lotes[i].comprobantes.end());
    }
    if (momento == "none") { EXPECT_EQ(guardados.size(), static_cast<size_t>(kComprobantes)); }

    EXPECT_EQ(testsupport::integridad(carpeta + "/" + testsupport::EmbeddedDb::kName + ".sqlite"), "ok");
    auto cn = ado::Connection::create();
    cn->Open(ado::embeddedConnectionText(testsupport::EmbeddedDb::kName));
    auto leer = [&](const std::string& sql) {
        auto r = testsupport::queryRows(*cn, sql);
        return r.empty() || r[0].empty() ? std::string("<none>") : r[0][0];
    };
    EXPECT_EQ(std::stoi(leer("SELECT COUNT(*) FROM MV_VIAJES")), std::stoi(viajesAntes) + (viaje ? 1 : 0));
    const int contadorDespues = std::stoi(leer(contador)), usadosDespues = std::stoi(leer(usados));
    EXPECT_EQ(contadorDespues - contadorAntes, viaje ? 1 : 0);
    EXPECT_EQ(usadosDespues - usadosAntes, viaje ? 1 : 0);
    const std::string ultimo = leer("SELECT MAX(NUMERO) FROM V_MV_CTROL_CPTE WHERE TC = '  VJ'");
    // The book's counter holds the next number: one past the last used.
    if (viaje) { EXPECT_EQ(std::stoi(ultimo) + 1, contadorDespues); }
    // The run's totals are those of the vouchers it holds, whatever moment it died at.
    if (viaje) {
        const std::string idViaje = leer("SELECT IDCOMPROBANTE FROM MV_VIAJES WHERE ID = (SELECT MAX(ID) FROM MV_VIAJES)");
        EXPECT_EQ(testsupport::desfaseTotales(testsupport::queryRows(*cn, testsupport::sqlTotalesDelViaje(idViaje))),
                  "");
        EXPECT_EQ(leer("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '" + idViaje + "'"),
                  std::to_string(guardados.size()));
    }

    for (int i = 1; i <= kComprobantes; ++i) {
        const std::string c = id(i), donde = " WHERE TC = 'RM' AND IDCOMPROBANTE = '" + c + "'";
        SCOPED_TRACE(c);
        const bool si = guardados.count(c) > 0;
        EXPECT_EQ(leer("SELECT IDREPARTO FROM V_MV_CPTE" + donde), si ? "-2" : "-1");
        EXPECT_EQ(leer("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND TCO_ORIGEN = 'RM' AND "
                       "IDCOMPROBANTE_ORIGEN = '" + c + "'"),
                  si ? "1" : "0");
        EXPECT_EQ(leer("SELECT COUNT(*) FROM V_MV_RESERVAS" + donde), si ? "0" : std::to_string(kLineas));
        EXPECT_EQ(leer("SELECT COUNT(*) FROM V_MV_STOCK" + donde), si ? std::to_string(kLineas) : "0");
        // The inputs of its flour lines and the stock entry, with the voucher or not at all.
        EXPECT_EQ(leer("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = 'PE' AND IdComprobante_Origen = '" + c + "'"),
                  si ? std::to_string(kNotas.lineasConInsumo()) : "0");
        EXPECT_EQ(leer("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC = '  RM' AND SUCURSAL = '" + c.substr(0, 4) +
                       "' AND NUMERO = '" + c.substr(4, 8) + "' AND TC_ORIGEN = '  VJ'"),
                  si ? std::to_string(kNotas.lineasAsiento()) : "0");
        if (si) { EXPECT_NE(leer("SELECT FECHAENTREGA FROM V_MV_CPTE" + donde), "NULL"); }
    }
    cn->Close();
}

// Before the first batch, while the first batch is open, after it, in the
// middle, near the end, and a save left to finish.
INSTANTIATE_TEST_SUITE_P(Moments, SaveKilled,
                         ::testing::Values("send:1", "read:1", "send:2", "read:26", "send:50", "none"),
                         [](const auto& info) {
                             std::string n = info.param;
                             for (char& ch : n)
                                 if (ch == ':') ch = '_';
                             return n;
                         });

}  // namespace
