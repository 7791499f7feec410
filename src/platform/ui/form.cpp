/*
 * Routes a form's window, keys, focus and life cycle between Qt and the program's handlers.
 * ControlFilter catches each control's key, focus and mouse events and hands keys to
 * Form::dispatchKey, which runs the default and cancel buttons, KeyDown and KeyPress in a fixed
 * order; routedKey keeps ancestors from handling a key a second time. FormWindow forwards closing,
 * resizing and state changes to its Form. A Form runs design() once and saves every value; later
 * loads restore them. The window and every control's widget are made lazily by widget() and
 * dropped on unload, while the properties live on in the objects.
 */
#include "platform/ui/form.h"
#include "platform/runtime/text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QWidget>
#include <algorithm>
#include <cctype>

#include "platform/ui/answerer.h"
#include "platform/ui/button.h"
#include "platform/ui/font_measures.h"
#include "platform/ui/keys.h"
#include "platform/ui/placement.h"
#include "platform/ui/qt_detail.h"
#include "platform/ui/system.h"
#include "platform/ui/units.h"
#include "platform/ui/application.h"

namespace ui {

bool equalsNoCase(const std::string& a, const std::string& b) {
    // Compares byte by byte after tolower; the cast to unsigned char keeps bytes above 127 valid
    // for tolower, and bytes outside ASCII match only where tolower folds them.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

namespace {
// The key event now travelling up the widget tree after a control handled it,
// and the widget it was meant for: ancestors (containers, the window) must not
// handle it a second time. Both are forgotten when the event's delivery ends
// (keyDelivered); the widget is watched besides, as a key's window may close
// before the delivery ends, and an event of later may take the address of one
// gone.
const QEvent* routedKey = nullptr;
QPointer<const QObject> routedFrom;
bool resending = false;  // a key typed in place of the one the handler changed

void forgetRoutedKey() {
    routedKey = nullptr;
    routedFrom = nullptr;
}

bool isPropagation(const QEvent* e, const QObject* at) {
    // True only for the same event object reaching a strict ancestor of the widget it was routed
    // from; at that widget itself it is false, so the widget's own filter still sees the key.
    if (e != routedKey || !routedFrom || at == routedFrom) return false;
    for (const QObject* p = routedFrom->parent(); p; p = p->parent())
        if (p == at) return true;
    return false;
}
}  // namespace

void keyDelivered(const QEvent* e) {
    // Any other event leaves the routed key as it is.
    if (e == routedKey) forgetRoutedKey();
}

// --- keys --------------------------------------------------------------------------

int shiftOf(Qt::KeyboardModifiers m) {
    // The flags combine: Shift with Ctrl gives ShiftMask | CtrlMask. Other modifiers are not
    // counted.
    int s = 0;
    if (m & Qt::ShiftModifier) s |= ShiftMask;
    if (m & Qt::ControlModifier) s |= CtrlMask;
    if (m & Qt::AltModifier) s |= AltMask;
    return s;
}

int mouseButtonOf(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton: return LeftButton;
    case Qt::RightButton: return RightButton;
    case Qt::MiddleButton: return MiddleButton;
    // Buttons other than these three give 0.
    default: return 0;
    }
}

int keyCodeOf(const QKeyEvent* e) {
    const int k = e->key();
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    // Digits on the keypad map into the numpad range, e.g. keypad 7 gives vk::Numpad0 + 7; the
    // others give vk::Key0 + digit.
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return keypad ? vk::Numpad0 + (k - Qt::Key_0) : vk::Key0 + (k - Qt::Key_0);
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return vk::KeyA + (k - Qt::Key_A);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return vk::F1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Cancel: return vk::Cancel;
    case Qt::Key_Pause:
        return (e->modifiers() & Qt::ControlModifier) ? vk::Cancel : vk::Pause;  // Ctrl+Break
    case Qt::Key_Backspace: return vk::Back;
    case Qt::Key_Tab:
    // Shift+Tab arrives as Backtab and gives the same code; the Shift state comes separately from
    // shiftOf.
    case Qt::Key_Backtab: return vk::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::Return;
    case Qt::Key_Shift: return vk::Shift;
    case Qt::Key_Control: return vk::Control;
    case Qt::Key_Alt: return vk::Menu;
    case Qt::Key_Escape: return vk::Escape;
    case Qt::Key_Space: return vk::Space;
    case Qt::Key_PageUp: return vk::Prior;
    case Qt::Key_PageDown: return vk::Next;
    case Qt::Key_End: return vk::End;
    case Qt::Key_Home: return vk::Home;
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Down: return vk::Down;
    case Qt::Key_Insert: return vk::Insert;
    case Qt::Key_Delete: return vk::Delete;
    // Off the keypad, "*" gives 0 and "+" gives the same code as "=".
    case Qt::Key_Asterisk: return keypad ? vk::Multiply : 0;
    case Qt::Key_Plus: return keypad ? vk::Add : 187;
    case Qt::Key_Minus: return keypad ? vk::Subtract : 189;
    case Qt::Key_Period: return keypad ? vk::Decimal : 190;
    case Qt::Key_Slash: return keypad ? vk::Divide : 191;
    case Qt::Key_Semicolon: return 186;
    case Qt::Key_Equal: return 187;
    case Qt::Key_Comma: return 188;
    case Qt::Key_QuoteLeft: return 192;
    case Qt::Key_BracketLeft: return 219;
    case Qt::Key_Backslash: return 220;
    case Qt::Key_BracketRight: return 221;
    case Qt::Key_Apostrophe: return 222;
    // An unlisted key gives 0, and dispatchKey then runs no KeyDown or KeyUp.
    default: return 0;
    }
}

