// The data layer (gDB) reopens its connection after a read that failed and
// reads again; a reopen that fails is made once more before the operator is
// told. Here the business database's file is replaced under gDB (a copy moved
// over its name): its read fails (823). The first reopen meets another copy
// moved over the name right after the engine opened the first one, and fails
// as well; the second opens the file as it stands then and reads it. The
// operator is told nothing, and the read is not counted as failed.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "data/DB_Dll.h"
#include "data/lecturas_fallidas.h"
#include "data_fixture.h"
#include "platform/db/embedded_file_layer.h"
#include "platform/db/embedded_page_check.h"
#include "platform/db/sqlite_functions.h"
#include "platform/runtime/process.h"
#include "platform/runtime/variant.h"
#include "platform/ui/scripted_answerer.h"
#include "support/db_fixture.h"
#include "support/given_back.h"

namespace reopenafterfailedread {
namespace {

namespace fs = std::filesystem;

fs::path fileOf() { return fs::path(vbrt::dataDir()) / (std::string(testsupport::EmbeddedDb::kName) + ".sqlite"); }

// A copy of the business database's file at `copy`, with `vehicles` vehicles
// in it (the file has none), made by the engine alone.
void copyWithVehicles(const fs::path& copy, int vehicles) {
    sqlite3* h = nullptr;
    const testsupport::OnExit closed{[&h] { sqlite3_close(h); }};
    ASSERT_EQ(sqlite3_open_v2(fileOf().c_str(), &h, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ado::tsql::installFunctions(h, false);  // the indexes' collation
    std::string sql = "VACUUM INTO '" + copy.string() + "'";
    ASSERT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
    sqlite3_close(h);
    h = nullptr;
    ASSERT_EQ(sqlite3_open_v2(copy.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ado::tsql::installFunctions(h, false);
    for (int i = 1; i <= vehicles; ++i) {
        sql = "INSERT INTO MA_VEHICULOS (PATENTE, cap_kilos, cap_m3) VALUES ('AB" + std::to_string(100 + i) +
              "CD', 8000, 30)";
        ASSERT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
    }
}

struct PageChecksEnded {
    ~PageChecksEnded() { ado::endPageChecks(); }
};

TEST(ReopenAfterAFailedRead, WhenTheFirstReopenFailsTheSecondOneReads) {
    testsupport::EmbeddedDb db;
    const PageChecksEnded checksEnded;
    LiberaGDB();
    const testsupport::OnExit freed{[] { LiberaGDB(); }};
    ui::ScriptedAnswerer op;
    const fs::path file = fileOf();
    const fs::path first = fs::path(vbrt::dataDir()) / "first.copy";
    const fs::path second = fs::path(vbrt::dataDir()) / "second.copy";
    copyWithVehicles(first, 1);
    copyWithVehicles(second, 2);
    datatest::BaseDePrueba::prepara(gDB(), "ana");
    gDB().OpenServerADODB(false, 3, "", true, true);
    ASSERT_TRUE(gDB().gOpenFlag);
    // The check of the file gDB opened is over: every open of the file from
    // here on is gDB's own, on this thread.
    ado::awaitPageChecks();

    // The first copy moved over the file's name: gDB's read fails. Its first
    // reopen has the engine open that copy, and the second copy comes over
    // the name right after: that open fails too.
    fs::rename(first, file);
    const std::thread::id self = std::this_thread::get_id();
    bool moved = false;
    const testsupport::Hooked movedOver(ado::detail::afterEngineOpen, [&](std::string_view opened) {
        if (moved || std::this_thread::get_id() != self || fs::path(opened).filename() != file.filename()) return;
        moved = true;
        fs::rename(second, fs::path(opened));
    });
    const long failed = data::lecturasFallidas();
    ado::RecordsetPtr rs;
    gDB().AbrirRecordset("SELECT COUNT(*) AS N FROM MA_VEHICULOS", rs);
    const std::string got = rs->State() != ado::adStateClosed ? vbrt::cstr(rs->Fields(0).Value()) : "closed";
    // The second copy came over the name inside the first reopen: it was
    // read through a connection opened after that, the second reopen's.
    EXPECT_TRUE(moved);
    EXPECT_EQ(got, "2");
    EXPECT_TRUE(gDB().gOpenFlag);
    std::vector<std::string> boxes;
    for (const auto& shown : op.shown) boxes.push_back(shown.prompt);
    EXPECT_EQ(boxes, std::vector<std::string>{});
    EXPECT_EQ(data::lecturasFallidas() - failed, 0);
    if (rs->State() != ado::adStateClosed) rs->Close();
}

}  // namespace
}  // namespace reopenafterfailedread
