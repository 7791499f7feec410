#pragma once
// The base of every control of a form.
//
// How the desktop layer is used:
// - A control is a plain object holding its properties; it works whether or not
//   its form is shown. The Qt widget behind it is made only when the form's
//   window is made (Form::Show, or widget() for the layer's own use), and every
//   property set afterwards is pushed to it; what the operator types or ticks is
//   read back into the object.
// - Properties are read with Name() and written with setName(value), after the
//   names the forms of the system use (Text/setText, ListIndex/setListIndex…).
//   Reading or writing any property loads the form first when it is not loaded.
// - Events are std::function members named after the event (Click, Change,
//   KeyDown…), set by the form that owns the control; an empty one is not
//   raised. Arguments the handler may change are references (KeyCode, KeyAscii,
//   Cancel). Events of control arrays are wired per element (ControlArray::
//   Created) and the handler knows the element's Index().
// - Lengths are twips, colours 0x00BBGGRR (units.h), key codes as in keys.h.
// - Invalid indexes and requests the control cannot honour raise vbrt::Error with
//   the number a handler tests (5 for a focus request that cannot be met, 380 for
//   an invalid property value, 35600-35603 for the list collections).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

class QWidget;
class QObject;

namespace ui {

class Form;
class ControlFilter;

// Names, keys and data fields compare without regard to case.
bool equalsNoCase(const std::string& a, const std::string& b);

class Control {
public:
    Control(Form* form, std::string name, int index = -1);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& Name() const { return name_; }
    int Index() const { return index_; }            // -1 when not part of a control array
    virtual const char* TypeName() const = 0;       // "TextBox", "CheckBox", "ListView"…
    Form* Parent() const { return form_; }

    bool Enabled() const;
    void setEnabled(bool v);
    // The logical flag: stays true for a control on a tab page that is not selected.
    bool Visible() const;
    void setVisible(bool v);

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void setLeft(int twips);
    void setTop(int twips);
    void setWidth(int twips);
    void setHeight(int twips);
    // Height < 0 keeps the height.
    void Move(int left, int top, int width, int height = -1);

    uint32_t ForeColor() const;
    uint32_t BackColor() const;
    void setForeColor(uint32_t c);
    void setBackColor(uint32_t c);

    bool FontBold() const;
    bool FontItalic() const;
    double FontSize() const;
    void setFontBold(bool v);
    void setFontItalic(bool v);
    void setFontSize(double points);

    int TabIndex() const;
    void setTabIndex(int i);  // the others move up or down so the order stays unique
    bool TabStop() const;
    void setTabStop(bool v);

    const std::string& Tag() const;
    void setTag(std::string v);
    const std::string& ToolTipText() const;
    void setToolTipText(std::string v);
    const std::string& DataField() const;
    void setDataField(std::string v);
    bool CausesValidation() const;
    void setCausesValidation(bool v);

    // Places the control inside a frame, picture box or tab page (page = tab index).
    void setContainer(Control* container, int page = -1);
    Control* Container() const;
    int ContainerPage() const;

    // Raises error 5 when the control cannot take the focus: its form is not
    // shown, or it (or a container) is hidden or disabled.
    void SetFocus();
    bool HasFocus() const;
    void Refresh();

    // Whether the control and all its containers are enabled and visible.
    bool effectivelyEnabled() const;
    bool effectivelyVisible() const;
    // Whether the control can hold the focus at all (labels, frames cannot).
    virtual bool canHoldFocus() const { return true; }

    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
    std::function<void(bool& cancel)> Validate;
    std::function<void(int& keyCode, int shift)> KeyDown;
    std::function<void(int& keyCode, int shift)> KeyUp;
    std::function<void(int& keyAscii)> KeyPress;
    std::function<void(int button, int shift, int x, int y)> MouseDown;
    std::function<void(int button, int shift, int x, int y)> MouseUp;

    // The Qt widget, made (with the form's window) when missing. For the layer's own use.
    QWidget* widget();
    // The widget when it exists, else nullptr.
    QWidget* existingWidget() const;

protected:
    // Loads the form when it is not loaded (every property access does this).
    void touch() const;
    bool designing() const;

    virtual QWidget* createWidget(QWidget* parent) = 0;
    // Pushes the whole state to the widget (after creating it and after a reload).
    virtual void syncWidget();
    // The widget that takes the focus and the keys (a child for some controls).
    virtual QWidget* inputWidget() const;
    // The widget the mouse events are read from (an item view's viewport).
    virtual QWidget* mouseWidget() const;
    // Design values: kept after the form's design step, restored when it reloads.
    virtual void saveDesign();
    virtual void restoreDesign();
    // For a control-array element loaded at run time: copy the properties of another.
    virtual void copyStateFrom(const Control& other);
    // The widget contained controls are placed on (frames, pictures, tab pages).
    virtual QWidget* containerWidget(int page);
    // Called before the operator's key or mouse press reaches the widget: a view
    // refreshed later (after a batch of changes) is brought up to date first.
    virtual void beforeInput() {}
    // Called after the widget is gone (form unloaded).
    virtual void widgetDestroyed() {}
    // A key the operator pressed on the control that the form did not take;
    // return true when the control handled it itself.
    virtual bool handleKey(int keyCode, int shift, int keyAscii);

    // The context object of the widget's signal connections: they end with the widget.
    QObject* filterObject() const;
    void applyCommon();
    void applyGeometry();
    void applyColors(QWidget* w, bool buttonLike);
    void applyFont(QWidget* w);

    struct Common {
        bool enabled = true, visible = true, tabStop = true, causesValidation = true;
        int left = 0, top = 0, width = 1215, height = 375;
        uint32_t foreColor = 0x80000008u, backColor = 0x80000005u;
        bool fontBold = false, fontItalic = false;
        double fontSize = 8.25;
        std::string tag, toolTip, dataField;
        Control* container = nullptr;
        int page = -1;
    };
    Common c_, cDesign_;

private:
    friend class Form;
    friend class ControlFilter;
    template <class T> friend class ControlArray;
    void makeWidget(QWidget* parent);
    void dropWidget();

    Form* form_;
    std::string name_;
    int index_;
    QWidget* widget_ = nullptr;  // owned by the form's window
    ControlFilter* filter_ = nullptr;
};

// Helper for concrete controls: keeps the control's own state in one struct so
// design values and run-time copies follow automatically.
template <class Derived, class State>
class ControlWith : public Control {
public:
    using Control::Control;

protected:
    void saveDesign() override {
        Control::saveDesign();
        design_ = s_;
    }
    void restoreDesign() override {
        Control::restoreDesign();
        s_ = design_;
    }
    void copyStateFrom(const Control& other) override {
        Control::copyStateFrom(other);
        s_ = static_cast<const Derived&>(other).s_;
    }
    State s_, design_;
};

// A view's rebuild asked for by many changes in a row (rows added one by one)
// and made once, on the next turn of the event loop. Its owner may be
// destroyed (its form released) before then: the call is then not made.
class RebuildLater {
public:
    // Queues `run` on `context` unless a call is queued already.
    template <class F>
    void ask(QObject* context, F&& run) {
        if (!queued_) queue(context, std::function<void()>(std::forward<F>(run)));
    }
    // The queued call went with its context (the widget was destroyed).
    void dropped() { queued_ = false; }

private:
    void queue(QObject* context, std::function<void()> run);
    bool queued_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // expires with the owner
};

}  // namespace ui
