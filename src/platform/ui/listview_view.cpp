// ListView's Qt side: the model the view reads the rows through, the view
// itself, and the operator's clicks, ticks and keys turned into the list's
// events. The view is rebuilt once after many changes (a long fill is shown
// once, after its last row); a row changed alone is repainted alone.
#include "platform/ui/listview_view.h"

#include <QBrush>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelection>
#include <QStyle>
#include <QTreeView>
#include <algorithm>

#include "platform/ui/application.h"
#include "platform/ui/keys.h"
#include "platform/ui/qt_detail.h"
#include "platform/ui/units.h"

namespace ui {

// --- the model ---------------------------------------------------------------------

ListModel::ListModel(ListView* list, QObject* parent) : QAbstractTableModel(parent), list_(list) {}

// Only the invisible root has children; any valid parent gets zero rows, so no row shows a branch.
// The count is the snapshot taken at the last refill, not the list's present row count. Rows added
// since then appear only after the next rebuild.
int ListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int ListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

// Returns nullptr outside the snapshot and also for a place whose row was forgotten. Callers must
// check the result before using it.
ListItem* ListModel::rowAt(int row) const {
    return row >= 0 && size_t(row) < rows_.size() ? rows_[size_t(row)] : nullptr;
}

// Reads the row itself on each paint, so nothing is copied. A null item (a removed row, or a
// detached list) gives an empty value and the place paints blank. Model column k is texts_.get(k):
// column 0 is the row's Text and column k is sub-item k; cells never set read empty.
QVariant ListModel::data(const QModelIndex& index, int role) const {
    const ListItem* item = list_ && index.isValid() ? rowAt(index.row()) : nullptr;
    if (!item) return {};
    const size_t k = size_t(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return textOf(item->texts_.get(k));
    case Qt::CheckStateRole:
        // The box is reported only in the first column and only while Checkboxes is on. Turning
        // Checkboxes off hides the boxes but keeps every checked_.
        if (k == 0 && list_->s_.checkboxes) return int(item->checked_ ? Qt::Checked : Qt::Unchecked);
        return {};
    case Qt::ForegroundRole: {
        // The list's own colour is the view's text colour.
        const uint32_t c = item->look(k).foreColor;
        // A system colour gives no brush, so the view's palette decides the text colour.
        if (isSystemColor(c)) return {};
        return QBrush(qcolor(c));
    }
    case Qt::FontRole: {
        if (!item->look(k).bold) return {};
        QFont bold;  // only its weight is set: the view's own font otherwise
        bold.setBold(true);
        return bold;
    }
    case Qt::TextAlignmentRole: {
        auto& columns = list_->columns_;
        // ColumnHeaders is 1-based and model columns are 0-based: model column 2 reads column 3's
        // Alignment. A cell past the last header, and any left alignment, return empty so the
        // view's default applies.
        const int align = int(k) < columns.Count() ? columns(int(k) + 1).Alignment() : lvwColumnLeft;
        if (align == lvwColumnRight) return int(Qt::AlignRight | Qt::AlignVCenter);
        if (align == lvwColumnCenter) return int(Qt::AlignCenter);
        return {};
    }
    default: return {};
    }
}

// Section 0 shows ColumnHeaders(1). Any other role or orientation, and a section past the headers,
// falls back to the base class.
QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (list_ && orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        auto& columns = list_->columns_;
        if (section >= 0 && section < columns.Count()) return qs(columns(section + 1).Text());
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

// No cell is ever editable. Only column 0 is user-checkable, and only while Checkboxes is on,
// matching what data reports for CheckStateRole.
Qt::ItemFlags ListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0 && list_ && list_->s_.checkboxes) f |= Qt::ItemIsUserCheckable;
    return f;
}

// Accepts only a tick in column 0 with boxes on. A value equal to the present state returns true
// with no event, so ItemCheck is never raised twice for the same state. checked_ is set and the
// box repainted before ItemCheck, so the handler sees the new state.
bool ListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    ListItem* item = list_ && index.isValid() ? rowAt(index.row()) : nullptr;
    if (!item || role != Qt::CheckStateRole || index.column() != 0 || !list_->s_.checkboxes) return false;
    const bool ticked = Qt::CheckState(value.toInt()) == Qt::Checked;
    if (item->checked_ == ticked) return true;
    item->checked_ = ticked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    list_->tickedInView(*item);
    return true;
}