namespace {
// The character code of a key (what KeyPress receives); 0 when the key types none.
int asciiOf(const QKeyEvent* e) {
    // These keys get their character from the key, not from the event's text; Tab types none, so
    // KeyPress never sees it.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0;
    default: break;
    }
    const QString t = e->text();
    // An empty text, or one of more than one unit (a composed character), types nothing; neither
    // does DEL (127).
    if (t.size() != 1) return 0;
    const char16_t ch = t.at(0).unicode();
    if (ch == 127) return 0;
    // Handlers test the code-page code of a typed character ("€" is 128), as
    // the rest of the system counts characters in Windows-1252.
    const std::string ansi = vbrt::toAnsi(t.toStdString());
    // A character the code page cannot hold comes back as "?", so "?" for anything other than a
    // typed "?" counts as no character.
    if (ansi.size() != 1 || (ansi[0] == '?' && ch != u'?')) return 0;
    return static_cast<unsigned char>(ansi[0]);
}

// The character a handler asked to type instead, from its code-page code.
QString charOfAnsi(int code) {
    // Only the low byte of the handler's code is used.
    return QString::fromStdString(vbrt::fromAnsi(std::string(1, static_cast<char>(code & 0xFF))));
}
}  // namespace

// As an event filter, this object sees the widget's events before the widget does.
void ControlFilter::watch(QWidget* w) { w->installEventFilter(this); }

bool ControlFilter::eventFilter(QObject* watched, QEvent* event) {
    // The handlers run here, inside the program's frames: a failure is reported
    // and the event counts as taken.
    bool taken = false;
    if (!runHandler([&] { taken = filter(watched, event); })) return true;
    return taken;
}

