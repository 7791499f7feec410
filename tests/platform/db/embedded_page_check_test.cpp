// The check of an embedded database file's pages when it is opened: damage in
// any table or index, or in the free-page list, fails the open as SQL Server
// fails it (824, naming the file) and leaves the file as it was, even where
// the engine's own whole-file check passes the list over (a schema with a
// view). A sound file, its free-page list kept in the write-ahead log while
// the file still holds an older copy of it included, opens and is written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "db_test_support.h"
#include "platform/db/connection.h"
#include "platform/db/embedded_file_check.h"
#include "platform/db/embedded_free_list.h"
#include "platform/db/embedded_page_check.h"
#include "platform/db/recordset.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/process.h"
#include "platform/runtime/variant.h"
#include "support/command_output.h"
#include "support/damaged_page.h"
#include "support/db_fixture.h"

namespace pagecheck {
namespace {

namespace fs = std::filesystem;

// A file's bytes in short: a damaged file may be large (past the page of the
// file's locking bytes), most of it a hole, which is read as where it lies.
std::string digestOf(const fs::path& file) {
    std::string out;
    const int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0) return out;
    std::string chunk(1 << 16, '\0');
    off_t at = 0;
    for (;;) {
        const off_t data = ::lseek(fd, at, SEEK_DATA);
        if (data < 0) break;
        const off_t hole = ::lseek(fd, data, SEEK_HOLE);
        out += "@" + std::to_string(data) + "-" + std::to_string(hole) + ":";
        for (off_t p = data; p < hole;) {
            const ssize_t n = ::pread(fd, chunk.data(), size_t(std::min<off_t>(hole - p, off_t(chunk.size()))), p);
            if (n <= 0) break;
            out += std::to_string(std::hash<std::string_view>{}(std::string_view(chunk.data(), size_t(n)))) + ";";
            p += n;
        }
        at = hole;
    }
    out += "size " + std::to_string(::lseek(fd, 0, SEEK_END));
    ::close(fd);
    return out;
}

std::map<std::string, std::string> folderState(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out[e.path().filename().string()] = digestOf(e.path());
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

void writeNumber(const fs::path& file, int64_t at, uint32_t n) {
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(at);
    const char b[4] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
    f.write(b, 4);
}

// The free-page list's first page, once pages were freed inside the file (a
// table filled and dropped).
struct FreeList {
    int64_t pageSize = 0;
    uint32_t pages = 0;  // of the file
    uint32_t trunk = 0;  // the list's first page
    uint32_t count = 0;  // the header's count of free pages
    std::vector<uint32_t> leaves;
    // The byte of the file where the list's first page names its `i`th page.
    int64_t leafAt(size_t i) const { return (int64_t(trunk) - 1) * pageSize + 8 + 4 * int64_t(i); }
    int64_t trunkAt() const { return (int64_t(trunk) - 1) * pageSize; }
};

FreeList freePages(const fs::path& file, const char* before = "", int rows = 60, int bytes = 1500) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    exec(db, before);
    exec(db, ("CREATE TABLE ZZ_FREE (X); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
              std::to_string(rows) + ") INSERT INTO ZZ_FREE SELECT randomblob(" + std::to_string(bytes) +
              ") FROM n; DROP TABLE ZZ_FREE;")
                 .c_str());
    sqlite3_close(db);
    FreeList l;
    const auto p = testsupport::paginasDe(file);
    l.pageSize = p.tamano;
    l.pages = uint32_t(p.cuantas);
    l.trunk = headerNumber(file, 32);
    l.count = headerNumber(file, 36);
    const uint32_t n = headerNumber(file, int(l.trunkAt()) + 4);
    for (uint32_t i = 0; i < n; ++i) l.leaves.push_back(headerNumber(file, int(l.leafAt(i))));
    return l;
}

struct Case {
    const char* name;
    std::function<void(const fs::path&)> spoil;
    const char* says = "";  // the check's words for the fault, when they are its own
};

TEST(EmbeddedPageCheck, DamageAnywhereInTheFileFailsTheOpenNamedAndUntouched) {
    testsupport::TempDataDir folder;
    const Case cases[] = {
        {"the free-page list names pages of a table",
         [](const fs::path& f) { testsupport::estropeaListaLibre(f, "T"); }, "which a table or an index uses"},
        {"the free-page list names one page twice",
         [](const fs::path& f) {
             const auto l = freePages(f);
             writeNumber(f, l.leafAt(1), l.leaves[0]);
         },
         "twice"},
        {"the free-page list names only pages past the end of the file",
         [](const fs::path& f) {
             const auto l = freePages(f);
             for (size_t i = 0; i < l.leaves.size(); ++i) writeNumber(f, l.leafAt(i), l.pages + 1 + uint32_t(i));
         },
         "outside the file"},
        {"the free-page list holds more pages than the header counts",
         [](const fs::path& f) {
             // Its last page named is made a list page of its own, after the first.
             const auto l = freePages(f);
             writeNumber(f, l.trunkAt(), l.leaves.back());
             writeNumber(f, l.trunkAt() + 4, uint32_t(l.leaves.size() - 1));
             writeNumber(f, 36, l.count - 1);
         },
         "holds more pages than the file's header says"},
        {"the free-page list holds fewer pages than the header counts",
         [](const fs::path& f) { writeNumber(f, 36, freePages(f).count + 1); },
         "holds fewer pages than the file's header says"},
        {"the free-page list names the page of the file's locking bytes",
         [](const fs::path& f) {
             // With the largest pages that page lies past the first gigabyte:
             // the file grows to it, a hole, its pages all on the list but one.
             const auto l = freePages(f, "PRAGMA page_size=65536; VACUUM;", 6, 60000);
             const uint32_t lockPage = uint32_t(1073741824 / l.pageSize) + 1;
             writeNumber(f, l.leafAt(0), lockPage);
             writeNumber(f, 28, lockPage + 1);
             fs::resize_file(f, uint64_t(lockPage + 1) * uint64_t(l.pageSize));
         },
         "which is never used"},
        {"the free-page list names a pointer-map page",
         [](const fs::path& f) {
             const auto l = freePages(f, "PRAGMA auto_vacuum=INCREMENTAL; VACUUM;");
             writeNumber(f, l.leafAt(0), 2);
         },
         "page 2, which is never used"},
        {"a free-list page names more pages than a page holds",
         [](const fs::path& f) {
             const auto l = freePages(f);
             const uint32_t most = uint32_t(l.pageSize / 4 - 2);
             writeNumber(f, l.trunkAt() + 4, most + 1);
             writeNumber(f, 36, most + 2);
         },
         "more than it can hold"},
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
        if (*c.says) {
            sqlite3* db = nullptr;
            ASSERT_EQ(ado::openForPageCheck(file, &db), SQLITE_OK);
            int rc = SQLITE_OK;
            const auto fault = ado::pageFault(db, rc);
            sqlite3_close(db);
            EXPECT_EQ(rc, SQLITE_OK);
            EXPECT_NE(fault.value_or("").find(c.says), std::string::npos) << fault.value_or("(no fault)");
        }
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
        EXPECT_EQ(digestOf(file), before.at("SPOILED.sqlite"));
        for (const auto& [name, bytes] : folderState(folder.path())) {
            if (name == "SPOILED.sqlite-shm") continue;
            EXPECT_EQ(bytes, before.count(name) ? before.at(name) : "") << name;
        }
        fs::remove(file);
        for (const char* side : {"-wal", "-shm"}) fs::remove(file.string() + side);
    }
}

// The same file in the write-ahead log mode, its log empty.
fs::path makeLoggedDatabase(const std::string& name) {
    const fs::path file = makeDatabase(name);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    exec(db, "PRAGMA journal_mode=WAL");
    sqlite3_close(db);
    return file;
}

void removeDatabase(const fs::path& file) {
    for (const char* side : {"", "-wal", "-shm"}) fs::remove(file.string() + side);
}

// Where a database's file lies: in the data folder itself, or in another
// folder, the data folder's name for it a symbolic link to it (the engine
// keeps the log beside the file the link reaches, not beside the link).
struct Placed {
    fs::path named;  // the name in the data folder
    fs::path file;   // the file the engine opens
    fs::path log;
};

Placed place(const fs::path& made, bool linked) {
    if (!linked) return {made, made, made.string() + "-wal"};
    const fs::path elsewhere = made.parent_path() / "elsewhere";
    fs::create_directories(elsewhere);
    const fs::path file = elsewhere / made.filename();
    fs::rename(made, file);
    fs::create_symlink(fs::path("elsewhere") / made.filename(), made);
    return {made, file, file.string() + "-wal"};
}

void removePlaced(const Placed& p) {
    removeDatabase(p.file);
    fs::remove(p.named);
}

struct Placement {
    const char* name;
    bool linked;
};
constexpr Placement kPlacements[] = {{"in the data folder", false}, {"reached through a symbolic link", true}};

// The natives of the errors of the open of `database` and, when it opened,
// of `write` sent on it.
std::vector<int32_t> refusalOf(ado::Connection& cn, const std::string& database, const std::string& write = {}) {
    std::vector<int32_t> natives;
    try {
        cn.Open(dbtest::embeddedText(database));
        if (!write.empty()) cn.Execute(write);
    } catch (const vbrt::Error&) {
        for (int i = 0; i < cn.Errors().Count(); ++i) natives.push_back(cn.Errors()[i].NativeError);
    }
    return natives;
}

std::string rowsOf(const fs::path& file, const std::string& table) {
    sqlite3* db = nullptr;
    std::string n = "?";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, ("SELECT count(*) FROM " + table).c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            n = std::to_string(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return n;
}

// A refused file is closed without the checkpoint the engine makes when its
// last connection closes: that would fold the log into the file, its damage
// included, and take the log away, where setting the log aside could have
// saved the file. The file and its log are left byte for byte as they were,
// on each road that refuses it: the check of its pages, and the read of its
// schema before it.
TEST(EmbeddedPageCheck, ARefusedFileAndItsLogAreLeftByteForByte) {
    testsupport::TempDataDir folder;
    const Case cases[] = {
        {"the free-page list, committed into the log",
         [](const fs::path& f) {
             testsupport::estropeaEnElLog(f, [](const fs::path& copy) { testsupport::estropeaListaLibre(copy, "R"); });
         }},
        {"a page of a table, committed into the log",
         [](const fs::path& f) {
             testsupport::estropeaEnElLog(f, [](const fs::path& copy) {
                 const auto p = testsupport::paginasDe(copy, "R");
                 testsupport::estropeaPagina(copy, p, p.raiz);
             });
         }},
        {"the schema's page, committed into the log",
         [](const fs::path& f) {
             testsupport::estropeaEnElLog(f, [](const fs::path& copy) {
                 // The page past the file's header: the schema's table.
                 const auto p = testsupport::paginasDe(copy);
                 std::fstream out(copy, std::ios::binary | std::ios::in | std::ios::out);
                 out.seekp(100);
                 const std::string junk(size_t(p.tamano - 100), '\xA5');
                 out.write(junk.data(), std::streamsize(junk.size()));
             });
         }},
        {"a page of a table in the file, other commits in the log",
         [](const fs::path& f) {
             const auto p = testsupport::paginasDe(f, "R");
             testsupport::confirmaEnElLog(f, "INSERT INTO T (A, B) VALUES (401, 'x')");
             testsupport::estropeaPagina(f, p, p.raiz);
         }},
    };
    for (const auto& where : kPlacements)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + where.name);
            const Placed db = place(makeLoggedDatabase("INLOG"), where.linked);
            c.spoil(db.named);
            ASSERT_GT(fs::file_size(db.log), 0u);
            const std::string fileBefore = digestOf(db.file), logBefore = digestOf(db.log);
            auto cn = ado::Connection::create();
            EXPECT_EQ(refusalOf(*cn, "INLOG"), std::vector<int32_t>{824});
            EXPECT_EQ(cn->State(), ado::adStateClosed);
            EXPECT_EQ(digestOf(db.file), fileBefore);
            EXPECT_EQ(digestOf(db.log), logBefore);
            removePlaced(db);
        }
}

