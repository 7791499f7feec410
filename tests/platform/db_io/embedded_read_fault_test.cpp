// A read of a database file or of its write-ahead log that fails with an
// input/output error (a failing disk, a network share that went away), or
// that ends short of what the file holds there (a share that hiccups), says
// nothing of what the file holds: wherever it comes on the road (the header's
// read, the engine's open, the schema's read, the check of the pages, a
// statement), it is told as an input/output error naming the file, never as
// damage, it is not waited on as another program's lock, and nothing is
// remembered of the file: once the error passes the same process opens the
// file and writes to it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "failing_reads.h"
#include "fault_test.h"
#include "platform/db/connection.h"
#include "platform/db/embedded_file_check.h"
#include "platform/db/embedded_page_check.h"
#include "platform/db/lock_wait.h"
#include "platform/db/recordset.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/process.h"
#include "platform/runtime/variant.h"
#include "support/child_process.h"
#include "support/db_fixture.h"

namespace readfaults {
namespace {

namespace fs = std::filesystem;
using failingreads::Target;
using faulttest::errorsOf;

constexpr const char* kName = "FAULTS";

void exec(sqlite3* db, const char* sql) { ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

// A file of 300 rows with an index, a view (the program walks the free-page
// list itself then) and free pages, kept in `keep` as the copy each case
// starts from. In the log's mode the last changes stay in the log, as
// another program's connection left them.
void makeOriginal(const fs::path& keep, bool log) {
    fs::create_directories(keep.parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(keep.c_str(), &db), SQLITE_OK);
    exec(db, log ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE");
    exec(db,
         "CREATE TABLE T (A int PRIMARY KEY, B text);"
         "CREATE INDEX IX_T_B ON T (B);"
         "CREATE VIEW V AS SELECT A FROM T;"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
         "INSERT INTO T SELECT i, printf('%0100d', i) FROM n;");
    if (log) {
        exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    exec(db,
         "CREATE TABLE Z (X); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20) "
         "INSERT INTO Z SELECT randomblob(1500) FROM n; DROP TABLE Z;"
         "WITH RECURSIVE n(i) AS (SELECT 201 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
         "INSERT INTO T SELECT i, printf('%0100d', i) FROM n;");
    sqlite3_close(db);
    if (log) {
        ASSERT_GT(fs::file_size(keep.string() + "-wal"), 0u);
    }
}

void restore(const fs::path& keep, const fs::path& file) {
    for (const char* side : {"", "-wal", "-shm", "-journal"}) fs::remove(file.string() + side);
    fs::copy_file(keep, file);
    if (fs::exists(keep.string() + "-wal")) fs::copy_file(keep.string() + "-wal", file.string() + "-wal");
}

// What the operator was told while the case ran.
struct Told {
    std::vector<int32_t> damage;
    std::atomic<int> pauses{0};  // of any wait for a lock
};

class ReadFaults : public ::testing::Test {
protected:
    ReadFaults() {
        previousDamage_ = ado::setDamageNotice(
            [this](const std::string&, const ado::Error& e) { told.damage.push_back(e.NativeError); });
        ado::detail::beforeLockWaitPause = [this](ado::WaitNotice, std::chrono::microseconds) { ++told.pauses; };
    }
    ~ReadFaults() override {
        failingreads::disarm();
        ado::detail::beforeLockWaitPause = nullptr;
        ado::setDamageNotice(previousDamage_);
        ado::endPageChecks();
    }

    testsupport::TempDataDir folder;
    Told told;

private:
    ado::DamageNotice previousDamage_;
};

struct Road {
    const char* name;
    bool log;       // the file keeps a write-ahead log (else a rollback journal)
    Target target;  // whose reads fail
    int code;       // as what, every read from the nth on; none: the nth alone ends short
    failingreads::Given given = failingreads::Given::Nothing;  // of a read that ends short
};

// Every read of the file (or of its log) from the nth on fails, for each n
// from the first read of the open to past the last one of a query and a
// write after it; the engine's own layer gives a failed read of the disk
// (EIO) as SQLITE_IOERR_CORRUPTFS, which it hands to statements as damage
// (SQLITE_CORRUPT). Or the nth read alone ends short inside the file, with
// no error (a network or user-space file system that hiccups), giving
// nothing or half of what was asked: the engine would read the rest as
// zeros. No case is told damaged, none waits as for a lock, every failure
// names the file and says "disk I/O error"; once the reads work again the
// same process opens the file and writes to it.
TEST_F(ReadFaults, AFailedReadAnywhereIsNoDamageAndPassesWithTheFault) {
    ASSERT_TRUE(failingreads::installed());
    using failingreads::Given;
    const Road roads[] = {
        {"rollback journal, the file's reads", false, Target::File, SQLITE_IOERR_READ},
        {"rollback journal, the file's reads as the disk fails them", false, Target::File, SQLITE_IOERR_CORRUPTFS},
        {"log, the file's reads", true, Target::File, SQLITE_IOERR_READ},
        {"log, the file's reads as the disk fails them", true, Target::File, SQLITE_IOERR_CORRUPTFS},
        {"log, the log's reads", true, Target::Log, SQLITE_IOERR_READ},
        {"log, the log's reads as the disk fails them", true, Target::Log, SQLITE_IOERR_CORRUPTFS},
        {"rollback journal, a read of the file giving nothing", false, Target::File, 0, Given::Nothing},
        {"rollback journal, a read of the file giving half", false, Target::File, 0, Given::Half},
        {"log, a read of the file giving nothing", true, Target::File, 0, Given::Nothing},
        {"log, a read of the file giving half", true, Target::File, 0, Given::Half},
        {"log, a read of the log giving nothing", true, Target::Log, 0, Given::Nothing},
        {"log, a read of the log giving half", true, Target::Log, 0, Given::Half},
    };
    const fs::path file = fs::path(vbrt::dataDir()) / (std::string(kName) + ".sqlite");
    std::vector<std::string> failed;  // the cases that went wrong, with the first thing wrong
    std::string counts;               // of each road: its cases, and those that went wrong
    int cases = 0;
    for (const Road& road : roads) {
        const fs::path keep = folder.path() / "kept" / (std::string(road.log ? "log" : "journal") + ".sqlite");
        if (!fs::exists(keep)) makeOriginal(keep, road.log);
        long reads = -1;  // of the whole road, counted by its first case
        int shortened = 0;  // cases whose short read was made
        const size_t failedBefore = failed.size();
        for (long n = LONG_MAX; n == LONG_MAX || n <= reads; n = n == LONG_MAX ? 0 : n + 1) {
            restore(keep, file);
            told.damage.clear();
            told.pauses = 0;
            std::vector<std::string> errors;
            auto cn = ado::Connection::create();
            // No case may wait for a lock (the pauses are counted), so the
            // time-out only has to outlast a statement on a loaded machine.
            cn->CommandTimeout = 10;
            if (road.code) failingreads::arm(road.target, n, road.code);
            else failingreads::armShortRead(road.target, n, road.given);
            auto add = [&](std::vector<std::string> e) { errors.insert(errors.end(), e.begin(), e.end()); };
            add(errorsOf(*cn, [&] { cn->Open(dbtest::embeddedText(kName)); }));
            const bool opened = cn->State() == ado::adStateOpen;
            bool wrote = false;
            if (opened) {
                add(errorsOf(*cn, [&] { cn->Execute("SELECT COUNT(*) AS N FROM T")->Close(); }));
                const auto e = errorsOf(*cn, [&] { cn->Execute("INSERT INTO T (A, B) VALUES (1001, 'x')"); });
                wrote = e.empty();
                add(e);
            }
            const long made = failingreads::disarm();
            if (!road.code && failingreads::shortened()) ++shortened;
            // What went wrong in this case, in words.
            std::vector<std::string> wrong;
            if (n == LONG_MAX) {
                reads = made;
                ASSERT_GT(reads, 0);
                if (!errors.empty()) wrong.push_back("failed with no read failing: " + errors.front());
            }
            if (!told.damage.empty()) wrong.push_back("told damaged");
            if (told.pauses.load() != 0) wrong.push_back("waited on as a lock");
            for (const auto& e : errors)
                if (e.rfind("824:", 0) == 0 || e.find("disk I/O error") == std::string::npos ||
                    e.find(file.string()) == std::string::npos)
                    wrong.push_back("told " + e);
            // The error passed: the same process opens the file and writes.
            const auto after = errorsOf(*cn, [&] {
                if (!opened) cn->Open(dbtest::embeddedText(kName));
                cn->Execute("INSERT INTO T (A, B) VALUES (1002, 'y')");
            });
            if (!after.empty()) wrong.push_back("once the reads work: " + after.front());
            if (cn->State() == ado::adStateOpen) cn->Close();
            if (const auto rows = dbtest::rowsOfT(file); rows != (wrote ? "302" : "301")) wrong.push_back(rows + " rows");
            if (const auto ok = testsupport::integridad(file.string()); ok != "ok") wrong.push_back(ok);
            ++cases;
            if (!wrong.empty())
                failed.push_back(std::string(road.name) + (road.code ? ", from read " : ", at read ") +
                                 (n == LONG_MAX ? "none" : std::to_string(n)) + ": " + wrong.front() +
                                 (wrong.size() > 1 ? " (and " + std::to_string(wrong.size() - 1) + " more)" : ""));
            ado::endPageChecks();
        }
        counts += "\n  " + std::string(road.name) + ": " + std::to_string(failed.size() - failedBefore) + " of " +
                  std::to_string(reads + 2) + " went wrong";
        // Most reads lie inside the file: a road that made few short is no test of them.
        if (!road.code) {
            EXPECT_GT(shortened, reads / 2) << road.name << ": " << shortened << " short of " << reads;
        }
    }
    std::string list;
    for (size_t i = 0; i < failed.size() && i < 40; ++i) list += "\n  " + failed[i];
    EXPECT_EQ(failed.size(), 0u) << "of " << cases << " cases:" << counts << "\nthe first:" << list;
}

}  // namespace
}  // namespace readfaults
