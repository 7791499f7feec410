#pragma once
// Message boxes, input boxes, modal forms and popup menus: everything that waits
// for the operator goes through one replaceable answerer. The program uses the
// desktop's (QtAnswerer); a test installs a ScriptedAnswerer with the operator's
// answers, so no test ever waits on a modal loop.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class Form;
class Menu;

// Button sets, icons and default button of a message box (add them up).
constexpr int vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4,
              vbRetryCancel = 5;
constexpr int vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64;
constexpr int vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512;
constexpr int vbApplicationModal = 0, vbSystemModal = 4096;
// Answers.
constexpr int vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7;

class Answerer {
public:
    virtual ~Answerer() = default;
    // `title` is never empty here: MsgBox puts the application's title in.
    virtual int msgBox(const std::string& prompt, int buttons, const std::string& title) = 0;
    // A box whose prompt names a long text in short, with the whole text as
    // its detail for the operator to read; an answerer that has no place for
    // a detail shows the prompt alone.
    virtual int msgBoxDetail(const std::string& prompt, int buttons, const std::string& title,
                             const std::string& detail) {
        (void)detail;
        return msgBox(prompt, buttons, title);
    }
    // The text typed; "" when cancelled.
    virtual std::string inputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultText) = 0;
    // Called with the form loaded and shown; returns when the form is hidden or unloaded.
    virtual void showModal(Form& form) = 0;
    // The chosen item, or nullptr when the menu was dismissed. The caller raises its Click.
    virtual Menu* popupMenu(Menu& menu) = 0;
};

// Run right before a message box, an input box, a modal form or a popup menu
// is put up, whichever answerer answers it. A box blocks every other window,
// and the toolkit drops a close the window system asks of a blocked window: a
// form that lets window events run while it works (a run's save) sets this to
// let them run once more, so that a close asked meanwhile and still waiting
// reaches the form before the box. Empty: nothing runs. Gives the one before.
std::function<void()> setBeforePrompt(std::function<void()> hook);
// Runs it (the form and the menu call it; MsgBox and InputBox do themselves).
// A prompt put up by the hook itself runs it no deeper.
void beforePrompt();

// Replaces the answerer; returns the one in place before. nullptr puts back the desktop's.
Answerer* setAnswerer(Answerer* answerer);
Answerer& answerer();

// The application's title, used by boxes that have none of their own.
const std::string& applicationTitle();
void setApplicationTitle(std::string title);

// Shows a message box; returns vbOK … vbNo. Line breaks may be CR LF or CR alone.
int MsgBox(const std::string& prompt, int buttons = vbOKOnly, const std::string& title = {});
// The same with a detail: the whole of what the prompt names in short.
int MsgBox(const std::string& prompt, int buttons, const std::string& title, const std::string& detail);
// Asks for a text; "" when the operator cancels.
std::string InputBox(const std::string& prompt, const std::string& title = {},
                     const std::string& defaultText = {});

// The button set (flags & 7) as the answers it offers, e.g. {vbYes, vbNo}.
std::vector<int> buttonsOf(int flags);
// The answer Esc or the close box gives for a set; 0 when the box cannot be dismissed.
int escapeAnswer(int flags);
// The answer Enter gives for a set, after the default-button flags.
int defaultAnswer(int flags);
// The text with CR LF and lone CR turned into "\n".
std::string normalizeLineBreaks(const std::string& text);

// The desktop's answerer: real dialogs with the desktop's look.
class QtAnswerer : public Answerer {
public:
    int msgBox(const std::string& prompt, int buttons, const std::string& title) override;
    int msgBoxDetail(const std::string& prompt, int buttons, const std::string& title,
                     const std::string& detail) override;
    std::string inputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText) override;
    void showModal(Form& form) override;
    Menu* popupMenu(Menu& menu) override;
};

}  // namespace ui
