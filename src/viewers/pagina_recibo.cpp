// The receipt page: the customer's or supplier's header, the payment details
// (the other lines of the voucher's entry), the vouchers it settles, the
// total in words, the concept, discounts and withholdings, the action history
// and the business unit.
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/text.h"
#include "viewers/bloques_vinculados.h"
#include "viewers/clsConsCptesVtas.h"
#include "viewers/html_texto.h"
#include "viewers/marco_pagina.h"

namespace viewers {

namespace {

// A plain detail cell for values that need neither a link nor right alignment; the value goes
// through Html.
std::string celda(const vbrt::Variant& v) { return "<TD CLASS=TableRowdETALLE>" + Html(v) + "</TD>"; }

// The receipt writer: escribe drives its sections in a fixed order.
class EscritorRecibo : public EscritorVinculado {
public:
    using EscritorVinculado::EscritorVinculado;

    // The prologue and title come first, and finDePagina comes last whether or not the header row
    // is read. So a voucher that is not found still gets a closed page with no body. The sections
    // run only after leeCabecera succeeds, since pagos filters by the header's CUENTA. total
    // starts by closing two tables before writing its own.
    void escribe() {
        prologo(kTituloRecibo);
        titulo(false, true);
        if (leeCabecera(sqlCabecera())) {
            cabecera();
            pagos();
            afectados();
            total();
            // The stock page passes !d.esVenta as the third argument of sqlHistorial; here it is
            // always true.
            historial(sqlHistorial("TIPO_ACCION, FECHAHORA, USUARIO, PC,SYSTEMUSER", d.esVenta, true));
            unidadNegocio();
        }
        finDePagina("</font></TABLE>", true);
    }

private:
    // Both sides select the discounts and withholdings the page shows.
    std::string sqlCabecera() const {
        // p and P name the same table of the chosen side in two spellings. Only the sales side
        // adds IDCOMPLEMENTO and the MATRICULA to FECHAESTFIN columns; on the purchase side a
        // blank takes their place, so the column list stays well formed. isnull turns a missing
        // amount or withholding into 0, and DESCUENTOS is the sum of the four impdescuento
        // columns. The left joins keep the voucher row when it has no extra account data or
        // business unit.
        const std::string p = d.esVenta ? "v_mv_cpte" : "c_mv_cpte";
        const std::string P = d.esVenta ? "V_MV_Cpte" : "C_MV_Cpte";
        return "SELECT NOMBRE,COMENTARIOS, " + p + ".DOMICILIO, " + p + ".LOCALIDAD,CUENTA," +
               (d.esVenta ? "IDCOMPLEMENTO," : "") + " CODIGOPOSTAL, FECHA, " + p + ".comentarios, " + p +
               ".TELEFONO, " + (d.esVenta ? "MATRICULA,MODELO,SERIE, FECHAESTINICIO,FECHAESTFIN, " : " ") +
               "ma_cuentasadic.contacto,unegocio, V_TA_UnidadNegocio.descripcion as unegociodescripcion, "
               "isnull(importe,0) as importe, isnull(RETGAN_Importe,0) as RETGAN_Importe ,isnull(RETIBR_Importe,0) "
               "as RETIBR_Importe,isnull(RETIVA_Importe,0) as RETIVA_Importe,  (" +
               P + ".impdescuento1 + " + P + ".impdescuento2 + " + P + ".impdescuento3 + " + P +
               ".impdescuento4) AS DESCUENTOS ,   " + P + ".ImporteIva," + p + ".AlicIvaRec, " + P +
               ".ImporteIvaRec," + P + ".ImporteIva2 FROM " + P + "  with(nolock) LEFT OUTER JOIN MA_CUENTASADIC ON " +
               P + ".CUENTA = MA_CUENTASADIC.CODIGO LEFT OUTER JOIN V_TA_UnidadNegocio ON " + P +
               ".UNEGOCIO = V_TA_UnidadNegocio.Codigo WHERE " + (d.esVenta ? "" : " ") + "TC=" +
               Sql(TcMovimiento(d.tc)) + " and idcomprobante=" + Sql(clave());
    }

