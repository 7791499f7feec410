// Returning vouchers to pending and annulling a run on a business's database
// with years of stock history, against the same without it. The fixture
// (bench_fixture.h: 20,000 pending vouchers, 2,000 when the benchmarks run
// briefly with the tests) gets two zones of delivery notes of 10 article
// lines each, saved through the run form as two runs: one of 50 notes, one of
// 500 (5 and 20 briefly). That database is the one without history; a copy of
// it with 1,000,000 inputs rows ("PE") of other vouchers (20,000 briefly) is
// the one with. Both are built once; each round copies them.
//
// What is timed, through the form as the operator does it, the run on show:
//   - "Mover a Pendiente" with every voucher of the 50-note run selected, from
//     the click to the form ready again (lists filled again);
//   - the key BORRAR on the 500-note run, its question answered yes, from the
//     key to the form ready for a new run.
// Baseline, in the same round: SQLite's C API doing the same rows on its own
// copy of the same database, the best way: statements prepared once before
// the timing, values bound, one transaction per voucher as the program's, the
// run's closing mark in a transaction of its own, then the reads the form
// makes for the operator (the run's list, the zones list, the run number
// proposed next). After each round both copies must hold the same rows in the
// tables the operations touch.
//
// Each round runs both sizes, taking turns at going first, and on each size
// the program's side and the raw one, taking turns too. A first round is not
// timed; in it the texts the program sends are noted, and on the copy with
// history every statement among them with a condition must read the tables
// that grow with the history through an index (a voucher's stock rows: the
// voucher's or its origin's).
//
// RATIO return_to_pending_history_vs_none and RATIO annul_500_history_vs_none
// are the medians of the rounds' ratios of the program's times with and
// without history; RATIO return_to_pending_history_vs_raw and RATIO
// annul_500_history_vs_raw, with history, the program against the baseline.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_corre.h"
#include "bench_fixture.h"
#include "bench_support.h"
#include "bench_zonas_crudas.h"
#include "data/DB_Dll.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/schema_loader.h"
#include "platform/db/sqlite_functions.h"
#include "platform/runtime/process.h"
#include "platform/ui/scripted_answerer.h"
#include "runform/FrmImpresion.h"
#include "runform/frmReparto.h"
#include "startup/ModGlobal.h"
#include "support/pending_run_notes.h"
#include "support/query_plan.h"

