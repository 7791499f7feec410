// Rive ro Zudov: the main window opens and the program runs until it closes.
#include <cstdio>

#include "platform/ui/system.h"
#include "runform/frmReparto.h"

int main(int argc, char** argv) {
    if (!ui::displayAvailable()) {
        std::fprintf(stderr,
                     "No display is available, so the window of Rive ro Zudov cannot open.\n"
                     "Start it from a desktop session, or under a virtual display: xvfb-run -a rive-ro-zudov\n");
        return 1;
    }
    return ui::runApplication(argc, argv, [] { FrmReparto().Show(); });
}
