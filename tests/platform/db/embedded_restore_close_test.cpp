// A file restored in place while a connection of the program that never met
// damage holds it (a copy put over it or moved in its place, its log and
// shared index removed, the copy's own log put beside it or not): the log
// the connection holds is no longer the file's. Its close, the last of the
// program's on the file, leaves the restored file and its log exactly as
// restored, whether it wrote to the old log or only read while the check of
// its pages was still under way, and though nothing opened the file after
// the restore: the old log is not folded into the file, and the copy's log
// is not removed.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "embedded_restore_support.h"
#include "platform/db/connection.h"
#include "platform/db/embedded_file_check.h"
#include "platform/db/embedded_page_check.h"
#include "platform/db/quiet_time.h"
#include "platform/db/recordset.h"
#include "platform/runtime/process.h"
#include "platform/runtime/variant.h"
#include "support/damaged_page.h"
#include "support/db_fixture.h"

namespace restoreclose {
namespace {

namespace fs = std::filesystem;
using dbtest::failureOf;

// The rows of T in the file, read by the engine alone on a connection of its
// own: how many, how many are the old connection's row (A = 1000), how many
// the row committed in the copy's log (A = 401).
std::string rowsFound(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string out = "?";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db,
                               "SELECT count(*), count(CASE A WHEN 1000 THEN 1 END), count(CASE A WHEN 401 THEN 1 END) "
                               "FROM T",
                               -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            out = std::to_string(sqlite3_column_int64(st, 0)) + " rows, old " +
                  std::to_string(sqlite3_column_int64(st, 1)) + ", copy's " +
                  std::to_string(sqlite3_column_int64(st, 2));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// The damage notice and where the checks' verdicts go, for the test; put back,
// and every check released and ended, and the work held for one dropped,
// however the test ends.
class Checks {
public:
    Checks() {
        previousNotice_ = ado::setDamageNotice([this](const std::string&, const ado::Error& e) {
            told.push_back(e.NativeError);
        });
        previousPoster_ = ado::setVerdictPoster(nullptr);
    }
    ~Checks() {
        release();
        ado::endPageChecks();
        events.run();
        ado::dropHeld();
        ado::setDamageNotice(previousNotice_);
        ado::setVerdictPoster(previousPoster_);
        ado::setLargestFileCheckedAtOpen(8u << 20);
    }
    Checks(const Checks&) = delete;
    Checks& operator=(const Checks&) = delete;

    // The next open's check runs on a thread of its own and waits there,
    // before it reads the file, until released; else files are checked at
    // the open.
    void holdNext(bool hold) {
        ado::setVerdictPoster(hold ? ado::Poster([this](std::function<void()> run) { events.post(std::move(run)); })
                                   : ado::Poster());
        ado::setLargestFileCheckedAtOpen(hold ? 0 : 8u << 20);
        if (!hold) return;
        std::lock_guard<std::mutex> l(m_);
        released_ = false;
        ado::detail::beforeBackgroundCheck = [this] {
            std::unique_lock<std::mutex> wait(m_);
            cv_.wait(wait, [this] { return released_; });
        };
    }
    void release() {
        {
            std::lock_guard<std::mutex> l(m_);
            released_ = true;
        }
        cv_.notify_all();
        ado::awaitPageChecks();
        ado::detail::beforeBackgroundCheck = nullptr;
        events.run();
    }

    dbtest::Events events;
    std::vector<int32_t> told;

private:
    ado::DamageNotice previousNotice_;
    ado::Poster previousPoster_;
    std::mutex m_;
    std::condition_variable cv_;
    bool released_ = true;
};

struct Case {
    const char* name;
    bool checkUnderWay;  // the connection only reads, its check held until it closed; else it writes a row
    bool moved;          // the copy moved in the file's place; else copied over it
    bool copysLog;       // the copy's log put beside it; else the file has none
    const char* found;   // the file's rows once the connection closed
};
const Case kCases[] = {
    {"a row written, the copy over the file", false, false, false, "400 rows, old 0, copy's 0"},
    {"a row written, the copy moved in place", false, true, false, "400 rows, old 0, copy's 0"},
    {"a row written, the copy over the file with its log", false, false, true, "401 rows, old 0, copy's 1"},
    {"a row written, the copy moved in place with its log", false, true, true, "401 rows, old 0, copy's 1"},
    {"its check under way, the copy over the file", true, false, false, "400 rows, old 0, copy's 0"},
    {"its check under way, the copy moved in place", true, true, false, "400 rows, old 0, copy's 0"},
    {"its check under way, the copy over the file with its log", true, false, true, "401 rows, old 0, copy's 1"},
    {"its check under way, the copy moved in place with its log", true, true, true, "401 rows, old 0, copy's 1"},
};

TEST(EmbeddedRestoreClose, TheLastCloseLeavesTheFileAndItsLogAsRestored) {
    testsupport::TempDataDir folder;
    Checks checks;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        checks.told.clear();
        dbtest::makeEmbeddedFile("CLOSED", dbtest::kTwoTablesOf400Rows);
        const fs::path file = fs::path(vbrt::dataDir()) / "CLOSED.sqlite";
        // The copy, taken while another program had a row in its log.
        const fs::path copy = folder.path() / "CLOSED.copy";
        const fs::path copyLog = copy.string() + "-wal";
        for (const fs::path& p : {copy, copyLog, fs::path(copy.string() + "-shm")}) fs::remove(p);
        fs::copy_file(file, copy);
        testsupport::confirmaEnElLog(copy, "INSERT INTO T (A, B) VALUES (401, 'copy')");
        ASSERT_GT(fs::file_size(copyLog), 0u);

        checks.holdNext(c.checkUnderWay);
        auto old = ado::Connection::create();
        old->Open(dbtest::embeddedText("CLOSED"));
        if (c.checkUnderWay) {
            // What the program writes once the file is checked (the access
            // log's row) waits for the check: it holds the check past the
            // connection's close, as the program's held work does.
            old->WhenFileChecked([] {});
            auto rs = old->Execute("SELECT COUNT(*) FROM T");
            EXPECT_EQ(vbrt::cstr(rs->Fields(0).Value()), "400");
            rs->Close();
        } else {
            ASSERT_EQ(failureOf(*old, "INSERT INTO T (A, B) VALUES (1000, 'old')"), std::vector<int32_t>{});
        }

        if (c.moved) {
            const fs::path moved = file.string() + ".restored";
            fs::copy_file(copy, moved);
            fs::rename(moved, file);
            restore::removeSideFiles(file);
        } else {
            restore::restoreOver(file, copy);
        }
        if (c.copysLog) fs::copy_file(copyLog, file.string() + "-wal");

        old->Close();
        if (c.copysLog) {
            EXPECT_TRUE(restore::bytesOf(file.string() + "-wal") == restore::bytesOf(copyLog))
                << "the log is not as restored";
        } else {
            EXPECT_FALSE(fs::exists(file.string() + "-wal"));
        }
        checks.release();
        EXPECT_EQ(rowsFound(file), c.found);
        EXPECT_EQ(restore::opensAndWrites("CLOSED", 402), c.copysLog ? "402" : "401");
        EXPECT_EQ(checks.told, std::vector<int32_t>{});
        ado::endPageChecks();
        for (const char* side : {"", "-wal", "-shm"}) fs::remove(file.string() + side);
    }
}

}  // namespace
}  // namespace restoreclose
