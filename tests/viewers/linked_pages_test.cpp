// The four linked-document pages written from the database and compared as
// text: their blocks, their edge cases and the stored texts kept inside
// their elements and links.
#include <gtest/gtest.h>

#include <algorithm>

#include "linked_fixture.h"
#include "platform/db/recordset.h"
#include "platform/runtime/text.h"
#include "viewers/kit_paginas.h"

namespace {

using namespace viewers;
using viewtest::doc;

using Paginas = viewtest::Vinculados;

bool tiene(const std::string& pagina, const std::string& texto) { return pagina.find(texto) != std::string::npos; }

// The lines of a page that start with a text.
std::vector<std::string> lineasCon(const std::string& pagina, const std::string& inicio) {
    // rfind with start position 0 only matches at the very beginning, so this keeps the lines that
    // start with inicio.
    std::vector<std::string> out;
    for (auto& l : viewtest::lineas(pagina))
        if (l.rfind(inicio, 0) == 0) out.push_back(l);
    return out;
}

// These spacer rows end the title block when a page leaves its title table open. The receipt page
// does this for a voucher it cannot find, whereas the stock page closes the table.
const std::string kTablaAbierta =
    "<TD><FONT SIZE=1>&nbsp;</FONT></TD></TR><TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD></TR><TR "
    "VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD></TR>";

// ---- the stock voucher

TEST_F(Paginas, StockVoucherShowsDateDepotLinesAndEntryLink) {
    // The page comes out as 14 lines: the prologue, the company and title blocks, the header, the
    // item table, the business unit, closing tags and the link to the entry.
    const std::string p = PaginaStock(doc("IR", "000100000001X"));
    const auto l = viewtest::lineas(p);
    ASSERT_EQ(l.size(), 14u) << p;
    EXPECT_TRUE(tiene(l[2], "Informe de recepcion - 000100000001 X"));
    EXPECT_EQ(l[3],
              "<TABLE><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5><B>FECHA: </B></TD><TD COLSPAN=2> "
              "</TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>04/03/2026</TD><TR VALIGN=TOP><TD "
              "class=TableCabeceraCaption COLSPAN=5><B>DEPOSITO: </B></TD><TD COLSPAN=2> </TD><TD "
              "class=TableCabeceraValor COLSPAN=27 NOWRAP>   1 - Deposito Central</TD>");
    // Item codes and descriptions are stored padded but written trimmed, with the description
    // followed by one space. Amounts use a comma as the decimal separator: 12.5 is written as
    // 12,5.
    EXPECT_EQ(l[7],
              "<TR VALIGN=TOP><TD CLASS=TableROWDetalle>   <font color=BLACK>A001</TD><TD CLASS=TableROWDetalle> "
              "<font color=BLACK>Agua 2L </TD><TD CLASS=TableROWDetalle>UN</TD><TD CLASS=TableROWDetalle "
              "ALIGN=RIGHT  NOWRAP>10</TD><TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>12,5</TD></TR>");
    // Only the second stock line is annulled, so this also shows that the notice follows the first
    // line only.
    EXPECT_FALSE(tiene(p, "ANULADO")) << "only the first line decides, and it is not annulled";
    EXPECT_FALSE(tiene(p, "COMPROBANTES")) << "no applications";
    EXPECT_TRUE(tiene(l[10], "Unidad de negocio:     1 - Casa Central"));
    EXPECT_EQ(l[11], "</TABLE>");
    EXPECT_EQ(l[12], "<br> <HR NOSHADE> <A HREF=_VER_ASIENTOTC_IR_SUCURSAL_0001_NUMERO_00000001_LETRA_X> [VER "
                     "ASIENTO] <HR NOSHADE>");
    EXPECT_EQ(l[13], "</body></html>");
}

// The whole page of a stock voucher, piece by piece as the page format has it.
TEST_F(Paginas, StockVoucherPageIsTheFormatsText) {
    // Each element of esperado is one written line. The company name comes from the voucher
    // fixture with its & already escaped.
    const std::string tabla = "<TABLE ALIGN=BLEEDLEFT WIDTH=100% CELLSPACING=0 CELLPADDING=0 BORDER=0>";
    const std::string r = "<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>";
    const std::vector<std::string> esperado = {
        CabeceraHTML("BSC001CBTEdetalle"),
        tabla + "<TR VALIGN=TOP>" +
            "<TD COLSPAN=40 ROWSPAN=2 NOWRAP><FONT SIZE=4 COLOR=0000FF FACE=' Times New Roman '><B><I>" +
            "Distribuidora Demo &amp; Cia" + "</I></B></FONT></TD> " + "<TD COLSPAN=15> </TD>" +
            "<TD COLSPAN=10><FONT SIZE=1 FACE=' Times New Roman'><I>Fecha</I></FONT></TD>" + "<TD> </TD> " +
            "<TD COLSPAN=7 NOWRAP><FONT SIZE=2 FACE=' Times New Roman'><I>" + "12/03/2026" + "</I></FONT></TD> " +
            "</TR> " + "<TR VALIGN=TOP> " + "</TR> </TABLE>",
        tabla + "<TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD></TR>" +
            "<TR VALIGN=TOP><TD ALIGN=CENTER COLSPAN=76 ROWSPAN=2><FONT SIZE=4 FACE=' Times New Roman '><B><I><U>" +
            "Informe de recepcion" + " - " + "0001" + "00000001" + " " + "X" + "</U></I></B></FONT></TD>" +
            "</TR><TR VALIGN=TOP></TR><TR VALIGN=TOP BGCOLOR=E8E8E8>" +
            "<TD ALIGN=CENTER COLSPAN=76><FONT SIZE=2 FACE=' Garamond '>(Detallado)</FONT></TD>" +
            "<TD><FONT SIZE=1>&nbsp;</FONT></TD></TR><TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD>" +
            "</TR><TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD></TR>",
        std::string("<TABLE><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5>") + "<B>FECHA: </B></TD>" +
            "<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>" + "04/03/2026" + "</TD>" +
            "<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5>" + "<B>DEPOSITO: </B></TD>" +
            "<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>" + "   1" + " - " +
            "Deposito Central" + "</TD>",
        "<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP></TD></TR>",
        "</TABLE>",
        "<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61><br>" +
            std::string("<FONT SIZE=1 FACE=' Times New Roman '><B>INSUMOS</B>") + tabla +
            "<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>CODIGO</TD>" +
            "<TD CLASS=TableCABDetalle>DESCRIPCION</TD>" + "<TD CLASS=TableCABDetalle >UNIDAD</TD>" +
            "<TD CLASS=TableCABDetalle ALIGN=right >CANTIDAD</TD>" +
            "<TD CLASS=TableCABDetalle ALIGN=RIGHT >IMPORTE</TD></TR>",
        "<TR VALIGN=TOP>" + std::string("<TD CLASS=TableROWDetalle>   <font color=BLACK>") + "A001" + "</TD>" +
            "<TD CLASS=TableROWDetalle> <font color=BLACK>" + "Agua 2L" + " </TD>" + "<TD CLASS=TableROWDetalle>" +
            "UN" + "</TD>" + r + "10" + "</TD>" + r + "12,5" + "</TD>" + "</TR>",
        "<TR VALIGN=TOP>" + std::string("<TD CLASS=TableROWDetalle>   <font color=BLACK>") + "A002" + "</TD>" +
            "<TD CLASS=TableROWDetalle> <font color=BLACK>" + "Soda" + " </TD>" + "<TD CLASS=TableROWDetalle>" +
            "UN" + "</TD>" + r + "5" + "</TD>" + r + "7,25" + "</TD>" + "</TR>",
        "</TABLE>",
        "<br> <HR NOSHADE> <font size=2 FACE=' Tahoma ' color=ff000e><b>  Unidad de negocio:  " + std::string("   1") +
            " - " + "Casa Central" + "</b></font>",
        "</TABLE>",
        "<br> <HR NOSHADE> <A HREF=_VER_ASIENTOTC_" + std::string("IR") + "_SUCURSAL_" + "0001" + "_NUMERO_" +
            "00000001" + "_LETRA_" + "X" + "> [VER ASIENTO] <HR NOSHADE>",
        "</body></html>",
    };
    EXPECT_EQ(viewtest::lineas(PaginaStock(doc("IR", "000100000001X"))), esperado);
}

TEST_F(Paginas, StockVoucherEdgeCases) {
    // The first line is made annulled and moved to depot 9, which has no catalogue row, and every
    // business unit loses its description, so both lookups print an empty name after " - ".
    db.execute("UPDATE V_MV_STOCK SET ANULADO = 1, IdDeposito = '   9' WHERE Secuencia = 1");
    db.execute("UPDATE V_TA_UNIDADNEGOCIO SET Descripcion = NULL");
    const std::string p = PaginaStock(doc("IR", "000100000001X"));
    EXPECT_EQ(lineasCon(p, "<BR> **** ESTE COMPROBANTE SE ENCUENTRA ANULADO **** <BR>").size(), 1u);
    // The annulled notice must come before the item block, not after it.
    EXPECT_LT(p.find("ANULADO ****"), p.find("INSUMOS"));
    EXPECT_TRUE(tiene(p, "NOWRAP>   9 - </TD>")) << "a depot missing from its table";
    EXPECT_TRUE(tiene(p, "Unidad de negocio:     1 - </b></font>"));

    // Not found, and a type no catalogue lists.
    const auto l = viewtest::lineas(PaginaStock(doc("ZZ", "000100000001X")));
    ASSERT_EQ(l.size(), 6u);
    EXPECT_TRUE(tiene(l[2], "<U>ZZ 000100000001 X</U>"));
    EXPECT_TRUE(tiene(l[2], "(Detallado)</FONT></TD></TR></TABLE>")) << "the title table is closed";
    EXPECT_EQ(l[3], "</TABLE>");
    EXPECT_EQ(l[5], "</body></html>");
}

// ---- the voucher with its accounts

TEST_F(Paginas, SalesVoucherWithAccounts) {
    // The sales invoice page: escaped customer name, account and voucher key in the header, and
    // every block the fixture's rows can fill.
    const std::string p = PaginaCbteCuentas(doc("FC", "000100000004A"));
    EXPECT_TRUE(tiene(p, "<U>Factura - 000100000004 A</U>"));
    EXPECT_EQ(lineasCon(p, "<TABLE><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5><B>Sr/s.:").at(0),
              "<TABLE><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5><B>Sr/s.:</B></TD><TD COLSPAN=2> "
              "</TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>Lopez &lt;Hnos&gt; &amp; Cia</TD><TD> </TD><TD "
              "class=TableCabeceraValor COLSPAN=10 NOWRAP>000108</TD><TD> </TD><TD class=TableCabeceraValor "
              "COLSPAN=14><B>FC 000100000004A</B></TD>");
    for (const char* s : {"Matrícula:", "INSUMOS", ">DTO<", "TAREAS", ">1,50<", "OBSERVACIONES", "SUBTOTAL:",
                          "COMPROBANTES APLICADOS POR FC 000100000004 A", "COMPROBANTES QUE APLICAN A FC",
                          "HISTORIAL DE ACCIONES", "MODIFICACION", "Unidad de negocio:"})
        EXPECT_TRUE(tiene(p, s)) << s;
    EXPECT_FALSE(tiene(p, "INFORMES DE RECEPCION"));
    // An application link always carries _CUENTA_, left empty when no account was given.
    EXPECT_EQ(lineasCon(p, "<TR VALIGN=TOP><TD CLASS=TableRowdETALLE><A HREF=_TC_CB").at(0),
              "<TR VALIGN=TOP><TD CLASS=TableRowdETALLE><A "
              "HREF=_TC_CB_SUCURSAL_0001_NUMERO_00000001_LETRA_X_CUENTA_>CB</TD><TD CLASS=TableRowdETALLE><A "
              "HREF=_TC_CB_SUCURSAL_0001_NUMERO_00000001_LETRA_X_CUENTA_>000100000001X</TD><TD "
              "CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>500</TD></TR>");
    const auto l = viewtest::lineas(p);
    EXPECT_EQ(l[l.size() - 2], "<br> <HR NOSHADE> <A "
                               "HREF=_VER_ASIENTOTC_FC_SUCURSAL_0001_NUMERO_00000004_LETRA_A_CABCUENTA_> [VER "
                               "ASIENTO] <HR NOSHADE>");
    EXPECT_EQ(l[l.size() - 3], "</TABLE>");
    // Footer piece 3 shows a discount of 0 as "(0) % 0 $", while a Null discount (see the purchase
    // test) leaves its pieces blank.
    EXPECT_EQ(lineasCon(p, "<td class=TableCABpIE ></td><td class=TableCABpIE >3 (").at(0),
              "<td class=TableCABpIE ></td><td class=TableCABpIE >3 (0) % 0 $</td><td class=TableCABpIE ></td><td "
              "class=TableCABpIE ALIGN=CENTER>0% 0</td><td class=TableCABpIE></td><td class=TableCABpIE></td></tr><TR>");

    // With an account, the applications are those stored under it.
    const std::string q = PaginaCbteCuentas(doc("FC", "000100000004A", true, "000108"));
    EXPECT_FALSE(tiene(q, "COMPROBANTES QUE APLICAN A")) << "the stored application carries no account";
    EXPECT_TRUE(tiene(q, "_LETRA_A_CABCUENTA_000108> [VER ASIENTO]"));
}

TEST_F(Paginas, PurchaseVoucherFoundWithoutItsAccount) {
    // The voucher is found under P001 even though no account is passed. Only the item line stored
    // under P001 is shown, which keeps P002's Z999 out.
    const std::string p = PaginaCbteCuentas(doc("FCC", "000200000077A", false));
    EXPECT_TRUE(tiene(p, "Proveedor Sur"));
    EXPECT_TRUE(tiene(p, "<font color=BLACK>B001 </TD>"));
    EXPECT_FALSE(tiene(p, "Z999")) << "the lines of the header found";
    EXPECT_FALSE(tiene(p, ">DTO<"));
    EXPECT_FALSE(tiene(p, "Matrícula:"));
    EXPECT_TRUE(tiene(p, "<td class=TableCABpIE >1 () %  $</td>")) << "a Null discount leaves its pieces";
    EXPECT_TRUE(tiene(p, "<td class=TableCABpIE ></td><td class=TableCABpIE >3 () %  $</td><td class=TableCABpIE "
                         "></td><td class=TableCABpIE ALIGN=CENTER></td>"));
    EXPECT_TRUE(tiene(p, "HREF=_TC_OC_SUCURSAL_0002_NUMERO_00000005_LETRA_A_CUENTA_>OC</TD>"))
        << "applications read under the found account; the link keeps the one received";
    // Another supplier's account finds nothing.
    const auto l = viewtest::lineas(PaginaCbteCuentas(doc("FCC", "000200000077A", false, "P002")));
    ASSERT_EQ(l.size(), 6u);
    EXPECT_TRUE(tiene(l[4], "_LETRA_A_CABCUENTA_P002>"));
}

TEST_F(Paginas, VoucherWithAccountsEdgeCases) {
    // Moving the invoice to complement 2 with zero amounts shows that items are read per
    // complement, and that the footer and a 0 subtotal are still written.
    db.execute("UPDATE V_MV_CPTE SET IDCOMPLEMENTO = 2, IMPORTE = 0, IMPORTE_S_IVA = 0 WHERE TC = 'FC'");
    db.execute("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION, IDUNIDAD, "
               "CANTIDAD, IMPORTE, TOTAL, IMPORTEDTO) VALUES ('FC', '000100000004A', 2, 'C002', 'Del 2', 'UN', 1, 1, "
               "1, 0)");
    const std::string p = PaginaCbteCuentas(doc("FC", "000100000004A"));
    EXPECT_TRUE(tiene(p, "C002"));
    EXPECT_FALSE(tiene(p, "A001")) << "complement 2 reads only its lines";
    EXPECT_FALSE(tiene(p, "TAREAS"));
    EXPECT_TRUE(tiene(p, "SUBTOTAL:")) << "the footer is written whatever the amounts";
    EXPECT_TRUE(tiene(p, "<td class=TableCABpIE ALIGN=right><B>0</B></td>"));

    // "oc" writes the reception reports, whose links carry no account.
    db.execute("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, CUENTA, NOMBRE, ANULADA) VALUES "
               "('OC', '000200000005A', '0002', '00000005', 'A', 'P001', 'Proveedor Sur', 0)");
    db.execute("INSERT INTO V_MV_STOCK (TC, IdComprobante, Secuencia, Fecha, IdArticulo, Tc_Origen, "
               "IdComprobante_Origen) VALUES ('IR', '000200000010X', 1, '03/03/2026', 'B001', 'OC', '000200000005A')");
    const std::string q = PaginaCbteCuentas(doc("oc", "000200000005A", false));
    EXPECT_TRUE(tiene(q, "INFORMES DE RECEPCION"));
    EXPECT_TRUE(tiene(q, "<A HREF=_TC_IR_SUCURSAL_0002_NUMERO_00000010_LETRA_X>IR 000200000010X</TD></TR>"));
}

TEST_F(Paginas, StoredPiecesStayInsideTheirLinks) {
    // The application's type, branch, number and letter hold quotes, '>', a space, an apostrophe
    // and '<'. Inside HREF they must be percent-encoded; as link text they must be HTML-escaped.
    db.execute("INSERT INTO MV_APLICACION (TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, "
               "LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN) VALUES ('FC', '0001', '00000004', 'A', "
               "'x\">', '0 01', '0000''004', '<', 1, '000100000004A', 'x')");
    const std::string p = PaginaCbteCuentas(doc("FC", "000100000004A"));
    EXPECT_TRUE(tiene(p, "<A HREF=_TC_x%22%3E_SUCURSAL_0%2001_NUMERO_0000%27004_LETRA_%3C_CUENTA_>x&quot;&gt;</TD>"))
        << p;
}

// ---- the receipt

TEST_F(Paginas, ReceiptShowsPaymentsSettledVouchersAndTotal) {
    // In the receipt's entry the customer line is credited 500, and cash 200 plus cheque 300 are
    // debited.
    const std::string p = PaginaRecibo(doc("CB", "000100000001X"));
    EXPECT_TRUE(tiene(p, "<U>Recibo - 000100000001 X</U>"));
    const auto pagos = lineasCon(p, "<TR VALIGN=TOP><TD CLASS=TableRowdETALLE>1.1.0");
    // The 000108 line is the customer's own, so only the two 1.1.0x lines count as payments. The
    // cheque line shows its number, bank, due date and side.
    ASSERT_EQ(pagos.size(), 2u) << "the customer's own line is no payment";
    EXPECT_EQ(pagos[1],
              "<TR VALIGN=TOP><TD CLASS=TableRowdETALLE>1.1.02 - Valores a depositar</TD><TD "
              "CLASS=TableRowdETALLE>0001-00012345</TD><TD CLASS=TableRowdETALLE>   7 Banco Nacion</TD><TD "
              "CLASS=TableRowdETALLE>20/03/2026</TD><TD CLASS=TableRowdETALLE>D</TD><TD CLASS=TableROWDetalle "
              "ALIGN=RIGHT  NOWRAP>300</TD></TR>");
    EXPECT_EQ(lineasCon(p, "<TR VALIGN=TOP><TD CLASS=TableRowdETALLE>05/03/2026").at(0),
              "<TR VALIGN=TOP><TD CLASS=TableRowdETALLE>05/03/2026</TD><TD CLASS=TableRowdETALLE><A "
              "HREF=_TC_FC_SUCURSAL_0001_NUMERO_00000004_LETRA_A>FC 000100000004A</TD><TD CLASS=TableROWDetalle "
              "ALIGN=RIGHT  NOWRAP>1210,5</TD><TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>500</TD></TR>");
    // The total is written both in words and in figures. ANULADA and the other amounts play no
    // part in this line.
    EXPECT_TRUE(tiene(p, "<td class=TableCABpIE>&nbsp;&nbsp;SON PESOS QUINIENTOS CON 00/100 (500)</td> </TR></TABLE>"));
    EXPECT_TRUE(tiene(p, "EN CONCEPTO DE:   </B></td><td class=TableCABpIE>&nbsp;&nbsp;Pago factura</td>"));
    EXPECT_TRUE(tiene(p, "RETENCION GANACIAS   </B></td><td class=TableCABpIE>&nbsp0</td>")) << "Null shows 0";
    EXPECT_TRUE(tiene(p, "RETENCION I. BRUTOS  </B></td><td class=TableCABpIE>&nbsp2,5</td>"));
    const auto l = viewtest::lineas(p);
    EXPECT_EQ(l[l.size() - 3], "</font></TABLE>");
    EXPECT_EQ(l[l.size() - 2],
              "<br> <HR NOSHADE> <A HREF=_VER_ASIENTOTC_CB_SUCURSAL_0001_NUMERO_00000001_LETRA_X> [VER ASIENTO] "
              "<HR NOSHADE>");
}

// With only the customer's entry line left, the payment block is dropped, while the settled
// vouchers stay. A Null total reads as zero, and a Null discount leaves its cell empty.
TEST_F(Paginas, ReceiptEdgeCases) {
    db.execute("DELETE FROM MV_ASIENTOS WHERE Cuenta <> '000108'");
    db.execute("UPDATE V_MV_CPTE SET IMPORTE = NULL, IMPDESCUENTO2 = NULL WHERE TC = 'CB'");
    const std::string p = PaginaRecibo(doc("CB", "000100000001X"));
    EXPECT_FALSE(tiene(p, "DETALLES DEL PAGO"));
    EXPECT_TRUE(tiene(p, "COMPROBANTES AFECTADOS"));
    EXPECT_TRUE(tiene(p, "&nbsp;&nbsp;SON PESOS CERO CON 00/100 (0)</td>")) << p;
    EXPECT_TRUE(tiene(p, "DESCUENTOS OTORGADOS &nbsp;</B></td><td class=TableCABpIE>&nbsp</td>"));

    // Not found: the title table stays open.
    const auto l = viewtest::lineas(PaginaRecibo(doc("CB", "000100000099X")));
    // A receipt that cannot be found still writes 6 lines, and its title table stays open
    // (kTablaAbierta) until the closing "</font></TABLE>".
    ASSERT_EQ(l.size(), 6u);
    EXPECT_TRUE(tiene(l[2], "(Detallado)</FONT></TD>" + kTablaAbierta));
    EXPECT_EQ(l[3], "</font></TABLE>");
}

// A payment that settles a purchase invoice must list it whether the page is read on the sales
// side or the purchase side.
TEST_F(Paginas, PaymentsSettlePurchaseVouchersOnEitherSide) {
    db.execute("INSERT INTO MV_APLICACION (TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, "
               "LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN) VALUES ('PG', '0001', '00000025', 'X', "
               "'FCC', '0002', '00000077', 'A', 121, '000100000025X', '000200000077A')");
    db.execute("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, CUENTA, NOMBRE, IMPORTE, ANULADA) "
               "VALUES ('PG', '000100000025X', '0001', '00000025', 'X', 'P001', 'Proveedor Sur', 121, 0)");
    db.execute("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, CUENTA, NOMBRE, IMPORTE, "
               "IMPDESCUENTO1, IMPDESCUENTO2, IMPDESCUENTO3, IMPDESCUENTO4, RETGAN_IMPORTE, ANULADA) VALUES ('PG', "
               "'000100000025X', '0001', '00000025', 'X', 'P001', 'Proveedor Sur', 121, 1, 2, 0, 0, 7, 0)");
    // "pg" in lower case still finds the PG row stored on the sales side.
    const std::string p = PaginaRecibo(doc("pg", "000100000025X"));
    EXPECT_TRUE(tiene(p, "HREF=_TC_FCC_SUCURSAL_0002_NUMERO_00000077_LETRA_A>FCC 000200000077A</TD>")) << p;
    const std::string q = PaginaRecibo(doc("PG", "000100000025X", false));
    EXPECT_TRUE(tiene(q, "FCC 000200000077A"));
    // The purchase side sums its discounts 1+2+0+0 = 3 and reads its own withholding of 7.
    EXPECT_TRUE(tiene(q, "DESCUENTOS OTORGADOS &nbsp;</B></td><td class=TableCABpIE>&nbsp3</td>"))
        << "the purchase side selects its discounts and withholdings too";
    EXPECT_TRUE(tiene(q, "RETENCION GANACIAS   </B></td><td class=TableCABpIE>&nbsp7</td>"));
    EXPECT_TRUE(tiene(q, "COLSPAN=6 NOWRAP></TD></TR>")) << "no complement on the purchase side";
}

// ---- the accounting entry

std::string sumas(const std::string& pagina) {
    // This keeps the totals line of an entry page, after the four empty cells, or "(none)" when
    // the page has no totals line.
    const auto l = lineasCon(pagina, "</table></table><br><hr HEIGHT=3 NOSHADE><table width=100%");
    if (l.empty()) return "(none)";
    const std::string& s = l[0];
    const auto i = s.find("<td></td> <td></td> <td></td> <td></td> ");
    // 40 is the length of the four "<td></td> " cells just searched for, so the result starts at
    // the debit total.
    return i == std::string::npos ? s : s.substr(i + 40);
}

TEST_F(Paginas, EntryOfTheWholeVoucher) {
    const std::string p = PaginaAsiento(doc("FC", "000100000004A"));
    // The entry number is written as a 2-digit month, a hyphen and an 8-digit number: month 3 and
    // entry 10 give 03-00000010.
    EXPECT_TRUE(tiene(p, "<B>Asiento N°:</B></TD><TD class=TableCabeceraValor>03-00000010</TD>"));
    EXPECT_TRUE(tiene(p, "<TD class=TableCabeceraValor>&nbsp;FC 000100000004A</TD>"));
    EXPECT_EQ(lineasCon(p, "<TR VALIGN=TOP><TD CLASS=TableRowdETALLE>").size(), 4u) << "the lines of both entries";
    // Debits are 1210.5 (D) plus 10 (d) = 1220.5, and credits are 1210.5 (H) plus 10 (X) = 1220.5.
    EXPECT_EQ(sumas(p),
              "<td class=TableCABpIE align=right>1220,5</td><td class=TableCABpIE align=right>1220,5</td></TR></TABLE> "
              "<hr HEIGHT=3 NOSHADE>")
        << "a lower-case d is a debit; a line neither D nor H is a credit";
    EXPECT_EQ(lineasCon(p, "<TR VALIGN=TOP><TD CLASS=TableRowDetalle>").size(), 4u) << "the whole history";
    EXPECT_FALSE(tiene(p, "VER ASIENTO"));
    const auto l = viewtest::lineas(p);
    EXPECT_TRUE(tiene(l[l.size() - 2], "Unidad de negocio:"));
    EXPECT_EQ(l.back(), "</body></html>");
}

TEST_F(Paginas, EntryNarrowedToTheOneHoldingTheAccount) {
    // Only entry 11 of month 4 holds 1.1.01 for this invoice. Its two lines total 10 on each side,
    // and the history keeps its one action.
    const std::string p = PaginaAsiento(doc("FC", "000100000004A", true, "1.1.01"));
    EXPECT_TRUE(tiene(p, ">04-00000011</TD>"));
    EXPECT_EQ(lineasCon(p, "<TR VALIGN=TOP><TD CLASS=TableRowdETALLE>").size(), 2u);
    EXPECT_EQ(sumas(p), "<td class=TableCABpIE align=right>10</td><td class=TableCABpIE align=right>10</td></TR></TABLE> "
                        "<hr HEIGHT=3 NOSHADE>");
    const auto h = lineasCon(p, "<TR VALIGN=TOP><TD CLASS=TableRowDetalle>");
    ASSERT_EQ(h.size(), 1u);
    EXPECT_TRUE(tiene(h[0], "Ajuste"));

    // An account no line holds: the short page.
    const auto l = viewtest::lineas(PaginaAsiento(doc("FC", "000100000004A", true, "9.9.99")));
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[3], "</body></html>");
}

