// The grid as a model: works without a window, raises the cell events and the
// error numbers that callers' handlers rely on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/errors.h"
#include "platform/ui/grid.h"

using ui::MSFlexGrid;

namespace {

// Runs the call and returns the number of the vbrt::Error it throws, or 0 when the call returns
// normally; an exception of any other type is not caught here and escapes to the test.
int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const vbrt::Error& e) {
        return e.number;
    }
    return 0;
}

// A grid laid out as the voucher layouts do: header row, no fixed column.
void layout(MSFlexGrid& g, int rows, int cols) {
    // Fixed columns go to 0 before the shape is set, so column 0 is an ordinary column; Clear then
    // empties texts and cell formats left by earlier steps while keeping rows, columns and widths,
    // as the Clear test below shows.
    g.setFixedCols(0);
    g.Clear();
    g.setCols(cols);
    g.setRows(rows);
}

}  // namespace

// Two rows and two columns with one fixed row and one fixed column put the current cell at 1,1,
// the first movable cell; no widget exists because nothing was shown.
TEST(GridModel, NewGridHasTheDesignerDefaults) {
    MSFlexGrid g;
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Cols(), 2);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.FixedCols(), 1);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(g.existingWidget(), nullptr);
}

TEST(GridModel, CellsAreTextsAddressedFromZeroHeaderRowIncluded) {
    MSFlexGrid g;
    layout(g, 3, 4);
    g.setTextMatrix(0, 3, "Código");
    g.setTextMatrix(2, 0, "-1");
    EXPECT_EQ(g.TextMatrix(0, 3), "Código");
    EXPECT_EQ(g.TextMatrix(2, 0), "-1");
    EXPECT_EQ(g.TextMatrix(1, 1), "");
    // TextArray numbers the cells row by row: in row 0 the index is the column.
    g.setTextArray(2, "Cantidad");
    EXPECT_EQ(g.TextMatrix(0, 2), "Cantidad");
    // TextArray numbers cells row by row, so the index is row * Cols + col: in this 4-column grid,
    // row 2 col 0 is 2 * 4 + 0 = 8.
    EXPECT_EQ(g.TextArray(2 * 4 + 0), "-1");
    // Text is the current cell.
    g.setRow(2);
    g.setCol(0);
    EXPECT_EQ(g.Text(), "-1");
    g.setText("7");
    EXPECT_EQ(g.TextMatrix(2, 0), "7");
}

TEST(GridModel, OutOfRangeIndexesRaiseTheGridErrors) {
    MSFlexGrid g;
    layout(g, 3, 4);
    struct Case {
        const char* what;
        std::function<void()> call;
        int error;
    };
    // The numbers split by axis: 30009 for a bad row, 30010 for a bad column, 30015 for removing a
    // row that must stay, and 5 for an alignment out of range; setRows(0) is a row error because
    // it would leave fewer rows than the one fixed row.
    const std::vector<Case> cases = {
        {"read row past end", [&] { (void)g.TextMatrix(3, 0); }, 30009},
        {"read negative row", [&] { (void)g.TextMatrix(-1, 0); }, 30009},
        {"read col past end", [&] { (void)g.TextMatrix(0, 4); }, 30010},
        {"write col past end", [&] { g.setTextMatrix(1, 9, "x"); }, 30010},
        {"Row past end", [&] { g.setRow(3); }, 30009},
        {"Col past end", [&] { g.setCol(4); }, 30010},
        {"ColWidth of missing col", [&] { (void)g.ColWidth(4); }, 30010},
        {"set ColWidth of missing col", [&] { g.setColWidth(-1, 0); }, 30010},
        {"RowHeight of missing row", [&] { (void)g.RowHeight(5); }, 30009},
        {"remove missing row", [&] { g.RemoveItem(7); }, 30009},
        {"remove the fixed row", [&] { g.RemoveItem(0); }, 30015},
        {"Rows below fixed rows", [&] { g.setRows(0); }, 30009},
        {"alignment out of range", [&] { g.setColAlignment(0, 12); }, 5},
    };
    // Every case runs on the same grid, so the shape checks after the loop show that no refused
    // call changed it halfway.
    for (const auto& c : cases) EXPECT_EQ(errorOf(c.call), c.error) << c.what;
    // Nothing changed on the way.
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.Cols(), 4);
}

TEST(GridModel, RowsGrowWithEmptyRowsAndShrinkFromTheEnd) {
    MSFlexGrid g;
    layout(g, 2, 3);
    g.setTextMatrix(1, 0, "A");
    g.setRows(g.Rows() + 1);
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(2, 0), "");
    g.setTextMatrix(2, 0, "B");
    g.setRow(2);
    // Going from 3 to 2 rows removes row 2, which was current, so Row is pulled back to 1, the
    // last row left.
    g.setRows(g.Rows() - 1);  // the merge of like lines drops the last row
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(1, 0), "A");
    EXPECT_EQ(g.Row(), 1) << "the current row follows a shrinking grid";
    // Growing again brings row 2 back empty: "B" went with the shrink and is not restored.
    g.setRows(3);
    EXPECT_EQ(g.TextMatrix(2, 0), "") << "a row dropped and added again is empty";
}

