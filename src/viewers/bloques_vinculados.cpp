// The blocks shared by the linked-document pages (see bloques_vinculados.h).
#include "viewers/bloques_vinculados.h"

#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/text.h"
#include "viewers/clsConsCptesVtas.h"
#include "viewers/html_texto.h"
#include "viewers/marco_pagina.h"

namespace viewers {

// The branch is fitted to 4 characters and the number to 8 by the library's FormateaCodigo,
// because the applied-vouchers statement matches MV_APLICACION on those fitted forms.
std::string EscritorVinculado::sucursal4() const { return Zentrax2::gUtil().FormateaCodigo(d.sucursal, 4); }
std::string EscritorVinculado::numero8() const { return Zentrax2::gUtil().FormateaCodigo(d.numero, 8); }

// false asks the kit for the header without frames.
void EscritorVinculado::prologo(const char* titulo) { prologoYEmpresa(kit.getCabeceraHTML(titulo, false)); }

// Two sections come from MV_APLICACION: the rows keyed by this voucher's type, branch, number and
// letter (what it applies), and the rows whose origin type and voucher key are this voucher's
// (what applies to it).
void EscritorVinculado::aplicaciones(bool conCuenta, const std::string& cuentaSql) {
    // An account adds the same filter to both statements: for example cuentaSql "1101" appends "
    // and cuenta = " plus Sql("1101").
    const std::string condicion = cuentaSql.empty() ? std::string() : " and cuenta = " + Sql(cuentaSql);
    // The suffix is appended to every link of both sections, so the viewer a link opens also
    // receives the account.
    const std::string sufijo = conCuenta ? "_CUENTA_" + EnlaceParte(d.cuenta) : std::string();
    auto encabezado = [&](std::string_view titulo) {
        return std::string(kSeccion) + "<FONT SIZE=1 FACE=' Times New Roman '><B>" + std::string(titulo) +
               HtmlTexto(d.tc) + " " + HtmlTexto(d.sucursal + d.numero) + " " + HtmlTexto(d.letra) + "</B>" +
               std::string(kTablaDetalle) + "<TR VALIGN=TOP BGCOLOR=E0EFE0><TD CLASS=TableCABDetalle>TC</TD>" +
               "<TD CLASS=TableCABDetalle>COMPROBANTE</TD>" +
               "<TD CLASS=TableCABDetalle ALIGN =RIGHT >IMPORTE</TD></TR>";
    };
    // The field names are passed in because the two statements name the same columns differently;
    // the type and the voucher id cells both link to the same voucher, and the amount is
    // right-aligned.
    auto fila = [&](ado::Recordset& r, const char* tc, const char* suc, const char* num, const char* let,
                    const char* id) {
        const std::string t = TextoCampo(r, tc);
        const std::string apertura = "<TD CLASS=TableRowdETALLE><A HREF=" +
                                     EnlaceComprobante(t, TextoCampo(r, suc), TextoCampo(r, num), TextoCampo(r, let)) + sufijo +
                                     ">";
        return apertura + HtmlTexto(t) + "</TD>" + apertura + Html(r.Fields(id).Value()) + "</TD>" +
               std::string(kDerecha) + Html(r.Fields("IMPORTE").Value()) + "</TD>";
    };
    // This statement matches on the fitted branch and number, while the next one matches on
    // clave(), the key as received.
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
    // The type is uppercased first, so "oc" also gets the reception reports.
    if (vbrt::ucase(d.tc) == "OC") tablaRecepcion();
}

}  // namespace viewers
