// The run form on a business's database at full size: 200,000 pending
// vouchers of about 10 lines each over 60 zones (bench_fixture.h; 20,000 when
// the benchmarks run briefly with the tests). The figures name the size they
// were measured at ("200k", "20k"). Each measure is first made once untimed
// (the process's one-time work: libraries, caches, the first query's plan);
// then both sides run in every round, taking turns at going first, and each
// ratio is the median of the rounds' ratios.
//
// - new_run_vs_raw: NUEVO, the proposed run number, a vehicle and a driver,
//   each left with Enter as the operator does: every pending voucher listed,
//   ticked and totalled, and the window's events run. Baseline: SQLite's C API
//   on the same file, the same voucher query prepared once, every row stepped,
//   the columns the list shows read as text and the kilos, packages, cubic
//   metres and amount summed.
// - tick_500th_vs_1st: the operator's tick of one row (its totals refreshed)
//   with 499 other rows ticked, against the same tick with none ticked; the
//   whole list stays listed. Baseline: the program itself, so the figure says
//   whether a tick grows with the ticks.
// - pending_zones_vs_raw: the zones list with its pending counts, as start-up
//   and every save fill it. Baseline: SQLite's C API, the same query prepared
//   once on the same index, every row stepped and its line of text made. The
//   program prepares this text with its values written in, as the baseline
//   does, so both read the filtered index of the pending vouchers of a zone.
// - startup_200k_vs_demo: the program started to its shown window on the full
//   database, against the same start-up on the demo database. Each start is
//   closed again before its file's check ends (the next start checks again).
// - peak_mb_200k: the process's peak memory in MB after the new run at full
//   size, divided by 1000 (0.400 = 400 MB).
//
// The query plans of the run form's statements on this database, as the
// embedded engine translates them, are printed first (PLAN lines), then the
// seconds the check of the file's pages takes (every table and index, and the
// free-page list), which the program makes on a thread of its own while its
// window shows. An argument the benchmark library does not know ends the
// program with 1 before the database is built.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_corre.h"
#include "bench_fixture.h"
#include "bench_support.h"
#include "bench_zonas_crudas.h"
#include "data/DB_Dll.h"
#include "platform/db/embedded_page_check.h"
#include "platform/db/schema_loader.h"
#include "platform/db/sqlite_functions.h"
#include "platform/db/tsql.h"
#include "platform/runtime/process.h"
#include "platform/ui/scripted_answerer.h"
#include "runform/frmReparto.h"
#include "startup/ModGlobal.h"

