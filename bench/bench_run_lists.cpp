// The run form's voucher list on a day of 500 pending vouchers.
//
// Load: the rows go into ListView1 as the voucher query does (the list's
// columns rebuilt, then one ticked row per voucher through CargarList1),
// against filling the same rows from the same recordset into a bare list view.
// Both sides run in every iteration; the RATIO line at the end. (Whether a
// tick's cost grows with the rows ticked is bench_scale's tick_500th_vs_1st.)
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

double gCargaForm = 0, gCargaBase = 0;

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
    for (auto _ : state) {
        const auto t0 = Reloj::now();
        cargaForm(f);
        const auto t1 = Reloj::now();
        cargaBase(base);
        const auto t2 = Reloj::now();
        gCargaForm += segundos(t0, t1);
        gCargaBase += segundos(t1, t2);
    }
    if (f.ListView1.ListItems().Count() != kComprobantes) state.SkipWithError("the list did not get every voucher");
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
    if (gCargaBase > 0) std::printf("RATIO load_500_vouchers_vs_bare_list %.2f\n", gCargaForm / gCargaBase);

    ui::Unload(f);
    LiberaFrmReparto();
    return benchsupport::salida();
}
