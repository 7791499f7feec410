// The check of a file's pages while another program holds the file's lock:
// the check waits for it as a statement does (told by the check's own wait
// notice), and a check that could not read says nothing: nothing the program
// writes reaches the file until a check has read it and found it whole. The
// other program is an ordinary client of the engine in a process of its own,
// holding its lock in the rollback journal mode (BEGIN EXCLUSIVE) or, in the
// write-ahead log mode, in the exclusive locking mode with only a read open.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "platform/db/connection.h"
#include "platform/db/embedded_file_check.h"
#include "platform/db/embedded_page_check.h"
#include "platform/db/lock_wait.h"
#include "platform/db/quiet_time.h"
#include "platform/db/recordset.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/process.h"
#include "platform/runtime/variant.h"
#include "support/child_pipes.h"
#include "support/child_process.h"
#include "support/damaged_page.h"
#include "support/db_fixture.h"
#include "support/given_back.h"

namespace pagechecklock {
namespace {

namespace fs = std::filesystem;

constexpr const char* kJournal = "journal";  // rollback journal, BEGIN EXCLUSIVE
constexpr const char* kLog = "log";          // write-ahead log, locking_mode=EXCLUSIVE holding a read

// The other program: takes its lock on RIVE_LOCK_FILE, says so through
// RIVE_LOCK_READY, and lets go once a byte comes through RIVE_LOCK_GO.
TEST(EmbeddedPageCheckLockHolder, DISABLED_HoldsTheLock) {
    const char* file = std::getenv("RIVE_LOCK_FILE");
    const char* kind = std::getenv("RIVE_LOCK_KIND");
    const char* ready = std::getenv("RIVE_LOCK_READY");
    const char* go = std::getenv("RIVE_LOCK_GO");
    ASSERT_TRUE(file && kind && ready && go) << "the part of a child started by a test of the page check";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(db, 10000);
    const char* take = std::string(kind) == kJournal
                           ? "BEGIN EXCLUSIVE"
                           : "PRAGMA locking_mode=EXCLUSIVE; BEGIN; SELECT count(*) FROM T";
    ASSERT_EQ(sqlite3_exec(db, take, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    testsupport::avisaListo(ready);
    testsupport::esperaSigue(go);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The other program, started by the test and ended with it: a failing test
// ends it too.
class LockHolder {
public:
    LockHolder(const fs::path& file, const char* kind, const fs::path& folder) : pipes_(folder) {
        pid_ = testsupport::lanzaHijo("EmbeddedPageCheckLockHolder.DISABLED_HoldsTheLock",
                                      {"RIVE_LOCK_FILE=" + file.string(), std::string("RIVE_LOCK_KIND=") + kind,
                                       "RIVE_LOCK_READY=" + pipes_.listo().string(),
                                       "RIVE_LOCK_GO=" + pipes_.sigue().string()});
        // False when it ended without saying it holds its lock.
        holding_ = pipes_.esperaListo(pid_);
    }
    ~LockHolder() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            testsupport::esperaHijo(pid_);
        }
    }
    bool holding() const { return holding_; }
    // Lets go of the lock, and waits until the other program has ended.
    void release() {
        if (pid_ <= 0) return;
        const int status = pipes_.dejaSeguir(pid_);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }

private:
    testsupport::TubosDelHijo pipes_;  // removed after the child is ended
    pid_t pid_ = -1;
    bool holding_ = false;
};

// The notices the operator gets, and the program's events, kept by the test.
// The wait for a lock is told at once.
class UnderAnotherLock : public ::testing::Test {
protected:
    UnderAnotherLock() {
        ado::setLockWaitNoticeDelay(std::chrono::milliseconds(0));
        previousCheckWait_ = ado::setCheckWaitNotice([this](bool waiting, const std::string&) {
            if (!waiting) return;
            told.push_back("check");
            if (onCheckWait) onCheckWait();
        });
        previousLockWait_ = ado::setLockWaitNotice([this](bool waiting, const std::string&) {
            if (!waiting) return;
            told.push_back("lock");
            if (onLockWait) onLockWait();
        });
        previousDamage_ = ado::setDamageNotice([this](const std::string&, const ado::Error& e) {
            told.push_back(std::to_string(e.NativeError));
        });
        previousPoster_ = ado::setVerdictPoster({});
        ado::setVerdictPoster(previousPoster_);
    }
    ~UnderAnotherLock() override {
        releaseCheck();
        ado::awaitPageChecks();
        // A check's thread posts its verdict after it is in: ended (joined)
        // before the queue it posts to goes.
        ado::endPageChecks();
        runEvents();
        ado::detail::beforeBackgroundCheck = nullptr;
        ado::setVerdictPoster(previousPoster_);
        ado::setLargestFileCheckedAtOpen(8u << 20);
        ado::setCheckWaitNotice(previousCheckWait_);
        ado::setLockWaitNotice(previousLockWait_);
        ado::setDamageNotice(previousDamage_);
        ado::setLockWaitNoticeDelay(std::chrono::seconds(3));
    }

    // Apart: every file is checked on a thread of its own, and its verdict
    // comes back as an event the test runs. Else a small file is checked at
    // the open. Each case starts with nothing told.
    void road(bool apart) {
        told.clear();
        onCheckWait = onLockWait = nullptr;
        ado::setLargestFileCheckedAtOpen(apart ? 0 : 8u << 20);
        if (!apart) {
            ado::setVerdictPoster(previousPoster_);
            return;
        }
        ado::setVerdictPoster([this](std::function<void()> run) { events_.post(std::move(run)); });
    }

    void runEvents() { events_.run(); }

    // Opens `file` while another program holds its lock past the command's
    // time-out: the open goes on, and its check (on either road) has ended
    // without reading.
    static void openPastTheTimeOut(ado::Connection& cn, const fs::path& file) {
        try {
            cn.Open(dbtest::embeddedText(file.stem().string()));
        } catch (const vbrt::Error& e) {
            ADD_FAILURE() << e.description;
        }
        ado::awaitPageChecks();
    }

    // A check on a thread of its own stands before it reads the file until
    // the test lets it go: the order of the check and the program's thread is
    // the test's, whatever the machine's speed.
    void holdCheck() {
        {
            std::lock_guard<std::mutex> l(m_);
            checkReleased_ = false;
        }
        ado::detail::beforeBackgroundCheck = [this] {
            std::unique_lock<std::mutex> l(m_);
            cv_.wait(l, [this] { return checkReleased_; });
        };
    }
    void releaseCheck() {
        std::lock_guard<std::mutex> l(m_);
        checkReleased_ = true;
        cv_.notify_all();
    }

    testsupport::TempDataDir folder;
    std::vector<std::string> told;  // "check", "lock" and the natives of the damage told, in order
    std::function<void()> onCheckWait, onLockWait;

private:
    ado::Poster previousPoster_;
    ado::LockWaitNotice previousCheckWait_, previousLockWait_;
    ado::DamageNotice previousDamage_;
    dbtest::Events events_;
    std::mutex m_;
    std::condition_variable cv_;
    bool checkReleased_ = true;
};

// A file in the given journal mode with a view in its schema (the engine's
// own check then passes the free-page list over), its list naming pages of R
// when `damaged`.
fs::path makeFile(const std::string& name, const char* kind, bool damaged) {
    dbtest::makeEmbeddedFile(name, std::string(kind == kJournal ? "PRAGMA journal_mode=DELETE;" : "") +
                                       "CREATE TABLE T (A int PRIMARY KEY, B text);"
                                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                                       "INSERT INTO T SELECT i, printf('%0100d', i) FROM n;"
                                       "CREATE VIEW V AS SELECT A FROM T;"
                                       "CREATE TABLE U (A int, B text); INSERT INTO U SELECT A, B FROM T;"
                                       "CREATE TABLE R (C int, D text); INSERT INTO R SELECT A, B FROM T;");
    const fs::path file = fs::path(vbrt::dataDir()) / (name + ".sqlite");
    if (damaged) testsupport::estropeaListaLibre(file, "R");
    return file;
}

// Rows for new pages of T: a damaged list hands out pages R uses, and the
// engine, reading nothing of R meanwhile, writes over them.
constexpr const char* kWrite = "INSERT INTO T (A, B) SELECT A + 1000, B FROM U WHERE A < 3000";

struct Case {
    const char* kind;
    bool apart;  // checked on a thread of its own rather than at the open
};

const Case kCases[] = {{kJournal, false}, {kJournal, true}, {kLog, false}, {kLog, true}};

std::string nameOf(const Case& c) {
    return std::string(c.kind) + (c.apart ? ", checked apart" : ", checked at the open");
}

// The other program lets go once the check or a statement has waited for it. A damaged file: the check reads
// the damage, the open or the write is refused with it, told once, and nothing
// is written. A sound file opens, and the write lands once the check read it.
// A check on a thread of its own reads the file either once the write waits
// for its verdict, or before the write asks for it: each order is made by
// the test.
TEST_F(UnderAnotherLock, TheCheckReadsTheFileOnceTheLockGoesBeforeAnythingIsWritten) {
    struct Road {
        Case c;
        bool verdictFirst;  // apart: the verdict is in before the write asks for it
    };
    const Road roads[] = {{kCases[0], false}, {kCases[1], false}, {kCases[1], true},
                          {kCases[2], false}, {kCases[3], false}, {kCases[3], true}};
    for (const bool damaged : {true, false}) {
        for (const Road& r : roads) {
            const Case& c = r.c;
            const bool verdictFirst = r.verdictFirst;
            SCOPED_TRACE(nameOf(c) + (c.apart ? verdictFirst ? ", the verdict first" : ", the write waiting" : "") +
                         (damaged ? ", damaged" : ", sound"));
            road(c.apart);
            holdCheck();
            const fs::path file = makeFile(std::string(damaged ? "SPOILED" : "SOUND") + c.kind +
                                               (c.apart ? verdictFirst ? "V" : "A" : "O"),
                                           c.kind, damaged);
            LockHolder other(file, c.kind, folder.path());
            ASSERT_TRUE(other.holding());
            // At the open the check waits for the lock itself. Apart, the
            // batch waits for it as it reads, before it writes: the check
            // reads the file once the other program let go, and once the
            // write waits for its verdict, or before the write asks for it.
            onCheckWait = [&] { releaseCheck(); };
            onLockWait = [&] {
                other.release();
                if (!verdictFirst) return;
                releaseCheck();
                ado::awaitPageChecks();
            };
            auto cn = ado::Connection::create();
            std::vector<int32_t> refused;
            try {
                cn->Open(dbtest::embeddedText(file.stem().string()));
                cn->Execute(kWrite);
            } catch (const vbrt::Error&) {
                for (int i = 0; i < cn->Errors().Count(); ++i) refused.push_back(cn->Errors()[i].NativeError);
            }
            runEvents();
            if (cn->State() == ado::adStateOpen) cn->Close();
            other.release();
            EXPECT_EQ(refused, damaged ? std::vector<int32_t>{824} : std::vector<int32_t>{});
            // Each wait for the lock is told as one: at the open the check's
            // (and a refusal there is the telling), apart the batch's; then
            // the write's wait for the verdict, while the check reads, as the
            // check's, unless the verdict was in; the damage the check found
            // is told once.
            std::vector<std::string> expected{"lock"};
            if (c.apart && !verdictFirst) expected.push_back("check");
            if (damaged && c.apart) expected.push_back("824");
            EXPECT_EQ(told, expected);
            EXPECT_EQ(dbtest::rowsOfT(file), damaged ? "200" : "400");
        }
    }
}

// The check at the open says, until the lock goes, that its wait goes on (the
// notice is kept drawn meanwhile): the other program lets go once it has.
TEST_F(UnderAnotherLock, TheCheckSaysItsWaitGoesOnUntilTheLockGoes) {
    road(false);
    const fs::path file = makeFile("GOESON", kJournal, false);
    LockHolder other(file, kJournal, folder.path());
    ASSERT_TRUE(other.holding());
    auto cn = ado::Connection::create();
    {
        const testsupport::OnExit goesOnBack{[before = ado::setWaitGoesOn([&] {
                                                  if (told.empty() || told.back() == "goes on") return;
                                                  told.push_back("goes on");
                                                  other.release();
                                              })] { ado::setWaitGoesOn(before); }};
        try {
            cn->Open(dbtest::embeddedText(file.stem().string()));
            cn->Execute(kWrite);
        } catch (const vbrt::Error& e) {
            ADD_FAILURE() << e.description;
        }
    }
    if (cn->State() == ado::adStateOpen) cn->Close();
    EXPECT_EQ(told, (std::vector<std::string>{"lock", "goes on"}));
    EXPECT_EQ(dbtest::rowsOfT(file), "400");
}

// A lock held past the command's time-out: the check that could not read says
// nothing, and the open goes on. A write checks the file again: with the lock
// still held it waits as long as a statement would and is refused as one
// would be, writing nothing (a recordset's update of a keyed row: it reaches
// the check before any statement reads; the other program takes its lock
// again while the program has the file open, which a file in the write-ahead
// log mode does not let it). What waited for the verdict runs (its own writes
// would check the file again). Once the lock goes the next write reads the
// file: the damage is told once, a sound file is written.
TEST_F(UnderAnotherLock, ALockHeldPastTheTimeOutWritesNothingUntilACheckHasRead) {
    // Each road and lock, with a damaged file and a sound one.
    const std::pair<Case, bool> cases[] = {
        {kCases[0], true}, {kCases[1], false}, {kCases[2], false}, {kCases[3], true}};
    for (const auto& [c, damaged] : cases) {
        SCOPED_TRACE(nameOf(c) + (damaged ? ", damaged" : ", sound"));
        road(c.apart);
        const fs::path file =
            makeFile(std::string(damaged ? "LATE" : "LATESOUND") + c.kind + (c.apart ? "A" : "O"), c.kind, damaged);
        auto cn = ado::Connection::create();
        cn->CommandTimeout = 1;
        {
            LockHolder other(file, c.kind, folder.path());
            ASSERT_TRUE(other.holding());
            openPastTheTimeOut(*cn, file);
            bool ran = false;
            cn->WhenFileChecked([&] { ran = true; });
            runEvents();
            EXPECT_TRUE(ran);
            other.release();
        }
        ASSERT_EQ(cn->State(), ado::adStateOpen);
        if (c.kind == kJournal) {
            auto rs = ado::Recordset::create();
            rs->Open("SELECT A, B FROM T WHERE A = 1", cn, ado::adOpenDynamic, ado::adLockOptimistic);
            ASSERT_FALSE(rs->Eof());
            {
                LockHolder other(file, c.kind, folder.path());
                ASSERT_TRUE(other.holding());
                rs->Fields("B") = vbrt::Variant("x");
                told.clear();
                try {
                    rs->Update();
                    ADD_FAILURE() << "written under the other program's lock";
                } catch (const vbrt::Error&) {
                    ASSERT_EQ(cn->Errors().Count(), 1);
                    EXPECT_EQ(cn->Errors()[0].NativeError, 1222) << cn->Errors()[0].Description;
                    EXPECT_EQ(cn->Errors()[0].Description, "Lock request time out period exceeded.");
                }
                runEvents();
                // The update's wait was the check's, made again: a wait for
                // the other program's lock.
                EXPECT_EQ(told, std::vector<std::string>{"lock"});
                other.release();
            }
            told.clear();
            rs->CancelUpdate();
            rs->Close();
        }
        std::vector<int32_t> refused;
        try {
            cn->Execute(kWrite);
        } catch (const vbrt::Error&) {
            for (int i = 0; i < cn->Errors().Count(); ++i) refused.push_back(cn->Errors()[i].NativeError);
        }
        runEvents();
        cn->Close();
        EXPECT_EQ(refused, damaged ? std::vector<int32_t>{824} : std::vector<int32_t>{});
        std::erase(told, "check");
        std::erase(told, "lock");
        EXPECT_EQ(told, damaged ? std::vector<std::string>{"824"} : std::vector<std::string>{});
        EXPECT_EQ(dbtest::rowsOfT(file), damaged ? "200" : "400");
    }
}

// The notices of a wait, in order, kept in `into` while it lives: "lock" or
// "check" when the wait is told, and "… ends" when its end is. The notices
// before are put back when it ends.
class NoticesOfWaits {
public:
    explicit NoticesOfWaits(std::vector<std::string>& into)
        : lockBefore_(ado::setLockWaitNotice(
              [&into](bool waiting, const std::string&) { into.push_back(waiting ? "lock" : "lock ends"); })),
          checkBefore_(ado::setCheckWaitNotice(
              [&into](bool waiting, const std::string&) { into.push_back(waiting ? "check" : "check ends"); })) {}
    ~NoticesOfWaits() {
        ado::setCheckWaitNotice(checkBefore_);
        ado::setLockWaitNotice(lockBefore_);
    }
    NoticesOfWaits(const NoticesOfWaits&) = delete;
    NoticesOfWaits& operator=(const NoticesOfWaits&) = delete;

private:
    ado::LockWaitNotice lockBefore_, checkBefore_;
};

// Another program holds the file's lock past the command's time-out, reads
// kept out too: each wait for it is told as a wait for that lock, whoever
// waits (the check at the open, a statement's reads of the schema as it is
// translated), and its notice is taken away when it ends; a write then is
// refused as a lock request that timed out, as the README says, never as a
// query's time-out.
TEST_F(UnderAnotherLock, AWaitForAnotherProgramsLockIsToldAsThatLockAndRunsOutAsOne) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(nameOf(c));
        road(c.apart);
        std::vector<std::string> notices;
        const NoticesOfWaits noticed(notices);
        const fs::path file = makeFile(std::string("WORDS") + c.kind + (c.apart ? "A" : "O"), c.kind, false);
        auto cn = ado::Connection::create();
        cn->CommandTimeout = 1;
        LockHolder other(file, c.kind, folder.path());
        ASSERT_TRUE(other.holding());
        openPastTheTimeOut(*cn, file);
        // A check on a thread of its own tells nothing of its own wait.
        EXPECT_EQ(notices, (c.apart ? std::vector<std::string>{} : std::vector<std::string>{"lock", "lock ends"}));
        notices.clear();
        EXPECT_EQ(dbtest::errorsOf(*cn, [&] { cn->Execute(kWrite); }),
                  std::vector<std::string>{"1222 Lock request time out period exceeded."});
        EXPECT_EQ(notices, (std::vector<std::string>{"lock", "lock ends"}));
        runEvents();
        other.release();
        cn->Close();
        EXPECT_EQ(dbtest::rowsOfT(file), "200");
    }
}

// A write that waits for the verdict of a check on a thread of its own while
// that check waits for another program's lock is told as a wait for that
// lock, not as the check; so is the check made again once that one could not
// read, and the write is refused as a lock request that timed out.
TEST_F(UnderAnotherLock, AWriteWaitingForACheckThatWaitsForTheLockIsToldAsTheLock) {
    road(true);
    holdCheck();
    const fs::path file = makeFile("CHECKLOCK", kJournal, false);
    auto cn = ado::Connection::create();
    cn->CommandTimeout = 1;
    cn->Open(dbtest::embeddedText(file.stem().string()));
    auto rs = ado::Recordset::create();
    rs->Open("SELECT A, B FROM T WHERE A = 1", cn, ado::adOpenDynamic, ado::adLockOptimistic);
    ASSERT_FALSE(rs->Eof());
    LockHolder other(file, kJournal, folder.path());
    ASSERT_TRUE(other.holding());
    // The check waits for the other program's lock before the write asks for
    // its verdict.
    std::mutex m;
    std::condition_variable cv;
    bool checkWaits = false;
    struct Forget {
        ~Forget() { ado::detail::beforeLockWaitPause = nullptr; }
    } forget;
    ado::detail::beforeLockWaitPause = [&](ado::WaitNotice notice, std::chrono::microseconds) {
        if (notice != ado::WaitNotice::None) return;
        std::lock_guard<std::mutex> l(m);
        checkWaits = true;
        cv.notify_all();
    };
    releaseCheck();
    {
        std::unique_lock<std::mutex> l(m);
        cv.wait(l, [&] { return checkWaits; });
    }
    told.clear();
    rs->Fields("B") = vbrt::Variant("x");
    try {
        rs->Update();
        ADD_FAILURE() << "written under the other program's lock";
    } catch (const vbrt::Error&) {
        ASSERT_EQ(cn->Errors().Count(), 1);
        EXPECT_EQ(cn->Errors()[0].NativeError, 1222) << cn->Errors()[0].Description;
    }
    ado::detail::beforeLockWaitPause = nullptr;
    EXPECT_EQ(told, (std::vector<std::string>{"lock", "lock"}));
    other.release();
    rs->CancelUpdate();
    rs->Close();
    runEvents();
    cn->Close();
    EXPECT_EQ(dbtest::rowsOfT(file), "200");
}

// The schema's reads under another program's lock held past the time-out:
// the wait is told and its notice taken away, and the read fails as a lock
// request that timed out, never giving an empty list of tables.
TEST_F(UnderAnotherLock, ASchemaReadThatRanOutOfTimeFailsAndEndsItsNotice) {
    road(false);
    std::vector<std::string> notices;
    const NoticesOfWaits noticed(notices);
    const fs::path file = makeFile("SCHEMA", kJournal, false);
    auto cn = ado::Connection::create();
    cn->CommandTimeout = 1;
    LockHolder other(file, kJournal, folder.path());
    ASSERT_TRUE(other.holding());
    openPastTheTimeOut(*cn, file);
    notices.clear();
    EXPECT_EQ(dbtest::errorsOf(*cn, [&] { cn->OpenSchema(ado::adSchemaTables); }),
              std::vector<std::string>{"1222 Lock request time out period exceeded."});
    EXPECT_EQ(notices, (std::vector<std::string>{"lock", "lock ends"}));
    other.release();
    auto rs = cn->OpenSchema(ado::adSchemaTables);
    EXPECT_EQ(rs->RecordCount(), 4);
    rs->Close();
    cn->Close();
}

// A check that could not read (the lock held past the time-out) leaves nothing
// remembered of the file: once that connection closed and the lock went, the
// next open checks the file again, finds the damage, and nothing is written.
TEST_F(UnderAnotherLock, ACheckThatCouldNotReadIsRememberedNeitherWayAcrossAClose) {
    for (const Case& c : {kCases[0], kCases[3]}) {
        SCOPED_TRACE(nameOf(c));
        road(c.apart);
        const fs::path file = makeFile(std::string("FORGOT") + c.kind + (c.apart ? "A" : "O"), c.kind, true);
        {
            auto cn = ado::Connection::create();
            cn->CommandTimeout = 1;
            LockHolder other(file, c.kind, folder.path());
            ASSERT_TRUE(other.holding());
            openPastTheTimeOut(*cn, file);
            runEvents();
            if (cn->State() == ado::adStateOpen) cn->Close();
            other.release();
        }
        auto cn = ado::Connection::create();
        std::vector<int32_t> refused;
        try {
            cn->Open(dbtest::embeddedText(file.stem().string()));
            cn->Execute(kWrite);
        } catch (const vbrt::Error&) {
            for (int i = 0; i < cn->Errors().Count(); ++i) refused.push_back(cn->Errors()[i].NativeError);
        }
        runEvents();
        if (cn->State() == ado::adStateOpen) cn->Close();
        EXPECT_EQ(refused, std::vector<int32_t>{824});
        EXPECT_EQ(dbtest::rowsOfT(file), "200");
    }
}

// The program's end waits for the verdict of a write it still holds; a check
// that could not read (the lock held past the time-out) lets it go on as it
// does while the program runs: the write checks the file again once the lock
// went, and lands.
TEST_F(UnderAnotherLock, AtTheEndAHeldWriteWhoseCheckCouldNotReadChecksAgainAndLands) {
    road(true);
    const fs::path file = makeFile("ATTHEEND", kJournal, false);
    // The check stands until the write is held.
    std::mutex m;
    std::condition_variable cv;
    bool held = false;
    ado::detail::beforeBackgroundCheck = [&] {
        std::unique_lock<std::mutex> l(m);
        cv.wait(l, [&] { return held; });
    };
    struct Releases {
        std::function<void()> f;
        ~Releases() { f(); }
    } releases{[&] {
        {
            std::lock_guard<std::mutex> l(m);
            held = true;
            cv.notify_all();
        }
        ado::awaitPageChecks();
        ado::detail::beforeBackgroundCheck = nullptr;
    }};
    LockHolder other(file, kJournal, folder.path());
    ASSERT_TRUE(other.holding());
    auto cn = ado::Connection::create();
    cn->CommandTimeout = 1;
    cn->Open(dbtest::embeddedText(file.stem().string()));
    cn->WhenFileChecked([&] { cn->Execute("INSERT INTO T (A, B) VALUES (5000, 'x')"); });
    {
        std::lock_guard<std::mutex> l(m);
        held = true;
        cv.notify_all();
    }
    std::vector<std::string> failures;
    ado::runHeldNow([&](const std::function<void()>& run) {
        other.release();
        try {
            run();
        } catch (const vbrt::Error& e) {
            failures.push_back(e.description);
        }
    });
    cn->Close();
    EXPECT_EQ(failures, std::vector<std::string>{});
    EXPECT_EQ(dbtest::rowsOfT(file), "201");
}

}  // namespace
}  // namespace pagechecklock
