// The voucher page of a sales voucher, compared line by line with the page
// format; the not-found forms.
#include <gtest/gtest.h>

#include "viewers/pagina_comprobante.h"
#include "viewers_fixture.h"

namespace {

using viewers::Comprobante;
using viewers::PaginaComprobante;

// Uses only the base data: a sales invoice FC 000100000004A with its lines, observations,
// applications and history.
class PaginaVenta : public viewtest::Base {};

// These three pieces recur in many expected lines: the section opener, the detail table tag and
// the right-aligned detail cell.
const std::string kSeccion = "<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61><br>";
const std::string kTabla = "<TABLE ALIGN=BLEEDLEFT WIDTH=100% CELLSPACING=0 CELLPADDING=0 BORDER=0>";
const std::string kDer = "<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>";

// The company line, with the stored "&" escaped to &amp;, followed by the page date.
std::string empresa() {
    return kTabla + "<TR VALIGN=TOP>" +
           "<TD COLSPAN=40 ROWSPAN=2 NOWRAP><FONT SIZE=4 COLOR=0000FF FACE=' Times New Roman '><B><I>" +
           "Distribuidora Demo &amp; Cia" + "</I></B></FONT></TD> " + "<TD COLSPAN=15> </TD>" +
           "<TD COLSPAN=10><FONT SIZE=1 FACE=' Times New Roman'><I>Fecha</I></FONT></TD>" + "<TD> </TD> " +
           "<TD COLSPAN=7 NOWRAP><FONT SIZE=2 FACE=' Times New Roman'><I>" + "12/03/2026" + "</I></FONT></TD> " +
           "</TR> " + "<TR VALIGN=TOP> " + "</TR> </TABLE>";
}

// The title text sits between tituloInicio and kTituloMedio, so the found, not-found and
// unknown-type cases share both pieces.
std::string tituloInicio() {
    return kTabla + "<TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD></TR>" +
           "<TR VALIGN=TOP><TD ALIGN=CENTER COLSPAN=76 ROWSPAN=2><FONT SIZE=4 FACE=' Times New Roman '><B><I><U>";
}
const std::string kTituloMedio = std::string("</U></I></B></FONT></TD>") +
                                 "</TR><TR VALIGN=TOP></TR><TR VALIGN=TOP BGCOLOR=E8E8E8>" +
                                 "<TD ALIGN=CENTER COLSPAN=76><FONT SIZE=2 FACE=' Garamond '>(Detallado)</FONT></TD>";

// The header of the applied and applying sections: the titulo prefix followed by the voucher's
// type, id and letter, then four column headers.
std::string documentos(const std::string& titulo) {
    return kSeccion + "<FONT SIZE=1 FACE=' Times New Roman '><B>" + titulo + "FC 000100000004 A" + "</B>" + kTabla +
           "<TR VALIGN=TOP BGCOLOR=E0EFE0><TD CLASS=TableCABDetalle>TC</TD>" +
           "<TD CLASS=TableCABDetalle>COMPROBANTE</TD>" + "<TD CLASS=TableCABDetalle>RECIBO</TD>" +
           "<TD CLASS=TableCABDetalle ALIGN =RIGHT >IMPORTE</TD></TR>";
}

// Holds one entry per page line, with entry 0 left empty because the prologue is checked by its
// parts. The worked numbers: the item is 10 at 100, less 50, giving 950; the task is 1,50 hours at
// 20, giving 30; the discount is 5% of the 1000 subtotal, 50; and the IVA is 21% of 950, 199,5.
// Decimals use commas, and the RM applied by the FC shows " -- " instead of an amount.
std::vector<std::string> paginaVentaEsperada() {
    const std::string enlaceRM = "_TC_RM_SUCURSAL_0001_NUMERO_00000009_LETRA_R";
    const std::string enlaceCB = "_TC_CB_SUCURSAL_0001_NUMERO_00000001_LETRA_X";
    // link repeats the same href in each of three cells, with different text in each.
    auto link = [](const std::string& e, const std::string& t) {
        return "<TD CLASS=TableRowdETALLE><A HREF=" + e + ">" + t + "</TD>";
    };
    // h5 writes one cell of the five-column action history.
    auto h5 = [](const std::string& v) { return "<TD CLASS=TableRowDetalle>" + v + "</TD>"; };
    return {
        "",  // the prologue, checked apart
        empresa(),
        tituloInicio() + "Factura - 000100000004 A" + kTituloMedio +
            "<TD><FONT SIZE=1>&nbsp;</FONT></TD></TR><TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD>" +
            "</TR><TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD></TR>",
        std::string("<TABLE><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5>") + "<B>Sr/s.:</B></TD>" +
            "<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>" + "Lopez &lt;Hnos&gt; &amp; Cia" +
            "</TD>" + "<TD> </TD><TD class=TableCabeceraValor COLSPAN=10 NOWRAP>" + "000108" + "</TD>" +
            "<TD> </TD><TD class=TableCabeceraValor COLSPAN=14>" + "<B>" + "FC 000100000004A" + "</B></TD>",
        "<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP>0</TD></TR>",
        std::string("<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=8>") + "<B>Domicilio:</B></TD>" +
            "<TD  class=TableCabeceravalor COLSPAN=27 NOWRAP>" + "Rivadavia 760" + "</TD>" +
            "</TR><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=8>" + "<B>Localidad:</B></TD>" +
            "<TD class=TableCabeceravalor COLSPAN=27 NOWRAP>" + "Los Alamos" + "</TD>" +
            "<TD  COLSPAN=4> </TD><TD class=TableCabeceraCaption COLSPAN=5>" + "<B>Cp.</B></TD>" +
            "<TD class=TableCabeceraValor COLSPAN=4 NOWRAP>" + "5030" + "</TD>" +
            "<TD COLSPAN=3> </TD><TD class=TableCabeceraCaption COLSPAN=11>" + "<B>Fecha:</B></TD>" +
            "<TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=5 NOWRAP>" + "05/03/2026" + "</TD></TR>",
        std::string("<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=15>") + "<B>Observaciones:</B></TD>" +
            "<TD class=TableCabeceraValor COLSPAN=1><B>" + "Cliente nuevo" + "</B></TD>" +
            "<TD class=TableCabeceraValor COLSPAN=1><B>" + "Entregar por la tarde" + "</B></TD>" +
            "</TR><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=4>" +
            "<B>Contacto:</B></TD><TD COLSPAN=3> </TD>" + "<TD class=TableCabeceraValor COLSPAN=19>" +
            "Silvia Campos" + "</TD>" + "<TD COLSPAN=8> </TD><TD class=TableCabeceraCaption COLSPAN=4>" +
            "<B>Tel:</B></TD><TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=6>" + "0351-410800" +
            "</TD><TD COLSPAN=3> </TD>",
        std::string("<TD class=TableCabeceraCaption COLSPAN=7><B><I>Inicio</I></B></TD>") +
            "<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=10 NOWRAP>" + "06/03/2026" +
            "</FONT></TD></TR>",
        std::string("<TR VALIGN=TOP>") + "<TD class=TableCabeceraCaption COLSPAN=7><B>Matrícula:</B></TD>" +
            "<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=17>" + "AB123CD" + " </TD>" +
            "<TD class=TableCabeceraCaption COLSPAN=6><B>Modelo:</B></TD>" +
            "<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=6>" + "Camion" + "</TD>" +
            "<TD class=TableCabeceraCaption COLSPAN=4><B>Serie:</B></TD>" +
            "<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=10>" + "S1" + "</TD>" +
            "<TD class=TableCabeceraCaption COLSPAN=7><B>Vence:</B></TD>" +
            "<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=9 NOWRAP>" + "07/03/2026" + "</TD></TR> ",
        "</TABLE>",
        std::string("<TABLE><TR VALIGN=TOP>") + "<TD class=TableCabeceraCaption COLSPAN=7><B>Vendedor:</B></TD>" +
            "<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=17>" + "   1" + " " + "Lucia Ferreyra" +
            " </TD>" + "<TD class=TableCabeceraCaption COLSPAN=6><B>Cond. Venta:</B></TD>" +
            "<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=6>" + "   1" + " " + "Contado" + "</TD>" +
            "</TR> </TABLE>",
        kSeccion + "<FONT SIZE=1 FACE=' Times New Roman '><B>INSUMOS</B>" + kTabla +
            "<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>CODIGO</TD>" +
            "<TD CLASS=TableCABDetalle>DESCRIPCION</TD>" + "<TD CLASS=TableCABDetalle >UNIDAD</TD>" +
            "<TD CLASS=TableCABDetalle ALIGN=right >CANTIDAD</TD>" +
            "<TD CLASS=TableCABDetalle ALIGN=RIGHT >IMPORTE</TD>" + "<TD CLASS=TableCABDetalle ALIGN=RIGHT >DTO</TD>" +
            "<TD CLASS=TableCABDetalle ALIGN=RIGHT >TOTAL</TD></TR>",
        "<TR VALIGN=TOP><TD CLASS=TableROWDetalle>   <font color=BLACK>A001</TD>"
        "<TD CLASS=TableROWDetalle> <font color=BLACK>Agua 2L </TD><TD CLASS=TableROWDetalle>UN</TD>" +
            kDer + "10</TD>" + kDer + "100</TD>" + kDer + "50</TD>" + kDer + "950</TD></TR>",
        "</TABLE>",
        kSeccion + "<FONT SIZE=1 FACE=' Times New Roman '><B>TAREAS</B>" + kTabla +
            "<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>CODIGO</TD>" +
            "<TD CLASS=TableCABDetalle>DESCRIPCION</TD>" + "<TD CLASS=TableCABDetalle ALIGN=RIGHT >HORAS</TD>" +
            "<TD CLASS=TableCABDetalle ALIGN=RIGHT >VALOR</TD>" + "<TD CLASS=TableCABDetalle ALIGN=RIGHT >TOTAL</TD></TR>",
        "<TR VALIGN=TOP><TD CLASS=TableROWDetalle>   1 </TD><TD CLASS=TableROWDetalle> Descarga </TD>" + kDer +
            "1,50</TD>" + kDer + "20</TD>" + kDer + "30</TD></TR>",
        "</TABLE>",
        kSeccion + "<FONT SIZE=1 FACE=' Times New Roman '><B>OBSERVACIONES</B>" + kTabla +
            "<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>TIPO</TD>" +
            "<TD CLASS=TableCABDetalle>OBSERVACIONES</TD>" + "<TD CLASS=TableCABDetalle ALIGN =RIGHT >IMPORTE</TD></TR>",
        "<TR VALIGN=TOP><TD CLASS=TableROWDetalle>  OB </TD><TD CLASS=TableROWDetalle>Fragil</TD>" + kDer +
            "0</TD></TR>",
        "</TABLE>",
        std::string("</table></table><br><hr HEIGHT=3 NOSHADE><table WIDTH=100% NOSHADE BORDER=0  CELLSPACING=0 "
                    "CELLPADDING=0><tr BGCOLOR=C0C0C0>") +
            "<td class=TableCABpIE > <B> SUBTOTAL:   </B></td>" + "<td class=TableCABpIE> <B> DESCUENTOS:   </B></td>" +
            "<td class=TableCABpIE> <B> IMPUESTOS:   </B></td>" + "<td class=TableCABpIE> <B> IVA:   </B></td>" +
            "<td class=TableCABpIE> <B> IVA RECARGO:   </B></td>" +
            "<td class=TableCABpIE ALIGN=right> <B> TOTAL " + "Pesos" + " </B></td>" + "</tr><TR>" +
            "<td class=TableCABpIE ALIGN=CENTER >" + "1000" + "</td>" + "<td class=TableCABpIE >1 (" + "5" + ") % " +
            "50" + " $</td>" + "<td class=TableCABpIE ALIGN=CENTER >" + "16" + "</td>" +
            "<td class=TableCABpIE ALIGN=CENTER>" + "21" + "% " + "199,5" + "</td>" +
            "<td class=TableCABpIE ALIGN=CENTER>(" + "0" + ") % " + "0" + " $</td>" +
            "<td class=TableCABpIE ALIGN=right><B>" + "1210,5" + "</B></td>" + "</tr><TR>" +
            "<td class=TableCABpIE ></td>" + "<td class=TableCABpIE >2 (" + "0" + ") % " + "0" + " $</td>" +
            "<td class=TableCABpIE ></td>" + "<td class=TableCABpIE ALIGN=CENTER>" + "10,5" + "% " + "10,5" +
            "</td>" + "<td class=TableCABpIE></td>" + "<td class=TableCABpIE></td>" + "</tr><TR>",
        std::string("<td class=TableCABpIE ></td>") + "<td class=TableCABpIE >3 (" + "0" + ") % " + "0" + " $</td>" +
            "<td class=TableCABpIE ></td>" + "<td class=TableCABpIE ALIGN=CENTER>" + "0" + "% " + "0" + "</td>" +
            "<td class=TableCABpIE></td>" + "<td class=TableCABpIE></td>" + "</tr><TR>",
        std::string("<td class=TableCABpIE ></td>") + "<td class=TableCABpIE >4 (" + "2,5" + ") % " + "25" +
            " $</td>" + "<td class=TableCABpIE ></td>" + "<td class=TableCABpIE ALIGN=CENTER>" + "0" + "% " + "0" +
            "</td>" + "<td class=TableCABpIE></td>" + "<td class=TableCABpIE></td>" + "</tr>" +
            "</table> <hr HEIGHT=3 NOSHADE>",
        documentos("COMPROBANTES APLICADOS POR "),
        "<TR VALIGN=TOP>" + link(enlaceRM, "RM") + link(enlaceRM, "000100000009R") + link(enlaceRM, "FC 000100000004A") +
            kDer + " -- </TD></TR>",
        "</TABLE>",
        documentos("COMPROBANTES QUE APLICAN A "),
        "<TR VALIGN=TOP>" + link(enlaceCB, "CB") + link(enlaceCB, "000100000001X") + link(enlaceCB, "CB 000100000001X") +
            kDer + "500</TD></TR>",
        "</TABLE>",
        std::string("<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61></TABLE><br><FONT SIZE=1 FACE=' "
                    "Times New Roman '>") +
            "<B>HISTORIAL DE ACCIONES</B><TABLE ALIGN=BLEEDLEFT WIDTH=100% CELLSPACING=0 CELLPADDING=0 BORDER=0>" +
            "<TR VALIGN=TOP BGCOLOR=E0EFE0>" + "<TD CLASS=TableCABDetalle>TIPO ACCION</TD>" +
            "<TD CLASS=TableCABDetalle>COMENTARIO</TD>" + "<TD CLASS=TableCABDetalle>FECHA HORA</TD>" +
            "<TD CLASS=TableCABDetalle>USUARIO</TD>" + "<TD CLASS=TableCABDetalle>PC</TD></TR>",
        "<TR VALIGN=TOP>" + h5("ALTA") + h5("") + h5("05/03/2026 10:30:00") + h5("ana") + h5("PC1") + "</TR>",
        "<TR VALIGN=TOP>" + h5("MODIFICACION") + h5("Precio corregido") + h5("06/03/2026") + h5("ana") + h5("PC1") +
            "</TR>",
        "<TR VALIGN=TOP>" + h5("X") + h5("") + h5("07/03/2026") + h5("ana") + h5("PC1") + "</TR>",
        "</TABLE>",
        "<br> <HR NOSHADE> <font size=2 FACE=' Tahoma ' color=ff000e><b>  Unidad de negocio:     1 - Casa "
        "Central</b></font>",
        "</TABLE>",
        "<br> <HR NOSHADE> <A HREF=_VER_ASIENTOTC_FC_SUCURSAL_0001_NUMERO_00000004_LETRA_A> [VER ASIENTO] <HR NOSHADE>",
        "</body></html>",
    };
}

TEST_F(PaginaVenta, EverySectionInOrderAsThePageFormatWritesIt) {
    const std::string texto = PaginaComprobante({"FC", "0001", "00000004", "A", true});
    const auto l = viewtest::lineas(texto);
    const auto e = paginaVentaEsperada();
    // Checking the line count first prints the whole page on a mismatch, before any entry is
    // compared.
    ASSERT_EQ(l.size(), e.size()) << texto;
    // The prologue is matched only by its start, its title and its closing <BODY>.
    EXPECT_EQ(l[0].rfind("<HTML><HEAD>", 0), 0u);
    EXPECT_NE(l[0].find("<TITLE> BSC001CBTEdetalle</TITLE>"), std::string::npos);
    EXPECT_EQ(l[0].substr(l[0].size() - 6), "<BODY>");
    for (std::size_t i = 1; i < e.size(); ++i) EXPECT_EQ(l[i], e[i]) << "line " << i;
    EXPECT_TRUE(op.shown.empty());
}

TEST_F(PaginaVenta, AVoucherNotFoundHasOnlyTheFrame) {
    // With no such voucher, only six lines remain: prologue, company, title, table end,
    // journal-entry link and page end.
    const auto l = viewtest::lineas(PaginaComprobante({"FC", "0001", "00000099", "A", true}));
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[1], empresa());
    // The title still shows the requested number 00000099.
    EXPECT_EQ(l[2], tituloInicio() + "Factura - 000100000099 A" + kTituloMedio +
                        "<TD><FONT SIZE=1>&nbsp;</FONT></TD></TR><TR VALIGN=TOP><TD COLSPAN=77><FONT "
                        "SIZE=1>&nbsp;</FONT></TD></TR><TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD></TR>");
    EXPECT_EQ(l[3], "</TABLE>");
    EXPECT_EQ(l[4],
              "<br> <HR NOSHADE> <A HREF=_VER_ASIENTOTC_FC_SUCURSAL_0001_NUMERO_00000099_LETRA_A> [VER ASIENTO] <HR "
              "NOSHADE>");
    EXPECT_EQ(l[5], "</body></html>");
}

TEST_F(PaginaVenta, ATypeMissingFromTheCatalogueTakesTheNotFoundTitle) {
    // Moves the base voucher to a type that has no catalogue name.
    db.execute("UPDATE V_MV_CPTE SET TC = 'ND' WHERE TC = 'FC'");
    const auto l = viewtest::lineas(PaginaComprobante({"ND", "0001", "00000004", "A", true}));
    // Without a catalogue name, the title is the bare type and id, and the row closes the table
    // instead of adding the spacer rows.
    EXPECT_EQ(l[2], tituloInicio() + "ND 000100000004 A" + kTituloMedio + "</TR></TABLE>");
    EXPECT_EQ(l[3].rfind("<TABLE><TR VALIGN=TOP>", 0), 0u) << "the header row is still found";
}

}  // namespace