bool ControlFilter::filter(QObject* watched, QEvent* event) {
    Control* c = control_;
    if (!c || !c->form_) return false;
    Form* f = c->form_;
    // With no input widget, keys and focus are read from the widget itself.
    QWidget* input = c->inputWidget() ? c->inputWidget() : c->widget_;
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (watched != input) return false;
        // Runs even for a resent or propagating key, before those are let through untouched.
        c->beforeInput();
        if (resending || isPropagation(event, watched)) return false;
        auto* ke = static_cast<QKeyEvent*>(event);
        bool replaced = false;
        int newAscii = 0;
        const bool consumed = f->dispatchKey(c, keyCodeOf(ke), shiftOf(ke->modifiers()), asciiOf(ke), replaced, newAscii);
        // An empty control_ after the handlers means the filter was detached while they ran; the
        // key is swallowed and c is not used again.
        if (consumed || !control_) return true;
        if (replaced) {
            // The handler turned the key into another character: type that one instead.
            const QString text = charOfAnsi(newAscii);
            // The new key has code 0 and the new text. While resending is set, every filter and
            // the window let it through without running handlers, so only the widget types it; the
            // original key is swallowed.
            QKeyEvent other(QEvent::KeyPress, 0, ke->modifiers(), text);
            routedKey = &other;
            routedFrom = watched;
            resending = true;
            QCoreApplication::sendEvent(watched, &other);
            resending = false;
            forgetRoutedKey();
            return true;
        }
        // A key the widget ignores travels up to its containers and the window; isPropagation lets
        // them skip it.
        routedKey = event;
        routedFrom = watched;
        return false;
    }
    case QEvent::KeyRelease: {
        // A release on the widget the press was routed from also ends the routing.
        if (watched == routedFrom) forgetRoutedKey();
        if (watched != input) return false;
        auto* ke = static_cast<QKeyEvent*>(event);
        int code = keyCodeOf(ke);
        const int shift = shiftOf(ke->modifiers());
        if (f->s_.keyPreview && f->KeyDown) {
            // Forms of the system do not use KeyUp; the control's own handler is enough.
        }
        if (c->KeyUp && code) {
            c->KeyUp(code, shift);
            // A handler that sets the code to 0 swallows the release.
            if (code == 0) return true;
        }
        return false;
    }
    case QEvent::FocusIn: {
        if (watched != input && watched != c->widget_) return false;
        // The window coming back (its control keeps the focus) or a popup closing
        // moves nothing; a control that took the focus while its window was
        // inactive (a click on it) gets it now, as a move.
        auto* fe = static_cast<QFocusEvent*>(event);
        // The focus coming back as a popup closes is not a move; any other focus-in tells the
        // form.
        if (fe->reason() == Qt::PopupFocusReason) return false;
        f->focusMoved(c);
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        // Clicks are read only from the mouse widget (an item view's viewport rather than its
        // frame).
        if (watched != c->mouseWidget()) return false;
        if (event->type() == QEvent::MouseButtonPress) {
            c->beforeInput();
            // The click has already given the control the window's focus; Qt tells
            // a focus change only to the active window, so the form hears it here.
            if (QWidget* w = c->widget_; w && w->window()->focusWidget() == input && f->active_ != c) {
                f->focusMoved(c);
                // Validate, LostFocus or GotFocus may have unloaded the form; the filter is then
                // detached and the click is swallowed.
                if (!control_) return true;
            }
        }
        auto* me = static_cast<QMouseEvent*>(event);
        auto& handler = event->type() == QEvent::MouseButtonPress ? c->MouseDown : c->MouseUp;
        if (handler) {
            const QPoint p = me->position().toPoint();
            // Coordinates are pixels relative to the mouse widget, handed to the handler in twips.
            handler(mouseButtonOf(me->button()), shiftOf(me->modifiers()), pixelsToTwips(p.x()), pixelsToTwips(p.y()));
        }
        // The widget still handles the click.
        return false;
    }
    default: return false;
    }
}

// --- window ------------------------------------------------------------------------

FormWindow::FormWindow(Form* form) : QDialog(nullptr), form_(form) {
    // A closed window is not deleted by Qt; the form deletes it in doUnload or its destructor.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setSizeGripEnabled(false);
}

void FormWindow::keyPressEvent(QKeyEvent* e) {
    if (!form_ || resending || isPropagation(e, this)) {
        e->ignore();
        return;
    }
    // The form itself has the focus (no control takes it).
    bool replaced = false;
    int newAscii = 0;
    // Only a key no control took reaches the window. It goes to the form with no control, so the
    // form's KeyDown and KeyPress run even without KeyPreview, and the key is not passed on.
    runHandler([&] { form_->dispatchKey(nullptr, keyCodeOf(e), shiftOf(e->modifiers()), asciiOf(e), replaced, newAscii); });
}

void FormWindow::closeEvent(QCloseEvent* e) {
    if (!form_) return e->accept();
    bool accept = true;
    // Mode 0 tells QueryUnload the operator closed the window; a cancelled unload ignores the
    // close, and the window stays.
    runHandler([&] { form_->windowClosing(accept); });
    if (accept) e->accept();
    else e->ignore();
}

void FormWindow::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // Made smaller than its least size by a desktop that does not keep to it
    // (no window manager): the window takes its least size back, and the form
    // never lays itself out smaller.
    const QSize least = minimumSize();
    if (e->size().width() < least.width() || e->size().height() < least.height()) {
        // The queued resize runs after this event ends; returning now keeps the form from laying
        // itself out at the smaller size.
        QMetaObject::invokeMethod(
            this, [this] { resize(size().expandedTo(minimumSize())); }, Qt::QueuedConnection);
        return;
    }
    if (form_) runHandler([&] { form_->windowResized(e->size().width(), e->size().height()); });
}

void FormWindow::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    if (form_ && e->type() == QEvent::WindowStateChange) {
        const auto st = windowState();
        // 1 is minimized, 2 maximized and 0 normal; a window flagged both counts as minimized.
        form_->s_.windowState = (st & Qt::WindowMinimized) ? 1 : (st & Qt::WindowMaximized) ? 2 : 0;
    }
}

// --- form --------------------------------------------------------------------------

