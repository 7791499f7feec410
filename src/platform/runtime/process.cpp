#include "platform/runtime/process.h"

#include <malloc.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/system_text.h"
#include "platform/runtime/text.h"

extern char** environ;

namespace fs = std::filesystem;

namespace vbrt {

namespace {

std::mutex gMutex;
std::string gAppPath;
std::string gExeName;
bool gCommandLineSet = false;
std::string gCommandLine;
std::function<void()> gDoEvents;
std::function<std::chrono::steady_clock::time_point()> gDoEventsClock;
// When the last pump ended; empty when none has run since the pump was installed.
std::optional<std::chrono::steady_clock::time_point> gLastPump;
std::function<bool(const std::string&)> gOpener;
// How long the desktop's opener is given to say that it found no program.
constexpr std::chrono::milliseconds kOpenerAnswer{2000};

// The running program's file does not change while it runs: read once (the
// data layer asks for the program's name on every statement).
std::string executablePath() {
    static const std::string path = [] {
        std::error_code ec;
        const fs::path p = fs::read_symlink("/proc/self/exe", ec);
        return ec ? std::string() : p.string();
    }();
    return path;
}

bool isExecutableFile(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool endsWithExe(std::string_view name) {
    return len(name) > 4 && equalsText(right(name, 4), ".exe");
}

// The file a program name stands for in `folder` (or as a path when `folder`
// is empty): the name as resolved, then without a trailing ".exe".
std::string findProgramIn(const std::string& folder, std::string_view name) {
    const std::string given = folder.empty() ? std::string(name) : folder + "/" + std::string(name);
    std::string p = resolvePath(given);
    if (isExecutableFile(p)) return p;
    if (endsWithExe(name)) {
        p = resolvePath(given.substr(0, given.size() - 4));
        if (isExecutableFile(p)) return p;
    }
    return {};
}

std::string findProgram(std::string_view name) {
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos)
        return findProgramIn({}, name);
    for (const std::string& folder : {appPath(), std::string(".")}) {
        std::string p = findProgramIn(folder, name);
        if (!p.empty()) return p;
    }
    const std::string path = environVar("PATH");
    std::size_t i = 0;
    while (i <= path.size()) {
        const std::size_t colon = std::min(path.find(':', i), path.size());
        const std::string folder = path.substr(i, colon - i);
        i = colon + 1;
        if (folder.empty()) continue;
        std::string p = findProgramIn(folder, name);
        if (!p.empty() && ::access(p.c_str(), X_OK) == 0) return p;
    }
    return {};
}

// Starts `program` with `args` (args[0] included); 0 when it could not start.
// A waiter collects the child's end so that no finished process lingers; when
// `exitStatus` is given it receives the exit code then (128 + the signal's
// number for a program a signal ended), and stays -1 while the program runs.
int32_t spawn(const std::string& program, const std::vector<std::string>& args,
              std::shared_ptr<std::atomic<int>> exitStatus = nullptr) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The program runs on its own: its own session (it outlives this one and
    // is not stopped by this one's terminal), no blocked or ignored signals
    // inherited. Our files are opened close-on-exec, so it holds none of them.
    posix_spawnattr_t attr;
    ::posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigfillset(&defaults);
    ::posix_spawnattr_setsigmask(&attr, &none);
    ::posix_spawnattr_setsigdefault(&attr, &defaults);
    ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, program.c_str(), nullptr, &attr, argv.data(), environ);
    ::posix_spawnattr_destroy(&attr);
    if (rc != 0) return 0;
    std::thread([pid, exitStatus] {
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid) status = 0;
        if (exitStatus)
            exitStatus->store(WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 1);
    }).detach();
    return static_cast<int32_t>(pid);
}

}  // namespace

void keepFreedMemory() {
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    // A large block (a batch's text, a long list) is taken from that memory
    // too, not mapped from the system and handed back whole when freed.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);  // the most the allocator takes
}

