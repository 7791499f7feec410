// Inside one call of the program's (lookOnce), the file layer lets the call's
// later transactions go by the first look that found the file's names held;
// a commit and a checkpoint are looked at each time all the same. The file is
// replaced after the call's first look (moved away, a copy restored): the
// commit of a file with no log is refused, nothing of it in the old file or
// in the copy; a checkpoint is passed over, and the restored copy stays as
// the copy was, nothing of the old log folded into it. The calls are made
// here on the engine's connections as the program's provider makes them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>

#include "db_test_support.h"
#include "platform/db/embedded_file_layer.h"
#include "support/child_process.h"
#include "support/db_fixture.h"
#include "support/given_back.h"

namespace lookonce {
namespace {

namespace fs = std::filesystem;

// The transactions a connection begins while the object lives are one
// call's, as the provider's calls are.
class OneCall {
public:
    explicit OneCall(sqlite3* db) : db_(db) { ado::lookOnce(db_); }
    ~OneCall() { ado::lookEachTime(db_); }
    OneCall(const OneCall&) = delete;
    OneCall& operator=(const OneCall&) = delete;

private:
    sqlite3* db_;
};

// A connection of the program's work on `file`, closed with the scope.
struct Work {
    sqlite3* db = nullptr;
    int opened = SQLITE_ERROR;
    explicit Work(const fs::path& file) {
        opened = ado::openForWork(file, &db, SQLITE_OPEN_READWRITE);
        if (db) sqlite3_extended_result_codes(db, 1);
    }
    ~Work() { sqlite3_close(db); }
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;
    int run(const std::string& sql) const { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }
    std::string rows() const {
        sqlite3_stmt* st = nullptr;
        std::string n = "?";
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM T", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            n = std::to_string(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        return n;
    }
};

// ---- A commit of a file with no log ------------------------------------------

// What the operator does to the file, the old one kept aside as `away`.
struct Replacement {
    const char* name;
    bool copyInPlace;  // a copy moved into the file's place after it
};
const Replacement kReplacements[] = {
    {"the file moved away", false},
    {"the file moved away and a copy moved into its place", true},
};

// A transaction of a file with no log (the engine's rollback journal) begun
// in a call: its write looked at the names and found them held. The file is
// replaced, and in the same call its commit is asked for: the commit is
// refused as on a replaced file (a failed lock, the connection told so),
// nothing of it is in the old file or in the copy, and no journal of it is
// left beside the name.
TEST(EmbeddedLookOnce, ACommitOfAFileWithNoLogIsLookedAtAfterTheCallsFirstLook) {
    testsupport::TempDataDir folder;
    const fs::path file = folder.path() / "NOLOG.sqlite";
    const fs::path away = folder.path() / "away.sqlite";
    const fs::path copy = folder.path() / "copy.sqlite";
    for (const Replacement& replacement : kReplacements) {
        SCOPED_TRACE(replacement.name);
        fs::remove(away);
        dbtest::makeFileOfT(copy, "DELETE", 300);
        dbtest::makeFileOfT(file, "DELETE", 400);
        {
            Work cn(file);
            ASSERT_EQ(cn.opened, SQLITE_OK);
            {
                OneCall call(cn.db);
                ASSERT_EQ(cn.run("BEGIN; INSERT INTO T (A, B) VALUES (1000, 'in the call')"), SQLITE_OK)
                    << sqlite3_errmsg(cn.db);
                fs::rename(file, away);
                if (replacement.copyInPlace) fs::rename(copy, file);
                EXPECT_NE(cn.run("COMMIT"), SQLITE_OK);
                EXPECT_EQ(sqlite3_extended_errcode(cn.db), SQLITE_IOERR_LOCK) << sqlite3_errmsg(cn.db);
            }
            EXPECT_TRUE(ado::namesReplaced(cn.db));
            cn.run("ROLLBACK");
        }
        EXPECT_EQ(dbtest::rowsOfT(away.string()), "400");
        EXPECT_EQ(testsupport::integridad(away.string()), "ok");
        EXPECT_FALSE(fs::exists(file.string() + "-journal"));
        if (replacement.copyInPlace) {
            EXPECT_EQ(dbtest::rowsOfT(file.string()), "300");
            EXPECT_EQ(testsupport::integridad(file.string()), "ok");
        } else {
            EXPECT_FALSE(fs::exists(file));
        }
    }
}

// ---- A checkpoint --------------------------------------------------------------

// What the operator does while the connection holds the file with two rows
// in its log.
struct Restore {
    const char* name;
    std::function<void(const fs::path& file, const fs::path& copy)> run;
};
const Restore kRestores[] = {
    {"the copy laid over the file, its log and shared index removed",
     [](const fs::path& file, const fs::path& copy) {
         fs::copy_file(copy, file, fs::copy_options::overwrite_existing);
         for (const char* side : {"-wal", "-shm"}) fs::remove(file.string() + side);
     }},
    {"only its log removed", [](const fs::path& file, const fs::path&) { fs::remove(file.string() + "-wal"); }},
};

// A call reads the file (its look finds the names held), the file is
// restored, and in the same call a checkpoint is asked for: it is passed
// over, as one another program holds off, and the file holds the copy's 3
// rows, none of the 2 the old log holds.
TEST(EmbeddedLookOnce, ACheckpointIsLookedAtAfterTheCallsFirstLook) {
    testsupport::TempDataDir folder;
    const fs::path file = folder.path() / "LOGGED.sqlite";
    const fs::path copy = folder.path() / "copy.sqlite";
    for (const Restore& restore : kRestores) {
        SCOPED_TRACE(restore.name);
        dbtest::makeFileOfT(file, "WAL", 3);
        fs::remove(copy);
        fs::copy_file(file, copy);
        {
            Work cn(file);
            ASSERT_EQ(cn.opened, SQLITE_OK);
            ASSERT_EQ(cn.run("PRAGMA wal_autocheckpoint=0; INSERT INTO T (A, B) VALUES (4, 'log'), (5, 'log')"),
                      SQLITE_OK)
                << sqlite3_errmsg(cn.db);
            {
                OneCall call(cn.db);
                EXPECT_EQ(cn.rows(), "5");
                restore.run(file, copy);
                int logged = -1, copied = -1;
                EXPECT_EQ(sqlite3_wal_checkpoint_v2(cn.db, "main", SQLITE_CHECKPOINT_PASSIVE, &logged, &copied),
                          SQLITE_BUSY);
            }
            EXPECT_TRUE(ado::namesReplaced(cn.db));
        }
        EXPECT_EQ(dbtest::rowsOfT(file.string()), "3");
        EXPECT_EQ(testsupport::integridad(file.string()), "ok");
    }
}

}  // namespace
}  // namespace lookonce
