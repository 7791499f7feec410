// The voucher page of a voucher with 200 lines, 20 applications and 50
// history rows: writing it (up to the closed file) against running the same
// statements through the data-access layer and writing their values, each
// through the same vbrt::cstr, to a file without markup. Both sides run in
// every round; at the end one RATIO line, page time / plain time added up over
// the rounds (aim: at most 1.5). The time the browser takes to show the page
// is printed apart, with no aim.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <string>

#include "bench_corre.h"
#include "bench_pages.h"
#include "platform/ui/browser.h"
#include "viewers/clsConsCptesVtas.h"
#include "viewers/marco_pagina.h"
#include "viewers/pagina_comprobante.h"

namespace {

constexpr const char* kBase = "RIVEBENCHPAGE";
using benchpages::kId;

benchpages::Tiempos gTiempos;
std::string gPagina;
benchpages::Carpeta* gCarpeta = nullptr;

// The page's statements, as the page runs them.
const std::vector<std::string>& sentencias() {
    static const std::vector<std::string> sql = {
        "SELECT DESCRIPCION FROM TA_COMPROBANTES  with(nolock) WHERE CODIGO='  FC'",
        "SELECT NOMBRE, v_mv_cpte.DOMICILIO, v_mv_cpte.LOCALIDAD,CUENTA,IDCOMPLEMENTO, CODIGOPOSTAL, FECHA, "
        "v_mv_cpte.observaciones,v_mv_cpte.comentarios, v_mv_cpte.TELEFONO, MATRICULA,MODELO,SERIE, "
        "FECHAESTINICIO,FECHAESTFIN, ma_cuentasadic.contacto, unegocio, V_TA_UnidadNegocio.descripcion as "
        "unegociodescripcion,ANULADA,v_mv_cpte.IdVendedor, v_mv_cpte.IDCOND_CPRA_VTA, importe,v_mv_cpte.cotizacion, "
        "V_MV_Cpte.importe_s_iva, V_MV_Cpte.porcdescuento1, V_MV_Cpte.impdescuento1 , V_MV_Cpte.porcdescuento2, "
        "V_MV_Cpte.impdescuento2 , V_MV_Cpte.porcdescuento3, V_MV_Cpte.impdescuento3, V_MV_Cpte.porcdescuento4, "
        "V_MV_Cpte.impdescuento4, V_MV_Cpte.ImporteImpuestosInternos,     V_MV_Cpte.AlicIva,V_MV_Cpte.AlicIva2,"
        "V_MV_Cpte.AlicIva3,V_MV_Cpte.AlicIva4, V_MV_Cpte.ImporteIva,v_mv_cpte.AlicIvaRec, V_MV_Cpte.ImporteIvaRec,"
        "V_MV_Cpte.ImporteIva2,V_MV_Cpte.ImpIVA3,V_MV_Cpte.ImpIVA4,v_mv_cpte.MONEDA,RETIVA_IMPORTE,RETGAN_IMPORTE,"
        "RETIBR_IMPORTE FROM V_MV_Cpte  with(nolock) LEFT OUTER JOIN MA_CUENTASADIC ON V_MV_Cpte.CUENTA = "
        "MA_CUENTASADIC.CODIGO LEFT OUTER JOIN V_TA_UnidadNegocio ON V_MV_Cpte.UNEGOCIO = V_TA_UnidadNegocio.Codigo "
        "WHERE TC='FC' and idcomprobante='" + kId + "'",
        "SELECT IDARTICULO,DESCRIPCION,IDUNIDAD,CANTIDAD,IMPORTE,TOTAL,IMPORTEDTO from V_MV_CPTEInsumos  with(nolock) "
        "WHERE TC='FC' and idcomprobante='" + kId + "' and idcomplemento=0",
        "SELECT IDTAREA,DESCRIPCION,HORAS,VALORHORA,TOTAL from V_MV_CPTETareas  with(nolock) WHERE TC='FC' and "
        "idcomprobante='" + kId + "' and idcomplemento=0",
        "SELECT TIPO_OBS,OBSERVACION,IMPORTE from V_MV_CPTE_Observ  with(nolock) WHERE TC='FC' and idcomprobante='" +
            kId + "' and idcomplemento=0",
        "SELECT TCO_ORIGEN,SUCURSAL_ORIGEN,NUMERO_ORIGEN,LETRA_ORIGEN,IDCOMPROBANTE_ORIGEN, IMPORTE, TC_PRINT, "
        "IDCOMPROBANTE_PRINT  from MV_APLICACION  with(nolock) WHERE TC='FC' and SUCURSAL='0001' and "
        "NUMERO='00000004' and LETRA='A'",
        "SELECT TC,sucursal,numero,letra,IDCOMPROBANTE, IMPORTE, TC_PRINT, IDCOMPROBANTE_PRINT from MV_Aplicacion  "
        "with(nolock) WHERE TCo_origen='FC' and idcomprobante_origen='" + kId + "'",
        "SELECT TIPO_ACCION, FECHAHORA, USUARIO, PC, SYSTEMUSER from V_MV_CPTEACCIONES  with(nolock) WHERE TC='  FC' "
        "and IDCOMPROBANTE='" + kId + "' AND IDCOMPLEMENTO='0'",
    };
    return sql;
}

// The seller, sale condition and currency the page looks up one by one.
void busquedas(vbrt::TextFile& f) {
    f.print(vbrt::cstr(gDB().DatosTabla("v_ta_vendedores", "   1", "Nombre", "IdVendedor")));
    f.print(vbrt::cstr(gDB().DatosTabla("v_ta_cpra_vta", "   1", "Descripcion", "IdCond_Cpra_Vta")));
    f.print(vbrt::cstr(gDB().DatosTabla("ta_monedas", "1", "Descripcion", "Codigo")));
}

void BM_ViewerPage(benchmark::State& state) {
    const std::string& carpeta = gCarpeta->ruta;
    gPagina = carpeta + "FrmConsCpteVtasDetalle.htm";
    const std::string plano = carpeta + "plano.txt";
    viewers::clsConsCptesVtas kit;
    kit.writeStyleCSS(carpeta);
    benchpages::mide(
        state, gTiempos,
        [&] {
            viewers::MarcoPagina marco(gPagina);
            viewers::EscribePaginaComprobante(marco, {"FC", "0001", "00000004", "A", true}, kit);
        },
        [&] { benchpages::escribePlano(plano, sentencias(), busquedas); });
}
BENCHMARK(BM_ViewerPage)->Unit(benchmark::kMillisecond)->Iterations(benchpages::vueltasPorCorrida());

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchpages::Carpeta carpeta;
    gCarpeta = &carpeta;
    benchpages::preparaBase(kBase, {"TA_COMPROBANTES", true, true, 50});
    benchsupport::corre(argc, argv);
    if (gTiempos.vueltas() > 0) {
        // The browser showing the page, once (no aim).
        ui::WebBrowser navegador;
        const auto b0 = std::chrono::steady_clock::now();
        navegador.Navigate("file://" + gPagina);
        const double tNavegador = std::chrono::duration<double>(std::chrono::steady_clock::now() - b0).count();
        std::printf("voucher page of 200 lines, 20 applications, 50 history rows: %.3f ms; plain: %.3f ms "
                    "(mean of %ld rounds)\n",
                    gTiempos.msPagina(), gTiempos.msPlano(), gTiempos.vueltas());
        if (navegador.pageFound())
            std::printf("the browser shows the page in %.2f ms (no aim)\n", tNavegador * 1000);
        else
            std::printf("the browser did not find the page\n");
        std::printf("RATIO viewer_page_vs_plain %.2f\n", gTiempos.razon());
    }
    benchpages::cierraBase(kBase);
    return benchsupport::salida();
}
