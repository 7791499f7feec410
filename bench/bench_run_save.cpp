// Saving a large run (100 delivery notes of 10 article lines each, with their
// stock) from the button bar, the whole GRABAR key: the delivery dates, the
// loader, the stock posting, the batches. Baseline, in the same run: SQLite's
// C API writing the same rows on an identical untouched database. The rows are
// read back from the database the program saved, table by table against the
// untouched copy (rows added, changed, removed), and written with statements
// prepared once per table and shape, values bound, in as many transactions as
// the program committed (one per voucher's batch plus the delivery dates'
// one), the rows dealt to them in order. The ratio is GRABAR's time against
// that write. The reads the program makes per voucher are printed as a plain
// figure. Then the load guide of the saved run rendered to PDF and to a
// spreadsheet.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_corre.h"
#include "bench_support.h"
#include "data/DB_Dll.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/schema_loader.h"
#include "platform/db/sqlite_functions.h"
#include "platform/reports/reporte_salidas.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/format.h"
#include "platform/runtime/process.h"
#include "platform/ui/scripted_answerer.h"
#include "runform/FrmImpresion.h"
#include "runform/frmReparto.h"
#include "runform/reports/reportes_reparto.h"
#include "startup/ModGlobal.h"
#include "startup/ModGlobal_script.h"
#include "support/pending_run_notes.h"

