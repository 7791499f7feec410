// A statement that needs a lock another program holds on the database waits
// for it within the command's time-out, and the program is told of a wait
// that lasts, once, and of its end. The check of a file's pages and the switch
// to the write-ahead log wait through the same routine; a switch another
// program kept from taking is made at a later write.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "db_test_support.h"
#include "platform/db/connection.h"
#include "platform/db/embedded_page_check.h"
#include "platform/db/lock_wait.h"
#include "platform/db/quiet_time.h"
#include "platform/db/recordset.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/process.h"
#include "platform/runtime/variant.h"
#include "support/db_fixture.h"
#include "support/given_back.h"

namespace {

using namespace std::chrono;

// Locks another program takes: the write lock, and in the rollback-journal
// mode a read (which keeps every writer from committing) and the exclusive
// lock (which keeps readers out too).
constexpr const char* kWriteLock = "BEGIN IMMEDIATE";
constexpr const char* kReadLock = "BEGIN; SELECT count(*) FROM T";
constexpr const char* kExclusiveLock = "BEGIN EXCLUSIVE";

// Another program's connection to the same file, holding a lock (the write
// lock unless told).
class Holder {
public:
    explicit Holder(const std::string& name, const char* lock = kWriteLock) : lock_(lock) {
        sqlite3_open((std::filesystem::path(vbrt::dataDir()) / (name + ".sqlite")).c_str(), &db_);
        take();
    }
    ~Holder() { release(); sqlite3_close(db_); }
    void take() { EXPECT_EQ(sqlite3_exec(db_, lock_, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_); }
    void release() { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

private:
    sqlite3* db_ = nullptr;
    const char* lock_;
};

class LockWait : public ::testing::Test {
protected:
    void SetUp() override {
        dbtest::makeEmbeddedFile("BUSY", "CREATE TABLE T (A int);");
        previous_ = ado::setLockWaitNotice([this](bool waiting, const std::string& database) {
            told.push_back((waiting ? "waiting " : "ended ") + database);
            toldAt.push_back(steady_clock::now());
            if (waiting && onTold) onTold();
        });
        ado::setLockWaitNoticeDelay(milliseconds(200));
        cn->Open(dbtest::embeddedText("BUSY"));
    }
    void TearDown() override {
        cn->Close();
        ado::detail::beforeLockWaitPause = nullptr;
        ado::setLockWaitNotice(previous_);
        ado::setLockWaitNoticeDelay(seconds(3));
    }
    // Runs text and gives the native error (0 when none) and the seconds it took.
    std::pair<int, double> run(const std::string& text) {
        const auto start = steady_clock::now();
        int native = 0;
        try {
            cn->Execute(text);
        } catch (const vbrt::Error&) {
            native = cn->Errors().Count() > 0 ? static_cast<int>(cn->Errors()[0].NativeError) : -1;
        }
        return {native, duration<double>(steady_clock::now() - start).count()};
    }

    testsupport::TempDataDir folder;
    ado::ConnectionPtr cn = ado::Connection::create();
    std::vector<std::string> told;
    std::vector<steady_clock::time_point> toldAt;  // when each was told
    std::function<void()> onTold;                  // run when a wait is told

private:
    ado::LockWaitNotice previous_;
};

TEST_F(LockWait, ALockThatStaysIsToldAndTheTimeOutEndsTheWait) {
    cn->CommandTimeout = 1;
    Holder other("BUSY");
    const auto [native, took] = run("INSERT INTO T (A) VALUES (1)");
    EXPECT_EQ(native, 1222);
    EXPECT_GE(took, 0.9);
    EXPECT_EQ(told, (std::vector<std::string>{"waiting BUSY", "ended BUSY"}));
    // Told once it lasted the notice's delay, it ends once the time-out
    // passed: from its notice to its end, within the time-out.
    ASSERT_EQ(toldAt.size(), 2u);
    EXPECT_LT(toldAt[1] - toldAt[0], seconds(1));
    // Readers never wait for the writer.
    told.clear();
    EXPECT_EQ(run("SELECT COUNT(*) FROM T").first, 0);
    EXPECT_TRUE(told.empty());
}

TEST_F(LockWait, ALockReleasedDuringTheWaitLetsTheStatementRun) {
    cn->CommandTimeout = 30;
    Holder other("BUSY");
    onTold = [&] { other.release(); };
    const int native = run("BEGIN TRAN INSERT INTO T (A) VALUES (1) COMMIT TRAN").first;
    EXPECT_EQ(native, 0);
    EXPECT_EQ(told, (std::vector<std::string>{"waiting BUSY", "ended BUSY"}));
    EXPECT_EQ(vbrt::cstr(cn->Execute("SELECT COUNT(*) AS N FROM T")->Fields("N").Value()), "1");
}

// A told wait says, every few moments until it ends, that it goes on (the
// notice is kept drawn meanwhile); a wait not told says nothing. The other
// program lets go once the wait has said so three times.
TEST_F(LockWait, AToldWaitSaysItGoesOnUntilItEnds) {
    cn->CommandTimeout = 10;  // a wait that never says so ends, failed
    Holder other("BUSY");
    int times = 0;
    int native = -1;
    {
        const testsupport::OnExit goesOnBack{[before = ado::setWaitGoesOn([&] {
                                                  told.push_back("goes on");
                                                  if (++times == 3) other.release();
                                              })] { ado::setWaitGoesOn(before); }};
        native = run("BEGIN TRAN INSERT INTO T (A) VALUES (1) COMMIT TRAN").first;
    }
    EXPECT_EQ(native, 0);
    EXPECT_EQ(told, (std::vector<std::string>{"waiting BUSY", "goes on", "goes on", "goes on", "ended BUSY"}));
}

// The other program lets go at the wait's first look.
TEST_F(LockWait, AShortWaitIsNotTold) {
    cn->CommandTimeout = 30;
    Holder other("BUSY");
    int pauses = 0;
    const testsupport::Hooked releasesAtTheFirstLook(ado::detail::beforeLockWaitPause,
                                                     [&](ado::WaitNotice, microseconds) {
                                                         if (pauses++ == 0) other.release();
                                                     });
    EXPECT_EQ(run("INSERT INTO T (A) VALUES (1)").first, 0);
    EXPECT_GT(pauses, 0) << "the statement did not wait";
    EXPECT_TRUE(told.empty());
}

// The rule of every wait: it looks closely for its first two seconds, then
// less often.
TEST(LockWaitPause, LooksEvery200MicrosecondsForTwoSecondsThenEvery2Milliseconds) {
    const struct {
        milliseconds waited;
        microseconds pause;
    } cases[] = {{milliseconds(0), microseconds(200)},
                 {milliseconds(50), microseconds(200)},
                 {milliseconds(1999), microseconds(200)},
                 {milliseconds(2000), microseconds(2000)},
                 {milliseconds(60000), microseconds(2000)}};
    for (const auto& c : cases) EXPECT_EQ(ado::lockWaitPause(c.waited), c.pause) << c.waited.count() << " ms";
}

// The waits of one program, followed at the routine's every pause: which
// notice each waiter tells its wait by. Another program's lock goes at the
// first pause.
class OneLockWait : public ::testing::Test {
protected:
    OneLockWait() {
        ado::detail::beforeLockWaitPause = [this](ado::WaitNotice notice, microseconds) {
            std::function<void()> then;
            {
                std::lock_guard<std::mutex> lock(m_);
                paused_.push_back(notice);
                then = std::exchange(atFirstPause, nullptr);
            }
            if (then) then();
        };
        previousPoster_ = ado::setVerdictPoster({});
        ado::setVerdictPoster(previousPoster_);
    }
    ~OneLockWait() override {
        ado::awaitPageChecks();
        events_.run();
        ado::detail::beforeLockWaitPause = nullptr;
        ado::setVerdictPoster(previousPoster_);
        ado::setLargestFileCheckedAtOpen(8u << 20);
    }
    std::vector<ado::WaitNotice> paused() {
        std::lock_guard<std::mutex> lock(m_);
        return std::exchange(paused_, {});
    }
    void runEvents() { events_.run(); }
    // A file's pages checked on a thread of their own, the verdict coming back
    // as an event the test runs.
    void checkApart() {
        ado::setLargestFileCheckedAtOpen(0);
        ado::setVerdictPoster([this](std::function<void()> run) { events_.post(std::move(run)); });
    }
    static std::string journalMode(const std::string& name) {
        sqlite3* db = nullptr;
        std::string mode = "?";
        const auto file = std::filesystem::path(vbrt::dataDir()) / (name + ".sqlite");
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
            sqlite3_exec(
                db, "PRAGMA journal_mode",
                [](void* out, int, char** values, char**) {
                    *static_cast<std::string*>(out) = values[0] ? values[0] : "";
                    return 0;
                },
                &mode, nullptr);
        sqlite3_close(db);
        return mode;
    }

    testsupport::TempDataDir folder;
    std::function<void()> atFirstPause;  // run once, at the first pause of any wait

private:
    std::mutex m_;
    std::vector<ado::WaitNotice> paused_;
    ado::Poster previousPoster_;
    dbtest::Events events_;
};

// Each waiter meets another program's lock on a file in the rollback-journal
// mode, and waits through the one routine, told as what it waits for, another
// program's lock: the check at the open, a statement and the switch to the
// log; the check on a thread of its own untold (the writes that wait for its
// verdict tell theirs).
TEST_F(OneLockWait, TheCheckAStatementAndTheSwitchToTheLogWaitThroughOneRoutine) {
    using ado::WaitNotice;
    const struct {
        const char* waiter;
        const char* lock;
        bool lockBeforeTheOpen;  // else taken after it, before the statement
        bool apart;
        const char* statement;
        WaitNotice told;
    } cases[] = {
        {"the check at the open", kExclusiveLock, true, false, nullptr, WaitNotice::Lock},
        {"the check on a thread of its own", kExclusiveLock, true, true, nullptr, WaitNotice::None},
        {"a statement's read", kExclusiveLock, false, false, "SELECT COUNT(*) FROM T", WaitNotice::Lock},
        // The other program's write lock refuses the switch at once: only
        // the routine's wait looks again.
        {"the switch to the log", kWriteLock, false, false, "INSERT INTO T (A) VALUES (1)", WaitNotice::Lock},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.waiter);
        const std::string name = "ONEWAIT" + std::to_string(++n);
        dbtest::makeEmbeddedFile(name, "PRAGMA journal_mode=DELETE; CREATE TABLE T (A int);");
        if (c.apart) checkApart();
        auto cn = ado::Connection::create();
        cn->CommandTimeout = 5;
        std::unique_ptr<Holder> other;
        const auto lock = [&] {
            other = std::make_unique<Holder>(name, c.lock);
            paused();
            atFirstPause = [&] { other->release(); };
        };
        if (c.lockBeforeTheOpen) lock();
        cn->Open(dbtest::embeddedText(name));
        if (!c.lockBeforeTheOpen) lock();
        if (c.statement) {
            EXPECT_NO_THROW(cn->Execute(c.statement));
        } else {
            ado::awaitPageChecks();
            runEvents();
        }
        const auto seen = paused();
        EXPECT_FALSE(seen.empty()) << "no wait went through the routine";
        for (const WaitNotice told : seen) EXPECT_EQ(told, c.told);
        // The check read the file once the lock went: a write lands.
        if (!c.statement) {
            EXPECT_NO_THROW(cn->Execute("INSERT INTO T (A) VALUES (1)"));
        }
        atFirstPause = nullptr;
        cn->Close();
        ado::setVerdictPoster({});
        ado::setLargestFileCheckedAtOpen(8u << 20);
    }
}

// Another program that has the file open in the rollback-journal mode keeps
// the switch to the write-ahead log from taking at the program's first
// write. That write waits for the other program as a statement waits (here
// past its time-out: refused, nothing written); the next write, once the
// other program let go, switches the file. A lock that goes while the switch
// waits lets it take at once.
TEST_F(OneLockWait, ASwitchToTheLogThatAnotherProgramKeptFromTakingIsMadeAtALaterWrite) {
    const struct {
        const char* what;
        const char* lock;
        bool goesAtTheFirstLook;
    } cases[] = {
        {"a read held past the time-out", kReadLock, false},
        {"a write lock held past the time-out", kWriteLock, false},
        {"a write lock that goes at the switch's first look", kWriteLock, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "TOLOG" + std::to_string(++n);
        dbtest::makeEmbeddedFile(name, "PRAGMA journal_mode=DELETE; CREATE TABLE T (A int);");
        auto cn = ado::Connection::create();
        cn->CommandTimeout = 1;
        cn->Open(dbtest::embeddedText(name));
        {
            Holder other(name, c.lock);
            if (c.goesAtTheFirstLook) atFirstPause = [&] { other.release(); };
            std::string refused = "written";
            try {
                cn->Execute("INSERT INTO T (A) VALUES (1)");
            } catch (const vbrt::Error& e) {
                refused = cn->Errors().Count() > 0 ? cn->Errors()[0].Description : e.description;
            }
            EXPECT_EQ(refused, c.goesAtTheFirstLook ? "written" : "Lock request time out period exceeded.");
            atFirstPause = nullptr;
        }
        EXPECT_EQ(journalMode(name), c.goesAtTheFirstLook ? "wal" : "delete");
        cn->Execute("INSERT INTO T (A) VALUES (2)");
        EXPECT_EQ(journalMode(name), "wal");
        EXPECT_EQ(vbrt::cstr(cn->Execute("SELECT COUNT(*) AS N FROM T")->Fields("N").Value()),
                  c.goesAtTheFirstLook ? "2" : "1");
        cn->Close();
        EXPECT_EQ(journalMode(name), "wal");
    }
}

}  // namespace

namespace {

// What the notices told (either: the lock's or the check's), in order, while
// it lives; the delay as given.
class ToldWaits {
public:
    explicit ToldWaits(milliseconds delay) : delay_(ado::lockWaitNoticeDelay()) {
        ado::setLockWaitNoticeDelay(delay);
        lock_ = ado::setLockWaitNotice([this](bool waiting, const std::string& database) {
            told.push_back(std::string(waiting ? "waiting " : "ended ") + database);
            if (waiting && onTold) onTold();
            if (!waiting && onEnded) onEnded();
        });
        check_ = ado::setCheckWaitNotice([this](bool waiting, const std::string& database) {
            told.push_back(std::string(waiting ? "waiting " : "ended ") + database);
            if (waiting && onTold) onTold();
        });
    }
    ~ToldWaits() {
        ado::setLockWaitNotice(lock_);
        ado::setCheckWaitNotice(check_);
        ado::setLockWaitNoticeDelay(delay_);
    }
    std::vector<std::string> told;
    std::function<void()> onTold;   // run when a wait is told
    std::function<void()> onEnded;  // run when a wait for a lock is told to have ended

private:
    milliseconds delay_;
    ado::LockWaitNotice lock_, check_;
};

// A wait's clock starts at its first pause, and a wait that ended leaves none
// under way: the next pause starts a wait of its own. A waiter that pauses
// without the engine's first call (the switch to the log) is so told only
// once its own wait has lasted the delay.
TEST(LockWaitClock, EachWaitIsToldOnlyOnceItHasLastedTheDelay) {
    const struct {
        const char* what;
        bool earlierWait;  // an earlier wait of the same waiter, ended a delay ago
    } cases[] = {{"a waiter's first wait", false}, {"a wait after one that ended", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ToldWaits waits(milliseconds(c.earlierWait ? 20 : 60000));
        ado::LockWait wait(ado::WaitNotice::Lock);
        if (c.earlierWait) {
            EXPECT_TRUE(wait.pause("DB", std::nullopt));
            wait.end("DB");
            std::this_thread::sleep_for(milliseconds(30));
        }
        EXPECT_TRUE(wait.pause("DB", std::nullopt));
        EXPECT_TRUE(waits.told.empty()) << waits.told.front();
        wait.end("DB");
        EXPECT_TRUE(waits.told.empty());
    }
}

// A schema read runs outside any batch: the wait for another program's lock
// starts its own clock at the engine's first call, and so waits (here until
// the lock goes at the wait's first look) instead of finding a time-out long
// past.
TEST_F(OneLockWait, ASchemaReadWaitsForTheLockWithinItsOwnTimeOut) {
    dbtest::makeEmbeddedFile("SCHEMAWAIT", "PRAGMA journal_mode=DELETE; CREATE TABLE T (A int);");
    auto cn = ado::Connection::create();
    cn->CommandTimeout = 30;
    cn->Open(dbtest::embeddedText("SCHEMAWAIT"));
    Holder other("SCHEMAWAIT", kExclusiveLock);
    paused();
    atFirstPause = [&] { other.release(); };
    auto rs = cn->OpenSchema(ado::adSchemaTables);
    std::vector<std::string> tables;
    for (; !rs->Eof(); rs->MoveNext()) tables.push_back(vbrt::cstr(rs->Fields("TABLE_NAME").Value()));
    EXPECT_EQ(tables, std::vector<std::string>{"T"});
    EXPECT_FALSE(paused().empty()) << "the read did not wait";
    atFirstPause = nullptr;
    cn->Close();
}

// The switch to the log waits a moment for another program's lock, through
// the routine but without the engine's first call: such a short wait is not
// told, neither on the connection's first write nor after a statement's wait
// that ended longer than the delay ago. (Told, the notice would flash on
// ordinary writes.)
TEST_F(OneLockWait, AShortWaitOfTheSwitchToTheLogIsNotTold) {
    dbtest::makeEmbeddedFile("SHORTSWITCH", "PRAGMA journal_mode=DELETE; CREATE TABLE T (A int);");
    ToldWaits waits(milliseconds(100));
    for (const bool earlierWait : {false, true}) {
        SCOPED_TRACE(earlierWait ? "after a statement's wait" : "the connection's first wait");
        auto cn = ado::Connection::create();
        cn->CommandTimeout = 30;
        cn->Open(dbtest::embeddedText("SHORTSWITCH"));
        if (earlierWait) {
            Holder other("SHORTSWITCH", kExclusiveLock);
            atFirstPause = [&] { other.release(); };
            EXPECT_NO_THROW(cn->Execute("SELECT COUNT(*) FROM T"));
            EXPECT_FALSE(paused().empty()) << "the read did not wait";
            std::this_thread::sleep_for(milliseconds(150));
        }
        {
            Holder other("SHORTSWITCH", kWriteLock);
            atFirstPause = [&] { other.release(); };
            EXPECT_NO_THROW(cn->Execute("INSERT INTO T (A) VALUES (1)"));
            EXPECT_FALSE(paused().empty()) << "the switch did not wait";
        }
        EXPECT_EQ(journalMode("SHORTSWITCH"), "wal");
        EXPECT_TRUE(waits.told.empty()) << waits.told.front();
        atFirstPause = nullptr;
        cn->Close();
        // Back to the rollback journal for the next case.
        sqlite3* db = nullptr;
        sqlite3_open((std::filesystem::path(vbrt::dataDir()) / "SHORTSWITCH.sqlite").c_str(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ASSERT_EQ(journalMode("SHORTSWITCH"), "delete");
    }
}

// The check at the open waits for another program's lock on the program's
// thread, and tells its wait; once the lock goes and the check has read the
// file, its notice is taken away.
TEST_F(OneLockWait, TheChecksToldWaitIsToldToHaveEnded) {
    dbtest::makeEmbeddedFile("CHECKWAIT", "PRAGMA journal_mode=DELETE; CREATE TABLE T (A int);");
    ToldWaits waits(milliseconds(0));
    Holder other("CHECKWAIT", kExclusiveLock);
    waits.onTold = [&] { other.release(); };
    auto cn = ado::Connection::create();
    cn->CommandTimeout = 30;
    cn->Open(dbtest::embeddedText("CHECKWAIT"));
    EXPECT_EQ(waits.told, (std::vector<std::string>{"waiting CHECKWAIT", "ended CHECKWAIT"}));
    EXPECT_NO_THROW(cn->Execute("INSERT INTO T (A) VALUES (1)"));
    waits.onTold = nullptr;
    cn->Close();
}

// A call that reads the schema first (an updatable recordset's open reads its
// table's columns), under another program's lock held past the time-out,
// readers kept out too: the call fails as a lock request that timed out, the
// wait's notice ended with it, and it never goes on as though the table had
// no columns. The other program lets go once the wait's end is told: a call
// that went on past its failed read would then succeed.
TEST_F(OneLockWait, ACallWhoseSchemaReadRanOutOfTimeFailsAndEndsItsNotice) {
    const struct {
        const char* call;
        void (*run)(const ado::ConnectionPtr& cn);
    } cases[] = {
        {"an updatable recordset's open",
         [](const ado::ConnectionPtr& cn) {
             auto rs = ado::Recordset::create();
             rs->Open("SELECT A, B FROM T", cn, ado::adOpenDynamic, ado::adLockOptimistic);
             rs->Close();
         }},
        {"the schema's columns", [](const ado::ConnectionPtr& cn) { cn->OpenSchema(ado::adSchemaColumns)->Close(); }},
        {"the schema's tables", [](const ado::ConnectionPtr& cn) { cn->OpenSchema(ado::adSchemaTables)->Close(); }},
    };
    dbtest::makeEmbeddedFile("COLUMNSWAIT", "PRAGMA journal_mode=DELETE; CREATE TABLE T (A int PRIMARY KEY, B text);"
                                            "INSERT INTO T VALUES (1, 'a');");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        ToldWaits waits(milliseconds(0));
        auto cn = ado::Connection::create();
        cn->CommandTimeout = 1;
        cn->Open(dbtest::embeddedText("COLUMNSWAIT"));
        {
            Holder other("COLUMNSWAIT", kExclusiveLock);
            waits.onEnded = [&] { other.release(); };
            EXPECT_EQ(dbtest::errorsOf(*cn, [&] { c.run(cn); }),
                      std::vector<std::string>{"1222 Lock request time out period exceeded."});
            EXPECT_EQ(waits.told, (std::vector<std::string>{"waiting COLUMNSWAIT", "ended COLUMNSWAIT"}));
            waits.onEnded = nullptr;
        }
        EXPECT_EQ(dbtest::errorsOf(*cn, [&] { c.run(cn); }), std::vector<std::string>{});
        cn->Close();
    }
}

// A batch that runs out of its time-out with no lock held is told so, "Query
// timeout expired", never as a lock request that timed out: after a batch
// before it was refused so (its wait for another program's lock ran out),
// and after the switch to the write-ahead log waited for another program's
// read in the same batch (that wait, cut short, is the switch's own).
TEST_F(OneLockWait, ABatchThatRunsOutOfTimeWithNoLockHeldIsToldAQueryTimeOut) {
    dbtest::makeEmbeddedFile("RANOUT", "PRAGMA journal_mode=DELETE; CREATE TABLE T (A int);"
                                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                                       "INSERT INTO T SELECT i FROM n;");
    // A thousand million rows: no machine counts them within the time-out.
    constexpr const char* kLong = "SELECT COUNT(*) AS N FROM T a, T b, T c";
    const std::vector<std::string> timedOut{"0 Query timeout expired"};
    auto cn = ado::Connection::create();
    cn->CommandTimeout = 1;
    cn->Open(dbtest::embeddedText("RANOUT"));
    {
        SCOPED_TRACE("after a batch refused for the lock");
        {
            Holder other("RANOUT", kWriteLock);
            EXPECT_EQ(dbtest::errorsOf(*cn, [&] { cn->Execute("INSERT INTO T (A) VALUES (1)"); }),
                      std::vector<std::string>{"1222 Lock request time out period exceeded."});
        }
        EXPECT_EQ(dbtest::errorsOf(*cn, [&] { cn->Execute(kLong); }), timedOut);
    }
    {
        SCOPED_TRACE("after the switch to the log waited in the same batch");
        ASSERT_EQ(journalMode("RANOUT"), "delete");
        Holder other("RANOUT", kReadLock);
        const std::string batch = std::string("BEGIN TRAN INSERT INTO T (A) VALUES (2) ") + kLong;
        EXPECT_EQ(dbtest::errorsOf(*cn, [&] { cn->Execute(batch); }), timedOut);
        EXPECT_EQ(journalMode("RANOUT"), "delete");
        other.release();
        cn->Close();
    }
}

}  // namespace
