// Regenerating the maintenance calendar of 100 work orders with monthly plans
// over ten years (12,000 occurrences), manual mode, against the engine's own
// limit: SQLite's C API doing the same work in the same transactions (one per
// work order): the plan's row and its stored occurrences read, the DELETE of
// the open occurrences and the UPDATE of the kept ones, and the same guarded
// inserts (INSERT ... SELECT ... WHERE NOT EXISTS the occurrence's number),
// every statement prepared once and run with bound values. The rows the raw
// side inserts are those the regeneration wrote, read back once. Both sides
// run in every iteration on the same embedded database in a temporary data
// folder, each from an empty calendar; "RATIO calendar_regeneration" is
// regeneration time / raw time (aim: at most 2).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "calendar/Form1.h"
#include "data/DB_Dll.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/schema_loader.h"
#include "platform/db/sqlite_functions.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/variant.h"
#include "platform/ui/answerer.h"
#include "bench_corre.h"
#include "bench_sin_operador.h"
#include "bench_support.h"

namespace {

namespace fs = std::filesystem;

const int kOrdenes = benchsupport::size(100, 5);
const int kMeses = benchsupport::size(120, 12);
constexpr const char* kBase = "BENCHCAL";

double gRegeneracion = 0, gInsertos = 0;

using benchsupport::SinOperador;  // any box shown would stop the measure

std::string orden(int i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0001%08dA", 1000 + i);
    return buf;
}

vbrt::DateTime inicio() { return vbrt::makeDate(2015, 1, 15, 8, 30); }

// The raw side: SQLite's C API on the same file, every statement prepared once.
class Crudo {
public:
    explicit Crudo(const std::string& archivo) {
        sqlite3_open_v2(archivo.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(db_, 30000);
        // The tables' text columns compare with the engine's own collation.
        ado::tsql::installFunctions(db_, false);
        const char* const textos[] = {
            "SELECT * FROM V_MV_CRONOGRAMA WHERE IdComprobante = ?1",
            "DELETE FROM V_MV_CRONOGRAMA WHERE IDCOMPROBANTEORIGEN = ?1 AND IDCOMPROBANTE = '0'",
            "UPDATE V_MV_CRONOGRAMA SET CADA = ?2, FRECUENCIA = ?3, REPETICIONES = ?4 WHERE IDCOMPROBANTEORIGEN = ?1 "
            "AND IDCOMPROBANTE <> '0'",
            "SELECT Total_Repeticiones, Fecha_Inicio FROM V_MV_CRONOGRAMA WHERE IdComprobanteOrigen = ?1",
            "INSERT INTO V_MV_CRONOGRAMA (Cuenta,CodigoMant,IdComprobante,Frecuencia,Cada,Fecha_Inicio,Repeticiones,"
            "Total_Repeticiones,IdComprobanteOrigen) SELECT ?1,?2,?3,?4,?5,?6,?7,?8,?9 WHERE NOT EXISTS (SELECT 1 FROM "
            "V_MV_CRONOGRAMA WHERE IdComprobanteOrigen = ?9 AND Total_Repeticiones = ?8)",
            "SELECT Cuenta,CodigoMant,IdComprobante,Frecuencia,Cada,Fecha_Inicio,Repeticiones,Total_Repeticiones,"
            "IdComprobanteOrigen FROM V_MV_CRONOGRAMA WHERE IdComprobanteOrigen = ?1 ORDER BY Total_Repeticiones"};
        for (const char* t : textos) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db_, t, -1, &st, nullptr) != SQLITE_OK) error_ = sqlite3_errmsg(db_);
            st_.push_back(st);
        }
    }
    ~Crudo() {
        for (auto* st : st_) sqlite3_finalize(st);
        for (auto& filas : filas_)
            for (auto& fila : filas)
                for (auto* v : fila) sqlite3_value_free(v);
        sqlite3_close(db_);
    }
    const std::string& error() const { return error_; }

    // The occurrences the regeneration wrote, kept to be inserted again.
    void leeFilas() {
        filas_.assign(static_cast<size_t>(kOrdenes), {});
        sqlite3_stmt* st = st_[5];
        for (int i = 0; i < kOrdenes; ++i) {
            const std::string o = orden(i);
            sqlite3_bind_text(st, 1, o.c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(st) == SQLITE_ROW) {
                std::vector<sqlite3_value*> fila;
                for (int c = 0; c < 9; ++c) fila.push_back(sqlite3_value_dup(sqlite3_column_value(st, c)));
                filas_[static_cast<size_t>(i)].push_back(std::move(fila));
            }
            sqlite3_reset(st);
        }
    }

    // One work order, as the regeneration treats it, in one transaction.
    bool regenera(int i) {
        const std::string o = orden(i);
        auto texto = [&](sqlite3_stmt* st) { sqlite3_bind_text(st, 1, o.c_str(), -1, SQLITE_TRANSIENT); };
        bool bien = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        // The plan's row.
        sqlite3_stmt* plan = st_[0];
        texto(plan);
        bien = bien && sqlite3_step(plan) == SQLITE_ROW;
        if (bien) {
            sqlite3_stmt* borra = st_[1];
            texto(borra);
            bien = sqlite3_step(borra) == SQLITE_DONE;
            sqlite3_reset(borra);
            sqlite3_stmt* cambia = st_[2];
            texto(cambia);
            sqlite3_bind_value(cambia, 2, sqlite3_column_value(plan, columna(plan, "Cada")));
            sqlite3_bind_value(cambia, 3, sqlite3_column_value(plan, columna(plan, "Frecuencia")));
            sqlite3_bind_value(cambia, 4, sqlite3_column_value(plan, columna(plan, "Repeticiones")));
            bien = bien && sqlite3_step(cambia) == SQLITE_DONE;
            sqlite3_reset(cambia);
        }
        sqlite3_reset(plan);
        // The occurrences stored, then the guarded inserts.
        sqlite3_stmt* guardadas = st_[3];
        texto(guardadas);
        while (bien && sqlite3_step(guardadas) == SQLITE_ROW) {
            sqlite3_column_int64(guardadas, 0);
            sqlite3_column_text(guardadas, 1);
        }
        sqlite3_reset(guardadas);
        sqlite3_stmt* inserta = st_[4];
        for (const auto& fila : filas_[static_cast<size_t>(i)]) {
            if (!bien) break;
            for (int c = 0; c < 9; ++c) sqlite3_bind_value(inserta, c + 1, fila[static_cast<size_t>(c)]);
            bien = sqlite3_step(inserta) == SQLITE_DONE;
            sqlite3_reset(inserta);
        }
        bien = sqlite3_exec(db_, bien ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && bien;
        if (!bien) error_ = sqlite3_errmsg(db_);
        return bien;
    }

private:
    static int columna(sqlite3_stmt* st, const char* nombre) {
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            if (sqlite3_stricmp(sqlite3_column_name(st, c), nombre) == 0) return c;
        return -1;
    }

    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> st_;
    std::vector<std::vector<std::vector<sqlite3_value*>>> filas_;  // by work order
    std::string error_;
};

