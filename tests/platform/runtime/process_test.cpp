/*
 * Tests the runtime's process layer: splitting a command into arguments without a shell, starting
 * and finding programs, the command line, the program's names and folders, handing documents to an
 * opener, the event pump and its rate limit, ending the program, and the data folder's
 * permissions. Several tests change process-wide state: environment variables, the app path, the
 * pump hook and clock, the umask and the current folder. They put it back afterwards, by hand or
 * through the scoped helpers here, so later tests see it unchanged. Started programs run on their
 * own, so tests poll for a file the program writes instead of waiting for it to end.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/files.h"
#include "platform/runtime/process.h"
#include "helpers.h"

using namespace vbrt;

namespace {

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // Records whether the variable existed, and its old value, before overwriting it. The
    // destructor can then tell restoring a value apart from removing the variable.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    // Puts back the old value when there was one and unsets the variable otherwise, so a variable
    // a test introduced does not leak into later tests.
    ~ScopedEnv() {
        if (had_) ::setenv(name_, old_.c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Points at the caller's string rather than holding a copy, so the name must outlive the
    // object; every use in this file passes a literal.
    const char* name_;
    bool had_ = false;
    // Meaningful only when had_ is true.
    std::string old_;
};

// Waits for a file another process writes (the process runs on its own).
bool waitForFile(const std::string& path) {
    // Polls every 10 ms for at most 500 tries, giving the started program about five seconds to
    // create the file.
    for (int i = 0; i < 500; ++i) {
        if (std::filesystem::exists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Callers wrap the result in EXPECT or ASSERT, so a program that never writes fails the test
    // instead of hanging it.
    return false;
}

}  // namespace

// Each case pairs a command with the arguments splitCommand must return. Blanks separate words,
// and double quotes group a word and can yield an empty one. Semicolons, dollar signs, backquotes
// and pipes stay inside ordinary words.
TEST(Process, SplitsCommandsWithoutAShell) {
    struct Case { std::string command; std::vector<std::string> parts; };
    const std::vector<Case> cases = {
        {"prog", {"prog"}},
        {"  prog  a   b ", {"prog", "a", "b"}},
        {"\"C:\\Program Files\\x.exe\" ; @server=S;", {"C:\\Program Files\\x.exe", ";", "@server=S;"}},
        {"prog \"two words\" \"\"", {"prog", "two words", ""}},
        {"prog a;rm -rf x", {"prog", "a;rm", "-rf", "x"}},  // ";" is no command separator
        {"prog $(whoami) `id` | x", {"prog", "$(whoami)", "`id`", "|", "x"}},
        {"", {}},
    };
    // The command is streamed into the failure message so a failing case can be told apart.
    for (const auto& c : cases) EXPECT_EQ(splitCommand(c.command), c.parts) << c.command;
}

// Error 53 is expected for each command from which no program can be started: an unknown name, a
// missing path, an empty command and a folder.
TEST(Process, ShellOfAMissingProgramRaises53) {
    EXPECT_EQ(errorOf([] { shell("no-such-program-of-the-suite.exe ; @server=x;"); }), 53);
    EXPECT_EQ(errorOf([] { shell("/no/such/folder/prog"); }), 53);
    EXPECT_EQ(errorOf([] { shell(""); }), 53);
    TempFolder dir;
    EXPECT_EQ(errorOf([&] { shell(dir.path()); }), 53);  // a folder is no program
}

TEST(Process, ShellStartsTheProgramWithItsArguments) {
    TempFolder dir;
    const std::string target = dir / "made by touch";
    // shell returns a positive number once the program has started; the test then waits for the
    // file that touch creates, to see the argument arrived as one quoted path.
    const int32_t pid = shell("touch \"" + target + "\"");
    EXPECT_GT(pid, 0);
    EXPECT_TRUE(waitForFile(target));
    // Shell metacharacters reach the program as plain text.
    const std::string odd = dir / "a;b$(x)";
    EXPECT_GT(shell("touch \"" + odd + "\""), 0);
    EXPECT_TRUE(waitForFile(odd));
    // A trailing ".exe" and the case of the name do not matter.
    const std::string other = dir / "second";
    EXPECT_GT(shell("TOUCH.EXE \"" + other + "\""), 0);
    EXPECT_TRUE(waitForFile(other));
}

// A file that exists but lacks execute permission gives 0, not the error 53 raised for a missing
// program.
TEST(Process, ShellOfAFileThatCannotRunGivesZero) {
    TempFolder dir;
    const std::string p = dir.write("notes.txt", "not a program");
    ::chmod(p.c_str(), 0644);
    EXPECT_EQ(shell(p), 0);
}

// A name without a folder is looked up in the folder given to setAppPath, ignoring letter case and
// a trailing .exe. The script is written as Mark and started as mark.exe.
TEST(Process, ProgramsNamedWithoutFolderAreFoundInTheProgramFolder) {
    TempFolder dir;
    const std::string script = dir.write("Mark", "#!/bin/sh\n: > \"$1\"\n");
    ::chmod(script.c_str(), 0755);
    setAppPath(dir.path());
    const std::string out = dir / "marked";
    EXPECT_GT(shell("mark.exe " + out), 0);
    EXPECT_TRUE(waitForFile(out));
    // Clears the app path so later tests do not search this removed folder; a failed EXPECT above
    // does not skip this line.
    setAppPath("");
}

TEST(Process, StartedProgramsHoldNoneOfOurFiles) {
    TempFolder dir;
    // The script writes the listing of its own descriptors under a temporary name and then renames
    // it, so waitForFile only sees the listing once it is complete.
    const std::string script = dir.write("list-files", "#!/bin/sh\nls -l /proc/self/fd/ > \"$1.tmp\"; mv \"$1.tmp\" \"$1\"\n");
    ::chmod(script.c_str(), 0755);
    // Keeps a text file and a random-access file open in this process while the program starts;
    // neither name may appear among the child's descriptors.
    TextFile log = TextFile::openAppend(dir / "open.log");
    RandomFile masks(dir / "open.vlm", 1202);
    const std::string out = dir / "fds.txt";
    ASSERT_GT(shell(script + " " + out), 0);
    ASSERT_TRUE(waitForFile(out));
    const std::string listing = TempFolder::read(out);
    EXPECT_EQ(listing.find("open.log"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("open.vlm"), std::string::npos) << listing;
}

// Given a text, setCommandLine keeps it as given. Given argc and argv, it drops argv[0] and joins
// the rest with single blanks; argv[0] alone gives an empty line.
TEST(Process, CommandLine) {
    setCommandLine("@server=SRV;@dbname=DB;");
    EXPECT_EQ(commandLine(), "@server=SRV;@dbname=DB;");
    const char* argv[] = {"/usr/bin/rive-ro-zudov", "@server=SRV;", "@UsuarioLogeado", "=", "ana;"};
    setCommandLine(5, argv);
    EXPECT_EQ(commandLine(), "@server=SRV; @UsuarioLogeado = ana;");
    setCommandLine(1, argv);
    EXPECT_EQ(commandLine(), "");
}

TEST(Process, NamesAndFolders) {
    // The default name is expected to be that of this test binary.
    EXPECT_EQ(appExeName(), "platform_runtime_tests");
    setAppExeName("KR552TS");
    EXPECT_EQ(appExeName(), "KR552TS");
    setAppExeName("");
    EXPECT_EQ(appTitle(), "Rive ro Zudov");
    EXPECT_EQ(appProductName(), "Rive ro Zudov");
    {
        TempFolder dir;
        // With RIVE_APP_DIR set, appPath returns that folder without its trailing slash.
        ScopedEnv env("RIVE_APP_DIR", dir.path() + "/");
        EXPECT_EQ(appPath(), dir.path());
        dir.write("Reports/V_MV_Viaje.rpt", "t");
        // appFile accepts backslashes and any letter case, and returns the path with the case it
        // has on disk.
        EXPECT_EQ(appFile("reports\\v_mv_viaje.RPT"), dir / "Reports/V_MV_Viaje.rpt");
        // An explicit app path wins over the variable, which is still set here, and also loses its
        // trailing slash; the empty call clears it again.
        setAppPath("/opt/rive/");
        EXPECT_EQ(appPath(), "/opt/rive");
        setAppPath("");
    }
    // Once both the variable and the explicit path are gone, appPath still names an existing
    // folder.
    EXPECT_TRUE(std::filesystem::is_directory(appPath()));
    {
        ScopedEnv env("TMPDIR", "/var/tmp/");
        // The trailing slash of TMPDIR is dropped here too.
        EXPECT_EQ(tempDir(), "/var/tmp");
    }
    {
        // An empty TMPDIR still yields some folder rather than an empty path.
        ScopedEnv env("TMPDIR", "");
        EXPECT_FALSE(tempDir().empty());
    }
}

TEST(Process, OpenDocumentGoesToTheOpener) {
    TempFolder dir;
    dir.write("Run 12.pdf", "%PDF");
    std::vector<std::string> opened;
    setDocumentOpener([&](const std::string& p) {
        opened.push_back(p);
        return true;
    });
    // The installed opener receives the path as found on disk, with the quotes removed and run
    // 12.PDF corrected to Run 12.pdf.
    EXPECT_TRUE(openDocument("\"" + dir.path() + "/run 12.PDF\""));
    // An empty name returns false without reaching the opener, since opened ends up holding only
    // one path.
    EXPECT_FALSE(openDocument(""));
    // Removes the lambda before opened goes out of scope, because it captures that vector by
    // reference.
    setDocumentOpener(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{dir / "Run 12.pdf"});
}

TEST(Process, OpenDocumentTellsWhenTheDesktopsOpenerIsMissingOrFails) {
    TempFolder dir;
    dir.write("guia.pdf", "%PDF");
    const std::string file = dir / "guia.pdf";
    struct Case {
        const char* what;
        const char* opener;  // the script standing in for xdg-open; nullptr: none on the PATH
        bool opened;
    };
    const Case cases[] = {
        {"no opener on this desktop", nullptr, false},
        {"the opener finds no program for the file", "#!/bin/sh\necho \"no method\" >&2\nexit 3\n", false},
        {"the opener hands the file over", "#!/bin/sh\necho \"$1\" > \"$0.abierto\"\nexit 0\n", true},
    };
    // Each case makes a folder the whole PATH, holding either nothing or a script named as the
    // desktop opener. openDocument must return true only for the script that exits with 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder bin;
        if (c.opener) {
            bin.write("xdg-open", c.opener);
            // Gives the owner read, write and execute; without execute the script could not be run
            // from PATH.
            std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
        }
        ScopedEnv path("PATH", bin.path());
        EXPECT_EQ(openDocument(file), c.opened);
        if (c.opened) {
            std::string got;
            // Reads the marker file up to 100 times, 20 ms apart, in case the script's output
            // lands after openDocument has returned.
            for (int i = 0; i < 100 && got.empty(); ++i) {
                got = TempFolder::read(bin / "xdg-open.abierto");
                if (got.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            // The script echoes its first argument, so this shows the file was passed as a single
            // unquoted argument.
            EXPECT_EQ(got, file + "\n");
        }
    }
}

TEST(Process, DoEventsRunsTheInstalledPump) {
    doEvents();  // nothing installed: nothing happens
    int pumped = 0;
    setDoEventsHook([&] { ++pumped; });
    doEvents();
    doEvents();
    setDoEventsHook(nullptr);
    doEvents();
    // Two, because the first call had no hook and the last came after the hook was cleared.
    EXPECT_EQ(pumped, 2);
}

TEST(Process, DoEventsNowAndThenPumpsOncePerInterval) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point now{};
    // Puts the pump on a clock the test moves by hand, so the time between calls is exact.
    setDoEventsClock([&] { return now; });
    doEventsNowAndThen();  // nothing installed: nothing happens
    int pumped = 0;
    setDoEventsHook([&] {
        ++pumped;
        now += std::chrono::milliseconds(5);  // a repaint takes time of its own
    });
    struct Restore {
        // Clears the hook and the clock when the scope ends, since both lambdas capture locals
        // that end with it.
        ~Restore() {
            setDoEventsHook(nullptr);
            setDoEventsClock(nullptr);
        }
    } restore;

    doEventsNowAndThen();
    EXPECT_EQ(pumped, 1) << "the first call pumps";
    // Calls within the interval do not, though the interval has passed since
    // the pump began: it counts from the pump's end.
    const auto paso = (kDoEventsInterval - std::chrono::milliseconds(1)) / 9;
    for (int i = 0; i < 9; ++i) {
        now += paso;
        doEventsNowAndThen();
    }
    EXPECT_EQ(pumped, 1);
    // Adds the remainder so exactly one interval has passed since the pump ended. With 100 ms,
    // this adds 1 ms to reach 105 ms, and the pump moves now on to 110 ms.
    now += kDoEventsInterval - 9 * paso;
    doEventsNowAndThen();
    EXPECT_EQ(pumped, 2) << "a call once the interval has passed pumps";
    // At the same moment the interval has just restarted with that pump, so nothing happens.
    doEventsNowAndThen();
    EXPECT_EQ(pumped, 2);

    // A plain pump restarts the interval; it always pumps.
    now += kDoEventsInterval - std::chrono::milliseconds(1);
    // doEvents pumps at once and restarts the interval. The call right after it does not pump,
    // though almost an interval has passed since the previous pump, and pumped reaches 3 through
    // doEvents alone.
    doEvents();
    doEventsNowAndThen();
    EXPECT_EQ(pumped, 3);
    now += kDoEventsInterval;
    // A full interval after the end of that plain pump, this call pumps again.
    doEventsNowAndThen();
    EXPECT_EQ(pumped, 4);

    // A newly installed pump is given its first call at once.
    setDoEventsHook([&] { pumped += 10; });
    doEventsNowAndThen();
    // Four earlier pumps plus 10 from the new hook's one call.
    EXPECT_EQ(pumped, 14);
    doEventsNowAndThen();
    EXPECT_EQ(pumped, 14);
}

TEST(Process, DoEventsNowAndThenOnTheRealClock) {
    int pumped = 0;
    setDoEventsHook([&] { ++pumped; });
    const auto start = std::chrono::steady_clock::now();
    doEventsNowAndThen();
    doEventsNowAndThen();
    // On the real clock the second call can be required not to pump only when both calls finished
    // within one interval.
    const bool quick = std::chrono::steady_clock::now() - start < kDoEventsInterval;
    if (quick) {
        EXPECT_EQ(pumped, 1);
    }
    std::this_thread::sleep_for(kDoEventsInterval + std::chrono::milliseconds(5));
    doEventsNowAndThen();
    // If quick, the counts are 1 and then 2. Otherwise the second call already pumped, and the
    // count after the sleep is expected to be 3.
    EXPECT_EQ(pumped, quick ? 2 : 3);
    setDoEventsHook(nullptr);
}

TEST(ProcessDeathTest, EndProgramEndsAtOnceKeepingWrittenFiles) {
    // The fast style forks the child right here, so it writes into the same dir the parent reads
    // afterwards.
    GTEST_FLAG_SET(death_test_style, "fast");  // the child writes where the parent looks
    TempFolder dir;
    const std::string log = dir / "VLERR.LOG";
    // endProgram(3) must end the child with exit code 3, and the line already printed must be on
    // disk by then. print adds CR LF after the text.
    EXPECT_EXIT(
        {
            TextFile f = TextFile::openAppend(log);
            f.print("last words");
            endProgram(3);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(TempFolder::read(log), "last words\r\n");
}

namespace {

// Returns the nine permission bits, or 01000 when stat fails. No mask compared here can equal
// 01000, so a missing file never matches an expected mode.
unsigned modeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 01000;
}

// Sets the process's current folder for one scope.
class ScopedCurrentFolder {
public:
    // Remembers the current folder before changing it, so the destructor returns there even if the
    // test changes it again itself.
    explicit ScopedCurrentFolder(const std::string& folder) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~ScopedCurrentFolder() { std::filesystem::current_path(old_); }

private:
    std::filesystem::path old_;
};

}  // namespace

// The data folder holds customers, amounts and stock: the folders the program
// makes for it and the files it writes in it are its owner's only, whatever
// the process's mask; a folder that was there keeps its permissions, and so
// do files written elsewhere.
TEST(Process, TheDataFolderAndItsFilesAreTheOwnersOnly) {
    TempFolder dir;
    // With a 022 mask, ordinary files come out 0644 and folders 0755, so modes of 0700 and 0600
    // can only come from the runtime. The old mask is put back at the end.
    const mode_t mask = ::umask(022);
    {
        // The path does not exist yet, so dataDir creates both levels, each with mode 0700.
        ScopedEnv env("RIVE_DATA_DIR", dir / "made/datos");
        EXPECT_EQ(dataDir(), dir / "made/datos");
        EXPECT_EQ(modeOf(dir / "made"), 0700u);
        EXPECT_EQ(modeOf(dir / "made/datos"), 0700u);
        // Covers each writer used for data files here: output, append and random-access files must
        // all come out 0600.
        TextFile::openOutput(dataFile("VLERR.LOG")).print("x");
        TextFile::openAppend(dataFile("append.log")).print("x");
        RandomFile(dataFile("consultas.vlm"), 10).close();
        TextFile::openOutput(dataFile("ANCHOS.TXT")).print("x");
        for (const char* name : {"VLERR.LOG", "append.log", "consultas.vlm", "ANCHOS.TXT"})
            EXPECT_EQ(modeOf(dir / "made/datos/" + name), 0600u) << name;
        // A file outside the data folder follows the mask and gets 0644.
        TextFile::openOutput(dir / "elsewhere.txt").print("x");
        EXPECT_EQ(modeOf(dir / "elsewhere.txt"), 0644u);
        EXPECT_TRUE(inDataFolder(dir / "made/datos/x"));
        EXPECT_TRUE(inDataFolder(dir / "made/datos/paginas/x.htm"));
        // A sibling whose name only begins like the data folder's is not inside it, and neither is
        // the parent folder.
        EXPECT_FALSE(inDataFolder(dir / "made/datos2/x"));
        EXPECT_FALSE(inDataFolder(dir / "made/x"));
    }
    std::filesystem::create_directories(dir / "shared");
    std::filesystem::permissions(dir / "shared", std::filesystem::perms(0755));
    {
        ScopedEnv env("RIVE_DATA_DIR", dir / "shared");
        // Called only for its effect: an existing folder must keep its 0755.
        dataDir();
        EXPECT_EQ(modeOf(dir / "shared"), 0755u);
    }
    ::umask(mask);
}

// A relative RIVE_DATA_DIR names a folder of the current folder at start-up;
// a later change of the current folder moves nothing.
TEST(Process, ARelativeDataFolderIsMadeAbsoluteOnce) {
    TempFolder dir;
    std::filesystem::create_directories(dir / "other");
    ScopedCurrentFolder here(dir.path());
    ScopedEnv env("RIVE_DATA_DIR", "datos/./rive/");
    // The relative value, with its . and trailing slash, resolves against the current folder to
    // dir/datos/rive.
    const std::string first = dataDir();
    EXPECT_EQ(first, dir / "datos/rive");
    // The variable itself is rewritten to the absolute path. Changing the current folder
    // afterwards therefore moves nothing and creates no datos under other.
    EXPECT_EQ(environVar("RIVE_DATA_DIR"), dir / "datos/rive");
    std::filesystem::current_path(dir / "other");
    EXPECT_EQ(dataDir(), first);
    EXPECT_EQ(dataFile("consultas.vlm"), dir / "datos/rive/consultas.vlm");
    EXPECT_FALSE(std::filesystem::exists(dir / "other/datos"));
}
