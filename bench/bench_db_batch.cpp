// A save-like batch of 200 statements (stock rows inserted, voucher rows
// updated, on indexed tables) through the connection's SQL Server dialect,
// against the engine's own limit: the same rows written with SQLite's C API in
// one transaction, the INSERT and the UPDATE prepared once and run with bound
// values. Both databases get their tables and indexes from the same
// statements through the connection, so the raw side's text columns compare
// with the engine's own collation, registered on its plain connection as the
// engine registers it. Both run in every iteration, taking turns at going
// first; "RATIO save_batch_*" is the median of the iterations' dialect time /
// raw time (aim: at most 1.5). It runs twice: with the databases in the data
// folder (on disk) and in a temporary folder on a memory file system, where
// only the CPU work counts.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlite_functions.h"
#include "platform/runtime/process.h"
#include "bench_corre.h"
#include "bench_support.h"

namespace {

namespace fs = std::filesystem;

constexpr int kVouchers = 100;  // 100 inserts + 100 updates

using benchsupport::fresh;
using benchsupport::pathOf;


std::string id(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0001%08dX", n);
    return buf;
}

// The batch as the system writes it: CR-joined, day-first dates, hints, no FROM.
std::string dialectBatch(int round) {
    std::string b = "BEGIN TRANSACTION \r\r";
    for (int i = 0; i < kVouchers; ++i) {
        b += "INSERT INTO V_MV_STOCK(TC,IDCOMPROBANTE,IDCOMPLEMENTO,IDARTICULO,CANTIDAD,FECHA,TC_ORIGEN) VALUES ('RM','" +
             id(i) + "','0','ART" + std::to_string(i % 37) + "'," + std::to_string(i + round) +
             ".5,'15/03/13','NULL')\r";
        b += " Update v_mv_cpte set fechaEntrega = '15/03/13', IdReparto=" + std::to_string(round) +
             "  where tc = 'RM' and idcomprobante = '" + id(i) + "'\r";
    }
    return b;
}

// The raw side: the statements prepared once, each row's values bound.
struct Raw {
    sqlite3* db = nullptr;
    sqlite3_stmt *begin = nullptr, *commit = nullptr, *insert = nullptr, *update = nullptr;
    bool prepare() {
        return sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v2(db,
                                  "INSERT INTO V_MV_STOCK(TC,IDCOMPROBANTE,IDCOMPLEMENTO,IDARTICULO,CANTIDAD,FECHA,"
                                  "TC_ORIGEN) VALUES (?1,?2,?3,?4,?5,?6,?7)",
                                  -1, &insert, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v2(db, "UPDATE V_MV_CPTE SET FECHAENTREGA = ?1, IDREPARTO = ?2 WHERE TC = ?3 AND "
                                      "IDCOMPROBANTE = ?4", -1, &update, nullptr) == SQLITE_OK;
    }
    ~Raw() { finish(); }
    void finish() {
        for (sqlite3_stmt** st : {&begin, &commit, &insert, &update}) {
            sqlite3_finalize(*st);
            *st = nullptr;
        }
    }
    static bool run(sqlite3_stmt* st) {
        const bool done = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
        return done;
    }
    // The same rows as dialectBatch(round), in one transaction.
    bool batch(int round) {
        if (!run(begin)) return false;
        static const char* const kDate = "2013-03-15 00:00:00.000";
        for (int i = 0; i < kVouchers; ++i) {
            const std::string voucher = id(i), article = "ART" + std::to_string(i % 37);
            sqlite3_bind_text(insert, 1, "RM", -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 2, voucher.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, "0", -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 4, article.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 5, i + round + 0.5);
            sqlite3_bind_text(insert, 6, kDate, -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 7, "NULL", -1, SQLITE_STATIC);
            sqlite3_bind_text(update, 1, kDate, -1, SQLITE_STATIC);
            sqlite3_bind_int(update, 2, round);
            sqlite3_bind_text(update, 3, "RM", -1, SQLITE_STATIC);
            sqlite3_bind_text(update, 4, voucher.c_str(), -1, SQLITE_TRANSIENT);
            if (!run(insert) || !run(update)) {
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                return false;
            }
        }
        return run(commit);
    }
};

const char* kDialectSchema[] = {
    "CREATE TABLE V_MV_CPTE (TC varchar(4) NOT NULL, IDCOMPROBANTE varchar(13) NOT NULL, "
    "FECHAENTREGA datetime NULL, IDREPARTO int NULL, CONSTRAINT PK_V_MV_CPTE PRIMARY KEY (TC, IDCOMPROBANTE))",
    "CREATE TABLE V_MV_STOCK (ID int IDENTITY(1,1) NOT NULL PRIMARY KEY, TC varchar(4) NOT NULL, "
    "IDCOMPROBANTE varchar(13) NOT NULL, IDCOMPLEMENTO varchar(4) NOT NULL, IDARTICULO varchar(25) NOT NULL, "
    "CANTIDAD float NULL, FECHA datetime NULL, TC_ORIGEN varchar(4) NULL)",
    "CREATE INDEX IX_STOCK_CPTE ON V_MV_STOCK (TC, IDCOMPROBANTE)",
    "CREATE INDEX IX_STOCK_ART ON V_MV_STOCK (IDARTICULO)",
};

std::map<std::string, double> gRatios;  // the last measured ratio of each run

// A temporary folder on the memory file system (the data folder when there is none).
struct MemoryFolder {
    std::string path;
    MemoryFolder() {
        char name[] = "/dev/shm/rive-bench-XXXXXX";
        if (fs::is_directory("/dev/shm") && mkdtemp(name)) path = name;
    }
    ~MemoryFolder() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

// Points the data folder at dir while it lives.
struct DataFolder {
    std::string previous;
    explicit DataFolder(const std::string& dir) : previous(vbrt::dataDir()) {
        if (!dir.empty()) setenv("RIVE_DATA_DIR", dir.c_str(), 1);
    }
    ~DataFolder() { setenv("RIVE_DATA_DIR", previous.c_str(), 1); }
};

void saveBatch(benchmark::State& state, const std::string& what);

void BM_SaveBatch(benchmark::State& state) { saveBatch(state, "save_batch_disk"); }

void BM_SaveBatchMemory(benchmark::State& state) {
    MemoryFolder memory;
    DataFolder folder(memory.path);
    saveBatch(state, "save_batch_memory");
}

void saveBatch(benchmark::State& state, const std::string& what) {
    fresh("BENCH_DIALECT");
    fresh("BENCH_DIRECT");
    auto cn = ado::Connection::create();
    cn->Open("PROVIDER=SQLOLEDB;Server=(embedded);Database =BENCH_DIALECT;UId=sa;Pwd=;");
    for (const char* ddl : kDialectSchema) cn->Execute(ddl);
    {
        // The raw side's tables and indexes, made by the same statements.
        auto ddl = ado::Connection::create();
        ddl->Open("PROVIDER=SQLOLEDB;Server=(embedded);Database =BENCH_DIRECT;UId=sa;Pwd=;");
        for (const char* sql : kDialectSchema) ddl->Execute(sql);
        ddl->Close();
    }
    sqlite3* db = nullptr;
    sqlite3_open(pathOf("BENCH_DIRECT").c_str(), &db);
    sqlite3_busy_timeout(db, 30000);
    ado::tsql::installFunctions(db, false);  // the collation the tables' texts and indexes name
    sqlite3_exec(db, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
    std::string seed = "BEGIN TRANSACTION ";
    std::string seedDirect = "BEGIN;";
    for (int i = 0; i < kVouchers; ++i) {
        seed += "\rinsert into V_MV_CPTE (TC, IDCOMPROBANTE) values ('RM','" + id(i) + "')";
        seedDirect += "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE) VALUES ('RM','" + id(i) + "');";
    }
    cn->Execute(seed);
    cn->Execute("COMMIT TRANSACTION");
    sqlite3_exec(db, (seedDirect + "COMMIT;").c_str(), nullptr, nullptr, nullptr);

    Raw raw;
    raw.db = db;
    if (!raw.prepare()) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    using clock = std::chrono::steady_clock;
    double dialect = 0, direct = 0;
    std::vector<double> ratios;
    int round = 0;
    for (auto _ : state) {
        ++round;
        std::string a = dialectBatch(round);
        double tDialect = 0, tDirect = 0;
        bool rawDone = true;
        benchsupport::alterna(
            round,
            [&] {
                const auto t0 = clock::now();
                cn->Execute(a);
                cn->Execute("COMMIT TRANSACTION");
                tDialect = std::chrono::duration<double>(clock::now() - t0).count();
            },
            [&] {
                const auto t0 = clock::now();
                rawDone = raw.batch(round);
                tDirect = std::chrono::duration<double>(clock::now() - t0).count();
            });
        if (!rawDone) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        dialect += tDialect;
        direct += tDirect;
        ratios.push_back(tDialect / tDirect);
        // Both wrote the same rows.
        state.PauseTiming();
        const long written = vbrt::clng(cn->Execute("SELECT COUNT(*) FROM V_MV_STOCK")->Fields(0).Value());
        sqlite3_stmt* count = nullptr;
        sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM V_MV_STOCK", -1, &count, nullptr);
        sqlite3_step(count);
        const long writtenRaw = sqlite3_column_int(count, 0);
        sqlite3_finalize(count);
        state.ResumeTiming();
        if (written != kVouchers || writtenRaw != kVouchers) {
            state.SkipWithError("the two sides wrote other rows");
            break;
        }
        // Both tables start each round the same size.
        state.PauseTiming();
        cn->Execute("DELETE V_MV_STOCK");
        sqlite3_exec(db, "DELETE FROM V_MV_STOCK;", nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
    raw.finish();
    sqlite3_close(db);
    if (direct > 0) {
        state.counters["dialect_ms"] = dialect * 1000 / static_cast<double>(round);
        state.counters["direct_ms"] = direct * 1000 / static_cast<double>(round);
        state.counters["ratio"] = benchsupport::mediana(ratios);
        gRatios[what] = benchsupport::mediana(ratios);
    }
}
BENCHMARK(BM_SaveBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBatchMemory)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!benchsupport::corre(argc, argv)) return 1;
    for (const auto& [what, ratio] : gRatios) std::printf("RATIO %s %.2f\n", what.c_str(), ratio);
    return benchsupport::salida();
}
