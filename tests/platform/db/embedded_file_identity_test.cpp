// One identity for each embedded database file: the path the engine opens and
// its side files' names are the engine's own, the file reached through any
// symbolic link; its state changes with every commit another program makes,
// and a log whose header cannot be read whole gives no state at all.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "platform/db/connection.h"
#include "platform/db/embedded_file_identity.h"
#include "platform/db/embedded_free_list.h"
#include "platform/runtime/process.h"
#include "support/db_fixture.h"

namespace {

namespace fs = std::filesystem;

void exec(sqlite3* db, const char* sql) {
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
}

fs::path makeLoggedDatabase(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    exec(db,
         "PRAGMA journal_mode=WAL; CREATE TABLE T (A int, B text);"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
         "INSERT INTO T SELECT i, printf('%0100d', i) FROM n;");
    sqlite3_close(db);
    return file;
}

// The names the engine itself gives the file it opens for `named`, and its side files.
ado::DatabaseFile enginesNames(const fs::path& named) {
    sqlite3* db = nullptr;
    ado::DatabaseFile out;
    if (sqlite3_open_v2(named.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        const sqlite3_filename name = sqlite3_db_filename(db, "main");
        out.path = name;
        out.log = sqlite3_filename_wal(name);
        out.journal = sqlite3_filename_journal(name);
    }
    sqlite3_close(db);
    return out;
}

// The file in the data folder, a link to it, a link to that link, a link by
// a relative path and one through a linked folder: each is the engine's
// file, its log and journal named as the engine names them.
TEST(EmbeddedFileIdentity, TheFileAndItsSideFilesAreTheEnginesThroughAnyLink) {
    testsupport::TempDataDir folder;
    const fs::path elsewhere = folder.path() / "elsewhere";
    fs::create_directories(elsewhere);
    const fs::path file = makeLoggedDatabase(elsewhere / "REAL.sqlite");
    fs::create_symlink(file, folder.path() / "LINKED.sqlite");
    fs::create_symlink(folder.path() / "LINKED.sqlite", folder.path() / "TWICE.sqlite");
    fs::create_symlink(fs::path("elsewhere") / "REAL.sqlite", folder.path() / "RELATIVE.sqlite");
    fs::create_symlink(elsewhere, folder.path() / "folder");
    const std::vector<fs::path> names = {file, folder.path() / "LINKED.sqlite", folder.path() / "TWICE.sqlite",
                                         folder.path() / "RELATIVE.sqlite", folder.path() / "folder" / "REAL.sqlite"};
    for (const fs::path& named : names) {
        SCOPED_TRACE(named.string());
        const ado::DatabaseFile identity = ado::databaseFile(named);
        const ado::DatabaseFile engine = enginesNames(named);
        EXPECT_EQ(identity.path, file);
        EXPECT_EQ(identity.path, engine.path);
        EXPECT_EQ(identity.log, engine.log);
        EXPECT_EQ(identity.journal, engine.journal);
        EXPECT_EQ(identity.sharedIndex, file.string() + "-shm");
    }
}

// Another program's commit into the log changes the state (the file itself
// unchanged); a log that is there but whose header cannot be read whole gives
// none, and what is remembered of the file then holds for nothing.
TEST(EmbeddedFileIdentity, TheStateFollowsTheLogAndIsUnknownWhenItsHeaderCannotBeRead) {
    testsupport::TempDataDir folder;
    const fs::path file = makeLoggedDatabase(folder.path() / "STATE.sqlite");
    const ado::DatabaseFile identity = ado::databaseFile(file);
    const auto alone = ado::stateOf(identity);
    ASSERT_TRUE(alone);
    EXPECT_FALSE(alone->second);

    sqlite3* other = nullptr;
    sqlite3_open(file.c_str(), &other);
    exec(other, "PRAGMA wal_autocheckpoint=0; INSERT INTO T VALUES (201, 'x')");
    const auto committed = ado::stateOf(identity);
    ASSERT_TRUE(committed);
    ASSERT_TRUE(committed->second);
    EXPECT_EQ(committed->first, alone->first);
    exec(other, "INSERT INTO T VALUES (202, 'y')");
    const auto again = ado::stateOf(identity);
    ASSERT_TRUE(again);
    EXPECT_NE(again, committed);
    sqlite3_db_config(other, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(other);

    // A log cut short within its header.
    fs::resize_file(identity.log, 20);
    EXPECT_FALSE(ado::stateOf(identity));
}

// A file whose log's header cannot be read whole is checked at every open:
// no verdict is remembered for a state that could not be told.
TEST(EmbeddedFileIdentity, AFileWhoseLogCannotBeReadIsCheckedAtEveryOpen) {
    testsupport::TempDataDir folder;
    makeLoggedDatabase(folder.path() / "SHORTLOG.sqlite");
    unsigned walks = 0;
    ado::detail::beforeWalk = [&] { ++walks; };
    struct Forget {
        ~Forget() { ado::detail::beforeWalk = nullptr; }
    } forget;
    // The log another program left holds less than its header: the engine
    // reads the file alone.
    std::ofstream(folder.path() / "SHORTLOG.sqlite-wal", std::ios::binary) << std::string(20, '\x01');
    auto first = ado::Connection::create();
    first->Open(dbtest::embeddedText("SHORTLOG"));
    auto second = ado::Connection::create();
    second->Open(dbtest::embeddedText("SHORTLOG"));
    EXPECT_EQ(walks, 2u);
    second->Close();
    first->Close();
}

}  // namespace
