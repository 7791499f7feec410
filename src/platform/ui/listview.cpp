#include "platform/ui/listview.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cctype>

#include "platform/runtime/errors.h"
#include "platform/ui/keys.h"
#include "platform/ui/qt_detail.h"
#include "platform/ui/units.h"
#include "platform/ui/application.h"

namespace ui {

namespace {
[[noreturn]] void outOfBounds() { vbrt::raise(35600, "Índice fuera de los límites"); }
[[noreturn]] void notFound() { vbrt::raise(35601, "No se encontró el elemento"); }
[[noreturn]] void badValue() { vbrt::raise(380, "El valor de la propiedad no es válido"); }

bool isNumber(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

QTreeWidgetItem* viewRow(void* p) { return static_cast<QTreeWidgetItem*>(p); }
}  // namespace

// --- columns -----------------------------------------------------------------------

void ColumnHeader::setText(std::string v) {
    text_ = std::move(v);
    if (owner_) owner_->columnsChanged();
}
void ColumnHeader::setWidth(int twips) {
    if (twips < 0) badValue();
    width_ = twips;
    if (owner_) owner_->columnsChanged();
}
void ColumnHeader::setAlignment(int v) {
    alignment_ = v;
    if (owner_) owner_->columnsChanged();
}
namespace {
// The width a column is shown at, twips: its own, or its header's text when
// that is wider (the operator reads every header whole). Hidden columns stay 0.
int shownWidth(int width, const std::string& header, double fontSize) {
    if (width <= 0 || !qobject_cast<QApplication*>(QCoreApplication::instance())) return width;
    const QString text = QString::fromStdString(header);
    if (text.trimmed().isEmpty()) return width;
    QFont face = QApplication::font();
    if (fontSize > 0) face.setPointSizeF(fontSize);
    const int sides = 2 * QApplication::style()->pixelMetric(QStyle::PM_HeaderMargin) + 2;
    return std::max(width, pixelsToTwips(QFontMetrics(face).horizontalAdvance(text) + sides));
}
}  // namespace

// Where the column starts as shown (the columns before it at their shown widths).
int ColumnHeader::Left() const {
    int left = 0;
    if (!owner_) return 0;
    for (auto& c : owner_->columns_.columns_) {
        if (c.get() == this) break;
        left += shownWidth(c->width_, c->text_, owner_->c_.fontSize);
    }
    return left;
}

void ColumnHeaders::Clear() {
    columns_.clear();
    owner_->columnsChanged();
}
ColumnHeader& ColumnHeaders::Add(int index, std::string key, std::string text, int width, int alignment) {
    if (index == -1 || index == 0) index = Count() + 1;
    if (index < 1 || index > Count() + 1) outOfBounds();
    if (!key.empty())
        for (auto& c : columns_)
            if (equalsNoCase(c->key_, key)) vbrt::raise(35602, "La clave no es única en la colección");
    auto c = std::make_unique<ColumnHeader>();
    c->owner_ = owner_;
    c->key_ = std::move(key);
    c->text_ = std::move(text);
    c->width_ = std::max(0, width);
    c->alignment_ = alignment;
    ColumnHeader& r = *c;
    columns_.insert(columns_.begin() + (index - 1), std::move(c));
    for (size_t i = 0; i < columns_.size(); ++i) columns_[i]->index_ = int(i) + 1;
    owner_->columnsChanged();
    return r;
}
int ColumnHeaders::Count() const { return int(columns_.size()); }
ColumnHeader& ColumnHeaders::operator()(int index) {
    if (index < 1 || index > Count()) outOfBounds();
    return *columns_[size_t(index - 1)];
}
ColumnHeader& ColumnHeaders::operator()(const std::string& key) {
    for (auto& c : columns_)
        if (equalsNoCase(c->key_, key)) return *c;
    notFound();
}
void ColumnHeaders::Remove(int index) {
    if (index < 1 || index > Count()) outOfBounds();
    columns_.erase(columns_.begin() + (index - 1));
    for (size_t i = 0; i < columns_.size(); ++i) columns_[i]->index_ = int(i) + 1;
    owner_->columnsChanged();
}

// --- rows --------------------------------------------------------------------------

int ListItem::Index() const {
    if (owner_) {
        owner_->ensureOrder();
        owner_->renumber();
    }
    return index_;
}

void ListItem::setText(std::string v) {
    cells_[0].text = std::move(v);
    if (owner_) owner_->rowChanged(*this, 0);
}

void ListItem::checkSub(int k) const {
    // Sub-items stop at the last column.
    if (k < 1 || !owner_ || k >= owner_->columnCount()) badValue();
}

std::string ListItem::SubItems(int k) const {
    checkSub(k);
    return size_t(k) < cells_.size() ? cells_[size_t(k)].text : std::string();
}
void ListItem::setSubItems(int k, std::string v) {
    checkSub(k);
    if (cells_.size() <= size_t(k)) cells_.resize(size_t(k) + 1);
    cells_[size_t(k)].text = std::move(v);
    owner_->rowChanged(*this, k);
}
ListSubItem& ListItem::ListSubItems(int k) {
    checkSub(k);
    if (cells_.size() <= size_t(k)) cells_.resize(size_t(k) + 1);
    // The caller may change the cell through the reference: refresh the view afterwards.
    owner_->rowsChanged();
    return cells_[size_t(k)];
}
int ListItem::ListSubItemsCount() const { return owner_ ? std::max(0, owner_->columnCount() - 1) : 0; }
void ListItem::setSubItemForeColor(int k, uint32_t c) {
    checkSub(k);
    if (cells_.size() <= size_t(k)) cells_.resize(size_t(k) + 1);
    cells_[size_t(k)].foreColor = c;
    owner_->rowChanged(*this, -1);
}
void ListItem::setSubItemBold(int k, bool v) {
    checkSub(k);
    if (cells_.size() <= size_t(k)) cells_.resize(size_t(k) + 1);
    cells_[size_t(k)].bold = v;
    owner_->rowChanged(*this, -1);
}
void ListItem::setChecked(bool v) {
    if (checked_ == v) return;
    checked_ = v;
    if (owner_) owner_->rowChanged(*this, -1);
}
void ListItem::setSelected(bool v) {
    if (!owner_) {
        selected_ = v;
        return;
    }
    if (v) owner_->setSelectedItem(this);
    else {
        selected_ = false;
        if (owner_->selected_ == this) owner_->selected_ = nullptr;
        owner_->rowChanged(*this, -1);
    }
}
void ListItem::setForeColor(uint32_t c) {
    cells_[0].foreColor = c;
    if (owner_) owner_->rowChanged(*this, -1);
}
void ListItem::setBold(bool v) {
    cells_[0].bold = v;
    if (owner_) owner_->rowChanged(*this, -1);
}
void ListItem::setSmallIcon(int i) { smallIcon_ = i; }
void ListItem::setIcon(int i) { icon_ = i; }
void ListItem::EnsureVisible() {
    if (!owner_) return;
    if (owner_->viewDirty_) owner_->rebuildView();
    if (auto* tw = qobject_cast<QTreeWidget*>(owner_->existingWidget()); tw && view_)
        tw->scrollToItem(viewRow(view_));
}

void ListItems::Clear() {
    owner_->touch();
    owner_->rows_.clear();
    owner_->selected_ = nullptr;
    owner_->rowsChanged();
}

ListItem& ListItems::Add(int index, std::string key, std::string text, int icon, int smallIcon) {
    owner_->touch();
    auto& rows = owner_->rows_;
    if (index == -1 || index == 0) index = int(rows.size()) + 1;
    else owner_->ensureOrder();  // a place among the displayed rows
    if (index < 1 || index > int(rows.size()) + 1) outOfBounds();
    if (!key.empty()) {
        if (isNumber(key)) vbrt::raise(35603, "Clave no válida");
        for (auto& r : rows)
            if (r->key_ == key) vbrt::raise(35602, "La clave no es única en la colección");
    }
    auto item = std::make_unique<ListItem>();
    item->owner_ = owner_;
    item->key_ = std::move(key);
    item->cells_[0].text = std::move(text);
    item->icon_ = icon;
    item->smallIcon_ = smallIcon;
    ListItem& r = *item;
    rows.insert(rows.begin() + (index - 1), std::move(item));
    if (owner_->s_.sorted) owner_->sortDirty_ = true;
    owner_->rowsChanged();
    return r;
}

int ListItems::Count() const {
    owner_->touch();
    return int(owner_->rows_.size());
}

ListItem& ListItems::operator()(int index) {
    owner_->touch();
    owner_->ensureOrder();
    if (index < 1 || index > int(owner_->rows_.size())) outOfBounds();
    return *owner_->rows_[size_t(index - 1)];
}

ListItem& ListItems::operator()(const std::string& key) {
    owner_->touch();
    for (auto& r : owner_->rows_)
        if (r->key_ == key) return *r;
    notFound();
}

void ListItems::Remove(int index) {
    ListItem& item = (*this)(index);
    if (owner_->selected_ == &item) owner_->selected_ = nullptr;
    owner_->rows_.erase(owner_->rows_.begin() + (index - 1));
    owner_->rowsChanged();
}

// --- list view ---------------------------------------------------------------------

ListView::ListView(Form* form, std::string name, int index)
    : ControlWith(form, std::move(name), index), columns_(this), itemsApi_(this) {
    c_.width = 3000;
    c_.height = 2000;
    c_.backColor = SystemWindowBack;
    c_.foreColor = SystemWindowText;
}

ListView::~ListView() = default;

ColumnHeaders& ListView::ColumnHeaders() {
    touch();
    return columns_;
}
ListItems& ListView::ListItems() {
    touch();
    return itemsApi_;
}

int ListView::columnCount() const { return std::max(1, int(columns_.columns_.size())); }

#define LV_PROPERTY(Type, Get, Set, field, apply)   \
    Type ListView::Get() const {                   \
        touch();                                   \
        return s_.field;                           \
    }                                              \
    void ListView::Set(Type v) {                   \
        touch();                                   \
        s_.field = v;                              \
        apply;                                     \
    }
LV_PROPERTY(int, View, setView, view, )
LV_PROPERTY(bool, Checkboxes, setCheckboxes, checkboxes, rowsChanged())
LV_PROPERTY(bool, MultiSelect, setMultiSelect, multiSelect, rowsChanged())
LV_PROPERTY(bool, HideColumnHeaders, setHideColumnHeaders, hideColumnHeaders, columnsChanged())
LV_PROPERTY(bool, FullRowSelect, setFullRowSelect, fullRowSelect, rowsChanged())
LV_PROPERTY(bool, GridLines, setGridLines, gridLines, )
LV_PROPERTY(int, LabelEdit, setLabelEdit, labelEdit, )
LV_PROPERTY(bool, Sorted, setSorted, sorted, if (v) sortDirty_ = true; rowsChanged())
LV_PROPERTY(int, SortKey, setSortKey, sortKey, if (s_.sorted) sortDirty_ = true; rowsChanged())
LV_PROPERTY(int, SortOrder, setSortOrder, sortOrder, if (s_.sorted) sortDirty_ = true; rowsChanged())
#undef LV_PROPERTY

ListItem* ListView::SelectedItem() {
    touch();
    return selected_;
}

void ListView::setSelectedItem(ListItem* item) {
    touch();
    if (item && item->owner_ != this) vbrt::raise(35601, "No se encontró el elemento");
    if (!s_.multiSelect || !item)
        for (auto& r : rows_)
            if (r.get() != item && r->selected_) {
                r->selected_ = false;
                rowChanged(*r, -1);
            }
    selected_ = item;
    if (item) {
        item->selected_ = true;
        rowChanged(*item, -1);
    }
}

void ListView::ensureOrder() const {
    if (!sortDirty_) return;
    sortDirty_ = false;
    indexDirty_ = true;
    const size_t key = size_t(std::max(0, s_.sortKey));
    const bool desc = s_.sortOrder == lvwDescending;
    // Each row's sort text is made once, then the rows are ordered by it.
    std::vector<std::pair<QString, ListItem*>> keyed;
    keyed.reserve(rows_.size());
    for (auto& r : rows_) {
        QString text = key < r->cells_.size() ? qs(r->cells_[key].text) : QString();
        keyed.emplace_back(std::move(text), r.release());
    }
    std::stable_sort(keyed.begin(), keyed.end(), [desc](const auto& a, const auto& b) {
        const int c = QString::compare(a.first, b.first, Qt::CaseInsensitive);
        return desc ? c > 0 : c < 0;
    });
    for (size_t i = 0; i < keyed.size(); ++i) rows_[i].reset(keyed[i].second);
}

void ListView::renumber() const {
    if (!indexDirty_) return;
    indexDirty_ = false;
    for (size_t i = 0; i < rows_.size(); ++i) rows_[i]->index_ = int(i) + 1;
}

void ListView::rowsChanged() {
    indexDirty_ = true;
    viewDirty_ = true;
    scheduleRebuild();
}

void ListView::rowChanged(ListItem& item, int column) {
    if (s_.sorted && column == s_.sortKey) {
        sortDirty_ = true;
        rowsChanged();
        return;
    }
    if (!viewDirty_) updateRow(item);
}

void ListView::columnsChanged() {
    viewDirty_ = true;
    scheduleRebuild();
}

void ListView::scheduleRebuild() {
    QWidget* w = existingWidget();
    if (!w || rebuildQueued_) return;
    rebuildQueued_ = true;
    // Many rows are usually added in a row: the view is rebuilt once, afterwards.
    // The list may be destroyed (its form released) before the timer fires.
    QTimer::singleShot(0, filterObject(), [this, vivo = std::weak_ptr<int>(vivo_)] {
        if (vivo.expired()) return;
        rebuildQueued_ = false;
        if (viewDirty_) rebuildView();
    });
}

void ListView::fillRow(QTreeWidgetItem* row, const ListItem& item, const QFont& font, const QColor& text) const {
    const int n = columnCount();
    QFont bold = font;
    bold.setBold(true);
    for (int k = 0; k < n; ++k) {
        static const ListSubItem empty;
        const ListSubItem& cell = size_t(k) < item.cells_.size() ? item.cells_[size_t(k)] : empty;
        row->setText(k, qs(cell.text));
        if (cell.bold || row->font(k).bold()) row->setFont(k, cell.bold ? bold : font);
        if (!isSystemColor(cell.foreColor) || row->data(k, Qt::ForegroundRole).isValid())
            row->setForeground(k, isSystemColor(cell.foreColor) ? text : qcolor(cell.foreColor));
        const int align = k < int(columns_.columns_.size()) ? columns_.columns_[size_t(k)]->alignment_ : 0;
        if (align != lvwColumnLeft || row->data(k, Qt::TextAlignmentRole).isValid())
            row->setTextAlignment(k, align == lvwColumnRight    ? Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter)
                                     : align == lvwColumnCenter ? Qt::Alignment(Qt::AlignCenter)
                                                                : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }
    if (s_.checkboxes) row->setCheckState(0, item.checked_ ? Qt::Checked : Qt::Unchecked);
    else if (row->data(0, Qt::CheckStateRole).isValid()) row->setData(0, Qt::CheckStateRole, QVariant());
}

void ListView::updateRow(ListItem& item) {
    auto* tw = qobject_cast<QTreeWidget*>(existingWidget());
    if (!tw || !item.view_) return;
    auto* row = viewRow(item.view_);
    syncing_ = true;
    fillRow(row, item, tw->font(), tw->palette().color(QPalette::Text));
    row->setSelected(item.selected_);
    if (selected_ == &item && tw->currentItem() != row) tw->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
    syncing_ = false;
}

void ListView::rebuildView() {
    auto* tw = qobject_cast<QTreeWidget*>(existingWidget());
    if (!tw) return;
    ensureOrder();
    viewDirty_ = false;
    syncing_ = true;
    for (auto& r : rows_) r->view_ = nullptr;
    tw->clear();
    const int n = columnCount();
    tw->setColumnCount(n);
    QStringList headers;
    for (auto& c : columns_.columns_) headers << qs(c->text_);
    tw->setHeaderLabels(headers);
    tw->setHeaderHidden(s_.hideColumnHeaders);
    // A shown column is never narrower than its header's text (the column
    // keeps its own width in twips); Left() counts the shown widths.
    const QFontMetrics headerFm(tw->header()->font());
    const int headerSides = 2 * tw->header()->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, tw->header()) + 2;
    for (size_t k = 0; k < columns_.columns_.size(); ++k) {
        const int w = columns_.columns_[k]->width_;
        tw->setColumnHidden(int(k), w == 0);
        const QString header = qs(columns_.columns_[k]->text_);
        const int needed = header.trimmed().isEmpty() ? 0 : headerFm.horizontalAdvance(header) + headerSides;
        if (w > 0) tw->setColumnWidth(int(k), std::max(twipsToPixels(w), needed));
    }
    tw->setSelectionMode(s_.multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    // Rows are filled before they join the view, so filling them signals nothing.
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(rows_.size()));
    const QFont font = tw->font();
    const QColor text = tw->palette().color(QPalette::Text);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (s_.checkboxes) flags |= Qt::ItemIsUserCheckable;
    for (auto& r : rows_) {
        auto* row = new QTreeWidgetItem();
        row->setData(0, Qt::UserRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(r.get())));
        row->setFlags(flags);
        fillRow(row, *r, font, text);
        r->view_ = row;
        items << row;
    }
    tw->addTopLevelItems(items);
    for (auto& r : rows_) {
        if (r->selected_) viewRow(r->view_)->setSelected(true);
        if (selected_ == r.get()) tw->setCurrentItem(viewRow(r->view_), 0, QItemSelectionModel::NoUpdate);
    }
    syncing_ = false;
}

