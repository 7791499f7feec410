// Rive ro Zudov: the main window opens and the program runs until it closes.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "platform/runtime/process.h"
#include "platform/ui/system.h"
#include "runform/frmReparto.h"

int main(int argc, char** argv) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    if (!(display && *display) && !(wayland && *wayland) && !(qpa && *qpa)) {
        std::fprintf(stderr,
                     "No display is available, so the window of Rive ro Zudov cannot open.\n"
                     "Start it from a desktop session, or under a virtual display: xvfb-run -a rive-ro-zudov\n");
        return 1;
    }
    QApplication app(argc, argv);
    vbrt::setCommandLine(argc, argv);
    ui::installDoEventsHook();
    FrmReparto().Show();
    return QApplication::exec();
}