    void cabecera() {
        // The first piece leaves its row open. The second adds the last cell and closes the row;
        // that cell is blank on the purchase side because IDCOMPLEMENTO is only selected for
        // sales.
        lineaSi([&] {
            return "<TR VALIGN=TOP><TD> </TD><TD class=TableCabeceraCaption COLSPAN=5>" +
                   std::string("<B>Sr/s.:</B></TD>") +
                   "<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>" + h("NOMBRE") + "</TD>" +
                   "<TD> </TD><TD class=TableCabeceraValor COLSPAN=10 NOWRAP>" + h("CUENTA") + "</TD>" +
                   "<TD> </TD><TD class=TableCabeceraValor COLSPAN=14>" + "<B>" + HtmlTexto(d.tc) + " " +
                   HtmlTexto(clave()) + "</B></TD>";
        });
        lineaSi([&] {
            return "<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP>" +
                   (d.esVenta ? h("IDCOMPLEMENTO") : std::string()) + "</TD></TR>";
        });
        lineaSi([&] {
            return "<TR VALIGN=TOP><TD> </TD><TD class=TableCabeceraCaption COLSPAN=8>" +
                   std::string("<B>Domicilio:</B></TD>") + "<TD class=TableCabeceravalor COLSPAN=15 NOWRAP>" +
                   h("DOMICILIO") + "</TD>" +
                   "</TR><TR VALIGN=TOP><TD> </TD><TD class=TableCabeceraCaption COLSPAN=8>" +
                   "<B>Localidad:</B></TD>" + "<TD class=TableCabeceravalor COLSPAN=27 NOWRAP>" + h("LOCALIDAD") +
                   "</TD>" + "<TD cOLSPAN=4> </TD><TD class=TableCabeceraCaption COLSPAN=5>" + "<B>Cp.</B></TD>" +
                   "<TD class=TableCabeceraValor COLSPAN=4 NOWRAP>" + h("CODIGOPOSTAL") + "</TD>" +
                   "<TD COLSPAN=3> </TD><TD class=TableCabeceraCaption COLSPAN=11>" + "<B>Fecha:</B></TD>" +
                   "<TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=5 NOWRAP>" + h("FECHA") + "</TD></TR>";
        });
        lineaSi([&] {
            return "<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=15>" +
                   std::string("<B>Observaciones:</B></TD>") + "<TD class=TableCabeceraValor COLSPAN=1><B>" +
                   h("COMENTARIOS") + "</B></TD>" + "</TR><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=4>" +
                   "<B>Contacto:</B></TD><TD COLSPAN=3> </TD>" + "<TD class=TableCabeceraValor COLSPAN=19>" +
                   h("contacto") + "</TD>" + "<TD COLSPAN=8> </TD><TD class=TableCabeceraCaption COLSPAN=4>" +
                   "<B>Tel:</B></TD><TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=6>" + h("TELEFONO") +
                   "</TD><TD COLSPAN=3> </TD></TR>";
        });
        // Written directly rather than through lineaSi, so it does not depend on any piece above.
        m.linea("</TABLE>");
    }

