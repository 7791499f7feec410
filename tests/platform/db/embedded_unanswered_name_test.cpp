// A name of the database's file the system cannot answer for a moment (a
// disk or a share that fails a look-up, here a name that leads round in
// circles) says nothing of the file: the call that met it is refused as a
// failed read or write (823, never in words that say the file was replaced,
// never as damage), and once the name answers again, the same connection
// reads and writes the file it held all along.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "embedded_restore_support.h"
#include "platform/db/connection.h"
#include "platform/db/embedded_file_check.h"
#include "platform/db/embedded_file_layer.h"
#include "platform/db/embedded_page_check.h"
#include "platform/db/recordset.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/process.h"
#include "support/child_process.h"
#include "support/db_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kName = "UNANSWERED";

fs::path fileOf() { return fs::path(vbrt::dataDir()) / (std::string(kName) + ".sqlite"); }

// `name` leads round in circles (its file moved aside, a link to itself in
// its place) until the object goes; the file then comes back under it, the
// same file.
struct NameInCircles {
    fs::path name, aside;
    explicit NameInCircles(fs::path n) : name(std::move(n)), aside(name.string() + ".aside") {
        fs::rename(name, aside);
        fs::create_symlink(name.filename(), name);
    }
    ~NameInCircles() {
        std::error_code ec;
        fs::remove(name, ec);
        fs::rename(aside, name, ec);
    }
    NameInCircles(const NameInCircles&) = delete;
    NameInCircles& operator=(const NameInCircles&) = delete;
};

using restore::outcomeOf;

long countOf(ado::Connection& cn) { return vbrt::clng(cn.Execute("SELECT COUNT(*) FROM T")->Fields(0).Value()); }

TEST(EmbeddedUnansweredName, ACallThatCouldNotLookIsRefusedAloneAndTheConnectionGoesOnOnceTheNameAnswers) {
    testsupport::TempDataDir folder;
    restore::DamageToldNoted damage;
    const struct {
        const char* what;
        const char* side;
    } kNames[] = {{"the file's name", ""}, {"its log's name", "-wal"}, {"its shared index's name", "-shm"}};
    for (const auto& n : kNames) {
        for (const bool writes : {false, true}) {
            SCOPED_TRACE(std::string(n.what) + (writes ? "; a write" : "; a read"));
            dbtest::makeEmbeddedFile(kName, dbtest::kTwoTablesOf400Rows);
            auto cn = ado::Connection::create();
            cn->Open(dbtest::embeddedText(kName));
            cn->Execute("INSERT INTO T (A, B) VALUES (1000, 'before')");
            ASSERT_TRUE(fs::exists(fileOf().string() + n.side));
            std::string met;
            {
                NameInCircles circles(fileOf().string() + n.side);
                met = outcomeOf(*cn, [&] {
                    if (writes) cn->Execute("INSERT INTO T (A, B) VALUES (2000, 'meanwhile')");
                    else countOf(*cn);
                });
            }
            // Refused as a failed read or write, saying nothing of the file.
            EXPECT_EQ(met.rfind("823 ", 0), 0u) << met;
            EXPECT_EQ(met.find("was replaced"), std::string::npos) << met;
            // The name answers again: the same connection reads and writes.
            EXPECT_EQ(outcomeOf(*cn, [&] { cn->Execute("INSERT INTO T (A, B) VALUES (3000, 'after')"); }), "ok");
            EXPECT_EQ(countOf(*cn), 402);
            cn->Close();
            ado::endPageChecks();
            // What it wrote is in the file; the refused write is not.
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open_v2(fileOf().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
            sqlite3_stmt* st = nullptr;
            ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT group_concat(A) FROM (SELECT A FROM T WHERE A > 400 ORDER BY A)",
                                         -1, &st, nullptr),
                      SQLITE_OK);
            ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))), "1000,3000");
            sqlite3_finalize(st);
            sqlite3_close(db);
            EXPECT_EQ(testsupport::integridad(fileOf().string()), "ok");
            for (const char* side : {"", "-wal", "-shm"}) fs::remove(fileOf().string() + side);
        }
    }
    EXPECT_EQ(damage.told, std::vector<int32_t>{});
}

// The layer on its own: a look that could not be made refuses the
// transaction, and is not remembered.
TEST(EmbeddedUnansweredName, TheLayerRemembersNothingOfALookThatCouldNotBeMade) {
    testsupport::TempDataDir folder;
    dbtest::makeEmbeddedFile(kName, dbtest::kTwoTablesOf400Rows);
    sqlite3* db = nullptr;
    ASSERT_EQ(ado::openForWork(fileOf(), &db, SQLITE_OPEN_READWRITE), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO T (A, B) VALUES (1000, 'before')", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        NameInCircles circles(fileOf());
        EXPECT_NE(sqlite3_exec(db, "SELECT COUNT(*) FROM T", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_FALSE(ado::namesReplaced(db));
    }
    EXPECT_FALSE(ado::namesReplaced(db));
    EXPECT_EQ(sqlite3_exec(db, "INSERT INTO T (A, B) VALUES (3000, 'after')", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
    EXPECT_EQ(testsupport::integridad(fileOf().string()), "ok");
}

}  // namespace
