// The grid cell editor: which cells open, the Enter path of each grid, Up and
// Down at the ends, the scroll by one row and Delete in the grid.
#include "runform/editor_fixture.h"

namespace runformtest {
namespace {

using Editor = EditorGrillas;

// Task '   1' may change amounts, task '   2' may not (demo masters).
const Filas kTareas = {{"   1", "Flete", "", "4500"}, {"   2", "Descarga y estiba", "", "2500"}};
const Filas kConceptos = {{"Seguro", "100", "121"}, {"Peaje", "50", "50"}};

TEST_F(Editor, WhichCellsOpenTheBox) {
    frmReparto& f = forma();
    lineas(f.MSFlexGrid1, kTareas);
    lineas(f.MSFlexGrid2, {{"A1", "Aceite", "", "", "", "CJ", "", "3"}});
    lineas(f.MSFlexGrid3, kConceptos);
    struct Caso {
        ui::MSFlexGrid& grilla;
        int fila, col;
        bool bloqueada, abre;
    } casos[] = {
        {f.MSFlexGrid1, 1, 0, false, true},  {f.MSFlexGrid1, 2, 0, false, true},
        {f.MSFlexGrid1, 1, 1, false, false}, {f.MSFlexGrid1, 1, 2, false, true},
        {f.MSFlexGrid1, 1, 3, false, true},  {f.MSFlexGrid1, 1, 4, false, false},
        {f.MSFlexGrid1, 2, 2, false, false}, {f.MSFlexGrid1, 2, 3, false, false},
        {f.MSFlexGrid1, 1, 0, true, false},  {f.MSFlexGrid2, 1, 7, false, true},
        {f.MSFlexGrid2, 1, 0, false, false}, {f.MSFlexGrid2, 1, 1, false, false},
        {f.MSFlexGrid2, 1, 14, false, false}, {f.MSFlexGrid2, 1, 7, true, true},
        {f.MSFlexGrid3, 1, 0, false, true},  {f.MSFlexGrid3, 2, 1, false, true},
        {f.MSFlexGrid3, 1, 2, false, true},  {f.MSFlexGrid3, 1, 1, true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.grilla.Name() + " " + std::to_string(c.fila) + "," + std::to_string(c.col) +
                     (c.bloqueada ? " locked" : ""));
        f.mEdicionBloqueada = c.bloqueada;
        enCelda(f, c.grilla, c.fila, c.col);
        ui::TextBox& caja = cajaDe(f, c.grilla);
        const std::string antes = c.grilla.Text();
        tecla(c.grilla, Qt::Key_5);
        EXPECT_EQ(caja.Visible(), c.abre);
        if (c.abre) {
            EXPECT_EQ(caja.Text(), "5");
            EXPECT_TRUE(caja.HasFocus());
            tecla(caja, Qt::Key_Escape);
            EXPECT_FALSE(caja.Visible());
        }
        // Esc drops the text, but for the other concepts' box, which writes
        // itself into the cell whenever it loses the focus.
        const bool guarda = c.abre && &c.grilla == &f.MSFlexGrid3;
        EXPECT_EQ(c.grilla.Text(), guarda ? "5" : antes);
    }
    f.mEdicionBloqueada = false;
    // A double-click on a cell that may not be edited opens nothing either.
    enCelda(f, f.MSFlexGrid2, 1, 1);
    f.MSFlexGrid2.DblClick();
    EXPECT_FALSE(f.txtEdit2.Visible());
}

TEST_F(Editor, TheBoxLiesOverTheCellBoundToItsColumn) {
    frmReparto& f = forma();
    lineas(f.MSFlexGrid1, kTareas);
    enCelda(f, f.MSFlexGrid1, 2, 0);
    tecla(f.MSFlexGrid1, Qt::Key_3);
    EXPECT_EQ(f.TxtEdit.Left(), f.MSFlexGrid1.Left() + f.MSFlexGrid1.CellLeft());
    EXPECT_EQ(f.TxtEdit.Top(), f.MSFlexGrid1.Top() + f.MSFlexGrid1.CellTop());
    EXPECT_EQ(f.TxtEdit.Width(), f.MSFlexGrid1.CellWidth());
    EXPECT_EQ(f.TxtEdit.Top(), f.MSFlexGrid1.Top() + 2 * ui::MSFlexGrid::kDefaultRowHeight);
    EXPECT_EQ(f.TxtEdit.DataField(), "IdTarea");
    EXPECT_EQ(f.TxtEdit.MaxLength(), 4);
    EXPECT_EQ(f.TxtEdit.Tag(), "v_ta_tareas");
    EXPECT_EQ(f.TxtEdit.SelStart(), 1) << "the caret after the typed character";
    EXPECT_EQ(f.mTxtActual, &f.TxtEdit);
    EXPECT_EQ(f.TxtEdit.BackColor(), static_cast<uint32_t>(ModGlobal::gColorFondo));
    EXPECT_EQ(f.TxtEdit.ForeColor(), static_cast<uint32_t>(ModGlobal::gColorLetra));
}

// Enter from each column of each grid, with the box closed (as the save's
// cell moves meet it): where the current cell ends.
TEST_F(Editor, EnterPathOfEachGrid) {
    frmReparto& f = forma(false);
    struct Caso {
        const char* que;
        ui::MSFlexGrid& grilla;
        Filas filas;
        int fila, col;
        int filaFin, colFin;
    };
    const Filas articulos = {{"A1"}, {" * "}, {"A3"}};
    const Caso casos[] = {
        {"task that may change amounts", f.MSFlexGrid1, kTareas, 1, 0, 1, 2},
        {"task that may not", f.MSFlexGrid1, kTareas, 2, 0, 2, 0},
        {"task without code", f.MSFlexGrid1, {{""}, {""}}, 1, 0, 2, 0},
        {"task description", f.MSFlexGrid1, kTareas, 1, 1, 1, 2},
        {"task hours", f.MSFlexGrid1, kTareas, 1, 2, 1, 3},
        {"task rate", f.MSFlexGrid1, kTareas, 1, 3, 2, 0},
        {"task total", f.MSFlexGrid1, kTareas, 1, 4, 2, 0},
        {"task rate, last line", f.MSFlexGrid1, kTareas, 2, 3, 2, 3},
        {"article code", f.MSFlexGrid2, articulos, 1, 0, 1, 7},
        {"article free text", f.MSFlexGrid2, articulos, 2, 0, 2, 1},
        {"article description", f.MSFlexGrid2, articulos, 1, 1, 1, 7},
        {"article price list", f.MSFlexGrid2, articulos, 1, 2, 1, 2},
        {"article unit", f.MSFlexGrid2, articulos, 1, 5, 1, 5},
        {"article depot", f.MSFlexGrid2, articulos, 1, 6, 1, 7},
        {"article quantity, middle line", f.MSFlexGrid2, articulos, 2, 7, 3, 0},
        {"article equivalent unit", f.MSFlexGrid2, articulos, 1, 9, 1, 10},
        {"article equivalent quantity", f.MSFlexGrid2, articulos, 1, 10, 1, 14},
        {"article amount", f.MSFlexGrid2, articulos, 1, 14, 2, 0},
        {"article line total", f.MSFlexGrid2, articulos, 1, 15, 2, 0},
        {"article other column", f.MSFlexGrid2, articulos, 1, 3, 1, 4},
        {"article quantity, last line, no amount", f.MSFlexGrid2, articulos, 3, 7, 3, 14},
        {"concept description", f.MSFlexGrid3, kConceptos, 1, 0, 1, 1},
        {"concept amount before tax", f.MSFlexGrid3, kConceptos, 1, 1, 2, 0},
        {"concept amount", f.MSFlexGrid3, kConceptos, 1, 2, 2, 0},
        {"concept amount, last line", f.MSFlexGrid3, kConceptos, 2, 2, 2, 2},
        {"concept other column", f.MSFlexGrid3, kConceptos, 1, 3, 1, 4},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        lineas(c.grilla, c.filas);
        c.grilla.setRow(c.fila);
        c.grilla.setCol(c.col);
        f.EditKeyCode(c.grilla, cajaDe(f, c.grilla), ui::vk::Return, 0);
        EXPECT_EQ(c.grilla.Row(), c.filaFin);
        EXPECT_EQ(c.grilla.Col(), c.colFin);
        EXPECT_EQ(c.grilla.Rows(), static_cast<int32_t>(c.filas.size()) + 1) << "no line is added";
    }
    // The last line's quantity stays when the line has an amount.
    lineas(f.MSFlexGrid2, {{"A1"}});
    f.MSFlexGrid2.setTextMatrix(1, 14, num("12.50"));
    f.MSFlexGrid2.setRow(1);
    f.MSFlexGrid2.setCol(7);
    f.EditKeyCode(f.MSFlexGrid2, f.txtEdit2, ui::vk::Return, 0);
    EXPECT_EQ(f.MSFlexGrid2.Col(), 7);
    EXPECT_TRUE(op.shown.empty()) << "no error on the way";
}

TEST_F(Editor, EnterAfterAQuantityWritesItAndGoesToTheNextLine) {
    frmReparto& f = forma();
    lineas(f.MSFlexGrid2, {{"A1"}, {"A2"}});
    f.MSFlexGrid2.setTextMatrix(1, 14, num("10.00"));
    enCelda(f, f.MSFlexGrid2, 1, 7);
    tecla(f.MSFlexGrid2, Qt::Key_2);
    teclea(f.txtEdit2, num("4.5"));
    tecla(f.txtEdit2, Qt::Key_Return);
    EXPECT_EQ(f.MSFlexGrid2.TextMatrix(1, 7), num("24.5"));
    EXPECT_FALSE(f.txtEdit2.Visible());
    EXPECT_EQ(f.MSFlexGrid2.Row(), 2);
    EXPECT_EQ(f.MSFlexGrid2.Col(), 0);
    EXPECT_EQ(f.txtEdit2.DataField(), "IdArticulo") << "the box follows the current cell";
    EXPECT_EQ(f.txtEdit2.Text(), "") << "and is emptied on the cell it was not opened on";
    // Enter on the last line writes the text back and adds no line.
    f.MSFlexGrid2.setCol(7);
    tecla(f.MSFlexGrid2, Qt::Key_7);
    tecla(f.txtEdit2, Qt::Key_Return);
    EXPECT_EQ(f.MSFlexGrid2.TextMatrix(2, 7), "7");
    EXPECT_EQ(f.MSFlexGrid2.Rows(), 3);
    EXPECT_EQ(f.MSFlexGrid2.Row(), 2);
    EXPECT_EQ(f.MSFlexGrid2.Col(), 14) << "a line without amount asks for it";
}

TEST_F(Editor, UpAndDownWriteBackAndStopAtTheEnds) {
    frmReparto& f = forma();
    lineas(f.MSFlexGrid3, {{"Seguro", "1"}, {"Peaje", "2"}, {"Flete", "3"}});
    struct Caso {
        Qt::Key tecla;
        int fila, col;
        int filaFin, colFin;
    } casos[] = {
        {Qt::Key_Up, 1, 1, 1, 1},    // first line: stays
        {Qt::Key_Up, 3, 2, 2, 2},    // up one line, same column
        {Qt::Key_Down, 3, 2, 3, 2},  // last line: stays
        {Qt::Key_Down, 1, 2, 2, 0},  // down one line, to the first column
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.tecla) + " from " + std::to_string(c.fila) + "," + std::to_string(c.col));
        enCelda(f, f.MSFlexGrid3, c.fila, c.col);
        tecla(f.MSFlexGrid3, Qt::Key_9);
        ASSERT_TRUE(f.txtEdit3.Visible());
        tecla(f.txtEdit3, c.tecla);
        EXPECT_EQ(f.MSFlexGrid3.TextMatrix(c.fila, c.col), "9") << "written back where it was opened";
        EXPECT_FALSE(f.txtEdit3.Visible());
        EXPECT_EQ(f.MSFlexGrid3.Row(), c.filaFin);
        EXPECT_EQ(f.MSFlexGrid3.Col(), c.colFin);
    }
}

