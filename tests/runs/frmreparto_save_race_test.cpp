// Two dispatchers saving the same pending vouchers on one database: two child
// processes of this program each assemble a run of the same zone under the
// same proposed number and press GRABAR at the same moment (either one
// started first, either one a moment ahead), or one after the other with the
// second's list read before the first saved. Afterwards the database is
// sound, every voucher is on exactly one run or pending, what a save issues
// for a voucher (stock, inputs, entry lines, the release of its reservations)
// exists once, the two runs' numbers differ, each run's totals are those of
// its vouchers, and a dispatcher who was left vouchers out is told which.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/DB_Dll.h"
#include "platform/db/schema_loader.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/process.h"
#include "platform/ui/scripted_answerer.h"
#include "runform/frmReparto.h"
#include "startup/ModGlobal.h"
#include "support/child_process.h"
#include "support/db_fixture.h"
#include "support/pending_run_notes.h"

namespace {

constexpr int kComprobantes = 8;
constexpr int kLineas = 4;
constexpr const char* kZona = "CARRERA";
const testsupport::NotasPendientes kNotas{kComprobantes, kLineas, "0077", kZona};
constexpr const char* kFinMensaje = "\n<fin>\n";

// A marker file of the round: "listo-A" (A has its list), "ya-A" (A may save),
// "dicho-A" (the message boxes A was shown).
std::string marca(const std::string& carpeta, const std::string& que, const std::string& quien) {
    return carpeta + "/" + que + "-" + quien;
}

void escribe(const std::string& archivo, const std::string& texto) {
    std::ofstream(archivo + ".tmp") << texto;
    std::filesystem::rename(archivo + ".tmp", archivo);
}

// Waits for the file to appear, at most a minute (sanitized processes start slowly).
bool espera(const std::string& archivo) {
    for (int i = 0; i < 30000; ++i) {
        if (std::filesystem::exists(archivo)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

std::string leeArchivo(const std::string& archivo) {
    std::ifstream in(archivo);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int entero(const char* variable) {
    const char* v = std::getenv(variable);
    return v ? std::atoi(v) : 0;
}

// The child's part, run by the rounds below with RIVE_RACE_WHO set: the
// dispatcher assembles the zone's run under the proposed number (the last
// RIVE_RACE_UNTICK rows unticked), notes the run as his in the remarks, says
// he is ready, waits for the signal, waits RIVE_RACE_DELAY_MS more and
// presses GRABAR. Every box gets its first button; the print options are
// declined. What the boxes said goes to the round's folder.
TEST(SaveRaceChild, SavesTheRun) {
    const char* quien = std::getenv("RIVE_RACE_WHO");
    const char* dir = std::getenv("RIVE_RACE_DIR");
    if (!quien || !dir) GTEST_SKIP() << "run by SaveRace only";
    const std::string yo = quien, carpeta = dir;
    ui::ScriptedAnswerer op;
    op.Unanswered = [](const std::string&) {};
    vbrt::setCommandLine(std::string("@Server=(embedded);@DbName=") + testsupport::EmbeddedDb::kName +
                         ";@Usuario=DESPACHO;@Caja=2;");
    frmReparto& f = FrmReparto();
    f.FinPrograma = [](int) {};
    ui::Load(f);
    testsupport::armaRepartoDeZona(f, kZona);
    auto& filas = f.ListView1.ListItems();
    EXPECT_EQ(filas.Count(), kComprobantes);
    for (int i = filas.Count() - entero("RIVE_RACE_UNTICK") + 1; i <= filas.Count(); ++i) {
        // As the list does when its box is clicked.
        filas(i).setChecked(false);
        f.ListView1.ItemCheck(filas(i));
    }
    f.Campo("OBSERVACIONES").setText(yo);
    escribe(marca(carpeta, "listo", yo), "");
    const bool ya = espera(marca(carpeta, "ya", yo));
    EXPECT_TRUE(ya) << "never told to save";
    if (ya) {
        std::this_thread::sleep_for(std::chrono::milliseconds(entero("RIVE_RACE_DELAY_MS")));
        std::string tecla = "GRABAR";
        f.UtilVel1_ButtonClick(tecla);
    }
    std::string dicho;
    for (const auto& s : op.shown)
        if (s.kind == ui::ScriptedAnswerer::Kind::Message) dicho += s.prompt + kFinMensaje;
    escribe(marca(carpeta, "dicho", yo), dicho);
    ui::Unload(f);
    LiberaFrmReparto();
    LiberaGDB();
    LiberaGDBEstadisticas();
}

struct Ronda {
    const char* nombre;
    bool bPrimero;     // B is started and told to save first
    int demoraA = 0;   // ms each waits once told to save
    int demoraB = 0;
    bool seguidas = false;  // B saves once A has ended
    int sinMarcarA = 0;     // rows A leaves unticked
};

void PrintTo(const Ronda& r, std::ostream* os) { *os << r.nombre; }

class SaveRace : public ::testing::TestWithParam<Ronda> {};

TEST_P(SaveRace, EveryVoucherEndsOnOneRunWithWhatItIssuedOnce) {
    const Ronda r = GetParam();
    auto db = std::make_unique<testsupport::EmbeddedDb>(testsupport::EmbeddedDb::Contents::DemoData,
                                                        kNotas.inserts("\n"));
    auto valor = [&](const std::string& sql) { return testsupport::primerValor(*db, sql); };
    const std::string contador = testsupport::kContadorViajes, usados = testsupport::kNumerosUsadosViajes;
    const int contadorAntes = std::stoi(valor(contador)), usadosAntes = std::stoi(valor(usados));
    const std::string carpeta = vbrt::dataDir();
    db->connection()->Close();  // no connection of ours open while the children work

    std::map<std::string, pid_t> hijos;
    auto lanza = [&](const std::string& quien, int demora, int sinMarcar) {
        hijos[quien] = testsupport::lanzaHijo(
            "SaveRaceChild.SavesTheRun",
            {"RIVE_RACE_WHO=" + quien, "RIVE_RACE_DIR=" + carpeta, "RIVE_RACE_DELAY_MS=" + std::to_string(demora),
             "RIVE_RACE_UNTICK=" + std::to_string(sinMarcar)});
    };
    const std::vector<std::string> orden = r.bPrimero ? std::vector<std::string>{"B", "A"}
                                                      : std::vector<std::string>{"A", "B"};
    for (const auto& quien : orden) lanza(quien, quien == "A" ? r.demoraA : r.demoraB, quien == "A" ? r.sinMarcarA : 0);
    // Both lists are read before anyone saves: B's is stale once A saved.
    for (const auto& quien : orden) EXPECT_TRUE(espera(marca(carpeta, "listo", quien))) << quien << " never ready";
    std::map<std::string, int> estado;
    if (r.seguidas) {
        for (const auto& quien : orden) {
            escribe(marca(carpeta, "ya", quien), "");
            estado[quien] = testsupport::esperaHijo(hijos[quien]);
        }
    } else {
        for (const auto& quien : orden) escribe(marca(carpeta, "ya", quien), "");
        for (const auto& quien : orden) estado[quien] = testsupport::esperaHijo(hijos[quien]);
    }
    for (const auto& quien : orden)
        ASSERT_TRUE(WIFEXITED(estado[quien]) && WEXITSTATUS(estado[quien]) == 0) << quien << " status " << estado[quien];

    EXPECT_EQ(testsupport::integridad(carpeta + "/" + testsupport::EmbeddedDb::kName + ".sqlite"), "ok");
    auto cn = ado::Connection::create();
    cn->Open(ado::embeddedConnectionText(testsupport::EmbeddedDb::kName));
    auto leer = [&](const std::string& sql) {
        auto f = testsupport::queryRows(*cn, sql);
        return f.empty() || f[0].empty() ? std::string("<none>") : f[0][0];
    };

    // The runs, by the dispatcher who noted himself in the remarks.
    std::map<std::string, std::string> viajeDe;    // dispatcher -> run id
    std::map<std::string, std::string> quienTiene;  // run id -> dispatcher
    for (const auto& f : testsupport::queryRows(*cn, "SELECT Observaciones, IDCOMPROBANTE FROM MV_VIAJES WHERE "
                                                     "Observaciones IN ('A', 'B')")) {
        EXPECT_EQ(viajeDe.count(f[0]), 0u) << f[0] << " saved two runs";
        viajeDe[f[0]] = f[1];
        quienTiene[f[1]] = f[0];
    }
    ASSERT_FALSE(viajeDe.empty());
    const int viajes = static_cast<int>(viajeDe.size());
    EXPECT_EQ(std::stoi(leer(contador)) - contadorAntes, viajes);
    EXPECT_EQ(std::stoi(leer(usados)) - usadosAntes, viajes);

    std::map<std::string, int> cuantos;  // run id -> vouchers on it
    std::map<std::string, std::string> enViaje;  // voucher -> run id
    for (int i = 1; i <= kComprobantes; ++i) {
        const std::string c = kNotas.id(i), donde = " WHERE TC = 'RM' AND IDCOMPROBANTE = '" + c + "'";
        SCOPED_TRACE(c);
        const auto links = testsupport::queryRows(
            *cn, "SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE TC = 'VJ' AND TCO_ORIGEN = 'RM' AND "
                 "IDCOMPROBANTE_ORIGEN = '" + c + "'");
        ASSERT_LE(links.size(), 1u) << "on two runs";
        // Every voucher was ticked by someone: it ends on a run.
        ASSERT_EQ(links.size(), 1u) << "left pending";
        const std::string viaje = links[0][0];
        ASSERT_EQ(quienTiene.count(viaje), 1u) << viaje;
        ++cuantos[viaje];
        enViaje[c] = viaje;
        EXPECT_EQ(leer("SELECT IDREPARTO FROM V_MV_CPTE" + donde), "-2");
        EXPECT_EQ(leer("SELECT COUNT(*) FROM V_MV_STOCK" + donde), std::to_string(kLineas));
        EXPECT_EQ(leer("SELECT COUNT(*) FROM V_MV_STOCK" + donde + " AND Tc_Origen = 'VJ' AND IdComprobante_Origen = '" +
                       viaje + "'"),
                  std::to_string(kLineas));
        EXPECT_EQ(leer("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = 'PE' AND IdComprobante_Origen = '" + c + "'"),
                  std::to_string(kNotas.lineasConInsumo()));
        EXPECT_EQ(leer("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC = '  RM' AND SUCURSAL = '" + c.substr(0, 4) +
                       "' AND NUMERO = '" + c.substr(4, 8) + "'"),
                  std::to_string(kNotas.lineasAsiento()));
        EXPECT_EQ(leer("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC = '  RM' AND NUMERO = '" + c.substr(4, 8) +
                       "' AND CPTE_ORIGEN = '" + viaje + "'"),
                  std::to_string(kNotas.lineasAsiento()));
        EXPECT_EQ(leer("SELECT COUNT(*) FROM V_MV_RESERVAS" + donde), "0");
    }

    // Each run's totals are those of its vouchers (each note: 10.5 kg, a
    // package per line, 0.1 m3).
    for (const auto& [quien, viaje] : viajeDe) {
        SCOPED_TRACE(quien);
        const auto t = testsupport::queryRows(
            *cn, "SELECT Total_kilos, Total_bultos, Total_m3 FROM MV_VIAJES WHERE IDCOMPROBANTE = '" + viaje + "'");
        ASSERT_EQ(t.size(), 1u);
        const int n = cuantos[viaje];
        EXPECT_NEAR(vbrt::cdbl(t[0][0]), 10.5 * n, 0.001);
        EXPECT_NEAR(vbrt::cdbl(t[0][1]), double(kLineas) * n, 0.001);
        EXPECT_NEAR(vbrt::cdbl(t[0][2]), 0.1 * n, 0.0001);
    }

    // A dispatcher is told of every voucher he ticked that went on the other's
    // run, with that run; the ones he saved are not named.
    for (const auto& quien : orden) {
        SCOPED_TRACE(quien);
        const std::string dicho = leeArchivo(marca(carpeta, "dicho", quien));
        const bool tieneViaje = viajeDe.count(quien) > 0;
        bool faltan = false;
        for (const auto& [c, viaje] : enViaje) {
            const bool suyo = tieneViaje && viaje == viajeDe[quien];
            // In the stale round A left some rows unticked: none of his was left out.
            const bool marcado = !(r.seguidas && quien == "A");
            if (suyo || !marcado) {
                EXPECT_EQ(dicho.find(c), std::string::npos) << dicho;
                continue;
            }
            faltan = true;
            const std::string nro = viaje.substr(0, 4) + " " + viaje.substr(4);
            EXPECT_NE(dicho.find("RM " + c + " (viaje " + nro + ")"), std::string::npos) << dicho;
        }
        if (!faltan) {
            EXPECT_EQ(dicho.find("El viaje"), std::string::npos) << dicho;
        } else if (tieneViaje) {
            EXPECT_NE(dicho.find("El viaje se grabó sin los siguientes comprobantes, que ya tomó otro despachante:"),
                      std::string::npos)
                << dicho;
        } else {
            EXPECT_NE(dicho.find("El viaje no se grabó"), std::string::npos) << dicho;
        }
        // The other box a dispatcher may see: his run under another number.
        // Not the stock entry's notice for a voucher whose entry the other
        // dispatcher committed while it was being posted here (that voucher
        // went to the other run), nor a refusal of the database.
        std::string resto = dicho;
        for (size_t p; (p = resto.find(kFinMensaje)) != std::string::npos;) {
            const std::string m = resto.substr(0, p);
            resto = resto.substr(p + std::string(kFinMensaje).size());
            EXPECT_TRUE(m.rfind("El viaje ", 0) == 0 || m.rfind("El numero asignado es: ", 0) == 0) << m;
        }
    }
    // In the stale round the second save kept what was still pending.
    if (r.seguidas) {
        ASSERT_EQ(viajes, 2);
        EXPECT_EQ(cuantos[viajeDe["A"]], kComprobantes - r.sinMarcarA);
        EXPECT_EQ(cuantos[viajeDe["B"]], r.sinMarcarA);
    }
    cn->Close();
}

INSTANTIATE_TEST_SUITE_P(
    Rounds, SaveRace,
    ::testing::Values(Ronda{"Together", false}, Ronda{"TogetherBFirst", true}, Ronda{"AAhead", false, 0, 40},
                      Ronda{"BAhead", true, 40, 0}, Ronda{"OneAfterTheOtherStale", false, 0, 0, true, 3}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