namespace {
// Never destroyed: a form of a static holder may go after every other static.
std::vector<const Form*>& formsAlive() {
    // Every constructed Form is listed here until its destructor erases it; liveForms reports
    // their names.
    static auto* forms = new std::vector<const Form*>;
    return *forms;
}

bool releasesHooked = false;  // the application's end runs them (one application at a time)

std::vector<std::function<void()>>& releasesAtEnd() {
    static std::vector<std::function<void()>> releases;
    return releases;
}

// The holders whose release is registered for the application under way.
std::vector<const void*>& holdersAtEnd() {
    static std::vector<const void*> holders;
    return holders;
}

void runReleasesAtEnd() {
    // The flags are reset first, so a release that registers another hooks a new post routine and
    // adds its holder again.
    releasesHooked = false;
    holdersAtEnd().clear();
    // A release may register another (a form made while one goes): until none is left.
    while (!releasesAtEnd().empty()) {
        // Releases run from the last registered to the first.
        std::function<void()> release = std::move(releasesAtEnd().back());
        releasesAtEnd().pop_back();
        try {
            release();
        } catch (...) {
            // The application is ending: the next release still runs.
        }
    }
}
}  // namespace

bool releaseAtApplicationEnd(std::function<void()> release) {
    // Without an application or with an empty function nothing is registered and false is
    // returned; the post routine is hooked once per application.
    if (!QCoreApplication::instance() || !release) return false;
    if (!releasesHooked) {
        qAddPostRoutine(runReleasesAtEnd);
        releasesHooked = true;
    }
    releasesAtEnd().push_back(std::move(release));
    return true;
}

void releaseHolderAtApplicationEnd(const void* holder, std::function<void()> release) {
    auto& holders = holdersAtEnd();
    // A holder registers once per application; later calls keep the first release.
    if (std::find(holders.begin(), holders.end(), holder) != holders.end()) return;
    if (releaseAtApplicationEnd(std::move(release))) holders.push_back(holder);
}

std::vector<std::string> liveForms() {
    std::vector<std::string> names;
    for (const Form* f : formsAlive()) names.push_back(f->Name());
    return names;
}

Form::Form(std::string name) : name_(std::move(name)) {
    // Once there are forms, the runtime's DoEvents runs the desktop's events.
    static const bool hooked = (installDoEventsHook(), true);
    (void)hooked;
    // The static above runs installDoEventsHook once per process, with the first form.
    formsAlive().push_back(this);
}

Form::~Form() {
    std::erase(formsAlive(), this);
    // A modal Show still waiting in its loop is let go before the form goes.
    endModal();
    if (window_) {
        // Each control's widget and filter are cut before the window is deleted; the window is
        // deleted at once here, not later as in doUnload.
        for (Control* c : controls_) c->dropWidget();
        window_->detach();
        delete window_;
        window_ = nullptr;
    }
}

void Form::addControl(Control* c) {
    // New controls join the tab order at its end, so the order starts as the order of creation.
    controls_.push_back(c);
    tabOrder_.push_back(c);
}

void Form::removeControl(Control* c) {
    std::erase(controls_, c);
    std::erase(tabOrder_, c);
    if (active_ == c) active_ = nullptr;
}

void Form::addArray(ControlArrayBase* a) { arrays_.push_back(a); }
void Form::removeArray(ControlArrayBase* a) { std::erase(arrays_, a); }

void Form::ensureLoaded() {
    // Property access from inside design() or Load therefore does not start another load.
    if (loaded_ || loading_ || designing_) return;
    doLoad();
}

void Form::doLoad() {
    // design() runs once. If it throws, designed_ stays false and the next access runs it again.
    if (!designed_) {
        designing_ = true;
        try {
            design();
        } catch (...) {
            designing_ = false;
            throw;
        }
        designing_ = false;
        designed_ = true;
        // Arrays mark their elements before the controls save, and a later load drops the elements
        // added since and restores form, controls and tab order.
        for (ControlArrayBase* a : arrays_) a->markDesignElements();
        for (Control* c : controls_) c->saveDesign();
        design_ = s_;
        designTabOrder_ = tabOrder_;
    } else {
        for (ControlArrayBase* a : arrays_) a->dropRunTimeElements();
        for (Control* c : controls_) c->restoreDesign();
        s_ = design_;
        tabOrder_ = designTabOrder_;
    }
    // loaded_ is set before Load runs, so properties the handler reads do not load the form again;
    // a failing Load leaves the form loaded, and the guard clears loading_ even then.
    loaded_ = true;
    loading_ = true;
    struct Guard {
        bool& b;
        ~Guard() { b = false; }
    } guard{loading_};
    if (Load) Load();
}