TEST(GridModel, ClearEmptiesCellsAndFormatsButKeepsShapeAndWidths) {
    MSFlexGrid g;
    layout(g, 3, 3);
    g.setColWidth(1, 0);
    g.setColWidth(2, 1650);
    g.setColAlignment(1, 1);
    g.setTextMatrix(0, 0, "Detalle");
    g.setTextMatrix(2, 2, "10");
    g.setRow(2);
    g.setCol(2);
    g.setCellBackColor(255);
    g.Clear();
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.Cols(), 3);
    EXPECT_EQ(g.TextMatrix(0, 0), "");
    EXPECT_EQ(g.TextMatrix(2, 2), "");
    EXPECT_EQ(g.ColWidth(1), 0);
    EXPECT_EQ(g.ColWidth(2), 1650);
    EXPECT_EQ(g.ColAlignment(1), 1);
    // The colour set on cell 2,2 is gone, so that cell reads the grid's own BackColor again.
    EXPECT_EQ(g.CellBackColor(), g.BackColor());
}

TEST(GridModel, SettingRowOrColRaisesLeaveThenEnterOncePerAssignment) {
    MSFlexGrid g;
    layout(g, 4, 3);
    std::vector<std::string> log;
    g.LeaveCell = [&] { log.push_back("leave " + std::to_string(g.Row()) + "," + std::to_string(g.Col())); };
    g.EnterCell = [&] { log.push_back("enter " + std::to_string(g.Row()) + "," + std::to_string(g.Col())); };
    g.setRow(3);
    g.setCol(2);
    g.setCol(2);  // the same value: still one pair, as the loaders expect
    g.setRow(0);  // the fixed row is addressable by code
    // Trace from 1,1: setRow(3) leaves 1,1 and enters 3,1; setCol(2) leaves 3,1 and enters 3,2;
    // the repeated setCol(2) still raises a pair; setRow(0) leaves 3,2 and enters 0,2. Row and Col
    // show the old cell during LeaveCell and the new one during EnterCell.
    const std::vector<std::string> expected = {"leave 1,1", "enter 3,1", "leave 3,1", "enter 3,2",
                                               "leave 3,2", "enter 3,2", "leave 3,2", "enter 0,2"};
    EXPECT_EQ(log, expected);
    // Other changes raise nothing.
    log.clear();
    // None of these calls moves the current cell, so none raises LeaveCell or EnterCell.
    g.setTextMatrix(1, 1, "x");
    g.setRows(6);
    g.setTopRow(2);
    g.setRowSel(4);
    EXPECT_TRUE(log.empty());
}

TEST(GridModel, LeaveCellSeesTheOldCellSoAnEditorWritesBackWhereItOpened) {
    MSFlexGrid g;
    layout(g, 4, 3);
    std::string editor = "12";
    bool editorVisible = true;
    g.LeaveCell = [&] {
        if (editorVisible) {
            // LeaveCell runs while Row is still 1, so Text writes into 1,1, where the editor was
            // opened, and not into the new row 2.
            g.setText(editor);
            editorVisible = false;
        }
    };
    g.setRow(2);
    EXPECT_EQ(g.TextMatrix(1, 1), "12");
    EXPECT_EQ(g.TextMatrix(2, 1), "");
}

TEST(GridModel, CellColoursAndBoldApplyToTheCurrentCell) {
    MSFlexGrid g;
    layout(g, 4, 5);
    // Painting a row the way the voucher checks do: make each cell current, colour it.
    const int32_t savedCol = g.Col();
    for (int32_t c = 0; c < g.Cols(); ++c) {
        // Cell colours act on the current cell, so each column is made current with row 3 before
        // painting; only row 3 gets the colour.
        g.setCol(c);
        g.setRow(3);
        g.setCellBackColor(65535);
    }
    g.setCol(savedCol);
    for (int32_t c = 0; c < g.Cols(); ++c) {
        g.setCol(c);
        EXPECT_EQ(g.CellBackColor(), 65535u) << c;
    }
    g.setRow(2);
    // Row 2 was never painted, so its cell reads the default BackColor.
    EXPECT_EQ(g.CellBackColor(), g.BackColor());
    g.setCellForeColor(0xFFFFFF);
    g.setCellFontBold(true);
    EXPECT_EQ(g.CellForeColor(), 0xFFFFFFu);
    EXPECT_TRUE(g.CellFontBold());
    g.setRow(0);
    // Header cells without a colour of their own report BackColorFixed, not BackColor.
    EXPECT_EQ(g.CellBackColor(), g.BackColorFixed()) << "the header row has the fixed colour";
    // A removed row takes its colours with it.
    g.RemoveItem(2);
    g.setRow(2);
    g.setCol(4);
    EXPECT_EQ(g.CellBackColor(), 65535u) << "row 3 moved up to 2";
    EXPECT_EQ(g.CellForeColor(), g.ForeColor());
}

