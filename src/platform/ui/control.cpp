/*
 * Keeps every common property of a control in c_ and, once a widget exists, pushes each change to
 * it; every accessor first calls touch() so the owning form is loaded before the value is read or
 * written. The widget is made lazily. widget() asks the form to build its whole window, and
 * makeWidget attaches a ControlFilter to the widget, its input widget and its mouse widget, then
 * pushes the full state with syncWidget. dropWidget undoes this on unload or destruction. cDesign_
 * holds the values saved after the form's design step, and they come back on reload.
 */
#include "platform/ui/control.h"

#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QTimer>
#include <QWidget>

#include "platform/runtime/errors.h"
#include "platform/ui/form.h"
#include "platform/ui/qt_detail.h"
#include "platform/ui/units.h"

namespace ui {

// Registration appends the control to the end of both the form's control list and its tab order,
// so a new control's TabIndex equals the number of controls made before it.
Control::Control(Form* form, std::string name, int index) : form_(form), name_(std::move(name)), index_(index) {
    if (form_) form_->addControl(this);
}

// The widget and its filter are cut while the form can still be reached; removeControl also clears
// the form's active control when it is this one.
Control::~Control() {
    dropWidget();
    if (form_) form_->removeControl(this);
}

void Control::touch() const {
    if (form_) form_->ensureLoaded();
}

// True only while the form's design() step runs, before design values are saved.
bool Control::designing() const { return form_ && form_->designing_; }

// --- common properties ------------------------------------------------------------

bool Control::Enabled() const { touch(); return c_.enabled; }
void Control::setEnabled(bool v) {
    touch();
    c_.enabled = v;
    if (widget_) widget_->setEnabled(v);
}
bool Control::Visible() const { touch(); return c_.visible; }
void Control::setVisible(bool v) {
    touch();
    c_.visible = v;
    if (widget_) widget_->setVisible(v);
}

int Control::Left() const { touch(); return c_.left; }
int Control::Top() const { touch(); return c_.top; }
int Control::Width() const { touch(); return c_.width; }
int Control::Height() const { touch(); return c_.height; }
// Each single-edge setter reads the other three through their getters and goes through Move, so
// the width check and the geometry push apply to every one of them.
void Control::setLeft(int t) { Move(t, Top(), Width(), Height()); }
void Control::setTop(int t) { Move(Left(), t, Width(), Height()); }
void Control::setWidth(int t) { Move(Left(), Top(), t, Height()); }
void Control::setHeight(int t) { Move(Left(), Top(), Width(), t); }
// A negative width raises 380 before any field changes; a negative height keeps the old one, e.g.
// Move(120, 240, 1000) on a new control leaves its height at the default 375. Left and top are
// stored as given, negative or not.
void Control::Move(int left, int top, int width, int height) {
    touch();
    if (width < 0) vbrt::raise(380, "El valor de la propiedad no es válido");
    c_.left = left;
    c_.top = top;
    c_.width = width;
    if (height >= 0) c_.height = height;
    applyGeometry();
}

uint32_t Control::ForeColor() const { touch(); return c_.foreColor; }
uint32_t Control::BackColor() const { touch(); return c_.backColor; }
void Control::setForeColor(uint32_t c) {
    touch();
    c_.foreColor = c;
    // The whole state is pushed again, because applyCommon sets no palette: colours reach the
    // widget only through the control's own syncWidget.
    if (widget_) syncWidget();
}
void Control::setBackColor(uint32_t c) {
    touch();
    c_.backColor = c;
    if (widget_) syncWidget();
}

bool Control::FontBold() const { touch(); return c_.fontBold; }
bool Control::FontItalic() const { touch(); return c_.fontItalic; }
double Control::FontSize() const { touch(); return c_.fontSize; }
void Control::setFontBold(bool v) {
    touch();
    c_.fontBold = v;
    if (widget_) applyFont(widget_);
}
void Control::setFontItalic(bool v) {
    touch();
    c_.fontItalic = v;
    if (widget_) applyFont(widget_);
}
void Control::setFontSize(double v) {
    touch();
    c_.fontSize = v;
    if (widget_) applyFont(widget_);
}

int Control::TabIndex() const {
    touch();
    // The index is the control's position in the form's tab order; it is 0 with no form.
    return form_ ? form_->tabIndexOf(this) : 0;
}
void Control::setTabIndex(int i) {
    touch();
    // A negative index raises 380; one past the end is clamped by moveTabIndex to the last place.
    if (i < 0) vbrt::raise(380, "El valor de la propiedad no es válido");
    if (form_) form_->moveTabIndex(this, i);
}
bool Control::TabStop() const { touch(); return c_.tabStop; }
void Control::setTabStop(bool v) {
    touch();
    c_.tabStop = v;
    // Without TabStop the control keeps ClickFocus, so a click still focuses it while Tab skips
    // it; controls that cannot hold focus keep the policy applyCommon gave them.
    if (widget_ && canHoldFocus()) widget_->setFocusPolicy(v ? Qt::StrongFocus : Qt::ClickFocus);
}

const std::string& Control::Tag() const { touch(); return c_.tag; }
void Control::setTag(std::string v) { touch(); c_.tag = std::move(v); }
const std::string& Control::ToolTipText() const { touch(); return c_.toolTip; }
void Control::setToolTipText(std::string v) {
    touch();
    c_.toolTip = std::move(v);
    if (widget_) widget_->setToolTip(qs(c_.toolTip));
}
const std::string& Control::DataField() const { touch(); return c_.dataField; }
void Control::setDataField(std::string v) { touch(); c_.dataField = std::move(v); }
bool Control::CausesValidation() const { touch(); return c_.causesValidation; }
void Control::setCausesValidation(bool v) { touch(); c_.causesValidation = v; }

void Control::setContainer(Control* container, int page) {
    touch();
    // Walking up from the new container raises error 5, before anything changes, when this control
    // is the container or one of its ancestors, so the chain can never loop.
    for (Control* p = container; p; p = p->c_.container)
        if (p == this) vbrt::raise(5, "Un control no puede contenerse a sí mismo");
    c_.container = container;
    c_.page = page;
    if (widget_) {
        QWidget* parent = container ? container->widget() : form_->widget();
        if (container) parent = container->containerWidget(page);
        // Qt hides a widget it reparents, so the logical Visible flag is read first and set again
        // after the move.
        bool vis = c_.visible;
        widget_->setParent(parent);
        applyGeometry();
        widget_->setVisible(vis);
    }
}
Control* Control::Container() const { touch(); return c_.container; }
int Control::ContainerPage() const { touch(); return c_.page; }

bool Control::effectivelyEnabled() const {
    touch();
    // The first disabled link in the container chain makes the answer false; the same walk serves
    // visibility below.
    for (const Control* p = this; p; p = p->c_.container)
        if (!p->c_.enabled) return false;
    return true;
}
bool Control::effectivelyVisible() const {
    touch();
    for (const Control* p = this; p; p = p->c_.container)
        if (!p->c_.visible) return false;
    return true;
}

void Control::SetFocus() {
    touch();
    if (!form_ || !form_->shown_ || !canHoldFocus() || !effectivelyVisible() || !effectivelyEnabled())
        vbrt::raise(5, "No se puede mover el enfoque a " + name_);
    // The focus goes to the input widget when the control names one (a child for composite
    // controls), else to the widget itself.
    QWidget* w = widget();
    QWidget* in = inputWidget();
    (in ? in : w)->setFocus(Qt::OtherFocusReason);
    // Qt delivers focus events at once only to the active window: keep the form's
    // focus events in step either way.
    form_->focusMoved(this);
}

// Reads the form's record of the active control, not Qt's focus, and does not load the form.
bool Control::HasFocus() const { return form_ && form_->active_ == this; }

void Control::Refresh() {
    touch();
    if (widget_) {
        syncWidget();
        // repaint paints at once rather than on the next turn of the event loop.
        widget_->repaint();
    }
}

// --- widget ------------------------------------------------------------------------

QWidget* Control::widget() {
    touch();
    // A control added after the window was made is not built by form_->widget(); the branch below
    // builds it alone.
    if (!widget_ && form_) form_->widget();  // makes every control's widget
    if (!widget_) {
        QWidget* parent = nullptr;
        if (c_.container) {
            // The container's widget is made first, so containerWidget(page) has a surface to
            // return.
            c_.container->widget();
            parent = c_.container->containerWidget(c_.page);
        }
        else if (form_) parent = form_->widget();
        makeWidget(parent);
    }
    return widget_;
}

QWidget* Control::existingWidget() const { return widget_; }

void Control::makeWidget(QWidget* parent) {
    // The filter exists before createWidget, so the widget's signal connections can already use
    // filterObject() as their context.
    filter_ = new ControlFilter(this, nullptr);
    widget_ = createWidget(parent);
    if (!widget_) {  // controls with no window of their own (menus)
        delete filter_;
        filter_ = nullptr;
        return;
    }
    // With the widget as its parent, Qt deletes the filter together with the widget.
    filter_->setParent(widget_);
    filter_->watch(widget_);
    // A distinct input child or item-view viewport is watched too, so its keys and clicks reach
    // the filter.
    if (QWidget* in = inputWidget(); in && in != widget_) filter_->watch(in);
    if (QWidget* m = mouseWidget(); m && m != widget_) filter_->watch(m);
    syncWidget();
}

void Control::dropWidget() {
    if (!widget_) return;
    QWidget* w = widget_;
    // widget_ is cleared first, so code run during teardown sees no widget and does not push
    // properties to one being deleted.
    widget_ = nullptr;
    // The filter carries the signal connections: deleting it cuts them all.
    filter_->setParent(nullptr);
    QObject::disconnect(w, nullptr, filter_, nullptr);
    for (QObject* o : w->findChildren<QObject*>()) QObject::disconnect(o, nullptr, filter_, nullptr);
    filter_->detach();
    filter_->deleteLater();
    filter_ = nullptr;
    // Hiding now makes the widget vanish at once, although deleteLater frees it only on the next
    // turn of the event loop.
    w->hide();
    w->deleteLater();
    widgetDestroyed();
}

QObject* Control::filterObject() const { return filter_; }

void RebuildLater::queue(QObject* context, std::function<void()> run) {
    queued_ = true;
    // The zero-delay timer runs on the next turn of the loop and is dropped with its context; the
    // weak pointer expires when this object is destroyed, so `this` is only touched while it
    // lives. queued_ is cleared before run, so run may ask again.
    QTimer::singleShot(0, context, [this, alive = std::weak_ptr<int>(alive_), run = std::move(run)] {
        if (alive.expired()) return;
        queued_ = false;
        run();
    });
}

QWidget* Control::inputWidget() const { return widget_; }
QWidget* Control::mouseWidget() const { return widget_; }
QWidget* Control::containerWidget(int) { return widget(); }
bool Control::handleKey(int, int, int) { return false; }

void Control::syncWidget() { applyCommon(); }

void Control::applyGeometry() {
    if (!widget_) return;
    // Both sizes are clamped at 0 pixels.
    widget_->setGeometry(twipsToPixels(c_.left), twipsToPixels(c_.top), std::max(0, twipsToPixels(c_.width)),
                         std::max(0, twipsToPixels(c_.height)));
}

void Control::applyCommon() {
    if (!widget_) return;
    // Visibility is set last, so a widget appears already placed, enabled and in its font.
    applyGeometry();
    widget_->setEnabled(c_.enabled);
    widget_->setToolTip(qs(c_.toolTip));
    if (canHoldFocus()) widget_->setFocusPolicy(c_.tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    else widget_->setFocusPolicy(Qt::NoFocus);
    applyFont(widget_);
    widget_->setVisible(c_.visible);
}

// The colours the program gives a control hold while it is enabled. Disabled,
// it draws as the toolkit draws a disabled control whatever the program set:
// its text greyed, on the background its form's design gives it or, where the
// design gives none, on the toolkit's disabled background. Enabled again, it
// draws in its own colours, which are kept meanwhile.
void Control::applyColors(QWidget* w, bool buttonLike) {
    // The palette starts from the widget's own. During design the current back colour is the
    // design one, because cDesign_ has not been saved yet. For example, a control designed with a
    // fixed colour and given another at run time is drawn disabled on the designed colour.
    QPalette pal = w->palette();
    const QPalette def = QApplication::palette(w);
    const uint32_t designBack = designing() ? c_.backColor : cDesign_.backColor;
    auto paint = [&](QPalette::ColorRole role, uint32_t color, bool back) {
        for (auto group : {QPalette::Active, QPalette::Inactive})
            pal.setColor(group, role, isSystemColor(color) ? def.color(group, role) : qcolor(color));
        pal.setColor(QPalette::Disabled, role,
                     back && !isSystemColor(designBack) ? qcolor(designBack) : def.color(QPalette::Disabled, role));
    };
    // Button-like controls paint the Window, WindowText and Button roles; the others paint Base
    // and Text, the roles of editable fields.
    paint(buttonLike ? QPalette::Window : QPalette::Base, c_.backColor, true);
    paint(buttonLike ? QPalette::WindowText : QPalette::Text, c_.foreColor, false);
    if (buttonLike) {
        paint(QPalette::Button, c_.backColor, true);
        paint(QPalette::ButtonText, c_.foreColor, false);
    }
    w->setPalette(pal);
}

void Control::applyFont(QWidget* w) {
    QFont f = w->font();
    f.setBold(c_.fontBold);
    f.setItalic(c_.fontItalic);
    // A size of 0 or less keeps the widget's own point size.
    if (c_.fontSize > 0) f.setPointSizeF(c_.fontSize);
    w->setFont(f);
}

// The whole Common, container and page included, becomes the design values.
void Control::saveDesign() { cDesign_ = c_; }
void Control::restoreDesign() { c_ = cDesign_; }
void Control::copyStateFrom(const Control& other) {
    // The design values are copied as well, so a later reload restores the source's design, not
    // this element's.
    c_ = other.c_;
    cDesign_ = other.cDesign_;  // an element loaded at run time comes from the same design
}

}  // namespace ui
