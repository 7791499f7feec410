// The voucher page: section order, header row, customer block and totals
// (prologue, title and business-unit banner are the writers' common blocks).
#include "data/DB_Dll.h"
#include "platform/runtime/text.h"
#include "viewers/clsConsCptesVtas.h"
#include "viewers/html_texto.h"
#include "viewers/marco_pagina.h"
#include "viewers/pagina_comprobante_detail.h"

namespace viewers {

// Writes through the caller's frame with the given kit, whose getCabeceraHTML supplies the
// prologue; the writer lives only for this call.
void EscribePaginaComprobante(MarcoPagina& marco, const Comprobante& c, const clsConsCptesVtas& kit) {
    EscritorComprobante(marco, c, kit).escribe();
}

std::string PaginaComprobante(const Comprobante& c) {
    // An empty path keeps the page in memory; a default kit is built for the call, and texto()
    // returns the result.
    MarcoPagina marco("");
    clsConsCptesVtas kit;
    EscribePaginaComprobante(marco, c, kit);
    return marco.texto();
}

// Sections run in page order and read the header loaded by leeCabecera. When it returns false,
// only the prologue, company, title and page end are written; finDePagina runs either way.
void EscritorComprobante::escribe() {
    prologoYEmpresa(kit.getCabeceraHTML(kTituloComprobante, false));
    titulo(false, false);
    if (leeCabecera(sqlCabecera())) {
        bloqueCliente();
        insumos();
        tareas();
        observaciones();
        totales();
        aplicados();
        aplicantes();
        ordenDeTrabajo();
        informesRecepcion();
        historial();
        unidadNegocio();
    }
    finDePagina("</TABLE>", true);
}

// Both branches key the header by the movement type of c.tc and idComprobante(), which is sucursal
// + numero + letra ("0001", "00001234", "A" give "000100001234A"). Only the sales list carries
// IdVendedor, IDCOND_CPRA_VTA, MONEDA, the three withholding amounts and the third and fourth VAT
// columns, so bloqueCliente and totales read those for sales only.
std::string EscritorComprobante::sqlCabecera() const {
    // Only the sales branch appends this; the purchase branch repeats the same conditions after
    // its own WHERE.
    const std::string donde =
        "WHERE TC=" + Sql(TcMovimiento(c.tc)) + " and idcomprobante=" + Sql(c.idComprobante());
    std::string sql;
    if (c.esVenta) {
        sql = "SELECT NOMBRE, v_mv_cpte.DOMICILIO, v_mv_cpte.LOCALIDAD,CUENTA,IDCOMPLEMENTO, CODIGOPOSTAL, FECHA, "
              "v_mv_cpte.observaciones,v_mv_cpte.comentarios, v_mv_cpte.TELEFONO, MATRICULA,MODELO,SERIE, "
              "FECHAESTINICIO,FECHAESTFIN, ma_cuentasadic.contacto, unegocio, V_TA_UnidadNegocio.descripcion as "
              "unegociodescripcion,ANULADA,v_mv_cpte.IdVendedor, v_mv_cpte.IDCOND_CPRA_VTA, "
              "importe,v_mv_cpte.cotizacion, V_MV_Cpte.importe_s_iva, V_MV_Cpte.porcdescuento1, "
              "V_MV_Cpte.impdescuento1 , V_MV_Cpte.porcdescuento2, V_MV_Cpte.impdescuento2 , "
              "V_MV_Cpte.porcdescuento3, V_MV_Cpte.impdescuento3, V_MV_Cpte.porcdescuento4, "
              "V_MV_Cpte.impdescuento4, V_MV_Cpte.ImporteImpuestosInternos,     "
              "V_MV_Cpte.AlicIva,V_MV_Cpte.AlicIva2,V_MV_Cpte.AlicIva3,V_MV_Cpte.AlicIva4, "
              "V_MV_Cpte.ImporteIva,v_mv_cpte.AlicIvaRec, "
              "V_MV_Cpte.ImporteIvaRec,V_MV_Cpte.ImporteIva2,V_MV_Cpte.ImpIVA3,V_MV_Cpte.ImpIVA4,v_mv_cpte.MONEDA,"
              "RETIVA_IMPORTE,RETGAN_IMPORTE,RETIBR_IMPORTE"
              " FROM V_MV_Cpte  with(nolock) LEFT OUTER JOIN "
              "MA_CUENTASADIC ON V_MV_Cpte.CUENTA = MA_CUENTASADIC.CODIGO LEFT OUTER JOIN "
              "V_TA_UnidadNegocio ON V_MV_Cpte.UNEGOCIO = V_TA_UnidadNegocio.Codigo " +
              donde;
    } else {
        sql = "SELECT NOMBRE, c_mv_cpte.DOMICILIO, c_mv_cpte.LOCALIDAD,CUENTA, CODIGOPOSTAL, FECHA, "
              "c_mv_cpte.comentarios, c_mv_cpte.OBSERVACIONES,  c_mv_cpte.TELEFONO,  ma_cuentasadic.contacto, "
              "unegocio, V_TA_UnidadNegocio.descripcion as unegociodescripcion,ANULADA, importe, "
              "c_mv_cpte.cotizacion,c_mv_Cpte.importe_s_iva, c_mv_Cpte.porcdescuento1, c_mv_Cpte.impdescuento1 , "
              "c_mv_Cpte.porcdescuento2, c_mv_Cpte.impdescuento2 , c_mv_Cpte.porcdescuento3, "
              "c_mv_Cpte.impdescuento3, c_mv_Cpte.porcdescuento4, c_mv_Cpte.impdescuento4, "
              "c_mv_Cpte.ImporteImpuestosInternos, C_MV_Cpte.AlicIva,C_MV_Cpte.AlicIva2,   "
              "c_mv_Cpte.ImporteIva,c_mv_cpte.AlicIvaRec, c_mv_Cpte.ImporteIvaRec,c_mv_Cpte.ImporteIva2"
              " FROM C_MV_Cpte  with(nolock) LEFT OUTER JOIN "
              "MA_CUENTASADIC ON C_MV_Cpte.CUENTA = MA_CUENTASADIC.CODIGO LEFT OUTER JOIN "
              "V_TA_UnidadNegocio ON C_MV_Cpte.UNEGOCIO = V_TA_UnidadNegocio.Codigo WHERE  TC=" +
              Sql(TcMovimiento(c.tc)) + " and idcomprobante=" + Sql(c.idComprobante());
    }
    return sql;
}

// Writes the name, then the void mark, address, remarks row and vehicle block, and for sales the
// seller and sale-condition table.
void EscritorComprobante::bloqueCliente() {
    const bool v = c.esVenta;
    clienteNombre();
    bool anulada = false;
    // If reading ANULADA fails, anulada stays false and no mark is written.
    m.paso([&] { anulada = vbrt::truthy(campo("ANULADA")); });
    // The mark is a cell ending in </TR>, written as its own line between the name and the
    // address.
    if (anulada) m.linea("<TD CLASS=TableRow2 ALIGN=CENTER COLSPAN=6 NOWRAP>Comprobante ANULADO</TD></TR>");
    clienteDomicilio();
    // Unlike the accounts page, this row shows both comentarios and observaciones, which both
    // header lists select.
    lineaSi([&] {
        return "<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=15>" +
               std::string("<B>Observaciones:</B></TD>") + "<TD class=TableCabeceraValor COLSPAN=1><B>" +
               h("comentarios") + "</B></TD>" + "<TD class=TableCabeceraValor COLSPAN=1><B>" + h("observaciones") +
               "</B></TD>" + "</TR><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=4>" +
               "<B>Contacto:</B></TD><TD COLSPAN=3> </TD>" + "<TD class=TableCabeceraValor COLSPAN=19>" +
               h("contacto") + "</TD>" + "<TD COLSPAN=8> </TD><TD class=TableCabeceraCaption COLSPAN=4>" +
               "<B>Tel:</B></TD><TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=6>" + h("TELEFONO") +
               "</TD><TD COLSPAN=3> </TD>";
    });
    clienteVehiculo();
    // The seller table is written for sales only, as the purchase header has neither code.
    if (v) {
        // The seller and sale condition are looked up by code through gDB().DatosTabla inside one
        // lineaSi builder, so a failure in either lookup affects the whole table line.
        lineaSi([&] {
            const std::string vendedor = TextoValor(campo("IdVendedor"));
            const std::string condicion = TextoValor(campo("IDCOND_CPRA_VTA"));
            const std::string nombre =
                TextoValor(gDB().DatosTabla("v_ta_vendedores", vendedor, "Nombre", "IdVendedor"));
            const std::string descripcion =
                TextoValor(gDB().DatosTabla("v_ta_cpra_vta", condicion, "Descripcion", "IdCond_Cpra_Vta"));
            return "<TABLE><TR VALIGN=TOP>" + std::string("<TD class=TableCabeceraCaption COLSPAN=7><B>Vendedor:</B></TD>") +
                   "<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=17>" + HtmlTexto(vendedor) + " " +
                   HtmlTexto(nombre) + " </TD>" + "<TD class=TableCabeceraCaption COLSPAN=6><B>Cond. Venta:</B></TD>" +
                   "<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=6>" + HtmlTexto(condicion) + " " +
                   HtmlTexto(descripcion) + "</TD>" + "</TR> </TABLE>";
        });
    }
}

void EscritorComprobante::totales() {
    const bool v = c.esVenta;
    // The TOTAL caption defaults to "$". It is replaced only for sales with a non-null MONEDA, by
    // that currency's description from ta_monedas. The discount and VAT-recharge cells keep a
    // literal " $" whatever the currency.
    std::string moneda = "$";
    if (v) {
        m.paso([&] {
            const vbrt::Variant codigo = campo("MONEDA");
            if (!codigo.isNull())
                moneda = TextoValor(gDB().DatosTabla("ta_monedas", TextoValor(codigo), "Descripcion", "Codigo"));
        });
    }
    lineaSi([&] {
        // The IMPUESTOS cell shows the internal taxes. For sales, it adds RETIVA_IMPORTE,
        // RETIBR_IMPORTE and RETGAN_IMPORTE through vbrt::add; purchases show the internal taxes
        // alone, as their header lacks those columns.
        vbrt::Variant impuestos = campo("ImporteImpuestosInternos");
        if (v) {
            impuestos = vbrt::add(impuestos, campo("RETIVA_IMPORTE"));
            impuestos = vbrt::add(impuestos, campo("RETIBR_IMPORTE"));
            impuestos = vbrt::add(impuestos, campo("RETGAN_IMPORTE"));
        }
        // The captions, the first value row and the second row go out as one line; rows three and
        // four follow through fila, one line each.
        return "</table></table><br><hr HEIGHT=3 NOSHADE><table WIDTH=100% NOSHADE BORDER=0  CELLSPACING=0 "
               "CELLPADDING=0><tr BGCOLOR=C0C0C0>" +
               std::string("<td class=TableCABpIE > <B> SUBTOTAL:   </B></td>") +
               "<td class=TableCABpIE> <B> DESCUENTOS:   </B></td>" + "<td class=TableCABpIE> <B> IMPUESTOS:   </B></td>" +
               "<td class=TableCABpIE> <B> IVA:   </B></td>" + "<td class=TableCABpIE> <B> IVA RECARGO:   </B></td>" +
               "<td class=TableCABpIE ALIGN=right> <B> TOTAL " + HtmlTexto(moneda) + " </B></td>" + "</tr><TR>" +
               "<td class=TableCABpIE ALIGN=CENTER >" + h("importe_s_iva") + "</td>" + "<td class=TableCABpIE >1 (" +
               h("porcdescuento1") + ") % " + h("impdescuento1") + " $</td>" + "<td class=TableCABpIE ALIGN=CENTER >" +
               Html(impuestos) + "</td>" + "<td class=TableCABpIE ALIGN=CENTER>" + h("AlicIva") + "% " +
               h("ImporteIva") + "</td>" + "<td class=TableCABpIE ALIGN=CENTER>(" + h("AlicIvaRec") + ") % " +
               h("ImporteIvaRec") + " $</td>" + "<td class=TableCABpIE ALIGN=right><B>" + h("importe") + "</B></td>" +
               "</tr><TR>" + "<td class=TableCABpIE ></td>" + "<td class=TableCABpIE >2 (" + h("porcdescuento2") +
               ") % " + h("impdescuento2") + " $</td>" + "<td class=TableCABpIE ></td>" +
               "<td class=TableCABpIE ALIGN=CENTER>" + h("AlicIva2") + "% " + h("ImporteIva2") + "</td>" +
               "<td class=TableCABpIE></td>" + "<td class=TableCABpIE></td>" + "</tr><TR>";
    });
    // Writes discount row n, with its VAT cell filled for sales only, since the purchase header
    // does not select AlicIva3, AlicIva4, ImpIVA3 or ImpIVA4; fin closes the row, or on the last
    // row the table.
    auto fila = [&](int n, const char* alic, const char* imp, const char* fin) {
        lineaSi([&] {
            const std::string ivaCelda = v ? "<td class=TableCABpIE ALIGN=CENTER>" + h(alic) + "% " + h(imp) + "</td>"
                                           : std::string("<td class=TableCABpIE ALIGN=CENTER></td>");
            const std::string k = std::to_string(n);
            return "<td class=TableCABpIE ></td>" + ("<td class=TableCABpIE >" + k + " (") + h("porcdescuento" + k) +
                   ") % " + h("impdescuento" + k) + " $</td>" + "<td class=TableCABpIE ></td>" + ivaCelda +
                   "<td class=TableCABpIE></td>" + "<td class=TableCABpIE></td>" + fin;
        });
    };
    fila(3, "AlicIva3", "ImpIVA3", "</tr><TR>");
    // Row four closes the totals table and draws the closing rule.
    fila(4, "AlicIva4", "ImpIVA4", "</tr></table> <hr HEIGHT=3 NOSHADE>");
}

}  // namespace viewers
