// The demo's linked documents as the operator reaches them from the run: the
// receipt that pays the invoice, the entries of both, the reception report
// of the run's delivery note and the delivery note annulled on the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DB_Dll.h"
#include "platform/ui/scripted_answerer.h"
#include "support/db_fixture.h"
#include "viewers/pagina_comprobante.h"
#include "viewers/paginas_vinculadas.h"
#include "viewers_fixture.h"

namespace {

using namespace viewers;

// Splits a fourteen-character id into its pieces: "000100000004A" gives sucursal "0001", numero
// "00000004" and letra "A". Every document built here is marked as a sale, whatever its type.
Documento doc(const std::string& tc, const std::string& id) {
    Documento d;
    d.tc = tc;
    d.sucursal = id.substr(0, 4);
    d.numero = id.substr(4, 8);
    d.letra = id.substr(12);
    d.esVenta = true;
    return d;
}

// Counts the matches of texto in pagina, resuming each search one character after the previous
// hit, so overlapping matches count: "aa" in "aaa" counts 2.
std::size_t veces(const std::string& pagina, const std::string& texto) {
    std::size_t n = 0;
    for (auto en = pagina.find(texto); en != std::string::npos; en = pagina.find(texto, en + 1)) ++n;
    return n;
}

class DemoVinculados : public ::testing::Test {
protected:
    // Releases the global connection before filling in the embedded database's settings and
    // opening it. The destructor releases it again, so each test starts from the same state.
    DemoVinculados() {
        LiberaGDB();
        gDB().gServidor = "(embedded)";
        gDB().gDBName = testsupport::EmbeddedDb::kName;
        gDB().gUsuario = "sa";
        gDB().gUserPassWord = "";
        gDB().OpenServerADODB(false, 3, "", true, true);
    }
    ~DemoVinculados() override { LiberaGDB(); }

    // Each text is on the page, after the one before it.
    static void enOrden(const std::string& pagina, const std::vector<std::string>& textos) {
        // desde only moves past a text that was found. A missing text fails its own EXPECT, and
        // the next text is still searched from after the last text that was found.
        std::size_t desde = 0;
        for (const std::string& t : textos) {
            const std::size_t en = pagina.find(t, desde);
            EXPECT_NE(en, std::string::npos) << t;
            if (en != std::string::npos) desde = en + t.size();
        }
    }

    // Members are built before the constructor body runs, so the embedded demo database already
    // exists when the constructor opens the connection to it.
    testsupport::EmbeddedDb db{testsupport::EmbeddedDb::Contents::DemoData};
    // Records every message box the code under test raises; each test ends by checking that none
    // was shown.
    ui::ScriptedAnswerer op;
    // Sets a comma decimal separator for the whole test, which is why amounts on the pages read as
    // "122162,5".
    vbrt::ScopedLocale locale{vbrt::Locale::comma()};
};

TEST_F(DemoVinculados, TheReceiptPaysTheInvoiceInCashAndByCheque) {
    const std::string p = PaginaRecibo(doc("CB", "000100000001X"));
    enOrden(p, {"Distribuidora del Centro &amp; Asociados S.A.", "<U>Recibo - 000100000001 X</U>",
                "ROTISERIA EL PUENTE", "DETALLES DEL PAGO",
                "<TR VALIGN=TOP><TD CLASS=TableRowdETALLE>1110101 - Caja en pesos",
                "<TR VALIGN=TOP><TD CLASS=TableRowdETALLE>1110102 - Valores a depositar</TD><TD "
                "CLASS=TableRowdETALLE>0001-00012345</TD><TD CLASS=TableRowdETALLE>   7 BANCO REGIONAL DEL "
                "CENTRO</TD>",
                "COMPROBANTES AFECTADOS", "<A HREF=_TC_FC_SUCURSAL_0001_NUMERO_00000004_LETRA_A>FC 000100000004A</TD>",
                "SON PESOS CIENTO VEINTID", "MIL CIENTO SESENTA Y DOS CON 50/100 (122162,5)</td>", "EN CONCEPTO DE:",
                "Pago de la factura 0001-00000004 A", "DESCUENTOS OTORGADOS", "HISTORIAL DE ACCIONES", ">ALTA<",
                "Unidad de negocio:", "_VER_ASIENTOTC_CB_SUCURSAL_0001_NUMERO_00000001_LETRA_X> [VER ASIENTO]"});
    // Exactly three detail rows: the cash line, the cheque line and the invoice it pays.
    EXPECT_EQ(veces(p, "<TR VALIGN=TOP><TD CLASS=TableRowdETALLE>"), 3u)
        << "cash, cheque and the invoice: the customer's own line is no means of payment";
    EXPECT_TRUE(op.shown.empty());
}

TEST_F(DemoVinculados, TheEntriesOfInvoiceAndReceiptBalance) {
    struct Caso {
        const char* tc;
        const char* id;
        const char* asiento;
        std::vector<std::string> lineas;
    } casos[] = {
        {"FC", "000100000004A", "-00000041</TD>",
         {">000108<", "Ventas de mercaderias", "IVA debito fiscal"}},
        {"CB", "000100000001X", "-00000042</TD>",
         {"Caja en pesos", "Valores a depositar", "0001-00012345 BANCO REGIONAL DEL CENTRO", ">000108<"}},
    };
    // Both the invoice and the receipt are checked the same way: the entry number, the account
    // lines in order, three detail rows and equal totals.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tc);
        const std::string p = PaginaAsiento(doc(c.tc, c.id));
        EXPECT_NE(p.find(c.asiento), std::string::npos);
        enOrden(p, c.lineas);
        EXPECT_EQ(veces(p, "<TR VALIGN=TOP><TD CLASS=TableRowdETALLE>"), 3u);
        // The footer must carry the same amount in the debit column and the credit column.
        EXPECT_NE(p.find("<td class=TableCABpIE align=right>122162,5</td><td class=TableCABpIE "
                         "align=right>122162,5</td></TR></TABLE>"),
                  std::string::npos)
            << "debits and credits are equal";
    }
    EXPECT_TRUE(op.shown.empty());
}

