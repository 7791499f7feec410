// Connections of the program opened and closed over and over on a file that
// one of its connections keeps open, while another program works on the same
// file: the engine gives each new connection the descriptor it kept from the
// one closed before (no open made), and the file layer tells which file that
// is from the engine's own fstat() of it. Nothing of the other program's work
// (its commits, a table it makes or drops, its write lock held) makes the
// layer tell the sound file replaced, or take another file's answer for it:
// every read is answered, and the file is whole at the end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "db_test_support.h"
#include "platform/db/embedded_file_layer.h"
#include "support/child_pipes.h"
#include "support/child_process.h"
#include "support/db_fixture.h"
#include "support/given_back.h"

namespace keptdescriptor {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCommits = "commits";  // commits over and over; a table made or dropped when asked
constexpr const char* kHolds = "holds";      // holds its write lock over a write and a new table not committed

bool run(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// ---- The other program -----------------------------------------------------

// An ordinary client of the engine on RIVE_KEPT_FILE, in its own table W.
// "commits": commits a row after another; a byte through RIVE_KEPT_GO asks
// it to make its table S ('c'), drop it ('d') or stop ('q'), and it says
// through RIVE_KEPT_READY when that is committed. "holds": takes the write
// lock, writes a row and makes S, says so, and commits once a byte comes.
TEST(EmbeddedKeptDescriptorOtherProgram, DISABLED_Works) {
    const char* file = std::getenv("RIVE_KEPT_FILE");
    const char* mode = std::getenv("RIVE_KEPT_MODE");
    const char* ready = std::getenv("RIVE_KEPT_READY");
    const char* go = std::getenv("RIVE_KEPT_GO");
    ASSERT_TRUE(file && mode && ready && go) << "the part of a child started by a test of kept descriptors";
    sqlite3* db = nullptr;
    const testsupport::OnExit closed{[&db] { sqlite3_close(db); }};
    ASSERT_EQ(sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(db, 60000);
    ASSERT_TRUE(run(db, "CREATE TABLE IF NOT EXISTS W (X); INSERT INTO W VALUES (1)")) << sqlite3_errmsg(db);
    if (std::string_view(mode) == kHolds) {
        ASSERT_TRUE(run(db, "BEGIN IMMEDIATE; INSERT INTO W VALUES (2); CREATE TABLE S (Y); INSERT INTO S VALUES (1)"))
            << sqlite3_errmsg(db);
        ASSERT_TRUE(testsupport::avisaListo(ready));
        ASSERT_TRUE(testsupport::esperaSigue(go));
        ASSERT_TRUE(run(db, "COMMIT")) << sqlite3_errmsg(db);
        return;
    }
    const int asked = ::open(go, O_RDONLY | O_NONBLOCK);
    ASSERT_GE(asked, 0);
    const testsupport::OnExit askedClosed{[asked] { ::close(asked); }};
    ASSERT_TRUE(testsupport::avisaListo(ready));
    for (;;) {
        ASSERT_TRUE(run(db, "INSERT INTO W VALUES (1)")) << sqlite3_errmsg(db);
        pollfd p{asked, POLLIN, 0};
        char what = 0;
        if (::poll(&p, 1, 0) != 1 || ::read(asked, &what, 1) != 1) continue;
        if (what == 'q') break;
        const char* change = what == 'c' ? "CREATE TABLE S (Y); INSERT INTO S VALUES (1)" : "DROP TABLE S";
        ASSERT_TRUE(run(db, change)) << change << ": " << sqlite3_errmsg(db);
        ASSERT_TRUE(testsupport::avisaListo(ready));
    }
}

// The other program, started by the test and ended with it (a failing test
// ends it too).
class OtherProgram {
public:
    OtherProgram(const fs::path& file, const char* mode, const fs::path& folder) : pipes_(folder) {
        // The test's end of the pipe it asks through, open before the child
        // starts and until it ended: a byte sent waits there for the child.
        ask_ = ::open(pipes_.sigue().c_str(), O_RDWR);
        pid_ = testsupport::lanzaHijo("EmbeddedKeptDescriptorOtherProgram.DISABLED_Works",
                                      {"RIVE_KEPT_FILE=" + file.string(), std::string("RIVE_KEPT_MODE=") + mode,
                                       "RIVE_KEPT_READY=" + pipes_.listo().string(),
                                       "RIVE_KEPT_GO=" + pipes_.sigue().string()});
        ready_ = ask_ >= 0 && pipes_.esperaListo(pid_);
    }
    ~OtherProgram() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            testsupport::esperaHijo(pid_);
        }
        if (ask_ >= 0) ::close(ask_);
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    // It started, and says it works on the file.
    bool ready() const { return ready_; }
    // Asks it for `what` and waits until it says that is done.
    bool ask(char what) { return ::write(ask_, &what, 1) == 1 && pipes_.esperaListo(pid_); }
    // Asks it to end (or to commit what it holds); its exit status.
    int finish(char what) {
        EXPECT_EQ(::write(ask_, &what, 1), 1);
        const int status = testsupport::esperaHijo(pid_);
        pid_ = -1;
        return status;
    }

private:
    testsupport::TubosDelHijo pipes_;  // removed after the child is ended
    int ask_ = -1;
    pid_t pid_ = -1;
    bool ready_ = false;
};

// ---- The program's connections ---------------------------------------------

// How many of the process's descriptors are open on `target` (a path with
// every link followed).
int descriptorsOn(const std::string& target) {
    int n = 0;
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/self/fd", ec)) {
        std::error_code gone;
        if (fs::read_symlink(fd.path(), gone).string() == target) ++n;
    }
    return n;
}

// The first column of the one row of `sql` on `db`, or "" when it failed (its
// code in `rc`). `between` runs after the statement is prepared and before it
// is stepped.
template <class Between>
std::string valueOf(sqlite3* db, const char* sql, int& rc, Between between) {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        between();
        rc = sqlite3_step(st);
    }
    const std::string value = rc == SQLITE_ROW ? std::to_string(sqlite3_column_int64(st, 0)) : "";
    sqlite3_finalize(st);
    return value;
}
std::string valueOf(sqlite3* db, const char* sql, int& rc) {
    return valueOf(db, sql, rc, [] {});
}