    // Lists the other lines of the voucher's accounting entry in MV_ASIENTOS. The entry is found
    // by the catalogue form of the type (TcCatalogo, not TcMovimiento) with sucursal, numero and
    // letra. The line on the header's own CUENTA is left out, so only the payment lines remain.
    void pagos() {
        std::string sql;
        if (!m.paso([&] {
                sql = "SELECT CUENTA, MA_CUENTAS.DESCRIPCION,NROCOMPROBANTEBANCARIO,V_TA_BANCOS.IDBANCO, "
                      "V_TA_BANCOS.DESCRIPCION AS DESCRIPCIONBANCO, VENCIMIENTO,[DEBE-HABER],IMPORTE  from MV_ASIENTOS "
                      " with(nolock) left join MA_CUENTAS on MA_CUENTAS.Codigo = MV_ASIENTOS.Cuenta left join "
                      "V_TA_BANCOS on V_TA_BANCOS.IdBanco = MV_ASIENTOS.IdBanco Where TC=" +
                      Sql(TcCatalogo(d.tc)) + " and SUCURSAL=" + Sql(sucursal4()) + " and NUMERO=" + Sql(numero8()) +
                      " and LETRA=" + Sql(d.letra) + "and cuenta <> " + Sql(TextoValor(campo("CUENTA")));
            }))
            return;
        // Six titles for the six cells each row writes; the fifth, over DEBE-HABER, has no title.
        const std::string encabezado =
            std::string(kSeccion) + "<FONT SIZE=1 FACE=' Times New Roman '><B>DETALLES DEL PAGO </B>" +
            std::string(kTablaDetalle) + "<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>MEDIO DE PAGO</TD>" +
            "<TD CLASS=TableCABDetalle>NUMERO</TD>" + "<TD CLASS=TableCABDetalle >BANCO</TD>" +
            "<TD CLASS=TableCABDetalle >VENCIMIENTO</TD>" + "<TD CLASS=TableCABDetalle ALIGN=RIGHT ></TD>" +
            "<TD CLASS=TableCABDetalle ALIGN =RIGHT >IMPORTE</TD>" + "</TR>";
        tabla(consulta(sql), encabezado, [&](ado::Recordset& r) {
            // The column is bracketed as [DEBE-HABER] in the query because of the hyphen, but read
            // here by its plain name.
            return "<TD CLASS=TableRowdETALLE>" + HtmlTexto(TextoCampo(r, "CUENTA") + " - " + TextoCampo(r, "DESCRIPCION")) +
                   "</TD>" + celda(r.Fields("NROCOMPROBANTEBANCARIO").Value()) + "<TD CLASS=TableRowdETALLE>" +
                   HtmlTexto(TextoCampo(r, "IDBANCO") + " " + TextoCampo(r, "DESCRIPCIONBANCO")) + "</TD>" +
                   celda(r.Fields("VENCIMIENTO").Value()) + celda(r.Fields("DEBE-HABER").Value()) +
                   std::string(kDerecha) + Html(r.Fields("IMPORTE").Value()) + "</TD>";
        });
    }

    void afectados() {
        const std::string t = vbrt::ucase(d.tc);
        // PG, OPG and PGFP read C_MV_CPTE even when esVenta is set. For example, esVenta true with
        // tc "opg" upper-cases to OPG and picks C_MV_CPTE; any other type on the sales side picks
        // V_MV_CPTE.
        const bool compras = !d.esVenta || t == "PG" || t == "OPG" || t == "PGFP";
        const std::string T = compras ? "C_MV_CPTE" : "V_MV_CPTE";
        // The comma join is an inner join, so an application whose origin voucher is not in the
        // chosen table is not listed. IMPORTE is the origin voucher's own amount, and APLICADO is
        // the application row's amount.
        const std::string sql =
            "SELECT " + T + ".FECHA," + T +
            ".IMPORTE, MV_APLICACION.TCO_ORIGEN,MV_APLICACION.SUCURSAL_ORIGEN,MV_APLICACION.NUMERO_ORIGEN,"
            "MV_APLICACION.LETRA_ORIGEN,MV_APLICACION.IDCOMPROBANTE_ORIGEN, MV_APLICACION.IMPORTE AS APLICADO from "
            "MV_APLICACION, " +
            T + " WHERE MV_APLICACION.TCO_ORIGEN=" + T + ".TC AND MV_APLICACION.IDCOMPROBANTE_ORIGEN=" + T +
            ".IDCOMPROBANTE AND MV_APLICACION.TC=" + Sql(TcMovimiento(d.tc)) +
            " and MV_APLICACION.SUCURSAL=" + Sql(sucursal4()) + " and MV_APLICACION.NUMERO=" + Sql(numero8()) +
            " and MV_APLICACION.LETRA=" + Sql(d.letra);
        const std::string encabezado =
            std::string(kSeccion) + Fuente("COMPROBANTES AFECTADOS") + std::string(kTablaDetalle) +
            "<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>FECHA</TD>" +
            "<TD CLASS=TableCABDetalle>COMPROBANTE</TD>" +
            "<TD CLASS=TableCABDetalle ALIGN =RIGHT>IMPORTE ORIGINAL</TD>" +
            "<TD CLASS=TableCABDetalle ALIGN =RIGHT >APLICADO</TD></TR>";
        tabla(consulta(sql), encabezado, [&](ado::Recordset& r) {
            const std::string tc = TextoCampo(r, "TCO_ORIGEN");
            return celda(r.Fields("FECHA").Value()) + "<TD CLASS=TableRowdETALLE><A HREF=" +
                   EnlaceComprobante(tc, TextoCampo(r, "SUCURSAL_ORIGEN"), TextoCampo(r, "NUMERO_ORIGEN"),
                                     TextoCampo(r, "LETRA_ORIGEN")) +
                   ">" + HtmlTexto(tc + " " + TextoCampo(r, "IDCOMPROBANTE_ORIGEN")) + "</TD>" + std::string(kDerecha) +
                   Html(r.Fields("IMPORTE").Value()) + "</TD>" + std::string(kDerecha) +
                   Html(r.Fields("APLICADO").Value()) + "</TD>";
        });
    }

