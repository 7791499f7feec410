// The voucher-with-accounts page: header rows, the article, task and remark
// sections, totals, the linked vouchers (narrowed to the account), the
// reception reports, the action history and the business unit.
//
// A purchase voucher is told apart by its supplier's account. Links of the
// pages carry none, so without one the voucher is found by type and key
// alone, and its detail lines and applications are read under the account of
// the header found.
#include "platform/runtime/text.h"
#include "viewers/bloques_vinculados.h"
#include "viewers/clsConsCptesVtas.h"
#include "viewers/html_texto.h"
#include "viewers/marco_pagina.h"

namespace viewers {

namespace {

// Writes the voucher-with-accounts page through the frame m. cuenta_ is fixed right after the
// header is read, and the later sections depend on it: condicionLado narrows the purchase detail
// statements with it and aplicaciones receives it, so it must be set before insumos runs.
class EscritorCbteCuentas : public EscritorVinculado {
public:
    using EscritorVinculado::EscritorVinculado;

    void escribe() {
        prologo(kTituloComprobante);
        titulo(true, false);
        if (leeCabecera(sqlCabecera())) {
            // cuenta_ starts as the requested account; a purchase reached without one takes the
            // CUENTA of the header found, so its detail lines and applications are read under that
            // supplier.
            cuenta_ = d.cuenta;
            // If this step fails, cuenta_ stays empty and the purchase detail statements are not
            // narrowed by account.
            if (!d.esVenta && cuenta_.empty()) m.paso([&] { cuenta_ = TextoValor(campo("CUENTA")); });
            cabecera();
            insumos();
            tareas();
            observaciones();
            totales();
            aplicaciones(true, cuenta_);
            recepcion();
            historial(sqlHistorial("TIPO_ACCION, FECHAHORA, USUARIO, PC, SYSTEMUSER", d.esVenta, true));
            unidadNegocio();
        }
        // The link suffix is built from d.cuenta, the requested account, not from cuenta_.
        finDePagina("</TABLE>", true, "_CABCUENTA_" + EnlaceParte(d.cuenta));
    }

private:
    // Sales read V_MV_Cpte by type and voucher key and never filter by account; purchases read
    // C_MV_Cpte and add the account only when one was requested, so otherwise type and key alone
    // select the header.
    std::string sqlCabecera() const {
        if (d.esVenta)
            return "SELECT NOMBRE, v_mv_cpte.DOMICILIO, v_mv_cpte.LOCALIDAD,CUENTA,IDCOMPLEMENTO, CODIGOPOSTAL, FECHA, "
                   "v_mv_cpte.comentarios, v_mv_cpte.TELEFONO, MATRICULA,MODELO,SERIE, FECHAESTINICIO,FECHAESTFIN, "
                   "ma_cuentasadic.contacto, unegocio, V_TA_UnidadNegocio.descripcion as unegociodescripcion, "
                   "importe, V_MV_Cpte.importe_s_iva, V_MV_Cpte.porcdescuento1, V_MV_Cpte.impdescuento1 , "
                   "V_MV_Cpte.porcdescuento2, V_MV_Cpte.impdescuento2 , V_MV_Cpte.porcdescuento3, "
                   "V_MV_Cpte.impdescuento3, V_MV_Cpte.porcdescuento4, V_MV_Cpte.impdescuento4, "
                   "V_MV_Cpte.ImporteImpuestosInternos,     "
                   "V_MV_Cpte.AlicIva,V_MV_Cpte.AlicIva2,V_MV_Cpte.AlicIva3,V_MV_Cpte.AlicIva4, "
                   "V_MV_Cpte.ImporteIva,v_mv_cpte.AlicIvaRec, "
                   "V_MV_Cpte.ImporteIvaRec,V_MV_Cpte.ImporteIva2,V_MV_Cpte.ImpIVA3,V_MV_Cpte.ImpIVA4 FROM V_MV_Cpte  "
                   "with(nolock) LEFT OUTER JOIN MA_CUENTASADIC ON V_MV_Cpte.CUENTA = MA_CUENTASADIC.CODIGO LEFT "
                   "OUTER JOIN V_TA_UnidadNegocio ON V_MV_Cpte.UNEGOCIO = V_TA_UnidadNegocio.Codigo WHERE TC=" +
                   Sql(TcMovimiento(d.tc)) + " and idcomprobante=" + Sql(clave());
        // The purchase list lacks IDCOMPLEMENTO and the third and fourth VAT rate and amount
        // columns that the sales list has.
        return "SELECT NOMBRE, c_mv_cpte.DOMICILIO, c_mv_cpte.LOCALIDAD,CUENTA, CODIGOPOSTAL, FECHA, "
               "c_mv_cpte.comentarios, c_mv_cpte.TELEFONO,  ma_cuentasadic.contacto, unegocio, "
               "V_TA_UnidadNegocio.descripcion as unegociodescripcion, importe, c_mv_Cpte.importe_s_iva, "
               "c_mv_Cpte.porcdescuento1, c_mv_Cpte.impdescuento1 , c_mv_Cpte.porcdescuento2, "
               "c_mv_Cpte.impdescuento2 , c_mv_Cpte.porcdescuento3, c_mv_Cpte.impdescuento3, "
               "c_mv_Cpte.porcdescuento4, c_mv_Cpte.impdescuento4, c_mv_Cpte.ImporteImpuestosInternos, "
               "C_MV_Cpte.AlicIva,C_MV_Cpte.AlicIva2,   c_mv_Cpte.ImporteIva,c_mv_cpte.AlicIvaRec, "
               "c_mv_Cpte.ImporteIvaRec,c_mv_Cpte.ImporteIva2 FROM C_MV_Cpte  with(nolock) LEFT OUTER JOIN "
               "MA_CUENTASADIC ON C_MV_Cpte.CUENTA = MA_CUENTASADIC.CODIGO LEFT OUTER JOIN V_TA_UnidadNegocio ON "
               "C_MV_Cpte.UNEGOCIO = V_TA_UnidadNegocio.Codigo WHERE  TC=" +
               Sql(TcMovimiento(d.tc)) + " and idcomprobante=" + Sql(clave()) +
               (d.cuenta.empty() ? std::string() : " AND Cuenta = " + Sql(d.cuenta));
    }

