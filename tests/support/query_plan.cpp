/*
 * Opens the database file read-only, translates the text with the program's translator, and runs
 * EXPLAIN QUERY PLAN on what comes out, keeping the fourth column of each plan row.
 * literalsAsWrittenPlan takes a single statement with its literals left in the text. boundPlans
 * goes depth first through every statement of a batch and then each statement's `then` chain. The
 * translator lives in an inner scope, so it is destroyed before the connection it was given is
 * closed.
 */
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
        // Only a batch of exactly one statement is planned; otherwise, or when preparing fails,
        // `out` stays empty and `st` stays null, which sqlite3_finalize accepts.
        if (lote.size() == 1 &&
            sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + lote[0].sql).c_str(), -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) out += reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

namespace {

void planOf(sqlite3* db, const ado::tsql::Statement& s, std::vector<StatementPlan>& out) {
    // A statement with empty SQL adds no entry, yet the statements that follow it are still
    // planned.
    if (!s.sql.empty()) {
        StatementPlan p{s.original, {}};
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + s.sql).c_str(), -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                p.plan += reinterpret_cast<const char*>(sqlite3_column_text(st, 3)) + std::string("; ");
        sqlite3_finalize(st);
        out.push_back(std::move(p));
    }
    for (const auto& then : s.then) planOf(db, then, out);
}

}  // namespace

std::vector<StatementPlan> boundPlans(const std::filesystem::path& file, const std::string& text) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::vector<StatementPlan> out;
    {
        ado::tsql::Translator t(db);
        t.setStatementCache(true);
        for (const auto& s : t.translateBatch(text)) planOf(db, s, out);
    }
    sqlite3_close(db);
    return out;
}

}  // namespace testsupport
