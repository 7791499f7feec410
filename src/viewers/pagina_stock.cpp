// The stock-voucher page: date and depot, the annulled notice, the article
// lines, the linked vouchers, the action history and the business unit.
#include "platform/runtime/text.h"
#include "viewers/bloques_vinculados.h"
#include "viewers/clsConsCptesVtas.h"
#include "viewers/html_texto.h"
#include "viewers/marco_pagina.h"

namespace viewers {

namespace {

class EscritorStock : public EscritorVinculado {
public:
    using EscritorVinculado::EscritorVinculado;

    // Builds the voucher filter once and uses it for both the header query and the article lines,
    // so both read the same voucher's rows of V_MV_STOCK. As on the receipt page, the body runs
    // only when the header row is read, and finDePagina runs either way.
    void escribe() {
        prologo(kTituloComprobante);
        titulo(false, false);
        const std::string donde = "WHERE TC=" + Sql(TcMovimiento(d.tc)) + " and idcomprobante=" + Sql(clave());
        if (leeCabecera("SELECT TC, IDCOMPROBANTE, FECHA,CUENTAPROVEEDOR,IDCOMPLEMENTO, CONTROLADOPOR, UNEGOCIO, "
                        "V_TA_UnidadNegocio.descripcion as "
                        "unegociodescripcion,V_MV_STOCK.IDDEPOSITO,V_TA_DEPOSITO.DESCRIPCION AS DESCDEP FROM "
                        "V_MV_STOCK  with(nolock) LEFT OUTER JOIN V_TA_DEPOSITO ON V_MV_STOCK.IDDEPOSITO = "
                        "V_TA_DEPOSITO.IDDEPOSITO LEFT OUTER JOIN V_TA_UnidadNegocio ON V_MV_STOCK.UNEGOCIO = "
                        "V_TA_UnidadNegocio.Codigo " +
                        donde)) {
            cabecera();
            lineas(donde);
            // recepcion is called for every stock voucher, with no type test like the voucher
            // page's OC/RM check.
            aplicaciones(false, {});
            recepcion();
            // Both the side and the third argument follow d.esVenta, the latter negated.
            historial(sqlHistorial("TIPO_ACCION, FECHAHORA, USUARIO, PC, SYSTEMUSER", d.esVenta, !d.esVenta));
            unidadNegocio();
        }
        finDePagina("</TABLE>", true);
    }

private:
    void cabecera() {
        std::string l;
        // Only this line depends on paso. The closing cell and </TABLE> below are written either
        // way, so the table is closed even when the date and depot line is not.
        if (m.paso([&] {
                l = std::string("<TABLE><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5>") +
                    "<B>FECHA: </B></TD>" + "<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>" +
                    h("FECHA") + "</TD>" + "<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5>" +
                    "<B>DEPOSITO: </B></TD>" + "<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>" +
                    h("IDDEPOSITO") + " - " + h("DESCDEP") + "</TD>";
            }))
            m.linea(l);
        m.linea("<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP></TD></TR>");
        m.linea("</TABLE>");
    }

    // One recordset serves both the annulled check and the table. The check only reads fields of
    // the first row and never moves the cursor, so tabla still starts at that row.
    void lineas(const std::string& donde) {
        auto rs = consulta("SELECT IDARTICULO,DESCRIPCION,IDUNIDAD,CANTIDAD,COSTO,PRECIOVENTA, ANULADO  from "
                           "V_MV_STOCK  with(nolock) " +
                           donde);
        if (!rs) return;
        bool hay = false, anulado = false;
        m.paso([&] {
            hay = !rs->Eof();
            // Only the first line decides; a Null counts as not annulled.
            if (hay) anulado = vbrt::truthy(rs->Fields("ANULADO").Value());
        });
        // With no line, or once abandonado() reports true, neither the notice nor the table is
        // written.
        if (!hay || m.abandonado()) return;
        if (anulado) m.linea("<BR> **** ESTE COMPROBANTE SE ENCUENTRA ANULADO **** <BR>");
        const std::string encabezado =
            std::string(kSeccion) + Fuente("INSUMOS") + std::string(kTablaDetalle) +
            "<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>CODIGO</TD>" +
            "<TD CLASS=TableCABDetalle>DESCRIPCION</TD>" + "<TD CLASS=TableCABDetalle >UNIDAD</TD>" +
            "<TD CLASS=TableCABDetalle ALIGN=right >CANTIDAD</TD>" +
            "<TD CLASS=TableCABDetalle ALIGN=RIGHT >IMPORTE</TD></TR>";
        // The IMPORTE column shows PRECIOVENTA; COSTO is selected but not written. The code and
        // description are trimmed; the other values are not.
        tabla(rs, encabezado, [&](ado::Recordset& r) {
            return "<TD CLASS=TableROWDetalle>   <font color=BLACK>" +
                   HtmlTexto(vbrt::trim(TextoValor(r.Fields("IDARTICULO").Value()))) + "</TD>" +
                   "<TD CLASS=TableROWDetalle> <font color=BLACK>" +
                   HtmlTexto(vbrt::trim(TextoValor(r.Fields("DESCRIPCION").Value()))) + " </TD>" +
                   "<TD CLASS=TableROWDetalle>" + Html(r.Fields("IDUNIDAD").Value()) + "</TD>" +
                   std::string(kDerecha) + Html(r.Fields("CANTIDAD").Value()) + "</TD>" + std::string(kDerecha) +
                   Html(r.Fields("PRECIOVENTA").Value()) + "</TD>";
        });
    }
};

}  // namespace

// Same shape as the receipt page: a temporary writer for one call into the caller's frame.
void EscribePaginaStock(MarcoPagina& marco, const Documento& d, const clsPelq_HTM& kit) {
    EscritorStock(marco, d, kit).escribe();
}

std::string PaginaStock(const Documento& d) {
    MarcoPagina marco("");
    clsPelq_HTM kit;
    EscribePaginaStock(marco, d, kit);
    return marco.texto();
}

}  // namespace viewers