    // Writes the remarks, contact and phone row, as one lineaSi call, between the address and
    // vehicle blocks.
    void cabecera() {
        clienteNombre();
        clienteDomicilio();
        lineaSi([&] {
            return "<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=15>" +
                   std::string("<B>Observaciones:</B></TD>") + "<TD class=TableCabeceraValor COLSPAN=1><B>" +
                   h("COMENTARIOS") + "</B></TD>" + "</TR><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=4>" +
                   "<B>Contacto:</B></TD><TD COLSPAN=3> </TD>" + "<TD class=TableCabeceraValor COLSPAN=19>" +
                   h("contacto") + "</TD>" + "<TD COLSPAN=8> </TD><TD class=TableCabeceraCaption COLSPAN=4>" +
                   "<B>Tel:</B></TD><TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=6>" + h("TELEFONO") +
                   "</TD><TD COLSPAN=3> </TD>";
        });
        clienteVehiculo();
    }

    // The detail statements' end: the complement (sales) or the account (purchases).
    std::string condicionLado() const {
        // Sales narrow by the complement from complemento(). Purchases narrow by cuenta_, and add
        // nothing without it, so their statements then cover every account of the voucher.
        if (d.esVenta) return " and idcomplemento=" + complemento();
        return cuenta_.empty() ? std::string() : " and cuenta = " + Sql(cuenta_);
    }

    // Picks the sales or purchase table and appends the voucher key and condicionLado: for a
    // purchase under account A1, desde("V_MV_CPTETareas", "C_mv_CPTETareas") gives " from
    // C_mv_CPTETareas  with(nolock) WHERE TC=… and idcomprobante=… and cuenta = " followed by the
    // quoted A1.
    std::string desde(const char* ventas, const char* compras) const {
        return std::string(" from ") + (d.esVenta ? ventas : compras) + "  with(nolock) WHERE TC=" +
               Sql(TcMovimiento(d.tc)) + " and idcomprobante=" + Sql(clave()) + condicionLado();
    }

    template <class Fila>
    void seccion(const std::string& columnas, const char* ventas, const char* compras, const std::string& encabezado,
                 Fila fila) {
        std::string sql;
        // The statement is built in a frame step; if that step does not complete, the whole
        // section is skipped and tabla is never called.
        if (!m.paso([&] { sql = "SELECT " + columnas + desde(ventas, compras); })) return;
        tabla(consulta(sql), encabezado, fila);
    }

    void insumos() {
        const bool v = d.esVenta;
        // Sales add IMPORTEDTO. v goes to both the heading and the row builder, so their columns
        // match the statement's.
        seccion(std::string("IDARTICULO,DESCRIPCION,IDUNIDAD,CANTIDAD,IMPORTE,TOTAL") + (v ? ",IMPORTEDTO" : ""),
                "V_MV_CPTEInsumos", "C_mv_CPTEInsumos", EncabezadoInsumos(v),
                [&](ado::Recordset& r) { return FilaInsumo(r, v); });
    }

