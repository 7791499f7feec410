/*
 * Shows an MSFlexGrid through Qt. GridModel presents the movable rows as table rows and the fixed
 * rows as the column header, reading texts, alignments, colours and bold straight from the grid's
 * state on every query. GridView sizes columns and rows, mirrors the current cell and the scroll
 * position, and turns arrow, page and mouse input into moveCurrent, Click and DblClick. The grid
 * pushes its changes through cellChanged, refill, relayout and syncCurrent; a view that is not
 * visible only marks itself stale and refills on its next show. After detach the entry points
 * check grid_ and do nothing.
 */
#include "platform/ui/gridview.h"

#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <cctype>

#include "platform/ui/qt_detail.h"
#include "platform/ui/units.h"

namespace ui {

namespace {

// A colour of the grid; the desktop's own colours (high bit) come from the palette.
QColor colorOf(uint32_t bgr, QPalette::ColorRole role) {
    // Colours with the high bit set take the given role's colour from the application palette; any
    // other value goes through qcolor as 0x00BBGGRR.
    return isSystemColor(bgr) ? QPalette().color(role) : qcolor(bgr);
}

// A text that reads as a number: aligned right under the general alignment.
bool looksNumeric(const std::string& s) {
    // Accepts leading spaces, one optional sign, then only digits, '.', ',' and spaces, with at
    // least one digit: " -1.234,50" passes, while "12a" and a lone "-" do not.
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    bool digit = false;
    for (; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (std::isdigit(c)) digit = true;
        else if (c != '.' && c != ',' && c != ' ') return false;
    }
    return digit;
}

// Codes 0 to 8 map to fixed flags; 9 and any other code use the general rule: right for numeric
// text, left otherwise, both vertically centred.
Qt::Alignment alignmentOf(int32_t code, const std::string& text) {
    Qt::Alignment h = Qt::AlignLeft, v = Qt::AlignVCenter;
    switch (code) {
    case 0: v = Qt::AlignTop; break;
    case 1: break;
    case 2: v = Qt::AlignBottom; break;
    case 3: h = Qt::AlignHCenter; v = Qt::AlignTop; break;
    case 4: h = Qt::AlignHCenter; break;
    case 5: h = Qt::AlignHCenter; v = Qt::AlignBottom; break;
    case 6: h = Qt::AlignRight; v = Qt::AlignTop; break;
    case 7: h = Qt::AlignRight; break;
    case 8: h = Qt::AlignRight; v = Qt::AlignBottom; break;
    default: h = looksNumeric(text) ? Qt::AlignRight : Qt::AlignLeft; break;
    }
    return h | v;
}

// Cells keep their own colours when current (the voucher forms paint cells by
// making them current); the current cell is framed instead of highlighted.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem o(option);
        // Dropping the selected and focus states keeps Qt's highlight from covering the cell's own
        // background colour.
        o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        QStyledItemDelegate::paint(p, o, index);
        const auto* view = qobject_cast<const QAbstractItemView*>(o.widget);
        if (view && view->currentIndex() == index) {
            p->save();
            // The frame is 2 px, inset by 1 px, solid while the view has focus and dotted
            // otherwise.
            p->setPen(QPen(QColor(0, 0, 0), 2, view->hasFocus() ? Qt::SolidLine : Qt::DotLine));
            p->drawRect(o.rect.adjusted(1, 1, -1, -1));
            p->restore();
        }
    }
};

}  // namespace

// ---------------------------------------------------------------- model

