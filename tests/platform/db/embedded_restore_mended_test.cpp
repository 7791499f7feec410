// A damaged file whose damage was told, then mended where it stands (another
// program commits the sound pages over the damaged ones: the same file, the
// same side files), then restored in place from its copy while connections
// of the program still hold the old file. The open after the mend let go of
// nothing: the damage it told still stands for the connections on the old
// file, and the open after the restore lets go of them as after the damage
// notice (they read on and write nothing, 824). Only an open that let go of
// the file starts afresh: a file restored in place again after it is one
// replaced under the connection opened since (it reads and writes nothing,
// 823).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "embedded_restore_support.h"
#include "platform/db/connection.h"
#include "platform/db/embedded_file_check.h"
#include "platform/db/embedded_page_check.h"
#include "platform/runtime/process.h"
#include "support/damaged_page.h"
#include "support/db_fixture.h"
#include "support/given_back.h"

namespace restoremended {
namespace {

namespace fs = std::filesystem;
using dbtest::failureOf;

// Another program commits every page of `sound` into the log of `file` (in
// the write-ahead log mode), as the engine's backup copies pages, and leaves
// its commit in the log.
void commitPagesOf(const fs::path& sound, const fs::path& file) {
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    ASSERT_EQ(sqlite3_open_v2(sound.c_str(), &from, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &to, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_exec(to, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
    sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
    EXPECT_NE(b, nullptr) << sqlite3_errmsg(to);
    if (b) {
        EXPECT_EQ(sqlite3_backup_step(b, -1), SQLITE_DONE) << sqlite3_errmsg(to);
        sqlite3_backup_finish(b);
    }
    sqlite3_db_config(to, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(to);
    sqlite3_close(from);
}

TEST(EmbeddedRestoreMended, AfterAMendInPlaceTheToldDamageHoldsUntilAnOpenLetsGoOfTheFile) {
    testsupport::TempDataDir folder;
    std::vector<int32_t> told;
    const testsupport::OnExit noticeBack{
        [before = ado::setDamageNotice([&](const std::string&, const ado::Error& e) { told.push_back(e.NativeError); })] {
            ado::setDamageNotice(before);
            ado::endPageChecks();
        }};
    dbtest::makeEmbeddedFile("MENDED", dbtest::kTwoTablesOf400Rows);
    const fs::path file = fs::path(vbrt::dataDir()) / "MENDED.sqlite";
    const fs::path copy = folder.path() / "MENDED.copy";
    fs::copy_file(file, copy);

    // Two connections read the file: the engine holds its log and shared index.
    auto finder = ado::Connection::create();
    finder->Open(dbtest::embeddedText("MENDED"));
    auto bystander = ado::Connection::create();
    bystander->Open(dbtest::embeddedText("MENDED"));
    EXPECT_EQ(failureOf(*bystander, "SELECT COUNT(*) FROM T"), std::vector<int32_t>{});

    // Another program commits damage into the log; a statement meets it, and it is told.
    testsupport::estropeaEnElLog(file, [](const fs::path& spoilt) {
        const auto p = testsupport::paginasDe(spoilt, "R");
        testsupport::estropeaPagina(spoilt, p, p.raiz);
    });
    EXPECT_EQ(failureOf(*finder, "SELECT D FROM R WHERE C = 7"), std::vector<int32_t>{824});
    EXPECT_EQ(told, std::vector<int32_t>{824});

    // Mended where it stands; the next open lets go of nothing, finds the
    // file whole and writes it.
    commitPagesOf(copy, file);
    ado::ConnectionPtr afterTheMend;
    EXPECT_EQ(restore::opensAndWrites("MENDED", 401, &afterTheMend), "401");
    ASSERT_TRUE(afterTheMend);

    // Restored in place from the copy: the next open lets go of the
    // connections on the old file as after the damage notice.
    restore::restoreOver(file, copy);
    ado::ConnectionPtr afterTheRestore;
    EXPECT_EQ(restore::opensAndWrites("MENDED", 402, &afterTheRestore), "401");
    ASSERT_TRUE(afterTheRestore);
    for (const auto& [name, cn] : {std::pair{"the connection that did not meet the damage", bystander},
                                   std::pair{"the connection opened after the mend", afterTheMend}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(failureOf(*cn, "INSERT INTO T (A, B) VALUES (999, 'old')"), std::vector<int32_t>{824});
        EXPECT_EQ(failureOf(*cn, "SELECT COUNT(*) FROM T"), std::vector<int32_t>{});
    }
    EXPECT_EQ(failureOf(*finder, "INSERT INTO T (A, B) VALUES (998, 'old')"), std::vector<int32_t>{824});

    // That open let go of the file: restored in place again, the file is one
    // replaced under the connection opened after the first restore.
    restore::restoreOver(file, copy);
    EXPECT_EQ(restore::opensAndWrites("MENDED", 403, nullptr), "401");
    EXPECT_EQ(failureOf(*afterTheRestore, "INSERT INTO T (A, B) VALUES (997, 'old')"), std::vector<int32_t>{823});

    for (const auto& cn : {finder, bystander, afterTheMend, afterTheRestore}) cn->Close();
    EXPECT_EQ(dbtest::rowsOfT(file.string()), "401");
    EXPECT_EQ(told, std::vector<int32_t>{824});
}

}  // namespace
}  // namespace restoremended
