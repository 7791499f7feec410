// A write that waits for another program's lock while that program commits
// without a pause (the exit stamp at the program's end is one): one UPDATE
// through the connection, timed from its call to its return, while a writer
// in a process of its own commits flat out (BEGIN IMMEDIATE, an insert and a
// delete of 20 KB, COMMIT, again). The baseline is the same UPDATE with
// SQLite's C API on a plain connection whose busy handler looks again every
// 200 µs, as the connection's wait does for its first two seconds. Not the
// engine's default busy wait (sqlite3_busy_timeout): it sleeps 1, 2, 5, ...
// up to 100 ms between its looks, and under a writer that frees its lock only
// for moments how long it happens to sleep is a draw that swung this ratio
// from 0.01 to 7.57 between runs, more than anything the connection does.
// Both sides take turns, one writer running for both, 1001 rounds. "RATIO
// write_under_flat_writer_vs_engine" is the connection's mean time / the
// baseline's: the mean, since the waits that matter are the long ones. Both
// now wait by one rule, so the ratio is the connection's own work around its
// looks plus the draw of which side meets the writer's gaps (a single wait of
// tens of milliseconds, when the machine is busy, moves a mean of tenths):
// aim at most 1.5, where 1 was the aim against a baseline that lost time
// asleep. The means, the medians and the connection's longest wait, in
// milliseconds, are counters.
//
// The other program waits for the lock by the same rule (every 200 µs), not
// by the engine's default wait: a writer that sleeps up to 100 ms whenever
// the connection holds the lock leaves the connection's next writes free for
// as long as its sleep happened to be, and the measures below swung with it.
//
// The program's own check of a file's pages waits for the same writer as a
// statement does: on a file in the rollback-journal mode (where a reader
// waits for a writer's commit), the check as the open makes it (checkPages,
// timed until its verdict) and a statement's read through the connection (a
// SELECT, timed from its call to its return) take turns under one writer,
// each after a pause that lets the writer get back to committing flat out
// (neither runs in the other's wake). "RATIO check_under_flat_writer_vs_statement"
// is the check's mean time / the statement's (aim: at most 2). The means and
// the longest of both, and the check's mean with no writer (the reading that
// is no wait), in milliseconds, are counters.
//
// A file in the rollback-journal mode is switched to the write-ahead log at
// the program's first write, unless the writer keeps the switch from taking;
// then a later write switches it. 200 writes through the connection (one
// INSERT each), timed together, on a fresh file in the rollback-journal mode
// under the flat-out writer; the baseline is the same writes on a fresh file
// already in the write-ahead log under the same kind of writer. Both sides
// take turns. "RATIO writes_from_journal_vs_log" is the first side's mean /
// the baseline's (aim: at most 2). The means, the first write's mean on the
// journal side (in milliseconds) and the share of its files found in the
// write-ahead log after the writes (aim: 1) are counters.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/embedded_page_check.h"
#include "platform/runtime/errors.h"
#include "platform/db/schema_loader.h"
#include "bench_corre.h"
#include "bench_support.h"

namespace {

std::map<std::string, double> gRatios;

// A wait for the lock that looks again every 200 µs, as long as a minute: the
// other program's, and the baseline's (see the top of the file).
int esperaFija(void*, int veces) {
    if (veces >= 300000) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    return 1;
}

// The other program, a process of its own: commits as fast as it can until
// it is ended.
class Escritor {
public:
    explicit Escritor(const std::string& file) {
        int listo[2];
        if (::pipe(listo) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            sqlite3* db = nullptr;
            sqlite3_open(file.c_str(), &db);
            sqlite3_busy_handler(db, &esperaFija, nullptr);
            sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS OTRO (A INTEGER PRIMARY KEY, B blob)", nullptr, nullptr, nullptr);
            const char b = 1;
            if (::write(listo[1], &b, 1) != 1) ::_exit(1);
            for (;;)
                sqlite3_exec(db,
                             "BEGIN IMMEDIATE; INSERT INTO OTRO (B) VALUES (randomblob(20000));"
                             "DELETE FROM OTRO WHERE A = (SELECT min(A) FROM OTRO); COMMIT;",
                             nullptr, nullptr, nullptr);
        }
        char b = 0;
        ::close(listo[1]);
        if (pid_ < 0 || ::read(listo[0], &b, 1) != 1) benchsupport::falla("the other program did not start");
        ::close(listo[0]);
    }
    ~Escritor() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }

private:
    pid_t pid_ = -1;
};