TEST_F(Editor, TheGridScrollsByExactlyOneRow) {
    frmReparto& f = forma(false);
    auto& g = f.MSFlexGrid1;
    Filas muchas(20, Filas::value_type{"   2", "Descarga y estiba", "", "2500"});
    lineas(g, muchas);
    // The grid shows the header and nine lines of 240 twips in its 2500.
    ASSERT_EQ(g.Height(), 2500);
    g.setRow(8);
    g.setCol(3);
    f.EditKeyCode(g, f.TxtEdit, ui::vk::Return, 0);
    EXPECT_EQ(g.Row(), 9);
    EXPECT_EQ(g.TopRow(), 1) << "line 9 still ends inside the grid";
    f.EditKeyCode(g, f.TxtEdit, ui::vk::Down, 0);
    EXPECT_EQ(g.Row(), 10);
    EXPECT_EQ(g.TopRow(), 2) << "line 10 reached below: one row";
    // A cell far below still scrolls one row per operation.
    g.setRow(18);
    f.EditKeyCode(g, f.TxtEdit, ui::vk::Up, 0);
    EXPECT_EQ(g.Row(), 17);
    EXPECT_EQ(g.TopRow(), 3);
    // On the last line the row step ends the operation: no scroll.
    g.setRow(20);
    g.setCol(3);
    f.EditKeyCode(g, f.TxtEdit, ui::vk::Return, 0);
    EXPECT_EQ(g.Row(), 20);
    EXPECT_EQ(g.TopRow(), 3);
    // The article grid is one line high: the scroll stops at the last line, no error.
    lineas(f.MSFlexGrid2, {{"A1"}});
    f.MSFlexGrid2.setRow(1);
    f.MSFlexGrid2.setCol(14);
    f.EditKeyCode(f.MSFlexGrid2, f.txtEdit2, ui::vk::Up, 0);
    EXPECT_EQ(f.MSFlexGrid2.TopRow(), 1);
    EXPECT_TRUE(op.shown.empty());
}

