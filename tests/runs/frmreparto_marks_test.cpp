// Ticking and unticking the voucher lists as a whole.
#include "lookup/Lib_FrmCons3.h"
#include "runform/runform_fixture.h"

namespace runformtest {
namespace {

// Run-form fixture with two helpers: one loads three demo vouchers into the first list, the other
// counts a list's ticked rows.
class Marcas : public FormaReparto {
protected:
    // Starts on the demo day and loads two delivery notes (RM) and one invoice (FC) into
    // ListView1, so that list holds three rows.
    frmReparto& conFilas() {
        frmReparto& f = arranca({}, true);
        for (auto [tc, id] : {std::pair{"RM", "000100000001R"}, {"RM", "000100000002R"}, {"FC", "000100000004A"}})
            f.CargarList1(comprobante(tc, id), false);
        return f;
    }
    static int marcadas(ui::ListView& lv) {
        int n = 0;
        // List items run from 1 to Count, and each ticked row adds one.
        for (int i = 1; i <= lv.ListItems().Count(); ++i) n += lv.ListItems()(i).Checked();
        return n;
    }
};

TEST_F(Marcas, TheDualButtonsWorkOnTheFirstListWhateverTabIsShown) {
    frmReparto& f = conFilas();
    // With tab 2 shown, CmTodos and CmdBorrar still tick and untick ListView1, and its totals
    // label follows.
    f.SSTab1.setTab(2);
    f.CmTodos.setValue(true);
    EXPECT_EQ(marcadas(f.ListView1), 3);
    EXPECT_EQ(f.LblCpteSeleccionados.Caption(), "3") << "the totals of the first list follow";
    f.CmdBorrar.setValue(true);
    EXPECT_EQ(marcadas(f.ListView1), 0);
    EXPECT_EQ(f.LblCpteSeleccionados.Caption(), "0");
}

TEST_F(Marcas, MarkOnAnEmptyListStillCountsItsTotals) {
    frmReparto& f = arranca();
    // With no rows, the click still recomputes the totals, giving zero vouchers and a weight
    // difference of 0.00.
    f.CmTodos_Click();
    EXPECT_EQ(f.LblCpteSeleccionados.Caption(), "0");
    EXPECT_EQ(f.lblDifKg.Caption(), num("0.00"));
}

TEST_F(Marcas, OtherCaptionsTurnTheButtonsToOrderNotes) {
    frmReparto& f = conFilas();
    f.CmTodos.setCaption("Insertar");
    f.CmdBorrar.setCaption("Quitar");
    // "Insertar" offers the pending order notes; the operator cancels.
    op.modal([](ui::Form& lista) { dynamic_cast<Lib_FrmCons3&>(lista).CmdCancelar_Click(); });
    f.CmTodos_Click();
    EXPECT_EQ(marcadas(f.ListView1), 0);
    f.ListView1.ListItems()(1).setChecked(true);
    // "Quitar" releases order notes only: on a delivery note it explains why not.
    f.ListView1.setSelectedItem(&f.ListView1.ListItems()(1));
    // The OK closes the explanation box, and the ticked delivery note stays ticked.
    op.answer(ui::vbOK);
    f.CmdBorrar_Click();
    EXPECT_TRUE(op.done());
    EXPECT_EQ(op.shown.back().prompt.substr(0, 40), "El comprobante seleccionado es un remito");
    EXPECT_EQ(marcadas(f.ListView1), 1);
    // Inicializa gives the button back its "Marcar" caption.
    f.Inicializa();
    EXPECT_EQ(f.CmTodos.Caption(), "Marcar");
}

TEST_F(Marcas, PerTabMarkingAndTheQuestionOfTheDeliveredList) {
    frmReparto& f = conFilas();
    f.MarcarTodos();
    EXPECT_EQ(marcadas(f.ListView1), 3);
    f.DesmarcarTodos();
    EXPECT_EQ(marcadas(f.ListView1), 0);
    EXPECT_TRUE(op.shown.empty()) << "tab 0 asks nothing";

    // On tab 1 the marking acts on ListView2, and unticking a non-empty list asks for
    // confirmation.
    f.SSTab1.setTab(1);
    f.DesmarcarTodos();
    EXPECT_TRUE(op.shown.empty()) << "an empty delivered list asks nothing";
    f.CargarList1(comprobante("RM", "000100000001R"), false);
    f.CargarList1(comprobante("RM", "000100000002R"), false);
    f.MarcarTodos();
    EXPECT_EQ(marcadas(f.ListView2), 2);
    op.answer(ui::vbNo);
    f.DesmarcarTodos();
    // A No answer leaves both ticks in place.
    EXPECT_EQ(marcadas(f.ListView2), 2);
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_EQ(op.shown[0].prompt,
              "Esta seguro que desea quitarle la fecha de Entrega de los comprobantes seleccionados?");
    EXPECT_EQ(op.shown[0].title, "Atención");
    op.answer(ui::vbYes);
    // A Yes answer unticks both rows.
    f.DesmarcarTodos();
    EXPECT_EQ(marcadas(f.ListView2), 0);

    f.SSTab1.setTab(2);
    f.LstCpte.AddItem("Remitos  RM");
    f.LstCpte.AddItem("Facturas  FC");
    f.MarcarTodos();
    // On tab 2, marking selects every kind in LstCpte, and FComprobantes builds the IN list from
    // the codes that follow each name.
    EXPECT_EQ(f.FComprobantes(), " ('RM','FC')") << "every kind selected";
    f.DesmarcarTodos();
    EXPECT_EQ(f.LstCpte.SelCount(), 0);
}

}  // namespace
}  // namespace runformtest