// The query observer records every SQL text that reads the action history.
TEST_F(Paginas, EntryHistoryAsksForTheSelectedEntryWithTwoBlanks) {
    std::vector<std::string> historial;
    ado::setQueryObserver([&](const std::string& q) {
        if (q.find("CPTEACCIONES") != std::string::npos) historial.push_back(q);
    });
    const std::string p = PaginaAsiento(doc("FC", "000100000004A", true, "1.1.01"));
    // The observer is cleared before the asserts, so a failing ASSERT cannot leave it installed
    // for later tests.
    ado::setQueryObserver(nullptr);
    ASSERT_EQ(historial.size(), 1u);
    // The history query is narrowed by the selected entry's Tipo_Reg, month and number (AJ, 4,
    // 11), and two blanks stand before its "and".
    EXPECT_NE(historial[0].find("'  and Tipo_Reg = 'AJ' and Mes_Operativo = 4 and NumeroAsiento = 11"),
              std::string::npos)
        << historial[0];
    EXPECT_EQ(lineasCon(p, "<TR VALIGN=TOP><TD CLASS=TableRowDetalle>").size(), 1u);
}

// Stored texts reach every linked page escaped: markup shows as typed, and a
// line end inside a value keeps the page's one line per write.
TEST_F(Paginas, StoredMarkupAndLineEndsAreEscapedOnEveryPageKind) {
    // The value mixes markup, an ampersand and a CR LF. Its apostrophes are doubled only to build
    // the SQL literal.
    const std::string sucio = "<script>x</script>&\r\nfin";
    const std::string sql = "'" + vbrt::replace(sucio, "'", "''") + "'";
    db.execute("UPDATE V_MV_STOCK SET Descripcion = " + sql);
    db.execute("UPDATE V_MV_CPTE SET NOMBRE = " + sql + ", COMENTARIOS = " + sql + " WHERE TC = 'CB'");
    db.execute("UPDATE MV_ASIENTOS SET Detalle = " + sql);
    db.execute("UPDATE C_MV_CPTE SET NOMBRE = " + sql);
    const struct {
        const char* nombre;
        std::string pagina;
    } casos[] = {
        {"stock", PaginaStock(doc("IR", "000100000001X"))},
        {"receipt", PaginaRecibo(doc("CB", "000100000001X"))},
        {"entry", PaginaAsiento(doc("CB", "000100000001X"))},
        {"voucher with accounts", PaginaCbteCuentas(doc("FCC", "000200000077A", false))},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(c.pagina.find("<script>"), std::string::npos);
        // Every page must hold the value fully escaped, CR LF included as references, and no raw
        // line break may start a line with "fin".
        EXPECT_NE(c.pagina.find("&lt;script&gt;x&lt;/script&gt;&amp;&#13;&#10;fin"), std::string::npos);
        EXPECT_EQ(c.pagina.find("\r\nfin"), std::string::npos);
        EXPECT_EQ(c.pagina.find("\nfin"), std::string::npos) << "no line starts inside a stored value";
    }
}

