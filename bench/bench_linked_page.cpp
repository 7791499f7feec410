// The voucher-with-accounts page of a voucher with 200 lines and 20
// applications: writing it (up to the closed file) against running the same
// statements through the data-access layer and writing their values, each
// through the same vbrt::cstr, to a file without markup. Both sides run in
// every round; at the end one RATIO line, page time / plain time added up over
// the rounds (aim: at most 1.5).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <string>

#include "bench_corre.h"
#include "bench_pages.h"
#include "viewers/clsConsCptesVtas.h"
#include "viewers/marco_pagina.h"
#include "viewers/paginas_vinculadas.h"

namespace {

// The embedded database both sides read: main prepares it before the benchmarks run and closes it
// once they end.
constexpr const char* kBase = "RIVEBENCHLINKED";
using benchpages::kId;

// Both sides' times, added up over the rounds by benchpages::mide; main prints their means and the
// ratio only if at least one round ran.
benchpages::Tiempos gTiempos;
// Null until main points it at its own Carpeta, so BM_LinkedPage may run only from inside main's
// call to corre.
benchpages::Carpeta* gCarpeta = nullptr;

// The page's statements, as the page runs them.
const std::vector<std::string>& sentencias() {
    // Built on first use. The voucher's identity kId is pasted into the texts, and the
    // MV_APLICACION query repeats the voucher's literals, so these texts stay in step with the
    // Documento set in BM_LinkedPage.
    static const std::vector<std::string> sql = {
        "SELECT DESCRIPCION FROM V_TA_CPTE  with(nolock) WHERE CODIGO='  FC'",
        "SELECT NOMBRE, v_mv_cpte.DOMICILIO, v_mv_cpte.LOCALIDAD,CUENTA,IDCOMPLEMENTO, CODIGOPOSTAL, FECHA, "
        "v_mv_cpte.comentarios, v_mv_cpte.TELEFONO, MATRICULA,MODELO,SERIE, FECHAESTINICIO,FECHAESTFIN, "
        "ma_cuentasadic.contacto, unegocio, V_TA_UnidadNegocio.descripcion as unegociodescripcion, importe, "
        "V_MV_Cpte.importe_s_iva, V_MV_Cpte.porcdescuento1, V_MV_Cpte.impdescuento1 , V_MV_Cpte.porcdescuento2, "
        "V_MV_Cpte.impdescuento2 , V_MV_Cpte.porcdescuento3, V_MV_Cpte.impdescuento3, V_MV_Cpte.porcdescuento4, "
        "V_MV_Cpte.impdescuento4, V_MV_Cpte.ImporteImpuestosInternos,     V_MV_Cpte.AlicIva,V_MV_Cpte.AlicIva2,"
        "V_MV_Cpte.AlicIva3,V_MV_Cpte.AlicIva4, V_MV_Cpte.ImporteIva,v_mv_cpte.AlicIvaRec, V_MV_Cpte.ImporteIvaRec,"
        "V_MV_Cpte.ImporteIva2,V_MV_Cpte.ImpIVA3,V_MV_Cpte.ImpIVA4 FROM V_MV_Cpte  with(nolock) LEFT OUTER JOIN "
        "MA_CUENTASADIC ON V_MV_Cpte.CUENTA = MA_CUENTASADIC.CODIGO LEFT OUTER JOIN V_TA_UnidadNegocio ON "
        "V_MV_Cpte.UNEGOCIO = V_TA_UnidadNegocio.Codigo WHERE TC='FC' and idcomprobante='" + kId + "'",
        "SELECT IDARTICULO,DESCRIPCION,IDUNIDAD,CANTIDAD,IMPORTE,TOTAL,IMPORTEDTO from V_MV_CPTEInsumos  with(nolock) "
        "WHERE TC='FC' and idcomprobante='" + kId + "' and idcomplemento=0",
        "SELECT IDTAREA,DESCRIPCION,HORAS,VALORHORA,TOTAL from V_MV_CPTETareas  with(nolock) WHERE TC='FC' and "
        "idcomprobante='" + kId + "' and idcomplemento=0",
        "SELECT TIPO_OBS,OBSERVACION,IMPORTE from V_MV_CPTE_Observ  with(nolock) WHERE TC='FC' and idcomprobante='" +
            kId + "' and idcomplemento=0",
        "SELECT TCO_ORIGEN,SUCURSAL_ORIGEN,NUMERO_ORIGEN,LETRA_ORIGEN,IDCOMPROBANTE_ORIGEN, IMPORTE from "
        "MV_APLICACION  with(nolock) WHERE TC='FC' and SUCURSAL='0001' and NUMERO='00000004' and LETRA='A'",
        "SELECT TC,sucursal,numero,letra,IDCOMPROBANTE, IMPORTE from MV_Aplicacion  with(nolock) WHERE "
        "TCo_origen='FC' and idcomprobante_origen='" + kId + "'",
        "SELECT TIPO_ACCION, FECHAHORA, USUARIO, PC, SYSTEMUSER from V_MV_CPTEACCIONES  with(nolock) WHERE TC='  FC' "
        "and IDCOMPROBANTE='" + kId + "' AND IDCOMPLEMENTO='0'",
    };
    return sql;
}

void BM_LinkedPage(benchmark::State& state) {
    const std::string& carpeta = gCarpeta->ruta;
    // The page and the plain file go into the same folder, so both sides write to one place.
    const std::string pagina = carpeta + "FrmPelquinCBTEDetalle.htm";
    const std::string plano = carpeta + "plano.txt";
    viewers::clsPelq_HTM kit;
    // The style sheet is written once, outside the timed lambdas, so its cost counts on neither
    // side.
    kit.writeStyleCSS(carpeta);
    viewers::Documento d;
    // The same voucher (FC, 0001, 00000004, A) that the plain side's statements name.
    d.tc = "FC", d.sucursal = "0001", d.numero = "00000004", d.letra = "A", d.esVenta = true;
    benchpages::mide(
        state, gTiempos,
        [&] {
            // Scoped to the lambda, so the frame ends within the timed side and the page is timed
            // up to its close.
            viewers::MarcoPagina marco(pagina);
            viewers::EscribePaginaCbteCuentas(marco, d, kit);
        },
        [&] { benchpages::escribePlano(plano, sentencias()); });
}
// A fixed number of rounds from vueltasPorCorrida, so the sums in gTiempos cover the same count on
// every run.
BENCHMARK(BM_LinkedPage)->Unit(benchmark::kMillisecond)->Iterations(benchpages::vueltasPorCorrida());

}  // namespace

int main(int argc, char** argv) {
    // Lives for the whole of main, so the viewers' code runs inside a Qt application.
    QApplication app(argc, argv);
    benchpages::Carpeta carpeta;
    gCarpeta = &carpeta;
    benchpages::preparaBase(kBase, {"V_TA_CPTE", false, false, 0});
    benchsupport::corre(argc, argv);
    // With no rounds there are no means, so both lines are skipped.
    if (gTiempos.vueltas() > 0) {
        std::printf("voucher-with-accounts page of 200 lines, 20 applications: %.3f ms; plain: %.3f ms "
                    "(mean of %ld rounds)\n",
                    gTiempos.msPagina(), gTiempos.msPlano(), gTiempos.vueltas());
        std::printf("RATIO linked_page_vs_plain %.2f\n", gTiempos.razon());
    }
    benchpages::cierraBase(kBase);
    // The exit status comes from benchsupport::salida, not from corre's result.
    return benchsupport::salida();
}
