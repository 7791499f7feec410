// A file checked on a thread of its own while the program works: what waited
// for the verdict (the access-log row) is written as an operation of its own,
// never from inside a statement's wait nor inside another operation's open
// transaction; nothing reaches the file before the verdict, not even the
// engine's checkpoint when the connection closes; damage is told once.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>

#include "db_test_support.h"
#include "platform/db/connection.h"
#include "platform/db/embedded_file_check.h"
#include "platform/db/embedded_page_check.h"
#include "platform/db/lock_wait.h"
#include "platform/db/recordset.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/process.h"
#include "platform/runtime/variant.h"
#include "support/damaged_page.h"
#include "support/db_fixture.h"
#include "support/given_back.h"

namespace verdict {
namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program's thread and the check's: the check stands until a write waits
// for it; its verdict comes back as an event of a queue the test runs.
class CheckedApart : public ::testing::Test {
protected:
    CheckedApart() {
        ado::setLargestFileCheckedAtOpen(0);
        previousPoster_ = ado::setVerdictPoster([this](std::function<void()> run) { events_.post(std::move(run)); });
        ado::detail::beforeBackgroundCheck = [this] {
            std::unique_lock<std::mutex> l(m_);
            cv_.wait(l, [this] { return released_; });
        };
        ado::setLockWaitNoticeDelay(std::chrono::milliseconds(0));
        previousWait_ = ado::setCheckWaitNotice([this](bool waiting, const std::string&) {
            if (waiting) release();
            else if (onWaitEnd) onWaitEnd();
        });
        previousDamage_ = ado::setDamageNotice([this](const std::string&, const ado::Error& e) {
            damageTold.push_back(e.NativeError);
        });
    }
    ~CheckedApart() override {
        release();
        ado::awaitPageChecks();
        // A check's thread posts its verdict after it is in: ended (joined)
        // before the queue it posts to goes.
        ado::endPageChecks();
        runEvents();
        EXPECT_TRUE(eventFailures.empty()) << eventFailures.front();
        ado::detail::beforeBackgroundCheck = nullptr;
        ado::setVerdictPoster(previousPoster_);
        ado::setCheckWaitNotice(previousWait_);
        ado::setDamageNotice(previousDamage_);
        ado::setLockWaitNoticeDelay(std::chrono::seconds(3));
        ado::setLargestFileCheckedAtOpen(8u << 20);
    }

    void release() {
        std::lock_guard<std::mutex> l(m_);
        released_ = true;
        cv_.notify_all();
    }

    // The events posted so far, as the program's loop runs them: an event
    // that fails is told (here: noted) and the next one runs.
    void runEvents() { events_.run(&eventFailures); }

    // Waits for the verdict's event, then runs the events.
    void runEventsOnceVerdictIsIn() {
        events_.await();
        events_.run(&eventFailures);
    }

