// A disk with no room left for the shared index of a file's write-ahead log
// (the engine writes a byte into each region it adds to it) is a full disk,
// as one met by the file, its log or its journal is: the open that must make
// the index, and a write whose log needs a new region of it, are refused as
// a full disk (1105, naming the folder), never as an input/output error nor
// as damage; nothing is written, nothing is remembered of the file, and once
// there is room again the same process opens the file and writes to it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "failing_reads.h"
#include "fault_test.h"
#include "platform/db/connection.h"
#include "platform/db/embedded_file_check.h"
#include "platform/db/embedded_page_check.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/process.h"
#include "support/db_fixture.h"

namespace sharedindexfull {
namespace {

namespace fs = std::filesystem;

using SharedIndexFull = faulttest::FaultTest;
using faulttest::errorsOf;
using faulttest::startsWith;

// A file in the write-ahead log mode of small pages, so that one write of U's
// rows into T fills more of the log than the shared index's first region
// indexes; closed, so that its shared index is made anew at the next open.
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
    EXPECT_FALSE(fs::exists(file.string() + "-shm"));
    return file;
}

// What a refusal for a full disk says first.
std::string diskFull(const std::string& database) {
    return "1105: Could not allocate space in database \"" + database + "\" because the disk of folder '" +
           vbrt::dataDir() + "' is full.";
}

TEST_F(SharedIndexFull, TheOpenThatMustMakeTheIndexIsToldAFullDisk) {
    testsupport::TempDataDir folder;
    ASSERT_TRUE(failingreads::installed());
    const fs::path file = makeFile("NOROOMOPEN");
    auto cn = ado::Connection::create();
    failingreads::armFullSharedIndex();
    const auto refused = errorsOf(*cn, [&] { cn->Open(dbtest::embeddedText("NOROOMOPEN")); });
    failingreads::disarm();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_TRUE(startsWith(refused[0], diskFull("NOROOMOPEN"))) << refused[0];
    EXPECT_NE(cn->State(), ado::adStateOpen);

    // Room again: the same process opens the file and writes to it.
    EXPECT_EQ(errorsOf(*cn,
                       [&] {
                           cn->Open(dbtest::embeddedText("NOROOMOPEN"));
                           cn->Execute("INSERT INTO T (A, B) VALUES (1001, 'x')");
                       }),
              std::vector<std::string>{});
    if (cn->State() == ado::adStateOpen) cn->Close();
    EXPECT_EQ(damage, std::vector<int32_t>{});
    EXPECT_EQ(dbtest::rowsOfT(file), "301");
}

TEST_F(SharedIndexFull, AWriteWhoseLogNeedsANewRegionIsToldAFullDiskAndGoesBack) {
    testsupport::TempDataDir folder;
    ASSERT_TRUE(failingreads::installed());
    const fs::path file = makeFile("NOROOMWRITE");
    auto cn = ado::Connection::create();
    cn->Open(dbtest::embeddedText("NOROOMWRITE"));
    constexpr const char* kWrite = "INSERT INTO T (A, B) SELECT A, B FROM U";
    failingreads::armFullSharedIndex();
    const auto refused = errorsOf(*cn, [&] { cn->Execute(kWrite); });
    failingreads::disarm();
    ASSERT_FALSE(refused.empty());
    EXPECT_TRUE(startsWith(refused[0], diskFull("NOROOMWRITE"))) << refused[0];
    for (const auto& e : refused) EXPECT_FALSE(startsWith(e, "823:") || startsWith(e, "824:")) << e;
    EXPECT_EQ(dbtest::rowsOfT(file), "300");

    // Room again: the same write lands, on the same connection.
    EXPECT_EQ(errorsOf(*cn, [&] { cn->Execute(kWrite); }), std::vector<std::string>{});
    cn->Close();
    EXPECT_EQ(damage, std::vector<int32_t>{});
    EXPECT_EQ(dbtest::rowsOfT(file), "5300");
}

}  // namespace
}  // namespace sharedindexfull