// A read answered, or how it failed.
::testing::AssertionResult answered(sqlite3* db, int rc) {
    if (rc == SQLITE_ROW) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "code " << rc << " (" << sqlite3_errstr(rc) << "): " << sqlite3_errmsg(db);
}

// The file of T (400 rows) in the write-ahead log mode, a holder connection of
// the program on it that has read it (it keeps the file's shared lock from
// then on, so the engine keeps the descriptors of connections closed), and
// the hook that notes how many descriptors the process has on the file when
// the engine has opened it for a new connection.
class KeptDescriptors : public ::testing::Test {
protected:
    ~KeptDescriptors() override { sqlite3_close(holder); }
    void SetUp() override {
        dbtest::makeFileOfT(file, "WAL", 400);
        target = fs::canonical(file).string();
        ASSERT_EQ(ado::openForWork(file, &holder, SQLITE_OPEN_READWRITE), SQLITE_OK);
        sqlite3_extended_result_codes(holder, 1);
        int rc = SQLITE_OK;
        ASSERT_EQ(valueOf(holder, "SELECT count(*) FROM T", rc), "400");
    }
    void TearDown() override {
        EXPECT_EQ(sqlite3_close(holder), SQLITE_OK);
        holder = nullptr;
    }

    // Opens a connection of the program on the file: SQLITE_OK, and whether
    // the engine gave it a descriptor it kept (no new one was opened).
    int open(sqlite3*& db, bool& kept) {
        const int before = descriptorsOn(target);
        int then = -1;
        const testsupport::Hooked noted(ado::detail::afterEngineOpen, [&](std::string_view opened) {
            if (fs::path(opened).filename() == file.filename()) then = descriptorsOn(target);
        });
        const int rc = ado::openForWork(file, &db, SQLITE_OPEN_READWRITE);
        if (db) sqlite3_extended_result_codes(db, 1);
        kept = then == before;
        return rc;
    }

    testsupport::TempDataDir folder;
    const fs::path file = folder.path() / "KEPT.sqlite";
    std::string target;
    sqlite3* holder = nullptr;
};

