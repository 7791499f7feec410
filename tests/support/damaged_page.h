#pragma once
// Damage inside an embedded database file, as a failing disk leaves it: one
// page overwritten with bytes that are no page of the engine's. The pages
// still in the write-ahead log are folded into the file first, so the damage
// is what every connection reads from then on. Or damage that another
// program commits into the file's write-ahead log, the file itself left as
// it was.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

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

// Frees pages inside the file (a table filled and dropped), folds the log into
// the file, and then makes the free-page list's first page name pages that
// `objeto` uses, as a bad copy or a failing disk may leave it: the list still
// holds as many pages as the file's header says.
inline void estropeaListaLibre(const std::filesystem::path& archivo, const std::string& objeto) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(archivo.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE ZZ_LIBRE (X);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60) "
                 "INSERT INTO ZZ_LIBRE SELECT randomblob(1500) FROM n;"
                 "DROP TABLE ZZ_LIBRE;"
                 "PRAGMA wal_checkpoint(TRUNCATE);",
                 nullptr, nullptr, nullptr);
    std::vector<uint32_t> usadas;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, ("SELECT pageno FROM dbstat WHERE name = '" + objeto + "' ORDER BY pageno").c_str(), -1,
                       &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) usadas.push_back(static_cast<uint32_t>(sqlite3_column_int64(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    const PaginasDelArchivo p = paginasDe(archivo);
    auto numero = [](const unsigned char* b) {
        return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
    };
    std::fstream f(archivo, std::ios::binary | std::ios::in | std::ios::out);
    unsigned char cabecera[100];
    f.read(reinterpret_cast<char*>(cabecera), sizeof cabecera);
    const uint32_t tronco = numero(cabecera + 32);
    std::string pagina(static_cast<size_t>(p.tamano), '\0');
    f.seekg((int64_t(tronco) - 1) * p.tamano);
    f.read(pagina.data(), p.tamano);
    const uint32_t hojas = numero(reinterpret_cast<const unsigned char*>(pagina.data()) + 4);
    for (uint32_t i = 0; i < hojas && i < usadas.size(); ++i)
        for (int b = 0; b < 4; ++b) pagina[8 + 4 * i + b] = static_cast<char>(usadas[i] >> (24 - 8 * b));
    f.seekp((int64_t(tronco) - 1) * p.tamano);
    f.write(pagina.data(), p.tamano);
}

// Runs `sql` on `archivo` (in the write-ahead log mode) as another program
// that commits and leaves its commits in the log: nothing is folded into the
// file, not even when its connection closes.
inline void confirmaEnElLog(const std::filesystem::path& archivo, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(archivo.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, ("PRAGMA wal_autocheckpoint=0;" + sql).c_str(), nullptr, nullptr, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
}

// Commits into the write-ahead log of `archivo` (in that mode) the file as
// `estropea` leaves a copy of it: every page of the copy, its damage
// included, in one commit, as another program's commit puts its pages
// there (the engine's backup copies pages as they are). The file itself is
// left as it was; the log keeps the commit.
inline void estropeaEnElLog(const std::filesystem::path& archivo,
                            const std::function<void(const std::filesystem::path&)>& estropea) {
    const std::filesystem::path copia = archivo.string() + ".copia";
    auto copiaPaginas = [](const std::filesystem::path& de, const std::filesystem::path& a, bool enElLog) {
        sqlite3* origen = nullptr;
        sqlite3* destino = nullptr;
        sqlite3_open_v2(de.c_str(), &origen, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_open_v2(a.c_str(), &destino, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (enElLog) sqlite3_exec(destino, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
        if (sqlite3_backup* b = sqlite3_backup_init(destino, "main", origen, "main")) {
            sqlite3_backup_step(b, -1);
            sqlite3_backup_finish(b);
        }
        if (enElLog) sqlite3_db_config(destino, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close(destino);
        sqlite3_close(origen);
    };
    copiaPaginas(archivo, copia, false);
    estropea(copia);
    copiaPaginas(copia, archivo, true);
    for (const char* lado : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(copia.string() + lado);
}

}  // namespace testsupport
