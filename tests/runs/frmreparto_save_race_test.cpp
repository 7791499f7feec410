// Two dispatchers saving the same pending vouchers on one database: two child
// processes of this program each assemble a run of the same zone, each under
// a number of his own (the second is proposed his once the book's counter was
// moved on), and press GRABAR. Each save is stopped just before its
// first voucher's transaction is sent, once it read that voucher as still
// pending, and the test lets them go on: together, one a transaction ahead of
// the other (either one), or one after the other's whole save (the second's
// list and read then stale). In every round both read the first voucher as
// pending and both send its transaction, so only the guard on its state keeps
// it off a second run. Afterwards the database is sound, every voucher is on
// exactly one run or pending, what a save issues for a voucher (stock, inputs,
// entry lines, the release of its reservations) exists once, each run's
// totals are those of its vouchers, nothing was refused by the database, and
// a dispatcher who was left vouchers out is told which, with the run they are on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/DB_Dll.h"
#include "platform/db/schema_loader.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/process.h"
#include "platform/ui/answerer.h"
#include "platform/ui/scripted_answerer.h"
#include "runform/frmReparto.h"
#include "startup/ModGlobal.h"
#include "startup/ModGlobal_script.h"
#include "support/child_process.h"
#include "support/db_fixture.h"
#include "support/marker_files.h"
#include "support/pending_run_notes.h"

