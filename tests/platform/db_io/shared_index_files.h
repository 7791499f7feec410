#pragma once
// What the tests of a shared index with no room left share: the file they
// write to, the frames its log holds, the program's writes that grow the log
// to the edge of the index's first region and then meet the full disk,
// another program on the file with the engine's own connection, and the next
// program to open the file, started as a process of its own (the test
// SharedIndexFullNextProgram.DISABLED_OpensTheFile).
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "fault_test.h"
#include "failing_reads.h"
#include "platform/db/connection.h"
#include "platform/runtime/process.h"
#include "support/child_process.h"

namespace sharedindex {

namespace fs = std::filesystem;

// A file in the write-ahead log mode of 512-byte pages, with T (300 rows) and
// U (5000 rows): small pages, so that one write of U's rows into T fills more
// of the log than the shared index's first region indexes. Closed, with
// neither log nor index left: the index is made anew at the next open and the
// log started anew by the first program that writes to it.
inline fs::path makeFile(const std::string& name) {
    const fs::path file = fs::path(vbrt::dataDir()) / (name + ".sqlite");
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db,
                 "PRAGMA page_size=512; PRAGMA journal_mode=WAL;"
                 "CREATE TABLE T (A int PRIMARY KEY, B text);"
                 "CREATE TABLE U (A int, B text);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                 "INSERT INTO T SELECT i, printf('%0100d', i) FROM n;"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                 "INSERT INTO U SELECT i + 1000, printf('%0300d', i) FROM n;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_FALSE(fs::exists(file.string() + "-wal"));
    EXPECT_FALSE(fs::exists(file.string() + "-shm"));
    return file;
}

// The frames the log of `file` (of 512-byte pages) holds.
inline uint64_t framesInLog(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file.string() + "-wal", ec);
    return ec || size < 32 ? 0 : (size - 32) / (512 + 24);
}

// The frames of the log the shared index's first region indexes: a write past
// them needs the second.
constexpr uint64_t kFramesOfFirstRegion = 4062;

// Another program on the file, with the engine's own connection.
class Other {
public:
    explicit Other(const fs::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) close();
    }
    ~Other() { close(); }
    Other(const Other&) = delete;
    Other& operator=(const Other&) = delete;

    bool run(const char* sql) { return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    // A read held from here until the program closes: the log can be neither
    // started over nor wholly folded into the file while it lasts.
    bool holdRead() { return run("BEGIN; SELECT count(*) FROM T"); }
    // With `leaveLog`, as a program that could not fold the log at its close:
    // the log stays as it is.
    void close(bool leaveLog = false) {
        if (!db_) return;
        if (leaveLog) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

// What is asked of a table's rows: how many, and how many are the row A = `refused`.
inline std::string rowsAndRefused(const std::string& table, int refused) {
    return "SELECT (SELECT count(*) FROM " + table + "), (SELECT count(*) FROM " + table +
           " WHERE A = " + std::to_string(refused) + ")";
}

// Runs the next program on `database`: it opens the file with the program's
// connection, finds the one row of `ask` to be `found` (its fields apart by a
// space) and writes a row to T. Its failures, in its words, when it failed.
inline std::string nextProgramFails(const std::string& database, const std::string& ask, const std::string& found) {
    const fs::path output = fs::path(vbrt::dataDir()) / "next-program.txt";
    const pid_t child = testsupport::lanzaHijo(
        "SharedIndexFullNextProgram.DISABLED_OpensTheFile",
        {"RIVE_ROOM_DB=" + database, "RIVE_ROOM_ASK=" + ask, "RIVE_ROOM_FOUND=" + found}, output.string());
    if (child <= 0) return "not started";
    const int status = testsupport::esperaHijo(child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    std::ifstream in(output);
    std::stringstream words;
    words << in.rdbuf();
    return "status " + std::to_string(status) + ":\n" + words.str();
}

// The program's connection copies rows of U within U, 100 at a time, until
// the log of `file` is a little short of what the index's first region
// holds; `rowsOfU` counts U's rows.
inline void growLogToTheFirstRegionsEdge(ado::Connection& cn, const fs::path& file, uint64_t& rowsOfU) {
    while (framesInLog(file) + 150 < kFramesOfFirstRegion) {
        ASSERT_EQ(faulttest::errorsOf(cn,
                                      [&] {
                                          cn.Execute("INSERT INTO U (A, B) SELECT A + " + std::to_string(rowsOfU) +
                                                     ", B FROM U WHERE A <= 1100");
                                      }),
                  std::vector<std::string>{});
        rowsOfU += 100;
    }
    ASSERT_LT(framesInLog(file), kFramesOfFirstRegion);
}

// With no room for the index's second region (armed here, left armed), one
// row of T at a time from A = 2000 until one is refused: its A and its
// errors (none when no write was refused); `rowsOfT` counts those written.
struct Refused {
    int a = 0;
    std::vector<std::string> errors;
};
inline Refused writeUntilRefused(ado::Connection& cn, uint64_t& rowsOfT) {
    failingreads::armFullSharedIndex();
    Refused r;
    for (int a = 2000; a < 3000 && r.errors.empty(); ++a) {
        r.errors = faulttest::errorsOf(cn, [&] { cn.Execute("INSERT INTO T (A, B) VALUES (" + std::to_string(a) + ", 'x')"); });
        if (r.errors.empty()) ++rowsOfT;
        else r.a = a;
    }
    return r;
}

}  // namespace sharedindex