// The old snapshot's rows are unmarked first, so afterwards each row's viewRow_ is its place in
// the new snapshot. The reset drops the view's selection; rebuildView puts it back afterwards.
void ListModel::refill() {
    beginResetModel();
    for (ListItem* r : rows_)
        if (r) r->viewRow_ = -1;
    rows_.clear();
    if (list_) {
        rows_.reserve(list_->rows_.size());
        for (auto& r : list_->rows_) {
            r->viewRow_ = int(rows_.size());
            rows_.push_back(r.get());
        }
        columns_ = list_->columnCount();
    }
    endResetModel();
}

// Repaints every column of the row, 0 to columns_-1; a forgotten or out-of-range place is ignored.
void ListModel::rowChanged(int row) {
    if (!rowAt(row)) return;
    emit dataChanged(index(row, 0), index(row, columns_ - 1));
}

// The slot is set to null instead of erased, so the places of later rows, and their viewRow_, stay
// right until the next refill.
void ListModel::forget(int row) {
    if (ListItem* item = rowAt(row)) {
        item->viewRow_ = -1;
        rows_[size_t(row)] = nullptr;
    }
}

void ListModel::forgetAll() {
    if (rows_.empty()) return;
    // The view lets go of its rows at once (a long list's layout is large)
    // and shows none until it is refilled.
    beginResetModel();
    for (ListItem* r : rows_)
        if (r) r->viewRow_ = -1;
    rows_.clear();
    // Frees the pointer array's capacity as well, which matters after a very long list.
    rows_.shrink_to_fit();
    endResetModel();
}

// With list_ null, data, flags, setData and headerData give nothing. The model is parented to the
// tree view and can outlive the list.
void ListModel::detach() {
    forgetAll();
    list_ = nullptr;
}

// --- the list's view ---------------------------------------------------------------

namespace {
QTreeView* treeOf(QWidget* w) { return qobject_cast<QTreeView*>(w); }
}  // namespace

// syncing_ is set first so selection signals raised while the model resets never write into rows
// being destroyed.
ListView::~ListView() {
    syncing_ = true;
    if (model_) model_->detach();
    model_ = nullptr;
}

ListItem* ListView::shownRow(int row) const { return model_ ? model_->rowAt(row) : nullptr; }

void ListView::forgetShown(ListItem& item) {
    if (model_ && item.viewRow_ >= 0) model_->forget(item.viewRow_);
}

// The reset clears the view's selection and current index. Under syncing_ the connected handlers
// skip it, so the rows' selected_ flags and SelectedItem survive.
void ListView::forgetAllShown() {
    if (!model_) return;
    syncing_ = true;
    model_->forgetAll();
    syncing_ = false;
}

// A pending rebuild runs first, so a row added since the last one has a viewRow_ to scroll to.
// Without a widget, or for a row not shown, nothing happens.
void ListItem::EnsureVisible() {
    if (!owner_) return;
    if (owner_->viewDirty_) owner_->rebuildView();
    if (auto* tv = treeOf(owner_->existingWidget()); tv && owner_->model_ && viewRow_ >= 0)
        tv->scrollTo(owner_->model_->index(viewRow_, 0));
}

// Without a widget nothing is asked for; creating the widget syncs it. viewDirty_ is checked again
// inside the callback because EnsureVisible, beforeInput or syncWidget may already have rebuilt.
void ListView::scheduleRebuild() {
    if (!existingWidget()) return;
    // Many rows are usually added in a row: the view is rebuilt once, afterwards.
    rebuildLater_.ask(filterObject(), [this] {
        if (viewDirty_) rebuildView();
    });
}

