/*
 * MSFlexGrid keeps its grid in s_ as vectors of columns and rows. Each row holds one text per
 * column and a format vector that stays empty until some cell in it is formatted. Accessors
 * validate indices through checkRow, checkCol and checkCell, which raise runtime errors. Changes
 * of shape clamp the current cell, selection and scroll origin back into range and then tell the
 * GridView to refill or relayout. The view pointer lives in a ViewHolder: createWidget sets it,
 * widgetDestroyed clears it, and while Redraw is off no notification reaches the view. Moving the
 * current cell calls LeaveCell before the move and EnterCell after it.
 */
#include "platform/ui/grid.h"

#include <algorithm>

#include "platform/runtime/errors.h"
#include "platform/ui/gridview.h"
#include "platform/ui/units.h"

namespace ui {

namespace {
[[noreturn]] void badRow() { vbrt::raise(griderr::InvalidRow, "Valor de fila no válido"); }
[[noreturn]] void badCol() { vbrt::raise(griderr::InvalidCol, "Valor de columna no válido"); }

// Used only after a check has shown the value is not negative.
size_t idx(int32_t i) { return static_cast<size_t>(i); }
}  // namespace

MSFlexGrid::MSFlexGrid(Form* form, std::string name, int index)
    : ControlWith(form, std::move(name), index), view_(std::make_unique<ViewHolder>()) {
    c_.width = 4800;
    c_.height = 2400;
    c_.backColor = SystemWindowBack;
    c_.foreColor = SystemWindowText;
    // The grid starts at two rows by two columns, and each row's text vector is sized to the
    // column count.
    s_.columns.resize(2);
    s_.rows.resize(2);
    for (auto& r : s_.rows) resizeRow(r);
}

MSFlexGrid::~MSFlexGrid() {
    // A view that still exists is told to detach from this grid as it is destroyed.
    if (view_->view) view_->view->detach();
}

QWidget* MSFlexGrid::createWidget(QWidget* parent) {
    auto* view = new GridView(this, parent);
    view_->view = view;
    return view;
}

void MSFlexGrid::syncWidget() {
    Control::syncWidget();
    if (view_->view) view_->view->refill();
}

void MSFlexGrid::widgetDestroyed() {
    if (view_->view) view_->view->detach();
    // With the pointer cleared, every notify call does nothing until a new widget is created.
    view_->view = nullptr;
}

void MSFlexGrid::restoreDesign() {
    ControlWith::restoreDesign();
    notifyReset();
}

// ---------------------------------------------------------------- checks

void MSFlexGrid::checkRow(int32_t row) const {
    touch();
    if (row < 0 || row >= static_cast<int32_t>(s_.rows.size())) badRow();
}

void MSFlexGrid::checkCol(int32_t col) const {
    touch();
    if (col < 0 || col >= static_cast<int32_t>(s_.columns.size())) badCol();
}

void MSFlexGrid::checkCell(int32_t row, int32_t col) const {
    touch();
    if (row < 0 || row >= static_cast<int32_t>(s_.rows.size())) badRow();
    if (col < 0 || col >= static_cast<int32_t>(s_.columns.size())) badCol();
}

void MSFlexGrid::resizeRow(GridState::Row& r) const {
    r.text.resize(s_.columns.size());
    // Formats grow only in rows that already have them, and rows without formats stay empty, so
    // findFormat returns null for them.
    if (!r.format.empty()) r.format.resize(s_.columns.size());
}

// A cell is fixed if it lies in either the fixed rows or the fixed columns.
bool MSFlexGrid::isFixed(int32_t row, int32_t col) const { return row < s_.fixedRows || col < s_.fixedCols; }

void MSFlexGrid::clampCurrent() {
    // max(0, …) keeps the bounds valid on an empty grid. The lower bound for topRow never exceeds
    // lastRow: with 5 rows and 1 fixed, topRow stays within [1, 4], and with all 5 fixed within
    // [4, 4].
    const int32_t lastRow = std::max(0, static_cast<int32_t>(s_.rows.size()) - 1);
    const int32_t lastCol = std::max(0, static_cast<int32_t>(s_.columns.size()) - 1);
    s_.row = std::clamp(s_.row, 0, lastRow);
    s_.col = std::clamp(s_.col, 0, lastCol);
    s_.rowSel = std::clamp(s_.rowSel, 0, lastRow);
    s_.colSel = std::clamp(s_.colSel, 0, lastCol);
    s_.topRow = std::clamp(s_.topRow, std::min(s_.fixedRows, lastRow), lastRow);
    s_.leftCol = std::clamp(s_.leftCol, std::min(s_.fixedCols, lastCol), lastCol);
}

// ---------------------------------------------------------------- view notifications

void MSFlexGrid::notifyCell(int32_t row, int32_t col) {
    // With Redraw off the change is dropped, and turning Redraw back on refills everything.
    if (view_->view && s_.redraw) view_->view->cellChanged(row, col);
}
void MSFlexGrid::notifyReset() {
    if (view_->view && s_.redraw) view_->view->refill();
}
void MSFlexGrid::notifyLayout() {
    if (view_->view && s_.redraw) view_->view->relayout();
}
void MSFlexGrid::notifyCurrent() {
    if (view_->view && s_.redraw) view_->view->syncCurrent();
}

// ---------------------------------------------------------------- size

int32_t MSFlexGrid::Rows() const {
    touch();
    return static_cast<int32_t>(s_.rows.size());
}

int32_t MSFlexGrid::Cols() const {
    touch();
    return static_cast<int32_t>(s_.columns.size());
}

int32_t MSFlexGrid::FixedRows() const {
    touch();
    return s_.fixedRows;
}

int32_t MSFlexGrid::FixedCols() const {
    touch();
    return s_.fixedCols;
}

void MSFlexGrid::setRows(int32_t n) {
    touch();
    // The row count can never drop below the fixed rows.
    if (n < 0 || n < s_.fixedRows) badRow();
    const size_t old = s_.rows.size();
    s_.rows.resize(idx(n));
    // Only the added rows need text vectors sized, and rows that are kept stay as they are.
    for (size_t i = old; i < s_.rows.size(); ++i) resizeRow(s_.rows[i]);
    clampCurrent();
    notifyReset();
}

void MSFlexGrid::setCols(int32_t n) {
    touch();
    if (n < 0 || n < s_.fixedCols) badCol();
    s_.columns.resize(idx(n));
    // Every row is resized to the new column count, so text beyond it is dropped.
    for (auto& r : s_.rows) resizeRow(r);
    clampCurrent();
    notifyReset();
}

void MSFlexGrid::setFixedRows(int32_t n) {
    // n may equal Rows(), which makes every row fixed.
    if (n < 0 || n > Rows()) badRow();
    // The scroll origin moves to the first scrollable row. If every row is fixed (3 of 3), topRow
    // 3 is clamped back to 2.
    s_.fixedRows = s_.topRow = n;
    clampCurrent();
    notifyReset();
}

void MSFlexGrid::setFixedCols(int32_t n) {
    if (n < 0 || n > Cols()) badCol();
    s_.fixedCols = s_.leftCol = n;
    clampCurrent();
    notifyReset();
}

// ---------------------------------------------------------------- cells

const std::string& MSFlexGrid::TextMatrix(int32_t row, int32_t col) const {
    checkCell(row, col);
    return s_.rows[idx(row)].text[idx(col)];
}

void MSFlexGrid::setTextMatrix(int32_t row, int32_t col, std::string text) {
    checkCell(row, col);
    s_.rows[idx(row)].text[idx(col)] = std::move(text);
    notifyCell(row, col);
}

const std::string& MSFlexGrid::TextArray(int32_t index) const {
    const int32_t cols = Cols();
    if (cols == 0 || index < 0) badCol();
    // Cells are numbered row by row: with 3 columns, index 7 is row 2, column 1. An index past the
    // end fails in checkCell as a bad row.
    return TextMatrix(index / cols, index % cols);
}

void MSFlexGrid::setTextArray(int32_t index, std::string text) {
    const int32_t cols = Cols();
    if (cols == 0 || index < 0) badCol();
    setTextMatrix(index / cols, index % cols, std::move(text));
}

const std::string& MSFlexGrid::Text() const {
    touch();
    return TextMatrix(s_.row, s_.col);
}

void MSFlexGrid::setText(std::string text) {
    touch();
    setTextMatrix(s_.row, s_.col, std::move(text));
}

// ---------------------------------------------------------------- current cell

int32_t MSFlexGrid::Row() const {
    touch();
    return s_.row;
}

int32_t MSFlexGrid::Col() const {
    touch();
    return s_.col;
}

int32_t MSFlexGrid::RowSel() const {
    touch();
    return s_.rowSel;
}

int32_t MSFlexGrid::ColSel() const {
    touch();
    return s_.colSel;
}

int32_t MSFlexGrid::TopRow() const {
    touch();
    return s_.topRow;
}

int32_t MSFlexGrid::LeftCol() const {
    touch();
    return s_.leftCol;
}

void MSFlexGrid::setRow(int32_t row) {
    checkRow(row);
    // checkRow runs first, so an invalid row fires no event. LeaveCell sees the old row.
    if (LeaveCell) LeaveCell();
    // Moving the current row also collapses the selection onto it.
    s_.row = s_.rowSel = row;
    notifyCurrent();
    if (EnterCell) EnterCell();
}

void MSFlexGrid::setCol(int32_t col) {
    checkCol(col);
    if (LeaveCell) LeaveCell();
    s_.col = s_.colSel = col;
    notifyCurrent();
    if (EnterCell) EnterCell();
}

void MSFlexGrid::moveCurrent(int32_t row, int32_t col) {
    checkCell(row, col);
    if (LeaveCell) LeaveCell();
    s_.row = s_.rowSel = row;
    s_.col = s_.colSel = col;
    notifyCurrent();
    if (EnterCell) EnterCell();
}

void MSFlexGrid::setRowSel(int32_t row) {
    checkRow(row);
    s_.rowSel = row;
    notifyCurrent();
}

void MSFlexGrid::setColSel(int32_t col) {
    checkCol(col);
    s_.colSel = col;
    notifyCurrent();
}

void MSFlexGrid::setTopRow(int32_t row) {
    checkRow(row);
    // The scroll origin never goes above the first scrollable row: with 1 fixed row, setTopRow(0)
    // gives 1.
    s_.topRow = std::max(row, std::min(s_.fixedRows, Rows() - 1));
    notifyLayout();
}

void MSFlexGrid::setLeftCol(int32_t col) {
    checkCol(col);
    s_.leftCol = std::max(col, std::min(s_.fixedCols, Cols() - 1));
    notifyLayout();
}

// ---------------------------------------------------------------- columns and rows

int32_t MSFlexGrid::ColWidth(int32_t col) const {
    checkCol(col);
    const int32_t w = s_.columns[idx(col)].width;
    // A negative stored width means the default width.
    return w < 0 ? kDefaultColWidth : w;
}

void MSFlexGrid::setColWidth(int32_t col, int32_t twips) {
    checkCol(col);
    // Any negative value is stored as -1, which means the default.
    s_.columns[idx(col)].width = std::max(-1, twips);
    notifyLayout();
}

int32_t MSFlexGrid::RowHeight(int32_t row) const {
    checkRow(row);
    const int32_t h = s_.rows[idx(row)].height;
    return h < 0 ? kDefaultRowHeight : h;
}

void MSFlexGrid::setRowHeight(int32_t row, int32_t twips) {
    checkRow(row);
    s_.rows[idx(row)].height = std::max(-1, twips);
    notifyLayout();
}

int32_t MSFlexGrid::ColAlignment(int32_t col) const {
    checkCol(col);
    return s_.columns[idx(col)].alignment;
}

void MSFlexGrid::setColAlignment(int32_t col, int32_t alignment) {
    checkCol(col);
    // Only alignments 0 to 9 are accepted.
    if (alignment < 0 || alignment > 9) vbrt::raise(vbrt::err::InvalidCall);
    s_.columns[idx(col)].alignment = alignment;
    notifyReset();
}

int32_t MSFlexGrid::ColData(int32_t col) const {
    checkCol(col);
    return s_.columns[idx(col)].data;
}

void MSFlexGrid::setColData(int32_t col, int32_t value) {
    checkCol(col);
    s_.columns[idx(col)].data = value;
}

int32_t MSFlexGrid::RowData(int32_t row) const {
    checkRow(row);
    return s_.rows[idx(row)].data;
}

void MSFlexGrid::setRowData(int32_t row, int32_t value) {
    checkRow(row);
    s_.rows[idx(row)].data = value;
}

// ---------------------------------------------------------------- cell format

GridState::CellFormat& MSFlexGrid::formatOf(int32_t row, int32_t col) {
    checkCell(row, col);
    auto& r = s_.rows[idx(row)];
    // Formats are made for the whole row at the first formatted cell.
    if (r.format.empty()) r.format.resize(s_.columns.size());
    return r.format[idx(col)];
}

const GridState::CellFormat* MSFlexGrid::findFormat(int32_t row, int32_t col) const {
    checkCell(row, col);
    const auto& r = s_.rows[idx(row)];
    return r.format.empty() ? nullptr : &r.format[idx(col)];
}

uint32_t MSFlexGrid::CellBackColor() const {
    const auto* f = findFormat(Row(), Col());
    // A negative stored colour means no colour of its own. The cell then takes the fixed colour or
    // the control's colour.
    if (f && f->back >= 0) return static_cast<uint32_t>(f->back);
    return isFixed(s_.row, s_.col) ? s_.backColorFixed : BackColor();
}

void MSFlexGrid::setCellBackColor(uint32_t bgr) {
    formatOf(Row(), Col()).back = bgr;
    notifyCell(s_.row, s_.col);
}

uint32_t MSFlexGrid::CellForeColor() const {
    const auto* f = findFormat(Row(), Col());
    if (f && f->fore >= 0) return static_cast<uint32_t>(f->fore);
    return isFixed(s_.row, s_.col) ? s_.foreColorFixed : ForeColor();
}

void MSFlexGrid::setCellForeColor(uint32_t bgr) {
    formatOf(Row(), Col()).fore = bgr;
    notifyCell(s_.row, s_.col);
}

bool MSFlexGrid::CellFontBold() const {
    const auto* f = findFormat(Row(), Col());
    // A row without formats reads as not bold.
    return f && f->bold;
}

void MSFlexGrid::setCellFontBold(bool bold) {
    formatOf(Row(), Col()).bold = bold;
    notifyCell(s_.row, s_.col);
}

uint32_t MSFlexGrid::BackColorFixed() const {
    touch();
    return s_.backColorFixed;
}

void MSFlexGrid::setBackColorFixed(uint32_t c) {
    touch();
    s_.backColorFixed = c;
    notifyReset();
}

uint32_t MSFlexGrid::ForeColorFixed() const {
    touch();
    return s_.foreColorFixed;
}

void MSFlexGrid::setForeColorFixed(uint32_t c) {
    touch();
    s_.foreColorFixed = c;
    notifyReset();
}

int32_t MSFlexGrid::CellLeft() const {
    touch();
    int32_t x = 0;
    // Fixed columns left of the cell are added first, then the scrolled columns from leftCol up to
    // the cell. With 1 fixed column, leftCol 3, col 5 and widths of 1000, the result is 1000 +
    // 2000 = 3000. A cell left of leftCol gets only the fixed width.
    for (int32_t c = 0; c < s_.fixedCols && c < s_.col; ++c) x += ColWidth(c);
    if (s_.col >= s_.fixedCols)
        for (int32_t c = s_.leftCol; c < s_.col; ++c) x += ColWidth(c);
    return x;
}

int32_t MSFlexGrid::CellTop() const {
    touch();
    int32_t y = 0;
    for (int32_t r = 0; r < s_.fixedRows && r < s_.row; ++r) y += RowHeight(r);
    if (s_.row >= s_.fixedRows)
        for (int32_t r = s_.topRow; r < s_.row; ++r) y += RowHeight(r);
    return y;
}

// ---------------------------------------------------------------- rows as a whole

void MSFlexGrid::AddItem(const std::string& item, int32_t index) {
    // -1 appends, and Rows() inserts at the end as well.
    if (index < -1 || index > Rows()) badRow();
    GridState::Row r;
    resizeRow(r);
    size_t c = 0, start = 0;
    // Tab-separated fields fill the columns in order. With 2 columns, "a\tb\tc" gives "a" and "b",
    // and a shorter item leaves the remaining cells empty.
    while (c < r.text.size()) {
        const size_t tab = item.find('\t', start);
        r.text[c++] = item.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    if (index == -1) s_.rows.push_back(std::move(r));
    else s_.rows.insert(s_.rows.begin() + index, std::move(r));
    clampCurrent();
    notifyReset();
}

void MSFlexGrid::RemoveItem(int32_t index) {
    checkRow(index);
    // Fixed rows cannot be removed, and neither can the last scrollable row. With 3 rows and 1
    // fixed, one removal succeeds, then 2 - 1 <= 1 raises.
    if (index < s_.fixedRows || Rows() - 1 <= s_.fixedRows)
        vbrt::raise(griderr::CannotRemoveLastRow, "No se puede quitar la última fila no fija");
    s_.rows.erase(s_.rows.begin() + index);
    clampCurrent();
    notifyReset();
}

void MSFlexGrid::Clear() {
    touch();
    for (auto& r : s_.rows) {
        for (auto& t : r.text) t.clear();
        // All cell formats go, while sizes, alignments and data stay.
        r.format.clear();
    }
    notifyReset();
}

bool MSFlexGrid::Redraw() const {
    touch();
    return s_.redraw;
}

void MSFlexGrid::setRedraw(bool on) {
    touch();
    const bool was = s_.redraw;
    s_.redraw = on;
    // Only the switch from off to on refills the view, since notifications were dropped while it
    // was off.
    if (on && !was) notifyReset();
}

}  // namespace ui