namespace {

namespace fs = std::filesystem;
using Reloj = std::chrono::steady_clock;

const int kComprobantes = benchsupport::size(100, 5);
constexpr int kLineas = 10;
constexpr const char* kBase = "RIVEBENCH_SAVE";
constexpr const char* kCopia = "RIVEBENCH_SAVE_REPLAY";
constexpr const char* kZona = "MASIVA";

double segundos(Reloj::time_point a, Reloj::time_point b) { return std::chrono::duration<double>(b - a).count(); }

const testsupport::NotasPendientes kNotas{kComprobantes, kLineas, "0055", kZona};

// The demo day plus the pending delivery notes of the zone MASIVA.
void preparaBase(const std::string& nombre) {
    const fs::path esquema = ado::schemaFolder();
    ado::buildEmbeddedDatabase(nombre, esquema, esquema / "demo");
    auto cn = ado::Connection::create();
    cn->Open(ado::embeddedConnectionText(nombre));
    cn->Execute("BEGIN TRANSACTION \r" + kNotas.inserts("\r"));
    cn->Execute("COMMIT TRANSACTION");
    cn->Close();
}

double gReplay = 0, gPdf = 0, gXlsx = 0, gClick = 0;
long gLecturas = 0;
size_t gFilas = 0;
std::vector<std::string> gLotes;
std::string gViaje;
bool gFallo = false;

// The dispatcher's road: a new run under the proposed number, vehicle and
// driver, the zone MASIVA loaded (all its vouchers ticked), GRABAR.
void armaYGraba(ui::ScriptedAnswerer& op) {
    frmReparto& f = FrmReparto();
    f.FinPrograma = nullptr;
    ui::Load(f);
    testsupport::armaRepartoDeZona(f, kZona);
    gViaje = f.IdReparto();
    if (f.LblCpteSeleccionados.Caption() != std::to_string(kComprobantes)) {
        std::fprintf(stderr, "the zone loaded %s vouchers\n", f.LblCpteSeleccionados.Caption().c_str());
        gFallo = true;
    }
    op.modal([](ui::Form& form) {  // the print options after the save: declined
        auto& d = dynamic_cast<FrmImpresion&>(form);
        d.Aceptar = false;
        d.Hide();
    });
    ModGlobal::detalle::alEnviarLote = [](const std::string& lote) { gLotes.push_back(lote); };
    long lecturas = 0;
    ado::setQueryObserver([&](const std::string&) { ++lecturas; });
    std::string tecla = "GRABAR";
    const auto t0 = Reloj::now();
    f.UtilVel1_ButtonClick(tecla);
    const auto t1 = Reloj::now();
    ado::setQueryObserver(nullptr);
    gClick += segundos(t0, t1);
    gLecturas += lecturas;
    ModGlobal::detalle::alEnviarLote = nullptr;
    ui::Unload(f);
    LiberaFrmReparto();
}

sqlite3* abre(const std::string& nombre) {
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(benchsupport::pathOf(nombre).c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        benchsupport::falla("cannot open " + nombre);
    sqlite3_busy_timeout(h, 30000);
    ado::tsql::installFunctions(h, false);  // the indexes' collation
    return h;
}

sqlite3_stmt* prepara(sqlite3* h, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(h, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
        benchsupport::falla(std::string("prepare: ") + sqlite3_errmsg(h) + " in " + sql);
    return st;
}

// One row the save added, changed or removed: values by column, then its rowid.
struct Cambio {
    sqlite3_stmt* st = nullptr;
    std::vector<sqlite3_value*> valores;
};

// The rows the program's save left different from the untouched copy, written
// raw on that copy.
__attribute__((noinline)) void reproduce() {
    sqlite3* guardada = abre(kBase);
    const std::string copia = benchsupport::pathOf(kCopia);
    sqlite3_stmt* at = prepara(guardada, "ATTACH DATABASE ? AS c");
    sqlite3_bind_text(at, 1, copia.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(at);
    sqlite3_finalize(at);
    sqlite3* destino = abre(kCopia);

    std::vector<std::string> tablas;
    sqlite3_stmt* t = prepara(guardada, "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                        "'sqlite%' ORDER BY name");
    while (sqlite3_step(t) == SQLITE_ROW) tablas.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(t, 0)));
    sqlite3_finalize(t);

    std::vector<sqlite3_stmt*> sentencias;
    std::vector<Cambio> cambios;
    for (const auto& tabla : tablas) {
        const std::string q = "\"" + tabla + "\"";
        std::vector<std::string> columnas;
        sqlite3_stmt* c = prepara(guardada, "SELECT name FROM pragma_table_info(?)");
        sqlite3_bind_text(c, 1, tabla.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(c) == SQLITE_ROW)
            columnas.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(c, 0)));
        sqlite3_finalize(c);
        std::string lista, marcas, asignaciones;
        for (size_t i = 0; i < columnas.size(); ++i) {
            lista += ", \"" + columnas[i] + "\"";
            marcas += ", ?";
            asignaciones += std::string(i ? ", " : "") + "\"" + columnas[i] + "\" = ?";
        }
        sqlite3_stmt* inserta = nullptr;
        sqlite3_stmt* cambia = nullptr;
        sqlite3_stmt* borra = nullptr;
        // Added or changed: the last column says whether the copy holds the rowid.
        sqlite3_stmt* d = prepara(guardada, "SELECT m.*, m.rowid, (SELECT 1 FROM c." + q +
                                                " o WHERE o.rowid = m.rowid) FROM main." + q +
                                                " m WHERE m.rowid IN (SELECT rowid FROM (SELECT rowid, * FROM main." +
                                                q + " EXCEPT SELECT rowid, * FROM c." + q + "))");
        const int n = static_cast<int>(columnas.size());
        while (sqlite3_step(d) == SQLITE_ROW) {
            Cambio k;
            const bool existe = sqlite3_column_type(d, n + 1) != SQLITE_NULL;
            if (existe) {
                if (!cambia) cambia = prepara(destino, "UPDATE " + q + " SET " + asignaciones + " WHERE rowid = ?");
                k.st = cambia;
            } else {
                if (!inserta)
                    inserta = prepara(destino, "INSERT INTO " + q + " (" + lista.substr(2) + ", rowid) VALUES (" +
                                                   marcas.substr(2) + ", ?)");
                k.st = inserta;
            }
            for (int i = 0; i <= n; ++i) k.valores.push_back(sqlite3_value_dup(sqlite3_column_value(d, i)));
            cambios.push_back(std::move(k));
        }
        sqlite3_finalize(d);
        sqlite3_stmt* r = prepara(guardada, "SELECT rowid FROM c." + q + " EXCEPT SELECT rowid FROM main." + q);
        while (sqlite3_step(r) == SQLITE_ROW) {
            if (!borra) borra = prepara(destino, "DELETE FROM " + q + " WHERE rowid = ?");
            cambios.push_back({borra, {sqlite3_value_dup(sqlite3_column_value(r, 0))}});
        }
        sqlite3_finalize(r);
        for (auto* st : {inserta, cambia, borra})
            if (st) sentencias.push_back(st);
    }
    gFilas = cambios.size();

    sqlite3_stmt* comienza = prepara(destino, "BEGIN");
    sqlite3_stmt* confirma = prepara(destino, "COMMIT");
    const size_t transacciones = gLotes.size() + 1;
    const size_t porTransaccion = (cambios.size() + transacciones - 1) / std::max<size_t>(transacciones, 1);
    const auto t0 = Reloj::now();
    for (size_t i = 0; i < cambios.size(); ++i) {
        if (i % porTransaccion == 0) {
            sqlite3_step(comienza);
            sqlite3_reset(comienza);
        }
        auto& k = cambios[i];
        for (size_t v = 0; v < k.valores.size(); ++v) sqlite3_bind_value(k.st, static_cast<int>(v + 1), k.valores[v]);
        if (sqlite3_step(k.st) != SQLITE_DONE) benchsupport::falla(std::string("raw write: ") + sqlite3_errmsg(destino));
        sqlite3_reset(k.st);
        if ((i + 1) % porTransaccion == 0 || i + 1 == cambios.size()) {
            if (sqlite3_step(confirma) != SQLITE_DONE) benchsupport::falla("raw commit");
            sqlite3_reset(confirma);
        }
    }
    gReplay += segundos(t0, Reloj::now());
    // The raw side must leave the copy exactly as the program left its database.
    for (const auto& tabla : tablas) {
        const std::string q = "\"" + tabla + "\"";
        sqlite3_stmt* x = prepara(guardada, "SELECT (SELECT COUNT(*) FROM (SELECT rowid, * FROM main." + q +
                                                " EXCEPT SELECT rowid, * FROM c." + q +
                                                ")) + (SELECT COUNT(*) FROM (SELECT rowid, * FROM c." + q +
                                                " EXCEPT SELECT rowid, * FROM main." + q + "))");
        if (sqlite3_step(x) != SQLITE_ROW || sqlite3_column_int64(x, 0) != 0)
            benchsupport::falla("the raw write left " + tabla + " other than the save did");
        sqlite3_finalize(x);
    }
    sqlite3_close(guardada);
    for (auto& k : cambios)
        for (auto* v : k.valores) sqlite3_value_free(v);
    for (auto* st : sentencias) sqlite3_finalize(st);
    sqlite3_finalize(comienza);
    sqlite3_finalize(confirma);
    sqlite3_close(destino);
}

void guia() {
    reportesreparto::Registra();
    DLL_Print::Peticion p;
    p.valor = gViaje;
    p.formulas = {"parametros= 'Guia '", "", "", "", ""};
    p.empresa = {"DISTRIBUIDORA", "Calle 1", "Cordoba", "0351"};
    const reportes::Reporte r = reportesreparto::GuiaDeCarga(p);
    const auto t0 = Reloj::now();
    reportes::EscribePDF(r, vbrt::dataDir() + "/V_MV_Viaje_" + gViaje + ".pdf");
    const auto t1 = Reloj::now();
    reportes::EscribePlanilla(r, vbrt::dataDir() + "/V_MV_Viaje_" + gViaje + ".xls");
    gPdf = segundos(t0, t1);
    gXlsx = segundos(t1, Reloj::now());
}

void BM_RunSave(benchmark::State& state) {
    for (auto _ : state) {
    }
    if (gFallo || gLotes.empty()) state.SkipWithError("the run was not saved whole");
    state.counters["grabar_ms_total"] = gClick * 1000;
    state.counters["replay_ms_total"] = gReplay * 1000;
    state.counters["batches"] = static_cast<double>(gLotes.size());
    state.counters["rows"] = static_cast<double>(gFilas);
}
BENCHMARK(BM_RunSave)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ui::ScriptedAnswerer op;
    op.Unanswered = [](const std::string& que) {
        std::fprintf(stderr, "unexpected prompt: %s\n", que.c_str());
        gFallo = true;
    };
    const fs::path esquema = ado::schemaFolder();
    ado::buildEmbeddedDatabase(ado::kStatsDatabase, esquema / "stats", esquema / "demo" / "stats");
    vbrt::setCommandLine(std::string("@Server=(embedded);@DbName=") + kBase + ";@Usuario=DESPACHO;@Caja=2;");