    void tareas() {
        seccion("IDTAREA,DESCRIPCION,HORAS,VALORHORA,TOTAL", "V_MV_CPTETareas", "C_mv_CPTETareas", EncabezadoTareas(),
                FilaTarea);
    }

    void observaciones() {
        seccion("TIPO_OBS,OBSERVACION,IMPORTE", "V_MV_CPTE_Observ", "C_mv_CPTE_Observ", EncabezadoObservaciones(),
                FilaObservacion);
    }

    // The captions, the first value row and the second row go out as one line; rows three and four
    // go out as one line each.
    void totales() {
        const bool v = d.esVenta;
        // Discount cell n reads its own percent and amount fields: n=2 gives "2 (",
        // porcdescuento2, ") % ", impdescuento2 and " $".
        auto descuento = [&](int n) {
            const std::string k = std::to_string(n);
            return "<td class=TableCABpIE >" + k + " (" + h("porcdescuento" + k) + ") % " + h("impdescuento" + k) +
                   " $</td>";
        };
        auto iva = [&](const char* alicuota, const char* importe) {
            return "<td class=TableCABpIE ALIGN=CENTER>" + h(alicuota) + "% " + h(importe) + "</td>";
        };
        // Two empty cells fill the IVA RECARGO and TOTAL columns on the rows after the first.
        const std::string vacias = "<td class=TableCABpIE></td><td class=TableCABpIE></td>";
        lineaSi([&] {
            return std::string("</table></table><br><hr HEIGHT=3 NOSHADE><table WIDTH=100% NOSHADE BORDER=0  "
                               "CELLSPACING=0 CELLPADDING=0><tr BGCOLOR=C0C0C0>") +
                   "<td class=TableCABpIE > <B> SUBTOTAL:   </B></td>" +
                   "<td class=TableCABpIE> <B> DESCUENTOS:   </B></td>" +
                   "<td class=TableCABpIE> <B> IMPUESTOS:   </B></td>" + "<td class=TableCABpIE> <B> IVA:   </B></td>" +
                   "<td class=TableCABpIE> <B> IVA RECARGO:   </B></td>" +
                   "<td class=TableCABpIE ALIGN=right> <B> TOTAL $:   </B></td>" + "</tr><TR>" +
                   "<td class=TableCABpIE ALIGN=CENTER >" + h("Importe_S_IVA") + "</td>" + descuento(1) +
                   "<td class=TableCABpIE ALIGN=CENTER >" + h("ImporteImpuestosInternos") + "</td>" +
                   iva("AlicIVA", "ImporteIVA") + "<td class=TableCABpIE ALIGN=CENTER>(" + h("AlicIvaRec") + ") % " +
                   h("ImporteIVAREC") + " $</td>" + "<td class=TableCABpIE ALIGN=right><B>" + h("Importe") +
                   "</B></td>" + "</tr><TR>" + "<td class=TableCABpIE ></td>" + descuento(2) +
                   "<td class=TableCABpIE ></td>" + iva("alicIVA2", "ImporteIva2") + vacias + "</tr><TR>";
        });
        auto fila = [&](int n, const char* alicuota, const char* importe, const char* fin) {
            lineaSi([&] {
                // The VAT cell is filled for sales only; the purchase header does not select
                // alicIVA3, alicIVA4, ImpIva3 or ImpIva4.
                return "<td class=TableCABpIE ></td>" + descuento(n) + "<td class=TableCABpIE ></td>" +
                       (v ? iva(alicuota, importe) : std::string("<td class=TableCABpIE ALIGN=CENTER></td>")) +
                       vacias + fin;
            });
        };
        fila(3, "alicIVA3", "ImpIva3", "</tr><TR>");
        // The last row closes the totals table and draws the closing rule.
        fila(4, "alicIVA4", "ImpIva4", "</tr></table> <hr HEIGHT=3 NOSHADE>");
    }

    std::string cuenta_;  // the account the purchase lines and the applications are read under
};

}  // namespace

// Writes through the caller's frame; the writer lives only for this call.
void EscribePaginaCbteCuentas(MarcoPagina& marco, const Documento& d, const clsPelq_HTM& kit) {
    EscritorCbteCuentas(marco, d, kit).escribe();
}

std::string PaginaCbteCuentas(const Documento& d) {
    // An empty path keeps the page in memory for texto().
    MarcoPagina marco("");
    clsPelq_HTM kit;
    EscribePaginaCbteCuentas(marco, d, kit);
    return marco.texto();
}

}  // namespace viewers