GridModel::GridModel(MSFlexGrid* grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {}

// Fixed rows live in the header, so the table has Rows - FixedRows rows and never fewer than 0; a
// valid parent asks for children, which a flat table does not have.
int GridModel::rowCount(const QModelIndex& parent) const {
    if (!grid_ || parent.isValid()) return 0;
    return std::max(0, grid_->Rows() - grid_->FixedRows());
}

int GridModel::columnCount(const QModelIndex& parent) const {
    if (!grid_ || parent.isValid()) return 0;
    // Fixed columns stay in the model, so view column numbers equal grid column numbers.
    return grid_->Cols();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!grid_ || !index.isValid()) return {};
    // View rows are offset by the fixed rows: with FixedRows 1, view row 0 is grid row 1.
    const int32_t r = index.row() + grid_->FixedRows(), c = index.column();
    // Indexes outside the grid's current size answer an empty value.
    if (r >= grid_->Rows() || c >= grid_->Cols()) return {};
    const auto& row = grid_->s_.rows[static_cast<size_t>(r)];
    const std::string& text = row.text[static_cast<size_t>(c)];
    // A row's format vector stays empty until one of its cells is formatted; a colour below 0
    // means the grid's own colour.
    const GridState::CellFormat* f = row.format.empty() ? nullptr : &row.format[static_cast<size_t>(c)];
    const bool fixed = c < grid_->FixedCols();
    switch (role) {
    case Qt::DisplayRole: return qs(text);
    case Qt::TextAlignmentRole: return int(alignmentOf(grid_->ColAlignment(c), text));
    case Qt::BackgroundRole:
        // A cell's own colour takes precedence over both the fixed and the movable defaults.
        if (f && f->back >= 0) return colorOf(static_cast<uint32_t>(f->back), QPalette::Base);
        // Fixed columns use BackColorFixed with the button role; the other columns use BackColor
        // with the base role.
        return fixed ? colorOf(grid_->s_.backColorFixed, QPalette::Button) : colorOf(grid_->BackColor(), QPalette::Base);
    case Qt::ForegroundRole:
        if (f && f->fore >= 0) return colorOf(static_cast<uint32_t>(f->fore), QPalette::Text);
        return fixed ? colorOf(grid_->s_.foreColorFixed, QPalette::ButtonText) : colorOf(grid_->ForeColor(), QPalette::Text);
    case Qt::FontRole:
        // Only bold is set; an empty value leaves the view's font as it is.
        if (f && f->bold) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    default: return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only the horizontal header is answered; the vertical one is hidden in the constructor.
    if (!grid_ || orientation != Qt::Horizontal || section >= grid_->Cols()) return {};
    if (role == Qt::DisplayRole) {
        QStringList lines;
        // Each fixed row gives one line of the label: with FixedRows 2, column 3 shows row 0's and
        // row 1's text of column 3, joined by a newline.
        for (int32_t r = 0; r < grid_->FixedRows(); ++r)
            lines << qs(grid_->s_.rows[static_cast<size_t>(r)].text[static_cast<size_t>(section)]);
        return lines.join('\n');
    }
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!grid_ || !index.isValid()) return Qt::NoItemFlags;
    // Fixed columns are enabled but not selectable, so the operator cannot make them current.
    if (index.column() < grid_->FixedCols()) return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void GridModel::cellChanged(int row, int col) {
    if (!grid_) return;
    const int fixed = grid_->FixedRows();
    // A change in a fixed row repaints that column's header section; any other change maps to the
    // view row shifted up by FixedRows.
    if (row < fixed) {
        emit headerDataChanged(Qt::Horizontal, col, col);
    } else {
        const QModelIndex i = index(row - fixed, col);
        emit dataChanged(i, i);
    }
}

// The model keeps no copy of the grid, so an empty reset is enough to make views re-read every
// count and value.
void GridModel::resetAll() {
    beginResetModel();
    endResetModel();
}

// ---------------------------------------------------------------- view

GridView::GridView(MSFlexGrid* grid, QWidget* parent)
    : QTableView(parent), grid_(grid), model_(new GridModel(grid, this)) {
    setModel(model_);
    setItemDelegate(new CellDelegate(this));
    // One selected cell at a time, and no edit triggers: the view is read-only.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Scrolling per item makes the vertical scroll value a count of movable rows and the
    // horizontal one a column number, which the two handlers below rely on.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setWordWrap(false);
    setTabKeyNavigation(false);  // Tab leaves the grid
    // An operator scroll moves TopRow: value 3 with FixedRows 1 gives TopRow 4, capped at Rows -
    // 1. syncing_ skips the values the view sets itself during refill and relayout.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (grid_ && !syncing_) grid_->s_.topRow = std::min(grid_->Rows() - 1, v + grid_->FixedRows());
    });
    // LeftCol is kept between FixedCols and Cols - 1.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (grid_ && !syncing_) grid_->s_.leftCol = std::min(grid_->Cols() - 1, std::max(v, grid_->FixedCols()));
    });
    // A view built hidden only marks itself stale here, and showEvent fills it later.
    refill();
}

