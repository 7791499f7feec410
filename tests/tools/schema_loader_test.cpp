/*
 * Tests for the script loader and the embedded database files. splitScript cuts a script into
 * batches at GO lines, each batch keeping the line where it starts; expandDateMarks turns {HOY},
 * {HOY-n} and {HOY+n} marks into day-first dates. runScript and runScripts pass batches in order
 * to a callback and stop at the first error, whose description names the script and the line. The
 * embedded-database functions create, replace, remove and name SQLite files inside the folder of
 * the TempDataDir alive at the time.
 */
#include "platform/db/schema_loader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <vector>

#include "platform/runtime/dates.h"
#include "platform/runtime/errors.h"
#include "support/db_fixture.h"

namespace {
namespace fs = std::filesystem;
using ado::ScriptBatch;

// One splitScript expectation: the text of each batch and the script line, counted from 1, where
// that batch starts.
struct SplitCase {
    const char* name;
    const char* script;
    std::vector<std::pair<std::string, int>> batches;  // text, first line
};

class SplitScript : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitScript, CutsAtGoLinesOnly) {
    const SplitCase& c = GetParam();
    const std::vector<ScriptBatch> got = ado::splitScript(c.script);
    // The batch count is checked first, so the indexed loop below cannot read past either vector.
    ASSERT_EQ(got.size(), c.batches.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].text, c.batches[i].first) << "batch " << i;
        EXPECT_EQ(got[i].line, c.batches[i].second) << "batch " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, SplitScript,
    ::testing::Values(
        SplitCase{"empty", "", {}},
        SplitCase{"no_go", "CREATE TABLE T (A int)", {{"CREATE TABLE T (A int)", 1}}},
        SplitCase{"two_batches", "A\nGO\nB\nGO\n", {{"A\n", 1}, {"B\n", 3}}},
        SplitCase{"go_any_case_and_blanks", "A\r\n  go \r\nB", {{"A\r\n", 1}, {"B", 3}}},
        // GO inside a line, or a name starting with GO, does not cut.
        SplitCase{"go_inside_text", "SELECT 'GO'\nGOODS\nGO\n", {{"SELECT 'GO'\nGOODS\n", 1}}},
        SplitCase{"comment_only_batches_dropped", "-- header\n\nGO\nA\nGO\n-- end\n", {{"A\n", 4}}},
        SplitCase{"comment_before_statement_kept", "-- rows\nA\n", {{"-- rows\nA\n", 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// One expandDateMarks expectation: the input text and the text after expansion.
struct DatesCase {
    const char* text;
    const char* expected;
};

class ExpandDateMarks : public ::testing::TestWithParam<DatesCase> {};

TEST_P(ExpandDateMarks, MarksBecomeDayFirstDates) {
    // The day is 2 March 2026, written dd/mm/yy.
    EXPECT_EQ(ado::expandDateMarks(GetParam().text, vbrt::makeDate(2026, 3, 2)), GetParam().expected);
}

// {HOY-2} crosses into February to give 28/02/26, and {HOY+30} gives 01/04/26. {HOY-365} gives
// 02/03/25 because February 2026 has 28 days. Malformed and lower-case marks pass through
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Texts, ExpandDateMarks,
    ::testing::Values(DatesCase{"'{HOY}'", "'02/03/26'"}, DatesCase{"'{HOY-0}'", "'02/03/26'"},
                      DatesCase{"'{HOY-2}','{HOY+30}'", "'28/02/26','01/04/26'"},  // across month ends
                      DatesCase{"'{HOY-365}'", "'02/03/25'"},
                      DatesCase{"{HOY-}, {HOY+x}, {HOY, {hoy-1}, HOY-1", "{HOY-}, {HOY+x}, {HOY, {hoy-1}, HOY-1"},
                      DatesCase{"no marks", "no marks"}));

TEST(RunScript, ErrorNamesScriptAndLineAndStops) {
    std::vector<std::string> ran;
    const auto run = [&](const std::string& batch) {
        ran.push_back(batch);
        if (batch.starts_with("BAD")) vbrt::raise(-2147217900, "Incorrect syntax near 'BAD'.");
    };
    try {
        ado::runScript("A\nGO\nBAD\nGO\nC\n", "010_x.sql", run);
        FAIL() << "no error";
    } catch (const vbrt::Error& e) {
        EXPECT_EQ(e.number, -2147217900);
        EXPECT_NE(e.description.find("010_x.sql"), std::string::npos) << e.description;
        // The description must contain "3", the script line where the failing batch starts.
        EXPECT_NE(e.description.find("3"), std::string::npos) << e.description;
        EXPECT_NE(e.description.find("Incorrect syntax near 'BAD'."), std::string::npos);
    }
    // C never reaches the callback because runScript stops at the first error.
    EXPECT_EQ(ran, (std::vector<std::string>{"A\n", "BAD\n"}));
}

// Only .sql files directly inside the folder run, in name order: 010_a runs before 020_b although
// it was written after it. notes.txt and the sub folder are skipped.
TEST(RunScripts, FilesInNameOrderFilteredSubfoldersSkipped) {
    testsupport::TempDataDir dir;
    const auto write = [](const fs::path& f, const std::string& text) { std::ofstream(f) << text; };
    write(dir.path() / "020_b.sql", "B {X}\n");
    write(dir.path() / "010_a.sql", "A\nGO\n");
    write(dir.path() / "notes.txt", "not a script\n");
    fs::create_directory(dir.path() / "sub");
    write(dir.path() / "sub" / "000_c.sql", "C\n");

    std::vector<std::string> ran;
    // The third argument turns each file's text into the text that runs, here replacing {X} with
    // x.
    ado::runScripts(dir.path(), [&](const std::string& b) { ran.push_back(b); },
                    [](std::string text) {
                        if (auto p = text.find("{X}"); p != std::string::npos) text.replace(p, 3, "x");
                        return text;
                    });
    EXPECT_EQ(ran, (std::vector<std::string>{"A\n", "B x\n"}));
    // A missing folder gives an empty list, not an error.
    EXPECT_TRUE(ado::scriptFiles(dir.path() / "missing").empty());
}

TEST(EmbeddedDatabaseFile, CreatedOnceReplacedOnRequest) {
    testsupport::TempDataDir dir;
    const fs::path file = ado::embeddedDatabasePath("DEMO1");
    // The database file is the data folder plus the name plus ".sqlite".
    EXPECT_EQ(file, dir.path() / "DEMO1.sqlite");
    EXPECT_FALSE(ado::embeddedDatabaseExists("DEMO1"));

    ado::createEmbeddedDatabase("DEMO1");
    ASSERT_TRUE(ado::embeddedDatabaseExists("DEMO1"));
    std::ifstream in(file, std::ios::binary);
    // An SQLite file starts with the 15 characters "SQLite format 3", so reading them shows a real
    // database was made.
    std::string header(15, '\0');
    in.read(header.data(), 15);
    EXPECT_EQ(header, "SQLite format 3");

    try {
        ado::createEmbeddedDatabase("DEMO1");
        FAIL() << "an existing database was created again";
    } catch (const vbrt::Error& e) {
        EXPECT_EQ(e.number, 58);
    }
    // A stale -wal file is left beside the database; creating it again with replace set to true
    // must remove that file too.
    std::ofstream(fs::path(file.string() + "-wal")) << "stale";
    ado::createEmbeddedDatabase("DEMO1", true);
    EXPECT_TRUE(ado::embeddedDatabaseExists("DEMO1"));
    EXPECT_FALSE(fs::exists(file.string() + "-wal"));

    // The database and its side files are their owner's only, whatever the process's mask.
    const mode_t mask = ::umask(022);
    // The database is removed first, because creating it without replace refuses an existing file.
    ado::removeEmbeddedDatabase("DEMO1");
    ado::createEmbeddedDatabase("DEMO1");
    {
        auto cn = ado::Connection::create();
        cn->Open(ado::embeddedConnectionText("DEMO1"));
        cn->Execute("CREATE TABLE T (A int)");
        // "" stands for the main file. The -wal and -shm files appear only once something is
        // written, which is why CREATE TABLE runs first. All three must be 0600, although a umask
        // of 022 alone would leave 0644.
        for (const char* side : {"", "-wal", "-shm"}) {
            ASSERT_TRUE(fs::exists(file.string() + side)) << side;
            EXPECT_EQ(fs::status(file.string() + side).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write)
                << side;
        }
    }
    ::umask(mask);

    ado::removeEmbeddedDatabase("DEMO1");
    EXPECT_FALSE(ado::embeddedDatabaseExists("DEMO1"));
    // A second removal finds nothing to remove and still raises no error.
    ado::removeEmbeddedDatabase("DEMO1");  // nothing left: no error
}

TEST(EmbeddedDatabaseFile, NamesThatLeaveTheDataFolderAreRefused) {
    testsupport::TempDataDir dir;
    // Empty and blank names, a parent reference, both kinds of path separator and a drive-style
    // name must each raise InvalidCall.
    for (const char* name : {"", " ", "..", "../x", "a/b", "a\\b", "c:x"}) {
        try {
            ado::createEmbeddedDatabase(name);
            ADD_FAILURE() << "accepted \"" << name << "\"";
        } catch (const vbrt::Error& e) {
            EXPECT_EQ(e.number, vbrt::err::InvalidCall) << name;
        }
    }
    // No refused name left anything in the folder.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(EmbeddedDatabaseFile, ConnectionTextNamesTheEmbeddedServer) {
    // The text names the server as (embedded), with the database name after "Database =", spaced
    // exactly as the function writes it.
    EXPECT_EQ(ado::embeddedConnectionText("RIVEDEMO"),
              "PROVIDER=SQLOLEDB;Server=(embedded);Database =RIVEDEMO;UId=sa;Pwd=;");
}

}  // namespace
