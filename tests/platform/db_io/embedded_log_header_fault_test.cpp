// A write into a log another program started, whose header the program's
// connection could not read (the disk failed the read, or it ended short and
// gave nothing): the write is refused as a failed read of the file, an
// input/output error, never as damage; nothing of it is written, and once
// the header reads again the same connection writes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "failing_reads.h"
#include "fault_test.h"
#include "platform/db/connection.h"
#include "platform/runtime/process.h"
#include "support/db_fixture.h"

namespace logheaderfault {
namespace {

namespace fs = std::filesystem;
using failingreads::Target;
using faulttest::errorsOf;
using faulttest::startsWith;

using LogHeaderFault = faulttest::FaultTest;

TEST_F(LogHeaderFault, AWriteIntoALogWhoseHeaderCouldNotBeReadIsAFailedRead) {
    ASSERT_TRUE(failingreads::installed());
    const struct {
        const char* name;
        bool shortRead;  // else the read fails
        int code;
    } cases[] = {{"the disk failed the read", false, SQLITE_IOERR_READ},
                 {"the disk failed the read, said as damage", false, SQLITE_IOERR_CORRUPTFS},
                 {"the read ended short and gave nothing", true, SQLITE_OK}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDataDir folder;
        damage.clear();
        dbtest::makeEmbeddedFile("HEADER",
                                 "PRAGMA journal_mode=WAL; CREATE TABLE T (A int, B text); CREATE TABLE U (A int);"
                                 "INSERT INTO T VALUES (1, 'one'); INSERT INTO U VALUES (1);");
        const fs::path file = fs::path(vbrt::dataDir()) / "HEADER.sqlite";
        auto cn = ado::Connection::create();
        cn->Open(dbtest::embeddedText("HEADER"));
        ASSERT_EQ(cn->State(), ado::adStateOpen);
        // Another program starts the log: its header is that program's.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        const int otherWrote = sqlite3_exec(other, "UPDATE U SET A = 2", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        ASSERT_EQ(otherWrote, SQLITE_OK);
        ASSERT_GT(fs::file_size(file.string() + "-wal"), 32u);

        if (c.shortRead) failingreads::armShortRead(Target::Log, 0, failingreads::Given::Nothing);
        else failingreads::arm(Target::Log, 0, c.code);
        const auto refused = errorsOf(*cn, [&] { cn->Execute("INSERT INTO T (A, B) VALUES (2, 'two')"); });
        const long reads = failingreads::disarm();
        EXPECT_GT(reads, 0) << "the log was not read";
        ASSERT_FALSE(refused.empty()) << "written into a log whose header was not read";
        EXPECT_TRUE(startsWith(refused[0], "823:")) << refused[0];
        for (const auto& e : refused) EXPECT_FALSE(startsWith(e, "824:")) << e;
        EXPECT_EQ(dbtest::rowsOfT(file.string()), "1");

        // The header reads again: the same connection writes.
        EXPECT_EQ(errorsOf(*cn, [&] { cn->Execute("INSERT INTO T (A, B) VALUES (3, 'three')"); }),
                  std::vector<std::string>{});
        cn->Close();
        EXPECT_EQ(dbtest::rowsOfT(file.string()), "2");
        EXPECT_EQ(damage, std::vector<int32_t>{});
    }
}

}  // namespace
}  // namespace logheaderfault