TEST_F(Editor, DeleteRemovesTheLineOrEmptiesTheOnlyOne) {
    frmReparto& f = forma();
    for (ui::MSFlexGrid* g : {&f.MSFlexGrid1, &f.MSFlexGrid2, &f.MSFlexGrid3}) {
        SCOPED_TRACE(g->Name());
        lineas(*g, {{"a1", "b1", "c1"}, {"a2", "b2", "c2"}});
        const std::string cabecera = g->TextMatrix(0, 0);
        enCelda(f, *g, 1, 2);
        tecla(*g, Qt::Key_Delete);
        ASSERT_EQ(g->Rows(), 2);
        EXPECT_EQ(g->TextMatrix(1, 0), "a2") << "the current line went";
        tecla(*g, Qt::Key_Delete);
        EXPECT_EQ(g->Rows(), 2) << "the only line stays";
        for (int32_t c = 0; c < g->Cols(); ++c) EXPECT_EQ(g->TextMatrix(1, c), "") << "column " << c;
        EXPECT_EQ(g->TextMatrix(0, 0), cabecera) << "the header stays";
    }
    // While editing is locked the grid keys do nothing.
    lineas(f.MSFlexGrid3, {{"a1"}, {"a2"}});
    f.mEdicionBloqueada = true;
    enCelda(f, f.MSFlexGrid3, 1, 0);
    tecla(f.MSFlexGrid3, Qt::Key_Delete);
    EXPECT_EQ(f.MSFlexGrid3.Rows(), 3);
    EXPECT_TRUE(op.shown.empty());
}

