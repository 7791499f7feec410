#pragma once
// Damage inside an embedded database file, as a failing disk leaves it: one
// page overwritten with bytes that are no page of the engine's. The pages
// still in the write-ahead log are folded into the file first, so the damage
// is what every connection reads from then on.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

struct PaginasDelArchivo {
    int64_t tamano = 0;   // bytes of a page
    int64_t cuantas = 0;  // pages of the file
    int64_t raiz = 0;     // the root page of the object asked for (0 when none)
};

// Folds the log into the file and reads its page size and count, and the root
// page of the table or index `objeto` (empty: none).
inline PaginasDelArchivo paginasDe(const std::filesystem::path& archivo, const std::string& objeto = {}) {
    PaginasDelArchivo p;
    sqlite3* db = nullptr;
    sqlite3_open_v2(archivo.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    auto entero = [&](const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        int64_t v = 0;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return v;
    };
    p.tamano = entero("PRAGMA page_size");
    p.cuantas = entero("PRAGMA page_count");
    if (!objeto.empty()) p.raiz = entero("SELECT rootpage FROM sqlite_schema WHERE name = '" + objeto + "'");
    sqlite3_close(db);
    return p;
}

// Overwrites page `pagina` (from 1) of the file with bytes of no meaning.
inline void estropeaPagina(const std::filesystem::path& archivo, const PaginasDelArchivo& p, int64_t pagina) {
    std::fstream f(archivo, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp((pagina - 1) * p.tamano);
    const std::string basura(static_cast<size_t>(p.tamano), '\xA5');
    f.write(basura.data(), static_cast<std::streamsize>(basura.size()));
}

}  // namespace testsupport