std::string environVar(std::string_view name) {
    const char* v = std::getenv(std::string(name).c_str());
    return v ? std::string(v) : std::string();
}

std::string environText(std::string_view name) { return fromSystemText(environVar(name)); }

namespace {

// Creates the folders of `dir` that are missing, each readable by its owner
// only: the data folder holds customers, amounts and stock. Folders that
// exist keep their permissions.
void makeOwnFolders(const fs::path& dir) {
    fs::path upTo;
    for (const fs::path& part : dir) {
        upTo /= part;
        if (part == "/" || part.empty()) continue;
        if (::mkdir(upTo.c_str(), 0700) != 0 && errno != EEXIST) return;
    }
}

}  // namespace

std::string dataDir() {
    std::string dir = environVar("RIVE_DATA_DIR");
    if (dir.empty()) {
        std::string home = environVar("HOME");
        dir = (home.empty() ? std::string(".") : home) + "/.local/share/rive-ro-zudov";
    }
    if (!dir.empty() && dir.front() != '/') {
        // A folder named relative to the current one is fixed the first time it
        // is asked for (at start-up): a later change of the current folder, here
        // or in a program started from here, moves nothing.
        std::error_code ec;
        const fs::path absolute = fs::absolute(dir, ec).lexically_normal();
        if (!ec) {
            dir = absolute.string();
            while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
            if (!environVar("RIVE_DATA_DIR").empty()) {
                std::lock_guard lock(gMutex);
                ::setenv("RIVE_DATA_DIR", dir.c_str(), 1);
            }
        }
    }
    makeOwnFolders(dir);
    return dir;
}

std::string appPath() {
    {
        std::lock_guard lock(gMutex);
        if (!gAppPath.empty()) return gAppPath;
    }
    std::string dir = environVar("RIVE_APP_DIR");
    if (!dir.empty()) {
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        return dir;
    }
    const fs::path exe = executablePath();
    const fs::path exeDir = exe.empty() ? fs::current_path() : exe.parent_path();
#if defined(RIVE_SOURCE_DIR) && defined(RIVE_BINARY_DIR)
    // A program built and run in its build tree uses the shipped files of its sources.
    const std::string binary = fs::weakly_canonical(RIVE_BINARY_DIR).string();
    const std::string here = fs::weakly_canonical(exeDir).string();
    if (here == binary || here.starts_with(binary + "/")) {
        std::error_code ec;
        const fs::path shipped = fs::path(RIVE_SOURCE_DIR) / "share";
        if (fs::is_directory(shipped, ec)) return shipped.string();
    }
#endif
    return exeDir.string();
}

void setAppPath(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::lock_guard lock(gMutex);
    gAppPath = std::move(folder);
}

std::string appExeName() {
    // Like the file, its name does not change while the program runs: taken apart once.
    static const std::string real = [] {
        std::string name = fs::path(executablePath()).filename().string();
        if (endsWithExe(name)) name.resize(name.size() - 4);
        return name;
    }();
    std::lock_guard lock(gMutex);
    return gExeName.empty() ? real : gExeName;
}

void setAppExeName(std::string name) {
    std::lock_guard lock(gMutex);
    gExeName = std::move(name);
}

std::string appTitle() { return "Rive ro Zudov"; }
std::string appProductName() { return "Rive ro Zudov"; }

std::string commandLine() {
    {
        std::lock_guard lock(gMutex);
        if (gCommandLineSet) return gCommandLine;
    }
    // Not given by main: the arguments the process was started with.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    bool first = true;
    std::size_t start = all.find('\0');  // the program itself is not part of it
    while (start != std::string::npos && start + 1 < all.size()) {
        const std::size_t end = std::min(all.find('\0', start + 1), all.size());
        if (!first) text += ' ';
        first = false;
        text += all.substr(start + 1, end - start - 1);
        start = end < all.size() ? end : std::string::npos;
    }
    return fromSystemText(text);
}

