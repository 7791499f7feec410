// The shown grid: the view mirrors the model, and the operator's clicks and
// keys raise the same events as code does.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QKeyEvent>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QTableView>
#include <QTest>

#include <string>
#include <vector>

#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/textbox.h"

using ui::MSFlexGrid;

namespace {

// The design gives the tests four columns with header texts in row 0, five movable rows and column
// 1 at width 0, which the view must hide.
class GridForm : public ui::Form {
public:
    GridForm() : Form("frmGrid") {}
    ui::MSFlexGrid grid{this, "MSFlexGrid1"};
    ui::TextBox txtEdit{this, "TxtEdit"};

protected:
    void design() override {
        Move(0, 0, 6000, 2600);
        grid.Move(120, 120, 5400, 1800);
        txtEdit.Move(120, 2000, 1200);
        grid.setFixedCols(0);
        grid.setCols(4);
        grid.setRows(6);
        grid.setColWidth(0, 1200);
        grid.setColWidth(1, 0);  // a working column
        grid.setColWidth(2, 2400);
        grid.setColWidth(3, 1200);
        grid.setColAlignment(2, 1);
        const char* headers[] = {"Código", "Aux", "Descripción", "Cant."};
        for (int c = 0; c < 4; ++c) grid.setTextMatrix(0, c, headers[c]);
    }
};

// Cells are written before Show so the view is built with content, and the handlers are set only
// afterwards, so the log holds only events raised by each test.
struct ShownGrid : ::testing::Test {
    GridForm form;
    ui::MSFlexGrid& grid = form.grid;
    QTableView* view = nullptr;
    std::vector<std::string> log;

    void SetUp() override {
        for (int r = 1; r < 6; ++r) {
            grid.setTextMatrix(r, 0, "A" + std::to_string(r));
            grid.setTextMatrix(r, 2, "Artículo número " + std::to_string(r));
            grid.setTextMatrix(r, 3, std::to_string(r * 10) + ",5");
        }
        form.Show();
        view = qobject_cast<QTableView*>(grid.widget());
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.widget()));
        grid.EnterCell = [&] { log.push_back("enter " + std::to_string(grid.Row()) + "," + std::to_string(grid.Col())); };
        grid.LeaveCell = [&] { log.push_back("leave"); };
        grid.Click = [&] { log.push_back("click"); };
    }

    QRect cellRect(int row, int col) {
        // The view's model has no row for the fixed row, which is shown as the header, so grid row
        // r is model row r - FixedRows; columns map one to one.
        return view->visualRect(view->model()->index(row - grid.FixedRows(), col));
    }
};

}  // namespace

TEST_F(ShownGrid, ViewShowsCellsHeadersAndHidesWidthZeroColumns) {
    QAbstractItemModel* m = view->model();
    EXPECT_EQ(m->rowCount(), 5) << "the fixed row is the header";
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QString("Descripción"));
    EXPECT_EQ(m->index(0, 2).data().toString(), QString("Artículo número 1"));
    EXPECT_TRUE(view->isColumnHidden(1));
    EXPECT_FALSE(view->isColumnHidden(2));
    // Column 2 is 2400 twips and column 0 is 1200, so it is twice as wide, within one pixel of
    // rounding.
    EXPECT_NEAR(view->columnWidth(2), 2 * view->columnWidth(0), 1) << "each rounded to whole pixels";
    // Code changes show at once.
    grid.setTextMatrix(3, 3, "99");
    EXPECT_EQ(m->index(2, 3).data().toString(), QString("99"));
    grid.setRow(3);
    grid.setCol(3);
    grid.setCellBackColor(0x0000FF);  // red in 0x00BBGGRR
    EXPECT_EQ(m->index(2, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(view->currentIndex(), m->index(2, 3));
}

TEST_F(ShownGrid, ClickingACellRaisesOneLeaveEnterPairThenClick) {
    // One click on grid cell 4,2 must yield exactly leave, enter 4,2 and then click.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellRect(4, 2).center());
    const std::vector<std::string> expected = {"leave", "enter 4,2", "click"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(grid.Row(), 4);
    EXPECT_EQ(grid.Col(), 2);
}

TEST_F(ShownGrid, KeysReachTheHandlersAndArrowsMoveTheCurrentCell) {
    grid.setRow(1);
    grid.setCol(0);
    log.clear();
    std::vector<int> codes;
    std::vector<int> chars;
    grid.KeyDown = [&](int& code, int) {
        codes.push_back(code);
        if (code == 46) code = 0;  // a handler that swallows Delete
    };
    grid.KeyPress = [&](int& ascii) { chars.push_back(ascii); };
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Down);
    // From 2,0 the Right key lands on column 2, because column 1 is hidden.
    QTest::keyClick(view, Qt::Key_Right);  // skips the hidden column
    QTest::keyClick(view, Qt::Key_5);
    QTest::keyClick(view, Qt::Key_Delete);
    // These events carry key code 0 and only text, so they reach KeyPress, adding 241 and 128 to
    // chars, while KeyDown records nothing for them.
    for (const char* typed : {"ñ", "€"}) {  // code-page characters: "€" is 128 there
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(typed));
        QApplication::sendEvent(view, &press);
    }
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 2);
    // One KeyDown per key pressed, in order: Down, Right, 5, Delete.
    EXPECT_EQ(codes, (std::vector<int>{40, 39, 53, 46}));
    // Only Key_5 and the two typed characters reach KeyPress; Down, Right and the swallowed Delete
    // give none.
    EXPECT_EQ(chars, (std::vector<int>{'5', 241, 128}));
    const std::vector<std::string> expected = {"leave", "enter 2,0", "leave", "enter 2,2"};
    EXPECT_EQ(log, expected);
}