void GridView::detach() {
    // The model is cut loose too, so later Qt queries return empty values instead of reading the
    // grid.
    grid_ = nullptr;
    model_->detach();
}

int GridView::toPixelsX(int twips) const { return twipsToPixels(twips); }
int GridView::toPixelsY(int twips) const { return twipsToPixels(twips); }

bool GridView::deferred() {
    // A hidden view records that it is stale and tells the caller to skip its work; the next show
    // does one refill that covers every skipped change.
    if (isVisible()) return false;
    stale_ = true;
    return true;
}

void GridView::showEvent(QShowEvent* e) {
    // The base call runs first so the view counts as visible and refill is not deferred again.
    QTableView::showEvent(e);
    if (stale_) refill();
}

void GridView::cellChanged(int row, int col) {
    if (!deferred()) model_->cellChanged(row, col);
}

// Order matters: the reset comes first, then sizes and the current cell are applied on top of it.
void GridView::refill() {
    if (!grid_ || deferred()) return;
    stale_ = false;
    syncing_ = true;
    model_->resetAll();
    syncing_ = false;
    relayout();
    syncCurrent();
}

void GridView::relayout() {
    if (!grid_ || deferred()) return;
    syncing_ = true;
    // Without fixed rows there is no header; otherwise its height is the sum of the fixed rows'
    // heights in pixels, at least 8 px.
    horizontalHeader()->setVisible(grid_->FixedRows() > 0);
    int headerHeight = 0;
    for (int32_t r = 0; r < grid_->FixedRows(); ++r) headerHeight += toPixelsY(grid_->RowHeight(r));
    if (grid_->FixedRows() > 0) horizontalHeader()->setFixedHeight(std::max(headerHeight, 8));
    // Rows without a stored height use this default; only rows with a height of 0 or more are
    // sized below, and 0 hides the row.
    verticalHeader()->setDefaultSectionSize(toPixelsY(MSFlexGrid::kDefaultRowHeight));
    for (int32_t c = 0; c < grid_->Cols(); ++c) {
        const int32_t w = grid_->ColWidth(c);
        // Width 0 hides the column, and only positive widths are applied in pixels.
        setColumnHidden(c, w == 0);
        if (w > 0) setColumnWidth(c, toPixelsX(w));
    }
    for (int32_t r = grid_->FixedRows(); r < grid_->Rows(); ++r)
        if (grid_->s_.rows[static_cast<size_t>(r)].height >= 0) {
            const int32_t h = grid_->RowHeight(r);
            setRowHidden(r - grid_->FixedRows(), h == 0);
            if (h > 0) setRowHeight(r - grid_->FixedRows(), toPixelsY(h));
        }
    // Scrolls so that TopRow is the first movable row on show.
    verticalScrollBar()->setValue(grid_->TopRow() - grid_->FixedRows());
    syncing_ = false;
}

void GridView::syncCurrent() {
    if (!grid_ || deferred()) return;
    syncing_ = true;
    const int r = grid_->Row() - grid_->FixedRows();
    // Only a movable row in a non-fixed column can be current in the view; otherwise the selection
    // is cleared.
    if (r >= 0 && grid_->Col() >= grid_->FixedCols()) {
        const QModelIndex i = model_->index(r, grid_->Col());
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    } else {
        selectionModel()->clearSelection();
    }
    syncing_ = false;
}

