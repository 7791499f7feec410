// Editing the payment grid as the operator does: which cells open for each
// kind of row, where Enter, Esc, Up and Down take the cursor, Delete and
// Insert, cheques from the portfolio and the F5 lookup.
#include "lookup/Lib_FrmCons3.h"
#include "medios_fixture.h"

namespace {

using namespace mediostest;

struct Teclado : Grilla {
    using Grilla::Grilla;
    // A character typed on the grid's current cell.
    void tecla(char k) {
        int a = static_cast<unsigned char>(k);
        f.MSFlexGrid2_KeyPress(a);
    }
    // Types a whole value into a cell and confirms it with Enter.
    void escribe(const std::string& texto) {
        tecla(texto.empty() ? ' ' : texto[0]);
        ASSERT_TRUE(f.txtEdit2.Visible()) << g.Row() << "," << g.Col();
        f.txtEdit2.setText(texto);
        enter();
    }
    void enter() { key(13); }
    void key(int k) {
        int code = k;
        f.txtEdit2_KeyDown(code, 0);
    }
    std::pair<int, int> pos() const { return {g.Row(), g.Col()}; }
};

using P = std::pair<int, int>;

TEST(EdicionPagos, CashRowOpensOnlyAccountAndAmount) {
    Medios d;
    Teclado t;
    t.tecla('E');
    EXPECT_EQ(t.f.txtEdit2.Text(), "E");  // a letter replaces the cell
    t.f.txtEdit2.setText("EF");
    t.enter();
    EXPECT_EQ(t.g.TextMatrix(1, 0), "EF");
    EXPECT_EQ(t.g.TextMatrix(1, 1), "Caja");
    EXPECT_FALSE(t.f.txtEdit2.Visible());
    EXPECT_EQ(t.pos(), P(1, 7));
    for (int c : {1, 2, 3, 4, 5, 6, 8}) {
        t.g.setCol(c);
        t.tecla('1');
        EXPECT_FALSE(t.f.txtEdit2.Visible()) << c;
    }
    t.g.setCol(7);
    t.escribe("500");
    EXPECT_EQ(t.g.TextMatrix(1, 7), monto(500));
    EXPECT_EQ(t.pos(), P(2, 0));
    // The amount cell's Enter proposes the rest in cash on the new row.
    EXPECT_EQ(t.g.TextMatrix(2, 0), "EF");
    EXPECT_EQ(t.g.TextMatrix(2, 7), monto(710));
    // Enter or a double-click keeps the cell's text, caret at the end.
    t.g.setRow(1);
    t.g.setCol(7);
    t.f.MSFlexGrid2_DblClick();
    EXPECT_EQ(t.f.txtEdit2.Text(), monto(500));
    EXPECT_EQ(t.f.txtEdit2.SelStart(), static_cast<int>(monto(500).size()));
    // Esc drops the text.
    t.f.txtEdit2.setText("999");
    t.key(27);
    EXPECT_FALSE(t.f.txtEdit2.Visible());
    EXPECT_EQ(t.g.TextMatrix(1, 7), monto(500));
    EXPECT_TRUE(d.op.done());
}

TEST(EdicionPagos, ChequeRowWalksItsCells) {
    Medios d;
    Teclado t;
    std::vector<P> recorrido;
    for (const char* v : {"CH", "7", "A", "150", "30/12/2026", "1210", "48"}) {
        SCOPED_TRACE(v);
        recorrido.push_back(t.pos());
        t.escribe(v);
    }
    EXPECT_EQ(recorrido, (std::vector<P>{{1, 0}, {1, 2}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}}));
    EXPECT_EQ(t.pos(), P(2, 0));
    EXPECT_EQ(t.g.TextMatrix(1, 3), "Banco Siete");
    EXPECT_EQ(t.g.TextMatrix(1, 8), "48");
    // An applied credit note skips the due date.
    t.fila(3, {{0, "NC"}});
    t.g.setRow(3);
    t.g.setCol(5);
    t.escribe("12");
    EXPECT_EQ(t.pos(), P(3, 7));
    t.g.setCol(4);
    t.tecla('1');
    EXPECT_FALSE(t.f.txtEdit2.Visible());
    EXPECT_TRUE(d.op.done());
}

TEST(EdicionPagos, AmountOfAnEarlierRowMovesToTheNextRow) {
    Medios d;
    Teclado t;
    t.fila(1, {{0, "EF"}, {7, "10"}});
    t.fila(2, {{0, "EF"}, {7, "1200"}});
    t.fila(3, {{0, "RI"}, {7, "0"}});
    t.g.setRow(1);
    t.g.setCol(7);
    t.escribe("10");
    EXPECT_EQ(t.pos(), P(2, 0));
    EXPECT_EQ(t.g.Rows(), 4);
    EXPECT_TRUE(d.op.done());
}

