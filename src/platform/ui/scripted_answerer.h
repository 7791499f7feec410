#pragma once
// An answerer for tests: answers come from a queue the test fills in the order
// the program asks, and every box, input box, modal form and menu shown is
// logged. A question with no queued answer (or with an answer of the wrong kind)
// is reported through Unanswered — by default it throws UnansweredPrompt, so a
// test fails with the prompt in the message instead of blocking.
//
//   ui::ScriptedAnswerer op;                  // installs itself, restores on destruction
//   op.answer(ui::vbYes);                     // next message box: Yes
//   op.input("12");                           // next input box: types 12, OK
//   op.modal([](ui::Form& f) { ... });        // next modal form: act, then hide it
//   op.menu("SelectALL");                     // next popup menu: choose that item
//   ... run the code ...
//   EXPECT_TRUE(op.done());
//   EXPECT_EQ(op.shown[0].prompt, "...");
//
// Answers still queued when the answerer ends are reported through Unused.
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/answerer.h"

namespace ui {

struct UnansweredPrompt : std::logic_error {
    using std::logic_error::logic_error;
};

class ScriptedAnswerer : public Answerer {
public:
    enum class Kind { Message, Input, Modal, Menu };

    struct Shown {
        Kind kind;
        std::string prompt;  // message or input prompt; form name; menu name
        std::string title;   // box title; form caption
        int buttons = 0;     // message box flags
        std::string answer;  // what the script answered, as text
        std::string detail;  // a message box's detail: the whole of what its prompt names in short
    };

    ScriptedAnswerer();
    ~ScriptedAnswerer() override;

    // The next message box gets this answer (vbOK … vbNo).
    ScriptedAnswerer& answer(int code);
    // The next input box gets this text (OK).
    ScriptedAnswerer& input(std::string text);
    // The next input box is cancelled.
    ScriptedAnswerer& cancelInput();
    // The next modal form is handed to the operator's action, which must end the
    // modal show (hide or unload the form, e.g. by clicking a button).
    ScriptedAnswerer& modal(std::function<void(Form&)> action);
    // The next popup menu: the item with this name or caption (case-blind), or
    // "" to dismiss the menu.
    ScriptedAnswerer& menu(std::string item);

    // Every answer was used.
    bool done() const { return queue_.empty(); }
    // Drops the answers still queued (a test that has told them as unused
    // starts its next case afresh).
    void dropPending() { queue_.clear(); }
    size_t pending() const { return queue_.size(); }

    std::vector<Shown> shown;
    // Reports a question the script had no answer for; the default throws.
    std::function<void(const std::string& what)> Unanswered;
    // Told, when an answerer ends with answers nobody asked for, what they were:
    // a test that scripts an answer expects the question. Test mains set it.
    static inline std::function<void(const std::string& what)> Unused;

    int msgBox(const std::string& prompt, int buttons, const std::string& title) override;
    int msgBoxDetail(const std::string& prompt, int buttons, const std::string& title,
                     const std::string& detail) override;
    std::string inputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText) override;
    void showModal(Form& form) override;
    Menu* popupMenu(Menu& menu) override;

private:
    struct Entry {
        Kind kind;
        int code = 0;
        bool cancel = false;
        std::string text;
        std::function<void(Form&)> action;
    };
    bool take(Kind kind, const std::string& what, Entry& out);

    std::deque<Entry> queue_;
    Answerer* previous_ = nullptr;
};

}  // namespace ui
