// What a failed read of a database file leaves behind: the operation it came
// in goes back whole, an explicit transaction included (nothing of it is
// kept, and none stays open for the next statements to join), and a failure
// the program went on from is no part of a later statement's: damage that
// statement reads is told as damage.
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
#include "platform/db/provider.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/process.h"
#include "support/db_fixture.h"

namespace readfaultaftermath {
namespace {

namespace fs = std::filesystem;
using failingreads::Target;

// A table of 300 rows, some ten pages of them.
constexpr const char* kRows =
    "CREATE TABLE T (A int PRIMARY KEY, B text);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
    "INSERT INTO T SELECT i, printf('%0100d', i) FROM n;";

using ReadFaultAftermath = faulttest::FaultTest;
using faulttest::errorsOf;
using faulttest::startsWith;

// BEGIN TRAN and an insert, then a statement whose read fails, as the disk
// fails it or as the engine gives a failed read (as damage): told as an
// input/output error, the transaction is over and the insert went back with
// it; the next insert stands on its own.
TEST_F(ReadFaultAftermath, AFailedReadInsideATransactionEndsItAndKeepsNothingOfIt) {
    ASSERT_TRUE(failingreads::installed());
    const struct {
        const char* mode;
        int code;
    } cases[] = {
        {"DELETE", SQLITE_IOERR_READ},
        {"DELETE", SQLITE_IOERR_CORRUPTFS},
        {"WAL", SQLITE_IOERR_READ},
        {"WAL", SQLITE_IOERR_CORRUPTFS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + ", the read failing with " + std::to_string(c.code));
        damage.clear();
        dbtest::makeEmbeddedFile("INTRAN", std::string("PRAGMA journal_mode=") + c.mode + ";" + kRows);
        const std::string file = vbrt::dataDir() + "/INTRAN.sqlite";
        auto cn = ado::Connection::create();
        cn->Open(dbtest::embeddedText("INTRAN"));
        cn->Execute("BEGIN TRAN INSERT INTO T (A, B) VALUES (1001, 'x')");
        ASSERT_EQ(cn->provider().transactionCount(), 1);
        failingreads::arm(Target::File, 0, c.code);
        const auto refused = errorsOf(*cn, [&] { cn->Execute("SELECT COUNT(*) AS N FROM T WHERE B <> ''"); });
        failingreads::disarm();
        ASSERT_FALSE(refused.empty());
        EXPECT_TRUE(startsWith(refused[0], "823:")) << refused[0];
        EXPECT_EQ(cn->provider().transactionCount(), 0);
        // Nothing of the transaction is left open for this insert to join.
        EXPECT_EQ(errorsOf(*cn, [&] { cn->Execute("INSERT INTO T (A, B) VALUES (1002, 'y')"); }),
                  std::vector<std::string>{});
        EXPECT_EQ(dbtest::rowsOfT(file), "301");
        cn->Close();
        EXPECT_EQ(dbtest::rowsOfT(file), "301");
        EXPECT_EQ(damage, std::vector<int32_t>{});
        ado::endPageChecks();
    }
}

// A read that failed as the program switched the file to the write-ahead log
// (the switch is tried again at a later write; the write itself went on and
// landed), then a statement over an index that names rows its table lacks:
// damage, told as such, the old failure no part of it.
TEST_F(ReadFaultAftermath, AFailureTheProgramWentOnFromIsNoPartOfALaterStatement) {
    ASSERT_TRUE(failingreads::installed());
    dbtest::makeEmbeddedFile("MISLEDLATER",
                             std::string("PRAGMA journal_mode=DELETE;") + dbtest::kIndexNamingRowsItsTableLacks);
    auto cn = ado::Connection::create();
    cn->Open(dbtest::embeddedText("MISLEDLATER"));
    // The switch's first read of the file ends short of it: a failed read.
    failingreads::armShortRead(Target::File, 0, failingreads::Given::Nothing);
    EXPECT_EQ(errorsOf(*cn, [&] { cn->Execute("INSERT INTO T2 (A, B) VALUES (500, 'x')"); }),
              std::vector<std::string>{});
    failingreads::disarm();
    ASSERT_TRUE(failingreads::shortened());
    const auto refused = errorsOf(*cn, [&] { cn->Execute("SELECT B FROM T WHERE A = 80"); });
    ASSERT_FALSE(refused.empty());
    EXPECT_TRUE(startsWith(refused[0], "824:")) << refused[0];
    cn->Close();
    EXPECT_EQ(damage, std::vector<int32_t>{824});
}

}  // namespace
}  // namespace readfaultaftermath
