// Connections of the program that never met the damage of their file, while
// the operator restores it from its copy as the damage notice waits: the
// first open of the restored file lets go of them (the engine would read the
// restored file through the shared index they hold), whichever way the damage
// was told; they read on afterwards through handles opened anew, and write
// nothing. A connection that knows the damage closes without the engine's
// checkpoint even when its log is empty, so the side files of the restored
// file stay as restored. The statement that met the damage is let go of
// before the notice, whichever road it came by, and a connection that let go
// leaves the file's record at its close.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "embedded_restore_support.h"
#include "platform/db/connection.h"
#include "platform/db/embedded_file_check.h"
#include "platform/db/embedded_file_identity.h"
#include "platform/db/embedded_open_file.h"
#include "platform/db/embedded_page_check.h"
#include "platform/db/quiet_time.h"
#include "platform/db/recordset.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/process.h"
#include "platform/runtime/variant.h"
#include "support/damaged_page.h"
#include "support/db_fixture.h"

namespace restore {
namespace {

namespace fs = std::filesystem;
using dbtest::failureOf;

// The natives of the errors a call on the connection raised; none when it ran.
template <class Call>
std::vector<int32_t> nativesOf(ado::Connection& cn, Call call) {
    std::vector<int32_t> natives;
    try {
        call();
    } catch (const vbrt::Error&) {
        for (int i = 0; i < cn.Errors().Count(); ++i) natives.push_back(cn.Errors()[i].NativeError);
    }
    return natives;
}

// The rows of T as the connection reads them, or the natives of its failure.
std::string rowsReadBy(ado::Connection& cn) {
    std::string rows;
    const auto natives = nativesOf(cn, [&] {
        auto rs = cn.Execute("SELECT COUNT(*) FROM T");
        rows = vbrt::cstr(rs->Fields(0).Value());
    });
    if (natives.empty()) return rows;
    std::string out = "refused:";
    for (int32_t n : natives) out += " " + std::to_string(n);
    return out;
}

fs::path fileOf(const std::string& database) { return fs::path(vbrt::dataDir()) / (database + ".sqlite"); }

// The damage notice, and how verdicts reach the program's thread, for one
// test; each is put back, and every check ended, however the test ends.
class Settings {
public:
    Settings() {
        previousNotice_ = ado::setDamageNotice([this](const std::string&, const ado::Error& e) {
            told.push_back(e.NativeError);
            if (whileTold) whileTold();
        });
        previousPoster_ = ado::setVerdictPoster(nullptr);
    }
    ~Settings() {
        ado::detail::beforeBackgroundCheck = nullptr;
        ado::awaitPageChecks();
        ado::endPageChecks();
        events.run();
        ado::setDamageNotice(previousNotice_);
        ado::setVerdictPoster(previousPoster_);
        ado::setLargestFileCheckedAtOpen(8u << 20);
    }
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // Files checked on a thread of their own, their verdicts run by the test
    // (events), or checked at the open.
    void checkApart(bool apart) {
        ado::setVerdictPoster(apart ? ado::Poster([this](std::function<void()> run) { events.post(std::move(run)); })
                                    : ado::Poster());
        ado::setLargestFileCheckedAtOpen(apart ? 0 : 8u << 20);
    }

    // The next check on a thread of its own waits until released.
    void holdNextCheck() {
        released_ = false;
        ado::detail::beforeBackgroundCheck = [this] {
            std::unique_lock<std::mutex> l(m_);
            cv_.wait(l, [this] { return released_; });
        };
    }
    void releaseCheck() {
        {
            std::lock_guard<std::mutex> l(m_);
            released_ = true;
        }
        cv_.notify_all();
        ado::awaitPageChecks();
        ado::detail::beforeBackgroundCheck = nullptr;
    }

