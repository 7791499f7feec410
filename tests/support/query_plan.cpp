#include "support/query_plan.h"

#include <sqlite3.h>

#include "platform/db/tsql.h"

namespace testsupport {

std::string literalsAsWrittenPlan(const std::filesystem::path& file, const std::string& text) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::string out;
    {
        ado::tsql::Translator t(db);
        t.setStatementCache(true);
        t.setLiteralsBound(false);
        const auto lote = t.translateBatch(text);
        sqlite3_stmt* st = nullptr;
        if (lote.size() == 1 &&
            sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + lote[0].sql).c_str(), -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) out += reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

}  // namespace testsupport