void Load(Form& form) { form.ensureLoaded(); }

// Mode 1 is handed to QueryUnload; a window closed by the operator uses 0.
void Unload(Form& form) { form.doUnload(1); }

bool Form::doUnload(int mode) {
    // An unloaded form returns true without raising QueryUnload or Unload.
    if (!loaded_) return true;
    int cancel = 0;
    if (QueryUnload) QueryUnload(cancel, mode);
    // Any non-zero cancel from QueryUnload or Unload returns false and leaves everything as it
    // was.
    if (cancel) return false;
    if (Unload) Unload(cancel);
    if (cancel) return false;
    loaded_ = false;
    shown_ = false;
    active_ = nullptr;
    if (window_) {
        window_->hide();
        for (Control* c : controls_) c->dropWidget();
        window_->detach();
        // deleteLater, because this may run inside the window's own closeEvent.
        window_->deleteLater();
        window_ = nullptr;
    }
    endModal();
    return true;
}

void Form::windowClosing(bool& accept) {
    accept = doUnload(0);
}

void Form::endModal() {
    if (modalLoop_) modalLoop_->quit();
}

void Form::Show(int modal) {
    ensureLoaded();
    // Showing an already shown form modally raises 400.
    if (modal && shown_) vbrt::raise(400, "El formulario ya se muestra; no se puede mostrar en forma modal");
    // Before the modal window blocks the others (see beforePrompt).
    if (modal) beforePrompt();
    QWidget* w = widget();
    const bool yaVisible = w->isVisible();
    // Only a window not yet visible is placed over its opener.
    if (!yaVisible) placeOverOpener(modal != 0);
    shown_ = true;
    // Modality is set before show, where Qt applies it.
    w->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    applyWindowState();
    w->show();
    // A window shown again comes forward and takes the keyboard, as one shown
    // for the first time does: the operator sees what he asked for, not the
    // window he asked from.
    if (yaVisible) {
        w->raise();
        w->activateWindow();
    }
    if (!active_) focusFirst();
    if (Activate) Activate();
    // An Activate handler that hid or unloaded the form skips the modal wait; the guard clears
    // inModal_ however showModal ends.
    if (modal && shown_ && loaded_) {
        inModal_ = true;
        struct Guard {
            bool& b;
            ~Guard() { b = false; }
        } guard{inModal_};
        answerer().showModal(*this);
    }
}

void Form::Hide() {
    ensureLoaded();
    // The form stays loaded with its widgets; a modal Show waiting on it is let go.
    shown_ = false;
    if (window_) window_->hide();
    endModal();
}

Control* Form::nextInTabOrder(const Control* from, bool backwards) {
    ensureLoaded();
    const int n = int(tabOrder_.size());
    if (n == 0) return nullptr;
    auto it = std::find(tabOrder_.begin(), tabOrder_.end(), from);
    // A control not in the order starts the search at the far end, so the first step lands on
    // index 0 going forward or on the last index going back.
    int start = it == tabOrder_.end() ? (backwards ? 0 : n - 1) : int(it - tabOrder_.begin());
    for (int step = 1; step <= n; ++step) {
        // The double modulo keeps backward steps in range: n = 3, start 0, step 1 gives (-1 % 3 +
        // 3) % 3 = 2. Each control is tried at most once, the start itself last, and null comes
        // back when none qualifies.
        Control* c = tabOrder_[size_t(((start + (backwards ? -step : step)) % n + n) % n)];
        if (c->canHoldFocus() && c->c_.tabStop && c->effectivelyVisible() && c->effectivelyEnabled()) return c;
    }
    return nullptr;
}

void Form::focusFirst() {
    if (Control* c = nextInTabOrder(nullptr)) {
        // widget() also makes the window when it does not exist yet.
        QWidget* w = c->widget();
        QWidget* in = c->inputWidget();
        (in ? in : w)->setFocus(Qt::TabFocusReason);
        // The form is told directly, because Qt delivers focus events at once only to the active
        // window.
        focusMoved(c);
    }
}

void Form::focusMoved(Control* to) {
    if (to == active_) return;
    Control* old = active_;
    // Validate runs on the control losing focus only when the one receiving it has
    // CausesValidation; a move to no control skips it.
    if (old && to && to->c_.causesValidation && old->Validate) {
        bool cancel = false;
        old->Validate(cancel);
        // A cancel puts Qt's focus back on the old control, and active_ stays unchanged.
        if (cancel) {
            if (QWidget* w = old->existingWidget()) {
                QWidget* in = old->inputWidget();
                (in ? in : w)->setFocus(Qt::OtherFocusReason);
            }
            return;
        }
    }
    active_ = to;
    if (old && old->LostFocus) old->LostFocus();
    // GotFocus is skipped when LostFocus moved the focus elsewhere.
    if (to && active_ == to && to->GotFocus) to->GotFocus();
}

