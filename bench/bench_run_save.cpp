// Saving a large run (100 delivery notes of 10 article lines each, with their
// stock) from the button bar, the whole road: the loader, the stock posting,
// the batches. Against it, in the same run, the batches that save sent,
// captured as text and replayed through the data-access layer on an identical
// database, one transaction per voucher: the ratio is the cost of the form,
// loader and posting logic around the database work. The key first writes the
// delivery dates, one committed update per voucher, before and apart from the
// save; the replay holds none of them, so their time is printed on its own and
// left out of the ratio. Then the load guide of the saved run rendered to PDF
// and to a spreadsheet.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench_corre.h"
#include "bench_support.h"
#include "data/DB_Dll.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/schema_loader.h"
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

double gSave = 0, gReplay = 0, gPdf = 0, gXlsx = 0, gClick = 0, gFechas = 0;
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
    // GRABAR first writes the delivery dates of the ticked rows, each committed
    // at once and apart from the save (nothing undoes them when the save fails);
    // the save's own work starts with its first other statement.
    std::optional<Reloj::time_point> inicioGrabacion;
    ado::setQueryObserver([&](const std::string& q) {
        if (!inicioGrabacion && q.find("fechaentcpte") == std::string::npos) inicioGrabacion = Reloj::now();
    });
    std::string tecla = "GRABAR";
    const auto t0 = Reloj::now();
    f.UtilVel1_ButtonClick(tecla);
    const auto t1 = Reloj::now();
    ado::setQueryObserver(nullptr);
    gClick += segundos(t0, t1);
    gFechas += segundos(t0, inicioGrabacion.value_or(t0));
    gSave += segundos(inicioGrabacion.value_or(t0), t1);
    ModGlobal::detalle::alEnviarLote = nullptr;
    ui::Unload(f);
    LiberaFrmReparto();
}

// The captured batches on the untouched copy, each committed on its own.
__attribute__((noinline)) void reproduce() {
    DB_Dll db;
    db.gServidor = "(embedded)";
    db.gDBName = kCopia;
    db.gUsuario = "bench";
    db.OpenServerADODB(false, 3, "", false, false);
    const auto t0 = Reloj::now();
    for (const auto& lote : gLotes) {
        db.EjecutaConsultaSQL(lote);
        db.EjecutaConsultaSQL(std::string("COMMIT TRANSACTION"));
    }
    gReplay += segundos(t0, Reloj::now());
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
    state.counters["save_ms_total"] = gSave * 1000;
    state.counters["replay_ms_total"] = gReplay * 1000;
    state.counters["batches"] = static_cast<double>(gLotes.size());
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
        const double save0 = gSave, replay0 = gReplay;
        armaYGraba(op);
        reproduce();
        if (gReplay > replay0) razones.push_back((gSave - save0) / (gReplay - replay0));
    }
    std::sort(razones.begin(), razones.end());
    guia();

    benchsupport::corre(argc, argv);
    std::printf("TIME grabar_key_ms %.1f (delivery dates %.1f, save %.1f)\nTIME replay_ms %.1f\nBATCHES %zu\n",
                gClick * 1000 / rondas, gFechas * 1000 / rondas, gSave * 1000 / rondas, gReplay * 1000 / rondas,
                gLotes.size());
    if (!razones.empty()) std::printf("RATIO run_save_vs_replay %.2f\n", razones[razones.size() / 2]);
    std::printf("TIME load_guide_pdf_ms %.1f\nTIME load_guide_xlsx_ms %.1f\n", gPdf * 1000, gXlsx * 1000);

    LiberaGDB();
    return gFallo ? 1 : benchsupport::salida();
}
