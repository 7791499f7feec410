/*
 * Implements the image list and the toolbar as keyed, 1-based collections of owned elements.
 * Shared helpers insert, look up by index and look up by key case-blind, raising errors 35600,
 * 35601 and 35602, and each insert or removal renumbers Index. Changes to a button's caption, tip,
 * picture, state or visibility, to the button list and to the toolbar's image list reach
 * buttonsChanged. When the toolbar has a widget, buttonsChanged rebuilds the QToolBar's actions
 * from scratch.
 */
#include "platform/ui/imagelist.h"

#include <QAction>
#include <QIcon>
#include <QToolBar>

#include "platform/runtime/errors.h"
#include "platform/ui/qt_detail.h"
#include "platform/ui/units.h"

namespace ui {

namespace {
// Index out of range, key not found and duplicate key are errors 35600, 35601 and 35602.
[[noreturn]] void outOfBounds() { vbrt::raise(35600, "Índice fuera de los límites"); }
[[noreturn]] void notFound() { vbrt::raise(35601, "No se encontró el elemento"); }
[[noreturn]] void duplicateKey() { vbrt::raise(35602, "La clave no es única en la colección"); }

// Strips spaces only, not tabs: "  a b " gives "a b".
std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Puts a new element of a keyed, 1-based collection in place.
template <class T>
T& insertKeyed(std::vector<std::unique_ptr<T>>& v, int index, std::unique_ptr<T> e) {
    // -1 and 0 both append; otherwise 1..Count+1 is valid, so with 3 elements index 4 appends and
    // 5 raises 35600. A keyless element is never a duplicate, and keys compare case-blind. All
    // checks run before the insert, so a failure leaves the collection unchanged.
    if (index == -1 || index == 0) index = int(v.size()) + 1;
    if (index < 1 || index > int(v.size()) + 1) outOfBounds();
    if (!e->Key().empty())
        for (auto& o : v)
            if (equalsNoCase(o->Key(), e->Key())) duplicateKey();
    // The reference is taken before the pointer moves; the object itself stays in place, so the
    // reference remains valid.
    T& r = *e;
    v.insert(v.begin() + (index - 1), std::move(e));
    return r;
}
template <class T>
T& byIndex(std::vector<std::unique_ptr<T>>& v, int index) {
    // Valid indexes run from 1 to Count.
    if (index < 1 || index > int(v.size())) outOfBounds();
    return *v[size_t(index - 1)];
}
template <class T>
T& byKey(std::vector<std::unique_ptr<T>>& v, const std::string& key) {
    // The first element whose key matches case-blind is returned.
    for (auto& o : v)
        if (equalsNoCase(o->Key(), key)) return *o;
    notFound();
}
}  // namespace

// --- image list --------------------------------------------------------------------

ListImage& ListImages::Add(int index, std::string key, std::string picture) {
    auto e = std::make_unique<ListImage>();
    e->key_ = std::move(key);
    e->picture_ = std::move(picture);
    ListImage& r = insertKeyed(images_, index, std::move(e));
    // An insert in the middle shifts the later elements, so every Index is renumbered.
    for (size_t i = 0; i < images_.size(); ++i) images_[i]->index_ = int(i) + 1;
    return r;
}
ListImage& ListImages::operator()(int index) { return byIndex(images_, index); }
ListImage& ListImages::operator()(const std::string& key) { return byKey(images_, key); }
void ListImages::Remove(int index) {
    // Called only for its bounds check, which raises 35600 before anything is erased.
    byIndex(images_, index);
    images_.erase(images_.begin() + (index - 1));
    for (size_t i = 0; i < images_.size(); ++i) images_[i]->index_ = int(i) + 1;
}
void ListImages::Clear() { images_.clear(); }

ImageList::ImageList(Form* form, std::string name, int index) : ControlWith(form, std::move(name), index) {
    c_.tabStop = false;
}
ListImages& ImageList::ListImages() {
    touch();
    return images_;
}
int ImageList::ImageWidth() const { touch(); return s_.imageWidth; }
int ImageList::ImageHeight() const { touch(); return s_.imageHeight; }
void ImageList::setImageWidth(int v) { touch(); s_.imageWidth = v; }
void ImageList::setImageHeight(int v) { touch(); s_.imageHeight = v; }
int ImageList::indexOfTag(const std::string& tag) {
    touch();
    // Both sides are trimmed and compared case-blind, so " Save " finds a picture tagged "save";
    // the first match wins.
    const std::string t = trimmed(tag);
    for (auto& i : images_.images_)
        if (equalsNoCase(trimmed(i->Tag()), t)) return i->Index();
    return 0;
}

// --- toolbar -----------------------------------------------------------------------

void ToolButton::setCaption(std::string v) {
    caption_ = std::move(v);
    // A button that belongs to a toolbar rebuilds the shown actions on each change.
    if (owner_) owner_->buttonsChanged();
}
void ToolButton::setToolTipText(std::string v) {
    toolTip_ = std::move(v);
    if (owner_) owner_->buttonsChanged();
}
void ToolButton::setImage(int v) {
    image_ = v;
    if (owner_) owner_->buttonsChanged();
}
void ToolButton::setEnabled(bool v) {
    enabled_ = v;
    if (owner_) owner_->buttonsChanged();
}
void ToolButton::setVisible(bool v) {
    visible_ = v;
    if (owner_) owner_->buttonsChanged();
}
void ToolButton::setValue(bool v) {
    value_ = v;
    if (owner_) owner_->buttonsChanged();
}

ToolButton& ToolButtons::Add(int index, std::string key, std::string caption, int style, int image) {
    auto b = std::make_unique<ToolButton>();
    b->owner_ = owner_;
    b->key_ = std::move(key);
    b->caption_ = std::move(caption);
    b->style_ = style;
    b->image_ = image;
    ToolButton& r = insertKeyed(buttons_, index, std::move(b));
    for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->index_ = int(i) + 1;
    // The new button shows at once when the toolbar has a widget.
    owner_->buttonsChanged();
    return r;
}
ToolButton& ToolButtons::operator()(int index) { return byIndex(buttons_, index); }
ToolButton& ToolButtons::operator()(const std::string& key) { return byKey(buttons_, key); }
void ToolButtons::Clear() {
    buttons_.clear();
    owner_->buttonsChanged();
}

Toolbar::Toolbar(Form* form, std::string name, int index) : ControlWith(form, std::move(name), index), buttons_(this) {
    c_.width = 3000;
    c_.height = 420;
    c_.tabStop = false;
    // The toolbar starts in the desktop's button-face colours.
    c_.backColor = SystemButtonFace;
    c_.foreColor = SystemButtonText;
}

ToolButtons& Toolbar::Buttons() {
    touch();
    return buttons_;
}
::ui::ImageList* Toolbar::ImageList() const { touch(); return s_.imageList; }
void Toolbar::setImageList(::ui::ImageList* list) {
    touch();
    s_.imageList = list;
    // Button icons come from this list, so the buttons are rebuilt.
    buttonsChanged();
}

void Toolbar::buttonsChanged() {
    // Without a widget there is nothing to rebuild.
    if (existingWidget()) syncWidget();
}

QWidget* Toolbar::createWidget(QWidget* parent) { return new QToolBar(parent); }

void Toolbar::syncWidget() {
    Control::syncWidget();
    auto* tb = qobject_cast<QToolBar*>(existingWidget());
    // Deleting the old actions also drops their connections; one action or separator is then added
    // per visible button, in collection order.
    for (QAction* a : tb->actions()) delete a;
    for (auto& b : buttons_.buttons_) {
        if (!b->visible_) continue;
        if (b->style_ == tbrSeparator) {
            tb->addSeparator();
            continue;
        }
        QIcon icon;
        // With no image list, or an Image outside 1..Count of the list, the button has no icon.
        if (s_.imageList && b->image_ > 0 && b->image_ <= s_.imageList->ListImages().Count())
            icon = QIcon(qs(s_.imageList->ListImages()(b->image_).Picture()));
        QAction* a = tb->addAction(icon, qs(b->caption_));
        a->setToolTip(qs(b->toolTip_));
        a->setEnabled(b->enabled_);
        a->setCheckable(b->style_ == tbrCheck);
        a->setChecked(b->value_);
        ToolButton* button = b.get();
        // The handler gets the button itself; filterObject() is the connection's context object.
        QObject::connect(a, &QAction::triggered, filterObject(), [this, button] {
            if (ButtonClick) ButtonClick(*button);
        });
    }
}

}  // namespace ui
