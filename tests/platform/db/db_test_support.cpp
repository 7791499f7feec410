/*
 * Builds SQLite files in the runtime's data folder for the data-access tests and opens
 * client-cursor connections on them. makeEmbeddedFile clears a file and its side files, then
 * runSqlite writes the schema, and freshConnection names that file after the running test.
 * failureOf, rowsOfT and makeFileOfT work on files through the engine directly. Events is a
 * mutex-guarded queue: post wakes await from any thread, and run drains the queue on the caller's
 * thread.
 */
#include "db_test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>

#include "platform/runtime/errors.h"
#include "platform/runtime/process.h"

namespace dbtest {

namespace fs = std::filesystem;

static std::string pathOf(const std::string& name) { return vbrt::dataDir() + "/" + name + ".sqlite"; }

void runSqlite(const std::string& name, const std::string& sqliteText) {
    sqlite3* db = nullptr;
    if (sqlite3_open(pathOf(name).c_str(), &db) != SQLITE_OK) throw std::runtime_error("open");
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sqliteText.c_str(), nullptr, nullptr, &msg);
    // The message is copied before it is freed, and the handle is closed before throwing, so a
    // failing script leaves no connection open.
    std::string text = msg ? msg : "";
    sqlite3_free(msg);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error(text);
}

void makeEmbeddedFile(const std::string& name, const std::string& sqliteText) {
    std::error_code ec;
    // The error_code overload ignores missing files; removing the -wal and -shm files as well
    // keeps nothing of an earlier file of that name.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(pathOf(name) + suffix, ec);
    // The journal mode gives the file its header: an empty file is no database.
    runSqlite(name, "PRAGMA journal_mode=WAL;" + sqliteText);
}

std::string embeddedText(const std::string& database) {
    return "PROVIDER=SQLOLEDB;Server=(embedded);Database =" + database + ";UId=sa;Pwd=secreto1;";
}

std::string sqliteOdbcDriver() {
    // The first existing path among these per-platform locations is returned.
    for (const char* p : {"/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so",
                          "/usr/lib/aarch64-linux-gnu/odbc/libsqlite3odbc.so", "/usr/lib/odbc/libsqlite3odbc.so",
                          "/usr/lib64/libsqlite3odbc.so"})
        if (fs::exists(p)) return p;
    return {};
}

ado::ConnectionPtr freshConnection(const std::string& prefix, std::string& name) {
    // For example, prefix "db_" and test "Opens" give the file db_Opens.sqlite in the data folder.
    name = prefix + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    makeEmbeddedFile(name);
    auto cn = ado::Connection::create();
    // The cursor location is set before Open, so the connection opens with client cursors.
    cn->CursorLocation = ado::adUseClient;
    cn->Open(embeddedText(name));
    return cn;
}

void Events::post(std::function<void()> run) {
    std::lock_guard<std::mutex> l(m_);
    queue_.push_back(std::move(run));
    posted_.notify_all();
}

// Each event is taken out under the lock and run outside it, so an event may post further events;
// the loop picks those up before returning. Without `failures`, an exception leaves the remaining
// events queued.
void Events::run(std::vector<std::string>* failures) {
    for (;;) {
        std::function<void()> next;
        {
            std::lock_guard<std::mutex> l(m_);
            if (queue_.empty()) return;
            next = std::move(queue_.front());
            queue_.pop_front();
        }
        if (!failures) {
            next();
            continue;
        }
        try {
            next();
        } catch (const std::exception& e) {
            failures->push_back(vbrt::asError(e).description);
        }
    }
}

void Events::await() {
    std::unique_lock<std::mutex> l(m_);
    // The predicate returns at once when something is already queued and guards against spurious
    // wakeups; it leaves the event in the queue.
    posted_.wait(l, [this] { return !queue_.empty(); });
}

// printf('%0100d', i) zero-pads each number to 100 characters (row 7 is 99 zeros then 7), and R's
// rows are padded to 200.
const char* const kTwoTablesOf400Rows =
    "CREATE TABLE T (A int, B text);"
    "CREATE TABLE R (C int, D text);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
    "INSERT INTO T SELECT i, printf('%0100d', i) FROM n;"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
    "INSERT INTO R SELECT i, printf('%0200d', i) FROM n;";

std::vector<int32_t> failureOf(ado::Connection& cn, const std::string& sql) {
    std::vector<int32_t> natives;
    try {
        cn.Execute(sql);
    } catch (const vbrt::Error&) {
        // The Errors collection is read only when Execute throws vbrt::Error; other exceptions
        // propagate.
        for (int i = 0; i < cn.Errors().Count(); ++i) natives.push_back(cn.Errors()[i].NativeError);
    }
    return natives;
}

// writable_schema lets the UPDATE re-point the index entry at T, while the index still holds T2's
// 100 rows and T has only 50.
const char* const kIndexNamingRowsItsTableLacks =
    "CREATE TABLE T (A int, B text); CREATE TABLE T2 (A int, B text); CREATE INDEX IX_T_A ON T2 (A);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
    "INSERT INTO T SELECT i, printf('%05d', i) FROM n;"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
    "INSERT INTO T2 SELECT i, printf('%05d', i) FROM n;"
    "PRAGMA writable_schema=ON;"
    "UPDATE sqlite_schema SET tbl_name = 'T', sql = 'CREATE INDEX IX_T_A ON T (A)' WHERE name = 'IX_T_A';";

void makeFileOfT(const fs::path& file, const char* mode, int rows) {
    // The -journal file is removed too, for the DELETE journal mode.
    for (const char* side : {"", "-wal", "-shm", "-journal"}) fs::remove(file.string() + side);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const std::string sql = std::string("PRAGMA journal_mode=") + mode +
                            "; CREATE TABLE T (A int, B text);"
                            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                            std::to_string(rows) + ") INSERT INTO T SELECT i, printf('%0100d', i) FROM n;";
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    // The message belongs to the connection, so it is read before close.
    const std::string error = sqlite3_errmsg(db);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << error;
}

std::string rowsOfT(const std::string& file) {
    sqlite3* db = nullptr;
    std::string n = "?";
    // "?" stays when opening, preparing or stepping fails, for example when the file has no table
    // T.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM T", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            n = std::to_string(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return n;
}

}  // namespace dbtest
