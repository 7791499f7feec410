// Rive ro Zudov: the main window opens and the program runs until it closes.
#include <cstdio>

#include "platform/runtime/locale.h"
#include "platform/runtime/process.h"
#include "platform/ui/system.h"
#include "runform/frmReparto.h"

int main(int argc, char** argv) {
    vbrt::keepFreedMemory();
    // The toolkit aborts when it cannot open its display or find its platform:
    // say why and end first.
    if (const std::string problem = ui::displayProblem(); !problem.empty()) {
        std::fprintf(stderr,
                     "rive-ro-zudov: %s, so its window cannot open.\n"
                     "Start it from a desktop session, or under a virtual display: xvfb-run -a rive-ro-zudov\n"
                     "(xvfb-run comes with the Debian package xvfb: apt-get install xvfb, as root or through sudo).\n",
                     problem.c_str());
        return 1;
    }
    // Numbers are read and written with the operator's decimal separator and
    // amounts with the locale's currency digits; dates stay day first.
    vbrt::setLocale(vbrt::Locale::fromSystem());
    // The data folder is settled (made absolute, created) before anything can
    // change the current folder.
    vbrt::dataDir();
    return ui::runApplication(argc, argv, [] { FrmReparto().Show(); });
}
