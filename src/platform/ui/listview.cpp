// ListView's rows, columns, properties and order; the Qt side is in
// listview_view.cpp.
#include "platform/ui/listview.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QStyle>
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/runtime/errors.h"
#include "platform/ui/listview_view.h"
#include "platform/ui/qt_detail.h"
#include "platform/ui/units.h"

namespace ui {

namespace {
// 35600 is raised for a collection index out of range and 35601 for a key not found. [[noreturn]]
// lets the key lookups end with notFound() and no return statement.
[[noreturn]] void outOfBounds() { vbrt::raise(35600, "Índice fuera de los límites"); }
[[noreturn]] void notFound() { vbrt::raise(35601, "No se encontró el elemento"); }
[[noreturn]] void badValue() { vbrt::raise(380, "El valor de la propiedad no es válido"); }

// True for a non-empty string of ASCII digits only; ListItems::Add refuses such keys with 35603.
// The unsigned char parameter keeps isdigit defined for bytes above 127.
bool isNumber(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Key and Tag return references, so rows without extra data need a string that outlives the call.
const std::string kEmpty;
}  // namespace

// --- columns -----------------------------------------------------------------------

void ColumnHeader::setText(std::string v) {
    text_ = std::move(v);
    // owner_ is null for a header not yet added to a view; otherwise every change schedules a
    // column rebuild.
    if (owner_) owner_->columnsChanged();
}
void ColumnHeader::setWidth(int twips) {
    // Negative widths raise 380, and 0 is allowed, which hides the column.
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
    // The width is kept as is for a hidden column, when no QApplication exists, or when the header
    // is blank. Otherwise the header text in the view's font, plus margins, wins if it is wider.
    if (width <= 0 || !qobject_cast<QApplication*>(QCoreApplication::instance())) return width;
    const QString text = QString::fromStdString(header);
    if (text.trimmed().isEmpty()) return width;
    QFont face = QApplication::font();
    if (fontSize > 0) face.setPointSizeF(fontSize);
    // Adds the style's header margin on both sides plus two pixels.
    const int sides = 2 * QApplication::style()->pixelMetric(QStyle::PM_HeaderMargin) + 2;
    return std::max(width, pixelsToTwips(QFontMetrics(face).horizontalAdvance(text) + sides));
}
}  // namespace

int ColumnHeader::ShownWidth() const {
    // A header not in a view reports its own width.
    return owner_ ? shownWidth(width_, text_, owner_->c_.fontSize) : width_;
}

// Where the column starts as shown (the columns before it at their shown widths).
int ColumnHeader::Left() const {
    // Sums the shown widths of the columns before this one. For example, columns shown at 1000 and
    // 1500 twips put the third at 2500. A header missing from its owner's list gets the total of
    // all columns.
    int left = 0;
    if (!owner_) return 0;
    for (auto& c : owner_->columns_.columns_) {
        if (c.get() == this) break;
        left += shownWidth(c->width_, c->text_, owner_->c_.fontSize);
    }
    return left;
}

void ColumnHeaders::Clear() {
    // Row texts beyond the columns are not touched here, and a column rebuild is scheduled.
    columns_.clear();
    owner_->columnsChanged();
}
ColumnHeader& ColumnHeaders::Add(int index, std::string key, std::string text, int width, int alignment) {
    // The collection is 1-based, and -1 or 0 appends. With 2 columns, 3 appends and 4 raises
    // 35600.
    if (index == -1 || index == 0) index = Count() + 1;
    if (index < 1 || index > Count() + 1) outOfBounds();
    // Keys are compared ignoring case, and empty keys never clash.
    if (!key.empty())
        for (auto& c : columns_)
            if (equalsNoCase(c->key_, key)) vbrt::raise(35602, "La clave no es única en la colección");
    auto c = std::make_unique<ColumnHeader>();
    c->owner_ = owner_;
    c->key_ = std::move(key);
    c->text_ = std::move(text);
    // A negative width is clamped to 0 here, whereas setWidth raises 380.
    c->width_ = std::max(0, width);
    c->alignment_ = alignment;
    // The header lives in its own heap block, so this reference stays valid after the vector
    // shifts its pointers.
    ColumnHeader& r = *c;
    columns_.insert(columns_.begin() + (index - 1), std::move(c));
    // Every header is renumbered, because insertion shifts the 1-based index_ of those after it.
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
    // Returns the first header whose key matches ignoring case.
    for (auto& c : columns_)
        if (equalsNoCase(c->key_, key)) return *c;
    notFound();
}
void ColumnHeaders::Remove(int index) {
    if (index < 1 || index > Count()) outOfBounds();
    columns_.erase(columns_.begin() + (index - 1));
    // Renumbers the remaining headers so index_ stays equal to their 1-based position.
    for (size_t i = 0; i < columns_.size(); ++i) columns_[i]->index_ = int(i) + 1;
    owner_->columnsChanged();
}

// --- a row's texts -----------------------------------------------------------------

// The block: a 16-bit head (the number of cells n, and in its top bit whether
// the ends take 32 bits rather than 16), where each cell's characters end,
// then the characters of every cell one after the other. Most rows hold a few
// hundred characters, so their ends take two bytes each.
namespace {
// The top bit of the head marks 32-bit ends, and the low 15 bits hold the cell count, so a row has
// at most 32767 cells.
constexpr uint16_t kWideEnds = 0x8000;
constexpr size_t kMostCells = 0x7FFF;
}  // namespace

// Returns cell i's end, measured from the first character. Cell i spans endOf(i-1) to endOf(i),
// and memcpy is used because the block gives no alignment for the reads.
uint32_t ListCellTexts::endOf(size_t i) const {
    uint16_t head;
    std::memcpy(&head, block_.get(), 2);
    if (head & kWideEnds) {
        uint32_t w;
        std::memcpy(&w, block_.get() + 2 + 4 * i, 4);
        return w;
    }
    uint16_t w;
    std::memcpy(&w, block_.get() + 2 + 2 * i, 2);
    return w;
}

size_t ListCellTexts::count() const {
    // A null block is a row with no texts.
    if (!block_) return 0;
    uint16_t head;
    std::memcpy(&head, block_.get(), 2);
    return head & kMostCells;
}

// For cells "ab", "", "xyz": head 3, ends 2, 2, 5, and characters from offset 2 + 3*2 = 8. get(2)
// spans 2 to 5, giving "xyz". A k past the count gives an empty view. Views point into the block,
// so the next set invalidates them.
std::string_view ListCellTexts::get(size_t k) const {
    const size_t n = count();
    if (k >= n) return {};
    uint16_t head;
    std::memcpy(&head, block_.get(), 2);
    const size_t chars = 2 + n * ((head & kWideEnds) ? 4 : 2);
    const uint32_t begin = k == 0 ? 0 : endOf(k - 1), end = endOf(k);
    return {block_.get() + chars + begin, end - begin};
}

template <class TextOf>
void ListCellTexts::rebuild(size_t m, size_t total, TextOf textOf) {
    // Counts and totals beyond the encodable range raise error 7.
    if (m > kMostCells || total > UINT32_MAX) vbrt::raise(7, "Memoria insuficiente");
    // The ends are cumulative, so the last end equals total. If total fits in 16 bits, every end
    // does too.
    const bool wide = total > UINT16_MAX;
    const size_t endSize = wide ? 4 : 2, chars = 2 + m * endSize;
    // The new block is built beside the old one, which stays alive until the assignment below, so
    // textOf may still read the old cells through get.
    auto block = std::make_unique<char[]>(chars + total);
    const uint16_t head = uint16_t(m) | (wide ? kWideEnds : 0);
    std::memcpy(block.get(), &head, 2);
    uint32_t end = 0;
    for (size_t i = 0; i < m; ++i) {
        const std::string_view text = textOf(i);
        // The copy is skipped for empty texts, whose data() may be null.
        if (!text.empty()) std::memcpy(block.get() + chars + end, text.data(), text.size());
        end += uint32_t(text.size());
        if (wide) std::memcpy(block.get() + 2 + 4 * i, &end, 4);
        else {
            const uint16_t e = uint16_t(end);
            std::memcpy(block.get() + 2 + 2 * i, &e, 2);
        }
    }
    block_ = std::move(block);
}

void ListCellTexts::set(size_t k, std::string_view v) {
    const size_t n = count();
    // Returns early when the cell already holds v, or when v is empty past the end, which would
    // only add empty cells.
    if (k < n ? get(k) == v : v.empty()) return;
    // The block is made again at its exact size: rows are many and seldom change.
    const size_t total = (n ? endOf(n - 1) : 0) - get(k).size() + v.size();
    rebuild(std::max(n, k + 1), total, [&](size_t i) { return i == k ? v : get(i); });
}

void ListCellTexts::set(size_t first, std::span<const std::string> v) {
    if (v.empty()) return;
    // A single text goes through the one-cell set, which skips unchanged values.
    if (v.size() == 1) return set(first, std::string_view(v[0]));
    // The row grows to cover the range, and cells outside the range keep their texts.
    const size_t m = std::max(count(), first + v.size());
    auto textOf = [&](size_t i) {
        return i >= first && i - first < v.size() ? std::string_view(v[i - first]) : get(i);
    };
    size_t total = 0;
    // The total is summed first so rebuild can choose the end width.
    for (size_t i = 0; i < m; ++i) total += textOf(i).size();
    rebuild(m, total, textOf);
}

// --- rows --------------------------------------------------------------------------

int ListItem::Index() const {
    // Sorting and row changes leave index_ stale, so the owner sorts and renumbers before reading
    // it. A row not in a view returns its stored value.
    if (owner_) {
        owner_->ensureOrder();
        owner_->renumber();
    }
    return index_;
}

ListItem::Extra& ListItem::extra() {
    // Key, tag, icons and cell looks are allocated on first need; plain rows keep only a null
    // pointer.
    if (!extra_) extra_ = std::make_unique<Extra>();
    return *extra_;
}

const ListSubItem& ListItem::look(size_t k) const {
    // Reading an unstyled cell returns this shared default instead of allocating.
    static const ListSubItem plain;
    return extra_ && k < extra_->looks.size() ? extra_->looks[k] : plain;
}

ListSubItem& ListItem::lookToChange(size_t k) {
    auto& looks = extra().looks;
    // looks grows to k + 1, and the new entries take default looks.
    if (looks.size() <= k) looks.resize(k + 1);
    return looks[k];
}

const std::string& ListItem::Key() const { return extra_ ? extra_->key : kEmpty; }
const std::string& ListItem::Tag() const { return extra_ ? extra_->tag : kEmpty; }
void ListItem::setTag(std::string v) {
    // An empty tag on a row without extra data stays unallocated.
    if (v.empty() && !extra_) return;
    extra().tag = std::move(v);
}

void ListItem::setText(const std::string& v) {
    // The owner may re-sort if the sort key is column 0.
    texts_.set(0, v);
    if (owner_) owner_->rowChanged(*this, 0);
}

void ListItem::checkSub(int k) const {
    // Sub-items stop at the last column.
    if (k < 1 || !owner_ || k >= owner_->columnCount()) badValue();
}

std::string ListItem::SubItems(int k) const {
    checkSub(k);
    return std::string(texts_.get(size_t(k)));
}
void ListItem::setSubItems(int k, const std::string& v) {
    checkSub(k);
    texts_.set(size_t(k), v);
    // checkSub has already ensured owner_ is set.
    owner_->rowChanged(*this, k);
}
void ListItem::setSubItems(int first, std::span<const std::string> v) {
    if (v.empty()) return;
    // Checking both ends keeps the whole range within the columns.
    const int last = first + int(v.size()) - 1;
    checkSub(first);
    checkSub(last);
    texts_.set(size_t(first), v);
    // The range is passed so a re-sort happens when the sort key falls inside it.
    owner_->rowChanged(*this, first, last);
}
ListSubItem& ListItem::ListSubItems(int k) {
    checkSub(k);
    // The caller may change the cell through the reference: refresh the view afterwards.
    owner_->rowsChanged();
    return lookToChange(size_t(k));
}
// This is the column count minus the first column: 0 with no headers or outside a view.
int ListItem::ListSubItemsCount() const { return owner_ ? std::max(0, owner_->columnCount() - 1) : 0; }
void ListItem::setSubItemForeColor(int k, uint32_t c) {
    checkSub(k);
    lookToChange(size_t(k)).foreColor = c;
    // -1 stands in place of a cell number, because only the look changed.
    owner_->rowChanged(*this, -1);
}
void ListItem::setSubItemBold(int k, bool v) {
    checkSub(k);
    lookToChange(size_t(k)).bold = v;
    owner_->rowChanged(*this, -1);
}
void ListItem::setChecked(bool v) {
    // An unchanged value causes no refresh.
    if (checked_ == v) return;
    checked_ = v;
    if (owner_) owner_->rowChanged(*this, -1);
}
void ListItem::setSelected(bool v) {
    // A row outside any view just stores the flag.
    if (!owner_) {
        selected_ = v;
        return;
    }
    // Selecting goes through the owner, which clears the other rows in single-select views.
    // Deselecting clears SelectedItem only if it was this row.
    if (v) owner_->setSelectedItem(this);
    else {
        selected_ = false;
        if (owner_->selected_ == this) owner_->selected_ = nullptr;
        owner_->rowChanged(*this, -1);
    }
}
void ListItem::setForeColor(uint32_t c) {
    // The first cell's colour and bold live in look 0.
    lookToChange(0).foreColor = c;
    if (owner_) owner_->rowChanged(*this, -1);
}
void ListItem::setBold(bool v) {
    lookToChange(0).bold = v;
    if (owner_) owner_->rowChanged(*this, -1);
}
void ListItem::setSmallIcon(int i) {
    // Icon 0 on a row without extra data does not allocate.
    if (i != 0 || extra_) extra().smallIcon = i;
}
void ListItem::setIcon(int i) {
    if (i != 0 || extra_) extra().icon = i;
}

void ListItems::Clear() {
    owner_->touch();
    // The shown rows are forgotten before the rows are destroyed, and shrink_to_fit releases the
    // vector's capacity.
    owner_->forgetAllShown();
    owner_->rows_.clear();
    owner_->rows_.shrink_to_fit();
    owner_->selected_ = nullptr;
    owner_->rowsChanged();
}

ListItem& ListItems::Add(int index, std::string key, std::string text, int icon, int smallIcon) {
    owner_->touch();
    auto& rows = owner_->rows_;
    // Appending needs no order, but an explicit position refers to the displayed order, so pending
    // sorting is applied first.
    if (index == -1 || index == 0) index = int(rows.size()) + 1;
    else owner_->ensureOrder();  // a place among the displayed rows
    if (index < 1 || index > int(rows.size()) + 1) outOfBounds();
    if (!key.empty()) {
        // Numeric keys raise 35603. Row keys are compared case-sensitively, unlike column keys.
        if (isNumber(key)) vbrt::raise(35603, "Clave no válida");
        for (auto& r : rows)
            if (r->Key() == key) vbrt::raise(35602, "La clave no es única en la colección");
    }
    auto item = std::make_unique<ListItem>();
    item->owner_ = owner_;
    if (!key.empty()) item->extra().key = std::move(key);
    // Empty text leaves the block null, because set returns early.
    item->texts_.set(0, text);
    item->setIcon(icon);
    item->setSmallIcon(smallIcon);
    ListItem& r = *item;
    rows.insert(rows.begin() + (index - 1), std::move(item));
    // Sorting is deferred until the order is next read.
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
    // Index lookups need the displayed order.
    owner_->ensureOrder();
    if (index < 1 || index > int(owner_->rows_.size())) outOfBounds();
    return *owner_->rows_[size_t(index - 1)];
}

ListItem& ListItems::operator()(const std::string& key) {
    owner_->touch();
    // Key lookup returns the first exact match and needs no order.
    for (auto& r : owner_->rows_)
        if (r->Key() == key) return *r;
    notFound();
}

void ListItems::Remove(int index) {
    // Looking the row up through operator() applies the order and checks bounds, so the erase
    // below removes the same row.
    ListItem& item = (*this)(index);
    // Selection and shown state are dropped before the erase destroys the row.
    if (owner_->selected_ == &item) owner_->selected_ = nullptr;
    owner_->forgetShown(item);
    owner_->rows_.erase(owner_->rows_.begin() + (index - 1));
    owner_->rowsChanged();
}

// --- list view ---------------------------------------------------------------------

ListView::ListView(Form* form, std::string name, int index)
    : ControlWith(form, std::move(name), index), columns_(this), itemsApi_(this) {
    // Default size is in twips.
    c_.width = 3000;
    c_.height = 2000;
    c_.backColor = SystemWindowBack;
    c_.foreColor = SystemWindowText;
}

ColumnHeaders& ListView::ColumnHeaders() {
    touch();
    return columns_;
}
ListItems& ListView::ListItems() {
    touch();
    return itemsApi_;
}

// The first column exists even with no headers, so the count is at least 1.
int ListView::columnCount() const { return std::max(1, int(columns_.columns_.size())); }

// Each property's getter returns the field, and its setter stores it, then runs apply. View,
// GridLines and LabelEdit have no apply step. Turning Sorted on marks the rows for sorting, and
// turning it off keeps their current order. SortKey and SortOrder re-sort only while Sorted is
// set.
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
    // A row from another view raises 35601.
    if (item && item->owner_ != this) vbrt::raise(35601, "No se encontró el elemento");
    // In single-select mode, or when item is null, the other rows are deselected. In multi-select
    // mode, selecting a row keeps the others.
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
    // Sorting is lazy and runs only when marked; the const method updates mutable flags.
    if (!sortDirty_) return;
    sortDirty_ = false;
    indexDirty_ = true;
    // A negative SortKey sorts by the first column.
    const size_t key = size_t(std::max(0, s_.sortKey));
    const bool desc = s_.sortOrder == lvwDescending;
    // Each row's sort text is made once, then the rows are ordered by it.
    std::vector<std::pair<QString, ListItem*>> keyed;
    keyed.reserve(rows_.size());
    for (auto& r : rows_) {
        QString text = textOf(r->texts_.get(key));
        // Each row leaves its owning pointer for the sort and is put back below, so no row is
        // destroyed or copied.
        keyed.emplace_back(std::move(text), r.release());
    }
    // stable_sort keeps equal texts in their previous order in both directions. For example, "b",
    // "A", "a" ascending gives "A", "a", "b".
    std::stable_sort(keyed.begin(), keyed.end(), [desc](const auto& a, const auto& b) {
        const int c = QString::compare(a.first, b.first, Qt::CaseInsensitive);
        return desc ? c > 0 : c < 0;
    });
    for (size_t i = 0; i < keyed.size(); ++i) rows_[i].reset(keyed[i].second);
}

