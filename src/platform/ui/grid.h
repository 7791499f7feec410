#pragma once
// MSFlexGrid: the read-only text grid of the voucher forms.
//
// The grid is a plain model first: cells, rows, columns, widths, colours and
// the current cell live in this object and work without any window, because
// the run save fills grids that sit on hidden tabs.  A Qt view is made only
// when widget() is asked for (the form shows the grid); it observes the model
// and turns the operator's clicks and keys into the same events code raises.
//
// Conventions kept from the original control:
// - rows and columns count from 0; row 0 is the fixed header row when
//   FixedRows is 1; code may address fixed rows and columns like any cell;
// - every cell is a text (UTF-8);
// - lengths (ColWidth, RowHeight, CellLeft...) are twips, colours 0x00BBGGRR;
// - setting Row or Col, even to the value it has, raises LeaveCell and then
//   EnterCell, once per assignment; the loaders rely on it to bind editors;
// - an invalid row raises error 30009, an invalid column error 30010, and
//   removing the last movable row error 30015, as callers' handlers test;
// - a new grid has 2 rows, 2 columns, 1 fixed row and 1 fixed column, the
//   designer's defaults: forms set what they need in design();
// - a grid needs no form: one built with a null form works as a plain model.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/control.h"

namespace ui {

namespace griderr {
constexpr int32_t InvalidRow = 30009, InvalidCol = 30010, CannotRemoveLastRow = 30015;
}

class GridView;
class GridModel;

// The grid's whole content: kept as design values and restored on reload.
struct GridState {
    struct CellFormat {
        int64_t back = -1, fore = -1;  // -1: the grid's colour
        bool bold = false;
    };
    struct Row {
        std::vector<std::string> text;
        std::vector<CellFormat> format;  // empty until a cell of the row is formatted
        int32_t height = -1;
        int32_t data = 0;
    };
    struct Column {
        int32_t width = -1;
        int32_t alignment = 9;
        int32_t data = 0;
    };
    std::vector<Row> rows;
    std::vector<Column> columns;
    int32_t fixedRows = 1, fixedCols = 1;
    int32_t row = 1, col = 1, rowSel = 1, colSel = 1, topRow = 1, leftCol = 1;
    uint32_t backColorFixed = 0x8000000Fu, foreColorFixed = 0x80000012u;
    bool redraw = true;
};

class MSFlexGrid : public ControlWith<MSFlexGrid, GridState> {
public:
    explicit MSFlexGrid(Form* form = nullptr, std::string name = "MSFlexGrid1", int index = -1);
    ~MSFlexGrid() override;
    const char* TypeName() const override { return "MSFlexGrid"; }

    // --- Events (raised for code and for the operator alike; the key and
    // focus events are the control's own, see control.h) ---
    std::function<void()> EnterCell;
    std::function<void()> LeaveCell;
    std::function<void()> Click;
    std::function<void()> DblClick;

    // --- Size ---
    int32_t Rows() const;
    void setRows(int32_t n);
    int32_t Cols() const;
    void setCols(int32_t n);
    int32_t FixedRows() const;
    void setFixedRows(int32_t n);
    int32_t FixedCols() const;
    void setFixedCols(int32_t n);

    // --- Cells ---
    const std::string& TextMatrix(int32_t row, int32_t col) const;
    void setTextMatrix(int32_t row, int32_t col, std::string text);
    // Cells numbered row by row: index = row * Cols + col.
    const std::string& TextArray(int32_t index) const;
    void setTextArray(int32_t index, std::string text);
    // The current cell's text.
    const std::string& Text() const;
    void setText(std::string text);

    // --- Current cell and selection ---
    int32_t Row() const;
    void setRow(int32_t row);
    int32_t Col() const;
    void setCol(int32_t col);
    int32_t RowSel() const;
    void setRowSel(int32_t row);
    int32_t ColSel() const;
    void setColSel(int32_t col);
    // First movable row shown at the top; kept within FixedRows..Rows-1.
    int32_t TopRow() const;
    void setTopRow(int32_t row);
    int32_t LeftCol() const;
    void setLeftCol(int32_t col);

    // --- Columns and rows ---
    int32_t ColWidth(int32_t col) const;
    void setColWidth(int32_t col, int32_t twips);  // 0 hides the column; -1 the default width
    int32_t RowHeight(int32_t row) const;
    void setRowHeight(int32_t row, int32_t twips);  // -1 the default height
    // 0 left-top, 1 left-centre, 2 left-bottom, 3 centre-top, 4 centre-centre,
    // 5 centre-bottom, 6 right-top, 7 right-centre, 8 right-bottom, 9 general
    // (texts left, numbers right).
    int32_t ColAlignment(int32_t col) const;
    void setColAlignment(int32_t col, int32_t alignment);
    int32_t ColData(int32_t col) const;
    void setColData(int32_t col, int32_t value);
    int32_t RowData(int32_t row) const;
    void setRowData(int32_t row, int32_t value);

    // --- Format of the current cell ---
    uint32_t CellBackColor() const;
    void setCellBackColor(uint32_t bgr);
    uint32_t CellForeColor() const;
    void setCellForeColor(uint32_t bgr);
    bool CellFontBold() const;
    void setCellFontBold(bool bold);
    // Geometry of the current cell relative to the grid, twips, as shown from
    // TopRow/LeftCol on (works without a window).
    int32_t CellLeft() const;
    int32_t CellTop() const;
    int32_t CellWidth() const { return ColWidth(Col()); }
    int32_t CellHeight() const { return RowHeight(Row()); }

    // Colours of the fixed cells (those of the movable cells are BackColor and
    // ForeColor); values with the high bit set are the desktop's own colours.
    uint32_t BackColorFixed() const;
    void setBackColorFixed(uint32_t c);
    uint32_t ForeColorFixed() const;
    void setForeColorFixed(uint32_t c);

    // --- Rows as a whole ---
    // Adds a row at index (at the end when -1); the text's tab-separated parts
    // fill its cells from column 0.
    void AddItem(const std::string& item, int32_t index = -1);
    void RemoveItem(int32_t index);
    // Empties every cell, headers included, and drops cell formats; keeps the
    // row and column counts, widths and alignments.
    void Clear();

    // While false, a shown grid does not repaint; true again repaints once.
    bool Redraw() const;
    void setRedraw(bool on);

    // Default lengths in twips.
    static constexpr int32_t kDefaultColWidth = 960;
    static constexpr int32_t kDefaultRowHeight = 240;

protected:
    QWidget* createWidget(QWidget* parent) override;
    void syncWidget() override;
    void widgetDestroyed() override;
    void restoreDesign() override;

private:
    friend class GridView;
    friend class GridModel;

    void checkRow(int32_t row) const;
    void checkCol(int32_t col) const;
    void checkCell(int32_t row, int32_t col) const;
    GridState::CellFormat& formatOf(int32_t row, int32_t col);
    const GridState::CellFormat* findFormat(int32_t row, int32_t col) const;
    void resizeRow(GridState::Row& r) const;
    bool isFixed(int32_t row, int32_t col) const;
    void clampCurrent();
    void notifyCell(int32_t row, int32_t col);
    void notifyReset();
    void notifyLayout();
    void notifyCurrent();
    // The operator moved to a cell: one LeaveCell, both coordinates, one EnterCell.
    void moveCurrent(int32_t row, int32_t col);

    struct ViewHolder;
    std::unique_ptr<ViewHolder> view_;  // the shown grid, when there is one
};

}  // namespace ui
