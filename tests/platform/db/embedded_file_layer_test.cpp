// The program's file layer over the engine's, driven through the engine on
// connections it opened: a connection that leaves the write-ahead log and
// comes back, the largest page the engine writes, an open the engine refuses,
// a connection that is not the layer's, and the last close of a file, which
// folds its log into it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "platform/db/embedded_file_layer.h"
#include "support/db_fixture.h"
#include "support/given_back.h"

#if defined(__SANITIZE_ADDRESS__)
#define RIVE_LEAKS_LOOKED_AT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RIVE_LEAKS_LOOKED_AT 1
#endif
#endif
#ifdef RIVE_LEAKS_LOOKED_AT
#include <sanitizer/lsan_interface.h>
#endif

namespace filelayer {
namespace {

namespace fs = std::filesystem;

// A connection of the program's work on `file`, closed with the scope.
class Work {
public:
    explicit Work(const fs::path& file, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
        opened_ = ado::openForWork(file, &db_, flags);
    }
    ~Work() { close(); }
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;

    int opened() const { return opened_; }
    sqlite3* db() const { return db_; }
    int run(const std::string& sql) const { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }
    // The rows of `table` as the engine counts them, or "?" and its words when it could not read them.
    std::string rows(const std::string& table = "T") const {
        sqlite3_stmt* st = nullptr;
        std::string out = "?";
        if (sqlite3_prepare_v2(db_, ("SELECT count(*) FROM " + table).c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            out = std::to_string(sqlite3_column_int64(st, 0));
        else out += std::string(" ") + sqlite3_errmsg(db_);
        sqlite3_finalize(st);
        return out;
    }
    int close() {
        const int rc = db_ ? sqlite3_close(db_) : SQLITE_OK;
        db_ = nullptr;
        return rc;
    }

private:
    sqlite3* db_ = nullptr;
    int opened_ = SQLITE_ERROR;
};

// The rows of T in `file` alone, its log not read: what was folded into it.
std::string rowsInTheFileAlone(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string out = "?";
    const std::string uri = "file:" + file.string() + "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM T", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            out = std::to_string(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

constexpr const char* kTable =
    "CREATE TABLE T (A int, B text);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
    "INSERT INTO T SELECT i, printf('%0100d', i) FROM n;";

std::string sideFile(const fs::path& file, const char* side) { return file.string() + side; }

// Leaving the log mode closes the log and unmaps its shared index (removed
// with it); coming back opens a new log and maps a new index. Each time, the
// connection reads and writes as before, nothing stands replaced, and the
// index it maps then is looked at as the first was.
TEST(EmbeddedFileLayer, AConnectionThatLeavesTheLogModeAndComesBackWorksAsBefore) {
    testsupport::TempDataDir folder;
    const fs::path file = folder.path() / "MODES.sqlite";
    Work cn(file);
    ASSERT_EQ(cn.opened(), SQLITE_OK);
    ASSERT_EQ(cn.run(std::string("PRAGMA journal_mode=WAL;") + kTable), SQLITE_OK) << sqlite3_errmsg(cn.db());
    int rows = 200;
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(cn.run("PRAGMA journal_mode=DELETE"), SQLITE_OK) << sqlite3_errmsg(cn.db());
        EXPECT_FALSE(fs::exists(sideFile(file, "-wal")));
        EXPECT_EQ(cn.run("INSERT INTO T VALUES (1000, 'without the log')"), SQLITE_OK) << sqlite3_errmsg(cn.db());
        EXPECT_EQ(cn.rows(), std::to_string(++rows));
        EXPECT_FALSE(ado::namesReplaced(cn.db()));

        ASSERT_EQ(cn.run("PRAGMA journal_mode=WAL"), SQLITE_OK) << sqlite3_errmsg(cn.db());
        EXPECT_EQ(cn.run("INSERT INTO T VALUES (2000, 'in the log again')"), SQLITE_OK) << sqlite3_errmsg(cn.db());
        EXPECT_EQ(cn.rows(), std::to_string(++rows));
        EXPECT_EQ(cn.run("BEGIN; INSERT INTO T VALUES (3000, 'a transaction'); COMMIT"), SQLITE_OK)
            << sqlite3_errmsg(cn.db());
        EXPECT_EQ(cn.rows(), std::to_string(++rows));
        EXPECT_EQ(cn.run("PRAGMA wal_checkpoint(PASSIVE)"), SQLITE_OK) << sqlite3_errmsg(cn.db());
        EXPECT_FALSE(ado::namesReplaced(cn.db()));
    }
    // What it maps now is looked at as before: its shared index removed, the
    // connection begins nothing more.
    fs::remove(sideFile(file, "-shm"));
    EXPECT_TRUE(ado::namesReplaced(cn.db()));
    EXPECT_EQ(cn.rows().substr(0, 1), "?");
}

// The engine's largest page, 65,536 bytes: written through the log, read
// back on the same connection and on the next, folded into the file.
TEST(EmbeddedFileLayer, AFileOfTheLargestPagesIsWrittenAndReadBack) {
    testsupport::TempDataDir folder;
    const fs::path file = folder.path() / "LARGEST.sqlite";
    {
        Work cn(file);
        ASSERT_EQ(cn.opened(), SQLITE_OK);
        ASSERT_EQ(cn.run("PRAGMA page_size=65536; PRAGMA journal_mode=WAL;"), SQLITE_OK) << sqlite3_errmsg(cn.db());
        EXPECT_EQ(cn.run(kTable), SQLITE_OK) << sqlite3_errmsg(cn.db());
        EXPECT_EQ(cn.run("INSERT INTO T SELECT A + 1000, B FROM T"), SQLITE_OK) << sqlite3_errmsg(cn.db());
        EXPECT_EQ(cn.rows(), "400");
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(cn.db(), "PRAGMA page_size", -1, &st, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(st, 0), 65536);
        sqlite3_finalize(st);
        // A second connection reads the log the first wrote, and writes to it.
        Work other(file);
        ASSERT_EQ(other.opened(), SQLITE_OK);
        EXPECT_EQ(other.rows(), "400");
        EXPECT_EQ(other.run("INSERT INTO T VALUES (5000, 'x')"), SQLITE_OK) << sqlite3_errmsg(other.db());
        EXPECT_EQ(cn.rows(), "401");
    }
    EXPECT_EQ(rowsInTheFileAlone(file), "401");
}

// What the process holds open: its descriptors.
size_t descriptorsOpen() {
    size_t n = 0;
    for (auto it = fs::directory_iterator("/proc/self/fd"); it != fs::directory_iterator(); ++it) ++n;
    return n;
}

// The leaks the sanitizer finds now: none expected (no check without it).
bool leaksFound() {
#ifdef RIVE_LEAKS_LOOKED_AT
    return __lsan_do_recoverable_leak_check() != 0;
#else
    return false;
#endif
}

// An open the engine refuses (the file's folder does not exist; no file to
// open read-only), and the open of a log refused (a folder stands under its
// name): nothing of the layer is left behind, nothing held; once the log's
// name is free the same connection opens its log and writes.
TEST(EmbeddedFileLayer, AnOpenTheEngineRefusesLeavesNothingOfTheLayerBehind) {
    testsupport::TempDataDir folder;
    const size_t before = descriptorsOpen();
    for (int round = 0; round < 3; ++round) {
        sqlite3* db = nullptr;
        EXPECT_NE(ado::openForWork(folder.path() / "NOFOLDER" / "X.sqlite", &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE),
                  SQLITE_OK);
        sqlite3_close(db);
        db = nullptr;
        EXPECT_NE(ado::openForWork(folder.path() / "MISSING.sqlite", &db, SQLITE_OPEN_READONLY), SQLITE_OK);
        sqlite3_close(db);
        db = nullptr;
        EXPECT_NE(ado::openForPageCheck(folder.path() / "MISSING.sqlite", &db), SQLITE_OK);
        sqlite3_close(db);
    }
    EXPECT_EQ(descriptorsOpen(), before);
    EXPECT_FALSE(leaksFound());

    const fs::path file = folder.path() / "NOLOG.sqlite";
    {
        Work maker(file);
        ASSERT_EQ(maker.run(std::string("PRAGMA journal_mode=WAL;") + kTable), SQLITE_OK);
    }
    ASSERT_FALSE(fs::exists(sideFile(file, "-wal")));
    fs::create_directory(sideFile(file, "-wal"));
    {
        Work cn(file);
        ASSERT_EQ(cn.opened(), SQLITE_OK);
        for (int round = 0; round < 3; ++round) EXPECT_EQ(cn.rows().substr(0, 1), "?");
        EXPECT_FALSE(ado::namesReplaced(cn.db()));
        fs::remove(sideFile(file, "-wal"));
        EXPECT_EQ(cn.rows(), "200");
        EXPECT_EQ(cn.run("INSERT INTO T VALUES (7, 'x')"), SQLITE_OK) << sqlite3_errmsg(cn.db());
        EXPECT_FALSE(ado::namesReplaced(cn.db()));
    }
    EXPECT_EQ(rowsInTheFileAlone(file), "201");
    EXPECT_EQ(descriptorsOpen(), before);
    EXPECT_FALSE(leaksFound());
}

// None, a connection the engine opened with its own layer (on a file, in
// memory), and one through the layer in memory: none is the layer's.
TEST(EmbeddedFileLayer, AConnectionThatIsNoneIsNotTheLayers) {
    testsupport::TempDataDir folder;
    EXPECT_FALSE(ado::namesReplaced(nullptr));
    EXPECT_EQ(ado::mainFileHandle(nullptr), nullptr);
    EXPECT_EQ(ado::readMarkNotes(nullptr), nullptr);

    const fs::path file = folder.path() / "PLAIN.sqlite";
    const struct {
        const char* what;
        std::string name;
        bool layers;  // opened through the layer
    } cases[] = {{"the engine's own on a file", file.string(), false},
                 {"the engine's own in memory", ":memory:", false},
                 {"the layer's in memory", ":memory:", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sqlite3* db = nullptr;
        const int rc = c.layers ? ado::openForWork(c.name, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)
                                : sqlite3_open(c.name.c_str(), &db);
        const testsupport::OnExit closed{[db] { sqlite3_close(db); }};
        ASSERT_EQ(rc, SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE T (A int); INSERT INTO T VALUES (1)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        EXPECT_FALSE(ado::namesReplaced(db));
        EXPECT_EQ(ado::mainFileHandle(db), nullptr);
        EXPECT_EQ(ado::readMarkNotes(db), nullptr);
    }
    // A connection through the layer on a file is the layer's.
    sqlite3* db = nullptr;
    ASSERT_EQ(ado::openForPageCheck(file, &db), SQLITE_OK);
    EXPECT_NE(ado::mainFileHandle(db), nullptr);
    EXPECT_NE(ado::readMarkNotes(db), nullptr);
    EXPECT_FALSE(ado::namesReplaced(db));
    sqlite3_close(db);
}

// The last connection on a file that closes folds the log into the file and
// removes the log and its shared index: the rows are in the file alone.
TEST(EmbeddedFileLayer, TheLastCloseFoldsTheLogIntoTheFileAndRemovesIt) {
    testsupport::TempDataDir folder;
    const fs::path file = folder.path() / "FOLDED.sqlite";
    {
        Work maker(file);
        ASSERT_EQ(maker.run(std::string("PRAGMA journal_mode=WAL;") + kTable), SQLITE_OK);
    }
    for (int connections = 1; connections <= 2; ++connections) {
        SCOPED_TRACE(std::to_string(connections) + " connection(s)");
        {
            Work first(file);
            ASSERT_EQ(first.opened(), SQLITE_OK);
            ASSERT_EQ(first.run("PRAGMA wal_autocheckpoint=0; INSERT INTO T SELECT A + 1000, B FROM T"), SQLITE_OK)
                << sqlite3_errmsg(first.db());
            if (connections == 2) {
                Work second(file);
                ASSERT_EQ(second.opened(), SQLITE_OK);
                ASSERT_EQ(second.run("PRAGMA wal_autocheckpoint=0; INSERT INTO T VALUES (-1, 'x')"), SQLITE_OK)
                    << sqlite3_errmsg(second.db());
                EXPECT_EQ(second.close(), SQLITE_OK);
                // Another connection still on the file: its log stays.
                EXPECT_TRUE(fs::exists(sideFile(file, "-shm")));
            }
            EXPECT_GT(fs::file_size(sideFile(file, "-wal")), 0u);
            EXPECT_EQ(first.close(), SQLITE_OK);
        }
        EXPECT_FALSE(fs::exists(sideFile(file, "-wal")));
        EXPECT_FALSE(fs::exists(sideFile(file, "-shm")));
    }
    EXPECT_EQ(rowsInTheFileAlone(file), "801");
}

}  // namespace
}  // namespace filelayer