TEST_F(DemoVinculados, TheInvoiceListsTheReceiptThatPaysIt) {
    const std::string p = PaginaCbteCuentas(doc("FC", "000100000004A"));
    // The invoice's page first lists the delivery note it applies, then the receipt that applies
    // to it, linked with an empty account piece.
    enOrden(p, {"COMPROBANTES APLICADOS POR FC 000100000004 A", ">RM<", "COMPROBANTES QUE APLICAN A FC 000100000004 A",
                "<A HREF=_TC_CB_SUCURSAL_0001_NUMERO_00000001_LETRA_X_CUENTA_>CB", "122162,5", "[VER ASIENTO]"});
    EXPECT_TRUE(op.shown.empty());
}

TEST_F(DemoVinculados, TheRunsDeliveryNoteLeadsToItsReceptionReport) {
    // This builds a Documento inline rather than through doc(), since the letter here is "R".
    const std::string rm = PaginaComprobante({"RM", "0001", "00000009", "R", true});
    // Following the delivery note's page leads to the reception report, which is opened below
    // through doc().
    enOrden(rm, {"INFORMES DE RECEPCION", "<A HREF=_TC_IR_SUCURSAL_0001_NUMERO_00000001_LETRA_X>IR 000100000001X"});
    const std::string p = PaginaStock(doc("IR", "000100000001X"));
    enOrden(p, {"<U>Ingreso de mercaderia - 000100000001 X</U>", "<B>FECHA: </B>",
                "<B>DEPOSITO: </B></TD><TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>   1 - "
                "Deposito Central</TD>",
                "<B>INSUMOS</B>", ">1001</TD>", "GASEOSA COLA 2,25 L X 6", ">2001</TD>",
                "ACEITE DE GIRASOL 900 CC X 12", "HISTORIAL DE ACCIONES", "Devolucion del remito 0001-00000009 R",
                "Unidad de negocio:     1 - Casa Central",
                "<A HREF=_VER_ASIENTOTC_IR_SUCURSAL_0001_NUMERO_00000001_LETRA_X> [VER ASIENTO]"});
    // The reception report must not be marked as annulled.
    EXPECT_EQ(p.find("ANULADO"), std::string::npos);
    EXPECT_TRUE(op.shown.empty());
}

TEST_F(DemoVinculados, TheNoteAnnulledOnTheRunShowsItsMarkAndTheRun) {
    const std::string p = PaginaComprobante({"RM", "0001", "00000011", "R", true});
    // The annulled note must show, in order, its annul mark and reason, its items, the run (VJ)
    // that applies it, and a BAJA action with its reason.
    enOrden(p, {"Remito - 000100000011 R", "ALMACEN LA ESQUINA", "Comprobante ANULADO</TD></TR>",
                "Rechazado por el cliente en la entrega", "<B>INSUMOS</B>", "CERVEZA RUBIA LATA 473 CC X 24",
                "El cliente no habia hecho el pedido", "COMPROBANTES QUE APLICAN A RM 000100000011 R",
                "<A HREF=_TC_VJ_SUCURSAL_0001_NUMERO_00000001_LETRA_X>VJ</TD>", "HISTORIAL DE ACCIONES", ">ALTA<",
                ">BAJA</TD><TD CLASS=TableRowDetalle>Anulado por rechazo</TD>", "[VER ASIENTO]"});
    EXPECT_TRUE(op.shown.empty());
}

}  // namespace