bool Form::dispatchKey(Control* c, int code, int shift, int ascii, bool& replaced, int& newAscii) {
    replaced = false;
    // Enter on a command button is left to that button rather than the default one; Esc has no
    // such exception.
    const bool onButton = c && dynamic_cast<CommandButton*>(c);
    // The default and cancel buttons take Enter and Esc before anyone else sees them.
    if (code == vk::Return && !onButton) {
        if (CommandButton* b = defaultButton()) {
            b->setValue(true);
            return true;
        }
    }
    if (code == vk::Escape) {
        if (CommandButton* b = cancelButton()) {
            b->setValue(true);
            return true;
        }
    }
    // The form's KeyDown runs with KeyPreview, or when the form itself has the focus. A handler
    // setting the code to 0 swallows the key before the control's handlers.
    if (code && (s_.keyPreview || !c) && KeyDown) {
        KeyDown(code, shift);
        if (code == 0) return true;
    }
    if (c && code && c->KeyDown) {
        c->KeyDown(code, shift);
        if (code == 0) return true;
    }
    if (ascii) {
        const int original = ascii;
        if ((s_.keyPreview || !c) && KeyPress) {
            KeyPress(ascii);
            if (ascii == 0) return true;
        }
        if (c && c->KeyPress) {
            c->KeyPress(ascii);
            if (ascii == 0) return true;
        }
        // A character changed but not zeroed is reported back, so the filter types newAscii
        // instead, e.g. KeyPress turning 97 into 65 gives replaced with newAscii 65; handleKey is
        // not reached.
        if (ascii != original) {
            replaced = true;
            newAscii = ascii;
            return false;
        }
    }
    // handleKey receives the character as typed, since a changed one returned above.
    if (c && c->handleKey(code, shift, ascii)) return true;
    return false;
}

CommandButton* Form::defaultButton() const {
    // The first match in creation order wins, so of two default buttons the earlier made takes
    // Enter.
    for (Control* c : controls_)
        if (auto* b = dynamic_cast<CommandButton*>(c); b && b->Default() && b->effectivelyEnabled() && b->effectivelyVisible())
            return b;
    return nullptr;
}

CommandButton* Form::cancelButton() const {
    for (Control* c : controls_)
        if (auto* b = dynamic_cast<CommandButton*>(c); b && b->Cancel() && b->effectivelyEnabled() && b->effectivelyVisible())
            return b;
    return nullptr;
}

int Form::tabIndexOf(const Control* c) const {
    auto it = std::find(tabOrder_.begin(), tabOrder_.end(), c);
    // A control not in the order reports 0, the same as the first.
    return it == tabOrder_.end() ? 0 : int(it - tabOrder_.begin());
}

void Form::moveTabIndex(Control* c, int to) {
    std::erase(tabOrder_, c);
    // The index is clamped after removal: with 5 controls, moving one to 9 leaves 4 others and
    // puts it at 4, the end.
    to = std::min<int>(to, int(tabOrder_.size()));
    tabOrder_.insert(tabOrder_.begin() + to, c);
    applyTabOrder();
}

void Form::applyTabOrder() {
    if (!window_) return;
    QWidget* prev = nullptr;
    for (Control* c : tabOrder_) {
        QWidget* w = c->existingWidget();
        // Controls without a widget or unable to hold focus are skipped; the input widget stands
        // for its control.
        if (!w || !c->canHoldFocus()) continue;
        if (QWidget* in = c->inputWidget()) w = in;
        // Qt chains tab order only within one window, so links across windows are not made.
        if (prev && prev->window() == w->window()) QWidget::setTabOrder(prev, w);
        prev = w;
    }
}

std::vector<Control*> Form::Controls() {
    ensureLoaded();
    return controls_;
}

Control* Form::control(const std::string& name, int index) {
    ensureLoaded();
    // Names match regardless of case and indexes exactly; -1 finds a control outside any array.
    for (Control* c : controls_)
        if (equalsNoCase(c->Name(), name) && c->Index() == index) return c;
    return nullptr;
}

// --- properties -------------------------------------------------------------------

const std::string& Form::Caption() const {
    // const_cast lets a const getter load the form first.
    const_cast<Form*>(this)->ensureLoaded();
    return s_.caption;
}
void Form::setCaption(std::string v) {
    ensureLoaded();
    s_.caption = std::move(v);
    if (window_) window_->setWindowTitle(qs(s_.caption));
}

