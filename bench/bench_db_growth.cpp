// How the connection's SQL Server dialect keeps up with SQLite's own as the
// work grows, each against the same work written for SQLite and run directly
// in the same run:
// - a save-like batch of 200, 2,000 and 20,000 statements (cost per statement
//   should stay flat as the batch grows; the memory a 20,000-statement batch
//   takes is printed too);
// - a lookup by a typed prefix (LIKE 'ART0123%') in a table of 100,000 rows,
//   a new prefix each time;
// - one query with an IN list of 5,000 codes.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlite_functions.h"
#include "platform/runtime/process.h"
#include "bench_support.h"

namespace {

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

std::map<std::string, double> gRatios;
std::map<long, double> gPerStatement;  // dialect microseconds per statement, by batch size
std::map<long, double> gPerStatementDirect;
double gPeakMb = -1;

using benchsupport::fresh;
using benchsupport::pathOf;

// The largest batch; brief runs with the tests stop at 2,000 statements.
const int kLargest = benchsupport::size(20000, 2000);


std::string code(const char* prefix, long n, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%0*ld", prefix, digits, n);
    return buf;
}

// Kilobytes of a line of /proc/self/status ("VmRSS:", "VmHWM:").
long statusKb(const std::string& key) {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    return -1;
}

// Both sides of one comparison: the connection and a plain SQLite handle.
struct Pair {
    ado::ConnectionPtr cn;
    sqlite3* db = nullptr;
    Pair(const char* dialectName, const char* directName) {
        fresh(dialectName);
        fresh(directName);
        cn = ado::Connection::create();
        cn->Open(std::string("PROVIDER=SQLOLEDB;Server=(embedded);Database =") + dialectName + ";UId=sa;Pwd=;");
        sqlite3_open(pathOf(directName).c_str(), &db);
        sqlite3_busy_timeout(db, 30000);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON;", nullptr, nullptr, nullptr);
    }
    ~Pair() { sqlite3_close(db); }
    bool direct(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
};

// ---- a save-like batch growing

void BM_BatchGrowth(benchmark::State& state) {
    const long n = state.range(0);
    const long vouchers = n / 2;
    Pair p("BENCH_GROWTH_DIALECT", "BENCH_GROWTH_DIRECT");
    p.cn->Execute("CREATE TABLE V_MV_CPTE (TC varchar(4) NOT NULL, IDCOMPROBANTE varchar(13) NOT NULL, "
                  "FECHAENTREGA datetime NULL, IDREPARTO int NULL, CONSTRAINT PK_V_MV_CPTE PRIMARY KEY (TC, IDCOMPROBANTE))");
    p.cn->Execute("CREATE TABLE V_MV_STOCK (ID int IDENTITY(1,1) NOT NULL PRIMARY KEY, TC varchar(4) NOT NULL, "
                  "IDCOMPROBANTE varchar(13) NOT NULL, IDARTICULO varchar(25) NOT NULL, CANTIDAD float NULL, "
                  "FECHA datetime NULL)");
    p.cn->Execute("CREATE INDEX IX_STOCK_CPTE ON V_MV_STOCK (TC, IDCOMPROBANTE)");
    p.direct("CREATE TABLE V_MV_CPTE (TC varchar(4) COLLATE NOCASE NOT NULL CHECK(length(TC) <= 4), "
             "IDCOMPROBANTE varchar(13) COLLATE NOCASE NOT NULL CHECK(length(IDCOMPROBANTE) <= 13), "
             "FECHAENTREGA datetime NULL, IDREPARTO int NULL, PRIMARY KEY (TC, IDCOMPROBANTE));"
             "CREATE TABLE V_MV_STOCK (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
             "TC varchar(4) COLLATE NOCASE NOT NULL CHECK(length(TC) <= 4), "
             "IDCOMPROBANTE varchar(13) COLLATE NOCASE NOT NULL CHECK(length(IDCOMPROBANTE) <= 13), "
             "IDARTICULO varchar(25) COLLATE NOCASE NOT NULL CHECK(length(IDARTICULO) <= 25), "
             "CANTIDAD float NULL, FECHA datetime NULL);"
             "CREATE INDEX IX_STOCK_CPTE ON V_MV_STOCK (TC, IDCOMPROBANTE);");
    std::string seed = "BEGIN TRANSACTION ", seedDirect = "BEGIN;";
    for (long i = 0; i < vouchers; ++i) {
        seed += "\rinsert into V_MV_CPTE (TC, IDCOMPROBANTE) values ('RM','" + code("0001", i, 8) + "X')";
        seedDirect += "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE) VALUES ('RM','" + code("0001", i, 8) + "X');";
    }
    p.cn->Execute(seed);
    p.cn->Execute("COMMIT TRANSACTION");
    p.direct(seedDirect + "COMMIT;");

    double dialect = 0, direct = 0;
    long rounds = 0;
    for (auto _ : state) {
        ++rounds;
        std::string a = "BEGIN TRANSACTION \r\r", b = "BEGIN IMMEDIATE;";
        for (long i = 0; i < vouchers; ++i) {
            const std::string id = code("0001", i, 8) + "X";
            const std::string qty = std::to_string(i + rounds) + ".5";
            a += "INSERT INTO V_MV_STOCK(TC,IDCOMPROBANTE,IDARTICULO,CANTIDAD,FECHA) VALUES ('RM','" + id + "','ART" +
                 std::to_string(i % 37) + "'," + qty + ",'15/03/13')\r";
            a += " Update v_mv_cpte set fechaEntrega = '15/03/13', IdReparto=" + std::to_string(rounds) +
                 "  where tc = 'RM' and idcomprobante = '" + id + "'\r";
            b += "INSERT INTO V_MV_STOCK(TC,IDCOMPROBANTE,IDARTICULO,CANTIDAD,FECHA) VALUES ('RM','" + id + "','ART" +
                 std::to_string(i % 37) + "'," + qty + ",'2013-03-15 00:00:00.000');";
            b += "UPDATE V_MV_CPTE SET FECHAENTREGA = '2013-03-15 00:00:00.000', IDREPARTO=" + std::to_string(rounds) +
                 " WHERE TC = 'RM' AND IDCOMPROBANTE = '" + id + "';";
        }
        b += "COMMIT;";
        const bool measureMemory = n == kLargest && gPeakMb < 0;
        long before = 0;
        if (measureMemory) {
            std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
            before = statusKb("VmRSS:");
        }
        const auto t0 = clock_type::now();
        p.cn->Execute(a);
        p.cn->Execute("COMMIT TRANSACTION");
        const auto t1 = clock_type::now();
        if (measureMemory) gPeakMb = static_cast<double>(statusKb("VmHWM:") - before) / 1024.0;
        if (!p.direct(b)) {
            state.SkipWithError(sqlite3_errmsg(p.db));
            break;
        }
        const auto t2 = clock_type::now();
        dialect += std::chrono::duration<double>(t1 - t0).count();
        direct += std::chrono::duration<double>(t2 - t1).count();
        state.PauseTiming();
        p.cn->Execute("DELETE V_MV_STOCK");
        p.direct("DELETE FROM V_MV_STOCK;");
        state.ResumeTiming();
    }
    if (direct > 0 && rounds > 0) {
        const double perStatement = dialect * 1e6 / static_cast<double>(rounds * n);
        state.counters["dialect_us_per_statement"] = perStatement;
        state.counters["direct_us_per_statement"] = direct * 1e6 / static_cast<double>(rounds * n);
        state.counters["ratio"] = dialect / direct;
        gRatios["batch_" + std::to_string(n)] = dialect / direct;
        gPerStatement[n] = perStatement;
        gPerStatementDirect[n] = direct * 1e6 / static_cast<double>(rounds * n);
    }
}
BENCHMARK(BM_BatchGrowth)->Arg(200)->Arg(2000)->Arg(kLargest)->Unit(benchmark::kMillisecond);

// ---- lookups in a large table

const long kArticles = benchsupport::size(100000, 10000);

struct Articles : Pair {
    Articles() : Pair("BENCH_LOOKUP_DIALECT", "BENCH_LOOKUP_DIRECT") {
        cn->Execute("CREATE TABLE ARTICULOS (CODIGO varchar(20) NOT NULL PRIMARY KEY, NOMBRE varchar(60) NULL, "
                    "PRECIO money NULL)");
        direct("CREATE TABLE ARTICULOS (CODIGO varchar(20) COLLATE NOCASE NOT NULL PRIMARY KEY "
               "CHECK(length(CODIGO) <= 20), NOMBRE varchar(60) COLLATE NOCASE NULL CHECK(length(NOMBRE) <= 60), "
               "PRECIO money NULL);");
        // The same rows in both, written directly (the load is not what is
        // measured); the dialect's file needs its collation to fill its key.
        sqlite3* own = nullptr;
        sqlite3_open(pathOf("BENCH_LOOKUP_DIALECT").c_str(), &own);
        sqlite3_busy_timeout(own, 30000);
        ado::tsql::installFunctions(own, false);
        for (sqlite3* h : {own, db}) {
            sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(h, "INSERT INTO ARTICULOS (CODIGO, NOMBRE, PRECIO) VALUES (?1, ?2, ?3)", -1, &st, nullptr);
            for (long i = 0; i < kArticles; ++i) {
                const std::string c = code("ART", i, 5);
                const std::string name = "Artículo " + std::to_string(i);
                sqlite3_bind_text(st, 1, c.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(st, 2, name.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(st, 3, static_cast<double>(i % 1000) + 0.25);
                sqlite3_step(st);
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
            sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        }
        sqlite3_close(own);
    }

    // Steps a query written for SQLite to its end; gives the rows read.
    long directRows(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return -1;
        long rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) sqlite3_column_text(st, c);
            ++rows;
        }
        sqlite3_finalize(st);
        return rows;
    }
    long dialectRows(const std::string& sql) {
        auto rs = cn->Execute(sql);
        long rows = 0;
        for (; !rs->Eof(); rs->MoveNext()) ++rows;
        return rows;
    }
};

void BM_LikePrefix(benchmark::State& state) {
    Articles a;
    double dialect = 0, direct = 0;
    long n = 0;
    for (auto _ : state) {
        // A new prefix each time, as typed into a list lookup.
        const std::string prefix = code("ART", (n * 7919) % 10000, 4);
        ++n;
        const auto t0 = clock_type::now();
        const long x = a.dialectRows("SELECT CODIGO, NOMBRE FROM ARTICULOS WHERE CODIGO LIKE '" + prefix + "%'");
        const auto t1 = clock_type::now();
        const long y = a.directRows("SELECT CODIGO, NOMBRE FROM ARTICULOS WHERE CODIGO LIKE '" + prefix + "%'");
        const auto t2 = clock_type::now();
        if (x != 10 || y != 10) {
            state.SkipWithError("the lookup found other rows");
            break;
        }
        dialect += std::chrono::duration<double>(t1 - t0).count();
        direct += std::chrono::duration<double>(t2 - t1).count();
    }
    if (direct > 0) {
        state.counters["dialect_us"] = dialect * 1e6 / static_cast<double>(n);
        state.counters["direct_us"] = direct * 1e6 / static_cast<double>(n);
        gRatios["like_prefix"] = dialect / direct;
    }
}
BENCHMARK(BM_LikePrefix)->Unit(benchmark::kMicrosecond);

void BM_InList5000(benchmark::State& state) {
    Articles a;
    std::string list;
    for (long i = 0; i < 5000; ++i) list += (i ? ", '" : "'") + code("ART", i * 20, 5) + "'";
    const std::string sql = "SELECT COUNT(*) FROM ARTICULOS WHERE CODIGO IN (" + list + ")";
    double dialect = 0, direct = 0;
    long n = 0;
    for (auto _ : state) {
        ++n;
        const auto t0 = clock_type::now();
        auto rs = a.cn->Execute(sql);
        const long x = vbrt::clng(rs->Fields(0).Value());
        const auto t1 = clock_type::now();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(a.db, sql.c_str(), -1, &st, nullptr);
        sqlite3_step(st);
        const long y = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        const auto t2 = clock_type::now();
        if (x != 5000 || y != 5000) {
            state.SkipWithError("the IN list found other rows");
            break;
        }
        dialect += std::chrono::duration<double>(t1 - t0).count();
        direct += std::chrono::duration<double>(t2 - t1).count();
    }
    if (direct > 0) {
        state.counters["dialect_us"] = dialect * 1e6 / static_cast<double>(n);
        state.counters["direct_us"] = direct * 1e6 / static_cast<double>(n);
        gRatios["in_list_5000"] = dialect / direct;
    }
}
BENCHMARK(BM_InList5000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [n, us] : gPerStatement)
        std::printf("cost per statement in a batch of %ld: %.2f us (SQLite directly %.2f us)\n", n, us,
                    gPerStatementDirect[n]);
    if (gPeakMb >= 0) std::printf("memory of a %d-statement batch: %.1f MB peak\n", kLargest, gPeakMb);
    for (const auto& [what, ratio] : gRatios) std::printf("RATIO %s %.2f\n", what.c_str(), ratio);
    if (gPerStatement.count(200) && gPerStatement.count(kLargest))
        std::printf("RATIO batch_growth_%d_vs_200 %.2f\n", kLargest, gPerStatement[kLargest] / gPerStatement[200]);
    return 0;
}
