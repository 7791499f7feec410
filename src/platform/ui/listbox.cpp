/*
 * Implements the combo box and list box on Qt widgets. Each control keeps its entries, selected
 * position and text in a state struct; setters change that state first, then rebuild an existing
 * widget through syncWidget. Widget signals come back through fromWidgetIndex, fromWidgetText or
 * the ListBox lambdas, which update the state and fire Click, Change or DblClick under runHandler.
 * While syncWidget repopulates a widget, syncing_ is set so the signals Qt emits during that
 * rebuild are ignored rather than taken as user actions. Bad indexes and values raise runtime
 * errors 5, 380, 381 or 383 before the entries change.
 */
#include "platform/ui/listbox.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

#include "platform/runtime/errors.h"
#include "platform/ui/qt_detail.h"
#include "platform/ui/units.h"
#include "platform/ui/application.h"

namespace ui {

namespace {
// Methods report a bad argument with 5, indexed properties report a bad entry with 381, and
// ListIndex and enumerated values report a bad value with 380.
void invalidCall() { vbrt::raise(5, "Llamada a procedimiento o argumento no válido"); }
void badIndex() { vbrt::raise(381, "Índice de matriz de propiedades no válido"); }
void badValue() { vbrt::raise(380, "El valor de la propiedad no es válido"); }

// Inserts an entry; returns where it went.
int insertEntry(std::vector<ListEntry>& items, std::string text, int index) {
    // -1 appends; 0 to size inserts before that entry, and size itself also appends. With 3
    // entries, 3 appends and 4 raises error 5. New entries start with itemData 0 and unselected.
    if (index < -1 || index > int(items.size())) invalidCall();
    if (index == -1) index = int(items.size());
    items.insert(items.begin() + index, ListEntry{std::move(text), 0, false});
    return index;
}

// Finds a sorted list box's insertion point. upper_bound puts the new entry after every entry that
// compares equal ignoring case, so equal texts keep the order they were added in. For example,
// with "apple", "Banana", "cherry", adding "banana" gives 2. It assumes the entries are already in
// that order.
int sortedPosition(const std::vector<ListEntry>& items, const std::string& text) {
    const QString t = qs(text);
    // upper_bound passes (value, element) in that order, and each comparison converts the entry's
    // text to QString again.
    auto it = std::upper_bound(items.begin(), items.end(), t, [](const QString& a, const ListEntry& e) {
        return QString::compare(a, qs(e.text), Qt::CaseInsensitive) < 0;
    });
    return int(it - items.begin());
}
}  // namespace

// --- combo box ---------------------------------------------------------------------

ComboBox::ComboBox(Form* form, std::string name, int index) : ControlWith(form, std::move(name), index) {
    // Default size is in twips, and the colours follow the system window colours.
    c_.width = 1215;
    c_.height = 315;
    c_.backColor = SystemWindowBack;
    c_.foreColor = SystemWindowText;
}

void ComboBox::AddItem(std::string item, int index) {
    touch();
    // NewIndex records where the entry actually went, even when the caller passed -1.
    newIndex_ = insertEntry(s_.items, std::move(item), index);
    // Keeps ListIndex on the same entry, since inserting at or before it shifts it by one. With -1
    // selected the test never holds, because newIndex_ is at least 0.
    if (s_.listIndex >= newIndex_) ++s_.listIndex;
    if (existingWidget()) syncWidget();
}

void ComboBox::RemoveItem(int index) {
    touch();
    if (index < 0 || index >= int(s_.items.size())) invalidCall();
    s_.items.erase(s_.items.begin() + index);
    // Removing the selected entry leaves nothing selected. A drop-down list's text can only be an
    // entry's, so it is cleared too, while editable styles keep their text. Later entries move up,
    // and the selection index follows them.
    if (s_.listIndex == index) {
        s_.listIndex = -1;
        if (s_.style == vbComboDropdownList) s_.text.clear();
    } else if (s_.listIndex > index) {
        --s_.listIndex;
    }
    if (existingWidget()) syncWidget();
}

void ComboBox::Clear() {
    touch();
    s_.items.clear();
    s_.listIndex = -1;
    // Unlike RemoveItem, Clear empties the text in every style.
    s_.text.clear();
    if (existingWidget()) syncWidget();
}

int ComboBox::ListCount() const { touch(); return int(s_.items.size()); }
std::string ComboBox::List(int index) const {
    touch();
    // An out-of-range index gives an empty string instead of an error.
    return index >= 0 && index < int(s_.items.size()) ? s_.items[size_t(index)].text : std::string();
}
void ComboBox::setList(int index, std::string text) {
    touch();
    if (index < 0 || index >= int(s_.items.size())) badIndex();
    s_.items[size_t(index)].text = std::move(text);
    // Renaming the selected entry carries the new text into Text without firing Change.
    if (index == s_.listIndex) s_.text = s_.items[size_t(index)].text;
    if (existingWidget()) syncWidget();
}
int32_t ComboBox::ItemData(int index) const {
    touch();
    if (index < 0 || index >= int(s_.items.size())) badIndex();
    return s_.items[size_t(index)].itemData;
}
void ComboBox::setItemData(int index, int32_t v) {
    touch();
    if (index < 0 || index >= int(s_.items.size())) badIndex();
    s_.items[size_t(index)].itemData = v;
}

int ComboBox::ListIndex() const { touch(); return s_.listIndex; }
void ComboBox::setListIndex(int v) {
    touch();
    // -1 clears the selection. Setting the same index again is a no-op that fires no events.
    if (v < -1 || v >= int(s_.items.size())) badValue();
    if (v == s_.listIndex) return;
    s_.listIndex = v;
    // The old text is kept to decide whether Change should fire.
    const std::string before = s_.text;
    s_.text = v >= 0 ? s_.items[size_t(v)].text : std::string();
    if (existingWidget()) syncWidget();
    // Change fires only in editable styles and only when the text really differs. Click fires on
    // every real index change, after the widget has been synced.
    if (s_.style != vbComboDropdownList && s_.text != before && Change) Change();
    if (Click) Click();
}

std::string ComboBox::Text() const { touch(); return s_.text; }
void ComboBox::setText(std::string v) {
    touch();
    // A drop-down list cannot hold free text. Setting it selects the first entry that matches
    // ignoring case, through setListIndex, so Click fires but Change does not. Otherwise it raises
    // 383. For example, with "Uno" and "Dos", setting "dos" selects 1.
    if (s_.style == vbComboDropdownList) {
        for (size_t i = 0; i < s_.items.size(); ++i)
            if (equalsNoCase(s_.items[i].text, v)) return setListIndex(int(i));
        vbrt::raise(383, "La propiedad 'Text' es de sólo lectura");
    }
    // In editable styles, ListIndex becomes the last entry whose text matches exactly
    // (case-sensitive), else -1. Change fires, but Click does not.
    if (v == s_.text) return;
    s_.text = std::move(v);
    s_.listIndex = -1;
    for (size_t i = 0; i < s_.items.size(); ++i)
        if (s_.items[i].text == s_.text) s_.listIndex = int(i);
    if (existingWidget()) syncWidget();
    if (Change) Change();
}
int ComboBox::Style() const { touch(); return s_.style; }
void ComboBox::setStyle(int v) {
    touch();
    // Only styles 0 to 2 are accepted. Editability is set only in createWidget, so a new style
    // does not alter a widget that already exists.
    if (v < 0 || v > 2) badValue();
    s_.style = v;
}
bool ComboBox::Locked() const { touch(); return s_.locked; }
void ComboBox::setLocked(bool v) {
    touch();
    s_.locked = v;
    // Locked reaches the widget only as the editor's read-only flag, and syncWidget applies it
    // only to editable boxes.
    if (existingWidget()) syncWidget();
}

QWidget* ComboBox::createWidget(QWidget* parent) {
    auto* cb = new QComboBox(parent);
    // NoInsert stops the widget adding typed text as an entry, so the entries in the state stay
    // the only list.
    cb->setEditable(s_.style != vbComboDropdownList);
    cb->setInsertPolicy(QComboBox::NoInsert);
    // filterObject() is the connection's context, so the lambda is disconnected when that object
    // is destroyed. Handlers run inside runHandler.
    QObject::connect(cb, &QComboBox::activated, filterObject(), [this](int i) { runHandler([&] { fromWidgetIndex(i); }); });
    QObject::connect(cb, &QComboBox::editTextChanged, filterObject(),
                     [this](const QString& t) { runHandler([&] { fromWidgetText(ss(t)); }); });
    return cb;
}

void ComboBox::fromWidgetIndex(int i) {
    // Ignores signals raised by syncWidget and re-picks of the current entry. An index outside the
    // entries gives empty text.
    if (syncing_ || i == s_.listIndex) return;
    const std::string before = s_.text;
    s_.listIndex = i;
    s_.text = i >= 0 && i < int(s_.items.size()) ? s_.items[size_t(i)].text : std::string();
    if (s_.style != vbComboDropdownList && s_.text != before && Change) Change();
    if (Click) Click();
}

void ComboBox::fromWidgetText(const std::string& t) {
    // Typed text is not tied to an entry, so ListIndex becomes -1 even if the text matches one,
    // unlike setText. Change fires for each edit that alters the text.
    if (syncing_ || s_.style == vbComboDropdownList || t == s_.text) return;
    s_.text = t;
    s_.listIndex = -1;
    if (Change) Change();
}

int ComboBox::WidthToShow(const std::string& text) const {
    touch();
    // Without a desktop: the design's letters and a drop-down button of 17 pixels.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return int((double(text.size()) * DesignCharWidth + 17 + 8) * DesignTwipsPerPixel);
    // Starts from the widget's font, or the application font before a widget exists. It then
    // applies the control's Bold, Italic and Size, so the measurement matches the box. A size of 0
    // or less keeps the base point size.
    QFont f = existingWidget() ? existingWidget()->font() : QApplication::font();
    f.setBold(FontBold());
    f.setItalic(FontItalic());
    if (FontSize() > 0) f.setPointSizeF(FontSize());
    const QFontMetrics fm(f);
    // The option describes the same editable state and frame the box is drawn with, so
    // sizeFromContents adds that frame, the button and the margins.
    QStyleOptionComboBox o;
    o.editable = s_.style != vbComboDropdownList;
    o.frame = true;
    o.fontMetrics = fm;
    // The editor inside an editable box keeps two pixels each side of its text.
    const QSize texto(fm.horizontalAdvance(qs(text)) + (o.editable ? 4 : 0), fm.height());
    const QStyle* st = existingWidget() ? existingWidget()->style() : QApplication::style();
    // One pixel more: twips round back to pixels each edge on its own.
    return pixelsToTwips(st->sizeFromContents(QStyle::CT_ComboBox, &o, texto, existingWidget()).width() + 1);
}

void ComboBox::syncWidget() {
    // The base class syncs the common properties first. The entries are then rebuilt whole on
    // every sync.
    Control::syncWidget();
    auto* cb = qobject_cast<QComboBox*>(existingWidget());
    applyColors(cb, false);
    // clear, addItem, setCurrentIndex and setEditText all make Qt emit signals, and the handlers
    // skip them while this flag is set.
    syncing_ = true;
    cb->clear();
    for (const auto& e : s_.items) cb->addItem(qs(e.text));
    cb->setCurrentIndex(s_.listIndex);
    if (cb->isEditable()) {
        // Qt replaces an editable box's edit text when the current index changes, so the state's
        // text is written back afterwards.
        cb->setEditText(qs(s_.text));
        cb->lineEdit()->setReadOnly(s_.locked);
    }
    syncing_ = false;
}

// --- list box ----------------------------------------------------------------------

ListBox::ListBox(Form* form, std::string name, int index) : ControlWith(form, std::move(name), index) {
    // Default size is in twips.
    c_.width = 1215;
    c_.height = 1035;
    c_.backColor = SystemWindowBack;
    c_.foreColor = SystemWindowText;
}

// Runs one bounds check, with the error chosen by the caller: 5 raises the invalid-call error and
// any other number raises 381.
void ListBox::checkIndex(int index, int error) const {
    if (index < 0 || index >= int(s_.items.size())) error == 5 ? invalidCall() : badIndex();
}

void ListBox::AddItem(std::string item, int index) {
    touch();
    // In a sorted list only an append (-1) goes to its sorted place; an explicit index is used as
    // given.
    if (s_.sorted && index == -1) index = sortedPosition(s_.items, item);
    newIndex_ = insertEntry(s_.items, std::move(item), index);
    // Shifts ListIndex exactly as in ComboBox::AddItem.
    if (s_.listIndex >= newIndex_) ++s_.listIndex;
    if (existingWidget()) syncWidget();
}
void ListBox::RemoveItem(int index) {
    touch();
    checkIndex(index, 5);
    s_.items.erase(s_.items.begin() + index);
    // The erased entry's selected flag goes with it, and ListIndex is cleared if it pointed there.
    if (s_.listIndex == index) s_.listIndex = -1;
    else if (s_.listIndex > index) --s_.listIndex;
    if (existingWidget()) syncWidget();
}
void ListBox::Clear() {
    touch();
    s_.items.clear();
    s_.listIndex = -1;
    if (existingWidget()) syncWidget();
}
int ListBox::ListCount() const { touch(); return int(s_.items.size()); }
std::string ListBox::List(int index) const {
    touch();
    return index >= 0 && index < int(s_.items.size()) ? s_.items[size_t(index)].text : std::string();
}
void ListBox::setList(int index, std::string text) {
    touch();
    // The new text is not re-sorted, even when Sorted is set.
    checkIndex(index, 381);
    s_.items[size_t(index)].text = std::move(text);
    if (existingWidget()) syncWidget();
}
int32_t ListBox::ItemData(int index) const {
    touch();
    checkIndex(index, 381);
    return s_.items[size_t(index)].itemData;
}
void ListBox::setItemData(int index, int32_t v) {
    touch();
    checkIndex(index, 381);
    s_.items[size_t(index)].itemData = v;
}
bool ListBox::Selected(int index) const {
    touch();
    checkIndex(index, 381);
    return s_.items[size_t(index)].selected;
}
void ListBox::setSelected(int index, bool v) {
    touch();
    checkIndex(index, 381);
    auto& e = s_.items[size_t(index)];
    // An unchanged value does no sync and fires no Click.
    if (e.selected == v) return;
    // With single selection, selecting one entry clears every other flag first. ListIndex follows
    // the entry just selected. Deselecting leaves ListIndex where it was.
    if (v && s_.multiSelect == vbMultiSelectNone)
        for (auto& o : s_.items) o.selected = false;
    e.selected = v;
    if (v) s_.listIndex = index;
    if (existingWidget()) syncWidget();
    // Click fires after the sync, for both selecting and deselecting.
    if (Click) Click();
}
int ListBox::SelCount() const {
    touch();
    // This counts the flags, so with single selection the result is 0 or 1.
    return int(std::count_if(s_.items.begin(), s_.items.end(), [](const ListEntry& e) { return e.selected; }));
}
int ListBox::ListIndex() const { touch(); return s_.listIndex; }
void ListBox::setListIndex(int v) {
    touch();
    if (v < -1 || v >= int(s_.items.size())) badValue();
    if (v == s_.listIndex) return;
    s_.listIndex = v;
    // In single-selection mode ListIndex and the flags move together: only the entry at v is
    // flagged, or none for -1. In the multi-select modes only the current position moves.
    if (s_.multiSelect == vbMultiSelectNone)
        for (size_t i = 0; i < s_.items.size(); ++i) s_.items[i].selected = int(i) == v;
    if (existingWidget()) syncWidget();
    if (Click) Click();
}
// Goes through List, so ListIndex -1 gives "".
std::string ListBox::Text() const { return List(ListIndex()); }
int ListBox::MultiSelect() const { touch(); return s_.multiSelect; }
void ListBox::setMultiSelect(int v) {
    touch();
    if (v < 0 || v > 2) badValue();
    s_.multiSelect = v;
    if (existingWidget()) syncWidget();
}
bool ListBox::Sorted() const { touch(); return s_.sorted; }
// Existing entries are not reordered; only later AddItem calls with -1 use the sorted position.
void ListBox::setSorted(bool v) { touch(); s_.sorted = v; }

QWidget* ListBox::createWidget(QWidget* parent) {
    auto* lw = new QListWidget(parent);
    // Copies each row's selection state back into the flags without firing an event, since Click
    // comes from currentRowChanged. The loop stops at the shorter of the widget and the state.
    QObject::connect(lw, &QListWidget::itemSelectionChanged, filterObject(), [this, lw] {
        if (syncing_) return;
        for (int i = 0; i < lw->count() && i < int(s_.items.size()); ++i) s_.items[size_t(i)].selected = lw->item(i)->isSelected();
    });
    // Runs when the user changes the current row: ListIndex follows it and Click fires.
    QObject::connect(lw, &QListWidget::currentRowChanged, filterObject(), [this](int row) {
        if (syncing_ || row == s_.listIndex) return;
        s_.listIndex = row;
        runHandler([this] {
            if (Click) Click();
        });
    });
    QObject::connect(lw, &QListWidget::itemDoubleClicked, filterObject(), [this] {
        runHandler([this] {
            if (DblClick) DblClick();
        });
    });
    return lw;
}

// The viewport is the child that receives mouse input over the rows, so mouse events are taken
// from it.
QWidget* ListBox::mouseWidget() const {
    auto* lw = qobject_cast<QListWidget*>(existingWidget());
    return lw ? lw->viewport() : nullptr;
}

void ListBox::syncWidget() {
    Control::syncWidget();
    auto* lw = qobject_cast<QListWidget*>(existingWidget());
    applyColors(lw, false);
    syncing_ = true;
    // None maps to single selection, Simple to toggle-on-click and Extended to Shift/Ctrl ranges.
    lw->setSelectionMode(s_.multiSelect == vbMultiSelectNone     ? QAbstractItemView::SingleSelection
                         : s_.multiSelect == vbMultiSelectSimple ? QAbstractItemView::MultiSelection
                                                                 : QAbstractItemView::ExtendedSelection);
    lw->clear();
    for (const auto& e : s_.items) lw->addItem(qs(e.text));
    // NoUpdate moves the current row without selecting it, so the flags applied next decide the
    // selection alone.
    lw->setCurrentRow(s_.listIndex, QItemSelectionModel::NoUpdate);
    for (int i = 0; i < int(s_.items.size()); ++i) lw->item(i)->setSelected(s_.items[size_t(i)].selected);
    syncing_ = false;
}

}  // namespace ui
