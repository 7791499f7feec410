// The display check made before the toolkit starts: a display that no server
// answers is told by name instead of letting the toolkit abort.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/ui/system.h"

namespace {

namespace fs = std::filesystem;

// The display variables for one scope (nullopt: unset).
class DisplayEnv {
public:
    // Each variable's value is saved before it is changed, so the destructor can put the process
    // back exactly as it was, set or unset.
    DisplayEnv(std::optional<std::string> platform, std::optional<std::string> x,
               std::optional<std::string> wayland) {
        set("QT_QPA_PLATFORM", platform);
        set("DISPLAY", x);
        set("WAYLAND_DISPLAY", wayland);
    }
    // An entry saved as nullopt is unset again rather than set to an empty string, so a variable
    // that was absent before the scope is absent after it.
    ~DisplayEnv() {
        for (const auto& [name, value] : old_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }

private:
    // The getenv result is copied into a string before setenv or unsetenv runs, because changing
    // the variable may invalidate the pointer getenv returned.
    void set(const std::string& name, const std::optional<std::string>& value) {
        const char* old = std::getenv(name.c_str());
        old_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        if (value) ::setenv(name.c_str(), value->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
    // Variable name to its value before this scope; nullopt means it was not set then.
    std::map<std::string, std::optional<std::string>> old_;
};

// A listening socket standing in for a display server.
class FakeServer {
public:
    // Makes a fresh folder under /tmp and listens on a Unix socket named wayland-9 inside it; the
    // tests pass that full path as WAYLAND_DISPLAY.
    FakeServer() {
        // mkdtemp replaces the six X's in place, so the pattern must be a writable array, not a
        // string literal.
        char pattern[] = "/tmp/rive-display-XXXXXX";
        folder_ = ::mkdtemp(pattern);
        path_ = folder_ + "/wayland-9";
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // The copy stops one byte short of sun_path, so the zeroed last byte of addr stays as the
        // terminator.
        std::strncpy(addr.sun_path, path_.c_str(), sizeof addr.sun_path - 1);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 4);
    }
    // The socket is closed first, then the whole folder goes, taking the socket file with it.
    ~FakeServer() {
        ::close(fd_);
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string folder_, path_;
    int fd_ = -1;
};

TEST(DisplayCheck, ADisplayNoServerAnswersIsToldByName) {
    {
        // No X server is expected at ":987", and with no Wayland display set the report names
        // DISPLAY's value as given.
        DisplayEnv env(std::nullopt, ":987", std::nullopt);
        EXPECT_EQ(ui::displayProblem(), "cannot open the display \":987\": no display server answers there");
        EXPECT_FALSE(ui::displayAvailable());
    }
    {
        // With the platform forced to xcb, the report is about DISPLAY, named as written with its
        // prefix and screen number, although WAYLAND_DISPLAY is also set.
        DisplayEnv env("xcb", "unix:987.0", "wayland-9");
        EXPECT_EQ(ui::displayProblem(), "cannot open the display \"unix:987.0\": no display server answers there");
    }
    {
        // With neither variable set and no platform forced, the report names both variables.
        DisplayEnv env(std::nullopt, std::nullopt, std::nullopt);
        EXPECT_EQ(ui::displayProblem(), "no display is available (DISPLAY and WAYLAND_DISPLAY are not set)");
    }
    {
        // A DISPLAY value that is not a display name counts as no display.
        DisplayEnv env(std::nullopt, "not a display", std::nullopt);
        EXPECT_FALSE(ui::displayAvailable());
    }
}

// The server lives for the whole test, so every block below sees a Wayland socket that answers.
TEST(DisplayCheck, AServerThatAnswersOrAPlatformWithoutOneIsEnough) {
    FakeServer server;
    {
        // An X display with no server is no problem once the Wayland socket answers.
        DisplayEnv env(std::nullopt, ":987", server.path());
        EXPECT_EQ(ui::displayProblem(), "");
    }
    // Runs only where a wayland platform exists to be chosen.
    if (ui::platformExists("wayland")) {
        DisplayEnv env("wayland", std::nullopt, server.path());
        EXPECT_TRUE(ui::displayAvailable());
    }
    {
        // The toolkit is told to use X: a Wayland server does not help.
        DisplayEnv env("xcb", ":987", server.path());
        EXPECT_FALSE(ui::displayAvailable());
    }
    {
        // The offscreen platform needs no server, so no display variable is needed at all.
        DisplayEnv env("offscreen", std::nullopt, std::nullopt);
        EXPECT_TRUE(ui::displayAvailable());
    }
}

TEST(DisplayCheck, APlatformThatDoesNotExistIsToldByName) {
    // Preconditions for the blocks below: the report on a missing platform is expected to list the
    // platforms that exist, and offscreen has to be one of them.
    ASSERT_TRUE(ui::platformExists("offscreen"));
    ASSERT_TRUE(ui::platformExists("XCB")) << "names are compared without regard to case";
    FakeServer server;
    {
        // Were the display there, the toolkit would still abort on the platform.
        DisplayEnv env("nosuchplatform", ":987", server.path());
        // Kept in a variable so each failure message can show the whole report.
        const std::string problem = ui::displayProblem();
        EXPECT_TRUE(problem.starts_with("the display platform \"nosuchplatform\" (QT_QPA_PLATFORM) does not exist"))
            << problem;
        EXPECT_NE(problem.find("offscreen"), std::string::npos) << "the platforms there are named: " << problem;
        EXPECT_FALSE(ui::displayAvailable());
    }
    {
        DisplayEnv env("nosuch:size=800x600;other", std::nullopt, std::nullopt);
        // QT_QPA_PLATFORM is read as a list split by semicolons, each entry with options after a
        // colon: the report names only "nosuch" and "other", with "size=800x600" dropped.
        EXPECT_TRUE(ui::displayProblem().starts_with("the display platform \"nosuch\" nor \"other\""));
    }
    {
        // One platform of a list that exists is enough, options and all.
        DisplayEnv env("nosuch;offscreen:size=800x600", std::nullopt, std::nullopt);
        EXPECT_EQ(ui::displayProblem(), "");
    }
}

}  // namespace
