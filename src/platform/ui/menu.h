#pragma once
// Menus shown as popup menus (Form::PopupMenu). A menu's items are the menus
// whose container is it (setContainer), in design order; a caption of "-" is a
// separator. Menus have no window of their own: the popup is built when shown.
#include <vector>

#include "platform/ui/control.h"

namespace ui {

struct MenuState {
    std::string caption;
    bool checked = false;
};

class Menu : public ControlWith<Menu, MenuState> {
public:
    Menu(Form* form, std::string name, int index = -1);
    const char* TypeName() const override { return "Menu"; }
    bool canHoldFocus() const override { return false; }

    std::string Caption() const;
    void setCaption(std::string v);
    bool Checked() const;
    void setChecked(bool v);
    bool isSeparator() const { return s_.caption == "-"; }

    // The items of this menu, in design order.
    std::vector<Menu*> items() const;
    // The item (at any depth) with this name or caption (case-blind, "&" ignored); nullptr when none.
    Menu* find(const std::string& nameOrCaption) const;

    std::function<void()> Click;

protected:
    QWidget* createWidget(QWidget*) override { return nullptr; }
};

}  // namespace ui
