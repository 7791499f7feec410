// The voucher page's rules, one fixture change per case: purchase side,
// annulled mark, currency label, taxes, hours, linked documents, work order,
// reception reports, escaping and link pieces.
#include <gtest/gtest.h>

#include <algorithm>

#include "viewers/pagina_comprobante.h"
#include "viewers_fixture.h"

namespace {

using viewers::PaginaComprobante;

// Seeds, on top of viewtest::Base, a purchase invoice FCC with one inputs row, two budgets PR
// (only the first names a work order), a delivery note RM, two stock rows of one IR voucher whose
// origin is that RM, and a VJ applying 12 to the RM; the FC 000100000004A the tests also read
// comes from the base data.
class PaginaCasos : public viewtest::Base {
public:
    PaginaCasos()
        : viewtest::Base(R"(
INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, NOMBRE, UNEGOCIO, IMPORTE, IMPORTE_S_IVA, IMPORTEIMPUESTOSINTERNOS, ALICIVA, ALICIVA2, ALICIVA3, IMPORTEIVA, IMPORTEIVA2, IMPIVA3, MONEDA, ANULADA) VALUES ('FCC', '000200000077A', 0, '0002', '00000077', 'A', '01/03/2026', 'P0001', 'Bebidas SA', '   1', 121, 100, 4, 21, 0, 10.5, 21, 0, 9, '1', 0)
INSERT INTO C_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, IDARTICULO, DESCRIPCION, IDUNIDAD, CANTIDAD, IMPORTE, TOTAL, IMPORTEDTO) VALUES ('FCC', '000200000077A', 0, 'P0001', 'B01', 'Gaseosa', 'CJ', 2, 50, 100, 7)
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, CUENTA, NOMBRE, IMPORTE, ANULADA, NROORDENDETRABAJO) VALUES ('PR', '000100000001X', 0, '0001', '00000001', 'X', '000108', 'Taller', 300, 0, '000100000002X')
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, CUENTA, NOMBRE, IMPORTE, ANULADA) VALUES ('PR', '000100000003X', 0, '0001', '00000003', 'X', '000108', 'Taller', 300, 0)
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, CUENTA, NOMBRE, IMPORTE, ANULADA) VALUES ('RM', '000100000009R', 0, '0001', '00000009', 'R', '000108', 'Lopez', 10, 0)
INSERT INTO V_MV_STOCK (TC, IdComprobante, Secuencia, Fecha, IdArticulo, TC_ORIGEN, IDCOMPROBANTE_ORIGEN) VALUES ('IR', '000100000005X', 1, '08/03/2026', 'A001', 'RM', '000100000009R')
INSERT INTO V_MV_STOCK (TC, IdComprobante, Secuencia, Fecha, IdArticulo, TC_ORIGEN, IDCOMPROBANTE_ORIGEN) VALUES ('IR', '000100000005X', 2, '08/03/2026', 'A002', 'RM', '000100000009R')
INSERT INTO MV_APLICACION (TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN) VALUES ('VJ', '0001', '00000001', 'X', 'RM', '0001', '00000009', 'R', 12, '000100000001X', '000100000009R')
)") {}

    // Splits the 13-character id into branch, number and letter, so '000200000077A' gives '0002',
    // '00000077' and 'A'; venta defaults to true, and purchase pages pass false.
    std::vector<std::string> pagina(const std::string& tc, const std::string& id, bool venta = true) {
        return viewtest::lineas(PaginaComprobante({tc, id.substr(0, 4), id.substr(4, 8), id.substr(12, 1), venta}));
    }
    // Matches a substring of any line, not a whole line, so one call can pin a single cell inside
    // a long row.
    static bool tiene(const std::vector<std::string>& l, const std::string& texto) {
        return std::any_of(l.begin(), l.end(), [&](const std::string& s) { return s.find(texto) != std::string::npos; });
    }
    static std::string con(const std::vector<std::string>& l, const std::string& texto) {
        for (const auto& s : l)
            if (s.find(texto) != std::string::npos) return s;
        return "<none>";
    }
};

