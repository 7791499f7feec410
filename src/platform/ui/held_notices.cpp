#include "platform/ui/held_notices.h"

namespace ui {

HeldNotices::HeldNotices() : former_(answerer()), restore_(setAnswerer(this)) {}

HeldNotices::~HeldNotices() {
    setAnswerer(restore_);
    try {
        for (const auto& n : held_) former_.msgBoxDetail(n.prompt, n.buttons, n.title, n.detail);
    } catch (...) {
        // A notice that cannot be shown is not worth ending the program for.
    }
}

void HeldNotices::drop() { held_.clear(); }

int HeldNotices::msgBox(const std::string& prompt, int buttons, const std::string& title) {
    return msgBoxDetail(prompt, buttons, title, std::string());
}

// An error (the critical icon) is no notice to weigh later: it may be the
// last thing the operator sees before the program ends.
int HeldNotices::msgBoxDetail(const std::string& prompt, int buttons, const std::string& title,
                              const std::string& detail) {
    if ((buttons & 7) != vbOKOnly || (buttons & 0x70) == vbCritical)
        return former_.msgBoxDetail(prompt, buttons, title, detail);
    held_.push_back({prompt, buttons, title, detail});
    return vbOK;
}

std::string HeldNotices::inputBox(const std::string& prompt, const std::string& title,
                                  const std::string& defaultText) {
    return former_.inputBox(prompt, title, defaultText);
}

void HeldNotices::showModal(Form& form) { former_.showModal(form); }

Menu* HeldNotices::popupMenu(Menu& menu) { return former_.popupMenu(menu); }

}  // namespace ui
