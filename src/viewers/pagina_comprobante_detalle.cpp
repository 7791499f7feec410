// The voucher page: items, tasks and remarks; the vouchers it applies and
// that apply it; the work order; and for which vouchers the common blocks
// write the reception reports and the action history.
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/text.h"
#include "viewers/html_texto.h"
#include "viewers/marco_pagina.h"
#include "viewers/pagina_comprobante_detail.h"

namespace viewers {

namespace {
// Upper-cases only the voucher type, so tipo must already be in upper case: esTipo("rm", "RM") is
// true, while esTipo("RM", "rm") is false.
bool esTipo(std::string_view tc, std::string_view tipo) { return vbrt::ucase(tc) == tipo; }
}  // namespace

// The sales side reads V_MV_CPTEInsumos, with the extra IMPORTEDTO column, and also narrows by
// idcomplemento. The purchase side reads C_mv_CPTEInsumos by type and id only. Because the text is
// built inside paso, a false result leaves out just this section and the page goes on.
void EscritorComprobante::insumos() {
    const bool v = c.esVenta;
    std::string sql;
    if (!m.paso([&] {
            sql = v ? "SELECT IDARTICULO,DESCRIPCION,IDUNIDAD,CANTIDAD,IMPORTE,TOTAL,IMPORTEDTO from V_MV_CPTEInsumos  "
                      "with(nolock) WHERE TC=" + Sql(TcMovimiento(c.tc)) + " and idcomprobante=" +
                          Sql(c.idComprobante()) + " and idcomplemento=" + complemento()
                    : "SELECT IDARTICULO,DESCRIPCION,IDUNIDAD,CANTIDAD,IMPORTE,TOTAL from C_mv_CPTEInsumos  "
                      "with(nolock) WHERE TC=" + Sql(TcMovimiento(c.tc)) + " and idcomprobante=" +
                          Sql(c.idComprobante());
        }))
        return;
    // v goes to both the header and each row, so they are built for the same side as the query.
    tabla(consulta(sql), EncabezadoInsumos(v), [&](ado::Recordset& r) { return FilaInsumo(r, v); });
}

// Both sides select the same five columns. Only the view and the sales-only idcomplemento filter
// differ, as in observaciones below.
void EscritorComprobante::tareas() {
    const bool v = c.esVenta;
    std::string sql;
    if (!m.paso([&] {
            sql = std::string("SELECT IDTAREA,DESCRIPCION,HORAS,VALORHORA,TOTAL") +
                  (v ? " from V_MV_CPTETareas  with(nolock) WHERE TC=" : " from C_mv_CPTETareas  with(nolock) WHERE TC=") +
                  Sql(TcMovimiento(c.tc)) + " and idcomprobante=" + Sql(c.idComprobante()) +
                  (v ? " and idcomplemento=" + complemento() : "");
        }))
        return;
    tabla(consulta(sql), EncabezadoTareas(), FilaTarea);
}

void EscritorComprobante::observaciones() {
    const bool v = c.esVenta;
    std::string sql;
    if (!m.paso([&] {
            sql = std::string("SELECT TIPO_OBS,OBSERVACION,IMPORTE") +
                  (v ? " from V_MV_CPTE_Observ  with(nolock) WHERE TC=" : " from C_mv_CPTE_Observ  with(nolock) WHERE TC=") +
                  Sql(TcMovimiento(c.tc)) + " and idcomprobante=" + Sql(c.idComprobante()) +
                  (v ? " and idcomplemento=" + complemento() : "");
        }))
        return;
    tabla(consulta(sql), EncabezadoObservaciones(), FilaObservacion);
}

namespace {
// The caption line of the document tables.
std::string encabezadoDocumentos(std::string_view titulo, const Comprobante& c) {
    // The title runs straight into the voucher's type, then sucursal and numero joined with no
    // gap, then letra. For example, "COMPROBANTES APLICADOS POR " with FC, 0001, 00000123 and A
    // gives "COMPROBANTES APLICADOS POR FC 000100000123 A". Its four column titles set how many
    // cells each row builder must write.
    return std::string(kSeccion) + "<FONT SIZE=1 FACE=' Times New Roman '><B>" + std::string(titulo) +
           HtmlTexto(c.tc) + " " + HtmlTexto(c.sucursal + c.numero) + " " + HtmlTexto(c.letra) + "</B>" +
           std::string(kTablaDetalle) + "<TR VALIGN=TOP BGCOLOR=E0EFE0><TD CLASS=TableCABDetalle>TC</TD>" +
           "<TD CLASS=TableCABDetalle>COMPROBANTE</TD>" + "<TD CLASS=TableCABDetalle>RECIBO</TD>" +
           "<TD CLASS=TableCABDetalle ALIGN =RIGHT >IMPORTE</TD></TR>";
}
// Every cell of a row is built with the same link, so any of them opens the linked voucher.
std::string celdaEnlace(const std::string& enlace, const std::string& texto) {
    return "<TD CLASS=TableRowdETALLE><A HREF=" + enlace + ">" + texto + "</TD>";
}
// Joins the printed type and number with one space and escapes the joined text once: RC and
// 000100000045 read as "RC 000100000045".
std::string recibo(ado::Recordset& r) {
    const auto& u = Zentrax2::gUtil();
    return HtmlTexto(TextoValor(u.ValorCampo(r.Fields("TC_PRINT").Value())) + " " +
                     TextoValor(u.ValorCampo(r.Fields("IDCOMPROBANTE_PRINT").Value())));
}
}  // namespace

// Lists the vouchers this one applies. These are the MV_APLICACION rows where it is the applying
// side, found by type, sucursal, numero and letra rather than by its id. sucursal and numero are
// passed through FormateaCodigo with 4 and 8.
void EscritorComprobante::aplicados() {
    const auto& u = Zentrax2::gUtil();
    const std::string sql =
        "SELECT TCO_ORIGEN,SUCURSAL_ORIGEN,NUMERO_ORIGEN,LETRA_ORIGEN,IDCOMPROBANTE_ORIGEN, IMPORTE, TC_PRINT, "
        "IDCOMPROBANTE_PRINT  from MV_APLICACION  with(nolock) WHERE TC=" +
        Sql(TcMovimiento(c.tc)) + " and SUCURSAL=" + Sql(u.FormateaCodigo(c.sucursal, 4)) +
        " and NUMERO=" + Sql(u.FormateaCodigo(c.numero, 8)) + " and LETRA=" + Sql(c.letra);
    tabla(consulta(sql), encabezadoDocumentos("COMPROBANTES APLICADOS POR ", c), [&](ado::Recordset& r) {
        const std::string tc = TextoCampo(r, "TCO_ORIGEN");
        const std::string enlace =
            EnlaceComprobante(tc, TextoCampo(r, "SUCURSAL_ORIGEN"), TextoCampo(r, "NUMERO_ORIGEN"), TextoCampo(r, "LETRA_ORIGEN"));
        // An origin of type RM shows " -- " in the amount cell instead of its IMPORTE. The
        // comparison is on the upper-cased type, so rm counts too.
        return celdaEnlace(enlace, HtmlTexto(tc)) + celdaEnlace(enlace, Html(r.Fields("IDCOMPROBANTE_ORIGEN").Value())) +
               celdaEnlace(enlace, recibo(r)) +
               (esTipo(tc, "RM") ? std::string(kDerecha) + " -- </TD>" : CeldaDerecha(r.Fields("IMPORTE").Value()));
    });
}

// The reverse direction: rows whose origin is this voucher, matched by its id. Every row shows its
// amount, RM included.
void EscritorComprobante::aplicantes() {
    const std::string sql =
        "SELECT TC,sucursal,numero,letra,IDCOMPROBANTE, IMPORTE, TC_PRINT, IDCOMPROBANTE_PRINT from MV_Aplicacion  "
        "with(nolock) WHERE TCo_origen=" +
        Sql(TcMovimiento(c.tc)) + " and idcomprobante_origen=" + Sql(c.idComprobante());
    tabla(consulta(sql), encabezadoDocumentos("COMPROBANTES QUE APLICAN A ", c), [&](ado::Recordset& r) {
        const std::string tc = TextoCampo(r, "TC");
        const std::string enlace =
            EnlaceComprobante(tc, TextoCampo(r, "SUCURSAL"), TextoCampo(r, "NUMERO"), TextoCampo(r, "LETRA"));
        return celdaEnlace(enlace, HtmlTexto(tc)) + celdaEnlace(enlace, Html(r.Fields("IDCOMPROBANTE").Value())) +
               celdaEnlace(enlace, recibo(r)) + CeldaDerecha(r.Fields("IMPORTE").Value());
    });
}

void EscritorComprobante::ordenDeTrabajo() {
    // Only PR vouchers have this block. The query reads V_MV_CPTE whatever c.esVenta says, and
    // only its first row is used.
    if (!esTipo(c.tc, "PR")) return;
    auto rs = consulta("SELECT * FROM V_MV_CPTE WHERE TC = " + Sql(TcMovimiento(c.tc)) +
                       " AND IDCOMPROBANTE = " + Sql(c.idComprobante()));
    if (!rs) return;
    vbrt::Variant orden, importe;
    if (!m.paso([&] {
            if (rs->Eof()) return;
            orden = rs->Fields("NROORDENDETRABAJO").Value();
            importe = rs->Fields("IMPORTE").Value();
        }))
        return;
    // A row whose order number is Null or Empty writes nothing, not even the caption.
    if (orden.isNull() || orden.isEmpty()) return;
    m.linea(encabezadoDocumentos("COMPROBANTES QUE APLICAN A ", c));
    const std::string nro = TextoValor(orden);
    // The opening stops before the closing > of the link, so each of the three cells adds its own
    // text. An order number 000100000123A is split into 0001, 00000123 and A (characters 1 to 4, 5
    // to 12, and 13) for EnlaceComprobante.
    const std::string apertura =
        "<TD CLASS=TableRowdETALLE><A HREF=" +
        EnlaceComprobante("OT", vbrt::mid(nro, 1, 4), vbrt::mid(nro, 5, 8), vbrt::mid(nro, 13, 1));
    m.linea("<TR VALIGN=TOP>" + apertura + ">OT</TD>" + apertura + ">" + HtmlTexto(nro) + "</TD>" + apertura +
            ">OT " + HtmlTexto(nro) + "</TD>" + CeldaDerecha(importe) + "</TR>");
}

void EscritorComprobante::informesRecepcion() {
    // Only OC and RM vouchers get the reception reports; the table itself comes from the common
    // blocks.
    if (esTipo(c.tc, "OC") || esTipo(c.tc, "RM")) tablaRecepcion();
}

void EscritorComprobante::historial() {
    std::string sql;
    // The side follows c.esVenta. The third argument is fixed at true here, where the stock page
    // passes !d.esVenta.
    if (!m.paso([&] { sql = sqlHistorial("TIPO_ACCION, FECHAHORA, USUARIO, PC, SYSTEMUSER", c.esVenta, true); }))
        return;
    // This class's no-argument historial hides the base overload that takes the SQL, so the base
    // call must be qualified to be found.
    EscritorPagina::historial(sql);
}

}  // namespace viewers