int Form::Left() const { const_cast<Form*>(this)->ensureLoaded(); return s_.left; }
int Form::Top() const { const_cast<Form*>(this)->ensureLoaded(); return s_.top; }
int Form::Width() const { const_cast<Form*>(this)->ensureLoaded(); return s_.width; }
int Form::Height() const { const_cast<Form*>(this)->ensureLoaded(); return s_.height; }
// The client area is the outer size less the frame, never below 0.
int Form::ScaleWidth() const { return std::max(0, Width() - FrameWidth); }
int Form::ScaleHeight() const { return std::max(0, Height() - FrameHeight); }
void Form::setLeft(int t) { Move(t, Top()); }
void Form::setTop(int t) { Move(Left(), t); }
void Form::setWidth(int t) { Move(Left(), Top(), t); }
// Width -1 keeps the width while the height changes.
void Form::setHeight(int t) { Move(Left(), Top(), -1, t); }

void Form::Move(int left, int top, int width, int height) {
    ensureLoaded();
    // Computed before the fields change; Resize runs only for a real size change outside design,
    // while left and top are always stored.
    const bool resized = (width >= 0 && width != s_.width) || (height >= 0 && height != s_.height);
    s_.left = left;
    s_.top = top;
    if (width >= 0) s_.width = width;
    if (height >= 0) s_.height = height;
    if (window_) placeWindow();
    if (resized && !designing_) runResize();
}

void Form::runResize() {
    if (Resize) Resize();
}

void Form::placeWindow() {
    // resizing_ makes windowResized ignore the resize events placement causes meanwhile.
    resizing_ = true;
    colocaVentana(window_, QPoint(twipsToPixels(s_.left), twipsToPixels(s_.top)), clientPixels());
    resizing_ = false;
}

void Form::placeOverOpener(bool modal) {
    if (s_.left != 0 || s_.top != 0 || s_.windowState != 0) return;  // placed by its code
    // A dialog with no opener (as at start-up) opens over the screen.
    const QWidget* opener = ventanaQueAbre(window_);
    // A modeless form with no opener is left where the desktop puts it.
    if (!opener && !modal) return;
    const QPoint esquina = esquinaCentrada(window_, opener, clientPixels());
    s_.left = pixelsToTwips(esquina.x());
    s_.top = pixelsToTwips(esquina.y());
    if (window_) colocaVentana(window_, esquina, clientPixels());
}

void Form::setMinimumSize(int widthTwips, int heightTwips) {
    ensureLoaded();
    // Negative minimums become 0, which syncWindow takes as no minimum.
    s_.minWidth = std::max(0, widthTwips);
    s_.minHeight = std::max(0, heightTwips);
    if (window_) syncWindow();
}

QSize Form::clientPixels() const { return {twipsToPixels(ScaleWidth()), twipsToPixels(ScaleHeight())}; }

void Form::windowResized(int w, int h) {
    if (resizing_) return;
    // The size the form set itself, arriving late: the twips stay as they were
    // (a round trip through pixels would move them).
    if (QSize(w, h) == clientPixels()) return;
    // The outer size in twips is the client size converted, plus the frame.
    s_.width = pixelsToTwips(w) + FrameWidth;
    s_.height = pixelsToTwips(h) + FrameHeight;
    runResize();
}

bool Form::KeyPreview() const { const_cast<Form*>(this)->ensureLoaded(); return s_.keyPreview; }
void Form::setKeyPreview(bool v) { ensureLoaded(); s_.keyPreview = v; }
int Form::WindowState() const { const_cast<Form*>(this)->ensureLoaded(); return s_.windowState; }
void Form::setWindowState(int v) {
    ensureLoaded();
    s_.windowState = v;
    applyWindowState();
}
void Form::applyWindowState() {
    if (!window_) return;
    window_->setWindowState(s_.windowState == 1 ? Qt::WindowMinimized
                            : s_.windowState == 2 ? Qt::WindowMaximized
                                                  : Qt::WindowNoState);
}
int Form::MousePointer() const { const_cast<Form*>(this)->ensureLoaded(); return s_.mousePointer; }
void Form::setMousePointer(int v) {
    ensureLoaded();
    s_.mousePointer = v;
    if (window_) {
        // Only 11 shows the wait cursor; every other value restores the normal one.
        if (v == 11) window_->setCursor(Qt::WaitCursor);
        else window_->unsetCursor();
    }
}
const std::string& Form::Icon() const { const_cast<Form*>(this)->ensureLoaded(); return s_.icon; }
void Form::setIcon(std::string path) {
    ensureLoaded();
    s_.icon = std::move(path);
    // An empty path clears the window's icon.
    if (window_) window_->setWindowIcon(s_.icon.empty() ? QIcon() : QIcon(qs(s_.icon)));
}
uint32_t Form::BackColor() const { const_cast<Form*>(this)->ensureLoaded(); return s_.backColor; }
void Form::setBackColor(uint32_t c) {
    ensureLoaded();
    s_.backColor = c;
    if (window_) syncWindow();
}