    // One save takes a fraction of a second, and on a shared machine a burst of
    // other work can slow either side of one round: five rounds, each on fresh
    // databases, and the ratio is the median of the rounds' ratios.
    const int rondas = benchsupport::size(5, 1);
    std::vector<double> razones;
    for (int ronda = 1; ronda <= rondas && !gFallo; ++ronda) {
        LiberaGDB();
        for (const char* base : {kBase, kCopia}) {
            ado::removeEmbeddedDatabase(base);
            preparaBase(base);
        }
        gLotes.clear();
        const double click0 = gClick, replay0 = gReplay;
        armaYGraba(op);
        reproduce();
        if (gReplay > replay0) razones.push_back((gClick - click0) / (gReplay - replay0));
    }
    std::sort(razones.begin(), razones.end());
    guia();

    benchsupport::corre(argc, argv);
    std::printf("TIME grabar_key_ms %.1f\nTIME raw_ms %.1f\nBATCHES %zu\nROWS %zu\nREADS_PER_VOUCHER %.1f\n",
                gClick * 1000 / rondas, gReplay * 1000 / rondas, gLotes.size(), gFilas,
                static_cast<double>(gLecturas) / rondas / kComprobantes);
    if (!razones.empty()) std::printf("RATIO run_save_vs_raw %.2f\n", razones[razones.size() / 2]);
    std::printf("TIME load_guide_pdf_ms %.1f\nTIME load_guide_xlsx_ms %.1f\n", gPdf * 1000, gXlsx * 1000);

    LiberaGDB();
    return gFallo ? 1 : benchsupport::salida();
}