double msDesde(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double media(const std::vector<double>& v) {
    double suma = 0;
    for (double x : v) suma += x;
    return v.empty() ? 0 : suma / static_cast<double>(v.size());
}

void BM_WriteUnderFlatWriter(benchmark::State& state) {
    const std::string name = "ESPERA";
    benchsupport::fresh(name);
    const std::string file = benchsupport::pathOf(name);
    auto cn = ado::Connection::create();
    cn->Open(ado::embeddedConnectionText(name));
    cn->CommandTimeout = 60;
    cn->Execute("CREATE TABLE T (A int)");
    cn->Execute("INSERT INTO T (A) VALUES (0)");
    sqlite3* raw = nullptr;
    sqlite3_open(file.c_str(), &raw);
    sqlite3_busy_handler(raw, &esperaFija, nullptr);
    std::vector<double> propias, motor;
    {
        Escritor otro(file);
        for (auto _ : state) {
            const bool propiaPrimero = propias.size() % 2 == 0;
            double propia = 0, delMotor = 0;
            for (int lado = 0; lado < 2; ++lado) {
                const auto t0 = std::chrono::steady_clock::now();
                if ((lado == 0) == propiaPrimero) {
                    cn->Execute("UPDATE T SET A = A + 1");
                    propia = msDesde(t0);
                } else {
                    if (sqlite3_exec(raw, "UPDATE T SET A = A + 1", nullptr, nullptr, nullptr) != SQLITE_OK)
                        state.SkipWithError("the engine's side failed");
                    delMotor = msDesde(t0);
                }
            }
            propias.push_back(propia);
            motor.push_back(delMotor);
        }
    }
    sqlite3_close(raw);
    cn->Close();
    if (!propias.empty()) {
        state.counters["connection_ms"] = media(propias);
        state.counters["engine_ms"] = media(motor);
        state.counters["connection_median_ms"] = benchsupport::mediana(propias);
        state.counters["engine_median_ms"] = benchsupport::mediana(motor);
        state.counters["connection_max_ms"] = *std::max_element(propias.begin(), propias.end());
        gRatios["write_under_flat_writer_vs_engine"] = media(propias) / std::max(media(motor), 0.001);
    }
}
BENCHMARK(BM_WriteUnderFlatWriter)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::size(1001, 3));

// The check of the file's pages as the open makes it, timed until its
// verdict; false when it did not read the file whole. What it found before is
// forgotten first: each round checks the file again.
bool chequeo(const std::string& file, const std::string& name, double& ms) {
    ado::endPageChecks();
    const auto t0 = std::chrono::steady_clock::now();
    const auto check = ado::checkPages(file, name, std::chrono::seconds(60));
    const bool entero = check->await() == ado::PageVerdict::Whole;
    ms = msDesde(t0);
    return entero;
}

