// How the connection's SQL Server dialect keeps up with the engine's own
// limit as the work grows. Each baseline is written with SQLite's C API on a
// file with the same tables and indexes (made by the same statements through
// the connection, so their texts compare with the engine's own collation,
// which the plain connection registers as the engine does), its statements
// prepared once and run with bound values, in the same transactions, in the
// same run; the sides take turns at going first and each ratio is the median
// of the iterations' ratios:
// - a save-like batch of 200, 2,000 and 20,000 statements against the same
//   rows inserted and updated by two prepared statements in one transaction
//   (aim 1.5; the dialect's cost per statement should stay flat as the batch
//   grows; the memory a 20,000-statement batch takes is printed too; after
//   every iteration both files must hold the same rows, each voucher's stock
//   row and its run);
// - a lookup by a typed prefix (LIKE 'ART0123%') in a table of 100,000 rows,
//   a new prefix each time, against the same lookup on the same index with
//   its bounds and pattern bound: SQLite leaves its own prefix search aside
//   for a column of a collation of the program's, so the prefix's range on
//   the key is given beside the LIKE (the engine's LIKE, registered as the
//   engine registers it), as one writing for this collation would (aim 3);
// - one query with an IN list of 5,000 codes against the same query with its
//   5,000 codes bound (aim 2).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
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

