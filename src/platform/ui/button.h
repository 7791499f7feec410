#pragma once
// Command button, check box and option button.
#include "platform/ui/control.h"

namespace ui {

constexpr int vbUnchecked = 0, vbChecked = 1, vbGrayed = 2;

struct CommandButtonState {
    std::string caption;
    bool isDefault = false, isCancel = false;
};

struct CheckBoxState {
    std::string caption;
    int value = 0;
};

struct OptionButtonState {
    std::string caption;
    bool value = false;
};

class CommandButton : public ControlWith<CommandButton, CommandButtonState> {
public:
    CommandButton(Form* form, std::string name, int index = -1);
    const char* TypeName() const override { return "CommandButton"; }

    std::string Caption() const;
    void setCaption(std::string v);
    // Enter presses the default button unless another button has the focus.
    bool Default() const;
    void setDefault(bool v);   // clears the flag on the form's other buttons
    // Esc presses the cancel button.
    bool Cancel() const;
    void setCancel(bool v);
    // Setting true presses the button (raises Click).
    void setValue(bool v);

    std::function<void()> Click;

protected:
    QWidget* createWidget(QWidget* parent) override;
    void syncWidget() override;
    bool handleKey(int keyCode, int shift, int keyAscii) override;
};

class CheckBox : public ControlWith<CheckBox, CheckBoxState> {
public:
    CheckBox(Form* form, std::string name, int index = -1);
    const char* TypeName() const override { return "CheckBox"; }

    std::string Caption() const;
    void setCaption(std::string v);
    // vbUnchecked, vbChecked or vbGrayed; setting a new value raises Click.
    int Value() const;
    void setValue(int v);

    std::function<void()> Click;

protected:
    QWidget* createWidget(QWidget* parent) override;
    void syncWidget() override;

private:
    bool syncing_ = false;
};

// One option of a group: the options sharing a container (form, frame, tab page).
class OptionButton : public ControlWith<OptionButton, OptionButtonState> {
public:
    OptionButton(Form* form, std::string name, int index = -1);
    const char* TypeName() const override { return "OptionButton"; }

    std::string Caption() const;
    void setCaption(std::string v);
    bool Value() const;
    // Setting true clears the others of the group and raises Click.
    void setValue(bool v);

    std::function<void()> Click;

protected:
    QWidget* createWidget(QWidget* parent) override;
    void syncWidget() override;

private:
    bool syncing_ = false;
};

}  // namespace ui