TEST_F(Paginas, EntryEdgeCases) {
    // Month 7 and entry 123 give 07-00000123.
    db.execute("UPDATE MV_ASIENTOS SET Mes_Operativo = 7, [Numero Asiento] = 123 WHERE TC = '  CB'");
    EXPECT_TRUE(tiene(PaginaAsiento(doc("CB", "000100000001X")), ">07-00000123</TD>"));
    db.execute("UPDATE MV_ASIENTOS SET Mes_Operativo = NULL WHERE TC = '  CB'");
    // A Null month is written as 00. The entry key built from it cannot narrow, so the account
    // still yields all 3 lines of the receipt's entry.
    const std::string p = PaginaAsiento(doc("CB", "000100000001X", true, "1.1.01"));
    EXPECT_TRUE(tiene(p, ">00-00000123</TD>")) << "a Null month; a Null key narrows nothing";
    EXPECT_EQ(lineasCon(p, "<TR VALIGN=TOP><TD CLASS=TableRowdETALLE>").size(), 3u);
    db.execute("UPDATE MV_ASIENTOS SET Importe = NULL WHERE Cuenta = '000108' AND TC = '  CB'");
    // With the customer's credit amount Null, the credit total is 0 while the debits 200 + 300
    // still add to 500.
    EXPECT_EQ(sumas(PaginaAsiento(doc("CB", "000100000001X"))),
              "<td class=TableCABpIE align=right>500</td><td class=TableCABpIE align=right>0</td></TR></TABLE> <hr "
              "HEIGHT=3 NOSHADE>")
        << "a credit without amount adds nothing";
    db.execute("UPDATE MV_ASIENTOS SET Importe = NULL WHERE Cuenta = '1.1.01' AND TC = '  CB'");
    // With a debit amount Null as well, the debit total is written empty, not 0.
    EXPECT_EQ(sumas(PaginaAsiento(doc("CB", "000100000001X"))),
              "<td class=TableCABpIE align=right></td><td class=TableCABpIE align=right>0</td></TR></TABLE> <hr "
              "HEIGHT=3 NOSHADE>")
        << "a debit without amount empties the debit sum";
    EXPECT_TRUE(op.shown.empty());
}

}  // namespace
