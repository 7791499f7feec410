#pragma once
// Forms: load on first touch, modal and modeless showing, hiding, unloading
// that keeps the form's own variables, key preview, default and cancel buttons.
//
// A form is a class derived from Form whose controls are members constructed
// with `this`, whose public variables are plain members, and whose design (the
// captions, positions and other design-time values) is set in design(), which
// runs once before the first load. Events (Load, Unload, KeyDown…) are
// std::function members, as for controls (see control.h).
//
//   class FrmDemo : public ui::Form {
//   public:
//       FrmDemo() : Form("FrmDemo") { CmdOk.Click = [this] { Hide(); }; }
//       ui::TextBox TxtName{this, "TxtName"};
//       ui::CommandButton CmdOk{this, "CmdOk"};
//       bool accepted = false;          // a public variable: survives Unload
//   protected:
//       void design() override { setCaption("Demo"); TxtName.Move(120, 120, 2400); }
//   };
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/errors.h"
#include "platform/ui/control.h"

class QWidget;
class QEventLoop;
class QSize;

namespace ui {

class CommandButton;
class Menu;
class FormWindow;
class ControlArrayBase;

constexpr int vbModeless = 0, vbModal = 1;

class Form {
public:
    explicit Form(std::string name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& Name() const { return name_; }

    bool Loaded() const { return loaded_; }
    // Shows the form (loading it first); a form already shown is brought to
    // the front and activated. A modal show returns when the form is hidden
    // or unloaded; it goes through the answerer, so tests script it.
    void Show(int modal = vbModeless);
    // Hides the form and ends a modal show; the form stays loaded.
    void Hide();
    // Whether the form is shown (the logical state, also while headless).
    bool Visible() const { return shown_; }

    const std::string& Caption() const;
    void setCaption(std::string v);
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void setLeft(int twips);
    void setTop(int twips);
    void setWidth(int twips);  // raises Resize
    void setHeight(int twips); // raises Resize
    void Move(int left, int top, int width = -1, int height = -1);
    // Width and Height are the window's outer size; the window's borders and
    // caption take this much of it (the design's allowance, whatever the
    // desktop draws), and the rest is the client area the controls sit on.
    static constexpr int FrameWidth = 130, FrameHeight = 410;
    // The smallest outer size the operator can give the window, twips (0 for
    // no limit); a main window keeps its design size as its least.
    void setMinimumSize(int widthTwips, int heightTwips);
    // The client area, twips.
    int ScaleWidth() const;
    int ScaleHeight() const;
    bool KeyPreview() const;
    void setKeyPreview(bool v);
    // 0 normal, 1 minimised, 2 maximised.
    int WindowState() const;
    void setWindowState(int v);
    // 0 default, 11 hourglass.
    int MousePointer() const;
    void setMousePointer(int v);
    // A picture file shown as the window's icon; "" for none.
    const std::string& Icon() const;
    void setIcon(std::string path);
    uint32_t BackColor() const;
    void setBackColor(uint32_t c);

    // The control that has (or last had) the focus; nullptr when none.
    Control* ActiveControl() const { return active_; }
    // Every control in design order (loads the form).
    std::vector<Control*> Controls();
    // A control by name (case-blind) and index; nullptr when there is none.
    Control* control(const std::string& name, int index = -1);
    // The control after (or before) `from` in tab order that can take the focus
    // now (visible, enabled, tab stop), wrapping round; nullptr when none.
    // From nullptr: the first (or last) one.
    Control* nextInTabOrder(const Control* from, bool backwards = false);
    // The default and cancel buttons (Enter and Esc), or nullptr.
    CommandButton* defaultButton() const;
    CommandButton* cancelButton() const;

    // The outer width, twips, at which the title bar shows the whole caption.
    int CaptionWidth() const;

    // The width of a text in the form's font, twips.
    int TextWidth(const std::string& text) const;
    int TextHeight(const std::string& text) const;

    // Shows a popup menu at the mouse position; returns after the chosen item's
    // Click ran (or the menu was dismissed). Goes through the answerer.
    void PopupMenu(Menu& menu);
    void Refresh();

    std::function<void()> Load;
    std::function<void(int& cancel)> Unload;
    std::function<void(int& cancel, int unloadMode)> QueryUnload;
    std::function<void()> Resize;
    std::function<void()> Activate;
    std::function<void(int& keyCode, int shift)> KeyDown;
    std::function<void(int& keyAscii)> KeyPress;

    // The window; made (with every control's widget) when missing. Layer use.
    QWidget* widget();
    QWidget* existingWidget() const;

protected:
    // Sets the design-time values of the form and its controls; runs once.
    virtual void design() {}

private:
    friend class Control;
    friend class ControlFilter;
    friend class FormWindow;
    friend class ControlArrayBase;
    friend void Load(Form&);
    friend void Unload(Form&);
    friend class QtAnswerer;
    friend class ScriptedAnswerer;

    void ensureLoaded();
    void doLoad();
    bool doUnload(int mode);
    void addControl(Control* c);
    void removeControl(Control* c);
    void addArray(ControlArrayBase* a);
    void removeArray(ControlArrayBase* a);
    void moveTabIndex(Control* c, int to);
    int tabIndexOf(const Control* c) const;
    void applyTabOrder();
    void focusMoved(Control* to);
    void focusFirst();
    bool dispatchKey(Control* target, int keyCode, int shift, int ascii, bool& replaced, int& newAscii);
    void windowResized(int w, int h);
    void windowClosing(bool& accept);
    void applyWindowState();
    void endModal();
    void syncWindow();
    void placeWindow();
    // A window the code has not placed opens centred over the one that opened it.
    void placeOverOpener(bool modal);
    QSize clientPixels() const;
    void runResize();
    void realize(Control& c);

    std::string name_;
    bool loaded_ = false, loading_ = false, designed_ = false, designing_ = false, shown_ = false;
    struct State {
        std::string caption;
        int left = 0, top = 0, width = 6000, height = 4000;
        bool keyPreview = false;
        int windowState = 0, mousePointer = 0;
        std::string icon;
        uint32_t backColor = 0x8000000Fu;
        int minWidth = 0, minHeight = 0;
    };
    State s_, design_;
    std::vector<Control*> controls_;   // design order
    std::vector<Control*> tabOrder_;   // TabIndex order
    std::vector<Control*> designTabOrder_;
    bool resizing_ = false;
    std::vector<ControlArrayBase*> arrays_;
    Control* active_ = nullptr;
    FormWindow* window_ = nullptr;
    QEventLoop* modalLoop_ = nullptr;
    bool inModal_ = false;
};

// Loads a form (runs its Load event); nothing happens when it is loaded already.
void Load(Form& form);
// Unloads a form: raises QueryUnload and Unload (either may cancel), destroys its
// window and puts the controls back to their design values. Public variables
// keep their values.
void Unload(Form& form);

// Runs `release` when the application ends, from its destructor, while the
// toolkit still stands: a form kept past the call that made it (a shared
// instance, a list of open windows) goes there, not after the application.
// The latest registered runs first; a release that fails is passed over.
// False (and nothing registered) when there is no application.
bool releaseAtApplicationEnd(std::function<void()> release);
// The same for a holder of the program's whole run (a form kept in a static,
// a list of open windows): `release` is registered once for `holder` in an
// application, however often a form is made there again.
void releaseHolderAtApplicationEnd(const void* holder, std::function<void()> release);
// The names of the forms alive now, oldest first.
std::vector<std::string> liveForms();

// The form kept in `slot` (a static holder), made when there is none; it goes
// with the application, never after it.
template <class F>
F& heldForm(std::unique_ptr<F>& slot) {
    if (!slot) {
        slot = std::make_unique<F>();
        releaseHolderAtApplicationEnd(&slot, [&slot] { slot.reset(); });
    }
    return *slot;
}

// The single shared instance of a form class, made on first use; release()
// makes the next use create a fresh one. It never outlives the application.
template <class F>
class DefaultInstance {
public:
    F& operator()() {
        if (!slot_->form) {
            slot_->form = std::make_unique<F>();
            // An instance that goes first (a local one) leaves nothing to release.
            if (!slot_->registered)
                slot_->registered = releaseAtApplicationEnd([held = std::weak_ptr<Slot>(slot_)] {
                    if (auto s = held.lock()) {
                        s->registered = false;
                        s->form.reset();
                    }
                });
        }
        return *slot_->form;
    }
    F* operator->() { return &(*this)(); }
    bool exists() const { return slot_->form != nullptr; }
    void release() { slot_->form.reset(); }

private:
    struct Slot {
        std::unique_ptr<F> form;
        bool registered = false;
    };
    std::shared_ptr<Slot> slot_ = std::make_shared<Slot>();
};

class ControlArrayBase {
public:
    ControlArrayBase(Form* form, std::string name);
    virtual ~ControlArrayBase();
    ControlArrayBase(const ControlArrayBase&) = delete;
    ControlArrayBase& operator=(const ControlArrayBase&) = delete;
    const std::string& Name() const { return name_; }

protected:
    friend class Form;
    virtual void dropRunTimeElements() = 0;
    virtual void markDesignElements() = 0;
    // Makes the widget of an element added while the form's window exists.
    void realize(Control& c);
    // Loads the form: elements are made by its design step.
    void touch() const;
    Form* form_;
    std::string name_;
};

// A control array: elements addressed by their designed index (gaps allowed).
template <class T>
class ControlArray : public ControlArrayBase {
public:
    ControlArray(Form* form, std::string name) : ControlArrayBase(form, std::move(name)) {}