TEST_F(PaginaCasos, PurchasePage) {
    const auto l = pagina("FCC", "000200000077A", false);
    // The full title must start where the type name starts, so the id and its letter follow the
    // type directly, separated by one space.
    EXPECT_EQ(l[2].find("Factura de compra - 000200000077 A"), l[2].find("Factura de compra"));
    // On a purchase page the cell beside the header's voucher number is empty.
    EXPECT_TRUE(tiene(l, "<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP></TD></TR>"));
    EXPECT_FALSE(tiene(l, "Matrícula:"));
    EXPECT_FALSE(tiene(l, "Vendedor:"));
    EXPECT_FALSE(tiene(l, ">DTO<"));
    EXPECT_TRUE(tiene(l, "<TD CLASS=TableROWDetalle>  <font color=BLACK>B01 </TD>")) << "purchase item opener";
    EXPECT_TRUE(tiene(l, "<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>100</TD></TR>"));
    const std::string t1 = con(l, "SUBTOTAL");
    EXPECT_NE(t1.find("TOTAL $ </B>"), std::string::npos) << "purchase pages keep $";
    // The taxes cell takes IMPORTEIMPUESTOSINTERNOS, which is 4 in the FCC row above.
    EXPECT_NE(t1.find("<td class=TableCABpIE ALIGN=CENTER >4</td>"), std::string::npos) << "taxes = internal taxes";
    // On a purchase page, the third row of the totals block has an empty percentage and amount in
    // its numbered cell, and its VAT cell is empty.
    EXPECT_EQ(con(l, "3 ("), "<td class=TableCABpIE ></td><td class=TableCABpIE >3 () %  $</td><td class=TableCABpIE >"
                             "</td><td class=TableCABpIE ALIGN=CENTER></td><td class=TableCABpIE></td><td "
                             "class=TableCABpIE></td></tr><TR>");
    // The customer line C6 of a purchase page is a bare row end.
    const auto it = std::find_if(l.begin(), l.end(), [](const std::string& s) { return s.find("Contacto:") != std::string::npos; });
    // Stops the test before it+1 and it+2 are read when no Contacto line exists.
    ASSERT_NE(it, l.end());
    EXPECT_EQ(*(it + 1), "</TR>");
    EXPECT_EQ(*(it + 2), "</TABLE>");
}

// Compared with the full sales page, annulling adds one line, so the Domicilio row moves from l[5]
// to l[6].
TEST_F(PaginaCasos, AnnulledMarkStandsBetweenC2AndC4) {
    db.execute("UPDATE V_MV_CPTE SET ANULADA = 1 WHERE TC = 'FC'");
    const auto l = pagina("FC", "000100000004A");
    EXPECT_EQ(l[5], "<TD CLASS=TableRow2 ALIGN=CENTER COLSPAN=6 NOWRAP>Comprobante ANULADO</TD></TR>");
    EXPECT_EQ(l[6].rfind("<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=8><B>Domicilio:", 0), 0u);
    // The RM row has ANULADA = 0, so its page carries no mark.
    EXPECT_FALSE(tiene(pagina("RM", "000100000009R"), "ANULADO"));
}

// moneda is spliced into the SQL text as it stands, so a code keeps its quotes and NULL has none;
// etiqueta is the TOTAL header expected for it.
struct CasoMoneda {
    const char* moneda;
    const char* etiqueta;
};

TEST_F(PaginaCasos, CurrencyLabel) {
    // Code '1' gives its name, '9' gives an empty label, and a NULL currency falls back to "$".
    for (const auto& c : {CasoMoneda{"'1'", "TOTAL Pesos </B>"}, CasoMoneda{"'9'", "TOTAL  </B>"},
                          CasoMoneda{"NULL", "TOTAL $ </B>"}}) {
        SCOPED_TRACE(c.moneda);
        // Each case overwrites the same column of the same row, so no case depends on the one
        // before it.
        db.execute(std::string("UPDATE V_MV_CPTE SET MONEDA = ") + c.moneda + " WHERE TC = 'FC'");
        EXPECT_TRUE(tiene(pagina("FC", "000100000004A"), c.etiqueta));
    }
}