QWidget* ListView::createWidget(QWidget* parent) {
    auto* tw = new QTreeWidget(parent);
    tw->setRootIsDecorated(false);
    tw->setUniformRowHeights(true);
    tw->setAllColumnsShowFocus(true);
    tw->setEditTriggers(QAbstractItemView::NoEditTriggers);  // labels are never edited
    tw->header()->setSectionsClickable(true);
    tw->header()->setSectionsMovable(false);
    tw->header()->setStretchLastSection(false);
    auto rowOf = [](QTreeWidgetItem* row) -> ListItem* {
        return row ? reinterpret_cast<ListItem*>(row->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
    };
    QObject::connect(tw, &QTreeWidget::itemChanged, filterObject(), [this, rowOf](QTreeWidgetItem* row, int col) {
        if (syncing_ || col != 0 || !s_.checkboxes) return;
        ListItem* item = rowOf(row);
        const bool ticked = row->checkState(0) == Qt::Checked;
        if (!item || item->checked_ == ticked) return;
        item->checked_ = ticked;
        runHandler([this, item] {
            if (ItemCheck) ItemCheck(*item);
        });
    });
    QObject::connect(tw, &QTreeWidget::itemSelectionChanged, filterObject(), [this, rowOf, tw] {
        if (syncing_) return;
        for (auto& r : rows_) r->selected_ = false;
        for (QTreeWidgetItem* row : tw->selectedItems())
            if (ListItem* item = rowOf(row)) item->selected_ = true;
    });
    QObject::connect(tw, &QTreeWidget::currentItemChanged, filterObject(), [this, rowOf](QTreeWidgetItem* row) {
        if (syncing_) return;
        selected_ = rowOf(row);
    });
    QObject::connect(tw, &QTreeWidget::itemClicked, filterObject(), [this, rowOf](QTreeWidgetItem* row) {
        if (syncing_) return;
        runHandler([&] {
            if (ListItem* item = rowOf(row); item && ItemClick) ItemClick(*item);
            if (Click) Click();
        });
    });
    QObject::connect(tw, &QTreeWidget::itemDoubleClicked, filterObject(), [this] {
        runHandler([this] {
            if (DblClick) DblClick();
        });
    });
    QObject::connect(tw->header(), &QHeaderView::sectionClicked, filterObject(), [this](int section) {
        if (ColumnClick && section >= 0 && section < int(columns_.columns_.size()))
            runHandler([&] { ColumnClick(*columns_.columns_[size_t(section)]); });
    });
    QObject::connect(tw->header(), &QHeaderView::sectionResized, filterObject(), [this](int section, int, int size) {
        if (syncing_ || section < 0 || section >= int(columns_.columns_.size()) || size == 0) return;
        columns_.columns_[size_t(section)]->width_ = pixelsToTwips(size);
    });
    return tw;
}

QWidget* ListView::mouseWidget() const {
    auto* tw = qobject_cast<QTreeWidget*>(existingWidget());
    return tw ? tw->viewport() : nullptr;
}

void ListView::syncWidget() {
    Control::syncWidget();
    auto* tw = qobject_cast<QTreeWidget*>(existingWidget());
    applyColors(tw, false);
    rebuildView();
}

void ListView::beforeInput() {
    if (viewDirty_) rebuildView();
}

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

void ListView::toggleByOperator(ListItem& item) {
    if (existingWidget() && item.view_) {
        // The box changes as under a click, and the view raises ItemCheck.
        viewRow(item.view_)->setCheckState(0, item.checked_ ? Qt::Unchecked : Qt::Checked);
        return;
    }
    item.checked_ = !item.checked_;
    runHandler([&] {
        if (ItemCheck) ItemCheck(item);
    });
}

void ListView::widgetDestroyed() {
    rebuildQueued_ = false;
    for (auto& r : rows_) r->view_ = nullptr;
}

void ListView::saveDesign() {
    ControlWith::saveDesign();
    columnDesign_.clear();
    for (auto& c : columns_.columns_) columnDesign_.push_back({c->key_, c->text_, c->width_, c->alignment_});
}

void ListView::restoreDesign() {
    ControlWith::restoreDesign();
    rows_.clear();
    selected_ = nullptr;
    columns_.columns_.clear();
    for (auto& d : columnDesign_) columns_.Add(-1, d.key, d.text, d.width, d.alignment);
}

void ListView::copyStateFrom(const Control& other) {
    ControlWith::copyStateFrom(other);
    const auto& o = static_cast<const ListView&>(other);
    columns_.columns_.clear();
    for (auto& c : o.columns_.columns_) columns_.Add(-1, c->key_, c->text_, c->width_, c->alignment_);
}

}  // namespace ui
