#pragma once
// Another program's connection to an embedded database file, holding its
// write lock while a test wants the program to wait for it (the file in the
// write-ahead log mode: readers go on, writers wait). Let go at the end.
#include <sqlite3.h>

#include <string>

namespace testsupport {

class OtroPrograma {
public:
    explicit OtroPrograma(const std::string& archivo) { sqlite3_open(archivo.c_str(), &db_); }
    ~OtroPrograma() {
        suelta();
        sqlite3_close(db_);
    }
    OtroPrograma(const OtroPrograma&) = delete;
    OtroPrograma& operator=(const OtroPrograma&) = delete;
    bool toma() {
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        return sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    void suelta() {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace testsupport
