// Editing the pickers' grids as the operator does on the shown form: the
// editor opening on a typed character, the checks of a typed quantity, where
// Enter, Up and Down take the cursor, the button bar, and the fill of the
// quantities from the stock column.
#include <gtest/gtest.h>

#include <functional>

#include "pickers_fixture.h"
#include "platform/runtime/locale.h"
#include "platform/ui/keys.h"

namespace {

using lotstest::Filas;
using pickerstest::filas;
using pickerstest::tecla;
using pickerstest::teclea;

// Shows the form modally; the action acts as the operator and ends the show.
template <class Form>
void enPantalla(pickerstest::Base& t, Form& f, std::function<void(Form&)> accion) {
    // The scripted answerer runs this callback once the form is shown modally. The action plays
    // the operator, and if it leaves the form open, Cancel closes it so the show still ends.
    t.op.modal([&f, accion](ui::Form&) {
        accion(f);
        if (f.Visible()) f.CmdCancelar_Click();
    });
    f.Show(ui::vbModal);
}

// Builds the lot picker in query mode for A100, or for the serial article S200, in depot "   1",
// and loads its grid with CargaDatos. Asking for 6 of A100 proposes 5 on row 1 and 1 on row 2,
// which are the values the cases below edit.
FrmCargaLotesySeries& lotes(double cantidad, bool serie = false) {
    auto& f = FrmCargaLotesySeriesForm();
    f.EsConsultaDeSerieLote = true;
    f.EsLote = !serie;
    f.EsSerie = serie;
    f.Articulo = serie ? "S200" : "A100";
    f.Deposito = "   1";
    f.Cantidad = cantidad;
    f.CargaDatos();
    return f;
}

TEST(EdicionSelectores, LotQuantityChecksAndEnter) {
    pickerstest::Base t;
    // The comma locale makes "1,5" read as one and a half, so the lot picker refuses it as not
    // whole rather than as unreadable.
    vbrt::ScopedLocale coma(vbrt::Locale::comma());
    auto& f = lotes(6);
    struct Caso {
        const char* tecleado;
        const char* mensaje;  // "" when it passes
    };
    // The cases run in order on the same cell, row 2 column 3, whose proposal is "1". A refused
    // case must leave that "1" in place so the next case starts from it. Row 2's stock is 3, so
    // "4" is refused and "3" passes.
    const std::vector<Caso> casos = {
        {"-1", "La Cantidad no puede ser Menor a Cero"},
        {"1,5", "No Puede Informase Cantidades que no Sean Enteras"},
        {"4", "La Cantidad supera a la cantidad disponible en Stock"},
        {"3", ""},
    };
    enPantalla<FrmCargaLotesySeries>(t, f, [&](FrmCargaLotesySeries& f) {
        auto& g = f.MSFlexGrid1;
        g.setRow(2);
        g.setCol(3);
        for (const auto& c : casos) {
            SCOPED_TRACE(c.tecleado);
            // The dialog count is taken before typing so a refusal must add exactly one message
            // and an accepted value none.
            const size_t antes = t.op.shown.size();
            // The refusal shows a message box, so its OK is queued before the keys that raise it.
            if (*c.mensaje) t.op.answer(ui::vbOK);
            // Typing a printable character in the quantity column opens TxtEdit bound to the
            // Cantidad field.
            teclea(f, c.tecleado);
            EXPECT_TRUE(f.TxtEdit.Visible());
            EXPECT_EQ(f.TxtEdit.DataField(), "Cantidad");
            tecla(f, ui::vk::Return);
            // On a refusal the error flag stays set, the cursor stays on row 2, and the grid still
            // holds the proposal. Escape then closes the editor without writing the typed text.
            if (*c.mensaje) {
                ASSERT_EQ(t.op.shown.size(), antes + 1);
                EXPECT_EQ(t.op.shown.back().prompt, c.mensaje);
                EXPECT_EQ(t.op.shown.back().title, "Aviso al Operador");
                EXPECT_TRUE(f.ErrorCampo());
                EXPECT_EQ(g.Row(), 2);
                EXPECT_EQ(g.TextMatrix(2, 3), "1");
                tecla(f, ui::vk::Escape);
                EXPECT_FALSE(f.TxtEdit.Visible());
                EXPECT_EQ(g.TextMatrix(2, 3), "1");
            } else {
                // An accepted value is written to the cell, and Enter moves down one row in the
                // same column.
                EXPECT_EQ(t.op.shown.size(), antes);
                EXPECT_EQ(g.TextMatrix(2, 3), "3");
                EXPECT_EQ(g.Row(), 3);
                EXPECT_EQ(g.Col(), 3);
            }
        }
        // The row without lot takes any whole quantity; Enter on the last row stays.
        teclea(f, "9");
        tecla(f, ui::vk::Return);
        // Row 3 is the grid's last row, so Enter writes 9 and the cursor does not move.
        EXPECT_EQ(g.TextMatrix(3, 3), "9");
        EXPECT_EQ(g.Row(), 3);
        // The stock column does not open the editor; Up moves, Down goes to column 0.
        g.setCol(2);
        // Column 2 holds stock, so typing there must not open the editor.
        teclea(f, "7");
        EXPECT_FALSE(f.TxtEdit.Visible());
        g.setCol(3);
        // A space opens the editor on the cell's current text, here the 9 just written, not on the
        // typed character.
        teclea(f, " ");
        EXPECT_EQ(f.TxtEdit.Text(), "9");
        tecla(f, ui::vk::Up);
        EXPECT_EQ(g.Row(), 2);
        teclea(f, "0");
        // Down writes the 0 into row 2 and moves to column 0 of row 3, unlike Enter, which keeps
        // the column.
        tecla(f, ui::vk::Down);
        EXPECT_EQ(g.Row(), 3);
        EXPECT_EQ(g.Col(), 0);
        EXPECT_EQ(g.TextMatrix(2, 3), "0");
    });
}

TEST(EdicionSelectores, StockLimitOnlyWhereTheSerialIsIgnored) {
    pickerstest::Base t;
    struct Caso {
        bool serie, lote;
        const char* deposito;
        const char* idDeposito;
        const char* loteFila;
        const char* serieFila;
        bool refusa;
        const char* idDepositoDespues;
    };
    // Each case types 3 against a stock of 2 written in row 1. A blank depot with a blank
    // IdDeposito turns IdDeposito into "Ignorar", while "  7" is kept. With serials, only a serial
    // text of "ignorar" brings the limit back.
    const std::vector<Caso> casos = {
        {false, true, "   1", "", "L1", "", true, "   1"},
        {false, true, "", "  ", "L1", "", true, "Ignorar"},
        {false, true, "", "  7", "L1", "", true, "  7"},
        {false, true, "   1", "", "", "", false, "   1"},      // no lot: no limit
        {true, false, "   1", "", "L1", "X1", false, "   1"},  // serials are not compared
        {true, true, "   1", "", "L1", "X1", false, "   1"},
        {true, true, "   1", "", "L1", "ignorar", true, "   1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.loteFila) + "/" + c.serieFila + "/" + c.deposito);
        auto& f = FrmCargaLotesySeriesForm();
        f.EsConsultaDeSerieLote = true;
        f.EsSerie = c.serie;
        f.EsLote = c.lote;
        f.EsSerieYLote = c.serie && c.lote;
        f.Deposito = c.deposito;
        f.IdDeposito = c.idDeposito;
        auto& g = f.MSFlexGrid1;
        // The grid is built by hand with four columns and one data row, instead of by CargaDatos,
        // so the stock is exactly the "2" written in column 2.
        g.setCols(4);
        g.setRows(2);
        g.setTextMatrix(1, 0, c.loteFila);
        g.setTextMatrix(1, 1, c.serieFila);
        g.setTextMatrix(1, 2, "2");
        g.setRow(1);
        g.setCol(3);
        // The editor is prepared for column 3 before CampoValida checks its text, as it would be
        // when the operator opens it there.
        f.Text_Propiedades(f.TxtEdit, 3);
        f.TxtEdit.setText("3");
        if (c.refusa) t.op.answer(ui::vbOK);
        f.CampoValida(f.TxtEdit);
        EXPECT_EQ(f.ErrorCampo(), c.refusa);
        EXPECT_EQ(f.IdDeposito, c.idDepositoDespues);
        // The form is released before the next case asks FrmCargaLotesySeriesForm for one again.
        LiberaFrmCargaLotesySeries();
    }
    // Every queued OK must have been used, so each refusing case did show its message.
    EXPECT_TRUE(t.op.done());
}

TEST(EdicionSelectores, SerialQuantityIsNotComparedWithStockAndEnterStays) {
    pickerstest::Base t;
    // The serial article S200 is asked for 2; quantities typed for serials are not checked against
    // stock.
    auto& f = lotes(2, true);
    enPantalla<FrmCargaLotesySeries>(t, f, [&](FrmCargaLotesySeries& f) {
        f.MSFlexGrid1.setRow(1);
        f.MSFlexGrid1.setCol(3);
        teclea(f, "2");
        tecla(f, ui::vk::Return);
        // The only entry in shown is the modal form itself, so the 2 raised no message.
        EXPECT_TRUE(t.op.shown.size() == 1);  // only the modal itself
        EXPECT_EQ(f.MSFlexGrid1.TextMatrix(1, 3), "2");
        // Enter on a serial quantity leaves the cursor on the same cell.
        EXPECT_EQ(f.MSFlexGrid1.Row(), 1);
        EXPECT_EQ(f.MSFlexGrid1.Col(), 3);
    });
}

TEST(EdicionSelectores, EntryModeFirstRowFillsTheRowsBelow) {
    pickerstest::Base t;
    // Without EsConsultaDeSerieLote set, the form is in entry mode, and Cantidad 3 gives three
    // rows to type lots into. Row 3 is preset to "OTRO".
    auto& f = FrmCargaLotesySeriesForm();
    f.EsLote = true;
    f.Cantidad = 3;
    f.CargaDatos();
    f.MSFlexGrid1.setTextMatrix(3, 1, "OTRO");
    enPantalla<FrmCargaLotesySeries>(t, f, [&](FrmCargaLotesySeries& f) {
        auto& g = f.MSFlexGrid1;
        g.setRow(1);
        g.setCol(1);
        teclea(f, "LOTE-A");
        EXPECT_EQ(f.TxtEdit.MaxLength(), 25);
        // Enter on row 1 copies the lot into row 2, which was empty, but does not overwrite row
        // 3's "OTRO".
        tecla(f, ui::vk::Return);
        EXPECT_EQ(filas(g, 1, 1), (Filas{{"LOTE-A"}, {"LOTE-A"}, {"OTRO"}}));
        EXPECT_EQ(g.Row(), 2);
        // A lot typed on row 2 changes only row 2.
        teclea(f, "B");
        tecla(f, ui::vk::Return);
        EXPECT_EQ(filas(g, 1, 1), (Filas{{"LOTE-A"}, {"B"}, {"OTRO"}}));
        f.CmdAceptar_Click();
    });
    // Aceptar joins column 1 of every row into a list with a leading and trailing pipe.
    EXPECT_EQ(f.Lotes, "|LOTE-A|B|OTRO|");
}

TEST(EdicionSelectores, LotToolbarFillsAndBlanks) {
    pickerstest::Base t;
    auto& f = lotes(6);
    auto& g = f.MSFlexGrid1;
    g.setRow(1);
    g.setCol(3);
    // The spaces show that button 1 trims what it copies while the source cell keeps its own text.
    g.setTextMatrix(1, 3, " 7 ");
    EXPECT_EQ(f.Toolbar1.Buttons().Count(), 2);
    // Button 1 copies the current cell's trimmed value into the same column of the rows below.
    f.Toolbar1_ButtonClick(f.Toolbar1.Buttons()(1));
    EXPECT_EQ(filas(g, 3, 3), (Filas{{" 7 "}, {"7"}, {"7"}}));
    // Button 2 blanks the rows below the current one in the lot picker.
    f.Toolbar1_ButtonClick(f.Toolbar1.Buttons()(2));
    EXPECT_EQ(filas(g, 3, 3), (Filas{{" 7 "}, {""}, {""}}));
    EXPECT_EQ(f.Toolbar1.Buttons()(1).ToolTipText(), "Llenar las demas celdas con el valor de las seleccionadas");
}

TEST(EdicionSelectores, SpreadFromTheStockColumn) {
    pickerstest::Base t;
    auto& f = lotes(10);
    auto& g = f.MSFlexGrid1;
    // The picker wants 10 in all, against stocks of 4, 0 and 8 on rows 1 to 3. The test expects
    // row 1 to get 4 and row 2 the remaining 6, while row 3's "x" is left as it was.
    g.setRows(4);
    g.setTextMatrix(1, 2, "4");
    g.setTextMatrix(2, 2, "0");
    g.setTextMatrix(3, 2, "8");
    g.setTextMatrix(3, 3, "x");
    f.CompletaCantidades();
    EXPECT_EQ(filas(g, 3, 3), (Filas{{"4"}, {"6"}, {"x"}}));
}

// Builds the position picker for P300 with both lots and positions, in unit UN and depot "1". In
// the later tests, position A holds 4, B holds 3 and C holds 5.
FrmLoteyPosicion& posiciones(double cantidad) {
    auto& f = FrmLoteyPosicionForm();
    f.Cantidad1 = cantidad;
    f.EsPosicion = f.EsLote = true;
    f.IUNIDAD = "UN";
    f.Articulo = "P300";
    f.Deposito = "1";
    f.CargaDatos();
    return f;
}

TEST(EdicionSelectores, PositionQuantityChecksEnterAndToolbar) {
    pickerstest::Base t;
    vbrt::ScopedLocale coma(vbrt::Locale::comma());
    auto& f = posiciones(10);
    enPantalla<FrmLoteyPosicion>(t, f, [&](FrmLoteyPosicion& f) {
        auto& g = f.MSFlexGrid1;
        g.setRow(1);
        // Columns 0 to 3 are read-only, so no keystroke opens the editor there.
        for (int c = 0; c <= 3; ++c) {
            g.setCol(c);
            teclea(f, "1");
            EXPECT_FALSE(f.TxtEdit.Visible());
        }
        g.setCol(4);
        teclea(f, "A");  // the first character is taken as typed
        EXPECT_EQ(f.TxtEdit.Text(), "A");
        tecla(f, ui::vk::Escape);
        // Two OKs are queued, one for each refusal below.
        t.op.answer(ui::vbOK).answer(ui::vbOK);
        teclea(f, "7");
        // 7 is more than the 4 held by row 1's position, so it is refused and the cursor stays on
        // row 1.
        tecla(f, ui::vk::Return);
        EXPECT_EQ(t.op.shown.back().prompt, "No hay disponible para esa posicion");
        EXPECT_EQ(g.Row(), 1);
        // The editor is still open after the refusal, so new text is set on it directly.
        f.TxtEdit.setText("-2");
        tecla(f, ui::vk::Return);
        EXPECT_EQ(t.op.shown.back().prompt, "La Cantidad no puede ser Menor a Cero");
        // Unlike the lot picker, this picker accepts a fractional quantity such as 3,5, then moves
        // down one row.
        f.TxtEdit.setText("3,5");
        tecla(f, ui::vk::Return);
        EXPECT_EQ(g.TextMatrix(1, 4), "3,5");
        EXPECT_EQ(g.Row(), 2);
        EXPECT_EQ(g.Col(), 4);
        // Enter on the last row hands the focus to Aceptar.
        g.setRow(4);
        teclea(f, "0");
        tecla(f, ui::vk::Return);
        EXPECT_TRUE(f.CmdAceptar.HasFocus());
        // Buttons 1 and 2 act only on the quantity column, below the current row.
        g.setRow(2);
        g.setCol(4);
        g.setTextMatrix(2, 4, "2");
        // Button 1 copies row 2's value into rows 3 and 4 of the quantity column; row 1 keeps its
        // 3,5.
        f.Toolbar1_ButtonClick(f.Toolbar1.Buttons()(1));
        EXPECT_EQ(filas(g, 4, 4), (Filas{{"3,5"}, {"2"}, {"2"}, {"2"}}));
        // In this picker, button 2 writes 0 rather than leaving the cells blank.
        f.Toolbar1_ButtonClick(f.Toolbar1.Buttons()(2));
        EXPECT_EQ(filas(g, 4, 4), (Filas{{"3,5"}, {"2"}, {"0"}, {"0"}}));
        g.setCol(3);
        // From column 3, button 1 changes nothing in the quantity column.
        f.Toolbar1_ButtonClick(f.Toolbar1.Buttons()(1));
        EXPECT_EQ(filas(g, 4, 4), (Filas{{"3,5"}, {"2"}, {"0"}, {"0"}}));
        // Button 3 starts the proposal afresh.
        f.Toolbar1_ButtonClick(f.Toolbar1.Buttons()(3));
        // The proposal for Cantidad1 = 10 is redone: A gives 4 and B gives 3. The remaining 3 come
        // from C, and row 4 gets 0.
        EXPECT_EQ(filas(g, 4, 4), (Filas{{"4"}, {"3"}, {"3"}, {"0"}}));
        EXPECT_EQ(g.Row(), 4);
        EXPECT_EQ(g.Col(), 4);
        EXPECT_EQ(f.Toolbar1.Buttons()(3).ToolTipText(), "Proponer Automaticamente");
    });
}

TEST(EdicionSelectores, PositionBalanceWithDecimalsIsReadWhole) {
    // Two positions without lot, A holding 5.5 and B holding 4.
    pickerstest::Base t(pickerstest::stock("P600", "NULL", "NULL", "'A'", "5.5") +
                        pickerstest::stock("P600", "NULL", "NULL", "'B'", "4"));
    vbrt::ScopedLocale coma(vbrt::Locale::comma());
    auto& f = FrmLoteyPosicionForm();
    f.Cantidad1 = 1;
    f.EsPosicion = true;
    f.Articulo = "P600";
    f.Deposito = "1";
    f.CargaDatos();
    // The stock is written with the comma of the current locale.
    EXPECT_EQ(f.MSFlexGrid1.TextMatrix(1, 3), "5,5");
    enPantalla<FrmLoteyPosicion>(t, f, [&](FrmLoteyPosicion& f) {
        f.MSFlexGrid1.setRow(1);
        f.MSFlexGrid1.setCol(4);
        t.op.answer(ui::vbOK);
        // 5,75 exceeds the 5,5 of position A and is refused, while 5,25 then passes.
        teclea(f, "5,75");
        tecla(f, ui::vk::Return);
        EXPECT_EQ(t.op.shown.back().prompt, "No hay disponible para esa posicion");
        f.TxtEdit.setText("5,25");
        tecla(f, ui::vk::Return);
        EXPECT_FALSE(f.ErrorCampo());
        EXPECT_EQ(f.MSFlexGrid1.TextMatrix(1, 4), "5,25");
    });
}

TEST(EdicionSelectores, ValueStillInTheEditorIsAccepted) {
    pickerstest::Base t;
    auto& f = posiciones(10);
    enPantalla<FrmLoteyPosicion>(t, f, [&](FrmLoteyPosicion& f) {
        f.MSFlexGrid1.setRow(3);
        f.MSFlexGrid1.setCol(4);
        // The 5 is left in the open editor rather than confirmed with Enter.
        teclea(f, "5");
        f.CmdAceptar.SetFocus();
        // Aceptar asks a Yes/No question about the pending value; Yes takes it.
        t.op.answer(ui::vbYes);
        f.CmdAceptar_Click();
    });
    // The 5 replaces C's proposed 3, so A*4 + B*3 + C*5 makes 12, and Cantidad1 becomes that
    // total.
    EXPECT_EQ(f.Posiciones, "|A*4|B*3|C*5|");
    EXPECT_EQ(f.Cantidad1, 12);
}

}  // namespace