namespace {

namespace fs = std::filesystem;
using Reloj = std::chrono::steady_clock;

constexpr const char* kSin = "RIVEBENCH_HIST_NONE";   // built once: no history
constexpr const char* kCon = "RIVEBENCH_HIST_FULL";   // built once: with history
constexpr const char* kBase = "RIVEBENCH_HIST";       // the program's copy of a round
constexpr const char* kCrudo = "RIVEBENCH_HIST_RAW";  // the baseline's copy of a round
constexpr int kLineas = 10;

const testsupport::NotasPendientes kPendientes{benchsupport::size(50, 5), kLineas, "0056", "PENDIENTES"};
const testsupport::NotasPendientes kAnulables{benchsupport::size(500, 20), kLineas, "0057", "ANULABLES"};

double segundos(Reloj::time_point a, Reloj::time_point b) { return std::chrono::duration<double>(b - a).count(); }

bool gFallo = false;
void falla(const std::string& porque) {
    benchsupport::falla(porque);
    gFallo = true;
}

std::string gViajePendientes, gViajeAnulable;  // the two saved runs

// A database file copied whole and written to the disk before the round goes on.
void copia(const std::string& desde, const std::string& hacia) {
    ado::removeEmbeddedDatabase(hacia);
    fs::copy_file(benchsupport::pathOf(desde), benchsupport::pathOf(hacia));
    const int fd = ::open(benchsupport::pathOf(hacia).c_str(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0) falla("cannot write the copy of " + desde + " out");
    if (fd >= 0) ::close(fd);
}

// The program's connections closed, their logs folded into the files.
void cierraPrograma() {
    QApplication::processEvents();
    LiberaFrmReparto();
    LiberaGDB();
}

// Shows the saved run `viaje` on the form, as the operator types its number.
void muestra(frmReparto& f, const std::string& viaje) {
    f.Campo("NUMERO").setText(viaje.substr(4, 8));
    f.CampoValida(f.Campo("NUMERO"));
    QApplication::processEvents();
}

// A new run of the zone, on the fixture's large vehicle, saved with GRABAR.
std::string guardaReparto(ui::ScriptedAnswerer& op, const std::string& zona, int esperados) {
    frmReparto& f = FrmReparto();
    f.FinPrograma = nullptr;
    f.Show();
    QApplication::processEvents();
    auto valida = [&](const std::string& campo, const std::string& texto) {
        f.Campo(campo).setText(texto);
        f.CampoValida(f.Campo(campo));
    };
    valida("NUMERO", f.Campo("NUMERO").Text());
    valida("VEHICULO", "BG000XX");
    valida("CHOFER", "1");
    f.SSTab1.setTab(0);
    f.Campo("Zona_Desde").setText(zona);
    f.CargarCPTE();
    QApplication::processEvents();
    const std::string viaje = f.IdReparto();
    if (f.LblCpteSeleccionados.Caption() != std::to_string(esperados))
        falla("the zone " + zona + " loaded " + f.LblCpteSeleccionados.Caption() + " vouchers");
    op.modal([](ui::Form& form) { dynamic_cast<FrmImpresion&>(form).CmdCancelar.setValue(true); });
    std::string tecla = "GRABAR";
    f.UtilVel1_ButtonClick(tecla);
    QApplication::processEvents();
    ui::Unload(f);
    cierraPrograma();
    return viaje;
}

// The two databases of the benchmark, built once.
void armaBases(ui::ScriptedAnswerer& op) {
    const benchsupport::BaseGrande grande =
        benchsupport::ArmaBaseGrande(kSin, benchsupport::size(20000, 2000));
    {
        auto cn = ado::Connection::create();
        cn->Open(ado::embeddedConnectionText(kSin));
        for (const auto* notas : {&kPendientes, &kAnulables}) {
            cn->Execute("BEGIN TRANSACTION \r" + notas->inserts("\r"));
            cn->Execute("COMMIT TRANSACTION");
        }
        cn->Close();
    }
    vbrt::setCommandLine(std::string("@Server=(embedded);@DbName=") + kSin + ";@Usuario=DESPACHO;@Caja=2;");
    gViajePendientes = guardaReparto(op, kPendientes.zona, kPendientes.cuantas);
    gViajeAnulable = guardaReparto(op, kAnulables.zona, kAnulables.cuantas);
    vbrt::setCommandLine(std::string("@Server=(embedded);@DbName=") + kBase + ";@Usuario=DESPACHO;@Caja=2;");
    copia(kSin, kCon);
    const double historia = benchsupport::AgregaHistoriaStock(kCon);
    std::printf("fixture: %d pending vouchers more, runs %s (%d) and %s (%d), history of %d rows written in %.1f s\n",
                grande.Comprobantes, gViajePendientes.c_str(), kPendientes.cuantas, gViajeAnulable.c_str(),
                kAnulables.cuantas, benchsupport::HistoriaPorDefecto(), historia);
}

// ---- the program's side

struct Tiempos {
    double pendiente = 0, anula = 0;
};

// Every text the program sends while `accion` runs, added to `textos` when given.
template <class Accion>
void observa(std::vector<std::string>* textos, Accion&& accion) {
    if (textos) {
        ado::setExecuteObserver([textos](const std::string& t) { textos->push_back(t); });
        ado::setQueryObserver([textos](const std::string& t) { textos->push_back(t); });
    }
    accion();
    ado::setExecuteObserver(nullptr);
    ado::setQueryObserver(nullptr);
}

__attribute__((noinline)) Tiempos programa(ui::ScriptedAnswerer& op, std::vector<std::string>* textos) {
    Tiempos t;
    frmReparto& f = FrmReparto();
    f.FinPrograma = nullptr;
    f.Show();
    QApplication::processEvents();
    // The operator acts once the program is up: a large file's pages are
    // checked while the window shows, and the first write waits for them.
    bool revisado = false;
    gDB().gCnn->WhenFileChecked([&revisado] { revisado = true; });
    while (!revisado) QApplication::processEvents(QEventLoop::WaitForMoreEvents);

    muestra(f, gViajePendientes);
    auto& items = f.ListView1.ListItems();
    if (items.Count() != kPendientes.cuantas) falla("the run of pending notes shows " + std::to_string(items.Count()));
    for (int i = 1; i <= items.Count(); ++i) items(i).setSelected(true);
    observa(textos, [&] {
        const auto t0 = Reloj::now();
        f.CmdPendiente.Click();
        QApplication::processEvents();
        t.pendiente = segundos(t0, Reloj::now());
    });
    if (f.ListView1.ListItems().Count() != 0) falla("vouchers stayed on the run after Mover a Pendiente");

    muestra(f, gViajeAnulable);
    if (f.ListView1.ListItems().Count() != kAnulables.cuantas)
        falla("the run to annul shows " + std::to_string(f.ListView1.ListItems().Count()));
    op.answer(ui::vbYes);  // "Confirma la baja de este Viaje?"
    observa(textos, [&] {
        std::string tecla = "BORRAR";
        const auto t0 = Reloj::now();
        f.UtilVel1_ButtonClick(tecla);
        QApplication::processEvents();
        t.anula = segundos(t0, Reloj::now());
    });
    if (!op.done()) falla("the annulment did not ask its question");
    ui::Unload(f);
    cierraPrograma();
    return t;
}

// ---- the baseline

sqlite3_stmt* prepara(sqlite3* h, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(h, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
        falla(std::string("prepare: ") + sqlite3_errmsg(h) + " in " + sql);
    return st;
}

void texto(sqlite3_stmt* st, int i, const std::string& v) {
    sqlite3_bind_text(st, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
}

// Steps a statement that returns no rows, and resets it.
void corre(sqlite3* h, sqlite3_stmt* st) {
    if (sqlite3_step(st) != SQLITE_DONE) falla(std::string("raw step: ") + sqlite3_errmsg(h));
    sqlite3_reset(st);
}

// Every row of a read stepped and its values read; how many rows.
int lee(sqlite3_stmt* st) {
    int filas = 0;
    size_t largo = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++filas;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            sqlite3_column_text(st, c);
            largo += static_cast<size_t>(sqlite3_column_bytes(st, c));
        }
    }
    benchmark::DoNotOptimize(largo);
    sqlite3_reset(st);
    return filas;
}

// One link of a run: the voucher it holds.
struct Vinculo {
    sqlite3_int64 id;
    std::string tc, cpte;
};

class Crudo {
public:
    explicit Crudo(const std::string& nombre) {
        if (sqlite3_open_v2(benchsupport::pathOf(nombre).c_str(), &h_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            falla("cannot open " + nombre);
        sqlite3_busy_timeout(h_, 30000);
        ado::tsql::installFunctions(h_, false);  // the indexes' collation
        comienza_ = prepara(h_, "BEGIN");
        confirma_ = prepara(h_, "COMMIT");
        vinculos_ = prepara(h_, "SELECT ID, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN FROM MV_APLICACION WHERE TC = 'VJ' AND "
                                "IDCOMPROBANTE = ?1 ORDER BY ID");
        lista_ = prepara(h_, "SELECT C.* FROM MV_APLICACION A JOIN V_MV_CPTE C ON C.TC = A.TCO_ORIGEN AND "
                             "C.IDCOMPROBANTE = A.IDCOMPROBANTE_ORIGEN WHERE A.TC = 'VJ' AND A.IDCOMPROBANTE = ?1");
        zonas_ = benchsupport::preparaZonas(h_);
        if (!zonas_) falla("the zones query does not prepare raw");
        libro_ = prepara(h_, "SELECT * FROM V_TA_CPTE WHERE CODIGO = '  VJ' AND A_SUC_DEFAULT = ?1");
        viaje_ = prepara(h_, "SELECT * FROM MV_VIAJES WHERE TC = 'VJ' AND IDCOMPROBANTE = ?1");
        abierto_ = prepara(h_, "UPDATE MV_VIAJES SET ANULADO = 0 WHERE TC = 'VJ' AND IDCOMPROBANTE = ?1 AND "
                               "ANULADO = 0 AND FECHA_FINALIZACION IS NULL");
        borraVinculo_ = prepara(h_, "DELETE FROM MV_APLICACION WHERE ID = ?1");
        pendiente_ = prepara(h_, "UPDATE V_MV_CPTE SET IDREPARTO = -1 WHERE TC = ?1 AND IDCOMPROBANTE = ?2 AND "
                                 "IDCOMPLEMENTO = 0 AND IDREPARTO = -2");
        const std::string cifra =
            " FROM V_MV_CPTE C WHERE C.TC = ?2 AND C.IDCOMPROBANTE = ?3 AND EXISTS (SELECT 1 FROM MA_CUENTASADIC A "
            "WHERE A.Codigo = C.CUENTA)), 0), ";
        totales_ = prepara(h_, "UPDATE MV_VIAJES SET Total_kilos = ROUND(IFNULL(Total_kilos, 0) - IFNULL((SELECT "
                               "MAX(C.KG)" + cifra + "3), Total_bultos = ROUND(IFNULL(Total_bultos, 0) - IFNULL((SELECT "
                               "MAX(C.BL)" + cifra + "3), Total_m3 = ROUND(IFNULL(Total_m3, 0) - IFNULL((SELECT "
                               "MAX(C.M3)" + cifra + "4) WHERE TC = 'VJ' AND IDCOMPROBANTE = ?1");
        const std::string marcadas =
            "EXISTS (SELECT 1 FROM V_MV_STOCK WHERE TC = ?1 AND IDCOMPROBANTE = ?2 AND IDCOMPLEMENTO = 0 AND "
            "TC_ORIGEN = 'VJ')";
        asientos_ = prepara(h_, "DELETE FROM MV_ASIENTOS WHERE TC = ?3 AND SUCURSAL = ?4 AND NUMERO = ?5 AND LETRA = "
                                "?6 AND TC_ORIGEN = '  VJ' AND " + marcadas);
        insumos_ = prepara(h_, "DELETE FROM V_MV_STOCK WHERE TC = 'PE' AND TC_ORIGEN = ?1 AND IDCOMPROBANTE_ORIGEN = "
                               "?2 AND " + marcadas);
        emitidas_ = prepara(h_, "DELETE FROM V_MV_STOCK WHERE TC = ?1 AND IDCOMPROBANTE = ?2 AND IDCOMPLEMENTO = 0 "
                                "AND TC_ORIGEN = 'VJ'");
        reservas_ = prepara(h_, "INSERT INTO V_MV_RESERVAS (TC, IdComprobante, IdComplemento, IdArticulo, IdDeposito, "
                                "Cantidad) SELECT TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, IDDEPOSITO, CANTIDAD "
                                "FROM V_MV_CPTEINSUMOS WHERE TC = ?1 AND IDCOMPROBANTE = ?2 AND IDCOMPLEMENTO = 0 "
                                "AND NOT EXISTS (SELECT 1 FROM V_MV_STOCK WHERE TC = ?1 AND IDCOMPROBANTE = ?2) AND "
                                "NOT EXISTS (SELECT 1 FROM V_MV_RESERVAS WHERE TC = ?1 AND IDCOMPROBANTE = ?2)");
        accion_ = prepara(h_, "INSERT INTO V_MV_CPTEACCIONES (TC, IdComprobante, IdComplemento, Tipo_accion, "
                              "FECHAHORA, Usuario, PC, SYSTEMUSER) VALUES (?1, ?2, 0, 'M', ?3, 'DESPACHO', ?4, ?5)");
        anulado_ = prepara(h_, "UPDATE MV_VIAJES SET ANULADO = 1 WHERE TC = 'VJ' AND IDCOMPROBANTE = ?1 AND "
                               "ANULADO = 0 AND FECHA_FINALIZACION IS NULL AND NOT EXISTS (SELECT 1 FROM MV_APLICACION "
                               "WHERE TC = 'VJ' AND IDCOMPROBANTE = ?1)");
    }
    Crudo(const Crudo&) = delete;
    Crudo& operator=(const Crudo&) = delete;
    ~Crudo() {
        for (auto* st : {comienza_, confirma_, vinculos_, lista_, zonas_, libro_, viaje_, abierto_, borraVinculo_,
                         pendiente_, totales_, asientos_, insumos_, emitidas_, reservas_, accion_, anulado_})
            sqlite3_finalize(st);
        if (sqlite3_close(h_) != SQLITE_OK) falla("the raw connection did not close");
    }

    // The run's links, as the form has them on show before the operator acts.
    std::vector<Vinculo> vinculos(const std::string& viaje) {
        std::vector<Vinculo> r;
        texto(vinculos_, 1, viaje);
        while (sqlite3_step(vinculos_) == SQLITE_ROW)
            r.push_back({sqlite3_column_int64(vinculos_, 0),
                         reinterpret_cast<const char*>(sqlite3_column_text(vinculos_, 1)),
                         reinterpret_cast<const char*>(sqlite3_column_text(vinculos_, 2))});
        sqlite3_reset(vinculos_);
        return r;
    }

    // Every voucher of the run back to pending, one transaction each, the
    // action logged; then the run's list and the zones list read again.
    __attribute__((noinline)) void pendiente(const std::string& viaje, const std::vector<Vinculo>& vinculos) {
        for (const auto& v : vinculos) {
            corre(h_, comienza_);
            devuelve(viaje, v);
            texto(accion_, 1, "  " + v.tc);
            texto(accion_, 2, v.cpte);
            texto(accion_, 3, "2026-12-13 22:00:00.000");
            texto(accion_, 4, "EQUIPO");
            texto(accion_, 5, "Movido de " + viaje + " a Pendiente");
            corre(h_, accion_);
            corre(h_, confirma_);
        }
        texto(lista_, 1, viaje);
        lee(lista_);
        benchsupport::leeZonas(zonas_);
    }

    // Every link undone, one transaction each, then the run marked annulled
    // in one of its own; then the zones list and the run number proposed next.
    __attribute__((noinline)) void anula(const std::string& viaje, const std::vector<Vinculo>& vinculos) {
        for (const auto& v : vinculos) {
            corre(h_, comienza_);
            devuelve(viaje, v);
            corre(h_, confirma_);
        }
        corre(h_, comienza_);
        texto(anulado_, 1, viaje);
        corre(h_, anulado_);
        if (sqlite3_changes(h_) != 1) falla("the raw side did not mark the run annulled");
        corre(h_, confirma_);
        benchsupport::leeZonas(zonas_);
        texto(libro_, 1, viaje.substr(0, 4));
        lee(libro_);
        texto(viaje_, 1, viaje);
        lee(viaje_);
    }

private:
    // One voucher of the run back to pending, what the run's save issued for it taken back.
    void devuelve(const std::string& viaje, const Vinculo& v) {
        texto(abierto_, 1, viaje);
        corre(h_, abierto_);
        sqlite3_bind_int64(borraVinculo_, 1, v.id);
        corre(h_, borraVinculo_);
        texto(pendiente_, 1, v.tc);
        texto(pendiente_, 2, v.cpte);
        corre(h_, pendiente_);
        texto(totales_, 1, viaje);
        texto(totales_, 2, v.tc);
        texto(totales_, 3, v.cpte);
        corre(h_, totales_);
        for (auto* st : {asientos_, insumos_}) {
            texto(st, 1, v.tc);
            texto(st, 2, v.cpte);
        }
        texto(asientos_, 3, std::string(4 - std::min<size_t>(4, v.tc.size()), ' ') + v.tc);
        texto(asientos_, 4, v.cpte.substr(0, 4));
        texto(asientos_, 5, v.cpte.substr(4, 8));
        texto(asientos_, 6, v.cpte.substr(12, 1));
        corre(h_, asientos_);
        corre(h_, insumos_);
        texto(emitidas_, 1, v.tc);
        texto(emitidas_, 2, v.cpte);
        corre(h_, emitidas_);
        texto(reservas_, 1, v.tc);
        texto(reservas_, 2, v.cpte);
        corre(h_, reservas_);
    }

    sqlite3* h_ = nullptr;
    sqlite3_stmt *comienza_ = nullptr, *confirma_ = nullptr, *vinculos_ = nullptr, *lista_ = nullptr,
                 *zonas_ = nullptr, *libro_ = nullptr, *viaje_ = nullptr, *abierto_ = nullptr,
                 *borraVinculo_ = nullptr, *pendiente_ = nullptr, *totales_ = nullptr, *asientos_ = nullptr,
                 *insumos_ = nullptr, *emitidas_ = nullptr, *reservas_ = nullptr, *accion_ = nullptr,
                 *anulado_ = nullptr;
};

__attribute__((noinline)) Tiempos crudo() {
    Tiempos t;
    Crudo c(kCrudo);
    const auto pendientes = c.vinculos(gViajePendientes);
    const auto anulables = c.vinculos(gViajeAnulable);
    if (static_cast<int>(pendientes.size()) != kPendientes.cuantas ||
        static_cast<int>(anulables.size()) != kAnulables.cuantas)
        falla("the raw side found other links than the runs' vouchers");
    auto t0 = Reloj::now();
    c.pendiente(gViajePendientes, pendientes);
    t.pendiente = segundos(t0, Reloj::now());
    t0 = Reloj::now();
    c.anula(gViajeAnulable, anulables);
    t.anula = segundos(t0, Reloj::now());
    return t;
}

// What the operations leave in the tables they touch, as counts.
std::vector<long long> huella(const std::string& nombre) {
    sqlite3* h = nullptr;
    sqlite3_open_v2(benchsupport::pathOf(nombre).c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
    ado::tsql::installFunctions(h, false);
    std::vector<long long> r;
    for (const char* sql :
         {"SELECT COUNT(*) FROM V_MV_STOCK", "SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = 'PE'",
          "SELECT COUNT(*) FROM V_MV_RESERVAS", "SELECT COUNT(*) FROM MV_APLICACION",
          "SELECT COUNT(*) FROM MV_ASIENTOS", "SELECT COUNT(*) FROM V_MV_CPTE WHERE IDREPARTO = -1",
          "SELECT COUNT(*) FROM V_MV_CPTEACCIONES", "SELECT COUNT(*) FROM MV_VIAJES WHERE ANULADO = 1"}) {
        sqlite3_stmt* st = nullptr;
        long long n = -1;
        if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        r.push_back(n);
    }
    sqlite3_close(h);
    return r;
}

// Every statement the program sent, planned on the database with history: each
// step reads through an index, a voucher's stock rows through the voucher's
// or its origin's.
void compruebaPlanes(const std::vector<std::string>& textos) {
    size_t planes = 0;
    for (const auto& t : textos)
        for (const auto& [sentencia, plan] : testsupport::boundPlans(benchsupport::pathOf(kBase), t)) {
            std::string mayus = plan, texto = sentencia;
            std::transform(mayus.begin(), mayus.end(), mayus.begin(), [](unsigned char c) { return std::toupper(c); });
            std::transform(texto.begin(), texto.end(), texto.begin(), [](unsigned char c) { return std::toupper(c); });
            // A read of the first row of a table, to learn its columns, reads one row.
            if (texto.find(" WHERE ") == std::string::npos) continue;
            ++planes;
            size_t inicio = 0;
            while (inicio < mayus.size()) {
                size_t fin = mayus.find("; ", inicio);
                if (fin == std::string::npos) fin = mayus.size();
                const std::string paso = mayus.substr(inicio, fin - inicio);
                inicio = fin + 2;
                bool recorre = false;
                for (const char* tabla : {"V_MV_STOCK", "MV_ASIENTOS", "V_MV_RESERVAS", "V_MV_CPTEINSUMOS",
                                          "MV_APLICACION", "V_MV_CPTE", "V_MV_CPTEACCIONES"})
                    recorre = recorre || (paso + " ").rfind("SCAN " + std::string(tabla) + " ", 0) == 0;
                const bool stockSinClave =
                    paso.find("V_MV_STOCK ") != std::string::npos &&
                    paso.find("IX_V_MV_STOCK_CPTE (TC=? AND IDCOMPROBANTE=?") == std::string::npos &&
                    paso.find("IX_V_MV_STOCK_ORIGEN (TC_ORIGEN=? AND IDCOMPROBANTE_ORIGEN=?)") == std::string::npos;
                if (recorre || stockSinClave) falla("a statement is not planned on an index: " + sentencia + "\n  " + plan);
            }
        }
    std::printf("PLANS_CHECKED %zu\n", planes);
}

void BM_StockHistory(benchmark::State& state) {
    for (auto _ : state) {
    }
    if (gFallo) state.SkipWithError("a check of the benchmark failed");
}
BENCHMARK(BM_StockHistory)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    if (!benchsupport::inicializa(argc, argv)) return 1;
    ui::ScriptedAnswerer op;
    op.Unanswered = [](const std::string& que) { falla("unexpected prompt: " + que); };
    const fs::path esquema = ado::schemaFolder();
    ado::buildEmbeddedDatabase(ado::kStatsDatabase, esquema / "stats", esquema / "demo" / "stats");
    armaBases(op);

    const int rondas = benchsupport::size(5, 1);
    std::vector<double> pendienteHistoria, anulaHistoria, pendienteCrudo, anulaCrudo;
    for (int ronda = 0; ronda <= rondas && !gFallo; ++ronda) {
        const bool cuenta = ronda > 0;
        Tiempos prog[2], raw[2];  // without history, with it
        for (int vez = 0; vez < 2 && !gFallo; ++vez) {
            const int conHistoria = (vez + ronda) % 2;
            const char* origen = conHistoria ? kCon : kSin;
            copia(origen, kBase);
            copia(origen, kCrudo);
            std::vector<std::string> textos;
            benchsupport::alterna(
                ronda, [&] { prog[conHistoria] = programa(op, !cuenta && conHistoria ? &textos : nullptr); },
                [&] { raw[conHistoria] = crudo(); });
            if (huella(kBase) != huella(kCrudo)) falla("the raw side left other rows than the program");
            if (!textos.empty()) compruebaPlanes(textos);
        }
        if (!cuenta || gFallo) continue;
        std::printf("ROUND %d pending_none_ms %.1f pending_history_ms %.1f pending_raw_ms %.1f annul_none_ms %.1f "
                    "annul_history_ms %.1f annul_raw_ms %.1f\n",
                    ronda, prog[0].pendiente * 1000, prog[1].pendiente * 1000, raw[1].pendiente * 1000,
                    prog[0].anula * 1000, prog[1].anula * 1000, raw[1].anula * 1000);
        pendienteHistoria.push_back(prog[1].pendiente / prog[0].pendiente);
        anulaHistoria.push_back(prog[1].anula / prog[0].anula);
        pendienteCrudo.push_back(prog[1].pendiente / raw[1].pendiente);
        anulaCrudo.push_back(prog[1].anula / raw[1].anula);
    }

    benchsupport::correInicializado();
    const std::string anulados = std::to_string(kAnulables.cuantas);
    if (!pendienteHistoria.empty()) {
        std::printf("RATIO return_to_pending_history_vs_none %.2f\n", benchsupport::mediana(pendienteHistoria));
        std::printf("RATIO annul_%s_history_vs_none %.2f\n", anulados.c_str(), benchsupport::mediana(anulaHistoria));
        std::printf("RATIO return_to_pending_history_vs_raw %.2f\n", benchsupport::mediana(pendienteCrudo));
        std::printf("RATIO annul_%s_history_vs_raw %.2f\n", anulados.c_str(), benchsupport::mediana(anulaCrudo));
    }
    LiberaGDB();
    for (const char* base : {kSin, kCon, kBase, kCrudo}) ado::removeEmbeddedDatabase(base);
    return gFallo ? 1 : benchsupport::salida();
}