void BM_CheckUnderFlatWriter(benchmark::State& state) {
    const std::string name = "CHEQUEO";
    benchsupport::fresh(name);
    const std::string file = benchsupport::pathOf(name);
    {
        // A file in the rollback-journal mode, with a few pages to check.
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db,
                     "PRAGMA journal_mode=DELETE; CREATE TABLE T (A int PRIMARY KEY, B text);"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                     "INSERT INTO T SELECT i, printf('%0100d', i) FROM n;",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    auto cn = ado::Connection::create();
    cn->Open(ado::embeddedConnectionText(name));
    cn->CommandTimeout = 60;
    const auto lee = [&] { cn->Execute("SELECT COUNT(*) FROM T"); };
    std::vector<double> solo;
    for (int i = 0; i < benchsupport::size(11, 1); ++i) {
        double ms = 0;
        if (!chequeo(file, name, ms)) state.SkipWithError("the check did not read the file whole");
        solo.push_back(ms);
    }
    std::vector<double> chequeos, lecturas;
    {
        Escritor otro(file);
        int ronda = 0;
        for (auto _ : state) {
            benchsupport::alterna(
                ronda++,
                [&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    double ms = 0;
                    if (!chequeo(file, name, ms)) state.SkipWithError("the check did not read the file whole");
                    chequeos.push_back(ms);
                },
                [&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    const auto t0 = std::chrono::steady_clock::now();
                    lee();
                    lecturas.push_back(msDesde(t0));
                });
        }
    }
    cn->Close();
    if (!chequeos.empty() && !lecturas.empty()) {
        state.counters["check_ms"] = media(chequeos);
        state.counters["check_max_ms"] = *std::max_element(chequeos.begin(), chequeos.end());
        state.counters["check_alone_ms"] = media(solo);
        state.counters["statement_ms"] = media(lecturas);
        state.counters["statement_max_ms"] = *std::max_element(lecturas.begin(), lecturas.end());
        gRatios["check_under_flat_writer_vs_statement"] = media(chequeos) / std::max(media(lecturas), 0.001);
    }
}
BENCHMARK(BM_CheckUnderFlatWriter)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::size(101, 3));

// 200 writes through a connection on a fresh file (in the rollback-journal
// mode, or already in the write-ahead log) while the writer commits flat out:
// their time, the first write's, and whether the file keeps the log after.
struct Escrituras {
    double ms = 0;
    double primeraMs = 0;
    bool enElLog = false;
};

Escrituras escribeBajoEscritor(const std::string& name, bool desdeElJournal) {
    benchsupport::fresh(name);
    const std::string file = benchsupport::pathOf(name);
    {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        if (desdeElJournal) sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "CREATE TABLE T (A int)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    Escrituras e;
    auto cn = ado::Connection::create();
    cn->Open(ado::embeddedConnectionText(name));
    cn->CommandTimeout = 60;
    {
        Escritor otro(file);
        try {
            const auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < 200; ++i) {
                cn->Execute("INSERT INTO T (A) VALUES (" + std::to_string(i) + ")");
                if (i == 0) e.primeraMs = msDesde(t0);
            }
            e.ms = msDesde(t0);
        } catch (const vbrt::Error& x) {
            benchsupport::falla("a write under the writer: " + x.description);
        }
    }
    cn->Close();
    // The file's header says which journal it keeps: read by a connection of its own.
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        e.enElLog = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "wal";
    sqlite3_finalize(st);
    sqlite3_close(db);
    return e;
}

void BM_WritesFromJournalUnderFlatWriter(benchmark::State& state) {
    std::vector<double> journal, log, primeras;
    int enElLog = 0;
    int ronda = 0;
    for (auto _ : state) {
        benchsupport::alterna(
            ronda++,
            [&] {
                const Escrituras e = escribeBajoEscritor("DESDEJOURNAL", true);
                journal.push_back(e.ms);
                primeras.push_back(e.primeraMs);
                enElLog += e.enElLog ? 1 : 0;
            },
            [&] { log.push_back(escribeBajoEscritor("ENLOG", false).ms); });
    }
    if (!journal.empty() && !log.empty()) {
        state.counters["journal_ms"] = media(journal);
        state.counters["log_ms"] = media(log);
        state.counters["journal_first_ms"] = media(primeras);
        state.counters["switched"] = static_cast<double>(enElLog) / static_cast<double>(journal.size());
        gRatios["writes_from_journal_vs_log"] = media(journal) / std::max(media(log), 0.001);
    }
}
BENCHMARK(BM_WritesFromJournalUnderFlatWriter)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::size(21, 1));

}  // namespace

int main(int argc, char** argv) {
    if (!benchsupport::corre(argc, argv)) return 1;
    for (const auto& [what, ratio] : gRatios) std::printf("RATIO %s %.2f\n", what.c_str(), ratio);
    return benchsupport::salida();
}
