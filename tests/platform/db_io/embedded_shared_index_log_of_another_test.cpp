// A disk with no room left for a new region of the shared index, where the
// log the program's connection writes to was started by another program:
// the page size of the log's frames, which says which region of the index a
// frame is entered in, is read from the log's header as that program wrote
// it, and a write whose frames need the new region is refused as a full disk
// (1105) with nothing of it in the log. The next program to open the file
// (another process, which reads the log anew) finds none of the refused
// write's rows.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "failing_reads.h"
#include "fault_test.h"
#include "platform/db/connection.h"
#include "platform/runtime/process.h"
#include "support/child_process.h"
#include "support/db_fixture.h"

namespace logofanother {
namespace {

namespace fs = std::filesystem;

using LogOfAnother = faulttest::FaultTest;
using faulttest::errorsOf;
using faulttest::startsWith;

// A file in the write-ahead log mode of small pages, closed: its log is
// started anew by the first program that writes to it.
fs::path makeFile(const std::string& name) {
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
    return file;
}

// The frames the log of `file` (of 512-byte pages) holds.
uint64_t framesInLog(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file.string() + "-wal", ec);
    return ec || size < 32 ? 0 : (size - 32) / (512 + 24);
}

// The frames of the log the shared index's first region indexes.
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

// Runs the next program of the tests of a full shared index
// (embedded_shared_index_full_test.cpp) on `database`: it opens the file with
// the program's connection, finds the one row of `ask` to be `found` and
// writes a row to T. Its failures, in its words, when it failed.
std::string nextProgramFails(const std::string& database, const std::string& ask, const std::string& found) {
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

// Who started the log, and who keeps it from being started over.
struct Case {
    const char* name;
    // The program that started the log reads on; else it closed, and a
    // third program reads since before the log's first frame.
    bool starterReadsOn;
};
const Case kCases[] = {
    {"another program started the log and reads on", true},
    {"another program started the log and closed, a third reads since before it", false},
};

TEST_F(LogOfAnother, AWriteRefusedForTheIndexsSecondRegionIsNotInTheFileWhereAnotherProgramStartedTheLog) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDataDir folder;
        ASSERT_TRUE(failingreads::installed());
        const fs::path file = makeFile("LOGOFANOTHER");
        auto cn = ado::Connection::create();
        cn->Open(dbtest::embeddedText("LOGOFANOTHER"));
        EXPECT_EQ(errorsOf(*cn, [&] { cn->Execute("SELECT COUNT(*) FROM T"); }), std::vector<std::string>{});

        Other starter(file);
        std::optional<Other> reader;
        if (!c.starterReadsOn) {
            reader.emplace(file);
            ASSERT_TRUE(reader->holdRead());
        }
        ASSERT_EQ(framesInLog(file), 0u);
        ASSERT_TRUE(starter.run("INSERT INTO T (A, B) VALUES (1500, 'other')"));
        ASSERT_GT(framesInLog(file), 0u);
        if (c.starterReadsOn) {
            ASSERT_TRUE(starter.holdRead());
        } else {
            starter.close();
        }
        Other& holding = c.starterReadsOn ? starter : *reader;

        // The log grows to a little short of what the index's first region holds.
        uint64_t rowsOfU = 5000;
        while (framesInLog(file) + 150 < kFramesOfFirstRegion) {
            ASSERT_EQ(errorsOf(*cn,
                               [&] {
                                   cn->Execute("INSERT INTO U (A, B) SELECT A + " + std::to_string(rowsOfU) +
                                               ", B FROM U WHERE A <= 1100");
                               }),
                      std::vector<std::string>{});
            rowsOfU += 100;
        }
        ASSERT_LT(framesInLog(file), kFramesOfFirstRegion);

        // No room for the index's second region: one row at a time, until one is refused.
        failingreads::armFullSharedIndex();
        uint64_t rowsOfT = 301;
        std::vector<std::string> refused;
        int a = 2000;
        for (; a < 3000 && refused.empty(); ++a) {
            refused = errorsOf(*cn, [&] { cn->Execute("INSERT INTO T (A, B) VALUES (" + std::to_string(a) + ", 'x')"); });
            if (refused.empty()) ++rowsOfT;
        }
        failingreads::disarm();
        const int refusedA = a - 1;
        ASSERT_FALSE(refused.empty()) << "no write needed the index's second region";
        EXPECT_TRUE(startsWith(refused[0], "1105: ")) << refused[0];

        // The program closes; the program that closes last leaves the log as
        // it is, to be read anew by the next.
        cn->Close();
        holding.close(true);
        ASSERT_GE(framesInLog(file), kFramesOfFirstRegion - 150);
        const std::string t = std::to_string(rowsOfT);
        EXPECT_EQ(nextProgramFails("LOGOFANOTHER",
                                   "SELECT (SELECT count(*) FROM T), (SELECT count(*) FROM T WHERE A = " +
                                       std::to_string(refusedA) + "), (SELECT count(*) FROM U)",
                                   t + " 0 " + std::to_string(rowsOfU)),
                  "");
        EXPECT_EQ(damage, std::vector<int32_t>{});
        EXPECT_EQ(dbtest::rowsOfT(file), std::to_string(rowsOfT + 1));
    }
}

}  // namespace
}  // namespace logofanother
