// The shared index's first region holds the entries of the log's first 4062
// frames: with no room on the disk for its second region, a log written one
// frame at a time takes every one of those frames, and only the write of the
// next frame is refused (as a full disk, nothing of it written).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "failing_reads.h"
#include "fault_test.h"
#include "platform/db/connection.h"
#include "platform/runtime/process.h"
#include "shared_index_files.h"
#include "support/db_fixture.h"

namespace sharedindexfirstregion {
namespace {

namespace fs = std::filesystem;

using SharedIndexFirstRegion = faulttest::FaultTest;
using faulttest::errorsOf;
using faulttest::startsWith;
using namespace sharedindex;

TEST_F(SharedIndexFirstRegion, EveryFrameItIndexesIsWrittenAndOnlyTheNextIsRefused) {
    testsupport::TempDataDir folder;
    ASSERT_TRUE(failingreads::installed());
    const fs::path file = makeFile("FIRSTREGION");
    auto cn = ado::Connection::create();
    cn->Open(dbtest::embeddedText("FIRSTREGION"));
    Other other(file);
    ASSERT_TRUE(other.holdRead());
    uint64_t rowsOfU = 5000;
    growLogToTheFirstRegionsEdge(*cn, file, rowsOfU);
    if (HasFatalFailure()) return;

    // No room for the second region; each write changes one row of T in its
    // page: one frame.
    failingreads::armFullSharedIndex();
    uint64_t frames = framesInLog(file);
    std::vector<std::string> refused;
    int written = 0;
    for (int n = 0; n < 400 && refused.empty(); ++n) {
        refused = errorsOf(*cn, [&] {
            cn->Execute("UPDATE T SET B = printf('%0100d', " + std::to_string(100000 + n) + ") WHERE A = 1");
        });
        if (!refused.empty()) break;
        ++written;
        ASSERT_EQ(framesInLog(file), frames + 1) << "a write of more than one frame";
        frames = framesInLog(file);
    }
    ASSERT_FALSE(refused.empty()) << "no write needed the second region";
    EXPECT_TRUE(startsWith(refused[0], "1105:")) << refused[0];
    EXPECT_EQ(frames, kFramesOfFirstRegion) << "written " << written << " one-frame writes";
    EXPECT_EQ(framesInLog(file), kFramesOfFirstRegion);

    failingreads::disarm();
    EXPECT_EQ(errorsOf(*cn, [&] { cn->Execute("UPDATE T SET B = 'after' WHERE A = 1"); }), std::vector<std::string>{});
    other.close();
    cn->Close();
    EXPECT_EQ(damage, std::vector<int32_t>{});
}

}  // namespace
}  // namespace sharedindexfirstregion
