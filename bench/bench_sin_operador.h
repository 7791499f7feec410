#pragma once
// For benchmarks no box may be shown: one would stop the measure.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ui/answerer.h"

namespace benchsupport {

class SinOperador : public ui::Answerer {
public:
    int msgBox(const std::string& prompt, int, const std::string&) override {
        std::fprintf(stderr, "unexpected message: %s\n", prompt.c_str());
        std::abort();
    }
    std::string inputBox(const std::string&, const std::string&, const std::string&) override { return {}; }
    void showModal(ui::Form&) override {}
    ui::Menu* popupMenu(ui::Menu&) override { return nullptr; }
};

}  // namespace benchsupport