// Another program's commit changes the log alone, not the file: a verdict
// given for the file and its log as they stood is not taken for them once
// the log changed, the file reached through a link as well (its log lies
// beside the file the link reaches). Damage committed into the log while a
// connection of the program has the file open (found whole) is found by the
// next open's check: it is refused, nothing is written, and the first
// connection's close leaves the file and its log as they are too.
TEST(EmbeddedPageCheck, AVerdictDoesNotHoldOnceAnotherProgramCommitsIntoTheLog) {
    testsupport::TempDataDir folder;
    for (const auto& where : kPlacements) {
        SCOPED_TRACE(where.name);
        const Placed db = place(makeLoggedDatabase("SHARED"), where.linked);
        auto first = ado::Connection::create();
        first->Open(dbtest::embeddedText("SHARED"));
        EXPECT_EQ(ado::checkPages(db.named, "SHARED")->verdict(), ado::PageVerdict::Whole);
        struct stat before {};
        ASSERT_EQ(::stat(db.file.c_str(), &before), 0);

        testsupport::estropeaEnElLog(db.named,
                                     [](const fs::path& copy) { testsupport::estropeaListaLibre(copy, "R"); });
        struct stat after {};
        ASSERT_EQ(::stat(db.file.c_str(), &after), 0);
        ASSERT_EQ(after.st_size, before.st_size);
        ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        ASSERT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
        ASSERT_GT(fs::file_size(db.log), 0u);
        const std::string fileBefore = digestOf(db.file), logBefore = digestOf(db.log);

        // The new rows take pages from the free-page list, which names pages of R.
        auto second = ado::Connection::create();
        EXPECT_EQ(refusalOf(*second, "SHARED", "INSERT INTO T (A, B) SELECT A + 1000, B FROM T"),
                  std::vector<int32_t>{824});
        EXPECT_EQ(rowsOf(db.file, "T"), "400");
        EXPECT_EQ(digestOf(db.file), fileBefore);
        EXPECT_EQ(digestOf(db.log), logBefore);
        if (second->State() == ado::adStateOpen) second->Close();
        first->Close();
        EXPECT_EQ(digestOf(db.file), fileBefore);
        EXPECT_EQ(digestOf(db.log), logBefore);
        removePlaced(db);
    }
}

