#pragma once
// The baseline of the benchmarks that read through the program: the same
// queries the program sent (their texts captured as it sent them), each
// translated once into SQLite's dialect as the embedded engine translates it,
// prepared once on a plain SQLite connection to the same file, with the
// engine's own collation and functions, and then stepped to its last row
// every time, each value of each row read as text.
#include <sqlite3.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/db/schema_loader.h"
#include "platform/db/sqlite_functions.h"
#include "platform/db/tsql.h"

namespace benchsupport {

class LecturasCrudas {
public:
    LecturasCrudas() = default;
    LecturasCrudas(const LecturasCrudas&) = delete;
    LecturasCrudas& operator=(const LecturasCrudas&) = delete;
    ~LecturasCrudas() { cierra(); }

    // Opens the embedded database `base` read-only and prepares the queries
    // among `sentencias` (the program's texts). False, with error() saying
    // why, when the file does not open or a query does not translate or
    // prepare: a baseline that left out a read would be no baseline.
    bool prepara(const std::string& base, const std::vector<std::string>& sentencias) {
        cierra();
        if (sqlite3_open_v2(ado::embeddedDatabasePath(base).c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) !=
            SQLITE_OK)
            return fallo("cannot open " + base);
        ado::tsql::installFunctions(db_, false);
        ado::tsql::Translator traductor(db_);
        for (const auto& texto : sentencias) {
            std::vector<ado::tsql::Statement> lote;
            try {
                lote = traductor.translateBatch(texto);
            } catch (...) {
                return fallo("cannot translate: " + texto);
            }
            for (const auto& st : lote) {
                if (st.kind != ado::tsql::Kind::Query || st.sql.empty()) continue;
                sqlite3_stmt* p = nullptr;
                if (sqlite3_prepare_v3(db_, st.sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &p, nullptr) != SQLITE_OK)
                    return fallo(std::string(sqlite3_errmsg(db_)) + " in " + st.sql);
                ado::tsql::bindValues(p, st.values);
                consultas_.push_back(p);
            }
        }
        return true;
    }

    // Every query stepped to its end, each value read as text; gives the rows
    // read in all, or -1 when a query failed.
    long lee() {
        long filas = 0;
        for (sqlite3_stmt* st : consultas_) {
            const int columnas = sqlite3_column_count(st);
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                ++filas;
                for (int c = 0; c < columnas; ++c) {
                    const unsigned char* t = sqlite3_column_text(st, c);
                    largo_ += t ? static_cast<std::size_t>(sqlite3_column_bytes(st, c)) : 0;
                }
            }
            sqlite3_reset(st);
            if (rc != SQLITE_DONE) return -1;
        }
        return filas;
    }

    // The rows of the query at `n` (in the order prepared), stepped again.
    long filasDe(std::size_t n) {
        long filas = 0;
        if (n >= consultas_.size()) return -1;
        while (sqlite3_step(consultas_[n]) == SQLITE_ROW) ++filas;
        sqlite3_reset(consultas_[n]);
        return filas;
    }

    std::size_t consultas() const { return consultas_.size(); }
    const std::string& error() const { return error_; }
    std::size_t largo() const { return largo_; }  // bytes read, so the reads are not left out

private:
    bool fallo(const std::string& porque) {
        error_ = porque;
        return false;
    }
    void cierra() {
        for (sqlite3_stmt* st : consultas_) sqlite3_finalize(st);
        consultas_.clear();
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }

    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> consultas_;
    std::string error_;
    std::size_t largo_ = 0;
};

}  // namespace benchsupport
