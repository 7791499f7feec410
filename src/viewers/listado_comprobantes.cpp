// The sales-voucher listing page: one row per voucher, or per voucher line
// with the line's article columns; annulled vouchers in grey rows.
#include <functional>

#include "data/DB_Dll.h"
#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/format.h"
#include "platform/runtime/text.h"
#include "viewers/escritor_pagina.h"
#include "viewers/html_texto.h"
#include "viewers/kit_paginas.h"
#include "viewers/listados.h"
#include "viewers/marco_pagina.h"

namespace viewers {

namespace {
bool comodin(const std::string& v) { return v.find('*') != std::string::npos || v.find('%') != std::string::npos; }
std::string patron(const std::string& v) { return Zentrax2::gUtil().Reemplaza(v, "*", "%"); }
}  // namespace

std::string CondicionComprobantes(const FiltroComprobantes& f) {
    std::string c;
    // c starts empty, so the first condition added opens with WHERE and each later one with AND.
    auto agrega = [&](const std::string& condicion) {
        c += (vbrt::trim(c).empty() ? " WHERE " : " AND ") + condicion;
    };
    if (!f.Fecha_Desde.empty()) agrega(" FECHA>=" + Sql(f.Fecha_Desde));
    if (!f.Fecha_Hasta.empty()) agrega("  FECHA<=" + Sql(f.Fecha_Hasta));
    // With the lines joined, the voucher's account must be named by its table
    // (the line table has an account column of its own).
    const std::string cuenta = f.ConDetalle ? "V_MV_CPTE.CUENTA" : "CUENTA";
    if (!f.Cuenta_Desde.empty()) agrega("  " + cuenta + ">=" + Sql(f.Cuenta_Desde));
    if (!f.Cuenta_Hasta.empty()) agrega("  " + cuenta + "<=" + Sql(f.Cuenta_Hasta));
    if (!f.NombreLike.empty())
        agrega(comodin(f.NombreLike) ? "  nombre like " + Sql(patron(f.NombreLike)) : "  nombre = " + Sql(f.NombreLike));
    // One type condition is always added, so the result always holds a WHERE. No type, or any of
    // PG, OPG and PGFP, lists every type except those three; any other type lists just that one.
    if (f.Tc_Origen.empty() || f.Tc_Origen == "PG" || f.Tc_Origen == "OPG" || f.Tc_Origen == "PGFP")
        agrega("  V_MV_CPTE.tc<>'PG' AND V_MV_CPTE.tc<>'OPG' AND V_MV_CPTE.tc<>'PGFP'");
    else
        agrega("  V_MV_CPTE.tc=" + Sql(f.Tc_Origen));
    if (!f.Suc_Origen.empty())
        agrega("  substring(V_MV_CPTE.IDCOMPROBANTE,1,4)=" + Sql(vbrt::format(f.Suc_Origen, "0000")));
    if (!f.Numero_Origen.empty())
        agrega(" substring(V_MV_CPTE.IDCOMPROBANTE,5,8)=" + Sql(vbrt::format(f.Numero_Origen, "00000000")));
    if (!f.Letra_Origen.empty()) agrega("  substring(V_MV_CPTE.IDCOMPROBANTE,13,1)=" + Sql(f.Letra_Origen));
    if (!f.Usuario.empty())
        agrega(comodin(f.Usuario) ? "  USUARIO like " + Sql(patron(f.Usuario)) : "  USUARIO = " + Sql(f.Usuario));
    if (!f.Vendedor.empty())
        agrega("  idvendedor = " + Sql(Zentrax2::gUtil().FormateaCodigo(vbrt::trim(f.Vendedor), 4)));
    return c;
}

std::string SentenciaComprobantes(const FiltroComprobantes& f) {
    if (!f.ConDetalle)
        return "Select fecha,TC,IDCOMPROBANTE,cuenta,nombre,idvendedor,moneda, importe = CASE TC when  'NC' THEN importe "
               "* -1 ELSE IMPORTE END , USUARIO, CONVERT(INT,V_MV_CPTE.ANULADA) AS ANULADA from V_MV_CPTE  with(nolock) " +
               CondicionComprobantes(f) +
               "  GROUP BY fecha,TC,IDCOMPROBANTE,cuenta,nombre, importe,moneda,USUARIO,V_MV_CPTE.IdVendedor,CONVERT(INT,"
               "V_MV_CPTE.ANULADA) order by FECHA,tc,idcomprobante,cuenta,nombre,USUARIO desc";
    // With detail, the LEFT OUTER JOIN keeps a voucher that has no lines as one row with Null line
    // columns. Every line quantity, cost, amount and total of an 'NC' is negated like the header
    // amount.
    return "Select fecha,V_MV_CPTE.TC,V_MV_CPTE.IDCOMPROBANTE,V_MV_CPTE.cuenta,nombre, idvendedor,moneda, importe = CASE "
           "V_MV_CPTE.TC when  'NC' THEN V_MV_CPTE.importe * -1 ELSE V_MV_CPTE.IMPORTE END  , USUARIO , "
           "CONVERT(INT,V_MV_CPTE.ANULADA) AS ANULADA, V_MV_CpteInsumos.IDARTICULO, V_MV_CpteInsumos.DESCRIPCION, "
           "V_MV_CpteInsumos.IDUNIDAD, CANTIDAD = CASE V_MV_Cpte.TC when  'NC' THEN V_MV_CpteInsumos.CANTIDAD * -1 ELSE "
           "V_MV_CpteInsumos.CANTIDAD END, "
           " COSTO = CASE V_MV_CPTE.TC when  'NC' THEN V_MV_CpteInsumos.COSTO * -1 ELSE V_MV_CpteInsumos.COSTO END, "
           " IMPORTE = CASE V_MV_CPTE.TC when  'NC' THEN V_MV_CpteInsumos.IMPORTE * -1 ELSE V_MV_CpteInsumos.IMPORTE "
           "END, TOTAL = CASE V_MV_CPTE.TC when  'NC' THEN V_MV_CpteInsumos.TOTAL * -1 ELSE V_MV_CpteInsumos.TOTAL END, "
           "V_MV_CpteInsumos.AlicIva   from V_MV_CPTE with(nolock) "
           "LEFT OUTER JOIN V_MV_CpteInsumos ON V_MV_Cpte.TC = V_MV_CpteInsumos.TC AND "
           "V_MV_Cpte.IDCOMPROBANTE = V_MV_CpteInsumos.IDCOMPROBANTE " +
           CondicionComprobantes(f) +
           "  GROUP BY fecha,V_MV_CPTE.TC,V_MV_CPTE.IDCOMPROBANTE,V_MV_CPTE.cuenta,nombre, "
           "V_MV_CPTE.importe,USUARIO, V_MV_CPTE.IdVendedor,CONVERT(INT,V_MV_CPTE.ANULADA)"
           ", V_MV_CpteInsumos.IDARTICULO,v_mv_cpte.Moneda, V_MV_CpteInsumos.DESCRIPCION, V_MV_CpteInsumos.IDUNIDAD, "
           "V_MV_CpteInsumos.CANTIDAD, "
           "V_MV_CpteInsumos.COSTO,V_MV_CpteInsumos.IMPORTE, V_MV_CpteInsumos.TOTAL, V_MV_CpteInsumos.AlicIva order by "
           "FECHA,V_MV_CPTE.tc,V_MV_CPTE.idcomprobante,V_MV_CPTE.cuenta,nombre,USUARIO desc";
}

// The title table and the caption row both listings share.
void EncabezadoListado(MarcoPagina& m, const std::string& Titulo, const std::vector<std::string>& titulos) {
    // The title is escaped here. The details table opened after it stays open for the rows, and
    // FilasListado's rows close it.
    m.linea("<TABLE Border=0 CellPadding=3 CellSpacing=0 WIDTH=100%><TR CLASS=TableTitulo><td ALIGN=center >" +
            HtmlTexto(Titulo) + "</td><TD ALIGN=right ></td></TR></TABLE>&nbsp");
    m.linea("<TABLE CLASS=TableDetalles WIDTH=100%>");
    m.linea("<TR> ");
    for (const auto& t : titulos) m.linea(t);
    m.linea("</TR>");
}

void FilasListado(MarcoPagina& m, const std::string& sql, const std::function<std::string(ado::Recordset&)>& fila,
                  bool conEventos) {
    ado::RecordsetPtr rs;
    bool hay = false;
    // The query runs as a frame step. A false from paso, or a result with no rows, ends here
    // without writing any row.
    if (!m.paso([&] {
            gDB().AbrirRecordset(sql, rs);
            hay = !rs->Eof();
        }) ||
        !hay)
        return;
    EscribeFilas(m, *rs, fila, "<TR>", conEventos);
}

std::string EscribeListadoComprobantes(const std::string& ruta, const std::string& Titulo,
                                       const FiltroComprobantes& f) {
    MarcoPagina m(ruta);
    // The prologue carries the fixed title "Pelq"; the caller's Titulo appears only in the title
    // table.
    m.abre(CabeceraHTML("Pelq", false));
    std::vector<std::string> titulos = {
        "<TD CLASS=TableCaption> Fecha </TD>",   "<TD CLASS=TableCaption> Tc</TD>",
        "<TD CLASS=TableCaption> Numero</TD>",   "<TD CLASS=TableCaption> Cuenta </TD>",
        "<TD CLASS=TableCaption> Nombre </TD>",  "<TD CLASS=TableCaption align=right> Importe </TD>",
        "<TD CLASS=TableCaption> Vendedor</TD>", "<TD CLASS=TableCaption> Usuario </TD>",
        "<TD CLASS=TableCaption> Anul </TD>",    "<TD CLASS=TableCaption> Moneda </TD>"};
    // The detail captions follow the ten voucher captions, in the order the row writes its line
    // cells.
    if (f.ConDetalle)
        for (const char* t : {"<TD CLASS=TableCaption> Articulo </TD>", "<TD CLASS=TableCaption> Descripcion </TD>",
                              "<TD CLASS=TableCaption> Unidad </TD>", "<TD CLASS=TableCaption> Cantidad </TD>",
                              "<TD CLASS=TableCaption> Importe </TD>", "<TD CLASS=TableCaption> Total </TD>",
                              "<TD CLASS=TableCaption> Alic.Iva </TD>"})
            titulos.emplace_back(t);
    EncabezadoListado(m, Titulo, titulos);

    FilasListado(
        m, SentenciaComprobantes(f),
        [&](ado::Recordset& r) {
            const auto& u = Zentrax2::gUtil();
            std::string fila;
            auto v = [&](const char* n) { return r.Fields(n).Value(); };
            // Only a definite True from the comparison marks the voucher as annulled; any other
            // outcome leaves a normal row.
            const bool anulado =
                vbrt::compare(u.ValorCampo(v("ANULADA")), vbrt::CmpOp::Eq, vbrt::Variant(int32_t(1))) ==
                vbrt::Tri::True;
            // Annulled rows use class TableRow2 and the others use TableRow3. The same choice is
            // repeated in each cell below.
            const std::string td = anulado ? "<TD CLASS=TableRow2>" : "<TD CLASS=TableRow3>";
            const std::string tc = TextoValor(v("TC"));
            const std::string id = TextoValor(v("IdComprobante"));
            // The type cell and the number cell both link to the same voucher-of-origin address.
            const std::string enlace = td + "<B><A HREF=_TCorigen_" + EnlaceParte(tc) + "_CpteOrigen_" +
                                       EnlaceParte(id) + ">";
            // Field 7 is the voucher amount carrying the 'NC' sign. It is read by position
            // because, with detail, the line amount has the same name.
            fila = td + Html(v("Fecha")) + "</TD>" + enlace + HtmlTexto(tc) + "</TD></B>" + enlace +
                   HtmlTexto(id) + "</TD></B>" + td + Html(v("Cuenta")) + "</TD>" + td + Html(v("Nombre")) +
                   "</TD>" + (anulado ? "<TD CLASS=TableRow2 align=right> " : "<TD CLASS=TableRow3 align=right> ") +
                   Html(r.Fields(7L).Value()) + "</TD>" + (anulado ? "<TD CLASS=TableRow2> " : "<TD CLASS=TableRow3> ") +
                   Html(u.ValorCampo(v("IdVendedor"))) + "</TD>" +
                   (anulado ? "<TD CLASS=TableRow2> " : "<TD CLASS=TableRow3> ") + Html(u.ValorCampo(v("Usuario"))) +
                   "</TD>" + (anulado ? "<TD CLASS=TableRow2> " : "<TD CLASS=TableRow3> ") +
                   Html(u.ValorCampo(v("Anulada"))) + "</TD>";
            // An annulled row stops after the Anul cell, with no currency and no line cells, so it
            // has fewer cells than the captions.
            if (!anulado) {
                const std::string moneda = TextoValor(u.ValorCampo(v("Moneda")));
                // The currency description is looked up in TA_MONEDAS by code, one lookup per row.
                fila += "<TD CLASS=TableRow3> " +
                        Html(gDB().DatosTabla("TA_MONEDAS", moneda, "Descripcion", "Codigo")) + "</TD>";
                if (f.ConDetalle) {
                    fila += " ";
                    auto celda = [&](const vbrt::Variant& x) { return "<TD CLASS=TableRow2>" + Html(x) + "</TD>"; };
                    // Field 15 is the line IMPORTE, taken by position for the same reason as field
                    // 7.
                    fila += celda(v("IdArticulo")) + celda(v("Descripcion")) + celda(v("IdUnidad")) +
                            celda(v("Cantidad")) + celda(r.Fields(15L).Value()) + celda(v("Total")) +
                            celda(v("AlicIVA"));
                }
            }
            fila += "</TR>";
            return fila;
        },
        true);
    // The closing line notes the highlighting. termina also writes the page file when the frame
    // created one.
    m.termina("<BR>Se resaltan los comprobantes anulado<BR></body></html>");
    return m.texto();
}

}  // namespace viewers