class Entorno {
public:
    Entorno() {
        std::string patron = (fs::temp_directory_path() / "rive-bench-XXXXXX").string();
        if (!mkdtemp(patron.data())) std::abort();
        carpeta_ = patron;
        if (const char* previo = std::getenv("RIVE_DATA_DIR")) previo_ = previo;
        setenv("RIVE_DATA_DIR", carpeta_.c_str(), 1);
        ado::buildEmbeddedDatabase(kBase, ado::schemaFolder());
        auto cn = ado::Connection::create();
        cn->Open(ado::embeddedConnectionText(kBase));
        std::string filas = "INSERT INTO TA_USUARIOS (Nombre, Administrador) VALUES ('bench', 1)\n";
        for (int i = 0; i < kOrdenes; ++i)
            filas += "INSERT INTO V_MV_CRONOGRAMA (IdComprobante, Principal, Fecha_Inicio, Frecuencia, Cada, "
                     "Repeticiones, Cuenta) VALUES ('" + orden(i) + "', 1, '" + vbrt::cstr(inicio()) +
                     "', 'M', 1, " + std::to_string(kMeses) + ", '000101')\n";
        ado::runScript(*cn, filas, "planes");
        cn->Close();
        previoOperador_ = ui::setAnswerer(&operador_);
        LiberaGDB();
        gDB().gServidor = "(embedded)";
        gDB().gDBName = kBase;
        gDB().gUsuario = "bench";
        gDB().OpenServerADODB(false, 3, "", true, true);
    }
    ~Entorno() {
        LiberaForm1();
        LiberaGDB();
        ui::setAnswerer(previoOperador_);
        if (previo_.empty()) unsetenv("RIVE_DATA_DIR");
        else setenv("RIVE_DATA_DIR", previo_.c_str(), 1);
        std::error_code ec;
        fs::remove_all(carpeta_, ec);
    }