void ListView::renumber() const {
    if (!indexDirty_) return;
    indexDirty_ = false;
    // Indexes are 1-based and rewritten only when marked stale.
    for (size_t i = 0; i < rows_.size(); ++i) rows_[i]->index_ = int(i) + 1;
}

void ListView::rowsChanged() {
    // Any change to the set of rows makes the indexes stale and schedules a full view rebuild.
    indexDirty_ = true;
    viewDirty_ = true;
    scheduleRebuild();
}

void ListView::rowChanged(ListItem& item, int first, int last) {
    // If the sort column is among the changed cells the row may move, so the view re-sorts and
    // rebuilds. Otherwise only this row is redrawn, skipped when a full rebuild is already
    // pending.
    if (s_.sorted && s_.sortKey >= first && s_.sortKey <= last) {
        sortDirty_ = true;
        rowsChanged();
        return;
    }
    if (!viewDirty_) updateRow(item);
}

void ListView::columnsChanged() {
    // Column changes rebuild the view but leave row indexes alone.
    viewDirty_ = true;
    scheduleRebuild();
}

void ListView::saveDesign() {
    ControlWith::saveDesign();
    // Snapshots the columns so restoreDesign can rebuild them.
    columnDesign_.clear();
    for (auto& c : columns_.columns_) columnDesign_.push_back({c->key_, c->text_, c->width_, c->alignment_});
}

void ListView::restoreDesign() {
    ControlWith::restoreDesign();
    // Restoring drops every row and the selection, and rebuilds the columns through Add, which
    // renumbers them and checks their keys again.
    forgetAllShown();
    rows_.clear();
    selected_ = nullptr;
    columns_.columns_.clear();
    for (auto& d : columnDesign_) columns_.Add(-1, d.key, d.text, d.width, d.alignment);
}

void ListView::copyStateFrom(const Control& other) {
    ControlWith::copyStateFrom(other);
    // The other control is taken to be a ListView. Only its columns are copied, not its rows.
    const auto& o = static_cast<const ListView&>(other);
    columns_.columns_.clear();
    for (auto& c : o.columns_.columns_) columns_.Add(-1, c->key_, c->text_, c->width_, c->alignment_);
}

}  // namespace ui
