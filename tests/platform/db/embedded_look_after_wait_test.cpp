// A call that waited looks at the file's names again at its next
// transaction, whatever it waited for: a write's wait for the check of the
// file's pages (the one under way since the open, or one made again because
// the last could not read), and the wait of the file's switch to the log, as
// the wait for another program's lock (embedded_replaced_test.cpp). The call read the
// file before its wait (a look that found the names held), the operator
// moved a copy into the file's place during it, and after it the call writes
// nothing (its write changes no row, so no commit of it is looked at) and
// reads: the write is refused as one on a replaced file (823), and the read
// never answers from the old file. The copy stays as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "db_test_support.h"
#include "embedded_restore_support.h"
#include "platform/db/connection.h"
#include "platform/db/embedded_file_layer.h"
#include "platform/db/embedded_page_check.h"
#include "platform/db/lock_wait.h"
#include "platform/db/quiet_time.h"
#include "platform/runtime/process.h"
#include "support/child_process.h"
#include "support/db_fixture.h"
#include "support/given_back.h"

namespace lookafterwait {
namespace {

namespace fs = std::filesystem;

constexpr const char* kName = "WAITED";

fs::path fileOf() { return fs::path(vbrt::dataDir()) / (std::string(kName) + ".sqlite"); }
fs::path awayOf() { return fs::path(vbrt::dataDir()) / "away.sqlite"; }
fs::path copyOf() { return fs::path(vbrt::dataDir()) / "copy.sqlite"; }

// The file (T's 400 rows) and its copy (300), made by another program in
// the journal mode `mode`.
void makeFileAndCopy(const char* mode) {
    fs::remove(awayOf());
    for (const fs::path& f : {fileOf(), copyOf()}) {
        for (const char* side : {"", "-wal", "-shm", "-journal"}) fs::remove(f.string() + side);
        sqlite3* made = nullptr;
        ASSERT_EQ(sqlite3_open(f.c_str(), &made), SQLITE_OK);
        const testsupport::OnExit closed{[made] { sqlite3_close(made); }};
        const std::string text = std::string("PRAGMA journal_mode=") + mode + ";" + dbtest::kTwoTablesOf400Rows;
        ASSERT_EQ(sqlite3_exec(made, text.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        if (f == copyOf()) {
            ASSERT_EQ(sqlite3_exec(made, "DELETE FROM T WHERE A > 300", nullptr, nullptr, nullptr), SQLITE_OK);
        }
    }
}

// The operator's restore: the file moved away, the copy moved into its
// place, the side files removed.
void restoreCopy() {
    fs::rename(fileOf(), awayOf());
    fs::rename(copyOf(), fileOf());
    restore::removeSideFiles(fileOf());
}

// The call that reads, waits before its write, writes nothing and reads again.
constexpr const char* kCall =
    "SELECT COUNT(*) FROM T; UPDATE T SET B = 'none' WHERE A < 0; SELECT COUNT(*) FROM T";

const char* const kRefused = "823 The file '";
const char* const kReplacedWords = "was replaced while the program had it open";

// The write waits for the check of the file's pages, made on a thread of its
// own; the check reads the old file whole, and the copy is moved into place
// before the wait ends.
TEST(EmbeddedLookAfterWait, ACallThatWaitedForTheCheckOfItsFileLooksAgain) {
    testsupport::TempDataDir folder;
    makeFileAndCopy("WAL");
    std::mutex m;
    std::condition_variable cv;
    bool go = false;
    auto release = [&] {
        std::lock_guard<std::mutex> l(m);
        go = true;
        cv.notify_all();
    };
    dbtest::Events events;
    const testsupport::OnExit givenBack{
        [largest = ado::setLargestFileCheckedAtOpen(0),
         poster = ado::setVerdictPoster([&](std::function<void()> run) { events.post(std::move(run)); }),
         delay = ado::lockWaitNoticeDelay()] {
            ado::setVerdictPoster(poster);
            ado::setLargestFileCheckedAtOpen(largest);
            ado::setLockWaitNoticeDelay(delay);
        }};
    const testsupport::Hooked held(ado::detail::beforeBackgroundCheck, [&] {
        std::unique_lock<std::mutex> l(m);
        cv.wait(l, [&] { return go; });
    });
    // Declared after the hook it may still call: the checks end first.
    const testsupport::OnExit checksEnded{[&] {
        release();
        ado::endPageChecks();
    }};
    ado::setLockWaitNoticeDelay(std::chrono::milliseconds(0));
    // The wait is told at once: the check is let go and ends, reading the
    // old file whole, and the copy is moved into place.
    bool restored = false;
    const testsupport::OnExit noticeBack{[before = ado::setCheckWaitNotice([&](bool waiting, const std::string&) {
                                              if (!waiting || std::exchange(restored, true)) return;
                                              release();
                                              ado::awaitPageChecks();
                                              restoreCopy();
                                          })] { ado::setCheckWaitNotice(before); }};
    auto cn = ado::Connection::create();
    const testsupport::OnExit closed{[&cn] {
        if (cn->State() != ado::adStateClosed) cn->Close();
    }};
    cn->Open(dbtest::embeddedText(kName));
    const std::string got = restore::outcomeOf(*cn, [&] { cn->Execute(kCall); });
    EXPECT_TRUE(restored);
    EXPECT_EQ(got.rfind(kRefused, 0), 0u) << got;
    EXPECT_NE(got.find(kReplacedWords), std::string::npos) << got;
    cn->Close();
    events.run();
    ado::endPageChecks();
    EXPECT_EQ(dbtest::rowsOfT(fileOf().string()), "300");
    EXPECT_EQ(testsupport::integridad(fileOf().string()), "ok");
    EXPECT_FALSE(fs::exists(fileOf().string() + "-wal"));
    EXPECT_EQ(dbtest::rowsOfT(awayOf().string()), "400");
}

// The check of the open could not read the file (a failed read of the
// disk), so the write makes it again, on the call's own thread; that check
// waits for another program's lock, and during its wait the copy is moved
// into place. The check then reads the file as it stands (the copy) whole.
TEST(EmbeddedLookAfterWait, ACallThatWaitedForItsFileToBeCheckedAgainLooksAgain) {
    testsupport::TempDataDir folder;
    makeFileAndCopy("WAL");
    enum class Check { FailsToRead, WaitsForALock, Reads };
    Check check = Check::FailsToRead;
    const testsupport::Hooked fault(ado::detail::checkCallFault, [&](std::string_view call) {
        if (call != "read" || check == Check::Reads) return SQLITE_OK;
        return check == Check::FailsToRead ? SQLITE_IOERR_READ : SQLITE_BUSY;
    });
    bool restored = false;
    const testsupport::Hooked paused(ado::detail::beforeLockWaitPause, [&](ado::WaitNotice, std::chrono::microseconds) {
        if (check != Check::WaitsForALock || std::exchange(restored, true)) return;
        check = Check::Reads;
        restoreCopy();
    });
    const testsupport::OnExit checksEnded{[] { ado::endPageChecks(); }};
    auto cn = ado::Connection::create();
    const testsupport::OnExit closed{[&cn] {
        if (cn->State() != ado::adStateClosed) cn->Close();
    }};
    cn->Open(dbtest::embeddedText(kName));
    check = Check::WaitsForALock;
    const std::string got = restore::outcomeOf(*cn, [&] { cn->Execute(kCall); });
    EXPECT_TRUE(restored);
    EXPECT_EQ(got.rfind(kRefused, 0), 0u) << got;
    EXPECT_NE(got.find(kReplacedWords), std::string::npos) << got;
    cn->Close();
    ado::endPageChecks();
    EXPECT_EQ(dbtest::rowsOfT(fileOf().string()), "300");
    EXPECT_EQ(testsupport::integridad(fileOf().string()), "ok");
    EXPECT_FALSE(fs::exists(fileOf().string() + "-wal"));
    EXPECT_EQ(dbtest::rowsOfT(awayOf().string()), "400");
}

// A file with no log (another program's, in the rollback-journal mode) is
// switched to the log before the write; another program writing the file
// (another of the program's own, say) keeps the switch from taking, and the
// switch waits. During its wait the other program lets go, switches the file
// to the log itself and closes, and the copy is moved into place. The switch
// tried again would find the old file switched already and write nothing
// (no commit of it to look at). (Were the switch's short wait to run out
// before its first pause, that pause would be the write's wait for the lock,
// which looks again too: the call is refused all the same.)
TEST(EmbeddedLookAfterWait, ACallThatWaitedToSwitchItsFileToTheLogLooksAgain) {
    testsupport::TempDataDir folder;
    makeFileAndCopy("DELETE");
    const testsupport::OnExit checksEnded{[] { ado::endPageChecks(); }};
    auto cn = ado::Connection::create();
    const testsupport::OnExit closed{[&cn] {
        if (cn->State() != ado::adStateClosed) cn->Close();
    }};
    cn->Open(dbtest::embeddedText(kName));
    // Another program writes the file, holding its lock for the write.
    sqlite3* other = nullptr;
    const testsupport::OnExit otherClosed{[&other] { sqlite3_close(other); }};
    ASSERT_EQ(sqlite3_open(fileOf().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO T (A, B) VALUES (1000, 'other')", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    bool restored = false;
    const testsupport::Hooked paused(ado::detail::beforeLockWaitPause, [&](ado::WaitNotice, std::chrono::microseconds) {
        if (std::exchange(restored, true)) return;
        EXPECT_EQ(sqlite3_exec(other, "ROLLBACK; PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(other);
        EXPECT_EQ(sqlite3_close(std::exchange(other, nullptr)), SQLITE_OK);
        restoreCopy();
    });
    const std::string got = restore::outcomeOf(*cn, [&] { cn->Execute(kCall); });
    EXPECT_TRUE(restored);
    EXPECT_EQ(got.rfind(kRefused, 0), 0u) << got;
    EXPECT_NE(got.find(kReplacedWords), std::string::npos) << got;
    cn->Close();
    EXPECT_EQ(dbtest::rowsOfT(fileOf().string()), "300");
    EXPECT_EQ(testsupport::integridad(fileOf().string()), "ok");
    EXPECT_FALSE(fs::exists(fileOf().string() + "-wal"));
    EXPECT_EQ(dbtest::rowsOfT(awayOf().string()), "400");
}

}  // namespace
}  // namespace lookafterwait
