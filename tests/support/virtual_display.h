#pragma once
// A real X server (Xvfb) with a window manager (openbox) for the tests that
// must see the screen as the operator sees it: the toolkit's headless
// platform draws nothing anywhere, and only a real server maps, exposes and
// covers windows. The test's child processes run on it (QT_QPA_PLATFORM=xcb,
// DISPLAY). Where Xvfb, openbox, xprop, xwininfo or xdotool is missing, or a server
// does not start, the display says why instead, and the test skips with that
// reason (a failure where CI is set, support/run/corre_pruebas.h).
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class PantallaVirtual {
public:
    // Starts the server, on a display number nobody uses, and the window
    // manager, and waits until both answer.
    PantallaVirtual();
    // Ends both, also when the test failed.
    ~PantallaVirtual();
    PantallaVirtual(const PantallaVirtual&) = delete;
    PantallaVirtual& operator=(const PantallaVirtual&) = delete;

    // Why there is no display ("" when there is one).
    const std::string& falta() const { return falta_; }
    // ":57", say.
    const std::string& display() const { return display_; }
    // The variables a child process that shows its windows there gets
    // (DISPLAY, QT_QPA_PLATFORM, and the memory checks' options the desktop's
    // own libraries need).
    std::vector<std::string> variables() const;
    // Where each window the process `pid` shows there lies on the screen, as
    // the server places it (its client area, without a frame).
    struct Lugar {
        int x = 0, y = 0, ancho = 0, alto = 0;
    };
    std::vector<Lugar> ventanasDe(pid_t pid) const;
    // A command's standard output, run with this display (an X tool's).
    std::string salida(const std::string& comando) const;

private:

    std::filesystem::path carpeta_;  // the window manager's settings
    std::string falta_, display_;
    pid_t servidor_ = -1, gestor_ = -1;
};

// Waits (a minute at most) until `hay` holds: what the server shows comes
// when the server, the window manager and the child get to it.
template <class F>
bool esperaQue(F hay) {
    for (int i = 0; i < 600; ++i) {
        if (hay()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return hay();
}

}  // namespace testsupport