// The other program commits a row after another all along, and makes or drops
// a table of its own between a connection's open and its first read, or
// between a statement's preparing and its step (the engine reads the schema
// again): each connection after the first is given the kept descriptor, each
// read is answered with T's 400 rows, no connection is told replaced.
TEST_F(KeptDescriptors, WhileAnotherProgramCommitsAndChangesItsSchemaEveryReadIsAnswered) {
    OtherProgram other(file, kCommits, folder.path());
    ASSERT_TRUE(other.ready());
    constexpr int kConnections = 36;
    int kept = 0, changes = 0;
    bool made = false;
    auto change = [&] {
        ASSERT_TRUE(other.ask(made ? 'd' : 'c'));
        made = !made;
        ++changes;
    };
    for (int i = 0; i < kConnections; ++i) {
        SCOPED_TRACE("connection " + std::to_string(i));
        sqlite3* db = nullptr;
        const testsupport::OnExit closed{[&db] { sqlite3_close(db); }};
        bool given = false;
        ASSERT_EQ(open(db, given), SQLITE_OK);
        if (given) ++kept;
        if (i % 3 == 1) change();
        int rc = SQLITE_OK;
        const std::string rows = valueOf(db, "SELECT count(*) FROM T", rc, [&] {
            if (i % 3 == 2) change();
        });
        EXPECT_TRUE(answered(db, rc));
        EXPECT_EQ(rows, "400");
        // The other program's table, as it stands at this read.
        const std::string itsRows = valueOf(db, "SELECT count(*) > 0 FROM W", rc);
        EXPECT_TRUE(answered(db, rc));
        EXPECT_EQ(itsRows, "1");
        EXPECT_EQ(valueOf(db, "SELECT count(*) FROM sqlite_master WHERE name = 'S'", rc), made ? "1" : "0");
        EXPECT_TRUE(answered(db, rc));
        EXPECT_FALSE(ado::namesReplaced(db));
        EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
        db = nullptr;
        // The holder reads on too.
        EXPECT_EQ(valueOf(holder, "SELECT count(*) FROM T", rc), "400");
        EXPECT_TRUE(answered(holder, rc));
    }
    const int status = other.finish('q');
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // Every connection but the first was given the descriptor kept from the
    // one before.
    EXPECT_EQ(kept, kConnections - 1);
    EXPECT_EQ(changes, 2 * kConnections / 3);
    EXPECT_FALSE(ado::namesReplaced(holder));
    EXPECT_EQ(sqlite3_close(holder), SQLITE_OK);
    holder = nullptr;
    EXPECT_EQ(testsupport::integridad(file.string()), "ok");
    EXPECT_EQ(dbtest::rowsOfT(file.string()), "400");
}

// The other program holds the file's write lock over a row and a new table it
// has not committed while the connections are opened: the write-ahead log lets
// them read on as the file stood (their reads are answered, without its
// table), then its commit is seen by the next.
TEST_F(KeptDescriptors, WhileAnotherProgramHoldsTheWriteLockEveryReadIsAnswered) {
    OtherProgram other(file, kHolds, folder.path());
    ASSERT_TRUE(other.ready());
    constexpr int kConnections = 12;
    int kept = 0;
    for (int i = 0; i < kConnections; ++i) {
        SCOPED_TRACE("connection " + std::to_string(i));
        sqlite3* db = nullptr;
        const testsupport::OnExit closed{[&db] { sqlite3_close(db); }};
        bool given = false;
        ASSERT_EQ(open(db, given), SQLITE_OK);
        if (given) ++kept;
        int rc = SQLITE_OK;
        EXPECT_EQ(valueOf(db, "SELECT count(*) FROM T", rc), "400");
        EXPECT_TRUE(answered(db, rc));
        EXPECT_EQ(valueOf(db, "SELECT count(*) FROM sqlite_master WHERE name = 'S'", rc), "0");
        EXPECT_TRUE(answered(db, rc));
        EXPECT_FALSE(ado::namesReplaced(db));
        EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
        db = nullptr;
    }
    EXPECT_EQ(kept, kConnections - 1);
    const int status = other.finish('g');
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    {
        sqlite3* db = nullptr;
        const testsupport::OnExit closed{[&db] { sqlite3_close(db); }};
        bool given = false;
        ASSERT_EQ(open(db, given), SQLITE_OK);
        EXPECT_TRUE(given);
        int rc = SQLITE_OK;
        EXPECT_EQ(valueOf(db, "SELECT count(*) FROM S", rc), "1");
        EXPECT_TRUE(answered(db, rc));
        EXPECT_EQ(valueOf(db, "SELECT count(*) FROM T", rc), "400");
        EXPECT_TRUE(answered(db, rc));
        EXPECT_FALSE(ado::namesReplaced(db));
    }
    EXPECT_EQ(sqlite3_close(holder), SQLITE_OK);
    holder = nullptr;
    EXPECT_EQ(testsupport::integridad(file.string()), "ok");
}

}  // namespace
}  // namespace keptdescriptor