void Form::syncWindow() {
    window_->setWindowTitle(qs(s_.caption));
    // Minimums are converted from outer twips less the frame; 0 leaves that side free.
    window_->setMinimumSize(s_.minWidth > 0 ? twipsToPixels(std::max(0, s_.minWidth - FrameWidth)) : 0,
                            s_.minHeight > 0 ? twipsToPixels(std::max(0, s_.minHeight - FrameHeight)) : 0);
    placeWindow();
    if (!s_.icon.empty()) window_->setWindowIcon(QIcon(qs(s_.icon)));
    QPalette pal = window_->palette();
    // A system colour takes the application palette's window colour; any other is used as set.
    pal.setColor(QPalette::Window, isSystemColor(s_.backColor) ? QApplication::palette().color(QPalette::Window)
                                                                : qcolor(s_.backColor));
    window_->setPalette(pal);
    if (s_.mousePointer == 11) window_->setCursor(Qt::WaitCursor);
}

int titleBarWidthPx(const QString& title) {
    // Desktops draw the title bold, at most a little larger than the
    // application's face, beside an icon and up to three buttons.
    constexpr int kIconAndButtons = 140;
    // Without a widget application the width is estimated from the title's length: characters
    // times DesignCharWidth times 1.2, plus 140.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return int(double(title.size()) * DesignCharWidth * 1.2) + kIconAndButtons;
    QFont f = QApplication::font();
    f.setBold(true);
    if (f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() * 1.1);
    return QFontMetrics(f).horizontalAdvance(title) + kIconAndButtons;
}

int Form::CaptionWidth() const { return pixelsToTwips(titleBarWidthPx(qs(s_.caption)) + 1); }

int Form::TextWidth(const std::string& text) const {
    // Grid layouts measure the same few texts for every voucher they load: the
    // measures are kept per font and text.
    return pixelsToTwips(detail::textWidthPx(window_ ? window_->font() : QApplication::font(), text));
}

int Form::TextHeight(const std::string&) const {
    // The text is ignored: the height is one line in the window's font, or the application's font
    // when there is no window.
    return pixelsToTwips(detail::fontHeightPx(window_ ? window_->font() : QApplication::font()));
}

void Form::Refresh() {
    ensureLoaded();
    if (window_) window_->repaint();
}

QWidget* Form::existingWidget() const { return window_; }

QWidget* Form::widget() {
    ensureLoaded();
    if (window_) return window_;
    window_ = new FormWindow(this);
    // The window's own state is pushed before any control widget is made on it.
    syncWindow();
    // Containers first, so every control lands on its container's surface.
    std::function<void(Control*)> make = [&](Control* c) {
        if (c->widget_) return;
        QWidget* parent = window_;
        if (Control* box = c->c_.container) {
            make(box);
            parent = box->containerWidget(c->c_.page);
        }
        c->makeWidget(parent);
    };
    // A copy is walked, so controls added while widgets are made cannot invalidate the loop;
    // setContainer forbids loops, so the recursion ends.
    for (Control* c : std::vector<Control*>(controls_)) make(c);
    applyTabOrder();
    return window_;
}

void Form::realize(Control& c) {
    // Only a control added after the window exists needs this; the form's widget() builds the
    // rest.
    if (!window_ || c.widget_) return;
    QWidget* parent = window_;
    if (Control* box = c.c_.container) parent = box->containerWidget(c.c_.page);
    c.makeWidget(parent);
    applyTabOrder();
}

// --- arrays ------------------------------------------------------------------------

ControlArrayBase::ControlArrayBase(Form* form, std::string name) : form_(form), name_(std::move(name)) {
    if (form_) form_->addArray(this);
}
ControlArrayBase::~ControlArrayBase() {
    if (form_) form_->removeArray(this);
}
void ControlArrayBase::touch() const {
    if (form_) form_->ensureLoaded();
}
void ControlArrayBase::realize(Control& c) {
    if (form_) form_->realize(c);
}

}  // namespace ui
