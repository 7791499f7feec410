#pragma once
// What the benchmark programs share: fresh database files in the data folder,
// and the brief mode in which they run with the tests.
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/runtime/process.h"

namespace benchsupport {

// A database file of the data folder, by its name without ".sqlite".
inline std::string pathOf(const std::string& name) { return vbrt::dataDir() + "/" + name + ".sqlite"; }

// Removes the file and its journals, then makes it an empty database. The
// journal mode gives the file its header: an empty file is no database.
inline void fresh(const std::string& name) {
    std::error_code ec;
    for (const char* s : {"", "-wal", "-shm"}) std::filesystem::remove(pathOf(name) + s, ec);
    sqlite3* db = nullptr;
    sqlite3_open(pathOf(name).c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Whether the program runs briefly with the tests (RIVE_BENCH_BRIEF set and
// not "0"): only that it builds and runs counts there, so the benchmarks take
// small sizes and no long minimum times.
inline bool brief() {
    const char* v = std::getenv("RIVE_BENCH_BRIEF");
    return v != nullptr && *v != '\0' && std::string(v) != "0";
}

// The full size, or the small one in brief mode.
inline int size(int full, int small) { return brief() ? small : full; }

// The median of the rounds' figures; 0 when there is none.
inline double mediana(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Both sides of one round, taking turns at going first: the program's side
// first in even rounds, the baseline first in odd ones, so that neither
// always runs in the other's wake (caches, a burst of other work).
template <class Programa, class Base>
void alterna(int ronda, Programa&& programa, Base&& base) {
    if (ronda % 2 == 0) {
        programa();
        base();
    } else {
        base();
        programa();
    }
}

// A size as its figures name it: 200000 is "200k", 2500 is "2500".
inline std::string nombreDelTamano(long n) { return n % 1000 == 0 ? std::to_string(n / 1000) + "k" : std::to_string(n); }

}  // namespace benchsupport