// Repaints one row and brings the view's selection of it in line with selected_. syncing_ keeps
// the resulting selection signals from writing back into the rows. The current index moves only
// for the list's SelectedItem, with NoUpdate so the selection is left as set.
void ListView::updateRow(ListItem& item) {
    auto* tv = treeOf(existingWidget());
    if (!tv || !model_ || item.viewRow_ < 0) return;
    syncing_ = true;
    model_->rowChanged(item.viewRow_);
    const QModelIndex at = model_->index(item.viewRow_, 0);
    QItemSelectionModel* sel = tv->selectionModel();
    if (sel->isSelected(at) != item.selected_)
        sel->select(at, (item.selected_ ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                            QItemSelectionModel::Rows);
    if (selected_ == &item && tv->currentIndex().row() != item.viewRow_)
        sel->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
    syncing_ = false;
}

// ensureOrder runs first so the snapshot follows the displayed (sorted) order. Everything runs
// under syncing_: that also stops sectionResized from storing the widened pixel widths set below
// into width_.
void ListView::rebuildView() {
    auto* tv = treeOf(existingWidget());
    if (!tv || !model_) return;
    ensureOrder();
    viewDirty_ = false;
    syncing_ = true;
    model_->refill();
    tv->setHeaderHidden(s_.hideColumnHeaders);
    // A shown column is never narrower than its header's text (the column
    // keeps its own width in twips); Left() counts the shown widths.
    const QFontMetrics headerFm(tv->header()->font());
    const int headerSides = 2 * tv->header()->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, tv->header()) + 2;
    for (size_t k = 0; k < columns_.columns_.size(); ++k) {
        const int w = columns_.columns_[k]->width_;
        tv->setColumnHidden(int(k), w == 0);
        const QString header = qs(columns_.columns_[k]->text_);
        // Blank header text needs 0. For example, if a column of 1440 twips gives 90 pixels and
        // its header needs 110, the column shows at 110 while width_ stays 1440. A zero-width
        // column is only hidden and keeps its previous pixel width.
        const int needed = header.trimmed().isEmpty() ? 0 : headerFm.horizontalAdvance(header) + headerSides;
        if (w > 0) tv->setColumnWidth(int(k), std::max(twipsToPixels(w), needed));
    }
    tv->setSelectionMode(s_.multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    // The selected rows, in runs of neighbours, and the current one.
    QItemSelection selection;
    const int last = model_->columnCount() - 1;
    // Neighbouring selected rows make one range over all columns. Rows 2–4 and 7 selected give two
    // ranges, 2..4 and 7..7. rows_ matches the snapshot because refill was just built from it.
    for (size_t i = 0; i < rows_.size();) {
        if (!rows_[i]->selected_) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j + 1 < rows_.size() && rows_[j + 1]->selected_) ++j;
        selection.select(model_->index(int(i), 0), model_->index(int(j), last));
        i = j + 1;
    }
    if (!selection.isEmpty()) tv->selectionModel()->select(selection, QItemSelectionModel::Select);
    if (selected_ && selected_->viewRow_ >= 0)
        tv->selectionModel()->setCurrentIndex(model_->index(selected_->viewRow_, 0), QItemSelectionModel::NoUpdate);
    syncing_ = false;
}

