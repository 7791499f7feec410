#pragma once
// The zones list with its pending counts read raw, the best way: the form's
// query translated once into SQLite's dialect as the embedded engine
// translates it, prepared once on a plain connection with the collation and
// functions the schema names (so it reads the same filtered index of the
// pending vouchers of a zone), then every row stepped and its line of text
// made as the list shows it.
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/db/tsql.h"

namespace benchsupport {

// The zones list's query as the form sends it.
inline constexpr const char* kZonasTsql =
    "SELECT     IdPalm, IdReparto, COUNT(IDCOMPROBANTE) AS CPTE FROM V_MV_CPTE "
    " WHERE     (IdReparto = - 1) AND (TC IN ('RM', 'FC', 'ND', 'FP', 'TK', 'TKFC', 'NC', 'NCFP')) AND "
    "(ANULADA = 0) AND (IdPalm <> '')  GROUP BY IdPalm, IdReparto ";

// The statement's SQLite text as the embedded engine translates it.
inline std::string traduce(sqlite3* db, const char* tsql) {
    ado::tsql::Translator t(db);
    auto lote = t.translateBatch(tsql);
    return lote.empty() ? std::string() : lote[0].sql;
}

// The zones query prepared on `db` (which has the engine's collation and
// functions); null when it does not prepare.
inline sqlite3_stmt* preparaZonas(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, traduce(db, kZonasTsql).c_str(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return nullptr;
    }
    return st;
}

// The zones list read once: every row stepped and its line made; how many.
inline int leeZonas(sqlite3_stmt* st) {
    sqlite3_reset(st);
    std::vector<std::string> lineas;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* zona = sqlite3_column_text(st, 0);
        const unsigned char* cuenta = sqlite3_column_text(st, 2);
        lineas.push_back(std::string(zona ? reinterpret_cast<const char*>(zona) : "") + "  (" +
                         (cuenta ? reinterpret_cast<const char*>(cuenta) : "") + ")");
    }
    sqlite3_reset(st);
    return static_cast<int>(lineas.size());
}

}  // namespace benchsupport
