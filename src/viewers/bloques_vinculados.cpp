// The blocks shared by the linked-document pages (see bloques_vinculados.h).
#include "viewers/bloques_vinculados.h"

#include "data/DB_Dll.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/text.h"
#include "startup/ModGlobal.h"
#include "viewers/clsConsCptesVtas.h"
#include "viewers/html_texto.h"
#include "viewers/marco_pagina.h"

namespace viewers {

std::string EscritorVinculado::sucursal4() const { return Zentrax2::gUtil().FormateaCodigo(d.sucursal, 4); }
std::string EscritorVinculado::numero8() const { return Zentrax2::gUtil().FormateaCodigo(d.numero, 8); }

void EscritorVinculado::prologo(const char* titulo) {
    m.abre(kit.getCabeceraHTML(titulo, false));
    std::string empresa;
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

void EscritorVinculado::titulo(bool catalogoVentas, bool quedaAbierta) {
    auto rs = consulta(std::string("SELECT DESCRIPCION FROM ") + (catalogoVentas ? "V_TA_CPTE" : "TA_COMPROBANTES") +
                       "  with(nolock) WHERE CODIGO=" + Sql(TcCatalogo(d.tc)));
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
    const std::string identidad = HtmlTexto(d.sucursal + d.numero) + " " + HtmlTexto(d.letra);
    std::string linea;
    if (!m.paso([&] {
            if (rs && !rs->Eof())
                linea = inicio + Html(rs->Fields("DESCRIPCION").Value()) + " - " + identidad + cierre + abierta;
            else
                linea = inicio + HtmlTexto(d.tc) + " " + identidad + cierre + (quedaAbierta ? abierta : "</TR></TABLE>");
        }))
        return;
    m.linea(linea);
}

void EscritorVinculado::aplicaciones(bool conCuenta, const std::string& cuentaSql) {
    const std::string condicion = cuentaSql.empty() ? std::string() : " and cuenta = " + Sql(cuentaSql);
    const std::string sufijo = conCuenta ? "_CUENTA_" + EnlaceParte(d.cuenta) : std::string();
    auto encabezado = [&](std::string_view titulo) {
        return std::string(kSeccion) + "<FONT SIZE=1 FACE=' Times New Roman '><B>" + std::string(titulo) +
               HtmlTexto(d.tc) + " " + HtmlTexto(d.sucursal + d.numero) + " " + HtmlTexto(d.letra) + "</B>" +
               std::string(kTablaDetalle) + "<TR VALIGN=TOP BGCOLOR=E0EFE0><TD CLASS=TableCABDetalle>TC</TD>" +
               "<TD CLASS=TableCABDetalle>COMPROBANTE</TD>" +
               "<TD CLASS=TableCABDetalle ALIGN =RIGHT >IMPORTE</TD></TR>";
    };
    auto fila = [&](ado::Recordset& r, const char* tc, const char* suc, const char* num, const char* let,
                    const char* id) {
        const std::string t = TextoCampo(r, tc);
        const std::string apertura = "<TD CLASS=TableRowdETALLE><A HREF=" +
                                     EnlaceComprobante(t, TextoCampo(r, suc), TextoCampo(r, num), TextoCampo(r, let)) + sufijo +
                                     ">";
        return apertura + HtmlTexto(t) + "</TD>" + apertura + Html(r.Fields(id).Value()) + "</TD>" +
               std::string(kDerecha) + Html(r.Fields("IMPORTE").Value()) + "</TD>";
    };
    const std::string aplicados =
        "SELECT TCO_ORIGEN,SUCURSAL_ORIGEN,NUMERO_ORIGEN,LETRA_ORIGEN,IDCOMPROBANTE_ORIGEN, IMPORTE from "
        "MV_APLICACION  with(nolock) WHERE TC=" +
        Sql(TcMovimiento(d.tc)) + " and SUCURSAL=" + Sql(sucursal4()) + " and NUMERO=" + Sql(numero8()) +
        " and LETRA=" + Sql(d.letra) + condicion;
    tabla(consulta(aplicados), encabezado("COMPROBANTES APLICADOS POR "), [&](ado::Recordset& r) {
        return fila(r, "TCO_ORIGEN", "SUCURSAL_ORIGEN", "NUMERO_ORIGEN", "LETRA_ORIGEN", "IDCOMPROBANTE_ORIGEN");
    });
    const std::string aplicantes =
        "SELECT TC,sucursal,numero,letra,IDCOMPROBANTE, IMPORTE from MV_Aplicacion  with(nolock) WHERE TCo_origen=" +
        Sql(TcMovimiento(d.tc)) + " and idcomprobante_origen=" + Sql(clave()) + condicion;
    tabla(consulta(aplicantes), encabezado("COMPROBANTES QUE APLICAN A "), [&](ado::Recordset& r) {
        return fila(r, "TC", "SUCURSAL", "NUMERO", "LETRA", "IDCOMPROBANTE");
    });
}

void EscritorVinculado::recepcion() {
    if (vbrt::ucase(d.tc) != "OC") return;
    const std::string sql =
        "SELECT V_MV_STOCK.FECHA, V_MV_STOCK.TC,V_MV_STOCK.IDCOMPROBANTE from V_MV_STOCK  with(nolock) WHERE "
        "V_MV_STOCK.TC_ORIGEN=" +
        Sql(TcMovimiento(d.tc)) + " and V_MV_STOCK.IDCOMPROBANTE_ORIGEN=" + Sql(clave()) + " AND SECUENCIA = 1";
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

std::string EscritorVinculado::sqlHistorial(std::string_view columnas, bool complemento_, bool conNolock) const {
    return "SELECT " + std::string(columnas) + " from V_MV_CPTEACCIONES" + (conNolock ? "  with(nolock)" : "") +
           " WHERE TC=" + Sql(TcCatalogo(d.tc)) + " and IDCOMPROBANTE=" + Sql(clave()) +
           (complemento_ ? " AND IDCOMPLEMENTO=" + Sql(complemento()) : std::string());
}

void EscritorVinculado::historial(const std::string& sql) {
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
        const std::string accion = t == "A" ? "ALTA" : t == "B" ? "BAJA" : t == "M" ? "MODIFICACION" : tipo;
        auto c5 = [](const std::string& valor) { return "<TD CLASS=TableRowDetalle>" + valor + "</TD>"; };
        return c5(HtmlTexto(accion)) + c5(Html(r.Fields("SYSTEMUSER").Value())) +
               c5(Html(r.Fields("FECHAHORA").Value())) + c5(Html(r.Fields("USUARIO").Value())) +
               c5(Html(r.Fields("PC").Value()));
    });
}

void EscritorVinculado::unidadNegocio() {
    lineaSi([&] {
        return "<br> <HR NOSHADE> <font size=2 FACE=' Tahoma ' color=ff000e><b>  Unidad de negocio:  " +
               h("unegocio") + " - " + h("unegociodescripcion") + "</b></font>";
    });
}

void EscritorVinculado::finDePagina(std::string_view cierre, bool enlaceAsiento, bool conCabCuenta) {
    if (!cierre.empty()) m.linea(cierre);
    if (enlaceAsiento)
        m.linea("<br> <HR NOSHADE> <A HREF=_VER_ASIENTOTC_" + EnlaceParte(d.tc) + "_SUCURSAL_" +
                EnlaceParte(d.sucursal) + "_NUMERO_" + EnlaceParte(d.numero) + "_LETRA_" + EnlaceParte(d.letra) +
                (conCabCuenta ? "_CABCUENTA_" + EnlaceParte(d.cuenta) : std::string()) +
                "> [VER ASIENTO] <HR NOSHADE>");
    m.termina("</body></html>");
}

}  // namespace viewers