// The model is a child of the tree view and goes with it. Every handler uses filterObject() as its
// context.
QWidget* ListView::createWidget(QWidget* parent) {
    auto* tv = new QTreeView(parent);
    model_ = new ListModel(this, tv);
    tv->setModel(model_);
    tv->setRootIsDecorated(false);
    tv->setItemsExpandable(false);
    tv->setUniformRowHeights(true);
    tv->setAllColumnsShowFocus(true);
    tv->setEditTriggers(QAbstractItemView::NoEditTriggers);  // labels are never edited
    tv->header()->setSectionsClickable(true);
    tv->header()->setSectionsMovable(false);
    tv->header()->setStretchLastSection(false);
    auto rowOf = [this](const QModelIndex& index) { return index.isValid() ? shownRow(index.row()) : nullptr; };
    // Rebuilds every row's selected_ from the view's whole selection, so each change costs a pass
    // over all rows. Forgotten places are skipped.
    QObject::connect(tv->selectionModel(), &QItemSelectionModel::selectionChanged, filterObject(), [this, tv] {
        if (syncing_) return;
        for (auto& r : rows_) r->selected_ = false;
        for (const QItemSelectionRange& range : tv->selectionModel()->selection())
            for (int row = range.top(); row <= range.bottom(); ++row)
                if (ListItem* item = shownRow(row)) item->selected_ = true;
    });
    // The view's current row becomes SelectedItem; an invalid index clears it.
    QObject::connect(tv->selectionModel(), &QItemSelectionModel::currentChanged, filterObject(),
                     [this, rowOf](const QModelIndex& current) {
                         if (syncing_) return;
                         selected_ = rowOf(current);
                     });
    // ItemClick fires only when the click hit a live row, then Click, both inside one runHandler
    // call.
    QObject::connect(tv, &QAbstractItemView::clicked, filterObject(), [this, rowOf](const QModelIndex& index) {
        if (syncing_) return;
        runHandler([&] {
            if (ListItem* item = rowOf(index); item && ItemClick) ItemClick(*item);
            if (Click) Click();
        });
    });
    QObject::connect(tv, &QAbstractItemView::doubleClicked, filterObject(), [this] {
        runHandler([this] {
            if (DblClick) DblClick();
        });
    });
    QObject::connect(tv->header(), &QHeaderView::sectionClicked, filterObject(), [this](int section) {
        if (ColumnClick && section >= 0 && section < int(columns_.columns_.size()))
            runHandler([&] { ColumnClick(*columns_.columns_[size_t(section)]); });
    });
    // Stores the operator's drag back as twips. A size of 0 is ignored, because width_ 0 means a
    // hidden column.
    QObject::connect(tv->header(), &QHeaderView::sectionResized, filterObject(), [this](int section, int, int size) {
        if (syncing_ || section < 0 || section >= int(columns_.columns_.size()) || size == 0) return;
        columns_.columns_[size_t(section)]->width_ = pixelsToTwips(size);
    });
    return tv;
}

// A scroll area's viewport, not the tree view itself, receives mouse events over the rows.
QWidget* ListView::mouseWidget() const {
    auto* tv = treeOf(existingWidget());
    return tv ? tv->viewport() : nullptr;
}

// A sync always rebuilds at once rather than waiting for the scheduled rebuild.
void ListView::syncWidget() {
    Control::syncWidget();
    applyColors(existingWidget(), false);
    rebuildView();
}

// Flushes a pending rebuild so the operator's input acts on the rows as they now stand.
void ListView::beforeInput() {
    if (viewDirty_) rebuildView();
}

// Any other key, a shifted Space, or a list without boxes returns false so the key goes on. The
// row used is SelectedItem, or failing that the first row flagged selected. Returning true
// consumes the key, so the view does not toggle it again.
bool ListView::handleKey(int keyCode, int shift, int) {
    // Space ticks the selected row whichever of its cells has the keyboard's
    // focus (the view itself would toggle only from the box's own column).
    if (keyCode != vk::Space || shift != 0 || !s_.checkboxes) return false;
    ListItem* item = selected_;
    for (size_t i = 0; !item && i < rows_.size(); ++i)
        if (rows_[i]->selected_) item = rows_[i].get();
    if (!item) return false;
    toggleByOperator(*item);
    return true;
}

// A shown row goes through setData, which repaints its box and raises ItemCheck exactly once. A
// row not shown flips directly and raises ItemCheck here.
void ListView::toggleByOperator(ListItem& item) {
    if (model_ && item.viewRow_ >= 0) {
        // The box changes as under a click, and the model raises ItemCheck.
        model_->setData(model_->index(item.viewRow_, 0), int(item.checked_ ? Qt::Unchecked : Qt::Checked),
                        Qt::CheckStateRole);
        return;
    }
    item.checked_ = !item.checked_;
    tickedInView(item);
}

void ListView::tickedInView(ListItem& item) {
    runHandler([&] {
        if (ItemCheck) ItemCheck(item);
    });
}

// The pending rebuild is dropped because there is no widget left to rebuild. The detached model no
// longer reads rows, and every row's viewRow_ is cleared.
void ListView::widgetDestroyed() {
    rebuildLater_.dropped();
    syncing_ = true;
    if (model_) model_->detach();
    model_ = nullptr;
    syncing_ = false;
}

}  // namespace ui
