/*
 * Builds menu trees from the form's controls and runs popup menus. A menu's items are gathered on
 * each call from its parent's controls whose Container is that menu, in control order. find
 * searches those items depth-first by name or by caption with access-key marks removed. PopupMenu
 * asks the answerer which item was picked and raises that item's Click.
 */
#include "platform/ui/menu.h"

#include "platform/ui/answerer.h"
#include "platform/ui/form.h"

namespace ui {

Menu::Menu(Form* form, std::string name, int index) : ControlWith(form, std::move(name), index) {
    c_.tabStop = false;
}

std::string Menu::Caption() const { touch(); return s_.caption; }
void Menu::setCaption(std::string v) { touch(); s_.caption = std::move(v); }
bool Menu::Checked() const { touch(); return s_.checked; }
void Menu::setChecked(bool v) { touch(); s_.checked = v; }

std::vector<Menu*> Menu::items() const {
    std::vector<Menu*> r;
    if (!Parent()) return r;
    for (Control* c : Parent()->Controls())
        if (auto* m = dynamic_cast<Menu*>(c); m && m->Container() == this) r.push_back(m);
    return r;
}

namespace {
// A single "&" before another character is dropped, and "&&" keeps one "&": "&File" gives "File",
// "A&&B" gives "A&B". A trailing "&" stays.
std::string withoutAccessKeys(const std::string& s) {
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&' && i + 1 < s.size() && s[i + 1] != '&') continue;
        r += s[i];
    }
    return r;
}
}  // namespace

// Each item is tested before its own sub-items, and those before the next item, so the first match
// in that order wins.
Menu* Menu::find(const std::string& key) const {
    for (Menu* m : items()) {
        if (equalsNoCase(m->Name(), key) || equalsNoCase(withoutAccessKeys(m->Caption()), withoutAccessKeys(key)))
            return m;
        if (Menu* deeper = m->find(key)) return deeper;
    }
    return nullptr;
}

void Form::PopupMenu(Menu& menu) {
    ensureLoaded();
    menu.Caption();  // loads the form holding the menu
    beforePrompt();
    Menu* chosen = answerer().popupMenu(menu);
    // A null choice, or an item without a handler, raises nothing.
    if (chosen && chosen->Click) chosen->Click();
}

}  // namespace ui