TEST_F(PaginaCasos, ANullTaxEmptiesOnlyTheTaxesCell) {
    // The taxes cell goes empty (it reads 16 on the full page), while the IVA cell beside it still
    // shows 21% 199,5.
    db.execute("UPDATE V_MV_CPTE SET RETIVA_IMPORTE = NULL WHERE TC = 'FC'");
    const std::string t1 = con(pagina("FC", "000100000004A"), "SUBTOTAL");
    EXPECT_NE(t1.find("$</td><td class=TableCABpIE ALIGN=CENTER ></td><td class=TableCABpIE ALIGN=CENTER>21% 199,5"),
              std::string::npos)
        << t1;
}

TEST_F(PaginaCasos, TaskHoursComeFromTheMinutesThemselves) {
    const std::string celda = "<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>";
    struct Caso {
        const char* minutos;
        std::string horas;
    };
    // HORAS holds minutes, and the page divides by 60 and shows two decimals with a comma: 90
    // gives 1,50, 90.5 gives 1.508… which rounds to 1,51, and NULL gives an empty cell.
    for (const auto& c : {Caso{"90", "1,50"}, Caso{"90.5", "1,51"}, Caso{"NULL", ""}}) {
        SCOPED_TRACE(c.minutos);
        db.execute(std::string("UPDATE V_MV_CPTETAREAS SET HORAS = ") + c.minutos);
        EXPECT_TRUE(tiene(pagina("FC", "000100000004A"), "Descarga </TD>" + celda + c.horas + "</TD>"));
    }
    // op.shown collects operator messages, and it must stay empty across all three cases.
    EXPECT_TRUE(op.shown.empty()) << "a task without hours is no error";
}

TEST_F(PaginaCasos, SectionsWithoutRowsAreLeftOut) {
    // With every row gone from the four detail tables, their section headers disappear, but the
    // totals block is still written.
    db.execute("DELETE FROM V_MV_CPTEINSUMOS");
    db.execute("DELETE FROM V_MV_CPTETAREAS");
    db.execute("DELETE FROM V_MV_CPTE_OBSERV");
    db.execute("DELETE FROM V_MV_CPTEACCIONES");
    const auto l = pagina("FC", "000100000004A");
    EXPECT_FALSE(tiene(l, "INSUMOS"));
    EXPECT_FALSE(tiene(l, "TAREAS"));
    EXPECT_FALSE(tiene(l, "<B>OBSERVACIONES"));
    EXPECT_FALSE(tiene(l, "HISTORIAL"));
    EXPECT_TRUE(tiene(l, "SUBTOTAL"));
}

TEST_F(PaginaCasos, LinesOfTheHeadersComplementOnly) {
    // This line sits under complement 2, so it must not appear among the header's own lines.
    db.execute("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION) VALUES "
               "('FC', '000100000004A', 2, 'Z999', 'Otro complemento')");
    EXPECT_FALSE(tiene(pagina("FC", "000100000004A"), "Z999"));
}