    void total() {
        // Closes two tables, then shows the amount as FormateaImporte gives it, followed by the
        // raw text in parentheses. The query's isnull makes the amount 0 rather than Null when the
        // voucher has none.
        lineaSi([&] {
            const std::string importe = TextoValor(campo("importe"));
            return std::string("</table></table><br><hr HEIGHT=3 NOSHADE><table  NOSHADE BORDER=0  CELLSPACING=0 "
                               "CELLPADDING=0><tr BGCOLOR=FFFFFF>") +
                   "<td class=TableCABpIE ><B> TOTAL:   </B></td>" + "<td class=TableCABpIE>" + "&nbsp;&nbsp;" +
                   HtmlTexto(Zentrax2::gUtil().FormateaImporte(importe)) + " (" + HtmlTexto(importe) + ")" +
                   "</td> </TR></TABLE>";
        });
        // The concept is the voucher's COMENTARIOS, the same field cabecera shows under
        // Observaciones.
        lineaSi([&] {
            return std::string("<table NOSHADE BORDER=0  CELLSPACING=0 CELLPADDING=0><tr BGCOLOR=FFFFFF>") +
                   "<td class=TableCABpIE ><B> EN CONCEPTO DE:   </B></td>" + "<td class=TableCABpIE>" +
                   "&nbsp;&nbsp;" + h("COMENTARIOS") + "</td> </TR></TABLE>";
        });
        // Four rows, the discounts and the three withholdings, each taken from the column
        // sqlCabecera selects for it.
        lineaSi([&] {
            const std::string valor = "<td class=TableCABpIE>&nbsp";
            return std::string("<BR><table  NOSHADE BORDER=1 CELLSPACING=0 CELLPADDING=0><tr BGCOLOR=FFFFFF>") +
                   "<td class=TableCABpIE > <B> DESCUENTOS OTORGADOS &nbsp;</B></td>" + valor + h("DESCUENTOS") +
                   "</td></TR><TR>" + "<td class=TableCABpIE> <B> RETENCION GANACIAS   </B></td>" + valor +
                   h("RETGAN_Importe") + "</td></TR><TR>" + "<td class=TableCABpIE> <B> RETENCION I. BRUTOS  </B></td>" +
                   valor + h("RETIBR_Importe") + "</td></TR><TR>" +
                   "<td class=TableCABpIE> <B> RETENCION IVA   </B></td>" + valor + h("RETIVA_Importe") +
                   "</td></TR>" + "</table> <hr HEIGHT=3 NOSHADE>";
        });
    }
};

}  // namespace

// The writer is a temporary that lives only for this call; the frame and kit stay the caller's.
void EscribePaginaRecibo(MarcoPagina& marco, const Documento& d, const clsPelq_HTM& kit) {
    EscritorRecibo(marco, d, kit).escribe();
}

// Writes into a frame built with an empty path and a fresh kit, and returns what the frame
// collected.
std::string PaginaRecibo(const Documento& d) {
    MarcoPagina marco("");
    clsPelq_HTM kit;
    EscribePaginaRecibo(marco, d, kit);
    return marco.texto();
}

}  // namespace viewers
