// A business database file made by an earlier build lacks the indexes the
// schema gained since: the start adds them at its first write, once the file
// is known whole, and a file that has them is left as it is.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/schema_loader.h"
#include "platform/db/sqlite_functions.h"
#include "startup_fixture.h"

namespace {

using startuptest::Arranque;
using startuptest::archivo;
using startuptest::sqlCrudo;

// The texts of one column of SQLite's own query on the file, read as another
// program reads it.
std::vector<std::string> filasCrudas(const std::string& file, const std::string& sql, int columna = 0) {
    sqlite3* h = nullptr;
    sqlite3_open_v2(file.c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
    ado::tsql::installFunctions(h, false);
    std::vector<std::string> filas;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            filas.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, columna)));
    sqlite3_finalize(st);
    sqlite3_close(h);
    return filas;
}

// The engine's plan for the stock rows of a voucher's origin.
std::string planPorOrigen(const std::string& file) {
    std::string plan;
    for (const std::string& paso :
         filasCrudas(file,
                     "EXPLAIN QUERY PLAN SELECT * FROM V_MV_STOCK WHERE TC_ORIGEN = 'RM' COLLATE RZ_CI AND "
                     "IDCOMPROBANTE_ORIGEN = '000100000001R' COLLATE RZ_CI",
                     3))
        plan += paso;
    return plan;
}

TEST(StartUpIndexes, AFileOfAnEarlierBuildGainsTheStockOriginIndex) {
    Arranque a;
    const std::string file = archivo(a);
    sqlCrudo(file, "DROP INDEX IX_V_MV_STOCK_ORIGEN");
    ASSERT_EQ(planPorOrigen(file).find("IX_V_MV_STOCK_ORIGEN"), std::string::npos);
    a.inicia();
    EXPECT_GT(ModGlobal::gIdAcceso, 0);
    EXPECT_NE(planPorOrigen(file).find("USING INDEX IX_V_MV_STOCK_ORIGEN (Tc_Origen=? AND IdComprobante_Origen=?)"),
              std::string::npos)
        << planPorOrigen(file);
    EXPECT_TRUE(a.op.shown.empty());
}

// The indexes a file lacks come from the schema scripts as they write them:
// whichever plain index an earlier build's file lacks, in any script, comes
// back as a new file has it.
TEST(StartUpIndexes, WhatTheFileLacksIsTakenFromTheSchemaScripts) {
    Arranque a;
    const std::string file = archivo(a);
    const std::string indices = "SELECT name || ': ' || sql FROM sqlite_schema WHERE type = 'index' AND sql IS NOT NULL "
                                "ORDER BY name";
    const auto antes = filasCrudas(file, indices);
    sqlCrudo(file,
             "DROP INDEX IX_V_MV_STOCK_ORIGEN; DROP INDEX IX_V_MV_STOCK_ARTICULO; "
             "DROP INDEX IX_MV_ASIENTOS_CPTE; DROP INDEX IX_TA_CONFIG_FORM_FORMULARIO;");
    ASSERT_EQ(filasCrudas(file, indices).size() + 4, antes.size());
    a.inicia();
    EXPECT_EQ(filasCrudas(file, indices), antes);
    EXPECT_TRUE(a.op.shown.empty());
}

TEST(StartUpIndexes, AFileThatHasTheIndexesIsLeftAsItIs) {
    Arranque a;
    ASSERT_TRUE(ado::hasIndex(*a.db.connection(), "IX_V_MV_STOCK_ORIGEN")) << "a new file has it";
    a.inicia();
    EXPECT_EQ(ado::addMissingIndexes(*gDB().gCnn), 0);
    EXPECT_TRUE(a.op.shown.empty());
}

}  // namespace
