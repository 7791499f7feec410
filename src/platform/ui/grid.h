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
//   designer's defaults: forms set what they need.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace ui {

namespace griderr {
constexpr int32_t InvalidRow = 30009, InvalidCol = 30010, CannotRemoveLastRow = 30015;
}

class GridView;

class MSFlexGrid {
public:
    MSFlexGrid();
    ~MSFlexGrid();
    MSFlexGrid(const MSFlexGrid&) = delete;
    MSFlexGrid& operator=(const MSFlexGrid&) = delete;

    // --- Events (raised for code and for the operator alike) ---
    std::function<void()> EnterCell;
    std::function<void()> LeaveCell;
    std::function<void()> Click;
    std::function<void()> DblClick;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
    std::function<void(int& keyCode, int shift)> KeyDown;
    std::function<void(int& keyAscii)> KeyPress;

    // --- Identity and placement on the form (twips) ---
    std::string Name;
    int32_t Left = 0, Top = 0;
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    void setWidth(int32_t twips);
    void setHeight(int32_t twips);
    void Move(int32_t left, int32_t top, int32_t width = -1, int32_t height = -1);
    bool Visible() const { return visible_; }
    void setVisible(bool v);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool v);
    int32_t TabIndex = 0;

    // --- Size ---
    int32_t Rows() const { return static_cast<int32_t>(rows_.size()); }
    void setRows(int32_t n);
    int32_t Cols() const { return cols_; }
    void setCols(int32_t n);
    int32_t FixedRows() const { return fixedRows_; }
    void setFixedRows(int32_t n);
    int32_t FixedCols() const { return fixedCols_; }
    void setFixedCols(int32_t n);

    // --- Cells ---
    const std::string& TextMatrix(int32_t row, int32_t col) const;
    void setTextMatrix(int32_t row, int32_t col, std::string text);
    // Cells numbered row by row: index = row * Cols + col.
    const std::string& TextArray(int32_t index) const;
    void setTextArray(int32_t index, std::string text);
    // The current cell's text.
    const std::string& Text() const { return TextMatrix(row_, col_); }
    void setText(std::string text) { setTextMatrix(row_, col_, std::move(text)); }

    // --- Current cell and selection ---
    int32_t Row() const { return row_; }
    void setRow(int32_t row);
    int32_t Col() const { return col_; }
    void setCol(int32_t col);
    int32_t RowSel() const { return rowSel_; }
    void setRowSel(int32_t row);
    int32_t ColSel() const { return colSel_; }
    void setColSel(int32_t col);
    // First movable row shown at the top; kept within FixedRows..Rows-1.
    int32_t TopRow() const { return topRow_; }
    void setTopRow(int32_t row);
    int32_t LeftCol() const { return leftCol_; }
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
    int32_t CellWidth() const { return ColWidth(col_); }
    int32_t CellHeight() const { return RowHeight(row_); }

    // Grid colours (0x00BBGGRR).
    uint32_t BackColor = 0xFFFFFF, ForeColor = 0x000000;
    uint32_t BackColorFixed = 0xC0C0C0, ForeColorFixed = 0x000000;

    // --- Rows as a whole ---
    // Adds a row at index (at the end when -1); the text's tab-separated parts
    // fill its cells from column 0.
    void AddItem(const std::string& item, int32_t index = -1);
    void RemoveItem(int32_t index);
    // Empties every cell, headers included, and drops cell formats; keeps the
    // row and column counts, widths and alignments.
    void Clear();

    // While false, a shown grid does not repaint; true again repaints once.
    bool Redraw() const { return redraw_; }
    void setRedraw(bool on);
    void Refresh();
    // Gives the shown grid the focus; a grid not shown raises error 5, as a
    // control that cannot take the focus does.
    void SetFocus();

    // The Qt view, made on first request.  Only the layer calls it.
    QWidget* widget();
    bool hasWidget() const;

    // Default lengths in twips.
    static constexpr int32_t kDefaultColWidth = 960;
    static constexpr int32_t kDefaultRowHeight = 240;

private:
    friend class GridView;
    friend class GridModel;
    struct CellFormat {
        int64_t back = -1, fore = -1;  // -1: the grid's colour
        bool bold = false;
    };
    struct GridRow {
        std::vector<std::string> text;
        std::unique_ptr<std::vector<CellFormat>> format;  // only when a cell is formatted
        int32_t height = -1;
        int32_t data = 0;
    };
    struct ColInfo {
        int32_t width = -1;
        int32_t alignment = 9;
        int32_t data = 0;
    };

    void checkRow(int32_t row) const;
    void checkCol(int32_t col) const;
    CellFormat& formatOf(int32_t row, int32_t col);
    const CellFormat* findFormat(int32_t row, int32_t col) const;
    void resizeRow(GridRow& r) const;
    void clampCurrent();
    void notifyCell(int32_t row, int32_t col);
    void notifyReset();
    void notifyLayout();
    void notifyCurrent();
    // The operator moved to a cell: one LeaveCell, both coordinates, one EnterCell.
    void moveCurrent(int32_t row, int32_t col);

    std::vector<GridRow> rows_;
    std::vector<ColInfo> colInfo_;
    int32_t cols_ = 0;
    int32_t fixedRows_ = 1, fixedCols_ = 1;
    int32_t row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1;
    int32_t topRow_ = 1, leftCol_ = 1;
    int32_t width_ = 4800, height_ = 2400;
    bool visible_ = true, enabled_ = true, redraw_ = true;
    struct ViewHolder;
    std::unique_ptr<ViewHolder> view_;  // the shown grid, when there is one
};

}  // namespace ui