namespace {

using Reloj = std::chrono::steady_clock;
using benchsupport::kZonasTsql;
using benchsupport::traduce;

constexpr const char* kBase = "RIVESCALE";
constexpr const char* kDemo = "RIVESCALE_DEMO";

benchsupport::BaseGrande gBase;
double gNuevoForm = 0, gNuevoBase = 0, gTilde1 = 0, gTilde500 = 0, gZonasForm = 0, gZonasBase = 0;
double gArranqueGrande = 0, gArranqueDemo = 0, gPicoMb = 0;
int gRondasNuevo = 0, gRondasZonas = 0, gRondasArranque = 0;
std::vector<double> gRazonesNuevo, gRazonesZonas, gRazonesArranque;  // each round's ratio
std::vector<std::string> gCajas;  // boxes shown: none is expected
bool gFalla = false;              // a benchmark's own check failed: the program ends with 1

void falla(benchmark::State& state, const char* que) {
    gFalla = true;
    state.SkipWithError(que);
}

double segundos(Reloj::time_point a, Reloj::time_point b) { return std::chrono::duration<double>(b - a).count(); }

std::string lineaComando(const char* base) {
    return std::string("@Server=(embedded);@DbName=") + base + ";@Usuario=DESPACHO;@Caja=1;";
}

// The statements as the form sends them, for their plans.
const char* const kPendientesTsql =
    "SELECT  CPTE.tc, CPTE.idcomprobante,CPTE.kg, CPTE.bl,CPTE.m3,CPTE.importe,CPTE.idvendedor,CPTE.fecha,"
    "CPTE.cuenta ,CPTE.nombre,CPTE.domicilio,CPTE.localidad,CPTE.FechaEstInicio, 0 as Pendiente, CPTE.IDDeposito, "
    "CPTE.Unegocio_Destino, CPTE.IDPALM  FROM  v_mv_cpte CPTE inner join MA_CUENTASADIC on CPTE.Cuenta = "
    "MA_CUENTASADIC.Codigo  WHERE  CPTE.FechaEstInicio >=  '20200101'  AND( 1=1) and (CPTE.idreparto = -1 ) and "
    "CPTE.tc in('RM','FC','ND','FP','TK','TKFC','NC','NCFP') AND ANULADA = 0 group by CPTE.tc, "
    "CPTE.idcomprobante,CPTE.kg, CPTE.bl,CPTE.m3,CPTE.importe,CPTE.idvendedor,CPTE.fecha,CPTE.cuenta ,CPTE.nombre,"
    "CPTE.domicilio,CPTE.localidad,CPTE.FechaEstInicio,CPTE.IDDeposito, CPTE.Unegocio_Destino,CPTE.IDPALM ORDER BY  "
    "CPTE.IDPALM";
// The same with a zone, as a double-click on the zones list asks it.
const std::string kZonaTsql = [] {
    std::string s = kPendientesTsql;
    const std::string antes = "AND( 1=1)";
    s.replace(s.find(antes), antes.size(), "AND  CPTE.IDPALM =  'ZONA 01' AND( 1=1)");
    return s;
}();
const char* const kTotalesTsql =
    "SELECT  CPTE.tc, CPTE.idcomprobante,CPTE.kg, CPTE.bl,CPTE.m3,CPTE.importe,CPTE.idvendedor,CPTE.fecha,"
    "CPTE.cuenta ,CPTE.nombre,CPTE.domicilio,CPTE.localidad,CPTE.FECHAEstInicio,0 as Pendiente, CPTE.IDPALM FROM  "
    "v_mv_cpte CPTE  inner join MA_CUENTASADIC on CPTE.Cuenta = MA_CUENTASADIC.Codigo   WHERE  ( cpte.TC='FC' AND "
    "cpte.IDCOMPROBANTE='000100000004A' ) OR  ( cpte.TC='RM' AND cpte.IDCOMPROBANTE='000100000001R' ) group by   "
    "CPTE.tc, CPTE.idcomprobante,CPTE.kg, CPTE.bl,CPTE.m3,CPTE.importe,CPTE.idvendedor,CPTE.fecha,CPTE.cuenta "
    ",CPTE.nombre,CPTE.domicilio,CPTE.localidad,CPTE.FechaEstInicio,CPTE.IDPALM ORDER BY  CPTE.IDPALM";
const char* const kNumeroTsql =
    "SELECT TOP 1 * FROM MV_VIAJES with(nolock)  WHERE REPLACE(IDCOMPROBANTE,' ','') = '000100000001X'";

// A raw connection to the fixture, with the collation and functions its schema names.
sqlite3* abreCrudo() {
    sqlite3* db = nullptr;
    sqlite3_open_v2(ado::embeddedDatabasePath(kBase).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    ado::tsql::installFunctions(db, false);
    return db;
}

// The check of the file's pages as the embedded engine makes it before the
// first write (every table and index, and the free-page list), timed on a
// read-only connection of its own as the engine opens it.
void mideChequeo() {
    sqlite3* db = nullptr;
    const auto archivo = ado::embeddedDatabasePath(kBase);
    ado::openForPageCheck(archivo, &db);
    const auto t0 = Reloj::now();
    int rc = SQLITE_OK;
    const auto falta = ado::pageFault(db, rc);
    const double segs = segundos(t0, Reloj::now());
    sqlite3_close(db);
    if (falta || rc != SQLITE_OK) {
        std::fprintf(stderr, "file check: %s (%d)\n", falta ? falta->c_str() : "", rc);
        gFalla = true;
    }
    std::printf("file check at %d vouchers: every page and the free-page list %.3f s\n", gBase.Comprobantes, segs);
}

void imprimePlanes() {
    sqlite3* db = abreCrudo();
    for (auto [nombre, tsql] : {std::pair{"pending_zones", kZonasTsql}, {"pending_vouchers", kPendientesTsql},
                                {"zone_vouchers", kZonaTsql.c_str()}, {"totals_read", kTotalesTsql},
                                {"run_number", kNumeroTsql}}) {
        const std::string sql = traduce(db, tsql);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &st, nullptr) != SQLITE_OK) {
            std::printf("PLAN %s: %s\n", nombre, sqlite3_errmsg(db));
            continue;
        }
        while (sqlite3_step(st) == SQLITE_ROW)
            std::printf("PLAN %s | %s\n", nombre, reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

frmReparto& arranca(const char* base) {
    vbrt::setCommandLine(lineaComando(base));
    frmReparto& f = FrmReparto();
    f.FinPrograma = nullptr;
    f.Show();
    QApplication::processEvents();
    return f;
}

// The same, once the check of its file's pages has its verdict: what is
// measured on the started form does not share the processor with the check.
frmReparto& arrancaRevisado(const char* base) {
    frmReparto& f = arranca(base);
    ado::awaitPageChecks();
    QApplication::processEvents();
    return f;
}

void cierra() {
    QApplication::processEvents();
    LiberaFrmReparto();
    LiberaGDB();
    LiberaGDBEstadisticas();
    ModGlobal::gIdAcceso = 0;
}

// ---- start-up to the shown window, the full database against the demo's
void BM_Arranque(benchmark::State& state) {
    // The process's one-time work falls on this untimed pair, not on either side.
    arranca(kDemo);
    cierra();
    arranca(kBase);
    cierra();
    for (auto _ : state) {
        double demo = 0, grande = 0;
        benchsupport::alterna(
            gRondasArranque,
            [&] {
                const auto t0 = Reloj::now();
                frmReparto& f = arranca(kBase);
                grande = segundos(t0, Reloj::now());
                if (f.LstZonaPendiente.ListItems().Count() < gBase.Zonas) falla(state, "the zones list is short");
                cierra();
            },
            [&] {
                const auto t0 = Reloj::now();
                arranca(kDemo);
                demo = segundos(t0, Reloj::now());
                cierra();
            });
        ++gRondasArranque;
        gArranqueDemo += demo;
        gArranqueGrande += grande;
        gRazonesArranque.push_back(grande / demo);
    }
}
BENCHMARK(BM_Arranque)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::size(7, 2));

// ---- a new run with every pending voucher listed and ticked
struct SumaCruda {
    long filas = 0;
    double kg = 0, bl = 0, m3 = 0, importe = 0;
};

SumaCruda pendientesCrudo(sqlite3_stmt* st) {
    SumaCruda s;
    sqlite3_reset(st);
    size_t largo = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++s.filas;
        // What the list shows of the row, read as text.
        for (int c : {0, 1, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16}) {
            const unsigned char* t = sqlite3_column_text(st, c);
            largo += t ? size_t(sqlite3_column_bytes(st, c)) : 0;
        }
        s.kg += sqlite3_column_double(st, 2);
        s.bl += sqlite3_column_double(st, 3);
        s.m3 += sqlite3_column_double(st, 4);
        s.importe += sqlite3_column_double(st, 5);
    }
    benchmark::DoNotOptimize(largo);
    return s;
}

void nuevoReparto(frmReparto& f) {
    std::string tecla = "NUEVO";
    f.UtilVel1_ButtonClick(tecla);
    f.CampoValida(f.Campo("NUMERO"));
    f.Campo("VEHICULO").setText(gBase.Vehiculo);
    f.CampoValida(f.Campo("VEHICULO"));
    f.Campo("CHOFER").setText(gBase.Chofer);
    f.CampoValida(f.Campo("CHOFER"));
    QApplication::processEvents();
}

// The form on the full database, started by the new run's benchmark and
// kept for the ticks and the zones list (a new run at full size takes seconds).
frmReparto* gForm = nullptr;

void BM_NuevoReparto(benchmark::State& state) {
    frmReparto& f = arrancaRevisado(kBase);
    gForm = &f;
    sqlite3* db = abreCrudo();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, traduce(db, kPendientesTsql).c_str(), -1, &st, nullptr);
    // Once untimed on each side: the first list and the first read of the file.
    nuevoReparto(f);
    SumaCruda cruda = pendientesCrudo(st);
    for (auto _ : state) {
        double form = 0, base = 0;
        benchsupport::alterna(
            gRondasNuevo,
            [&] {
                const auto t0 = Reloj::now();
                nuevoReparto(f);
                form = segundos(t0, Reloj::now());
            },
            [&] {
                const auto t0 = Reloj::now();
                cruda = pendientesCrudo(st);
                base = segundos(t0, Reloj::now());
            });
        ++gRondasNuevo;
        gNuevoForm += form;
        gNuevoBase += base;
        gRazonesNuevo.push_back(form / base);
    }
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    gPicoMb = double(uso.ru_maxrss) / 1024.0;
    if (f.ListView1.ListItems().Count() != cruda.filas || cruda.filas < gBase.Comprobantes)
        falla(state, "the list did not get every pending voucher");
    else if (f.LblCpteSeleccionados.Caption() != std::to_string(cruda.filas))
        falla(state, "the totals did not count every ticked voucher");
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_NuevoReparto)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::size(5, 2));