    // Adds a designed element (in the form's design step or constructor).
    T& add(int index) {
        auto e = std::make_unique<T>(form_, name_, index);
        T& r = *e;
        elements_[index] = Element{std::move(e), false};
        if (Created) Created(r);
        realize(r);
        return r;
    }
    // The element; error 340 when it does not exist.
    T& operator()(int index) {
        touch();
        auto it = elements_.find(index);
        if (it == elements_.end())
            vbrt::raise(340, "El elemento " + std::to_string(index) + " de la matriz de controles '" +
                                 name_ + "' no existe");
        return *it->second.control;
    }
    bool exists(int index) const { touch(); return elements_.count(index) != 0; }
    int Count() const { touch(); return int(elements_.size()); }
    int LBound() const { touch(); return elements_.empty() ? 0 : elements_.begin()->first; }
    int UBound() const { touch(); return elements_.empty() ? -1 : elements_.rbegin()->first; }
    std::vector<int> indexes() const {
        touch();
        std::vector<int> r;
        for (auto& [i, e] : elements_) r.push_back(i);
        return r;
    }
    // Loads a new element at run time as a copy of the lowest one, hidden;
    // error 360 when it exists already.
    T& Load(int index) {
        touch();
        if (exists(index))
            vbrt::raise(360, "El objeto ya está cargado");
        if (elements_.empty()) vbrt::raise(340, "La matriz de controles '" + name_ + "' está vacía");
        T& first = *elements_.begin()->second.control;
        auto e = std::make_unique<T>(form_, name_, index);
        T& r = *e;
        static_cast<Control&>(r).copyStateFrom(first);
        r.setVisible(false);
        elements_[index] = Element{std::move(e), true};
        if (Created) Created(r);
        realize(r);
        return r;
    }
    // Removes an element loaded at run time; error 362 for a designed one.
    void Unload(int index) {
        auto& e = elements_.at(index);
        if (!e.runTime) vbrt::raise(362, "No se pueden descargar controles creados en tiempo de diseño");
        elements_.erase(index);
    }
    template <class Fn>
    void forEach(Fn fn) {
        touch();
        for (auto& [i, e] : elements_) fn(*e.control);
    }

    // Raised for every element made (designed or loaded): wire its events here.
    std::function<void(T&)> Created;

protected:
    void dropRunTimeElements() override {
        for (auto it = elements_.begin(); it != elements_.end();)
            it = it->second.runTime ? elements_.erase(it) : std::next(it);
    }
    void markDesignElements() override {
        for (auto& [i, e] : elements_) e.runTime = false;
    }

private:
    struct Element {
        std::unique_ptr<T> control;
        bool runTime = false;
    };
    std::map<int, Element> elements_;
};

// The index of the element whose DataField matches (case-blind); -1 when none.
template <class T>
int fieldIndex(ControlArray<T>& array, const std::string& dataField) {
    int found = -1;
    array.forEach([&](T& c) {
        if (found < 0 && equalsNoCase(c.DataField(), dataField)) found = c.Index();
    });
    return found;
}

}  // namespace ui
