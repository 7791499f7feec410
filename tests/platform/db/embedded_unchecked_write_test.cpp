// A write refused because the check of the file's pages could not read them
// carries the number of what kept the check from reading, as every other
// refusal does: an input/output error of the disk or the share is 823, a
// disk with no room left is 1105 (the administrator's guide tells what to do
// for each by its number). Nothing is written; once the fault passes the
// same connection writes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "db_test_support.h"
#include "platform/db/connection.h"
#include "platform/db/embedded_free_list.h"
#include "platform/db/embedded_page_check.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/process.h"
#include "support/db_fixture.h"

namespace uncheckedwrite {
namespace {

namespace fs = std::filesystem;

TEST(EmbeddedUncheckedWrite, ARefusedWriteCarriesTheNumberOfWhatKeptTheCheckFromReading) {
    testsupport::TempDataDir folder;
    struct Restore {
        ~Restore() {
            ado::detail::checkCallFault = nullptr;
            ado::endPageChecks();
        }
    } restore;
    const std::string path = (fs::path(vbrt::dataDir()) / "UNCHECKED.sqlite").string();
    const std::string checked = "The file '" + path + "' of database \"UNCHECKED\" could not be checked (";
    const struct {
        const char* call;
        int code;
        std::string told;
    } cases[] = {
        {"read", SQLITE_IOERR_READ, "823 " + checked + "disk I/O error). Nothing was written to it."},
        {"lock", SQLITE_IOERR_LOCK, "823 " + checked + "disk I/O error). Nothing was written to it."},
        {"read", SQLITE_FULL,
         "1105 Could not allocate space in database \"UNCHECKED\" because the disk of folder '" + vbrt::dataDir() +
             "' is full. Nothing of the operation was written. Create disk space by deleting unneeded files in that "
             "disk."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " failing with " + std::to_string(c.code));
        dbtest::makeEmbeddedFile("UNCHECKED",
                                 "CREATE TABLE T (A int PRIMARY KEY, B text); INSERT INTO T VALUES (1, 'a');");
        bool failing = true;
        ado::detail::checkCallFault = [&](std::string_view call) {
            return failing && call == c.call ? c.code : SQLITE_OK;
        };
        auto cn = ado::Connection::create();
        cn->Open(dbtest::embeddedText("UNCHECKED"));
        std::vector<std::string> told;
        try {
            cn->Execute("INSERT INTO T (A, B) VALUES (2, 'b')");
        } catch (const vbrt::Error&) {
            for (int i = 0; i < cn->Errors().Count(); ++i)
                told.push_back(std::to_string(cn->Errors()[i].NativeError) + " " + cn->Errors()[i].Description);
        }
        EXPECT_EQ(told, std::vector<std::string>{c.told});
        EXPECT_EQ(dbtest::rowsOfT(path), "1");
        failing = false;
        cn->Execute("INSERT INTO T (A, B) VALUES (2, 'b')");
        cn->Close();
        EXPECT_EQ(dbtest::rowsOfT(path), "2");
        ado::detail::checkCallFault = nullptr;
        ado::endPageChecks();
    }
}

}  // namespace
}  // namespace uncheckedwrite