// ---- one tick with 499 others ticked against one tick alone
void BM_Tildes(benchmark::State& state) {
    if (!gForm) {
        gForm = &arrancaRevisado(kBase);
        nuevoReparto(*gForm);
    }
    frmReparto& f = *gForm;
    f.CmdBorrar_Click();  // untick every row
    auto& filas = f.ListView1.ListItems();
    const int vueltas = benchsupport::size(50, 5);
    auto tilde = [&](int i) {
        auto& fila = filas(i);
        fila.setChecked(!fila.Checked());
        const auto t0 = Reloj::now();
        f.ListView1.ItemCheck(fila);  // what the operator's tick raises
        return segundos(t0, Reloj::now());
    };
    for (auto _ : state) {
        for (int v = 0; v < vueltas; ++v) {
            gTilde1 += tilde(1000 + v);
            tilde(1000 + v);  // untick
        }
        for (int i = 1; i <= 499; ++i) filas(i).setChecked(true);
        for (int v = 0; v < vueltas; ++v) {
            gTilde500 += tilde(1000 + v);
            tilde(1000 + v);
        }
        for (int i = 1; i <= 499; ++i) filas(i).setChecked(false);
    }
    if (f.LblCpteSeleccionados.Caption() != "499") falla(state, "the ticks were not counted");
}
BENCHMARK(BM_Tildes)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::size(3, 1));

