// The check of an embedded database file's pages when it is opened: damage in
// any table or index, or in the free-page list, fails the open as SQL Server
// fails it (824, naming the file) and leaves the file as it was, even where
// the engine's own whole-file check passes the list over (a schema with a
// view). A sound file, its free-page list kept in the write-ahead log while
// the file still holds an older copy of it included, opens and is written.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "db_test_support.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/process.h"
#include "platform/runtime/variant.h"
#include "support/damaged_page.h"
#include "support/db_fixture.h"

namespace pagecheck {
namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::map<std::string, std::string> folderState(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out[e.path().filename().string()] = bytesOf(e.path());
    return out;
}

void exec(sqlite3* db, const char* sql) { ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

// A table the program writes, one it only reads, an index and a view, in the
// rollback journal mode with no side files.
fs::path makeDatabase(const std::string& name) {
    const fs::path file = fs::path(vbrt::dataDir()) / (name + ".sqlite");
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    exec(db,
         "CREATE TABLE T (A int, B text);"
         "CREATE INDEX IX_T_B ON T (B);"
         "CREATE TABLE R (C int, D text);"
         "CREATE VIEW V AS SELECT A, D FROM T JOIN R ON R.C = T.A;"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
         "INSERT INTO T SELECT i, printf('%0100d', i) FROM n;"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
         "INSERT INTO R SELECT i, printf('%0200d', i) FROM n;");
    sqlite3_close(db);
    return file;
}

// Writes the page `page` (from 1) of the file: its first bytes, the rest kept.
void writeAt(const fs::path& file, int64_t pageSize, int64_t page, int at, const std::vector<uint32_t>& numbers) {
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp((page - 1) * pageSize + at);
    for (uint32_t n : numbers) {
        const char b[4] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
        f.write(b, 4);
    }
}

uint32_t headerNumber(const fs::path& file, int at) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(at);
    unsigned char b[4] = {};
    in.read(reinterpret_cast<char*>(b), 4);
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
}

struct Case {
    const char* name;
    std::function<void(const fs::path&)> spoil;
};

TEST(EmbeddedPageCheck, DamageAnywhereInTheFileFailsTheOpenNamedAndUntouched) {
    testsupport::TempDataDir folder;
    const Case cases[] = {
        {"the free-page list names pages of a table",
         [](const fs::path& f) { testsupport::estropeaListaLibre(f, "T"); }},
        {"the free-page list names a page outside the file",
         [](const fs::path& f) {
             testsupport::estropeaListaLibre(f, "T");
             const auto p = testsupport::paginasDe(f);
             writeAt(f, p.tamano, headerNumber(f, 32), 8, {999999});
         }},
        {"a page of the table only read",
         [](const fs::path& f) {
             const auto p = testsupport::paginasDe(f, "R");
             testsupport::estropeaPagina(f, p, p.raiz);
         }},
        {"a page of an index",
         [](const fs::path& f) {
             const auto p = testsupport::paginasDe(f, "IX_T_B");
             testsupport::estropeaPagina(f, p, p.raiz);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = makeDatabase("SPOILED");
        c.spoil(file);
        for (const char* side : {"-wal", "-shm"}) fs::remove(file.string() + side);
        const auto before = folderState(folder.path());
        auto cn = ado::Connection::create();
        try {
            cn->Open(dbtest::embeddedText("SPOILED"));
            ADD_FAILURE() << "opened";
        } catch (const vbrt::Error& e) {
            EXPECT_NE(e.description.find("'" + file.string() + "'"), std::string::npos) << e.description;
            EXPECT_NE(e.description.find("The database is damaged"), std::string::npos) << e.description;
        }
        ASSERT_EQ(cn->Errors().Count(), 1);
        EXPECT_EQ(cn->Errors()[0].NativeError, 824);
        EXPECT_EQ(cn->State(), ado::adStateClosed);
        EXPECT_EQ(bytesOf(file), before.at("SPOILED.sqlite"));
        for (const auto& [name, bytes] : folderState(folder.path())) {
            if (name == "SPOILED.sqlite-shm") continue;
            EXPECT_EQ(bytes, before.count(name) ? before.at(name) : "") << name;
        }
        fs::remove(file);
        for (const char* side : {"-wal", "-shm"}) fs::remove(file.string() + side);
    }
}

TEST(EmbeddedPageCheck, ASoundFileWithFreePagesOpensAndIsWritten) {
    testsupport::TempDataDir folder;
    const fs::path file = makeDatabase("SOUND");
    sqlite3* raw = nullptr;
    sqlite3_open(file.c_str(), &raw);
    exec(raw, "DELETE FROM R WHERE C > 100");
    sqlite3_close(raw);
    auto cn = ado::Connection::create();
    cn->Open(dbtest::embeddedText("SOUND"));
    cn->Execute("INSERT INTO T (A, B) VALUES (401, 'x')");
    auto rs = cn->Execute("SELECT COUNT(*) AS N FROM T");
    EXPECT_EQ(vbrt::cstr(rs->Fields("N").Value()), "401");
}

// The list is read as the engine reads it: the copy in the write-ahead log,
// not the older one the file still holds (here, a list naming pages of T).
TEST(EmbeddedPageCheck, AFreePageListKeptInTheLogIsReadFromTheLog) {
    testsupport::TempDataDir folder;
    const fs::path file = makeDatabase("LOGGED");
    sqlite3* raw = nullptr;
    sqlite3_open(file.c_str(), &raw);
    auto pagesOf = [&](const char* sql) {
        std::vector<uint32_t> out;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, sql, -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) out.push_back(uint32_t(sqlite3_column_int64(st, 0)));
        sqlite3_finalize(st);
        return out;
    };
    exec(raw, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
              "CREATE TABLE ZZ (X); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60) "
              "INSERT INTO ZZ SELECT randomblob(1500) FROM n;");
    exec(raw, "PRAGMA wal_checkpoint(TRUNCATE)");
    const auto pagesOfZZ = pagesOf("SELECT pageno FROM dbstat WHERE name = 'ZZ'");
    const auto pagesOfT = pagesOf("SELECT pageno FROM dbstat WHERE name = 'T'");
    exec(raw, "DROP TABLE ZZ");
    const auto freePages = pagesOf("PRAGMA freelist_count");
    ASSERT_EQ(freePages.size(), 1u);
    ASSERT_GT(freePages[0], 2u);
    ASSERT_GT(pagesOfT.size(), 2u);
    // In the file, every page ZZ used is a list page naming pages of T, and
    // the header names the first of them with the list's true count.
    const int64_t pageSize = 4096;
    for (uint32_t page : pagesOfZZ)
        writeAt(file, pageSize, page, 0, {0u, uint32_t(pagesOfT.size()), pagesOfT[0], pagesOfT[1], pagesOfT[2]});
    writeAt(file, pageSize, 1, 32, {pagesOfZZ[0], freePages[0]});

    auto cn = ado::Connection::create();
    cn->Open(dbtest::embeddedText("LOGGED"));
    cn->Execute("INSERT INTO T (A, B) VALUES (401, 'x')");
    auto rs = cn->Execute("SELECT COUNT(*) AS N FROM T");
    EXPECT_EQ(vbrt::cstr(rs->Fields("N").Value()), "401");
    rs->Close();
    cn->Close();
    sqlite3_close(raw);
}

}  // namespace
}  // namespace pagecheck
