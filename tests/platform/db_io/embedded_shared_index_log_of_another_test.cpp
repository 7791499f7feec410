// A disk with no room left for a new region of the shared index, where the
// log the program's connection writes to was started by another program:
// the page size of the log's frames, which says which region of the index a
// frame is entered in, is read from the log's header as that program wrote
// it, and a write whose frames need the new region is refused as a full disk
// (1105) with nothing of it in the log. The next program to open the file
// (another process, which reads the log anew) finds none of the refused
// write's rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "failing_reads.h"
#include "fault_test.h"
#include "platform/db/connection.h"
#include "shared_index_files.h"
#include "support/db_fixture.h"

namespace logofanother {
namespace {

namespace fs = std::filesystem;

using LogOfAnother = faulttest::FaultTest;
using faulttest::errorsOf;
using faulttest::startsWith;
using namespace sharedindex;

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
        growLogToTheFirstRegionsEdge(*cn, file, rowsOfU);
        if (HasFatalFailure()) return;

        // No room for the index's second region: one row at a time, until one is refused.
        uint64_t rowsOfT = 301;
        const Refused written = writeUntilRefused(*cn, rowsOfT);
        const std::vector<std::string>& refused = written.errors;
        const int refusedA = written.a;
        failingreads::disarm();
        ASSERT_FALSE(refused.empty()) << "no write needed the index's second region";
        EXPECT_TRUE(startsWith(refused[0], "1105: ")) << refused[0];

        // The program closes; the program that closes last leaves the log as
        // it is, to be read anew by the next.
        cn->Close();
        holding.close(true);
        ASSERT_GE(framesInLog(file), kFramesOfFirstRegion - 150);
        const std::string t = std::to_string(rowsOfT);
        EXPECT_EQ(nextProgramFails("LOGOFANOTHER",
                                   rowsAndRefused("T", refusedA) + ", (SELECT count(*) FROM U)",
                                   t + " 0 " + std::to_string(rowsOfU)),
                  "");
        EXPECT_EQ(damage, std::vector<int32_t>{});
        EXPECT_EQ(dbtest::rowsOfT(file), std::to_string(rowsOfT + 1));
    }
}

}  // namespace
}  // namespace logofanother