// ---- the zones list against the same query raw on the same index
void BM_Zonas(benchmark::State& state) {
    if (!gForm) gForm = &arrancaRevisado(kBase);
    frmReparto& f = *gForm;
    sqlite3* db = abreCrudo();
    sqlite3_stmt* st = benchsupport::preparaZonas(db);
    if (!st) falla(state, "the zones query does not prepare raw");
    int crudas = 0;
    const auto crudo = [&] { crudas = st ? benchsupport::leeZonas(st) : 0; };
    f.CargarZonasPendientes();
    crudo();
    for (auto _ : state) {
        double form = 0, base = 0;
        benchsupport::alterna(
            gRondasZonas,
            [&] {
                const auto t0 = Reloj::now();
                f.CargarZonasPendientes();
                form = segundos(t0, Reloj::now());
            },
            [&] {
                const auto t0 = Reloj::now();
                crudo();
                base = segundos(t0, Reloj::now());
            });
        ++gRondasZonas;
        gZonasForm += form;
        gZonasBase += base;
        gRazonesZonas.push_back(form / base);
    }
    if (f.LstZonaPendiente.ListItems().Count() != crudas) falla(state, "the zones list differs");
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_Zonas)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::size(10, 2));

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // An unknown argument is told before the database takes its seconds to build.
    if (!benchsupport::inicializa(argc, argv)) return 1;
    ui::ScriptedAnswerer operador;
    operador.Unanswered = [](const std::string& que) { gCajas.push_back(que); };

    gBase = benchsupport::ArmaBaseGrande(kBase);
    const std::string tamano = benchsupport::nombreDelTamano(gBase.Comprobantes);
    const auto esquema = ado::schemaFolder();
    ado::buildEmbeddedDatabase(kDemo, esquema, esquema / "demo");
    std::printf("fixture: %d pending vouchers, %d customers, %d zones written in %.1f s\n", gBase.Comprobantes,
                gBase.Clientes, gBase.Zonas, gBase.Segundos);
    imprimePlanes();
    mideChequeo();

    benchsupport::correInicializado();
    if (gForm) cierra();

    for (const auto& c : gCajas) std::fprintf(stderr, "unexpected box: %s\n", c.c_str());
    if (!gRazonesNuevo.empty()) std::printf("RATIO new_run_vs_raw %.2f\n", benchsupport::mediana(gRazonesNuevo));
    if (gTilde1 > 0) std::printf("RATIO tick_500th_vs_1st %.2f\n", gTilde500 / gTilde1);
    if (!gRazonesZonas.empty())
        std::printf("RATIO pending_zones_vs_raw %.2f\n", benchsupport::mediana(gRazonesZonas));
    if (!gRazonesArranque.empty())
        std::printf("RATIO startup_%s_vs_demo %.2f\n", tamano.c_str(), benchsupport::mediana(gRazonesArranque));
    if (gPicoMb > 0) std::printf("RATIO peak_mb_%s %.3f\n", tamano.c_str(), gPicoMb / 1000.0);
    const auto media = [](double suma, int rondas) { return rondas > 0 ? suma / rondas : 0.0; };
    std::printf("new run: %.3f s (raw %.3f s); zones list %.1f ms (raw %.1f ms); start-up %.3f s (demo %.3f s)\n",
                media(gNuevoForm, gRondasNuevo), media(gNuevoBase, gRondasNuevo),
                1000 * media(gZonasForm, gRondasZonas), 1000 * media(gZonasBase, gRondasZonas),
                media(gArranqueGrande, gRondasArranque), media(gArranqueDemo, gRondasArranque));
    ado::removeEmbeddedDatabase(kBase);
    ado::removeEmbeddedDatabase(kDemo);
    return gCajas.empty() && !gFalla ? benchsupport::salida() : 1;
}
