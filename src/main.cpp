#include <cstdio>
#include <cstdlib>

#include "platform/runtime/version.h"

int main(int, char**) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    if (!(display && *display) && !(wayland && *wayland) && !(qpa && *qpa)) {
        std::fprintf(stderr,
                     "No display is available, so the window of Rive ro Zudov cannot open.\n"
                     "Start it from a desktop session, or under a virtual display: xvfb-run -a rive-ro-zudov\n");
        return 1;
    }
    auto v = vbrt::appVersion();
    std::printf("Rive ro Zudov %d.%d.%d\n", v.major, v.minor, v.revision);
    return 0;
}