    testsupport::TempDataDir folder;
    std::function<void()> onWaitEnd;  // when a write's wait for the verdict ends
    std::vector<int32_t> damageTold;
    std::vector<std::string> eventFailures;

private:
    ado::Poster previousPoster_;
    ado::LockWaitNotice previousWait_;
    ado::DamageNotice previousDamage_;
    std::mutex m_;
    std::condition_variable cv_;
    dbtest::Events events_;
    bool released_ = false;
};

std::string count(ado::Connection& cn, const std::string& table) {
    auto rs = cn.Execute("SELECT COUNT(*) AS N FROM " + table);
    const std::string n = vbrt::cstr(rs->Fields("N").Value());
    rs->Close();
    return n;
}

// The operation's first write waits for the verdict, and the program's events
// run from inside that wait and again while its transaction is open: the row
// that waited for the verdict is written only once the operation ended, in a
// transaction of its own: the operation's rollback leaves it.
TEST_F(CheckedApart, WhatWaitedForTheVerdictIsWrittenOnItsOwnAfterTheOperation) {
    dbtest::makeEmbeddedFile("APART", "CREATE TABLE T (A int); CREATE TABLE ACCESO (A int);");
    auto cn = ado::Connection::create();
    cn->Open(dbtest::embeddedText("APART"));
    bool inOperation = false;
    std::vector<bool> written;  // whether each access row was written inside the operation
    cn->WhenFileChecked([&] {
        written.push_back(inOperation);
        cn->Execute("INSERT INTO ACCESO (A) VALUES (1)");
    });
    onWaitEnd = [this] { runEventsOnceVerdictIsIn(); };

    inOperation = true;
    cn->Execute("BEGIN TRANSACTION");
    cn->Execute("INSERT INTO T (A) VALUES (1)");
    runEvents();
    cn->Execute("INSERT INTO T (A) VALUES (2)");
    runEvents();
    EXPECT_TRUE(written.empty());
    cn->Execute("ROLLBACK TRANSACTION");
    inOperation = false;
    runEvents();

    ASSERT_EQ(written.size(), 1u);
    EXPECT_FALSE(written[0]);
    EXPECT_EQ(count(*cn, "T"), "0");
    EXPECT_EQ(count(*cn, "ACCESO"), "1");
}

// A file with commits still in its log, closed before its verdict: the
// engine's checkpoint at the close would copy them into the file.
// A write waiting for the verdict says, until it is in, that its wait goes
// on (the notice is kept drawn meanwhile): the check stands until it has.
TEST_F(CheckedApart, AWriteWaitingForTheVerdictSaysItGoesOnUntilItIsIn) {
    struct Latch {
        std::mutex m;
        std::condition_variable cv;
        bool open = false;
    };
    const auto latch = std::make_shared<Latch>();
    // Bounded: a wait that never says it goes on ends the test, failed, not the run.
    ado::detail::beforeBackgroundCheck = [latch] {
        std::unique_lock<std::mutex> l(latch->m);
        latch->cv.wait_for(l, std::chrono::seconds(20), [&] { return latch->open; });
    };
    std::vector<std::string> said;
    auto cn = ado::Connection::create();
    {
        // The check is let go on every road out, so that the fixture's end
        // does not wait for it.
        const testsupport::OnExit letGo{[latch] {
            std::lock_guard<std::mutex> l(latch->m);
            latch->open = true;
            latch->cv.notify_all();
        }};
        const testsupport::OnExit noticeBack{[before = ado::setCheckWaitNotice([&](bool waiting, const std::string&) {
                                                  said.push_back(waiting ? "waiting" : "ended");
                                              })] { ado::setCheckWaitNotice(before); }};
        const testsupport::OnExit goesOnBack{[before = ado::setWaitGoesOn([&] {
                                                  if (said.empty() || said.back() != "goes on")
                                                      said.push_back("goes on");
                                                  std::lock_guard<std::mutex> l(latch->m);
                                                  latch->open = true;
                                                  latch->cv.notify_all();
                                              })] { ado::setWaitGoesOn(before); }};
        dbtest::makeEmbeddedFile("GOESON", "CREATE TABLE T (A int);");
        cn->Open(dbtest::embeddedText("GOESON"));
        cn->Execute("INSERT INTO T (A) VALUES (1)");
    }
    ado::awaitPageChecks();
    ado::detail::beforeBackgroundCheck = nullptr;
    EXPECT_EQ(said, (std::vector<std::string>{"waiting", "goes on", "ended"}));
    EXPECT_EQ(count(*cn, "T"), "1");
}

TEST_F(CheckedApart, AConnectionClosedBeforeTheVerdictLeavesTheFileAsItWas) {
    dbtest::makeEmbeddedFile("LOGGED", "CREATE TABLE T (A int);");
    const fs::path file = fs::path(vbrt::dataDir()) / "LOGGED.sqlite";
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    sqlite3_exec(raw, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA wal_autocheckpoint=0; INSERT INTO T VALUES (1);",
                 nullptr, nullptr, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(raw);
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
    const std::string before = bytesOf(file), logBefore = bytesOf(file.string() + "-wal");

    auto cn = ado::Connection::create();
    cn->Open(dbtest::embeddedText("LOGGED"));
    EXPECT_EQ(count(*cn, "T"), "1");
    // The check under way, kept by the test past the close: it stands until released.
    const auto underWay = ado::checkPages(file, "LOGGED");
    ASSERT_EQ(underWay->verdict(), ado::PageVerdict::Pending);
    cn->Close();

    EXPECT_TRUE(bytesOf(file) == before);
    EXPECT_TRUE(bytesOf(file.string() + "-wal") == logBefore);
    release();
    EXPECT_EQ(underWay->await(), ado::PageVerdict::Whole);
}

// A connection closed before the verdict drops nothing that waited for it:
// it is written once the file is found whole.
TEST_F(CheckedApart, WhatWaitedForTheVerdictIsWrittenAfterItsConnectionCloses) {
    dbtest::makeEmbeddedFile("CLOSED", "CREATE TABLE ACCESO (A int);");
    const fs::path file = fs::path(vbrt::dataDir()) / "CLOSED.sqlite";
    auto cn = ado::Connection::create();
    cn->Open(dbtest::embeddedText("CLOSED"));
    // The check under way stands until released, past the close.
    const auto underWay = ado::checkPages(file, "CLOSED");
    ASSERT_EQ(underWay->verdict(), ado::PageVerdict::Pending);
    cn->WhenFileChecked([] {
        auto other = ado::Connection::create();
        other->Open(dbtest::embeddedText("CLOSED"));
        other->Execute("INSERT INTO ACCESO (A) VALUES (1)");
    });
    cn->Close();
    release();
    runEventsOnceVerdictIsIn();

    cn->Open(dbtest::embeddedText("CLOSED"));
    EXPECT_EQ(count(*cn, "ACCESO"), "1");
}

// Each write that waited for the verdict is an event of its own: one that
// fails is told, and the ones after it are still written.
TEST_F(CheckedApart, AWaitingWriteThatFailsIsToldAndTheOthersAreWritten) {
    dbtest::makeEmbeddedFile("FAILING", "CREATE TABLE ACCESO (A int);");
    auto cn = ado::Connection::create();
    cn->Open(dbtest::embeddedText("FAILING"));
    cn->WhenFileChecked([&] { cn->Execute("INSERT INTO ACCESO (A) VALUES (1)"); });
    cn->WhenFileChecked([&] { cn->Execute("INSERT INTO NINGUNA (A) VALUES (2)"); });
    cn->WhenFileChecked([&] { cn->Execute("INSERT INTO ACCESO (A) VALUES (3)"); });
    release();
    runEventsOnceVerdictIsIn();

    ASSERT_EQ(eventFailures.size(), 1u);
    EXPECT_NE(eventFailures[0].find("NINGUNA"), std::string::npos) << eventFailures[0];
    eventFailures.clear();
    EXPECT_EQ(count(*cn, "ACCESO"), "2");
}

// On a file already found whole, what is asked inside another operation's
// transaction still waits for the operation's end: its rollback leaves it.
TEST_F(CheckedApart, OnAFileKnownWholeTheWriteWaitsForTheOpenTransaction) {
    dbtest::makeEmbeddedFile("KNOWN", "CREATE TABLE T (A int); CREATE TABLE ACCESO (A int);");
    auto cn = ado::Connection::create();
    cn->Open(dbtest::embeddedText("KNOWN"));
    release();
    ado::awaitPageChecks();
    runEvents();

    bool inOperation = false;
    std::vector<bool> written;  // whether each access row was written inside the operation
    cn->Execute("BEGIN TRANSACTION");
    inOperation = true;
    cn->Execute("INSERT INTO T (A) VALUES (1)");
    cn->WhenFileChecked([&] {
        written.push_back(inOperation);
        cn->Execute("INSERT INTO ACCESO (A) VALUES (1)");
    });
    runEvents();
    EXPECT_TRUE(written.empty());
    cn->Execute("ROLLBACK TRANSACTION");
    inOperation = false;
    runEvents();

    EXPECT_EQ(written, std::vector<bool>{false});
    EXPECT_EQ(count(*cn, "T"), "0");
    EXPECT_EQ(count(*cn, "ACCESO"), "1");
}

// Damage found by the check reaches the operator once, whether the write
// that waited for the verdict or the verdict's own event tells it first.
TEST_F(CheckedApart, DamageFoundByTheCheckIsToldOnce) {
    dbtest::makeEmbeddedFile("SPOILED",
                             "CREATE TABLE T (A int, B text);"
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                             "INSERT INTO T SELECT i, printf('%0100d', i) FROM n;"
                             "CREATE VIEW V AS SELECT A FROM T;");
    const fs::path file = fs::path(vbrt::dataDir()) / "SPOILED.sqlite";
    testsupport::estropeaListaLibre(file, "T");
    auto cn = ado::Connection::create();
    cn->Open(dbtest::embeddedText("SPOILED"));
    EXPECT_THROW(cn->Execute("INSERT INTO T (A) VALUES (1)"), vbrt::Error);
    EXPECT_EQ(cn->Errors()[0].NativeError, 824);
    runEventsOnceVerdictIsIn();
    EXPECT_THROW(cn->Execute("INSERT INTO T (A) VALUES (2)"), vbrt::Error);
    runEvents();
    EXPECT_EQ(damageTold, std::vector<int32_t>{824});
}

// Damage the check does not read (an index naming rows its table lacks) found
// by a statement while the check of the file as it stands is still under way:
// the check's verdict, whole, does not take the damage back, and no
// connection of the program writes to the file.
TEST_F(CheckedApart, AWholeVerdictDoesNotTakeBackDamageAStatementFoundMeanwhile) {
    dbtest::makeEmbeddedFile("MISLED", dbtest::kIndexNamingRowsItsTableLacks);
    const fs::path file = fs::path(vbrt::dataDir()) / "MISLED.sqlite";
    auto first = ado::Connection::create();
    first->Open(dbtest::embeddedText("MISLED"));
    auto other = ado::Connection::create();
    other->Open(dbtest::embeddedText("MISLED"));
    EXPECT_THROW(first->Execute("SELECT B FROM T WHERE A = 80"), vbrt::Error);
    ASSERT_GE(first->Errors().Count(), 1);
    EXPECT_EQ(first->Errors()[0].NativeError, 824);
    const std::string before = bytesOf(file);

    release();
    ado::awaitPageChecks();
    runEvents();
    try {
        other->Execute("INSERT INTO T (A, B) VALUES (0, 'x')");
        ADD_FAILURE() << "written";
    } catch (const vbrt::Error&) {
        ASSERT_GE(other->Errors().Count(), 1);
        EXPECT_EQ(other->Errors()[0].NativeError, 824);
    }
    EXPECT_EQ(bytesOf(file), before);
    EXPECT_EQ(damageTold, std::vector<int32_t>{824});
    other->Close();
    first->Close();
}

// A statement found the file damaged while its check was under way; the
// check then finds the same damage, already kept for the file as it stands,
// and the connection that held the check closes while the check keeps its
// verdict. The close lets go of the check's last hold: the check ends there,
// on the closing thread, which waits for the check's own thread to finish
// (a check ended on its own thread would leave it running on a check that
// is gone). The damage stays kept, and told once.
TEST_F(CheckedApart, ACheckLetGoWhileItKeepsItsDamageEndsOnTheThreadThatLetItGo) {
    dbtest::makeEmbeddedFile("KEPT", dbtest::kTwoTablesOf400Rows);
    const fs::path file = fs::path(vbrt::dataDir()) / "KEPT.sqlite";
    const auto pages = testsupport::paginasDe(file, "R");
    testsupport::estropeaPagina(file, pages, pages.raiz);
    auto cn = ado::Connection::create();
    cn->Open(dbtest::embeddedText("KEPT"));
    const std::weak_ptr<ado::PageCheck> underWay = ado::checkPages(file, "KEPT");
    ASSERT_EQ(underWay.lock()->verdict(), ado::PageVerdict::Pending);
    EXPECT_EQ(dbtest::failureOf(*cn, "SELECT D FROM R WHERE C = 7"), std::vector<int32_t>{824});
    {
        // The statement's damage is the one kept for the file as it stands.
        const auto kept = ado::checkPages(file, "KEPT");
        ASSERT_EQ(kept->verdict(), ado::PageVerdict::Damaged);
        ASSERT_NE(kept, underWay.lock());
    }

    // The check's thread stands where it keeps its damage until the
    // connection has closed, or until its close let go of the check's last
    // hold (the close then waits for this thread, and cannot say it closed).
    struct Window {
        std::mutex m;
        std::condition_variable cv;
        bool reached = false;
        bool closed = false;
    };
    const auto window = std::make_shared<Window>();
    struct Unhook {
        ~Unhook() { ado::detail::whileKeepingDamage = nullptr; }
    } unhook;
    ado::detail::whileKeepingDamage = [window, underWay] {
        std::unique_lock<std::mutex> l(window->m);
        window->reached = true;
        window->cv.notify_all();
        while (!window->cv.wait_for(l, std::chrono::milliseconds(1),
                                    [&] { return window->closed || underWay.expired(); })) {
        }
    };
    release();
    {
        std::unique_lock<std::mutex> l(window->m);
        window->cv.wait(l, [&] { return window->reached; });
    }
    cn->Close();
    {
        std::lock_guard<std::mutex> l(window->m);
        window->closed = true;
        window->cv.notify_all();
    }
    EXPECT_TRUE(underWay.expired()) << "the check outlived the close that let go of it";

    ado::awaitPageChecks();
    runEvents();
    EXPECT_EQ(damageTold, std::vector<int32_t>{824});
    auto next = ado::Connection::create();
    const auto refusal = dbtest::errorsOf(*next, [&] { next->Open(dbtest::embeddedText("KEPT")); });
    ASSERT_FALSE(refusal.empty()) << "opened";
    EXPECT_EQ(refusal.front().substr(0, 4), "824 ") << refusal.front();
}

// The file and its log in short: their sizes and a hash of each.
std::string digestOf(const fs::path& file) {
    std::string out;
    for (const std::string& f : {file.string(), file.string() + "-wal"}) {
        const std::string bytes = bytesOf(f);
        out += std::to_string(bytes.size()) + ":" + std::to_string(std::hash<std::string>{}(bytes)) + ";";
    }
    return out;
}

// A connection on a file its check could not read (another program's lock
// held past the time-out) is closed untouched even when the engine closes it
// later than asked: a batch that moves to another database (USE) still holds
// the statements it made on the first, and the engine closes that
// connection, with the checkpoint it makes at the last close, only once the
// batch lets them go. Another program's commit that came into the log
// meanwhile stays there: the file and its log are left as they were.
TEST(ClosedLater, AFileLeftByABatchThatStillHoldsItsStatementsIsClosedUntouched) {
    testsupport::TempDataDir folder;
    dbtest::makeEmbeddedFile("LEFT", "CREATE TABLE T (A int); INSERT INTO T VALUES (1);");
    dbtest::makeEmbeddedFile("NEXT", "PRAGMA journal_mode=DELETE; CREATE TABLE T (A int);");
    const fs::path left = fs::path(vbrt::dataDir()) / "LEFT.sqlite";
    ado::setLockWaitNoticeDelay(std::chrono::milliseconds(0));
    sqlite3* other = nullptr;  // another program's lock, on one file then on the other
    struct Restore {
        sqlite3*& other;
        ado::LockWaitNotice notice;
        ~Restore() {
            ado::setLockWaitNotice(notice);
            ado::setLockWaitNoticeDelay(std::chrono::seconds(3));
            if (other) sqlite3_close(other);
        }
    } restore{other, ado::setLockWaitNotice({})};
    auto lock = [&](const char* name, const char* how) {
        ASSERT_EQ(sqlite3_open((fs::path(vbrt::dataDir()) / name).c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, how, nullptr, nullptr, nullptr), SQLITE_OK);
    };
    auto release = [&] {
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        other = nullptr;
    };
    auto cn = ado::Connection::create();
    cn->CommandTimeout = 1;
    lock("LEFT.sqlite", "PRAGMA locking_mode=EXCLUSIVE; BEGIN; SELECT count(*) FROM T");
    cn->Open(dbtest::embeddedText("LEFT"));
    release();
    // The batch waits for another program's lock on the first file as it
    // reads it; the end of that wait is told once the batch has moved to the
    // next database, before it lets go of its statements: a third program
    // commits into the first file's log then.
    lock("LEFT.sqlite", "PRAGMA locking_mode=EXCLUSIVE; BEGIN; SELECT count(*) FROM T");
    std::string asLeft;
    ado::setLockWaitNotice([&](bool waiting, const std::string&) {
        if (waiting) return release();
        if (!asLeft.empty()) return;
        dbtest::runSqlite("LEFT", "INSERT INTO T VALUES (2)");
        asLeft = digestOf(left);
    });
    cn->Execute("SELECT COUNT(*) AS N FROM T WHERE A = 1; USE NEXT");
    ASSERT_FALSE(asLeft.empty()) << "the first file was read without a wait";
    EXPECT_NE(bytesOf(left.string() + "-wal"), "");
    EXPECT_EQ(digestOf(left), asLeft);
    cn->Close();
}

}  // namespace
}  // namespace verdict