// The damage notices the program is given while it lives, by their natives.
struct ToldDamage {
    std::vector<int32_t> natives;
    ado::DamageNotice before =
        ado::setDamageNotice([this](const std::string&, const ado::Error& e) { natives.push_back(e.NativeError); });
    ~ToldDamage() { ado::setDamageNotice(before); }
};

using dbtest::failureOf;

// Damage another program commits into the log while a connection of the
// program has the file open, found whole: once a second connection's check
// finds it, the first one writes nothing more either, though it met no damage
// itself (the rows it writes would go to a table the damage is not in). Its
// write is refused as damage and the program is told once, however many
// connections meet the damage later, after other commits of the other program
// too; their closes leave the file and its log byte for byte, so that the
// damage is not folded into the file.
TEST(EmbeddedPageCheck, AFileACheckFoundDamagedIsWrittenByNoneOfTheProgramsConnections) {
    testsupport::TempDataDir folder;
    ToldDamage told;
    for (const auto& where : kPlacements) {
        SCOPED_TRACE(where.name);
        told.natives.clear();
        const Placed db = place(makeLoggedDatabase("SHARED"), where.linked);
        auto first = ado::Connection::create();
        first->Open(dbtest::embeddedText("SHARED"));
        auto third = ado::Connection::create();
        third->Open(dbtest::embeddedText("SHARED"));
        testsupport::estropeaEnElLog(db.named, [](const fs::path& copy) {
            const auto p = testsupport::paginasDe(copy, "R");
            testsupport::estropeaPagina(copy, p, p.raiz);
        });
        std::string fileBefore = digestOf(db.file), logBefore = digestOf(db.log);

        auto second = ado::Connection::create();
        EXPECT_EQ(refusalOf(*second, "SHARED"), std::vector<int32_t>{824});
        EXPECT_EQ(failureOf(*first, "INSERT INTO T (A, B) VALUES (401, 'x')"), std::vector<int32_t>{824});
        EXPECT_EQ(failureOf(*first, "UPDATE T SET B = 'y' WHERE A = 1"), std::vector<int32_t>{824});
        EXPECT_EQ(told.natives, std::vector<int32_t>{824});
        EXPECT_EQ(rowsOf(db.file, "T"), "400");
        EXPECT_EQ(digestOf(db.file), fileBefore);
        EXPECT_EQ(digestOf(db.log), logBefore);

        // The other program commits again; a statement of the third
        // connection then meets the damage itself.
        testsupport::confirmaEnElLog(db.named, "INSERT INTO T (A, B) VALUES (500, 'z')");
        fileBefore = digestOf(db.file);
        logBefore = digestOf(db.log);
        EXPECT_EQ(failureOf(*third, "SELECT D FROM R WHERE C = 7"), std::vector<int32_t>{824});
        EXPECT_EQ(told.natives, std::vector<int32_t>{824});
        first->Close();
        third->Close();
        EXPECT_EQ(digestOf(db.file), fileBefore);
        EXPECT_EQ(digestOf(db.log), logBefore);
        removePlaced(db);
    }
}

