// Rive ro Zudov: the main window opens and the program runs until it closes.
#include <cstdio>

#include "platform/runtime/locale.h"
#include "platform/ui/system.h"
#include "runform/frmReparto.h"

int main(int argc, char** argv) {
    if (!ui::displayAvailable()) {
        std::fprintf(stderr,
                     "No display is available, so the window of Rive ro Zudov cannot open.\n"
                     "Start it from a desktop session, or under a virtual display: xvfb-run -a rive-ro-zudov\n");
        return 1;
    }
    // Numbers are read and written with the operator's decimal separator and
    // amounts with the locale's currency digits; dates stay day first.
    vbrt::setLocale(vbrt::Locale::fromSystem());
    return ui::runApplication(argc, argv, [] { FrmReparto().Show(); });
}