void setCommandLine(std::string text) {
    std::lock_guard lock(gMutex);
    gCommandLine = std::move(text);
    gCommandLineSet = true;
}

void setCommandLine(int argc, const char* const* argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) text += ' ';
        text += argv[i];
    }
    setCommandLine(fromSystemText(text));
}

std::string tempDir() {
    std::string dir = trim(environVar("TMPDIR"));
    if (dir.empty()) {
        // The shared system folder is readable by every local user; the
        // program's own files (error logs, generated pages, scripts) stay private.
        dir = dataDir() + "/tmp";
        if (::mkdir(dir.c_str(), 0700) != 0 && errno == EEXIST) {
            struct stat st {};
            if (::stat(dir.c_str(), &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0)
                ::chmod(dir.c_str(), st.st_mode & 0700);
        }
    }
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

std::vector<std::string> splitCommand(std::string_view command) {
    std::vector<std::string> parts;
    std::string current;
    bool inQuotes = false, started = false;
    for (char c : command) {
        if (c == '"') {
            inQuotes = !inQuotes;
            started = true;
        } else if ((c == ' ' || c == '\t') && !inQuotes) {
            if (started) parts.push_back(std::move(current));
            current.clear();
            started = false;
        } else {
            current += c;
            started = true;
        }
    }
    if (started) parts.push_back(std::move(current));
    return parts;
}

int32_t shell(std::string_view command, bool /*normalFocus*/) {
    std::vector<std::string> args = splitCommand(command);
    if (args.empty()) raise(err::FileNotFound);
    const std::string program = findProgram(args.front());
    if (program.empty()) raise(err::FileNotFound, {}, args.front());
    return spawn(program, args);
}

bool openDocument(std::string_view path) {
    std::string p(path);
    if (p.size() >= 2 && p.front() == '"' && p.back() == '"') p = p.substr(1, p.size() - 2);
    if (p.empty()) return false;
    p = resolvePath(p);
    std::function<bool(const std::string&)> opener;
    {
        std::lock_guard lock(gMutex);
        opener = gOpener;
    }
    if (opener) return opener(p);
    const std::string xdgOpen = findProgram("xdg-open");
    if (xdgOpen.empty()) return false;
    // The opener says within a moment when no program takes the file (it ends
    // with an error); one still running then has handed the file to a program.
    auto status = std::make_shared<std::atomic<int>>(-1);
    if (spawn(xdgOpen, {"xdg-open", p}, status) == 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + kOpenerAnswer;
    while (status->load() == -1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const int code = status->load();
    return code == -1 || code == 0;
}

void setDocumentOpener(std::function<bool(const std::string&)> opener) {
    std::lock_guard lock(gMutex);
    gOpener = std::move(opener);
}

void setDoEventsHook(std::function<void()> pump) {
    std::lock_guard lock(gMutex);
    gDoEvents = std::move(pump);
    gLastPump.reset();
}

namespace {
// Called with gMutex held.
std::chrono::steady_clock::time_point pumpClockNow() {
    return gDoEventsClock ? gDoEventsClock() : std::chrono::steady_clock::now();
}
}  // namespace

void doEvents() {
    std::function<void()> pump;
    {
        std::lock_guard lock(gMutex);
        pump = gDoEvents;
    }
    if (!pump) return;
    pump();
    // Stamped when the pump ends: a slow repaint does not eat the next interval.
    std::lock_guard lock(gMutex);
    gLastPump = pumpClockNow();
}

void doEventsNowAndThen() {
    {
        std::lock_guard lock(gMutex);
        if (!gDoEvents) return;
        if (gLastPump && pumpClockNow() - *gLastPump < kDoEventsInterval) return;
    }
    doEvents();
}

void setDoEventsClock(std::function<std::chrono::steady_clock::time_point()> clock) {
    std::lock_guard lock(gMutex);
    gDoEventsClock = std::move(clock);
    gLastPump.reset();
}

void endProgram(int exitCode) {
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

}  // namespace vbrt
