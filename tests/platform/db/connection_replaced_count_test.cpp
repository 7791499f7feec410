// The count a connection keeps of its failures that told its database file
// replaced under it (a copy restored over the file while it had it open): it
// grows with each such refusal and stays over a close and an open, and no
// other failure moves it (a statement the engine refuses, a failed read of
// the disk, damage). Work of several transactions reads it to know that what
// it committed before is not in the file that stands under the name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "db_test_support.h"
#include "embedded_restore_support.h"
#include "platform/db/connection.h"
#include "platform/db/embedded_file_check.h"
#include "platform/db/embedded_page_check.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/process.h"
#include "support/db_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kName = "COUNTED";

TEST(ReplacedFileWords, OnlyTheRefusalOfAReplacedFileIsToldSo) {
    const fs::path file = "/data/COUNTED.sqlite";
    struct Case {
        ado::FileFault fault;
        bool replaced;
    } cases[] = {
        {ado::FileFault::Replaced, true},      {ado::FileFault::Unreadable, false},
        {ado::FileFault::Damaged, false},      {ado::FileFault::NotADatabase, false},
        {ado::FileFault::Truncated, false},    {ado::FileFault::ReadOnly, false},
        {ado::FileFault::DiskFull, false},
    };
    for (const Case& c : cases) {
        const ado::Error e = ado::fileFailure(ado::FileCheck{c.fault}, kName, file).errors.front();
        EXPECT_EQ(ado::tellsFileReplaced(e), c.replaced) << e.NativeError << " " << e.Description;
    }
    // The words under another number are some other program's message.
    ado::Error other = ado::fileFailure(ado::FileCheck{ado::FileFault::Replaced}, kName, file).errors.front();
    other.NativeError = 824;
    EXPECT_FALSE(ado::tellsFileReplaced(other));
}

TEST(ReplacedFileCount, GrowsWithEachRefusalOfTheReplacedFileAndWithNoOtherFailure) {
    testsupport::TempDataDir folder;
    struct EndChecks {
        ~EndChecks() { ado::endPageChecks(); }
    } endChecks;
    dbtest::makeEmbeddedFile(kName, dbtest::kTwoTablesOf400Rows);
    const fs::path file = fs::path(vbrt::dataDir()) / (std::string(kName) + ".sqlite");
    const fs::path copy = fs::path(vbrt::dataDir()) / "copy.sqlite";
    fs::copy_file(file, copy);

    auto cn = ado::Connection::create();
    cn->Open(dbtest::embeddedText(kName));
    auto refused = [&](const std::string& sql) {
        try {
            cn->Execute(sql);
            return false;
        } catch (const vbrt::Error&) {
            return true;
        }
    };
    EXPECT_FALSE(refused("INSERT INTO T (A, B) VALUES (1000, 'before')"));
    EXPECT_TRUE(refused("SELECT * FROM NO_SUCH_TABLE"));
    EXPECT_EQ(cn->FileReplacements(), 0) << "a statement the engine refuses";

    restore::restoreOver(file, copy);
    EXPECT_TRUE(refused("INSERT INTO T (A, B) VALUES (1001, 'after')"));
    EXPECT_EQ(cn->FileReplacements(), 1);
    EXPECT_TRUE(refused("SELECT COUNT(*) FROM T"));
    EXPECT_EQ(cn->FileReplacements(), 2) << "each refusal";

    // Opened again, on the restored file: the count stays, and nothing else moves it.
    cn->Close();
    cn->Open(dbtest::embeddedText(kName));
    EXPECT_FALSE(refused("INSERT INTO T (A, B) VALUES (1002, 'reopened')"));
    EXPECT_TRUE(refused("SELECT * FROM NO_SUCH_TABLE"));
    EXPECT_EQ(cn->FileReplacements(), 2);
    cn->Close();
}

}  // namespace