TEST_F(Editor, EndMovesTheFocusOn) {
    frmReparto& f = forma();
    lineas(f.MSFlexGrid3, kConceptos);
    enCelda(f, f.MSFlexGrid3, 1, 0);
    ASSERT_TRUE(f.MSFlexGrid3.HasFocus());
    tecla(f.MSFlexGrid3, Qt::Key_End);
    EXPECT_FALSE(f.MSFlexGrid3.HasFocus());
    EXPECT_EQ(f.MSFlexGrid3.TextMatrix(1, 0), "Seguro");
}

// A step that fails goes to the error report under the editor's routine
// names; the operator's answer decides whether the rest runs.
TEST_F(Editor, FailedStepsGoToTheErrorReport) {
    frmReparto& f = forma(false);
    auto& g = f.MSFlexGrid1;
    lineas(g, {{"a1"}, {"a2"}, {"a3"}});
    // Enter in the last column has no next column: ignored, the rest runs.
    g.setRow(1);
    g.setCol(23);
    op.answer(ui::vbIgnore);
    f.EditKeyCode(g, f.TxtEdit, ui::vk::Return, 0);
    ASSERT_EQ(op.shown.size(), 1u);
    EXPECT_NE(op.shown[0].title.find("EditKeyCode"), std::string::npos) << op.shown[0].title;
    EXPECT_EQ(g.Col(), 23);
    // The header row cannot be deleted: reported under the grid key routine,
    // whichever grid it is.
    auto& oc = f.MSFlexGrid3;
    lineas(oc, {{"a1"}, {"a2"}});
    oc.setRow(0);
    op.answer(ui::vbAbort);
    f.MsflexKey(oc, ui::vk::Delete);
    ASSERT_EQ(op.shown.size(), 2u);
    EXPECT_NE(op.shown[1].title.find("MSFlexGrid1_KeyDown"), std::string::npos) << op.shown[1].title;
    EXPECT_EQ(oc.Rows(), 3);
}

}  // namespace
}  // namespace runformtest