// A statement that reads damage another program committed into the log
// finds it: from then on no connection of the program writes to the file,
// one opened before included, the program is told once, and each connection
// closes it leaving the file and its log byte for byte, the one whose
// statement found the damage too when it is the file's last, even once the
// application's end has let go of everything remembered of the file.
TEST(EmbeddedPageCheck, AFileAStatementFoundDamagedIsWrittenByNoneOfTheProgramsConnections) {
    testsupport::TempDataDir folder;
    ToldDamage told;
    const struct {
        const char* name;
        bool another;  // a connection opened before the damage was found
        bool ended;    // closed after the application's end
    } cases[] = {{"alone", false, false},
                 {"with another connection open", true, false},
                 {"closed after the application's end", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        told.natives.clear();
        const fs::path file = makeLoggedDatabase("SHARED");
        const fs::path log = file.string() + "-wal";
        auto first = ado::Connection::create();
        first->Open(dbtest::embeddedText("SHARED"));
        auto other = ado::Connection::create();
        if (c.another) other->Open(dbtest::embeddedText("SHARED"));
        testsupport::estropeaEnElLog(file, [](const fs::path& copy) {
            const auto p = testsupport::paginasDe(copy, "R");
            testsupport::estropeaPagina(copy, p, p.raiz);
        });
        const std::string fileBefore = digestOf(file), logBefore = digestOf(log);

        EXPECT_EQ(failureOf(*first, "SELECT D FROM R WHERE C = 7"), std::vector<int32_t>{824});
        if (c.another) {
            EXPECT_EQ(failureOf(*other, "INSERT INTO T (A, B) VALUES (401, 'x')"), std::vector<int32_t>{824});
            EXPECT_EQ(rowsOf(file, "T"), "400");
        }
        EXPECT_EQ(told.natives, std::vector<int32_t>{824});
        if (c.ended) ado::endPageChecks();
        first->Close();
        if (c.another) other->Close();
        EXPECT_EQ(digestOf(file), fileBefore);
        EXPECT_EQ(digestOf(log), logBefore);
        removeDatabase(file);
    }
}

// Once a check reads the file whole again (another program put back the
// pages the damage was in), what was found damaged of it before no longer
// holds: the connections open on it all along write again.
TEST(EmbeddedPageCheck, AFileReadWholeAgainIsWrittenAgain) {
    testsupport::TempDataDir folder;
    ToldDamage told;
    const fs::path file = makeLoggedDatabase("MENDED");
    const fs::path sound = folder.path() / "MENDED.sound";
    fs::copy_file(file, sound);
    auto first = ado::Connection::create();
    first->Open(dbtest::embeddedText("MENDED"));
    testsupport::estropeaEnElLog(file, [](const fs::path& copy) {
        const auto p = testsupport::paginasDe(copy, "R");
        testsupport::estropeaPagina(copy, p, p.raiz);
    });
    auto refused = ado::Connection::create();
    EXPECT_EQ(refusalOf(*refused, "MENDED"), std::vector<int32_t>{824});

    // The sound pages committed again over the damaged ones.
    testsupport::estropeaEnElLog(
        file, [&](const fs::path& copy) { fs::copy_file(sound, copy, fs::copy_options::overwrite_existing); });
    auto second = ado::Connection::create();
    second->Open(dbtest::embeddedText("MENDED"));
    first->Execute("INSERT INTO T (A, B) VALUES (401, 'x')");
    second->Execute("INSERT INTO T (A, B) VALUES (402, 'y')");
    EXPECT_EQ(rowsOf(file, "T"), "402");
    EXPECT_EQ(told.natives, std::vector<int32_t>{});
    second->Close();
    first->Close();
}

// A read or a lock of the file that fails during the check with an
// input/output error (a failing disk, a network share) says nothing of what
// the file holds: the file opens and is not told damaged, nothing is
// remembered of it, and no write reaches it until a check has read it; the
// write is refused in the engine's words. Once the error passes, the next
// write's check reads the file whole and the write lands.
TEST(EmbeddedPageCheck, AnInputOutputErrorDuringTheCheckIsNoDamage) {
    testsupport::TempDataDir folder;
    std::vector<int32_t> told;
    const auto previousNotice =
        ado::setDamageNotice([&](const std::string&, const ado::Error& e) { told.push_back(e.NativeError); });
    struct Restore {
        ado::DamageNotice notice;
        ~Restore() {
            ado::detail::checkCallFault = nullptr;
            ado::setDamageNotice(notice);
        }
    } restore{previousNotice};
    const struct {
        const char* call;
        int code;
    } cases[] = {{"read", SQLITE_IOERR_READ}, {"lock", SQLITE_IOERR_LOCK}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("a failed ") + c.call);
        told.clear();
        const fs::path file = makeDatabase("FAILING");
        bool failing = true;
        int failed = 0;
        ado::detail::checkCallFault = [&](std::string_view call) {
            if (!failing || call != c.call) return SQLITE_OK;
            ++failed;
            return c.code;
        };
        auto cn = ado::Connection::create();
        EXPECT_EQ(refusalOf(*cn, "FAILING"), std::vector<int32_t>{});
        EXPECT_GT(failed, 0);
        ASSERT_EQ(cn->State(), ado::adStateOpen);
        EXPECT_NE(ado::checkPages(file, "FAILING")->verdict(), ado::PageVerdict::Damaged);
        try {
            cn->Execute("INSERT INTO T (A, B) VALUES (401, 'x')");
            ADD_FAILURE() << "written before a check read the file";
        } catch (const vbrt::Error&) {
            ASSERT_EQ(cn->Errors().Count(), 1);
            EXPECT_NE(cn->Errors()[0].NativeError, 824);
            EXPECT_NE(cn->Errors()[0].Description.find("disk I/O error"), std::string::npos)
                << cn->Errors()[0].Description;
        }
        // A second connection is not refused either.
        auto other = ado::Connection::create();
        EXPECT_EQ(refusalOf(*other, "FAILING"), std::vector<int32_t>{});
        EXPECT_EQ(rowsOf(file, "T"), "400");

        failing = false;
        failed = 0;
        cn->Execute("INSERT INTO T (A, B) VALUES (401, 'x')");
        other->Execute("INSERT INTO T (A, B) VALUES (402, 'y')");
        EXPECT_EQ(rowsOf(file, "T"), "402");
        EXPECT_EQ(told, std::vector<int32_t>{});
        other->Close();
        cn->Close();
        removeDatabase(file);
    }
}

