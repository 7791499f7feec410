// The indexes a file of an earlier build lacks, taken from the schema scripts
// as the engine reads them: whatever comment opens the batch, the clustering
// words, bracketed names and owners, the statements of a batch cut where the
// engine cuts them. Only the CREATE INDEX statement itself runs, never the
// rest of its batch; a unique index, an index the file has, and one on a table
// the file lacks are left as they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/schema_loader.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/variant.h"
#include "support/db_fixture.h"

namespace schemaindexes {
namespace {

namespace fs = std::filesystem;

using Names = std::vector<std::string>;

// The file as an earlier build left it: T and W, W empty, an index of its own on B.
constexpr const char* kFile =
    "CREATE TABLE T (A int, B text, C int); CREATE INDEX IX_T_B ON T (B); CREATE TABLE W (X int);";

struct Case {
    const char* name;
    const char* script;  // the schema folder's one script
    Names added;         // the indexes the file gains
};

const Case kCases[] = {
    {"plain", "CREATE INDEX IX_T_A ON dbo.T (A)\nGO\n", {"IX_T_A"}},
    {"a block comment opens the batch", "/* The state's index,\n   for the pending list. */\nCREATE INDEX IX_T_A ON dbo.T (A)",
     {"IX_T_A"}},
    {"a line comment opens the batch", "-- The state's index\nCREATE INDEX IX_T_A ON dbo.T (A) -- its column\n",
     {"IX_T_A"}},
    {"nonclustered", "CREATE NONCLUSTERED INDEX IX_T_A ON dbo.T (A)", {"IX_T_A"}},
    {"clustered", "CREATE CLUSTERED INDEX IX_T_A ON T (A)", {"IX_T_A"}},
    {"bracketed names", "CREATE NONCLUSTERED INDEX [IX_T_A] ON [dbo].[T] ([A], [C])", {"IX_T_A"}},
    {"after an insert in its batch", "INSERT INTO W (X) VALUES (1)\nCREATE INDEX IX_T_A ON dbo.T (A)", {"IX_T_A"}},
    {"before an insert in its batch", "CREATE INDEX IX_T_A ON dbo.T (A)\nINSERT INTO W (X) VALUES (1)", {"IX_T_A"}},
    {"two in a batch, cut by semicolons", "CREATE INDEX IX_T_A ON T (A); CREATE INDEX IX_T_C ON T (C);",
     {"IX_T_A", "IX_T_C"}},
    {"filtered", "CREATE INDEX IX_T_A ON dbo.T (A, C) WHERE C = 1", {"IX_T_A"}},
    {"among other batches of its script", "CREATE TABLE dbo.Z (A int)\nGO\nCREATE INDEX IX_T_A ON dbo.T (A)\nGO\n",
     {"IX_T_A"}},
    {"unique", "CREATE UNIQUE INDEX UX_T_A ON dbo.T (A)", {}},
    {"unique and nonclustered", "CREATE UNIQUE NONCLUSTERED INDEX [UX_T_A] ON [dbo].[T] ([A])", {}},
    {"on a table the file lacks", "CREATE INDEX IX_Z_A ON dbo.Z (A)", {}},
    {"one the file has", "CREATE INDEX IX_T_B ON dbo.T (B)", {}},
    {"only in a comment", "-- CREATE INDEX IX_T_A ON dbo.T (A)\n/* CREATE INDEX IX_T_C ON T (C) */", {}},
    {"only in a text", "INSERT INTO W (X) SELECT 1 WHERE 'CREATE INDEX IX_T_A ON T (A)' <> ''", {}},
};

Names column(ado::Connection& cn, const std::string& sql) {
    Names out;
    auto rs = cn.Execute(sql);
    for (; !rs->Eof(); rs->MoveNext()) out.push_back(vbrt::cstr(rs->Fields(0).Value()));
    rs->Close();
    return out;
}

TEST(SchemaIndexes, EachFormOfTheScriptsIsReadAsTheEngineReadsIt) {
    testsupport::TempDataDir folder;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        dbtest::makeEmbeddedFile("EARLIER", kFile);
        const fs::path schema = folder.path() / "schema";
        fs::remove_all(schema);
        fs::create_directories(schema);
        std::ofstream(schema / "010_script.sql") << c.script;
        auto cn = ado::Connection::create();
        cn->Open(dbtest::embeddedText("EARLIER"));
        const std::string indexes = "SELECT name FROM sqlite_schema WHERE type = 'index' ORDER BY name";
        const Names before = column(*cn, indexes);

        int added = -1;
        try {
            added = ado::addMissingIndexes(*cn, schema);
        } catch (const vbrt::Error& e) {
            ADD_FAILURE() << e.description;
        }
        EXPECT_EQ(added, static_cast<int>(c.added.size()));
        Names expected = before;
        expected.insert(expected.end(), c.added.begin(), c.added.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(column(*cn, indexes), expected);
        EXPECT_EQ(column(*cn, "SELECT COUNT(*) FROM W"), Names{"0"}) << "the rest of the batch ran";
        EXPECT_EQ(column(*cn, "SELECT COUNT(*) FROM sqlite_schema WHERE type = 'table'"), Names{"2"});
        // Read again, the scripts add nothing more.
        EXPECT_EQ(ado::addMissingIndexes(*cn, schema), 0);
        cn->Close();
    }
}

}  // namespace
}  // namespace schemaindexes