    long ocurrencias() {
        ado::RecordsetPtr rs;
        gDB().AbrirRecordset("SELECT COUNT(*) FROM V_MV_CRONOGRAMA WHERE IdComprobante = '0'", rs);
        return vbrt::clng(rs->Fields(0).Value());
    }
    void vacia() { gDB().EjecutaConsultaSQL(std::string("DELETE V_MV_CRONOGRAMA WHERE IdComprobante = '0'")); }

private:
    fs::path carpeta_;
    std::string previo_;
    SinOperador operador_;
    ui::Answerer* previoOperador_ = nullptr;
};

void BM_RegeneraCronograma(benchmark::State& state) {
    Entorno entorno;
    Form1& form = Form1Form();
    using reloj = std::chrono::steady_clock;
    double regeneracion = 0, directo = 0;
    const auto regenera = [&] {
        for (int i = 0; i < kOrdenes; ++i) {
            std::string nro = orden(i);
            form.GeneraCronograma(nro, false);
        }
        return true;
    };
    // The rows the raw side writes are those of a first regeneration.
    entorno.vacia();
    regenera();
    Crudo crudo(benchsupport::pathOf(kBase));
    if (!crudo.error().empty()) {
        state.SkipWithError(("the raw statements did not prepare: " + crudo.error()).c_str());
        return;
    }
    crudo.leeFilas();
    const auto inserta = [&] {
        for (int i = 0; i < kOrdenes; ++i)
            if (!crudo.regenera(i)) return false;
        return true;
    };
    // Each part starts from an empty calendar; the order alternates, so that a
    // slower disk at one moment weighs on both.
    const auto mide = [&](const auto& parte, double& total) {
        entorno.vacia();
        const auto t0 = reloj::now();
        const bool bien = parte();
        total += std::chrono::duration<double>(reloj::now() - t0).count();
        return bien && entorno.ocurrencias() == kOrdenes * kMeses;
    };
    long vuelta = 0;
    for (auto _ : state) {
        const bool primero = vuelta++ % 2 == 0;
        const bool bien = primero ? mide(regenera, regeneracion) && mide(inserta, directo)
                                  : mide(inserta, directo) && mide(regenera, regeneracion);
        if (!bien) {
            state.SkipWithError(("the two ways wrote different calendars " + crudo.error()).c_str());
            break;
        }
    }
    if (directo > 0) {
        state.counters["regeneration_ms"] = regeneracion * 1000 / static_cast<double>(state.iterations());
        state.counters["raw_ms"] = directo * 1000 / static_cast<double>(state.iterations());
        state.counters["ratio"] = regeneracion / directo;
        gRegeneracion += regeneracion;
        gInsertos += directo;
    }
}
BENCHMARK(BM_RegeneraCronograma)->Unit(benchmark::kMillisecond)->MinTime(benchsupport::brief() ? 0.001 : 5.0);

}  // namespace

int main(int argc, char** argv) {
    if (!benchsupport::corre(argc, argv)) return 1;
    if (gInsertos > 0) std::printf("RATIO calendar_regeneration %.2f\n", gRegeneracion / gInsertos);
    return benchsupport::salida();
}