TEST(EdicionPagos, RefusedValueKeepsTheCursor) {
    Medios d;
    Teclado t;
    t.fila(1, {{0, "CH"}});
    t.g.setCol(8);
    d.op.answer(ui::vbOK);
    t.escribe("36");
    EXPECT_EQ(d.op.shown.back().prompt, "Campo Clearing: Valor incorrecto");
    EXPECT_TRUE(t.f.txtEdit2.Visible());
    EXPECT_EQ(t.f.txtEdit2.Text(), "36");
    EXPECT_EQ(t.pos(), P(1, 8));
    EXPECT_TRUE(d.op.done());
}

TEST(EdicionPagos, ForeignAmountNeverOpens) {
    Medios d;
    Teclado t;
    t.f.pEsFacturaContado = true;
    t.fila(1, {{0, "US"}, {7, "900"}, {16, "2"}});
    t.g.setCol(7);
    t.tecla('5');
    EXPECT_FALSE(t.f.txtEdit2.Visible());
    EXPECT_EQ(t.pos(), P(2, 0));
    EXPECT_EQ(t.g.Rows(), 3);
    EXPECT_EQ(t.g.TextMatrix(2, 0), "EF");  // cash invoice: the rest proposed
    EXPECT_EQ(t.g.TextMatrix(2, 7), monto(310));
}

TEST(EdicionPagos, SupplierPortfolioChequeIsNotEdited) {
    Medios d;
    Teclado t(true);
    t.fila(1, {{0, "CH"}});
    t.fila(2, {{0, "BC"}});
    for (int c : {0, 2, 4, 5, 6, 7, 8}) {
        t.g.setRow(1);
        t.g.setCol(c);
        t.tecla('1');
        EXPECT_EQ(t.f.txtEdit2.Visible(), c != 6 && c != 7 && c != 8) << c;
        t.key(27);
        t.g.setRow(2);
        t.g.setCol(c);
        t.tecla('1');
        EXPECT_TRUE(t.f.txtEdit2.Visible()) << c;
        t.key(27);
    }
    EXPECT_EQ(t.g.TextMatrix(1, 0), "CH");
}

TEST(EdicionPagos, RowKeys) {
    Medios d;
    Teclado t;
    t.fila(1, {{0, "EF"}, {7, "10"}});
    t.fila(2, {{0, "CH"}, {7, "20"}});
    t.g.setRow(2);
    t.g.setCol(4);
    int ins = 45, del = 46;
    t.f.MSFlexGrid2_KeyDown(ins, 0);
    EXPECT_EQ(t.g.Rows(), 4);
    EXPECT_EQ(t.g.TextMatrix(3, 0), "");
    // Down on the last row neither moves nor appends; Up stops at the first.
    t.g.setRow(3);
    t.f.MSFlexGrid2_DblClick();
    t.key(40);
    EXPECT_EQ(t.pos(), P(3, 4));
    EXPECT_EQ(t.g.Rows(), 4);
    t.g.setRow(2);
    t.f.MSFlexGrid2_DblClick();
    t.key(38);
    EXPECT_EQ(t.pos(), P(1, 4));
    t.f.MSFlexGrid2_DblClick();
    t.key(38);
    EXPECT_EQ(t.pos(), P(1, 4));
    t.f.MSFlexGrid2_DblClick();
    t.key(40);
    EXPECT_EQ(t.pos(), P(2, 0));
    // Delete removes the row, or empties the only one.
    t.g.setRow(1);
    t.f.MSFlexGrid2_KeyDown(del, 0);
    EXPECT_EQ(t.g.Rows(), 3);
    EXPECT_EQ(t.g.TextMatrix(1, 0), "CH");
    t.g.setRows(2);
    t.g.setRow(1);
    t.f.MSFlexGrid2_KeyDown(del, 0);
    EXPECT_EQ(t.g.Rows(), 2);
    EXPECT_EQ(t.g.TextMatrix(1, 0), "");
}

