#pragma once
// Notices held back while an operation decides whether they still concern the
// operator. While a HeldNotices lives, a message box that only informs (the OK
// button alone, and no error's critical icon) is kept instead of shown; drop() forgets the kept ones, and
// the end of the HeldNotices puts the former answerer back and then shows what
// is still kept, in its order (nothing is lost unless it was dropped).
// Anything that asks the operator (other buttons, input boxes, modal forms,
// menus) goes through at once.
#include <string>
#include <vector>

#include "platform/ui/answerer.h"

namespace ui {

class HeldNotices : private Answerer {
public:
    HeldNotices();
    ~HeldNotices() override;
    HeldNotices(const HeldNotices&) = delete;
    HeldNotices& operator=(const HeldNotices&) = delete;

    void drop();

private:
    struct Notice {
        std::string prompt;
        int buttons;
        std::string title;
        std::string detail;
    };
    int msgBox(const std::string& prompt, int buttons, const std::string& title) override;
    int msgBoxDetail(const std::string& prompt, int buttons, const std::string& title,
                     const std::string& detail) override;
    std::string inputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) override;
    void showModal(Form& form) override;
    Menu* popupMenu(Menu& menu) override;

    Answerer& former_;   // the answerer in place before: kept notices and questions go to it
    Answerer* restore_;  // what setAnswerer puts back (nullptr: the desktop's)
    std::vector<Notice> held_;
};

}  // namespace ui
