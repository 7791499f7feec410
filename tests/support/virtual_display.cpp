/*
 * Starts a private X display for tests. The constructor checks that the tools are installed, makes
 * a temporary folder, and starts Xvfb on a free display number that Xvfb reports through a pipe.
 * It then starts openbox on that display and waits until a window manager answers. Any failure
 * stops the constructor with its reason in falta_ and display_ empty. salida and ventanasDe run X
 * tools against the display, and the destructor stops both processes and removes the folder.
 */
#include "support/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

extern char** environ;

namespace testsupport {

namespace {

namespace fs = std::filesystem;

// The Debian package of each program the display needs.
const std::pair<const char*, const char*> kProgramas[] = {
    {"Xvfb", "xvfb"}, {"openbox", "openbox"}, {"xprop", "x11-utils"}, {"xwininfo", "x11-utils"},
    {"xdotool", "xdotool"}};

bool instalado(const std::string& programa) {
    return std::system(("command -v " + programa + " >/dev/null 2>&1").c_str()) == 0;
}

// Starts `argv` with the parent's environment plus `mas`, its output to
// `log`; keeps `heredado` open in it as descriptor 3 (when >= 0).
pid_t lanza(std::vector<std::string> argv, const std::vector<std::string>& mas, const fs::path& log,
            int heredado = -1) {
    // The child's environment is the parent's with `mas` appended; envp and args point into these
    // strings, so the strings must outlive the spawn.
    std::vector<std::string> entorno;
    for (char** e = environ; *e; ++e) entorno.emplace_back(*e);
    entorno.insert(entorno.end(), mas.begin(), mas.end());
    std::vector<char*> envp, args;
    for (auto& v : entorno) envp.push_back(v.data());
    envp.push_back(nullptr);
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    // Standard input reads /dev/null, and output goes to the truncated log. Error is then
    // duplicated from output, which needs descriptor 1 to be opened first.
    posix_spawn_file_actions_addopen(&acciones, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&acciones, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&acciones, 1, 2);
    // The pipe end was made with O_CLOEXEC; the copy dup2 puts at descriptor 3 does not carry that
    // flag, so only descriptor 3 reaches the program.
    if (heredado >= 0) posix_spawn_file_actions_adddup2(&acciones, heredado, 3);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &acciones, nullptr, args.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&acciones);
    return pid;
}

// waitpid with WNOHANG returns 0 while the child runs; once the child has exited, this call reaps
// it and later calls fail, so it still counts as dead.
bool vive(pid_t pid) { return pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0; }

// Sends SIGTERM, waits for the exit, then sets pid to -1 so that a later call does nothing.
void termina(pid_t& pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

std::string ultimasLineas(const fs::path& log) {
    std::ifstream in(log);
    std::string texto(std::istreambuf_iterator<char>(in), {});
    while (!texto.empty() && texto.back() == '\n') texto.pop_back();
    // Steps back over at most three newlines. For "a\nb\nc\nd", desde stops at the newline before
    // b, giving "b\nc\nd". With fewer lines rfind reaches npos and the whole text is kept.
    size_t desde = texto.size();
    for (int n = 0; n < 3 && desde != std::string::npos && desde > 0; ++n) desde = texto.rfind('\n', desde - 1);
    return desde == std::string::npos ? texto : texto.substr(desde + 1);
}

}  // namespace

PantallaVirtual::PantallaVirtual() {
    for (const auto& [programa, paquete] : kProgramas)
        if (!instalado(programa)) {
            falta_ = std::string(programa) + " is not installed (Debian package " + paquete + ")";
            return;
        }
    const char* tmp = std::getenv("TMPDIR");
    std::string patron = std::string(tmp && *tmp ? tmp : "/tmp") + "/rive-display-XXXXXX";
    if (!::mkdtemp(patron.data())) {
        falta_ = "no folder for the window manager's settings in " + fs::path(patron).parent_path().string();
        return;
    }
    carpeta_ = patron;

    // The server picks a display number nobody uses and says it once it
    // takes connections.
    int tubo[2];
    if (::pipe2(tubo, O_CLOEXEC) != 0) {
        falta_ = "no pipe for Xvfb";
        return;
    }
    servidor_ = lanza({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"}, {},
                      carpeta_ / "xvfb.log", tubo[1]);
    ::close(tubo[1]);
    std::string numero;
    // Up to 300 polls of 100 ms, about 30 seconds; the loop stops early if the server exits or
    // once a newline ends the number.
    for (int i = 0; i < 300 && vive(servidor_); ++i) {
        pollfd p{tubo[0], POLLIN, 0};
        if (::poll(&p, 1, 100) != 1) continue;
        char b[16];
        const ssize_t n = ::read(tubo[0], b, sizeof b);
        if (n <= 0) break;
        numero.append(b, size_t(n));
        if (numero.find('\n') != std::string::npos) break;
    }
    ::close(tubo[0]);
    while (!numero.empty() && (numero.back() == '\n' || numero.back() == ' ')) numero.pop_back();
    if (numero.empty() || !vive(servidor_)) {
        falta_ = "Xvfb could not start: " + ultimasLineas(carpeta_ / "xvfb.log");
        return;
    }
    display_ = ":" + numero;

    // XDG_CONFIG_HOME points openbox at the private folder instead of the user's own settings.
    gestor_ = lanza({"openbox", "--sm-disable"}, {"DISPLAY=" + display_, "XDG_CONFIG_HOME=" + carpeta_.string()},
                    carpeta_ / "openbox.log");
    for (int i = 0; i < 300 && vive(gestor_); ++i) {
        // The root window's _NET_SUPPORTING_WM_CHECK shows a window id once a window manager runs;
        // returning here leaves falta_ empty.
        if (salida("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    falta_ = "openbox could not start: " + ultimasLineas(carpeta_ / "openbox.log");
    display_.clear();
}

PantallaVirtual::~PantallaVirtual() {
    termina(gestor_);
    termina(servidor_);
    std::error_code ec;
    if (!carpeta_.empty()) fs::remove_all(carpeta_, ec);
}

std::vector<std::string> PantallaVirtual::variables() const {
    std::vector<std::string> r{"DISPLAY=" + display_, "QT_QPA_PLATFORM=xcb"};
    // Under the memory checks, the desktop's own libraries read strings in
    // ways the strict string check takes for overflows: that check is for the
    // program's code.
    if (const char* asan = std::getenv("ASAN_OPTIONS")) {
        std::string opciones = asan;
        const std::string estricto = "strict_string_checks=1";
        for (size_t p; (p = opciones.find(estricto)) != std::string::npos;)
            opciones.replace(p, estricto.size(), "strict_string_checks=0");
        r.push_back("ASAN_OPTIONS=" + opciones);
    }
    return r;
}

std::vector<PantallaVirtual::Lugar> PantallaVirtual::ventanasDe(pid_t pid) const {
    std::vector<Lugar> r;
    std::istringstream ids(salida("xdotool search --onlyvisible --pid " + std::to_string(pid)));
    for (std::string id; ids >> id;) {
        std::istringstream info(salida("xwininfo -id " + id));
        Lugar l;
        int hallados = 0;
        for (std::string linea; std::getline(info, linea);) {
            auto valor = [&](const char* nombre, int& v) {
                const size_t p = linea.find(nombre);
                if (p == std::string::npos) return;
                v = std::atoi(linea.c_str() + p + std::string(nombre).size());
                ++hallados;
            };
            valor("Absolute upper-left X:", l.x);
            valor("Absolute upper-left Y:", l.y);
            valor("Width:", l.ancho);
            valor("Height:", l.alto);
        }
        // A window whose xwininfo output lacks any of the four fields is left out.
        if (hallados == 4) r.push_back(l);
    }
    return r;
}

std::string PantallaVirtual::salida(const std::string& comando) const {
    std::string r;
    // DISPLAY is set for this one command as a shell prefix, and the tool's errors are discarded;
    // when popen fails, the result is empty.
    if (FILE* p = ::popen(("DISPLAY=" + display_ + " " + comando + " 2>/dev/null").c_str(), "r")) {
        char b[256];
        for (size_t n; (n = std::fread(b, 1, sizeof b, p)) > 0;) r.append(b, n);
        ::pclose(p);
    }
    return r;
}

}  // namespace testsupport