void GridView::moveBy(int dRow, int dCol, int key) {
    if (!grid_) return;
    int32_t r = grid_->Row(), c = grid_->Col();
    const int32_t firstRow = grid_->FixedRows(), firstCol = grid_->FixedCols();
    const int32_t lastRow = grid_->Rows() - 1, lastCol = grid_->Cols() - 1;
    // Without a movable row or a non-fixed column there is nowhere to move.
    if (lastRow < firstRow || lastCol < firstCol) return;
    // A page is the number of rows that fit the viewport at the first row's height: a 160 px
    // viewport with 16 px rows pages by 10.
    const int page = std::max(1, viewport()->height() / std::max(1, rowHeight(0)));
    switch (key) {
    case Qt::Key_PageUp: r -= page; break;
    case Qt::Key_PageDown: r += page; break;
    // Home and End move within the current row; these and the page keys carry no column direction,
    // so any hidden column they land on is passed rightwards.
    case Qt::Key_Home: c = firstCol; break;
    case Qt::Key_End: c = lastCol; break;
    default: r += dRow; c += dCol; break;
    }
    // Skip hidden columns in the direction of travel.
    const int step = dCol < 0 ? -1 : 1;
    while (c >= firstCol && c <= lastCol && grid_->ColWidth(c) == 0) c += step;
    // Clamping keeps moves inside the movable cells: PageDown from row 5 with a page of 10 and
    // Rows 8 stops at row 7.
    r = std::clamp(r, firstRow, lastRow);
    c = std::clamp(c, firstCol, lastCol);
    // When the target is the current cell, no LeaveCell or EnterCell is raised.
    if (r == grid_->Row() && c == grid_->Col()) return;
    grid_->moveCurrent(r, c);
    // The cell events run inside moveCurrent and may detach the view, hence the second check
    // before scrolling.
    if (grid_) scrollTo(model_->index(r - firstRow, c));
}

void GridView::keyPressEvent(QKeyEvent* e) {
    // KeyDown and KeyPress reached the grid's handlers through its form already;
    // what they let through moves the current cell.
    if (!grid_) return;
    switch (e->key()) {
    case Qt::Key_Up: moveBy(-1, 0, e->key()); return;
    case Qt::Key_Down: moveBy(1, 0, e->key()); return;
    case Qt::Key_Left: moveBy(0, -1, e->key()); return;
    case Qt::Key_Right: moveBy(0, 1, e->key()); return;
    case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Home: case Qt::Key_End:
        moveBy(0, 0, e->key());
        return;
    // Other keys are ignored so that they pass on to the parent widget.
    default: e->ignore(); return;
    }
}

void GridView::mousePressEvent(QMouseEvent* e) {
    if (!grid_) return;
    // The index is taken before the focus changes.
    const QModelIndex i = indexAt(e->position().toPoint());
    // Taking focus can run the form's focus handlers, which may detach the view, so grid_ is
    // checked again afterwards.
    if (!hasFocus() && focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
    if (!grid_) return;
    // Clicks on fixed columns or outside any cell move nothing but still raise Click; the base
    // handler is not called, so Qt's own selection handling does not run.
    if (i.isValid() && i.column() >= grid_->FixedCols()) {
        const int32_t r = i.row() + grid_->FixedRows();
        if (r != grid_->Row() || i.column() != grid_->Col()) grid_->moveCurrent(r, i.column());
    }
    if (grid_ && grid_->Click) grid_->Click();
}

// Qt sends the second press of a double click here instead of to mousePressEvent, so a double
// click raises Click once and then DblClick.
void GridView::mouseDoubleClickEvent(QMouseEvent*) {
    if (grid_ && grid_->DblClick) grid_->DblClick();
}

}  // namespace ui
