// Whether the desktop's display answers, found before the toolkit starts: the
// toolkit aborts the program when the display it is given cannot be opened, or
// when the platform QT_QPA_PLATFORM names has no plugin. The check only
// connects to the display's socket and closes it again, and reads the platform
// plugins' descriptions without loading them.
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QStringList>
#include <set>

#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "platform/ui/system.h"

namespace ui {
namespace {

constexpr int kWaitMs = 3000;  // a remote display that does not answer by then is taken as absent

bool connectWithin(int fd, const sockaddr* addr, socklen_t len) {
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    if (::connect(fd, addr, len) == 0) return true;
    if (errno != EINPROGRESS) return false;
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, kWaitMs) != 1) return false;
    int error = 0;
    socklen_t size = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

bool unixSocketAnswers(const std::string& path, bool abstract) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const size_t offset = abstract ? 1 : 0;
    if (path.size() + offset >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path + offset, path.data(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
    const bool ok = connectWithin(fd, reinterpret_cast<sockaddr*>(&addr), len);
    ::close(fd);
    return ok;
}

bool tcpAnswers(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
    bool ok = false;
    for (addrinfo* a = found; a && !ok; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        ok = connectWithin(fd, a->ai_addr, a->ai_addrlen);
        ::close(fd);
    }
    ::freeaddrinfo(found);
    return ok;
}

// An X display name: [host]:number[.screen] ("unix" or no host: the local socket).
bool xServerAnswers(const std::string& name) {
    const size_t colon = name.rfind(':');
    if (colon == std::string::npos) return false;
    std::string host = name.substr(0, colon);
    std::string number = name.substr(colon + 1);
    if (const size_t dot = number.find('.'); dot != std::string::npos) number.resize(dot);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return false;
    if (host.starts_with("/")) return unixSocketAnswers(host, false);  // a socket path (launchd style)
    if (host.empty() || host == "unix") {
        const std::string socket = "/tmp/.X11-unix/X" + number;
        return unixSocketAnswers(socket, false) || unixSocketAnswers(socket, true);
    }
    return tcpAnswers(host, 6000 + std::stoi(number));
}

bool waylandAnswers(const std::string& name) {
    if (name.starts_with("/")) return unixSocketAnswers(name, false);
    const std::string runtime = vbrt::environVar("XDG_RUNTIME_DIR");
    return !runtime.empty() && unixSocketAnswers(runtime + "/" + name, false);
}

// The folders the toolkit looks for platform plugins in, in its order.
QStringList pluginFolders() {
    QStringList folders;
    const QString own = QString::fromLocal8Bit(vbrt::environVar("QT_QPA_PLATFORM_PLUGIN_PATH"));
    if (!own.isEmpty()) folders << own;
    for (const QString& p : QString::fromLocal8Bit(vbrt::environVar("QT_PLUGIN_PATH")).split(':', Qt::SkipEmptyParts))
        folders << p + "/platforms";
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms";
    return folders;
}

// The platform names the installed plugins answer to, in lower case.
std::set<std::string> platformNames() {
    std::set<std::string> names;
    for (const QString& folder : pluginFolders()) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList(QDir::Files)) {
            QPluginLoader loader(dir.absoluteFilePath(file));
            for (const auto& key : loader.metaData().value("MetaData").toObject().value("Keys").toArray())
                names.insert(key.toString().toLower().toStdString());
        }
    }
    return names;
}

// "" when one of the platforms named (a list separated by ";", each with its
// ":options") has a plugin; else what is wrong.
std::string platformProblem(const std::string& setting) {
    const std::set<std::string> names = platformNames();
    std::string asked;
    for (const QString& item : QString::fromLocal8Bit(setting).split(';', Qt::SkipEmptyParts)) {
        const std::string name = item.section(':', 0, 0).trimmed().toLower().toStdString();
        if (names.contains(name)) return {};
        asked += (asked.empty() ? "\"" : " nor \"") + item.section(':', 0, 0).trimmed().toStdString() + "\"";
    }
    if (asked.empty()) return {};  // nothing named: the toolkit takes its default
    std::string known;
    for (const std::string& n : names) known += (known.empty() ? "" : ", ") + n;
    return "the display platform " + asked + " (QT_QPA_PLATFORM) does not exist" +
           (known.empty() ? std::string() : "; the platforms there are: " + known);
}

}  // namespace

bool platformExists(const std::string& name) { return platformNames().contains(vbrt::lcase(name)); }

std::string displayProblem() {
    const std::string platform = vbrt::environVar("QT_QPA_PLATFORM");
    if (!platform.empty())
        if (std::string problem = platformProblem(platform); !problem.empty()) return problem;
    const std::string x = vbrt::environVar("DISPLAY");
    const std::string wayland = vbrt::environVar("WAYLAND_DISPLAY");
    // A platform without a display server (offscreen, a frame buffer, VNC) is taken as chosen.
    if (!platform.empty() && !platform.starts_with("xcb") && !platform.starts_with("wayland")) return {};
    const bool wantsX = platform.empty() || platform.starts_with("xcb");
    const bool wantsWayland = platform.empty() || platform.starts_with("wayland");
    if (wantsWayland && !wayland.empty() && waylandAnswers(wayland)) return {};
    if (wantsX && !x.empty() && xServerAnswers(x)) return {};
    if (x.empty() && wayland.empty()) return "no display is available (DISPLAY and WAYLAND_DISPLAY are not set)";
    std::string names;
    if (wantsX && !x.empty()) names = "\"" + x + "\"";
    if (wantsWayland && !wayland.empty()) names += (names.empty() ? "\"" : " nor \"") + wayland + "\"";
    if (names.empty()) names = "\"" + (x.empty() ? wayland : x) + "\"";
    return "cannot open the display " + names + ": no display server answers there";
}

bool displayAvailable() { return displayProblem().empty(); }

}  // namespace ui
