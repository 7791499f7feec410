// The steps and fragments the page writers share (see escritor_pagina.h).
#include "viewers/escritor_pagina.h"

#include "data/DB_Dll.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/format.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "startup/ModGlobal.h"
#include "viewers/html_texto.h"

namespace viewers {

std::string TextoCampo(ado::Recordset& r, const char* nombre) { return TextoValor(r.Fields(nombre).Value()); }

std::string Recortado(const vbrt::Variant& v) { return HtmlTexto(vbrt::trim(TextoValor(v))); }

std::string CeldaDerecha(const vbrt::Variant& v) { return std::string(kDerecha) + Html(v) + "</TD>"; }

// The first row is not checked for Eof, so callers must pass a recordset standing on a row (tabla
// checks this first).
void EscribeFilas(MarcoPagina& m, ado::Recordset& rs, const std::function<std::string(ado::Recordset&)>& fila,
                  std::string_view antes, bool conEventos) {
    bool fin = false;
    while (!fin && !m.abandonado()) {
        if (conEventos) vbrt::doEvents();
        std::string l;
        // A row whose build step fails is left out, yet the loop still moves past it.
        if (m.paso([&] { l = fila(rs); })) {
            if (!antes.empty()) m.linea(antes);
            m.linea(l);
        }
        // Ending the loop when the move fails stops it from retrying the same row forever;
        // "</TABLE>" is written even when the page was abandoned.
        if (!m.paso([&] {
                rs.MoveNext();
                fin = rs.Eof();
            }))
            fin = true;
    }
    m.linea("</TABLE>");
}

std::string EncabezadoInsumos(bool venta) {
    return std::string(kSeccion) + Fuente("INSUMOS") + std::string(kTablaDetalle) +
           "<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>CODIGO</TD>" +
           "<TD CLASS=TableCABDetalle>DESCRIPCION</TD>" + "<TD CLASS=TableCABDetalle >UNIDAD</TD>" +
           "<TD CLASS=TableCABDetalle ALIGN=right >CANTIDAD</TD>" +
           "<TD CLASS=TableCABDetalle ALIGN=RIGHT >IMPORTE</TD>" +
           (venta ? "<TD CLASS=TableCABDetalle ALIGN=RIGHT >DTO</TD>" : "") +
           "<TD CLASS=TableCABDetalle ALIGN=RIGHT >TOTAL</TD></TR>";
}

// Each column is appended straight into s, so no temporary strings are joined as in the other row
// builders.
std::string FilaInsumo(ado::Recordset& r, bool venta) {
    // The longest section: its row is built in one buffer.
    std::string s;
    s.reserve(512);
    // Sales and other rows differ only in the spaces around the code cell; the cells and their
    // order are the same except for the discount.
    s += venta ? "<TD CLASS=TableROWDetalle>   <font color=BLACK>" : "<TD CLASS=TableROWDetalle>  <font color=BLACK>";
    AgregaHtml(s, vbrt::trim(TextoValor(r.Fields("IDARTICULO").Value())));
    s += venta ? "</TD>" : " </TD>";
    s += "<TD CLASS=TableROWDetalle> <font color=BLACK>";
    AgregaHtml(s, vbrt::trim(TextoValor(r.Fields("DESCRIPCION").Value())));
    s += " </TD><TD CLASS=TableROWDetalle>";
    AgregaValorHtml(s, r.Fields("IDUNIDAD").Value());
    s += "</TD>";
    // Each numeric column gets a right-aligned cell; the discount is inserted between IMPORTE and
    // TOTAL only on sales, matching EncabezadoInsumos.
    auto derecha = [&](const char* columna) {
        s += kDerecha;
        AgregaValorHtml(s, r.Fields(columna).Value());
        s += "</TD>";
    };
    derecha("CANTIDAD");
    derecha("IMPORTE");
    if (venta) derecha("IMPORTEDTO");
    derecha("TOTAL");
    return s;
}

std::string EncabezadoTareas() {
    return std::string(kSeccion) + Fuente("TAREAS") + std::string(kTablaDetalle) +
           "<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>CODIGO</TD>" +
           "<TD CLASS=TableCABDetalle>DESCRIPCION</TD>" + "<TD CLASS=TableCABDetalle ALIGN=RIGHT >HORAS</TD>" +
           "<TD CLASS=TableCABDetalle ALIGN=RIGHT >VALOR</TD>" +
           "<TD CLASS=TableCABDetalle ALIGN=RIGHT >TOTAL</TD></TR>";
}

std::string FilaTarea(ado::Recordset& r) {
    // Hours are stored as minutes; a task without them leaves its cell empty.
    const vbrt::Variant minutos = r.Fields("HORAS").Value();
    // Example: 90 minutes gives 1.5, formatted "1.50"; a Null or Empty value gives an empty cell
    // instead of a conversion.
    const std::string horas =
        minutos.isNull() || minutos.isEmpty() ? std::string() : vbrt::format(vbrt::cdbl(minutos) / 60.0, "0.00");
    return "<TD CLASS=TableROWDetalle>   " + Recortado(r.Fields("IDTAREA").Value()) + " </TD>" +
           "<TD CLASS=TableROWDetalle> " + Recortado(r.Fields("DESCRIPCION").Value()) + " </TD>" +
           std::string(kDerecha) + horas + "</TD>" + CeldaDerecha(r.Fields("VALORHORA").Value()) +
           CeldaDerecha(r.Fields("TOTAL").Value());
}

std::string EncabezadoObservaciones() {
    return std::string(kSeccion) + Fuente("OBSERVACIONES") + std::string(kTablaDetalle) +
           "<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>TIPO</TD>" +
           "<TD CLASS=TableCABDetalle>OBSERVACIONES</TD>" +
           "<TD CLASS=TableCABDetalle ALIGN =RIGHT >IMPORTE</TD></TR>";
}

std::string FilaObservacion(ado::Recordset& r) {
    return "<TD CLASS=TableROWDetalle>  " + Recortado(r.Fields("TIPO_OBS").Value()) + " </TD>" +
           "<TD CLASS=TableROWDetalle>" + Html(r.Fields("OBSERVACION").Value()) + "</TD>" +
           CeldaDerecha(r.Fields("IMPORTE").Value());
}

// Reads from cab, so every caller needs leeCabecera to have found the document first.
vbrt::Variant EscritorPagina::campo(std::string_view nombre) const { return cab->Fields(nombre).Value(); }

std::string EscritorPagina::h(std::string_view nombre) const { return Html(campo(nombre)); }

// sqlHistorial uses this when it filters by complement, so that path also needs the header row.
std::string EscritorPagina::complemento() const { return TextoValor(campo("IDCOMPLEMENTO")); }

ado::RecordsetPtr EscritorPagina::consulta(const std::string& sql) {
    ado::RecordsetPtr rs;
    // The recordset is reset inside the step, so a failed attempt leaves rs null and the caller
    // gets nullptr rather than a half-open result.
    if (!m.paso([&] {
            rs.reset();
            gDB().AbrirRecordset(sql, rs);
            (void)rs->Eof();  // a failed query raises here, inside the step
        }))
        return nullptr;
    return rs;
}

bool EscritorPagina::leeCabecera(const std::string& sql) {
    auto rs = consulta(sql);
    bool hay = false;
    // cab is replaced only when a row exists; the result is also false when the page was
    // abandoned, even after a row was found.
    m.paso([&] { hay = rs && !rs->Eof(); });
    if (hay) cab = rs;
    return hay && !m.abandonado();
}

// Building and writing are split so that a failed build writes nothing, not a partial line.
void EscritorPagina::lineaSi(const std::function<std::string()>& arma) {
    std::string l;
    if (m.paso([&] { l = arma(); })) m.linea(l);
}

void EscritorPagina::prologoYEmpresa(const std::string& cabeceraHtml) {
    m.abre(cabeceraHtml);
    std::string empresa;
    // A blank company name becomes one space to keep the cell from being empty; a failed read
    // leaves the name empty and the block is still written.
    if (!m.paso([&] {
            empresa = ModGlobal::Cfg("NOMBRE");
            if (empresa.empty()) empresa = " ";
        }))
        empresa.clear();
    m.linea(std::string(kTablaDetalle) + "<TR VALIGN=TOP>" +
            "<TD COLSPAN=40 ROWSPAN=2 NOWRAP><FONT SIZE=4 COLOR=0000FF FACE=' Times New Roman '><B><I>" +
            HtmlTexto(empresa) + "</I></B></FONT></TD> " + "<TD COLSPAN=15> </TD>" +
            "<TD COLSPAN=10><FONT SIZE=1 FACE=' Times New Roman'><I>Fecha</I></FONT></TD>" + "<TD> </TD> " +
            "<TD COLSPAN=7 NOWRAP><FONT SIZE=2 FACE=' Times New Roman'><I>" + vbrt::cstr(vbrt::today()) +
            "</I></FONT></TD> " + "</TR> " + "<TR VALIGN=TOP> " + "</TR> </TABLE>");
}

void EscritorPagina::titulo(bool catalogoVentas, bool quedaAbierta) {
    // The catalogue is chosen by catalogoVentas, and the type is looked up through TcCatalogo, not
    // as doc.tc stands.
    auto rs = consulta(std::string("SELECT DESCRIPCION FROM ") + (catalogoVentas ? "V_TA_CPTE" : "TA_COMPROBANTES") +
                       "  with(nolock) WHERE CODIGO=" + Sql(TcCatalogo(doc.tc)));
    const std::string inicio = std::string(kTablaDetalle) +
                               "<TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD></TR>" +
                               "<TR VALIGN=TOP><TD ALIGN=CENTER COLSPAN=76 ROWSPAN=2><FONT SIZE=4 FACE=' Times New "
                               "Roman '><B><I><U>";
    const std::string cierre = std::string("</U></I></B></FONT></TD>") +
                               "</TR><TR VALIGN=TOP></TR><TR VALIGN=TOP BGCOLOR=E8E8E8>" +
                               "<TD ALIGN=CENTER COLSPAN=76><FONT SIZE=2 FACE=' Garamond '>(Detallado)</FONT></TD>";
    const std::string abierta = std::string("<TD><FONT SIZE=1>&nbsp;</FONT></TD></TR><TR VALIGN=TOP><TD COLSPAN=77>"
                                            "<FONT SIZE=1>&nbsp;</FONT></TD>") +
                                "</TR><TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD></TR>";
    // Branch and number are joined with no separator, then a space and the letter.
    const std::string identidad = HtmlTexto(doc.sucursal + doc.numero) + " " + HtmlTexto(doc.letra);
    std::string linea;
    // With a catalogue row the title shows the type's description and always leaves the table
    // open; without one it shows the raw type and closes the table unless quedaAbierta. A failed
    // step writes no title line.
    if (!m.paso([&] {
            if (rs && !rs->Eof())
                linea = inicio + Html(rs->Fields("DESCRIPCION").Value()) + " - " + identidad + cierre + abierta;
            else
                linea = inicio + HtmlTexto(doc.tc) + " " + identidad + cierre + (quedaAbierta ? abierta : "</TR></TABLE>");
        }))
        return;
    m.linea(linea);
}

void EscritorPagina::clienteNombre() {
    lineaSi([&] {
        return "<TABLE><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5>" + std::string("<B>Sr/s.:</B></TD>") +
               "<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>" + h("NOMBRE") + "</TD>" +
               "<TD> </TD><TD class=TableCabeceraValor COLSPAN=10 NOWRAP>" + h("CUENTA") + "</TD>" +
               "<TD> </TD><TD class=TableCabeceraValor COLSPAN=14>" + "<B>" + HtmlTexto(doc.tc) + " " +
               HtmlTexto(doc.idComprobante()) + "</B></TD>";
    });
    // The complement cell is a step of its own, so a failure there still leaves the name line
    // written; it holds IDCOMPLEMENTO on sales and is empty otherwise.
    lineaSi([&] {
        return "<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP>" + (doc.esVenta ? h("IDCOMPLEMENTO") : "") +
               "</TD></TR>";
    });
}

void EscritorPagina::clienteDomicilio() {
    lineaSi([&] {
        return "<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=8>" + std::string("<B>Domicilio:</B></TD>") +
               "<TD  class=TableCabeceravalor COLSPAN=27 NOWRAP>" + h("DOMICILIO") + "</TD>" +
               "</TR><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=8>" + "<B>Localidad:</B></TD>" +
               "<TD class=TableCabeceravalor COLSPAN=27 NOWRAP>" + h("LOCALIDAD") + "</TD>" +
               "<TD  COLSPAN=4> </TD><TD class=TableCabeceraCaption COLSPAN=5>" + "<B>Cp.</B></TD>" +
               "<TD class=TableCabeceraValor COLSPAN=4 NOWRAP>" + h("CODIGOPOSTAL") + "</TD>" +
               "<TD COLSPAN=3> </TD><TD class=TableCabeceraCaption COLSPAN=11>" + "<B>Fecha:</B></TD>" +
               "<TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=5 NOWRAP>" + h("FECHA") + "</TD></TR>";
    });
}

// On sales the vehicle lines follow; otherwise only the row is closed. The table's end is written
// in both cases.
void EscritorPagina::clienteVehiculo() {
    if (doc.esVenta) {
        lineaSi([&] {
            return "<TD class=TableCabeceraCaption COLSPAN=7><B><I>Inicio</I></B></TD>" +
                   std::string("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=10 NOWRAP>") +
                   h("FECHAESTINICIO") + "</FONT></TD></TR>";
        });
        lineaSi([&] {
            return "<TR VALIGN=TOP>" + std::string("<TD class=TableCabeceraCaption COLSPAN=7><B>Matrícula:</B></TD>") +
                   "<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=17>" + h("MATRICULA") + " </TD>" +
                   "<TD class=TableCabeceraCaption COLSPAN=6><B>Modelo:</B></TD>" +
                   "<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=6>" + h("MODELO") + "</TD>" +
                   "<TD class=TableCabeceraCaption COLSPAN=4><B>Serie:</B></TD>" +
                   "<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=10>" + h("SERIE") + "</TD>" +
                   "<TD class=TableCabeceraCaption COLSPAN=7><B>Vence:</B></TD>" +
                   "<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=9 NOWRAP>" + h("FECHAESTFIN") +
                   "</TD></TR> ";
        });
    } else {
        m.linea("</TR>");
    }
    m.linea("</TABLE>");
}

void EscritorPagina::tablaRecepcion() {
    const std::string sql =
        "SELECT V_MV_STOCK.FECHA, V_MV_STOCK.TC,V_MV_STOCK.IDCOMPROBANTE from V_MV_STOCK  with(nolock) WHERE "
        "V_MV_STOCK.TC_ORIGEN=" +
        Sql(TcMovimiento(doc.tc)) + " and V_MV_STOCK.IDCOMPROBANTE_ORIGEN=" + Sql(doc.idComprobante()) + " AND SECUENCIA = 1";
    const std::string encabezado = std::string(kSeccion) + Fuente("INFORMES DE RECEPCION") +
                                   std::string(kTablaDetalle) +
                                   "<TR VALIGN=TOP BGCOLOR=E0EFE0><TD CLASS=TableCABDetalle>FECHA</TD>" +
                                   "<TD CLASS=TableCABDetalle>COMPROBANTE</TD>" +
                                   "<TD CLASS=TableCABDetalle ALIGN =RIGHT>IMPORTE</TD>";
    tabla(consulta(sql), encabezado, [&](ado::Recordset& r) {
        const std::string tc = TextoCampo(r, "TC");
        const std::string id = TextoCampo(r, "IDCOMPROBANTE");
        return "<TD CLASS=TableRowdETALLE>" + Html(r.Fields("FECHA").Value()) + "</TD>" +
               "<TD CLASS=TableRowdETALLE><A HREF=" +
               EnlaceComprobante(tc, vbrt::mid(id, 1, 4), vbrt::mid(id, 5, 8), vbrt::mid(id, 13, 1)) + ">" +
               HtmlTexto(tc) + " " + HtmlTexto(id) + "</TD>";
    });
}

// complemento_ adds the filter on the header row's complement; conNolock only toggles the table
// hint.
std::string EscritorPagina::sqlHistorial(std::string_view columnas, bool complemento_, bool conNolock) const {
    return "SELECT " + std::string(columnas) + " from V_MV_CPTEACCIONES" + (conNolock ? "  with(nolock)" : "") +
           " WHERE TC=" + Sql(TcCatalogo(doc.tc)) + " and IDCOMPROBANTE=" + Sql(doc.idComprobante()) +
           (complemento_ ? " AND IDCOMPLEMENTO=" + Sql(complemento()) : std::string());
}

void EscritorPagina::historial(const std::string& sql) {
    const std::string encabezado =
        "<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61></TABLE><br><FONT SIZE=1 FACE=' Times New "
        "Roman '>" +
        std::string("<B>HISTORIAL DE ACCIONES</B>") + std::string(kTablaDetalle) + "<TR VALIGN=TOP BGCOLOR=E0EFE0>" +
        "<TD CLASS=TableCABDetalle>TIPO ACCION</TD>" + "<TD CLASS=TableCABDetalle>COMENTARIO</TD>" +
        "<TD CLASS=TableCABDetalle>FECHA HORA</TD>" + "<TD CLASS=TableCABDetalle>USUARIO</TD>" +
        "<TD CLASS=TableCABDetalle>PC</TD></TR>";
    tabla(consulta(sql), encabezado, [&](ado::Recordset& r) {
        const std::string tipo = TextoCampo(r, "TIPO_ACCION");
        const std::string t = vbrt::ucase(tipo);
        std::string_view accion = tipo;
        // The action code is compared in upper case, so "a" also shows ALTA; any other code is
        // shown as stored.
        if (t == "A") accion = "ALTA";
        else if (t == "B") accion = "BAJA";
        else if (t == "M") accion = "MODIFICACION";
        std::string l;
        l.reserve(256);
        // Every cell is appended into l, which is reserved up front, between the same opening and
        // closing tags.
        auto celda = [&](auto&& agrega) {
            l += "<TD CLASS=TableRowDetalle>";
            agrega();
            l += "</TD>";
        };
        celda([&] { AgregaHtml(l, accion); });
        // The four columns follow the action cell in this fixed order, which must stay in step
        // with the heading's columns.
        for (const char* columna : {"SYSTEMUSER", "FECHAHORA", "USUARIO", "PC"})
            celda([&] { AgregaValorHtml(l, r.Fields(columna).Value()); });
        return l;
    });
}

void EscritorPagina::unidadNegocio() {
    lineaSi([&] {
        return "<br> <HR NOSHADE> <font size=2 FACE=' Tahoma ' color=ff000e><b>  Unidad de negocio:  " +
               h("unegocio") + " - " + h("unegociodescripcion") + "</b></font>";
    });
}

// cierre is skipped when empty, so callers that close their own tables pass nothing.
void EscritorPagina::finDePagina(std::string_view cierre, bool enlaceAsiento, std::string_view colaEnlace) {
    if (!cierre.empty()) m.linea(cierre);
    // The link is written in the "_VER_ASIENTOTC_" ... "_LETRA_" form that LeeEnlace reads;
    // colaEnlace lets a page add the "_CABCUENTA_" piece.
    if (enlaceAsiento)
        m.linea("<br> <HR NOSHADE> <A HREF=_VER_ASIENTOTC_" + EnlaceParte(doc.tc) + "_SUCURSAL_" +
                EnlaceParte(doc.sucursal) + "_NUMERO_" + EnlaceParte(doc.numero) + "_LETRA_" + EnlaceParte(doc.letra) +
                std::string(colaEnlace) +
                "> [VER ASIENTO] <HR NOSHADE>");
    // termina ends the page in every case, with or without the entry link.
    m.termina("</body></html>");
}

}  // namespace viewers
