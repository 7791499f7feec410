#include "platform/ui/grid.h"

#include <algorithm>

#include "platform/runtime/errors.h"
#include "platform/ui/gridview.h"

namespace ui {

namespace {
const std::string kEmpty;

[[noreturn]] void badRow() { vbrt::raise(griderr::InvalidRow, "Valor de fila no válido"); }
[[noreturn]] void badCol() { vbrt::raise(griderr::InvalidCol, "Valor de columna no válido"); }
}  // namespace

MSFlexGrid::MSFlexGrid() : view_(std::make_unique<ViewHolder>()) {
    setCols(2);
    setRows(2);
    row_ = col_ = rowSel_ = colSel_ = topRow_ = leftCol_ = 1;
}

MSFlexGrid::~MSFlexGrid() {
    if (view_->view) {
        view_->view->detach();
        delete view_->view.data();
    }
}

bool MSFlexGrid::hasWidget() const { return !view_->view.isNull(); }

QWidget* MSFlexGrid::widget() {
    if (!view_->view) view_->view = new GridView(this);
    return view_->view.data();
}

// ---------------------------------------------------------------- checks

void MSFlexGrid::checkRow(int32_t row) const {
    if (row < 0 || row >= Rows()) badRow();
}

void MSFlexGrid::checkCol(int32_t col) const {
    if (col < 0 || col >= cols_) badCol();
}

void MSFlexGrid::resizeRow(GridRow& r) const {
    r.text.resize(static_cast<size_t>(cols_));
    if (r.format) r.format->resize(static_cast<size_t>(cols_));
}

void MSFlexGrid::clampCurrent() {
    const int32_t lastRow = std::max(0, Rows() - 1), lastCol = std::max(0, cols_ - 1);
    row_ = std::clamp(row_, 0, lastRow);
    col_ = std::clamp(col_, 0, lastCol);
    rowSel_ = std::clamp(rowSel_, 0, lastRow);
    colSel_ = std::clamp(colSel_, 0, lastCol);
    topRow_ = std::clamp(topRow_, std::min(fixedRows_, lastRow), lastRow);
    leftCol_ = std::clamp(leftCol_, std::min(fixedCols_, lastCol), lastCol);
}

// ---------------------------------------------------------------- view notifications

void MSFlexGrid::notifyCell(int32_t row, int32_t col) {
    if (view_->view && redraw_) view_->view->cellChanged(row, col);
}
void MSFlexGrid::notifyReset() {
    if (view_->view && redraw_) view_->view->refill();
}
void MSFlexGrid::notifyLayout() {
    if (view_->view && redraw_) view_->view->relayout();
}
void MSFlexGrid::notifyCurrent() {
    if (view_->view && redraw_) view_->view->syncCurrent();
}

// ---------------------------------------------------------------- placement

void MSFlexGrid::setWidth(int32_t twips) {
    width_ = std::max(0, twips);
    notifyLayout();
}
void MSFlexGrid::setHeight(int32_t twips) {
    height_ = std::max(0, twips);
    notifyLayout();
}
void MSFlexGrid::Move(int32_t left, int32_t top, int32_t width, int32_t height) {
    Left = left;
    Top = top;
    if (width >= 0) width_ = width;
    if (height >= 0) height_ = height;
    notifyLayout();
}
void MSFlexGrid::setVisible(bool v) {
    visible_ = v;
    notifyLayout();
}
void MSFlexGrid::setEnabled(bool v) {
    enabled_ = v;
    notifyLayout();
}

// ---------------------------------------------------------------- size

void MSFlexGrid::setRows(int32_t n) {
    if (n < 0 || n < fixedRows_) badRow();
    const auto old = rows_.size();
    rows_.resize(static_cast<size_t>(n));
    for (size_t i = old; i < rows_.size(); ++i) resizeRow(rows_[i]);
    clampCurrent();
    notifyReset();
}

void MSFlexGrid::setCols(int32_t n) {
    if (n < 0 || n < fixedCols_) badCol();
    cols_ = n;
    colInfo_.resize(static_cast<size_t>(n));
    for (auto& r : rows_) resizeRow(r);
    clampCurrent();
    notifyReset();
}

void MSFlexGrid::setFixedRows(int32_t n) {
    if (n < 0 || n > Rows()) badRow();
    fixedRows_ = n;
    topRow_ = n;
    clampCurrent();
    notifyReset();
}

void MSFlexGrid::setFixedCols(int32_t n) {
    if (n < 0 || n > cols_) badCol();
    fixedCols_ = n;
    leftCol_ = n;
    clampCurrent();
    notifyReset();
}

// ---------------------------------------------------------------- cells

const std::string& MSFlexGrid::TextMatrix(int32_t row, int32_t col) const {
    checkRow(row);
    checkCol(col);
    return rows_[static_cast<size_t>(row)].text[static_cast<size_t>(col)];
}

void MSFlexGrid::setTextMatrix(int32_t row, int32_t col, std::string text) {
    checkRow(row);
    checkCol(col);
    rows_[static_cast<size_t>(row)].text[static_cast<size_t>(col)] = std::move(text);
    notifyCell(row, col);
}

const std::string& MSFlexGrid::TextArray(int32_t index) const {
    if (cols_ == 0 || index < 0) badCol();
    return TextMatrix(index / cols_, index % cols_);
}

void MSFlexGrid::setTextArray(int32_t index, std::string text) {
    if (cols_ == 0 || index < 0) badCol();
    setTextMatrix(index / cols_, index % cols_, std::move(text));
}

// ---------------------------------------------------------------- current cell

void MSFlexGrid::setRow(int32_t row) {
    checkRow(row);
    if (LeaveCell) LeaveCell();
    row_ = rowSel_ = row;
    notifyCurrent();
    if (EnterCell) EnterCell();
}

void MSFlexGrid::setCol(int32_t col) {
    checkCol(col);
    if (LeaveCell) LeaveCell();
    col_ = colSel_ = col;
    notifyCurrent();
    if (EnterCell) EnterCell();
}

void MSFlexGrid::moveCurrent(int32_t row, int32_t col) {
    checkRow(row);
    checkCol(col);
    if (LeaveCell) LeaveCell();
    row_ = rowSel_ = row;
    col_ = colSel_ = col;
    notifyCurrent();
    if (EnterCell) EnterCell();
}

void MSFlexGrid::setRowSel(int32_t row) {
    checkRow(row);
    rowSel_ = row;
    notifyCurrent();
}

void MSFlexGrid::setColSel(int32_t col) {
    checkCol(col);
    colSel_ = col;
    notifyCurrent();
}

void MSFlexGrid::setTopRow(int32_t row) {
    checkRow(row);
    topRow_ = std::max(row, std::min(fixedRows_, Rows() - 1));
    notifyLayout();
}

void MSFlexGrid::setLeftCol(int32_t col) {
    checkCol(col);
    leftCol_ = std::max(col, std::min(fixedCols_, cols_ - 1));
    notifyLayout();
}

// ---------------------------------------------------------------- columns and rows

int32_t MSFlexGrid::ColWidth(int32_t col) const {
    checkCol(col);
    const int32_t w = colInfo_[static_cast<size_t>(col)].width;
    return w < 0 ? kDefaultColWidth : w;
}

void MSFlexGrid::setColWidth(int32_t col, int32_t twips) {
    checkCol(col);
    colInfo_[static_cast<size_t>(col)].width = std::max(-1, twips);
    notifyLayout();
}

int32_t MSFlexGrid::RowHeight(int32_t row) const {
    checkRow(row);
    const int32_t h = rows_[static_cast<size_t>(row)].height;
    return h < 0 ? kDefaultRowHeight : h;
}

void MSFlexGrid::setRowHeight(int32_t row, int32_t twips) {
    checkRow(row);
    rows_[static_cast<size_t>(row)].height = std::max(-1, twips);
    notifyLayout();
}

int32_t MSFlexGrid::ColAlignment(int32_t col) const {
    checkCol(col);
    return colInfo_[static_cast<size_t>(col)].alignment;
}

void MSFlexGrid::setColAlignment(int32_t col, int32_t alignment) {
    checkCol(col);
    if (alignment < 0 || alignment > 9) vbrt::raise(vbrt::err::InvalidCall);
    colInfo_[static_cast<size_t>(col)].alignment = alignment;
    notifyReset();
}

int32_t MSFlexGrid::ColData(int32_t col) const {
    checkCol(col);
    return colInfo_[static_cast<size_t>(col)].data;
}
void MSFlexGrid::setColData(int32_t col, int32_t value) {
    checkCol(col);
    colInfo_[static_cast<size_t>(col)].data = value;
}
int32_t MSFlexGrid::RowData(int32_t row) const {
    checkRow(row);
    return rows_[static_cast<size_t>(row)].data;
}
void MSFlexGrid::setRowData(int32_t row, int32_t value) {
    checkRow(row);
    rows_[static_cast<size_t>(row)].data = value;
}

// ---------------------------------------------------------------- cell format

MSFlexGrid::CellFormat& MSFlexGrid::formatOf(int32_t row, int32_t col) {
    checkRow(row);
    checkCol(col);
    auto& r = rows_[static_cast<size_t>(row)];
    if (!r.format) r.format = std::make_unique<std::vector<CellFormat>>(static_cast<size_t>(cols_));
    return (*r.format)[static_cast<size_t>(col)];
}

const MSFlexGrid::CellFormat* MSFlexGrid::findFormat(int32_t row, int32_t col) const {
    checkRow(row);
    checkCol(col);
    const auto& r = rows_[static_cast<size_t>(row)];
    return r.format ? &(*r.format)[static_cast<size_t>(col)] : nullptr;
}

uint32_t MSFlexGrid::CellBackColor() const {
    const auto* f = findFormat(row_, col_);
    if (f && f->back >= 0) return static_cast<uint32_t>(f->back);
    return (row_ < fixedRows_ || col_ < fixedCols_) ? BackColorFixed : BackColor;
}

void MSFlexGrid::setCellBackColor(uint32_t bgr) {
    formatOf(row_, col_).back = bgr & 0xFFFFFFu;
    notifyCell(row_, col_);
}

uint32_t MSFlexGrid::CellForeColor() const {
    const auto* f = findFormat(row_, col_);
    if (f && f->fore >= 0) return static_cast<uint32_t>(f->fore);
    return (row_ < fixedRows_ || col_ < fixedCols_) ? ForeColorFixed : ForeColor;
}

void MSFlexGrid::setCellForeColor(uint32_t bgr) {
    formatOf(row_, col_).fore = bgr & 0xFFFFFFu;
    notifyCell(row_, col_);
}

bool MSFlexGrid::CellFontBold() const {
    const auto* f = findFormat(row_, col_);
    return f && f->bold;
}

void MSFlexGrid::setCellFontBold(bool bold) {
    formatOf(row_, col_).bold = bold;
    notifyCell(row_, col_);
}

int32_t MSFlexGrid::CellLeft() const {
    int32_t x = 0;
    for (int32_t c = 0; c < fixedCols_ && c < col_; ++c) x += ColWidth(c);
    if (col_ >= fixedCols_)
        for (int32_t c = leftCol_; c < col_; ++c) x += ColWidth(c);
    return x;
}

int32_t MSFlexGrid::CellTop() const {
    int32_t y = 0;
    for (int32_t r = 0; r < fixedRows_ && r < row_; ++r) y += RowHeight(r);
    if (row_ >= fixedRows_)
        for (int32_t r = topRow_; r < row_; ++r) y += RowHeight(r);
    return y;
}

// ---------------------------------------------------------------- rows as a whole

void MSFlexGrid::AddItem(const std::string& item, int32_t index) {
    if (index < -1 || index > Rows()) badRow();
    GridRow r;
    resizeRow(r);
    size_t c = 0, start = 0;
    while (c < r.text.size()) {
        const size_t tab = item.find('\t', start);
        r.text[c++] = item.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    if (index == -1) {
        rows_.push_back(std::move(r));
    } else {
        rows_.insert(rows_.begin() + index, std::move(r));
    }
    clampCurrent();
    notifyReset();
}

void MSFlexGrid::RemoveItem(int32_t index) {
    checkRow(index);
    if (index < fixedRows_ || Rows() - 1 <= fixedRows_)
        vbrt::raise(griderr::CannotRemoveLastRow, "No se puede quitar la última fila no fija");
    rows_.erase(rows_.begin() + index);
    clampCurrent();
    notifyReset();
}

void MSFlexGrid::Clear() {
    for (auto& r : rows_) {
        for (auto& t : r.text) t.clear();
        r.format.reset();
    }
    notifyReset();
}

void MSFlexGrid::setRedraw(bool on) {
    const bool was = redraw_;
    redraw_ = on;
    if (on && !was) notifyReset();
}

void MSFlexGrid::Refresh() { notifyReset(); }

void MSFlexGrid::SetFocus() {
    if (!view_->view || !view_->view->canTakeFocus()) vbrt::raise(vbrt::err::InvalidCall);
    view_->view->takeFocus();
}

}  // namespace ui
