// The events around the grid editor: the key filter of the edit boxes under
// both decimal separators, the write-back when the cell is left, the box
// following the current cell, focus colours, and the typical edit of a task.
#include <QAbstractItemView>

#include "platform/runtime/locale.h"
#include "runform/editor_fixture.h"
#include "runform/frmReparto_editor.h"

namespace runformtest {
namespace {

using EventosEditor = EditorGrillas;

TEST_F(EventosEditor, KeyFilterByGridAndColumnUnderBothSeparators) {
    frmReparto& f = forma();
    lineas(f.MSFlexGrid1, {{"   1", "Flete", "", ""}});
    lineas(f.MSFlexGrid2, {{"A1"}});
    lineas(f.MSFlexGrid3, {{""}});
    struct Caso {
        ui::MSFlexGrid& grilla;
        int col;
        const char* tecleado;
        const char* coma;   // what the box holds with a decimal comma
        const char* punto;  // and with a decimal point
    } casos[] = {
        // Numbers only: digits, the operator's separator and minus.
        {f.MSFlexGrid1, 3, "1a2,5.x-", "12,5-", "125.-"},
        {f.MSFlexGrid2, 7, "3b,5.%-1", "3,5-1", "35.-1"},
        {f.MSFlexGrid3, 1, "-7e1,2.", "-71,2", "-712."},
        {f.MSFlexGrid3, 2, "9 9,.", "99,", "99."},
        // Text columns keep the suite's filter: every printable character.
        {f.MSFlexGrid3, 0, "Flete, a.b-c", "Flete, a.b-c", "Flete, a.b-c"},
        {f.MSFlexGrid1, 0, "A1.,", "A1.,", "A1.,"},
    };
    for (const vbrt::Locale& regional : {vbrt::Locale::comma(), vbrt::Locale::point()}) {
        vbrt::ScopedLocale local(regional);
        const bool coma = regional.decimalSep == U',';
        for (const auto& c : casos) {
            SCOPED_TRACE(c.grilla.Name() + " column " + std::to_string(c.col) + (coma ? " comma" : " point"));
            ui::TextBox& caja = cajaDe(f, c.grilla);
            enCelda(f, c.grilla, 1, c.col);
            escribe(f, c.grilla, c.tecleado);
            EXPECT_EQ(caja.Text(), coma ? c.coma : c.punto);
            tecla(caja, Qt::Key_Escape);
        }
    }
    // The rule itself, key by key.
    vbrt::ScopedLocale local(vbrt::Locale::point());
    for (int k : std::initializer_list<int>{'0', '9', '.', '-', 8, 13, 27, 22}) {
        int tecla = k;
        runform::editor::FiltraNumero(tecla);
        EXPECT_EQ(tecla, k) << k;
    }
    for (int k : std::initializer_list<int>{',', 'a', ' ', '+', 'e', 200, 255, 7}) {
        int tecla = k;
        runform::editor::FiltraNumero(tecla);
        EXPECT_EQ(tecla, 0) << k;
    }
}

TEST_F(EventosEditor, ARefusedFirstKeyOpensTheBoxWithTheCellsText) {
    frmReparto& f = forma();
    lineas(f.MSFlexGrid2, {{"A1", "Aceite", "", "", "", "", "", num("12.5")}});
    enCelda(f, f.MSFlexGrid2, 1, 7);
    int letra = 'x';
    f.MSFlexGrid2.KeyPress(letra);
    EXPECT_EQ(letra, 0) << "the grid sees the refused character as 0";
    EXPECT_TRUE(f.txtEdit2.Visible());
    EXPECT_EQ(f.txtEdit2.Text(), num("12.5"));
    EXPECT_EQ(f.txtEdit2.SelStart(), 4) << "the caret at the end";
    tecla(f.txtEdit2, Qt::Key_Escape);
    // A double-click does the same.
    f.MSFlexGrid2.DblClick();
    EXPECT_TRUE(f.txtEdit2.Visible());
    EXPECT_EQ(f.txtEdit2.Text(), num("12.5"));
    EXPECT_EQ(f.txtEdit2.SelStart(), 4);
}

TEST_F(EventosEditor, HoursAreTypedAsHoursAndMinutes) {
    frmReparto& f = forma();
    lineas(f.MSFlexGrid1, {{"   1", "Flete", "", "4500"}});
    enCelda(f, f.MSFlexGrid1, 1, 2);
    teclea(f.MSFlexGrid1, "8");
    EXPECT_EQ(f.TxtEdit.DataField(), "HorasEstimadas");
    teclea(f.TxtEdit, " ");
    EXPECT_EQ(f.TxtEdit.Text(), "08:00");
    teclea(f.TxtEdit, "30");
    tecla(f.TxtEdit, Qt::Key_Return);
    EXPECT_EQ(f.MSFlexGrid1.TextMatrix(1, 2), "08:30");
}

TEST_F(EventosEditor, LeavingTheCellWritesTheBoxWhereItWasOpened) {
    frmReparto& f = forma();
    lineas(f.MSFlexGrid1, {{"   1", "Flete", "", "4500"}, {"   1", "Flete", "", "4500"}});
    enCelda(f, f.MSFlexGrid1, 1, 3);
    escribe(f, f.MSFlexGrid1, "5000");
    ASSERT_TRUE(f.TxtEdit.Visible());
    f.MSFlexGrid1.setRow(2);  // another cell is entered
    EXPECT_EQ(f.MSFlexGrid1.TextMatrix(1, 3), "5000");
    EXPECT_EQ(f.MSFlexGrid1.TextMatrix(2, 3), "4500");
    EXPECT_FALSE(f.TxtEdit.Visible());
    // The grid taking the focus back writes the box too.
    teclea(f.MSFlexGrid1, "6");
    f.Campo("OBSERVACIONES").setEnabled(true);
    f.Campo("OBSERVACIONES").SetFocus();
    EXPECT_TRUE(f.TxtEdit.Visible()) << "the task box has no lost-focus write-back";
    f.MSFlexGrid1.SetFocus();
    EXPECT_EQ(f.MSFlexGrid1.TextMatrix(2, 3), "6");
    EXPECT_FALSE(f.TxtEdit.Visible());
    // A click on another cell while the box is open.
    escribe(f, f.MSFlexGrid1, "77");
    auto* vista = qobject_cast<QAbstractItemView*>(f.MSFlexGrid1.widget());
    ASSERT_NE(vista, nullptr);
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(vista->model()->index(0, 0)).center());
    EXPECT_EQ(f.MSFlexGrid1.TextMatrix(2, 3), "77");
    EXPECT_EQ(f.MSFlexGrid1.TextMatrix(1, 0), "   1");
    EXPECT_EQ(f.MSFlexGrid1.Row(), 1);
    EXPECT_EQ(f.MSFlexGrid1.Col(), 0);
    EXPECT_FALSE(f.TxtEdit.Visible());
    EXPECT_EQ(f.TxtEdit.DataField(), "IdTarea");
}

TEST_F(EventosEditor, TheOtherConceptsBoxWritesItselfWhenItLosesTheFocus) {
    frmReparto& f = forma();
    lineas(f.MSFlexGrid3, {{"Seguro", "100", "121"}});
    enCelda(f, f.MSFlexGrid3, 1, 0);
    escribe(f, f.MSFlexGrid3, "Peaje");
    EXPECT_EQ(f.txtEdit3.BackColor(), static_cast<uint32_t>(ModGlobal::gColorFondo));
    f.Campo("OBSERVACIONES").setEnabled(true);
    f.Campo("OBSERVACIONES").SetFocus();
    EXPECT_EQ(f.MSFlexGrid3.TextMatrix(1, 0), "Peaje");
    EXPECT_EQ(f.txtEdit3.BackColor(), 0xFFFFFFu);
    EXPECT_EQ(f.txtEdit3.ForeColor(), 0u);
}

TEST_F(EventosEditor, CellMovesByCodeOnlyBindTheBoxes) {
    frmReparto& f = forma(false);
    lineas(f.MSFlexGrid2, {{"A1", "Aceite", "", "", "", "CJ", "", "3"}});
    f.txtEdit2.setText("resto");
    f.MSFlexGrid2.setRow(1);
    f.MSFlexGrid2.setCol(5);
    EXPECT_EQ(f.txtEdit2.Text(), "") << "the hidden article box is emptied";
    EXPECT_EQ(f.txtEdit2.DataField(), "IdUnidad");
    EXPECT_EQ(f.txtEdit2.MaxLength(), 4);
    EXPECT_EQ(f.txtEdit2.Tag(), "V_TA_UNIDAD");
    EXPECT_EQ(f.mTxtActual, &f.txtEdit2);
    EXPECT_EQ(f.MSFlexGrid2.TextMatrix(1, 5), "CJ");
    EXPECT_EQ(f.MSFlexGrid2.TextMatrix(1, 7), "3");
    f.MSFlexGrid1.setCol(3);
    EXPECT_EQ(f.TxtEdit.DataField(), "ValorHora");
    EXPECT_EQ(f.mTxtActual, &f.TxtEdit);
    f.MSFlexGrid3.setCol(1);
    EXPECT_EQ(f.txtEdit3.DataField(), "OCImporteSinIva");
    EXPECT_EQ(f.MSFlexGrid2.TextMatrix(1, 5), "CJ");
}

// The operator edits a task line: hours, then rate, each with Enter.
TEST_F(EventosEditor, ATaskLineEditedAsTheOperatorDoes) {
    frmReparto& f = forma();
    lineas(f.MSFlexGrid1, {{"   1", "Flete", "", "4500"}, {"   2", "Descarga y estiba", "", "2500"}});
    enCelda(f, f.MSFlexGrid1, 1, 0);
    tecla(f.MSFlexGrid1, Qt::Key_Return);  // Enter in the grid opens nothing
    EXPECT_FALSE(f.TxtEdit.Visible());
    f.MSFlexGrid1.setCol(2);
    teclea(f.MSFlexGrid1, "5");
    EXPECT_EQ(f.TxtEdit.Text(), "5");
    EXPECT_EQ(f.TxtEdit.DataField(), "HorasEstimadas");
    tecla(f.TxtEdit, Qt::Key_Return);
    EXPECT_EQ(f.MSFlexGrid1.TextMatrix(1, 2), "5");
    EXPECT_EQ(f.MSFlexGrid1.Col(), 3);
    EXPECT_EQ(f.TxtEdit.DataField(), "ValorHora");
    escribe(f, f.MSFlexGrid1, num("4800.5"));
    tecla(f.TxtEdit, Qt::Key_Return);
    EXPECT_EQ(f.MSFlexGrid1.TextMatrix(1, 3), num("4800.5"));
    EXPECT_EQ(f.MSFlexGrid1.Row(), 2);
    EXPECT_EQ(f.MSFlexGrid1.Col(), 0);
    // The second task may not change amounts: from its code Enter goes on
    // without stopping at its hours, and its rate does not open.
    teclea(f.MSFlexGrid1, "2");
    tecla(f.TxtEdit, Qt::Key_Return);
    EXPECT_EQ(f.MSFlexGrid1.TextMatrix(2, 0), "2");
    EXPECT_EQ(f.MSFlexGrid1.Row(), 2);
    EXPECT_EQ(f.MSFlexGrid1.Col(), 0) << "last line: nothing moves";
    f.MSFlexGrid1.setCol(3);
    teclea(f.MSFlexGrid1, "9");
    EXPECT_FALSE(f.TxtEdit.Visible());
    EXPECT_EQ(f.MSFlexGrid1.TextMatrix(2, 3), "2500");
    EXPECT_TRUE(op.shown.empty());
}

}  // namespace
}  // namespace runformtest
