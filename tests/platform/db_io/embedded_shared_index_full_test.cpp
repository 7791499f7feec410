// A disk with no room left for the shared index of a file's write-ahead log
// (the engine writes a byte into each region it adds to it) is a full disk,
// as one met by the file, its log or its journal is: the open that must make
// the index, and a write whose log needs a new region of it, are refused as
// a full disk (1105, naming the folder), never as an input/output error nor
// as damage; nothing is written, nothing is remembered of the file, and once
// there is room again the same process opens the file and writes to it.
// Nothing of a write refused so is in the file for a program that opens it
// next, not even when the log it left behind is read anew (the engine's
// recovery keeps every transaction whose last frame the log holds).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "failing_reads.h"
#include "fault_test.h"
#include "platform/db/connection.h"
#include "platform/db/embedded_file_check.h"
#include "platform/db/embedded_free_list.h"
#include "platform/db/embedded_page_check.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/process.h"
#include "shared_index_files.h"
#include "support/db_fixture.h"

namespace sharedindexfull {
namespace {

namespace fs = std::filesystem;

using SharedIndexFull = faulttest::FaultTest;
using faulttest::errorsOf;
using faulttest::startsWith;
using namespace sharedindex;

// What a refusal for a full disk says first.
std::string diskFull(const std::string& database) {
    return "1105: Could not allocate space in database \"" + database + "\" because the disk of folder '" +
           vbrt::dataDir() + "' is full.";
}

// Why the disk has no room for the index: none left, or none left to this user.
struct NoRoom {
    const char* name;
    int error;
};
const NoRoom kNoRoom[] = {{"the disk is full", ENOSPC}, {"the user's quota is used up", EDQUOT}};

TEST_F(SharedIndexFull, TheOpenThatMustMakeTheIndexIsToldAFullDisk) {
    testsupport::TempDataDir folder;
    ASSERT_TRUE(failingreads::installed());
    for (const NoRoom& why : kNoRoom) {
        SCOPED_TRACE(why.name);
        const fs::path file = makeFile("NOROOMOPEN");
        auto cn = ado::Connection::create();
        failingreads::armFullSharedIndex(why.error);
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
        ado::endPageChecks();
        for (const char* side : {"", "-wal", "-shm"}) fs::remove(file.string() + side);
    }
}

TEST_F(SharedIndexFull, AWriteWhoseLogNeedsANewRegionIsToldAFullDiskAndGoesBack) {
    testsupport::TempDataDir folder;
    ASSERT_TRUE(failingreads::installed());
    for (const NoRoom& why : kNoRoom) {
        SCOPED_TRACE(why.name);
        const fs::path file = makeFile("NOROOMWRITE");
        auto cn = ado::Connection::create();
        cn->Open(dbtest::embeddedText("NOROOMWRITE"));
        constexpr const char* kWrite = "INSERT INTO T (A, B) SELECT A, B FROM U";
        failingreads::armFullSharedIndex(why.error);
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
        ado::endPageChecks();
        for (const char* side : {"", "-wal", "-shm"}) fs::remove(file.string() + side);
    }
}

// ---- A log that another program's read keeps growing --------------------

// The program that opens the file next, started by a test: it opens the file
// RIVE_ROOM_DB with the program's own connection (the log left behind read
// anew), finds the one row of RIVE_ROOM_ASK to be RIVE_ROOM_FOUND (its fields
// apart by a space), and writes a row to it.
TEST(SharedIndexFullNextProgram, DISABLED_OpensTheFile) {
    const char* database = std::getenv("RIVE_ROOM_DB");
    const char* ask = std::getenv("RIVE_ROOM_ASK");
    const char* found = std::getenv("RIVE_ROOM_FOUND");
    ASSERT_TRUE(database && ask && found) << "the part of a child started by a test of a full disk";
    auto cn = ado::Connection::create();
    cn->Open(dbtest::embeddedText(database));
    const auto rows = testsupport::queryRows(*cn, ask);
    ASSERT_EQ(rows.size(), 1u);
    std::string fields;
    for (const auto& f : rows[0]) fields += (fields.empty() ? "" : " ") + f;
    EXPECT_EQ(fields, found);
    EXPECT_EQ(errorsOf(*cn, [&] { cn->Execute("INSERT INTO T (A, B) VALUES (-1, 'next')"); }),
              std::vector<std::string>{});
    cn->Close();
}

// On a disk with room for the log but none for a new region of its shared
// index, another program reading all along, rows of T are written one at a
// time until one is refused: the frames of that write are the first the
// index's second region holds, the last one (its commit) included, and the
// write is told a full disk. Room comes back; then either the same
// connection writes on, or the log is left as it is by the connection that
// closes last, as by a program that could not fold it into the file at its
// close. In both, the next program to open the file (another process, which
// reads the log anew) finds every row written and none of the refused
// write's, and writes.
TEST_F(SharedIndexFull, AWriteRefusedForTheIndexsSecondRegionIsNotInTheFileTheNextProgramOpens) {
    const struct {
        const char* name;
        bool sameConnectionWrites;  // else the log is left as it is
    } cases[] = {{"NOROOMTHENWRITE", true}, {"NOROOMLOGLEFT", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDataDir folder;
        ASSERT_TRUE(failingreads::installed());
        const fs::path file = makeFile(c.name);
        auto cn = ado::Connection::create();
        cn->Open(dbtest::embeddedText(c.name));
        Other other(file);
        ASSERT_TRUE(other.holdRead());

        // The log grows to a little short of what the index's first region holds.
        uint64_t rowsOfU = 5000;
        growLogToTheFirstRegionsEdge(*cn, file, rowsOfU);
        if (HasFatalFailure()) return;

        // No room for the index's second region: one row at a time, until one is refused.
        uint64_t rowsOfT = 300;
        const Refused written = writeUntilRefused(*cn, rowsOfT);
        const std::vector<std::string>& refused = written.errors;
        const int refusedA = written.a;
        ASSERT_FALSE(refused.empty()) << "no write needed the index's second region";
        EXPECT_TRUE(startsWith(refused[0], diskFull(c.name))) << refused[0];
        for (const auto& e : refused) EXPECT_FALSE(startsWith(e, "823:") || startsWith(e, "824:")) << e;
        EXPECT_GE(framesInLog(file), kFramesOfFirstRegion - 150);

        // Room again.
        failingreads::disarm();
        if (c.sameConnectionWrites) {
            EXPECT_EQ(errorsOf(*cn, [&] { cn->Execute("INSERT INTO T (A, B) VALUES (5000, 'x')"); }),
                      std::vector<std::string>{});
            ++rowsOfT;
            other.close();
            cn->Close();
        } else {
            // The connection that closes last leaves the log as it is.
            cn->Close();
            other.close(true);
            ASSERT_GE(framesInLog(file), kFramesOfFirstRegion - 150);
        }
        EXPECT_EQ(nextProgramFails(c.name, rowsAndRefused("T", refusedA) + ", (SELECT count(*) FROM U)",
                                   std::to_string(rowsOfT) + " 0 " + std::to_string(rowsOfU)),
                  "");
        EXPECT_EQ(damage, std::vector<int32_t>{});
        EXPECT_EQ(dbtest::rowsOfT(file), std::to_string(rowsOfT + 1));
    }
}

// The same on a disk said to spoil the rest of a sector it writes (psow=0 in
// the name's query): there the engine writes every page of a sector a page
// it changes lies in, and follows each commit's frame with copies of it until
// the log's next sector boundary is passed, entered in the index after it.
// Rows of V (one page) are written one at a time, each write its sector's
// eight pages, the commit's frame last, and the copies: the commit's frame of
// one of them lies in the index's first region and its copies reach into the
// second; or, a write of T's two pages before them shifting them by a sector,
// the last copy of one of them lies where another commit's copies would reach
// into the second. The file is opened with the engine's own connection
// through the program's layer, as the program opens its own.
TEST_F(SharedIndexFull, ACommitWhoseCopiesToTheSectorNeedTheSecondRegionIsNotInTheFile) {
    for (const bool shifted : {false, true}) {
        SCOPED_TRACE(shifted ? "shifted by a sector" : "not shifted");
        testsupport::TempDataDir folder;
        ASSERT_TRUE(failingreads::installed());
        const fs::path file = makeFile("NOROOMSECTOR");
        sqlite3* db = nullptr;
        const int opened =
            ado::openForWork("file:" + file.string() + "?psow=0", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI);
        std::unique_ptr<sqlite3, int (*)(sqlite3*)> closing(db, sqlite3_close);  // however the case ends
        ASSERT_EQ(opened, SQLITE_OK);
        auto run = [&](const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); };
        ASSERT_EQ(run("CREATE TABLE V (A int)"), SQLITE_OK);
        Other other(file);
        ASSERT_TRUE(other.holdRead());

        while (framesInLog(file) + 300 < kFramesOfFirstRegion)
            ASSERT_EQ(run("INSERT INTO U (A, B) SELECT A + 10000, B FROM U WHERE A <= 1100"), SQLITE_OK);
        // A commit's frame is followed by copies of it past the log's next sector boundary.
        const uint64_t before = fs::file_size(file.string() + "-wal");
        ASSERT_EQ(run("INSERT INTO V (A) VALUES (0)"), SQLITE_OK);
        ASSERT_GE(fs::file_size(file.string() + "-wal"), (before + 8 * (512 + 24) + 4095) / 4096 * 4096);
        if (shifted) {
            ASSERT_EQ(run("INSERT INTO T (A, B) VALUES (1999, 'x')"), SQLITE_OK);
        }

        failingreads::armFullSharedIndex();
        int rows = 1;
        int rc = SQLITE_OK;
        int a = 1;
        for (; a < 1000 && rc == SQLITE_OK; ++a)
            if ((rc = run("INSERT INTO V (A) VALUES (" + std::to_string(a) + ")")) == SQLITE_OK) ++rows;
        EXPECT_EQ(rc, SQLITE_FULL) << sqlite3_errmsg(db);
        failingreads::disarm();
        closing.reset();
        other.close(true);
        ASSERT_GE(framesInLog(file), kFramesOfFirstRegion - 300);
        EXPECT_EQ(nextProgramFails("NOROOMSECTOR", rowsAndRefused("V", a - 1), std::to_string(rows) + " 0"), "");
        EXPECT_EQ(damage, std::vector<int32_t>{});
    }
}

}  // namespace
}  // namespace sharedindexfull