TEST(GridModel, AddItemSplitsTabsAndInsertsAtTheIndex) {
    MSFlexGrid g;
    layout(g, 2, 3);
    g.setTextMatrix(1, 0, "first");
    // With no index the row is appended, and tabs split the text into columns starting at 0, so
    // row 2 gets "a", "b", "c".
    g.AddItem("a\tb\tc\textra");
    // Index 2 inserts before the existing row 2, pushing the tab-split row down to 3.
    g.AddItem("", 2);  // the Insert key adds an empty row below row 1
    ASSERT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(1, 0), "first");
    EXPECT_EQ(g.TextMatrix(2, 0), "");
    EXPECT_EQ(g.TextMatrix(3, 0), "a");
    EXPECT_EQ(g.TextMatrix(3, 2), "c");
    // Removing row 1 twice leaves only the "a" row below the header; a third removal is refused
    // because one movable row must stay.
    g.RemoveItem(1);
    EXPECT_EQ(g.TextMatrix(1, 0), "");
    EXPECT_EQ(g.TextMatrix(2, 1), "b");
    g.RemoveItem(1);
    EXPECT_EQ(errorOf([&] { g.RemoveItem(1); }), 30015) << "the last movable row stays";
    EXPECT_EQ(g.TextMatrix(1, 0), "a");
}

TEST(GridModel, RowAndColumnDataAndSizes) {
    MSFlexGrid g;
    layout(g, 3, 3);
    g.setRowData(2, 77);
    g.setColData(1, -5);
    EXPECT_EQ(g.RowData(2), 77);
    EXPECT_EQ(g.ColData(1), -5);
    EXPECT_EQ(g.ColWidth(0), MSFlexGrid::kDefaultColWidth);
    g.setColWidth(0, 480);
    EXPECT_EQ(g.ColWidth(0), 480);
    g.setColWidth(0, -1);
    // A width of -1 puts the column back to kDefaultColWidth.
    EXPECT_EQ(g.ColWidth(0), MSFlexGrid::kDefaultColWidth);
    g.setRowHeight(1, 300);
    EXPECT_EQ(g.RowHeight(1), 300);
    EXPECT_EQ(g.RowHeight(2), MSFlexGrid::kDefaultRowHeight);
}

TEST(GridModel, CellGeometryFollowsTheFirstVisibleRowForTheScrollStep) {
    MSFlexGrid g;
    layout(g, 20, 4);
    g.setColWidth(0, 1000);
    g.setColWidth(1, 0);
    g.setColWidth(2, 500);
    g.setHeight(5 * 240);  // header and four rows fit
    g.setRow(4);
    g.setCol(2);
    // Column 1 has width 0, so column 2 starts right after column 0: 1000 + 0 = 1000 twips.
    EXPECT_EQ(g.CellLeft(), 1000);
    EXPECT_EQ(g.CellWidth(), 500);
    // With 240 twips per row, row 4 starts below the header and rows 1 to 3: 4 * 240 = 960.
    EXPECT_EQ(g.CellTop(), 4 * 240);
    EXPECT_FALSE(g.CellTop() + g.CellHeight() > g.Height());
    g.setRow(5);
    // Row 5 starts at 5 * 240 = 1200, which is already the grid's Height, so its bottom edge is
    // cut off.
    ASSERT_TRUE(g.CellTop() + g.CellHeight() > g.Height()) << "cut off at the bottom";
    g.setTopRow(g.TopRow() + 1);  // the editors' scroll step
    EXPECT_EQ(g.TopRow(), 2);
    // After TopRow goes to 2, row 5 sits below the header and rows 2 to 4, again at 4 * 240.
    EXPECT_EQ(g.CellTop(), 4 * 240);
    g.setRow(0);
    EXPECT_EQ(g.CellTop(), 0) << "the fixed row does not scroll";
    g.setTopRow(0);
    // TopRow is held at FixedRows, here 1, whatever lower value is asked for.
    EXPECT_EQ(g.TopRow(), 1) << "the first visible row is never a fixed row";
}

TEST(GridModel, SetFocusOnAGridNotShownRaisesError5) {
    MSFlexGrid g;
    EXPECT_EQ(errorOf([&] { g.SetFocus(); }), 5);
}

TEST(GridModel, ShapeChangesKeepTheCurrentCellInside) {
    MSFlexGrid g;
    layout(g, 6, 6);
    g.setRow(5);
    g.setCol(5);
    g.setRowSel(5);
    g.setCols(3);
    g.setRows(2);
    // Row and Col are pulled to the last row and column that remain (Rows - 1 = 1, Cols - 1 = 2),
    // and RowSel and ColSel follow them.
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(g.RowSel(), 1);
    EXPECT_EQ(g.ColSel(), 2);
    EXPECT_EQ(g.TextMatrix(g.Row(), g.Col()), "");
}
