// The run form's voucher list on a day of 500 pending vouchers.
//
// Load: the rows go into ListView1 as the voucher query does (the list's
// columns rebuilt, then one ticked row per voucher through CargarList1),
// against filling the same rows from the same recordset into a bare list view.
// Ticks: the operator ticks the 500 rows one by one and every tick recounts the
// load, against running the same totals statements alone through the
// data-access layer. Both sides run in every iteration; RATIO lines at the end.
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

double gCargaForm = 0, gCargaBase = 0, gTildeForm = 0, gTildeBase = 0;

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

// The totals statement of the first n ticked rows, as the form builds it.
std::string sentenciaTotales(int n) {
    ModGlobal::MatrizTexto valores;
    valores.redim(0, n - 1);
    for (int j = 0; j < n; ++j) {
        valores[j].redim(0, 2);
        valores[j][0] = "FC";
        valores[j][1] = id(j + 1);
    }
    const vbrt::VbArray<std::string> campos(0, {"cpte.TC", "cpte.IDCOMPROBANTE", ""});
    const vbrt::VbArray<std::string> operadores(0, {"=", "=", ""});
    return "SELECT  CPTE.tc, CPTE.idcomprobante,CPTE.kg, CPTE.bl,CPTE.m3,CPTE.importe,CPTE.idvendedor,CPTE.fecha,"
           "CPTE.cuenta ,CPTE.nombre,CPTE.domicilio,CPTE.localidad,CPTE.FECHAEstInicio,0 as Pendiente, CPTE.IDPALM "
           "FROM  v_mv_cpte CPTE  inner join MA_CUENTASADIC on CPTE.Cuenta = MA_CUENTASADIC.Codigo   WHERE " +
           ModGlobal::ArmaCondicion(campos, operadores, valores, " AND ", " OR ", "'") +
           " group by   CPTE.tc, CPTE.idcomprobante,CPTE.kg, CPTE.bl,CPTE.m3,CPTE.importe,CPTE.idvendedor,CPTE.fecha,"
           "CPTE.cuenta ,CPTE.nombre,CPTE.domicilio,CPTE.localidad,CPTE.FechaEstInicio,CPTE.IDPALM ORDER BY  "
           "CPTE.IDPALM";
}

void BM_TildesDelOperador(benchmark::State& state) {
    frmReparto& f = FrmReparto();
    cargaForm(f);
    std::vector<std::string> sentencias;
    for (int n = 1; n <= kComprobantes; ++n) sentencias.push_back(sentenciaTotales(n));
    auto& util = Zentrax2::gUtil();
    int contados = 0;
    auto destilda = [&] {
        for (int i = 1; i <= kComprobantes; ++i) f.ListView1.ListItems()(i).setChecked(false);
    };
    auto tildaTodas = [&] {
        for (int i = 1; i <= kComprobantes; ++i) {
            auto& fila = f.ListView1.ListItems()(i);
            fila.setChecked(true);
            f.ListView1.ItemCheck(fila);  // what the operator's tick raises
        }
    };
    // The embedded engine keeps each statement shape it has prepared, and both
    // sides run the same shapes: whichever ran first would pay the preparing
    // for the other. One untimed round first, so both sides find them ready.
    tildaTodas();
    for (auto _ : state) {
        destilda();
        const auto t0 = Reloj::now();
        tildaTodas();
        const auto t1 = Reloj::now();
        for (const auto& sql : sentencias) {
            ado::RecordsetPtr rs;
            gDB().AbrirRecordset(sql, rs);
            vbrt::Currency kg, bl, m3, importe;
            contados = 0;
            while (!rs->Eof()) {
                ++contados;
                kg += util.TextoAMoneda(vbrt::cstr(util.ValorCampo(rs->Fields("kg").Value())));
                bl += util.TextoAMoneda(vbrt::cstr(util.ValorCampo(rs->Fields("bl").Value())));
                m3 += util.TextoAMoneda(vbrt::cstr(util.ValorCampo(rs->Fields("m3").Value())));
                importe += util.TextoAMoneda(vbrt::cstr(util.ValorCampo(rs->Fields("Importe").Value())));
                rs->MoveNext();
            }
            benchmark::DoNotOptimize(kg);
        }
        const auto t2 = Reloj::now();
        gTildeForm += segundos(t0, t1);
        gTildeBase += segundos(t1, t2);
    }
    if (f.LblCpteSeleccionados.Caption() != std::to_string(kComprobantes) || contados != kComprobantes)
        state.SkipWithError("the totals did not count every ticked voucher");
}
// A round takes seconds: three of them, so one disturbed round does not make the figure.
BENCHMARK(BM_TildesDelOperador)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::size(3, 1));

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
    if (gTildeBase > 0) std::printf("RATIO tick_totals_vs_statement_alone %.2f\n", gTildeForm / gTildeBase);

    ui::Unload(f);
    LiberaFrmReparto();
    return benchsupport::salida();
}