TEST(AgregaCheque, FillsTheRowAndRemovesTheEarlierCopy) {
    Medios d;
    Teclado t(true);
    t.g.setRow(1);
    t.f.AgregaCheque("7", "A-150");
    EXPECT_EQ(t.g.TextMatrix(1, 0), "CH");
    EXPECT_EQ(t.g.TextMatrix(1, 2), "7");
    EXPECT_EQ(t.g.TextMatrix(1, 4), "A");
    EXPECT_EQ(t.g.TextMatrix(1, 5), "150");
    EXPECT_EQ(t.g.TextMatrix(1, 14), "");
    EXPECT_EQ(t.g.Rows(), 3);
    t.fila(3, {{0, "EF"}});
    t.g.setRow(3);
    t.f.AgregaCheque("7", "A-151");  // not in portfolio: nothing
    EXPECT_EQ(t.g.Rows(), 4);
    EXPECT_EQ(t.g.TextMatrix(3, 0), "EF");
    EXPECT_TRUE(d.op.shown.empty());
    d.op.answer(ui::vbOK);
    t.f.AgregaCheque("7", "A-150");
    EXPECT_EQ(d.op.shown.back().prompt, "El Cheque Informado Ya fue Cargado en la Fila 1");
    // The earlier row is gone; the cheque stays where it was just placed.
    EXPECT_EQ(t.g.TextMatrix(2, 0), "CH");
    EXPECT_EQ(t.g.TextMatrix(2, 5), "150");
    EXPECT_EQ(t.g.TextMatrix(1, 0), "");
    EXPECT_EQ(t.g.Rows(), 4);
}

TEST(CmdConsultar, NothingWithoutAFieldOrOnASaleSeries) {
    Medios d;
    FrmMvVentasTotales f;
    Dialogo::venta(f);
    f.pNoHabilitarMediosDePago = true;
    f.cmdConsultar();  // no field entered yet
    EXPECT_TRUE(d.op.shown.empty());
    Teclado t;
    t.g.setCol(4);
    t.f.MSFlexGrid2_EnterCell();
    t.f.txtEdit2.setText("A");
    t.f.cmdConsultar();
    EXPECT_TRUE(d.op.shown.empty());
    EXPECT_EQ(t.f.txtEdit2.Text(), "A");
    // The due date column validates its text as Enter would.
    t.fila(1, {{0, "EF"}});
    t.g.setCol(6);
    t.f.MSFlexGrid2_EnterCell();
    t.f.txtEdit2.setText("x");
    d.op.answer(ui::vbOK);
    t.f.cmdConsultar();
    EXPECT_EQ(d.op.shown.back().prompt, "Campo Vencimiento: Se requiere una Fecha");
    EXPECT_TRUE(d.op.done());
}

}  // namespace

namespace {

using namespace mediostest;

void eligePrimera(ui::ScriptedAnswerer& op, const char* esperada) {
    op.modal([esperada](ui::Form& form) {
        auto& f = dynamic_cast<Lib_FrmCons3&>(form);
        auto& filas = f.ListView1.ListItems();
        ASSERT_GE(filas.Count(), 1);
        EXPECT_EQ(vbrt::trim(filas(1).Text()), esperada);
        f.ListView1.setSelectedItem(&filas(1));
        f.CmdAceptar.setValue(true);
    });
}

TEST(CmdConsultar, BankAccountAndPortfolioLookups) {
    Medios d;
    Grilla p(true);
    // The bank column: the bank list; the pick is validated as Enter would.
    p.fila(1, {{0, "CH"}});
    p.g.setCol(2);
    p.f.MSFlexGrid2_DblClick();
    eligePrimera(d.op, "Banco Siete");
    p.f.cmdConsultar();
    EXPECT_EQ(p.g.TextMatrix(1, 2), "7");
    EXPECT_EQ(p.g.TextMatrix(1, 3), "Banco Siete");
    EXPECT_EQ(p.g.Col(), 4);
    // The series column of a purchase: the portfolio; the picked cheque fills the row.
    p.f.MSFlexGrid2_DblClick();
    eligePrimera(d.op, "30/12/2026");
    p.f.cmdConsultar();
    EXPECT_EQ(p.g.TextMatrix(1, 4), "A");
    EXPECT_EQ(p.g.TextMatrix(1, 5), "150");
    EXPECT_EQ(vbrt::val(p.g.TextMatrix(1, 7)), 1000);
    // The account column: cancelling the list empties the cell and checks it.
    p.g.setRow(p.g.Rows() - 1);
    p.g.setCol(0);
    p.f.MSFlexGrid2_DblClick();
    d.op.modal([](ui::Form& form) { dynamic_cast<Lib_FrmCons3&>(form).CmdCancelar_Click(); });
    d.op.answer(ui::vbOK);
    p.f.cmdConsultar();
    EXPECT_EQ(d.op.shown.back().prompt.rfind("Debe informar el Medio de Pago", 0), 0u);
    EXPECT_TRUE(d.op.done());
}

}  // namespace