TEST_F(PaginaCasos, DeliveryNoteListsItsReceptionReportsAndTheRunApplyingIt) {
    // The reception reports are the stock vouchers whose TC_ORIGEN and IDCOMPROBANTE_ORIGEN point
    // at this RM.
    const auto l = pagina("RM", "000100000009R");
    EXPECT_TRUE(tiene(l, "<B>INFORMES DE RECEPCION</B><TABLE ALIGN=BLEEDLEFT"));
    EXPECT_TRUE(tiene(l, "<TD CLASS=TableCABDetalle ALIGN =RIGHT>IMPORTE</TD>"));
    // Links are built as _TC_<tc>_SUCURSAL_<4 digits>_NUMERO_<8 digits>_LETRA_<letter>, taken from
    // the split id.
    EXPECT_EQ(con(l, "000100000005X"),
              "<TR VALIGN=TOP><TD CLASS=TableRowdETALLE>08/03/2026</TD><TD CLASS=TableRowdETALLE><A "
              "HREF=_TC_IR_SUCURSAL_0001_NUMERO_00000005_LETRA_X>IR 000100000005X</TD></TR>");
    // Both stock rows belong to IR 000100000005X, and they collapse into a single report row.
    EXPECT_EQ(std::count_if(l.begin(), l.end(), [](const std::string& s) { return s.find("IR 0001") != std::string::npos; }),
              1)
        << "one row per stock voucher";
    EXPECT_TRUE(tiene(l, "<A HREF=_TC_FC_SUCURSAL_0001_NUMERO_00000004_LETRA_A>FC</TD>"));
    EXPECT_TRUE(tiene(l, "<A HREF=_TC_VJ_SUCURSAL_0001_NUMERO_00000001_LETRA_X>VJ</TD>"));
    EXPECT_TRUE(tiene(l, "NOWRAP>12</TD></TR>")) << "an applying voucher shows its amount";
    // No stock row names the FC as its origin, so the FC page has no such section.
    EXPECT_FALSE(tiene(pagina("FC", "000100000004A"), "INFORMES DE RECEPCION"));
}

// The first budget's NROORDENDETRABAJO '000100000002X' is split like any id, giving the OT link's
// branch 0001, number 00000002 and letter X.
TEST_F(PaginaCasos, WorkOrderOfABudget) {
    const auto l = pagina("PR", "000100000001X");
    const std::string a = "<TD CLASS=TableRowdETALLE><A HREF=_TC_OT_SUCURSAL_0001_NUMERO_00000002_LETRA_X";
    EXPECT_TRUE(tiene(l, "<B>COMPROBANTES QUE APLICAN A PR 000100000001 X</B>"));
    EXPECT_EQ(con(l, "_TC_OT_"), "<TR VALIGN=TOP>" + a + ">OT</TD>" + a + ">000100000002X</TD>" + a +
                                     ">OT 000100000002X</TD><TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>300</TD></TR>");
    // The second budget has no work order, so no OT row is written.
    EXPECT_FALSE(tiene(pagina("PR", "000100000003X"), "_TC_OT_")) << "no work order";
}

TEST_F(PaginaCasos, StoredMarkupIsEscapedAndLinkPiecesStayInsideTheirLinks) {
    // In SQL, '' is one quote, so the stored name is <b>&'" and its double quote is escaped to
    // &quot; while the single quote stays as it is.
    db.execute("UPDATE V_MV_CPTE SET NOMBRE = '<b>&''\"', OBSERVACIONES = 'a<script>' WHERE TC = 'FC'");
    // This changes the base CB application row; its number then holds a space, '>' and '"', which
    // the link writes as %20, %3E and %22.
    db.execute("UPDATE MV_APLICACION SET NUMERO = '0000 >1\"' , SUCURSAL = '0001' WHERE TC = 'CB'");
    const auto l = pagina("FC", "000100000004A");
    EXPECT_TRUE(tiene(l, "NOWRAP>&lt;b&gt;&amp;'&quot;</TD>"));
    EXPECT_TRUE(tiene(l, "<B>a&lt;script&gt;</B>"));
    // No raw stored markup survives anywhere on the page.
    EXPECT_FALSE(tiene(l, "<b>&"));
    EXPECT_TRUE(tiene(l, "<A HREF=_TC_CB_SUCURSAL_0001_NUMERO_0000%20%3E1%22_LETRA_X>CB</TD>"));
}

TEST_F(PaginaCasos, HistoryOfAPurchasePageReadsTheSharedLogWithoutComplement) {
    // The action's TC carries a leading space and its complement is 5, yet the purchase page still
    // lists it, with type 'b' shown as BAJA.
    db.execute("INSERT INTO V_MV_CPTEACCIONES (TC, IdComprobante, IdComplemento, Tipo_accion, Usuario) VALUES (' FCC', "
               "'000200000077A', 5, 'b', 'luis')");
    const auto l = pagina("FCC", "000200000077A", false);
    EXPECT_TRUE(tiene(l, "<TD CLASS=TableRowDetalle>BAJA</TD>"));
}

}  // namespace
