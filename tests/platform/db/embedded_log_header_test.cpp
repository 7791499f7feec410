// A write-ahead log another program started, whose header on the disk came
// to give a page size the engine never writes (a foreign log put in its
// place, or its header damaged): no frame's place is counted from that size.
// A write of the program's connection is refused as a failed read (823),
// never as damage nor a full disk, and nothing of it is in the file.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "platform/db/connection.h"
#include "platform/db/embedded_page_check.h"
#include "platform/runtime/process.h"
#include "support/db_fixture.h"

namespace logheader {
namespace {

namespace fs = std::filesystem;

void writePageSize(const fs::path& log, uint32_t size) {
    std::fstream f(log, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(8);
    const char bytes[4] = {char(size >> 24), char(size >> 16), char(size >> 8), char(size)};
    f.write(bytes, 4);
    f.close();
    ASSERT_TRUE(f.good());
}

TEST(EmbeddedLogHeader, AWriteIntoALogWhoseHeaderGivesAnImpossiblePageSizeIsAFailedRead) {
    testsupport::TempDataDir folder;
    struct EndChecks {
        ~EndChecks() { ado::endPageChecks(); }
    } endChecks;
    for (const uint32_t size : {0u, 1u, 3u, 1000u, 131072u, 0x80000000u}) {
        SCOPED_TRACE(size);
        dbtest::makeEmbeddedFile("LOGHEADER", dbtest::kTwoTablesOf400Rows);
        const fs::path file = fs::path(vbrt::dataDir()) / "LOGHEADER.sqlite";
        // Another program starts the log and keeps it.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "PRAGMA wal_autocheckpoint=0; INSERT INTO T (A, B) VALUES (1000, 'other')",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        auto cn = ado::Connection::create();
        cn->Open(dbtest::embeddedText("LOGHEADER"));
        writePageSize(file.string() + "-wal", size);
        EXPECT_EQ(dbtest::failureOf(*cn, "INSERT INTO T (A, B) VALUES (2000, 'refused')"),
                  std::vector<int32_t>{823});
        cn->Close();
        // The header as the other program wrote it: it folds its own log.
        writePageSize(file.string() + "-wal", 4096);
        sqlite3_close(other);
        EXPECT_EQ(dbtest::rowsOfT(file.string()), "401");
        ado::endPageChecks();
        for (const char* side : {"", "-wal", "-shm"}) fs::remove(file.string() + side);
    }
}

}  // namespace
}  // namespace logheader