// A check that is stopped (nobody waits for its verdict any more: the
// program's end) ends with a verdict that says nothing, and with its own
// failure: whoever still waits for it gets that verdict rather than waiting
// for ever, and the failure of the check before it (a failed read) is not
// reported as this one's.
TEST(EmbeddedPageCheck, AStoppedCheckEndsSayingNothingWithItsOwnFailure) {
    testsupport::TempDataDir folder;
    const fs::path file = makeDatabase("STOPPED");
    struct Restore {
        ~Restore() { ado::detail::checkCallFault = nullptr; }
    } restore;
    ado::detail::checkCallFault = [](std::string_view call) {
        return call == "read" ? SQLITE_IOERR_READ : SQLITE_OK;
    };
    const auto check = std::make_shared<ado::PageCheck>(file, "STOPPED", std::nullopt);
    check->runHere(std::chrono::seconds(1));
    ado::detail::checkCallFault = nullptr;
    ASSERT_EQ(check->verdict(), ado::PageVerdict::NotRead);
    ASSERT_EQ(check->failure() & 0xff, SQLITE_IOERR);
    // Made again once it was stopped: the engine stops at its first look.
    check->stop();
    EXPECT_EQ(check->checkAgain(std::nullopt), ado::PageVerdict::NotRead);
    EXPECT_EQ(check->failure(), SQLITE_INTERRUPT);
    EXPECT_EQ(check->awaitFor(std::chrono::milliseconds(0)), ado::PageVerdict::NotRead);
    EXPECT_EQ(check->verdict(), ado::PageVerdict::NotRead);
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

// A verdict holds while the file stands as it was when it was given, in every
// way the system tells: damage that keeps the file's size and modification
// time (a failing disk, a copy over it with its times kept) is checked again
// and refused, and a damaged file restored from its backup with its times
// kept (same inode, size and modification time) is checked again and opens.
TEST(EmbeddedPageCheck, AVerdictHoldsOnlyWhileTheFileStandsAsItWas) {
    testsupport::TempDataDir folder;
    const fs::path file = makeDatabase("KEPT");
    const fs::path backup = folder.path() / "KEPT.backup";
    const auto pages = testsupport::paginasDe(file, "T");
    ASSERT_EQ(testsupport::salidaDe("cp -p '" + file.string() + "' '" + backup.string() + "' 2>&1"), "");
    auto rowsOfT = [] {
        auto cn = ado::Connection::create();
        cn->Open(dbtest::embeddedText("KEPT"));
        auto rs = cn->Execute("SELECT COUNT(*) AS N FROM T");
        const std::string n = vbrt::cstr(rs->Fields("N").Value());
        rs->Close();
        cn->Close();
        return n;
    };
    auto refused = [] {
        auto cn = ado::Connection::create();
        try {
            cn->Open(dbtest::embeddedText("KEPT"));
        } catch (const vbrt::Error&) {
            return cn->Errors().Count() == 1 && cn->Errors()[0].NativeError == 824;
        }
        return false;
    };
    struct stat whole {};
    ASSERT_EQ(rowsOfT(), "400");
    ASSERT_EQ(::stat(file.c_str(), &whole), 0);

    testsupport::estropeaPagina(file, pages, pages.raiz);
    ASSERT_EQ(testsupport::salidaDe("touch -r '" + backup.string() + "' '" + file.string() + "' 2>&1"), "");
    struct stat damaged {};
    ASSERT_EQ(::stat(file.c_str(), &damaged), 0);
    ASSERT_EQ(damaged.st_ino, whole.st_ino);
    ASSERT_EQ(damaged.st_size, whole.st_size);
    ASSERT_EQ(damaged.st_mtim.tv_sec, whole.st_mtim.tv_sec);
    ASSERT_EQ(damaged.st_mtim.tv_nsec, whole.st_mtim.tv_nsec);
    EXPECT_TRUE(refused());

    ASSERT_EQ(testsupport::salidaDe("cp -p '" + backup.string() + "' '" + file.string() + "' 2>&1"), "");
    struct stat restored {};
    ASSERT_EQ(::stat(file.c_str(), &restored), 0);
    ASSERT_EQ(restored.st_ino, damaged.st_ino);
    ASSERT_EQ(restored.st_mtim.tv_nsec, damaged.st_mtim.tv_nsec);
    EXPECT_EQ(rowsOfT(), "400");
}

// A file found damaged is refused at every later open on that verdict, as long
// as it stands as it was, without being read again.
TEST(EmbeddedPageCheck, ASecondOpenAfterADamagedVerdictIsRefusedWithoutANewCheck) {
    testsupport::TempDataDir folder;
    const fs::path file = makeDatabase("REFUSED");
    testsupport::estropeaListaLibre(file, "T");
    unsigned walks = 0;
    ado::detail::beforeWalk = [&] { ++walks; };
    struct Forget {
        ~Forget() { ado::detail::beforeWalk = nullptr; }
    } forget;
    for (int open = 1; open <= 2; ++open) {
        SCOPED_TRACE(open);
        auto cn = ado::Connection::create();
        EXPECT_THROW(cn->Open(dbtest::embeddedText("REFUSED")), vbrt::Error);
        ASSERT_EQ(cn->Errors().Count(), 1);
        EXPECT_EQ(cn->Errors()[0].NativeError, 824);
        EXPECT_EQ(walks, 1u) << "the file read again";
    }
}

// Damage the check does not read (an index naming rows its table lacks: the
// engine's check reads each tree on its own) is found by the statement that
// follows the index: from then on the file, as it stands, is refused at every
// open, though its check found it whole, and nothing more is written to it.
TEST(EmbeddedPageCheck, DamageAStatementFoundOutlivesTheWholeVerdict) {
    testsupport::TempDataDir folder;
    const fs::path file = fs::path(vbrt::dataDir()) / "MISLED.sqlite";
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    exec(raw, dbtest::kIndexNamingRowsItsTableLacks);
    sqlite3_close(raw);

    auto cn = ado::Connection::create();
    cn->Open(dbtest::embeddedText("MISLED"));
    EXPECT_THROW(cn->Execute("SELECT B FROM T WHERE A = 80"), vbrt::Error);
    ASSERT_GE(cn->Errors().Count(), 1);
    EXPECT_EQ(cn->Errors()[0].NativeError, 824);
    cn->Close();
    const std::string before = digestOf(file);
    for (int open = 1; open <= 2; ++open) {
        SCOPED_TRACE(open);
        auto again = ado::Connection::create();
        try {
            again->Open(dbtest::embeddedText("MISLED"));
            again->Execute("INSERT INTO T (A, B) VALUES (0, 'x')");
            ADD_FAILURE() << "written";
        } catch (const vbrt::Error&) {
            ASSERT_GE(again->Errors().Count(), 1);
            EXPECT_EQ(again->Errors()[0].NativeError, 824);
        }
    }
    EXPECT_EQ(digestOf(file), before);
}

// The check reads the file on a read-only connection: there the engine does
// not evaluate the columns' constraints again, and a row another program wrote
// with the constraints off is no damage of the file.
TEST(EmbeddedPageCheck, ARowWrittenWithTheConstraintsOffIsNoDamage) {
    testsupport::TempDataDir folder;
    const fs::path file = makeDatabase("UNCHECKED");
    sqlite3* raw = nullptr;
    sqlite3_open(file.c_str(), &raw);
    exec(raw, "CREATE TABLE K (X int CHECK (X > 0)); PRAGMA ignore_check_constraints=ON; INSERT INTO K VALUES (-1);");
    sqlite3_close(raw);
    auto cn = ado::Connection::create();
    cn->Open(dbtest::embeddedText("UNCHECKED"));
    cn->Execute("INSERT INTO T (A, B) VALUES (401, 'x')");
    auto rs = cn->Execute("SELECT COUNT(*) AS N FROM K");
    EXPECT_EQ(vbrt::cstr(rs->Fields("N").Value()), "1");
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