    dbtest::Events events;
    std::vector<int32_t> told;
    std::function<void()> whileTold;

private:
    ado::DamageNotice previousNotice_;
    ado::Poster previousPoster_;
    std::mutex m_;
    std::condition_variable cv_;
    bool released_ = true;
};

// Another program commits damage into the file's log: the root page of R.
void damageRInTheLog(const fs::path& file) {
    testsupport::estropeaEnElLog(file, [](const fs::path& spoilt) {
        const auto p = testsupport::paginasDe(spoilt, "R");
        testsupport::estropeaPagina(spoilt, p, p.raiz);
    });
}

// How the damage is told while a bystander holds the file.
enum class Told {
    // A statement of a second connection, opened before the damage, meets it.
    ByAStatement,
    // The check made at a second connection's open finds it (on a thread of
    // its own), and its verdict tells it. The restored file is checked on a
    // thread of its own too: the third's write waits for that check, which
    // lifts the damage found before the restore.
    ByACheck,
};
struct BystanderCase {
    const char* name;
    Told told;
};
const BystanderCase kBystanderCases[] = {
    {"told by a statement of a second connection", Told::ByAStatement},
    {"told by the check of a second connection's open", Told::ByACheck},
};

TEST(EmbeddedRestoreBystander, TheFirstOpenOfTheRestoredFileLetsGoOfTheConnectionsThatNeverMetTheDamage) {
    testsupport::TempDataDir folder;
    Settings settings;
    for (const BystanderCase& c : kBystanderCases) {
        SCOPED_TRACE(c.name);
        const bool byCheck = c.told == Told::ByACheck;
        settings.told.clear();
        settings.checkApart(byCheck);
        dbtest::makeEmbeddedFile("BYSTANDER", dbtest::kTwoTablesOf400Rows);
        const fs::path file = fileOf("BYSTANDER");
        const fs::path copy = folder.path() / "BYSTANDER.copy";
        fs::remove(copy);
        fs::copy_file(file, copy);
        const auto key = ado::keyOf(*ado::statOf(file));

        // The bystander reads the file: the engine holds its shared index.
        auto bystander = ado::Connection::create();
        bystander->Open(dbtest::embeddedText("BYSTANDER"));
        EXPECT_EQ(rowsReadBy(*bystander), "400");
        settings.releaseCheck();
        settings.events.run();
        // A connection that closed before the damage was told is asked
        // nothing afterwards: it left the file's record at its close.
        {
            auto gone = ado::Connection::create();
            gone->Open(dbtest::embeddedText("BYSTANDER"));
            settings.releaseCheck();
            settings.events.run();
            gone->Close();
        }

        ado::ConnectionPtr third;
        std::string writtenByThird, readByBystander, readBySecond;
        std::vector<int32_t> bystanderWrites;
        auto second = ado::Connection::create();
        settings.whileTold = [&] {
            restoreOver(file, copy);
            writtenByThird = opensAndWrites("BYSTANDER", 401, &third);
            // The program reads on while the notice is drawn.
            readByBystander = rowsReadBy(*bystander);
            readBySecond = rowsReadBy(*second);
            bystanderWrites = failureOf(*bystander, "INSERT INTO T (A, B) VALUES (999, 'b')");
        };
        if (c.told == Told::ByAStatement) {
            second->Open(dbtest::embeddedText("BYSTANDER"));
            damageRInTheLog(file);
            EXPECT_EQ(failureOf(*second, "SELECT D FROM R WHERE C = 7"), std::vector<int32_t>{824});
        } else {
            damageRInTheLog(file);
            settings.holdNextCheck();
            second->Open(dbtest::embeddedText("BYSTANDER"));
            settings.releaseCheck();
            settings.events.run();
        }
        settings.whileTold = nullptr;
        EXPECT_EQ(settings.told, std::vector<int32_t>{824});
        EXPECT_EQ(writtenByThird, "401");
        EXPECT_EQ(readByBystander, "401");
        // The connection that met the damage sends nothing more; one that
        // only held the file reads it as restored.
        EXPECT_EQ(readBySecond, byCheck ? "401" : "refused: 824");
        EXPECT_EQ(bystanderWrites, std::vector<int32_t>{824});

        // A connection that let go leaves the file's record at its close:
        // once the others closed, nothing of the program holds it.
        bystander->Close();
        second->Close();
        if (third) third->Close();
        EXPECT_EQ(ado::openFileOf(key), nullptr);
        EXPECT_EQ(opensAndWrites("BYSTANDER", 402), "402");
        settings.releaseCheck();
        settings.events.run();
        ado::endPageChecks();
        for (const char* side : {"", "-wal", "-shm"}) fs::remove(file.string() + side);
    }
}

// The damage is in the file itself, its log empty: the connections' close
// has no frames to keep out of the file, and it is the rule of a connection
// that knows the damage (no checkpoint, the side files left alone) that keeps
// the log the operator restored with the file.
TEST(EmbeddedRestoreBystander, AConnectionThatKnowsTheDamageLeavesTheRestoredLogAtItsCloseWhenItsOwnIsEmpty) {
    testsupport::TempDataDir folder;
    Settings settings;
    dbtest::makeEmbeddedFile("EMPTYLOG", dbtest::kTwoTablesOf400Rows);
    const fs::path file = fileOf("EMPTYLOG");
    // The copy, taken while another program had a row in its log.
    const fs::path copy = folder.path() / "EMPTYLOG.copy";
    fs::copy_file(file, copy);
    testsupport::confirmaEnElLog(copy, "INSERT INTO T (A, B) VALUES (401, 'copy')");
    const fs::path copyLog = copy.string() + "-wal";
    ASSERT_GT(fs::file_size(copyLog), 0u);

    auto bystander = ado::Connection::create();
    bystander->Open(dbtest::embeddedText("EMPTYLOG"));
    EXPECT_EQ(rowsReadBy(*bystander), "400");
    auto second = ado::Connection::create();
    second->Open(dbtest::embeddedText("EMPTYLOG"));
    {
        const auto p = testsupport::paginasDe(file, "R");
        testsupport::estropeaPagina(file, p, p.raiz);
    }
    ASSERT_EQ(fs::file_size(file.string() + "-wal"), 0u);

    settings.whileTold = [&] {
        fs::copy_file(copy, file, fs::copy_options::overwrite_existing);
        removeSideFiles(file);
        fs::copy_file(copyLog, file.string() + "-wal");
    };
    EXPECT_EQ(failureOf(*second, "SELECT D FROM R WHERE C = 7"), std::vector<int32_t>{824});
    EXPECT_EQ(settings.told, std::vector<int32_t>{824});
    second->Close();
    bystander->Close();
    EXPECT_TRUE(bytesOf(file) == bytesOf(copy)) << "the file is not as restored";
    EXPECT_TRUE(bytesOf(file.string() + "-wal") == bytesOf(copyLog)) << "the log is not as restored";
    EXPECT_EQ(opensAndWrites("EMPTYLOG", 402), "402");
}

// A page of the file found by a plain query of the engine.
int64_t pageOf(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    int64_t page = 0;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        page = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return page;
}

// The roads a statement meets the damage by outside a batch: each lets go of
// its statement before the damage is told, so the connection lets go of the
// file before the notice and a connection opened on the restored file while
// the notice waits reads it as restored.
struct Road {
    const char* name;
    // The page damaged, found in the file.
    const char* page;
    // Made before the damage (it reads what it will change).
    std::function<ado::RecordsetPtr(const ado::ConnectionPtr&)> before;
    // Meets the damage.
    std::function<void(ado::Connection&, const ado::RecordsetPtr&)> meet;
};

ado::RecordsetPtr editable(const ado::ConnectionPtr& cn, const char* sql) {
    auto rs = ado::Recordset::create();
    rs->CursorLocation = ado::adUseClient;
    rs->Open(sql, cn, ado::adOpenStatic, ado::adLockOptimistic);
    return rs;
}

const Road kRoads[] = {
    {"the row count before an edit of a row without a key",
     "SELECT rootpage FROM sqlite_schema WHERE name = 'R'",
     [](const ado::ConnectionPtr& cn) { return editable(cn, "SELECT C, D FROM R WHERE C = 7"); },
     [](ado::Connection&, const ado::RecordsetPtr& rs) {
         rs->Fields("D") = vbrt::Variant("edited");
         rs->Update();
     }},
    {"a row added",
     "SELECT rootpage FROM sqlite_schema WHERE name = 'R'",
     [](const ado::ConnectionPtr& cn) { return editable(cn, "SELECT C, D FROM R WHERE C = 0"); },
     [](ado::Connection&, const ado::RecordsetPtr& rs) {
         rs->AddNew();
         rs->Fields("C") = vbrt::Variant(int32_t(999));
         rs->Fields("D") = vbrt::Variant("added");
         rs->Update();
     }},
    {"the schema's tables",
     "SELECT pageno FROM dbstat WHERE name = 'sqlite_schema' AND pagetype = 'leaf' ORDER BY pageno DESC",
     [](const ado::ConnectionPtr&) { return ado::RecordsetPtr(); },
     [](ado::Connection& cn, const ado::RecordsetPtr&) { cn.OpenSchema(ado::adSchemaTables); }},
};

// A schema of more than one page, besides T and R.
std::string manyTables() {
    std::string sql = dbtest::kTwoTablesOf400Rows;
    for (int i = 0; i < 80; ++i) {
        const std::string n = std::to_string(i);
        sql += "CREATE TABLE S" + n + " (a_column_with_a_rather_long_name_" + n +
               " int, another_column_with_a_long_name text);";
    }
    return sql;
}

TEST(EmbeddedRestoreBystander, TheStatementThatMetTheDamageIsLetGoOfBeforeTheNoticeOnEveryRoad) {
    testsupport::TempDataDir folder;
    Settings settings;
    for (const Road& road : kRoads) {
        SCOPED_TRACE(road.name);
        settings.told.clear();
        dbtest::makeEmbeddedFile("ROADS", manyTables());
        const fs::path file = fileOf("ROADS");
        const fs::path copy = folder.path() / "ROADS.copy";
        fs::remove(copy);
        fs::copy_file(file, copy);
        const int64_t page = pageOf(file, road.page);
        ASSERT_GT(page, 1);

        auto met = ado::Connection::create();
        met->Open(dbtest::embeddedText("ROADS"));
        const ado::RecordsetPtr rs = road.before(met);
        // Another program that read the schema before the damage commits a
        // row: the engine reads the file again for the connection's next
        // statement, the damaged page from the file itself.
        sqlite3* other = nullptr;
        sqlite3_open_v2(file.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(other, "PRAGMA wal_autocheckpoint=0; SELECT count(*) FROM sqlite_schema", nullptr, nullptr,
                     nullptr);
        {
            const auto p = testsupport::paginasDe(file);
            testsupport::estropeaPagina(file, p, page);
        }
        ASSERT_EQ(sqlite3_exec(other, "INSERT INTO T (A, B) VALUES (500, 'other')", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(other);

        ado::ConnectionPtr third;
        std::string writtenByThird;
        settings.whileTold = [&] {
            restoreOver(file, copy);
            writtenByThird = opensAndWrites("ROADS", 401, &third);
        };
        EXPECT_EQ(nativesOf(*met, [&] { road.meet(*met, rs); }), std::vector<int32_t>{824});
        settings.whileTold = nullptr;
        EXPECT_EQ(settings.told, std::vector<int32_t>{824});
        EXPECT_EQ(writtenByThird, "401");
        if (rs && rs->EditMode() != ado::adEditNone) rs->CancelUpdate();
        met->Close();
        if (third) third->Close();
        ado::endPageChecks();
        for (const char* side : {"", "-wal", "-shm"}) fs::remove(file.string() + side);
    }
}

}  // namespace
}  // namespace restore