namespace {

constexpr int kComprobantes = 8;
constexpr int kLineas = 4;
constexpr const char* kZona = "CARRERA";
const testsupport::NotasPendientes kNotas{kComprobantes, kLineas, "0077", kZona};

// A marker file of the round: "armado-A" (A assembled his run; it holds the
// run's number), "retenido-A" (A stopped before his first voucher's
// transaction; it holds the vouchers that transaction names),
// "pasado-A" (A's first transaction is settled), "dicho-A" (the message boxes
// A was shown).
std::string marca(const std::string& carpeta, const std::string& que, const std::string& quien) {
    return carpeta + "/" + que + "-" + quien;
}

using testsupport::escribeArchivo;
using testsupport::esperaArchivo;
using testsupport::leeArchivo;

int entero(const char* variable) {
    const char* v = std::getenv(variable);
    return v ? std::atoi(v) : 0;
}

// The zone's vouchers a batch names, in order, separated by blanks.
std::string comprobantesDe(const std::string& lote) {
    std::string r;
    for (int i = 1; i <= kComprobantes; ++i)
        if (lote.find("'" + kNotas.id(i) + "'") != std::string::npos) r += (r.empty() ? "" : " ") + kNotas.id(i);
    return r;
}

// A gate the children wait at: the test holds an exclusive lock on its file,
// a child asks for a shared one, and every child waiting at it goes on the
// moment the test lets the lock go. Not inherited by the children.
class Compuerta {
public:
    explicit Compuerta(std::string archivo) : archivo_(std::move(archivo)) {
        fd_ = ::open(archivo_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        cerrada_ = fd_ >= 0 && ::flock(fd_, LOCK_EX) == 0;
    }
    ~Compuerta() { abre(); }
    Compuerta(const Compuerta&) = delete;
    Compuerta& operator=(const Compuerta&) = delete;
    bool cerrada() const { return cerrada_; }
    const std::string& archivo() const { return archivo_; }
    void abre() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    std::string archivo_;
    int fd_ = -1;
    bool cerrada_ = false;
};

// The child's side of a gate: returns once the test opened it.
bool pasaCompuerta(const std::string& archivo) {
    const int fd = ::open(archivo.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool paso = ::flock(fd, LOCK_SH) == 0;
    ::close(fd);
    return paso;
}

// Not a test on its own (so a plain run leaves it out): the child's part, run
// by the rounds below with RIVE_RACE_WHO set. The dispatcher assembles the
// zone's run under the proposed number (the last RIVE_RACE_UNTICK rows
// unticked), notes the run as his in the remarks, says so with the run's
// number and presses GRABAR. Just before the save's first transaction is sent
// he says so, with the vouchers it names, and waits at the gate
// RIVE_RACE_GATE; when the next transaction is about to go (or the save
// ended) the first is settled, and he says that too. Every box gets its first
// button; the print options are declined. What the boxes said goes to the
// round's folder.
TEST(SaveRaceChild, DISABLED_SavesTheRun) {
    const char* quien = std::getenv("RIVE_RACE_WHO");
    const char* dir = std::getenv("RIVE_RACE_DIR");
    const char* compuerta = std::getenv("RIVE_RACE_GATE");
    ASSERT_TRUE(quien && dir && compuerta) << "the part of a child started by SaveRace";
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
    escribeArchivo(marca(carpeta, "armado", yo), f.IdReparto());
    int lotes = 0;
    ModGlobal::detalle::alEnviarLote = [&](const std::string& lote) {
        if (++lotes == 1) {
            escribeArchivo(marca(carpeta, "retenido", yo), comprobantesDe(lote));
            EXPECT_TRUE(pasaCompuerta(compuerta)) << "the gate did not open";
        } else if (lotes == 2) {
            escribeArchivo(marca(carpeta, "pasado", yo), "");
        }
    };
    std::string tecla = "GRABAR";
    f.UtilVel1_ButtonClick(tecla);
    ModGlobal::detalle::alEnviarLote = nullptr;
    if (lotes < 2) escribeArchivo(marca(carpeta, "pasado", yo), "");
    std::vector<std::string> dicho;
    for (const auto& s : op.shown)
        if (s.kind == ui::ScriptedAnswerer::Kind::Message) dicho.push_back(std::to_string(s.buttons) + " " + s.prompt);
    testsupport::escribeMensajes(marca(carpeta, "dicho", yo), dicho);
    ui::Unload(f);
    LiberaFrmReparto();
    LiberaGDB();
    LiberaGDBEstadisticas();
}

// How the test lets the two saves go on from where they stopped.
enum class Salida {
    Juntos,         // both at once
    PrimeroA,       // A's first transaction settles, then B goes on
    PrimeroB,       // the other way round
    ATerminaAntes,  // A's whole save ends, then B goes on
};

struct Ronda {
    const char* nombre;
    bool bArranca;  // B is started first
    Salida salida;
    int sinMarcarA = 0;  // rows A leaves unticked
};

void PrintTo(const Ronda& r, std::ostream* os) { *os << r.nombre; }

class SaveRace : public ::testing::TestWithParam<Ronda> {};

TEST_P(SaveRace, EveryVoucherEndsOnOneRunWithWhatItIssuedOnce) {
    const Ronda r = GetParam();
    auto db = std::make_unique<testsupport::EmbeddedDb>(testsupport::EmbeddedDb::Contents::DemoData,
                                                        kNotas.inserts("\n"));
    auto valor = [&](const std::string& sql) { return testsupport::primerValor(*db, sql); };
    const std::string contador = testsupport::kContadorViajes, usados = testsupport::kNumerosUsadosViajes;
    const std::string errores = "SELECT COUNT(*) FROM AUX_ERR";
    const int contadorAntes = std::stoi(valor(contador)), usadosAntes = std::stoi(valor(usados));
    const int erroresAntes = std::stoi(valor(errores));
    const std::string carpeta = vbrt::dataDir();
    db->connection()->Close();  // no connection of ours open while the children work

    // Together both wait at one gate; otherwise each at his own.
    const bool juntos = r.salida == Salida::Juntos;
    Compuerta compuertaA(carpeta + "/compuerta-A"), compuertaPropiaB(carpeta + "/compuerta-B");
    Compuerta& compuertaB = juntos ? compuertaA : compuertaPropiaB;
    ASSERT_TRUE(compuertaA.cerrada() && compuertaB.cerrada());
    std::map<std::string, pid_t> hijos;
    auto lanza = [&](const std::string& quien) {
        const bool esA = quien == "A";
        hijos[quien] = testsupport::lanzaHijo(
            "SaveRaceChild.DISABLED_SavesTheRun",
            {"RIVE_RACE_WHO=" + quien, "RIVE_RACE_DIR=" + carpeta,
             "RIVE_RACE_GATE=" + (esA ? compuertaA : compuertaB).archivo(),
             "RIVE_RACE_UNTICK=" + std::to_string(esA ? r.sinMarcarA : 0)});
    };
    const std::vector<std::string> orden = r.bArranca ? std::vector<std::string>{"B", "A"}
                                                      : std::vector<std::string>{"A", "B"};
    // Each saves a run of his own number: the second assembles his once the
    // book's counter was moved on, as another workstation's save moves it.
    lanza(orden[0]);
    EXPECT_TRUE(esperaArchivo(marca(carpeta, "armado", orden[0]))) << orden[0] << " never assembled his run";
    {
        auto cn = ado::Connection::create();
        cn->Open(ado::embeddedConnectionText(testsupport::EmbeddedDb::kName));
        cn->Execute("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = X_ULTIMO_NRO + 1 WHERE CODIGO = '  VJ'");
        cn->Close();
    }
    lanza(orden[1]);
    std::map<std::string, int> estado;
    auto termina = [&](const std::string& quien) {
        if (!estado.count(quien)) estado[quien] = testsupport::esperaHijo(hijos[quien]);
    };

    // The overlap every round is built on: both saves read the first voucher as
    // pending and stand before its transaction at the same time.
    std::map<std::string, bool> retenido;
    for (const auto& quien : orden) retenido[quien] = esperaArchivo(marca(carpeta, "retenido", quien));
    EXPECT_TRUE(retenido["A"] && retenido["B"]) << "both saves never stood before their first transaction at once";
    const std::string primero = r.salida == Salida::PrimeroB ? "B" : "A";
    const std::string segundo = primero == "A" ? "B" : "A";
    if (juntos) {
        compuertaA.abre();
    } else {
        (primero == "A" ? compuertaA : compuertaB).abre();
        // The second goes on only once the first's transaction (or whole save) is
        // settled; until then he still stands where he stopped.
        if (r.salida == Salida::ATerminaAntes)
            termina(primero);
        else
            EXPECT_TRUE(esperaArchivo(marca(carpeta, "pasado", primero)))
                << primero << " never went past his first transaction";
        EXPECT_FALSE(std::filesystem::exists(marca(carpeta, "pasado", segundo))) << segundo << " did not wait";
        (primero == "A" ? compuertaB : compuertaA).abre();
    }
    for (const auto& quien : orden) termina(quien);
    for (const auto& quien : orden)
        ASSERT_TRUE(WIFEXITED(estado[quien]) && WEXITSTATUS(estado[quien]) == 0) << quien << " status " << estado[quien];
    ASSERT_TRUE(retenido["A"] && retenido["B"]);
    // Both first transactions carry the first voucher, and only it.
    for (const auto& quien : orden)
        EXPECT_EQ(leeArchivo(marca(carpeta, "retenido", quien)), kNotas.id(1)) << quien;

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
    // Their numbers differ; the book's counter stands after the highest.
    EXPECT_NE(leeArchivo(marca(carpeta, "armado", "A")), leeArchivo(marca(carpeta, "armado", "B")));
    int mayor = contadorAntes + 1;
    for (const auto& [quien, viaje] : viajeDe) mayor = std::max(mayor, std::stoi(viaje.substr(4, 8)) + 1);
    EXPECT_EQ(std::stoi(leer(contador)), mayor);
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

    // The guard's refusal every round is built on: both sent the first
    // voucher's transaction after reading it as pending, it is on one run only
    // (the one that went first, when one did), and the other's transaction of
    // it changed nothing without any refusal of the database.
    const std::string ganador = quienTiene[enViaje[kNotas.id(1)]];
    if (!juntos) {
        EXPECT_EQ(ganador, primero);
    }
    EXPECT_EQ(std::stoi(leer(errores)), erroresAntes)
        << "the database refused: " << leer("SELECT SQL FROM AUX_ERR ORDER BY ID DESC");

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
    // run, with that run; the ones he saved are not named. No box of his is a
    // refusal.
    const bool aTerminaAntes = r.salida == Salida::ATerminaAntes;
    for (const auto& quien : orden) {
        SCOPED_TRACE(quien);
        const std::vector<std::string> mensajes = testsupport::leeMensajes(marca(carpeta, "dicho", quien));
        // Each line starts with the box's flags; its icon is in bits 4 to 6.
        // The only boxes a dispatcher sees are the one that names what his
        // save left out and the one of his run under another number: not the
        // stock entry's notice of a voucher that went to the other run.
        for (const auto& m : mensajes) {
            EXPECT_NE(std::stoi(m) & 0x70, ui::vbCritical) << m;
            const std::string texto = m.substr(m.find(' ') + 1);
            EXPECT_TRUE(texto.rfind("El viaje ", 0) == 0 || texto.rfind("El numero asignado es: ", 0) == 0) << m;
        }
        const bool tieneViaje = viajeDe.count(quien) > 0;
        for (const auto& [c, viaje] : enViaje) {
            const bool suyo = tieneViaje && viaje == viajeDe[quien];
            // In the stale round A left some rows unticked: none of his was left out.
            const bool marcado = !(aTerminaAntes && quien == "A");
            const std::string nro = viaje.substr(0, 4) + " " + viaje.substr(4);
            bool nombrado = false;
            for (const auto& m : mensajes) {
                if (m.find("RM " + c) == std::string::npos) continue;
                EXPECT_FALSE(suyo || !marcado) << m;
                nombrado = nombrado || m.find(nro) != std::string::npos;
            }
            if (!suyo && marcado) {
                EXPECT_TRUE(nombrado) << c << " on " << nro << " not named";
            }
        }
    }
    // In the stale round the second save kept what was still pending.
    if (aTerminaAntes) {
        ASSERT_EQ(viajes, 2);
        EXPECT_EQ(cuantos[viajeDe["A"]], kComprobantes - r.sinMarcarA);
        EXPECT_EQ(cuantos[viajeDe["B"]], r.sinMarcarA);
    }
    cn->Close();
}

INSTANTIATE_TEST_SUITE_P(
    Rounds, SaveRace,
    ::testing::Values(Ronda{"Together", false, Salida::Juntos}, Ronda{"TogetherBFirst", true, Salida::Juntos},
                      Ronda{"AAhead", false, Salida::PrimeroA}, Ronda{"BAhead", true, Salida::PrimeroB},
                      Ronda{"OneAfterTheOtherStale", false, Salida::ATerminaAntes, 3}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