TEST_F(ShownGrid, FocusRaisesGotFocusAndUnloadKeepsNothingOfTheView) {
    int got = 0;
    grid.GotFocus = [&] { ++got; };
    // Focus goes to the text box first, so the grid gains focus from elsewhere and GotFocus is
    // raised exactly once.
    form.txtEdit.SetFocus();
    grid.SetFocus();
    EXPECT_EQ(got, 1);
    EXPECT_TRUE(grid.HasFocus());
    // Unload puts the model back to what design() set: header texts return, cells written in SetUp
    // are gone, and the grid still works with no view.
    ui::Unload(form);
    EXPECT_EQ(grid.TextMatrix(0, 2), "Descripción") << "the design comes back";
    EXPECT_EQ(grid.TextMatrix(1, 0), "") << "what code wrote goes with the unload";
    grid.setTextMatrix(1, 0, "again");  // the model works after the view is gone
    EXPECT_EQ(grid.TextMatrix(1, 0), "again");
}

TEST_F(ShownGrid, RendersLegibly) {
    grid.setRow(2);
    grid.setCol(2);
    grid.setCellFontBold(true);
    grid.setRow(3);
    grid.setCol(3);
    grid.setCellBackColor(65535);
    grid.setRow(1);
    const QImage image = view->grab().toImage();
    ASSERT_FALSE(image.isNull());
    const QString out = QDir::temp().filePath("rive-grid.png");
    EXPECT_TRUE(image.save(out));
    // The painted cell is yellow on screen.
    const QPoint p = cellRect(3, 3).topLeft() + QPoint(2, 2) + view->viewport()->pos();
    EXPECT_EQ(image.pixelColor(p), QColor(255, 255, 0));
}

TEST_F(ShownGrid, AGridFilledWhileHiddenShowsItsContentWhenShown) {
    grid.setVisible(false);  // as on a tab page that is not selected
    // Row count, text, column width and current row are all changed while the view is hidden; on
    // showing, each must reach the view: 40 grid rows are 39 model rows, and grid row 39 is model
    // row 38.
    grid.setRows(40);
    grid.setTextMatrix(39, 2, "última línea");
    grid.setColWidth(3, 0);
    grid.setRow(39);
    EXPECT_FALSE(view->isVisible());
    grid.setVisible(true);
    ASSERT_TRUE(view->isVisible());
    EXPECT_EQ(view->model()->rowCount(), 39);
    EXPECT_EQ(view->model()->index(38, 2).data().toString(), QString::fromUtf8("última línea"));
    EXPECT_TRUE(view->isColumnHidden(3));
    EXPECT_EQ(view->currentIndex(), view->model()->index(38, grid.Col()));
    EXPECT_EQ(view->verticalHeader()->count(), 39) << "the view caught up with the rows";
}
