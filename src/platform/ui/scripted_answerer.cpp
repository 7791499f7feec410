/*
 * Stands in for the operator in tests. The constructor installs the answerer and keeps the one it
 * replaces, and the destructor puts that one back. Each prompt method first appends a Shown
 * record, then asks take for the front queued Entry, which must be of the prompt's kind. A
 * missing, mismatched or unusable answer goes to Unanswered. That throws by default, so the
 * fallback values returned after it matter only to a test that replaced it.
 */
#include "platform/ui/scripted_answerer.h"

#include <algorithm>

#include "platform/ui/form.h"
#include "platform/ui/menu.h"

namespace ui {

namespace {
const char* kindName(ScriptedAnswerer::Kind k) {
    switch (k) {
    case ScriptedAnswerer::Kind::Message: return "message box";
    case ScriptedAnswerer::Kind::Input: return "input box";
    case ScriptedAnswerer::Kind::Modal: return "modal form";
    case ScriptedAnswerer::Kind::Menu: return "popup menu";
    }
    return "?";
}
}  // namespace

// setAnswerer hands back the answerer it replaces; the destructor restores it.
ScriptedAnswerer::ScriptedAnswerer() {
    previous_ = setAnswerer(this);
    Unanswered = [](const std::string& what) { throw UnansweredPrompt(what); };
}

// The previous answerer is restored before Unused is called, so it is back even if Unused throws.
// With answer(6) and input("12") left, Unused gets "2 scripted answer(s) never asked for: message
// box 6 input box \"12\"".
ScriptedAnswerer::~ScriptedAnswerer() {
    setAnswerer(previous_);
    if (queue_.empty() || !Unused) return;
    std::string what = std::to_string(queue_.size()) + " scripted answer(s) never asked for:";
    for (const Entry& e : queue_) {
        what += std::string(" ") + kindName(e.kind);
        if (e.kind == Kind::Message) what += " " + std::to_string(e.code);
        else if (!e.text.empty()) what += " \"" + e.text + "\"";
    }
    Unused(what);
}

ScriptedAnswerer& ScriptedAnswerer::answer(int code) {
    queue_.push_back({Kind::Message, code, false, {}, {}});
    return *this;
}
ScriptedAnswerer& ScriptedAnswerer::input(std::string text) {
    queue_.push_back({Kind::Input, 0, false, std::move(text), {}});
    return *this;
}
ScriptedAnswerer& ScriptedAnswerer::cancelInput() {
    queue_.push_back({Kind::Input, 0, true, {}, {}});
    return *this;
}
ScriptedAnswerer& ScriptedAnswerer::modal(std::function<void(Form&)> action) {
    queue_.push_back({Kind::Modal, 0, false, {}, std::move(action)});
    return *this;
}
ScriptedAnswerer& ScriptedAnswerer::menu(std::string item) {
    queue_.push_back({Kind::Menu, 0, false, std::move(item), {}});
    return *this;
}

// On an empty queue or a kind mismatch, the front entry is left in place, so a later prompt of the
// right kind can still use it.
bool ScriptedAnswerer::take(Kind kind, const std::string& what, Entry& out) {
    if (queue_.empty()) {
        Unanswered(std::string("no scripted answer for the ") + kindName(kind) + ": " + what);
        return false;
    }
    if (queue_.front().kind != kind) {
        Unanswered(std::string("the script expected a ") + kindName(queue_.front().kind) + " but a " + kindName(kind) +
                   " was shown: " + what);
        return false;
    }
    out = std::move(queue_.front());
    queue_.pop_front();
    return true;
}

// msgBox has just appended this prompt's Shown record, so back() is that record; the detail is
// added after the answer is chosen.
int ScriptedAnswerer::msgBoxDetail(const std::string& prompt, int buttons, const std::string& title,
                                   const std::string& detail) {
    const int r = msgBox(prompt, buttons, title);
    shown.back().detail = detail;
    return r;
}

int ScriptedAnswerer::msgBox(const std::string& prompt, int buttons, const std::string& title) {
    shown.push_back({Kind::Message, prompt, title, buttons, {}, {}});
    Entry e;
    // Without a usable entry, the escape answer is returned when it is nonzero, else the first
    // offered button.
    if (!take(Kind::Message, "\"" + prompt + "\" (" + title + ")", e)) return escapeAnswer(buttons) ? escapeAnswer(buttons) : buttonsOf(buttons)[0];
    const auto offered = buttonsOf(buttons);
    // A scripted code that is not among the offered buttons is refused: the first offered button
    // is returned and the record's answer stays empty.
    if (std::find(offered.begin(), offered.end(), e.code) == offered.end()) {
        Unanswered("answer " + std::to_string(e.code) + " is not a button of the message box \"" + prompt + "\"");
        return offered[0];
    }
    shown.back().answer = std::to_string(e.code);
    return e.code;
}

std::string ScriptedAnswerer::inputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) {
    shown.push_back({Kind::Input, prompt, title, 0, {}, {}});
    Entry e;
    if (!take(Kind::Input, "\"" + prompt + "\" (" + title + "), default \"" + defaultText + "\"", e)) return {};
    // A cancel and an answer of "" both reach the caller as an empty string.
    shown.back().answer = e.cancel ? std::string() : e.text;
    return shown.back().answer;
}

void ScriptedAnswerer::showModal(Form& form) {
    shown.push_back({Kind::Modal, form.Name(), form.Caption(), 0, {}, {}});
    Entry e;
    // The action is run only when one was queued; it must hide or unload the form to end the modal
    // show.
    if (take(Kind::Modal, form.Name(), e) && e.action) e.action(form);
    // A form still shown is hidden here so the modal show ends before the failure is reported.
    if (form.Loaded() && form.Visible()) {
        form.Hide();
        Unanswered("the modal form " + form.Name() + " was still shown after the scripted operator acted");
    }
}

Menu* ScriptedAnswerer::popupMenu(Menu& menu) {
    shown.push_back({Kind::Menu, menu.Name(), menu.Caption(), 0, {}, {}});
    Entry e;
    // An empty item text dismisses the menu, and the record's answer stays empty.
    if (!take(Kind::Menu, menu.Name(), e) || e.text.empty()) return nullptr;
    Menu* item = menu.find(e.text);
    if (!item) {
        Unanswered("the popup menu " + menu.Name() + " has no item \"" + e.text + "\"");
        return nullptr;
    }
    // A disabled item cannot be chosen, as an operator could not click it.
    if (!item->Enabled()) {
        Unanswered("the item \"" + e.text + "\" of the popup menu " + menu.Name() + " is disabled");
        return nullptr;
    }
    // The item's Name is logged even when the script named it by caption.
    shown.back().answer = item->Name();
    return item;
}

}  // namespace ui