// Both sides of one comparison: the connection and a plain SQLite handle,
// each on its own file. The tables of both are made by the same statements
// through the connection (both()).
struct Pair {
    ado::ConnectionPtr cn;
    sqlite3* db = nullptr;
    std::string dialectName, directName;
    Pair(const char* dialect, const char* direct) : dialectName(dialect), directName(direct) {
        fresh(dialectName);
        fresh(directName);
        cn = ado::Connection::create();
        cn->Open(connectionText(dialectName));
    }
    ~Pair() { sqlite3_close(db); }
    static std::string connectionText(const std::string& name) {
        return "PROVIDER=SQLOLEDB;Server=(embedded);Database =" + name + ";UId=sa;Pwd=;";
    }
    // The same tables and indexes on both files; then the plain handle opens,
    // with the engine's collation and functions.
    void both(const std::vector<std::string>& ddl) {
        for (const auto& sql : ddl) cn->Execute(sql);
        auto other = ado::Connection::create();
        other->Open(connectionText(directName));
        for (const auto& sql : ddl) other->Execute(sql);
        other->Close();
        sqlite3_open(pathOf(directName).c_str(), &db);
        sqlite3_busy_timeout(db, 30000);
        ado::tsql::installFunctions(db, false);
        sqlite3_exec(db, "PRAGMA foreign_keys=ON;", nullptr, nullptr, nullptr);
    }
    bool direct(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
    // One number a query gives on the plain handle (-1 when it fails).
    long number(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        long n = -1;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            n = static_cast<long>(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        return n;
    }
};

// ---- a save-like batch growing

// Why the two files do not hold the same rows after a batch of round `round`
// (empty when they do): each side holds one stock row per voucher and every
// voucher on the round's run, and neither holds a row the other lacks.
std::string wroteOtherRows(Pair& p, long vouchers, long round) {
    const std::string dialectFile = pathOf(p.dialectName);
    sqlite3_stmt* attach = nullptr;
    sqlite3_prepare_v2(p.db, "ATTACH DATABASE ?1 AS d", -1, &attach, nullptr);
    sqlite3_bind_text(attach, 1, dialectFile.c_str(), -1, SQLITE_TRANSIENT);
    const bool attached = sqlite3_step(attach) == SQLITE_DONE;
    sqlite3_finalize(attach);
    if (!attached) return std::string("cannot read the dialect's file: ") + sqlite3_errmsg(p.db);
    const std::string onRun = " WHERE IDREPARTO = " + std::to_string(round) + " AND FECHAENTREGA IS NOT NULL";
    const std::string stock = "SELECT TC, IDCOMPROBANTE, IDARTICULO, CANTIDAD, FECHA FROM ";
    const std::string runs = "SELECT TC, IDCOMPROBANTE, FECHAENTREGA, IDREPARTO FROM ";
    std::string why;
    for (const char* side : {"main", "d"}) {
        const std::string s = side;
        if (p.number("SELECT COUNT(*) FROM " + s + ".V_MV_STOCK") != vouchers)
            why = s + " holds other stock rows than the batch's";
        else if (p.number("SELECT COUNT(*) FROM " + s + ".V_MV_CPTE" + onRun) != vouchers)
            why = s + " holds other vouchers on the run than the batch's";
    }
    if (why.empty() &&
        p.number("SELECT COUNT(*) FROM (" + stock + "main.V_MV_STOCK EXCEPT " + stock + "d.V_MV_STOCK)") +
                p.number("SELECT COUNT(*) FROM (" + stock + "d.V_MV_STOCK EXCEPT " + stock + "main.V_MV_STOCK)") !=
            0)
        why = "the two sides wrote other stock rows";
    if (why.empty() &&
        p.number("SELECT COUNT(*) FROM (" + runs + "main.V_MV_CPTE EXCEPT " + runs + "d.V_MV_CPTE)") +
                p.number("SELECT COUNT(*) FROM (" + runs + "d.V_MV_CPTE EXCEPT " + runs + "main.V_MV_CPTE)") !=
            0)
        why = "the two sides left the vouchers otherwise";
    p.direct("DETACH DATABASE d");
    return why;
}

void BM_BatchGrowth(benchmark::State& state) {
    const long n = state.range(0);
    const long vouchers = n / 2;
    Pair p("BENCH_GROWTH_DIALECT", "BENCH_GROWTH_DIRECT");
    p.both({"CREATE TABLE V_MV_CPTE (TC varchar(4) NOT NULL, IDCOMPROBANTE varchar(13) NOT NULL, "
            "FECHAENTREGA datetime NULL, IDREPARTO int NULL, CONSTRAINT PK_V_MV_CPTE PRIMARY KEY (TC, IDCOMPROBANTE))",
            "CREATE TABLE V_MV_STOCK (ID int IDENTITY(1,1) NOT NULL PRIMARY KEY, TC varchar(4) NOT NULL, "
            "IDCOMPROBANTE varchar(13) NOT NULL, IDARTICULO varchar(25) NOT NULL, CANTIDAD float NULL, "
            "FECHA datetime NULL)",
            "CREATE INDEX IX_STOCK_CPTE ON V_MV_STOCK (TC, IDCOMPROBANTE)"});
    std::string seed = "BEGIN TRANSACTION ", seedDirect = "BEGIN;";
    for (long i = 0; i < vouchers; ++i) {
        seed += "\rinsert into V_MV_CPTE (TC, IDCOMPROBANTE) values ('RM','" + code("0001", i, 8) + "X')";
        seedDirect += "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE) VALUES ('RM','" + code("0001", i, 8) + "X');";
    }
    p.cn->Execute(seed);
    p.cn->Execute("COMMIT TRANSACTION");
    p.direct(seedDirect + "COMMIT;");

    // The raw side's statements, prepared once.
    sqlite3_stmt *insert = nullptr, *update = nullptr;
    sqlite3_prepare_v2(p.db, "INSERT INTO V_MV_STOCK(TC,IDCOMPROBANTE,IDARTICULO,CANTIDAD,FECHA) VALUES (?1,?2,?3,?4,?5)",
                       -1, &insert, nullptr);
    sqlite3_prepare_v2(p.db, "UPDATE V_MV_CPTE SET FECHAENTREGA = ?1, IDREPARTO = ?2 WHERE TC = ?3 AND IDCOMPROBANTE = ?4",
                       -1, &update, nullptr);
    struct Finalize {
        sqlite3_stmt *a, *b;
        ~Finalize() {
            sqlite3_finalize(a);
            sqlite3_finalize(b);
        }
    } finalize{insert, update};
    const auto step = [](sqlite3_stmt* st) {
        const bool done = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
        return done;
    };
    double dialect = 0, direct = 0;
    std::vector<double> ratios;
    long rounds = 0;
    for (auto _ : state) {
        ++rounds;
        std::string a = "BEGIN TRANSACTION \r\r";
        for (long i = 0; i < vouchers; ++i) {
            const std::string id = code("0001", i, 8) + "X";
            const std::string qty = std::to_string(i + rounds) + ".5";
            a += "INSERT INTO V_MV_STOCK(TC,IDCOMPROBANTE,IDARTICULO,CANTIDAD,FECHA) VALUES ('RM','" + id + "','ART" +
                 std::to_string(i % 37) + "'," + qty + ",'15/03/13')\r";
            a += " Update v_mv_cpte set fechaEntrega = '15/03/13', IdReparto=" + std::to_string(rounds) +
                 "  where tc = 'RM' and idcomprobante = '" + id + "'\r";
        }
        // The same rows, bound.
        const auto raw = [&] {
            static const char* const kDate = "2013-03-15 00:00:00.000";
            if (!p.direct("BEGIN IMMEDIATE")) return false;
            for (long i = 0; i < vouchers; ++i) {
                const std::string id = code("0001", i, 8) + "X", article = "ART" + std::to_string(i % 37);
                sqlite3_bind_text(insert, 1, "RM", -1, SQLITE_STATIC);
                sqlite3_bind_text(insert, 2, id.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(insert, 3, article.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(insert, 4, static_cast<double>(i + rounds) + 0.5);
                sqlite3_bind_text(insert, 5, kDate, -1, SQLITE_STATIC);
                sqlite3_bind_text(update, 1, kDate, -1, SQLITE_STATIC);
                sqlite3_bind_int64(update, 2, rounds);
                sqlite3_bind_text(update, 3, "RM", -1, SQLITE_STATIC);
                sqlite3_bind_text(update, 4, id.c_str(), -1, SQLITE_TRANSIENT);
                if (!step(insert) || !step(update)) {
                    p.direct("ROLLBACK");
                    return false;
                }
            }
            return p.direct("COMMIT");
        };
        const bool measureMemory = n == kLargest && gPeakMb < 0;
        double tDialect = 0, tDirect = 0;
        bool rawDone = true;
        benchsupport::alterna(
            static_cast<int>(rounds),
            [&] {
                long before = 0;
                if (measureMemory) {
                    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
                    before = statusKb("VmRSS:");
                }
                const auto t0 = clock_type::now();
                p.cn->Execute(a);
                p.cn->Execute("COMMIT TRANSACTION");
                tDialect = std::chrono::duration<double>(clock_type::now() - t0).count();
                if (measureMemory) gPeakMb = static_cast<double>(statusKb("VmHWM:") - before) / 1024.0;
            },
            [&] {
                const auto t0 = clock_type::now();
                rawDone = raw();
                tDirect = std::chrono::duration<double>(clock_type::now() - t0).count();
            });
        if (!rawDone) {
            state.SkipWithError(sqlite3_errmsg(p.db));
            break;
        }
        dialect += tDialect;
        direct += tDirect;
        ratios.push_back(tDialect / tDirect);
        state.PauseTiming();
        // Both wrote the same rows: each voucher's stock row and its run, on each side.
        const std::string wrote = wroteOtherRows(p, vouchers, rounds);
        if (!wrote.empty()) {
            state.SkipWithError(wrote.c_str());
            break;
        }
        p.cn->Execute("DELETE V_MV_STOCK");
        p.direct("DELETE FROM V_MV_STOCK;");
        state.ResumeTiming();
    }
    if (direct > 0 && rounds > 0) {
        const double perStatement = dialect * 1e6 / static_cast<double>(rounds * n);
        state.counters["dialect_us_per_statement"] = perStatement;
        state.counters["direct_us_per_statement"] = direct * 1e6 / static_cast<double>(rounds * n);
        state.counters["ratio"] = benchsupport::mediana(ratios);
        gRatios["batch_" + std::to_string(n)] = benchsupport::mediana(ratios);
        gPerStatement[n] = perStatement;
        gPerStatementDirect[n] = direct * 1e6 / static_cast<double>(rounds * n);
    }
}
BENCHMARK(BM_BatchGrowth)->Arg(200)->Arg(2000)->Arg(kLargest)->Unit(benchmark::kMillisecond);

// ---- lookups in a large table

const long kArticles = benchsupport::size(100000, 10000);

struct Articles : Pair {
    Articles() : Pair("BENCH_LOOKUP_DIALECT", "BENCH_LOOKUP_DIRECT") {
        both({"CREATE TABLE ARTICULOS (CODIGO varchar(20) NOT NULL PRIMARY KEY, NOMBRE varchar(60) NULL, "
              "PRECIO money NULL)"});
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

    // Steps a prepared, bound query to its end, reading every value as text;
    // gives the rows read and leaves the statement ready for new values.
    static long stepRows(sqlite3_stmt* st) {
        long rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) sqlite3_column_text(st, c);
            ++rows;
        }
        sqlite3_reset(st);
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
    // Prepared once: the prefix's range on the key's index, the LIKE deciding each row.
    sqlite3_stmt* like = nullptr;
    if (sqlite3_prepare_v2(a.db,
                           "SELECT CODIGO, NOMBRE FROM ARTICULOS WHERE CODIGO >= ?1 AND CODIGO < ?2 AND CODIGO LIKE ?3",
                           -1, &like, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(a.db));
        return;
    }
    double dialect = 0, direct = 0;
    std::vector<double> ratios;
    long n = 0;
    for (auto _ : state) {
        // A new prefix each time, as typed into a list lookup.
        const std::string prefix = code("ART", (n * 7919) % (kArticles / 10), 4);
        long x = 0, y = 0;
        double tDialect = 0, tDirect = 0;
        benchsupport::alterna(
            static_cast<int>(n),
            [&] {
                const auto t0 = clock_type::now();
                x = a.dialectRows("SELECT CODIGO, NOMBRE FROM ARTICULOS WHERE CODIGO LIKE '" + prefix + "%'");
                tDialect = std::chrono::duration<double>(clock_type::now() - t0).count();
            },
            [&] {
                const auto t0 = clock_type::now();
                // The codes are digits and capitals: the range ends where the last digit is one higher.
                std::string high = prefix;
                ++high.back();
                const std::string pattern = prefix + "%";
                sqlite3_bind_text(like, 1, prefix.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(like, 2, high.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(like, 3, pattern.c_str(), -1, SQLITE_TRANSIENT);
                y = a.stepRows(like);
                tDirect = std::chrono::duration<double>(clock_type::now() - t0).count();
            });
        ++n;
        if (x != 10 || y != 10) {
            state.SkipWithError("the lookup found other rows");
            break;
        }
        dialect += tDialect;
        direct += tDirect;
        ratios.push_back(tDialect / tDirect);
    }
    sqlite3_finalize(like);
    if (direct > 0) {
        state.counters["dialect_us"] = dialect * 1e6 / static_cast<double>(n);
        state.counters["direct_us"] = direct * 1e6 / static_cast<double>(n);
        gRatios["like_prefix"] = benchsupport::mediana(ratios);
    }
}
BENCHMARK(BM_LikePrefix)->Unit(benchmark::kMicrosecond);

void BM_InList5000(benchmark::State& state) {
    Articles a;
    // 5,000 codes spread over the whole table, whatever its size.
    std::vector<std::string> codes;
    for (long i = 0; i < 5000; ++i) codes.push_back(code("ART", i * (kArticles / 5000), 5));
    std::string list, marks;
    for (const std::string& c : codes) {
        list += (list.empty() ? "'" : ", '") + c + "'";
        marks += marks.empty() ? "?" : ", ?";
    }
    const std::string sql = "SELECT COUNT(*) FROM ARTICULOS WHERE CODIGO IN (" + list + ")";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(a.db, ("SELECT COUNT(*) FROM ARTICULOS WHERE CODIGO IN (" + marks + ")").c_str(), -1, &st,
                           nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(a.db));
        return;
    }
    double dialect = 0, direct = 0;
    std::vector<double> ratios;
    long n = 0;
    for (auto _ : state) {
        long x = 0, y = 0;
        double tDialect = 0, tDirect = 0;
        benchsupport::alterna(
            static_cast<int>(n),
            [&] {
                const auto t0 = clock_type::now();
                auto rs = a.cn->Execute(sql);
                x = vbrt::clng(rs->Fields(0).Value());
                tDialect = std::chrono::duration<double>(clock_type::now() - t0).count();
            },
            [&] {
                const auto t0 = clock_type::now();
                for (size_t i = 0; i < codes.size(); ++i)
                    sqlite3_bind_text(st, static_cast<int>(i + 1), codes[i].c_str(), -1, SQLITE_STATIC);
                sqlite3_step(st);
                y = sqlite3_column_int(st, 0);
                sqlite3_reset(st);
                tDirect = std::chrono::duration<double>(clock_type::now() - t0).count();
            });
        ++n;
        if (x != 5000 || y != 5000) {
            state.SkipWithError("the IN list found other rows");
            break;
        }
        dialect += tDialect;
        direct += tDirect;
        ratios.push_back(tDialect / tDirect);
    }
    sqlite3_finalize(st);
    if (direct > 0) {
        state.counters["dialect_us"] = dialect * 1e6 / static_cast<double>(n);
        state.counters["direct_us"] = direct * 1e6 / static_cast<double>(n);
        gRatios["in_list_5000"] = benchsupport::mediana(ratios);
    }
}
BENCHMARK(BM_InList5000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!benchsupport::corre(argc, argv)) return 1;
    for (const auto& [n, us] : gPerStatement)
        std::printf("cost per statement in a batch of %ld: %.2f us (SQLite directly %.2f us)\n", n, us,
                    gPerStatementDirect[n]);
    if (gPeakMb >= 0) std::printf("memory of a %d-statement batch: %.1f MB peak\n", kLargest, gPeakMb);
    for (const auto& [what, ratio] : gRatios) std::printf("RATIO %s %.2f\n", what.c_str(), ratio);
    if (gPerStatement.count(200) && gPerStatement.count(kLargest))
        std::printf("RATIO batch_growth_%d_vs_200 %.2f\n", kLargest, gPerStatement[kLargest] / gPerStatement[200]);
    return benchsupport::salida();
}
