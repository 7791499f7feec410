// The run form's voucher list on a day of 500 pending vouchers.
//
// Load: the rows go into ListView1 as the voucher query does (the list's
// columns rebuilt, then one ticked row per voucher through CargarList1),
// measured against two baselines:
// - load_500_vouchers_vs_bare_list: filling the same rows from the same
//   recordset into a bare list view (what the form's own logic costs);
// - load_500_vouchers_vs_raw: SQLite's C API doing the same reads: the queries
//   the load sent, translated once as the embedded engine does, prepared once
//   on the same file, every row stepped, each value read as text
//   (bench_lecturas_crudas.h).
// Every side runs in every iteration, each going first in its turn, after
// one untimed run of each; each ratio is the median of the iterations'
// ratios. (Whether a tick's cost grows with the rows ticked is bench_scale's
// tick_500th_vs_1st.)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/DB_Dll.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/db/connection.h"
#include "platform/db/schema_loader.h"
#include "platform/runtime/process.h"
#include "platform/ui/scripted_answerer.h"
#include "runform/frmReparto.h"
#include "startup/ModGlobal.h"
#include "bench_corre.h"
#include "bench_lecturas_crudas.h"
#include "bench_lista_sola.h"
#include "bench_support.h"

namespace {

namespace fs = std::filesystem;
using Reloj = std::chrono::steady_clock;

const int kComprobantes = benchsupport::size(500, 20);
constexpr const char* kBase = "RIVEBENCH";
const char* kPendientes =
    "SELECT CPTE.* FROM V_MV_CPTE CPTE INNER JOIN MA_CUENTASADIC ON CPTE.Cuenta = MA_CUENTASADIC.Codigo "
    "WHERE CPTE.TC = 'FC' AND CPTE.IDREPARTO = -1 AND CPTE.SUCURSAL = '0077' ORDER BY CPTE.IDCOMPROBANTE";

std::vector<double> gContraLista, gContraCrudo;  // each iteration's ratios

std::string id(int n) {
    char b[16];
    std::snprintf(b, sizeof b, "0077%08dA", n);
    return b;
}

// The demo day plus 500 pending invoices of a point of sale of their own.
void preparaBase() {
    const fs::path esquema = ado::schemaFolder();
    ado::buildEmbeddedDatabase(kBase, esquema, esquema / "demo");
    ado::buildEmbeddedDatabase(ado::kStatsDatabase, esquema / "stats", esquema / "demo" / "stats");
    auto cn = ado::Connection::create();
    cn->Open(ado::embeddedConnectionText(kBase));
    std::string lote = "BEGIN TRANSACTION ";
    for (int i = 1; i <= kComprobantes; ++i) {
        const std::string cuenta = "B" + std::to_string(i % 40);
        if (i <= 40)
            lote += "\rINSERT INTO MA_CUENTASADIC (Codigo, Zona) VALUES ('B" + std::to_string(i % 40) + "', 'Z" +
                    std::to_string(i % 12) + "')";
        lote += "\rINSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, "
                "NOMBRE, DOMICILIO, LOCALIDAD, IDVENDEDOR, IDDEPOSITO, IDPALM, IDREPARTO, FECHAESTINICIO, KG, BL, M3, "
                "IMPORTE, ANULADA) VALUES ('FC', '" +
                id(i) + "', 0, '0077', '" + id(i).substr(4, 8) + "', 'A', '01/03/26', '" + cuenta +
                "', 'CLIENTE " + std::to_string(i) + "', 'CALLE " + std::to_string(i) + "', 'LOCALIDAD', '   1', '   1', 'Z" +
                std::to_string(i % 12) + "', -1, '05/03/26', " + std::to_string(10 + i % 90) + ".5, " +
                std::to_string(1 + i % 20) + ", 0." + std::to_string(100 + i % 800) + ", " +
                std::to_string(1000 + i * 7) + ".25, 0)";
    }
    cn->Execute(lote);
    cn->Execute("COMMIT TRANSACTION");
    cn->Close();
}

using benchsupport::ListaSola;

double segundos(Reloj::time_point a, Reloj::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void cargaForm(frmReparto& f) {
    f.Encolumnar(f.ListView1);
    ado::RecordsetPtr rs;
    gDB().AbrirRecordset(kPendientes, rs);
    while (!rs->Eof()) {
        f.CargarList1(rs, false);
        rs->MoveNext();
    }
}

void cargaBase(ListaSola& l) {
    static const char* campos[] = {"TC",        "IdComprobante", "Fecha",          "Cuenta",     "Nombre",
                                   nullptr,     "Domicilio",     "Localidad",      "IdPalm",     "IdVendedor",
                                   "FechaEstInicio", "IdDeposito", "Unegocio_Destino", "Importe"};
    auto& util = Zentrax2::gUtil();
    l.List.ListItems().Clear();
    ado::RecordsetPtr rs;
    gDB().AbrirRecordset(kPendientes, rs);
    while (!rs->Eof()) {
        auto& fila = l.List.ListItems().Add();
        for (int k = 1; k <= 14; ++k)
            fila.setSubItems(k, campos[k - 1] ? vbrt::cstr(util.ValorCampo(rs->Fields(campos[k - 1]).Value())) : "0");
        rs->MoveNext();
    }
}

void BM_CargaDeLaLista(benchmark::State& state) {
    frmReparto& f = FrmReparto();
    ListaSola base(15, 6);
    ui::Load(base);
    // What the form's load reads, as it sends it, prepared raw.
    std::vector<std::string> lecturas;
    ado::setQueryObserver([&](const std::string& q) { lecturas.push_back(q); });
    cargaForm(f);
    ado::setQueryObserver({});
    benchsupport::LecturasCrudas crudas;
    if (!crudas.prepara(kBase, lecturas)) {
        state.SkipWithError(("the load's reads do not prepare raw: " + crudas.error()).c_str());
        return;
    }
    long filasCrudas = 0;
    cargaBase(base);
    filasCrudas = crudas.lee();
    const long esperadas = filasCrudas;
    int ronda = 0;
    for (auto _ : state) {
        double tForm = 0, tBase = 0, tCrudo = 0;
        const std::function<void()> lados[] = {
            [&] {
                const auto t0 = Reloj::now();
                cargaForm(f);
                tForm = segundos(t0, Reloj::now());
            },
            [&] {
                const auto t0 = Reloj::now();
                cargaBase(base);
                tBase = segundos(t0, Reloj::now());
            },
            [&] {
                const auto t0 = Reloj::now();
                filasCrudas = crudas.lee();
                tCrudo = segundos(t0, Reloj::now());
            }};
        for (int k = 0; k < 3; ++k) lados[(ronda + k) % 3]();
        ++ronda;
        gContraLista.push_back(tForm / tBase);
        gContraCrudo.push_back(tForm / tCrudo);
        if (filasCrudas != esperadas) {
            state.SkipWithError("the raw reads found other rows");
            break;
        }
    }
    if (f.ListView1.ListItems().Count() != kComprobantes) state.SkipWithError("the list did not get every voucher");
    if (base.List.ListItems().Count() != kComprobantes) state.SkipWithError("the bare list did not get every voucher");
    if (esperadas < kComprobantes) state.SkipWithError("the raw reads did not get every voucher");
}
BENCHMARK(BM_CargaDeLaLista)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ui::ScriptedAnswerer operador;
    operador.Unanswered = [](const std::string& que) { benchsupport::falla("unexpected prompt: " + que); };
    preparaBase();
    vbrt::setCommandLine(std::string("@Server=(embedded);@DbName=") + kBase + ";@Usuario=DESPACHO;@Caja=1;");
    frmReparto& f = FrmReparto();
    f.FinPrograma = nullptr;  // the benchmark goes on to clean up
    ui::Load(f);

    benchsupport::corre(argc, argv);
    if (!gContraLista.empty())
        std::printf("RATIO load_500_vouchers_vs_bare_list %.2f\n", benchsupport::mediana(gContraLista));
    if (!gContraCrudo.empty())
        std::printf("RATIO load_500_vouchers_vs_raw %.2f\n", benchsupport::mediana(gContraCrudo));

    ui::Unload(f);
    LiberaFrmReparto();
    return benchsupport::salida();
}
