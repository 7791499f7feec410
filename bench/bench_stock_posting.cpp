// The stock posting of a 100-line article grid with lots and lot/serial pairs
// (400 stock rows) in batch mode, and the batch run as the run save runs it,
// against the engine's own limit: the same rows (read back once from what the
// posting wrote, every column but the identity) inserted with SQLite's C API
// in one transaction, the INSERT prepared once and each row's values bound.
// Both run in every iteration on the same embedded database, each from an
// empty table; "RATIO stock_posting_vs_raw_inserts" is posting and batch /
// raw inserts (aim: at most 1.5).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/DB_Dll.h"
#include "platform/db/connection.h"
#include "platform/db/schema_loader.h"
#include "platform/db/sqlite_functions.h"
#include "platform/ui/grid.h"
#include "startup/ModGlobal_config.h"
#include "startup/ModGlobal_script.h"
#include "startup/ModGlobal_startup.h"
#include "vouchergrids/ClsCmnCptes.h"
#include "bench_corre.h"
#include "bench_support.h"

namespace {

constexpr int kLineas = 100;
double gRazon = -1;  // of the last run, printed once at the end
constexpr const char* kBase = "RIVEBENCH_STOCK";
const std::string kY = "\xC3\xBF";  // the lot/serial pair mark

std::string codigo(int i) {
    std::string c = "ART" + std::to_string(i);
    return std::string(25 - c.size(), ' ') + c;
}

void preparaBase() {
    ado::buildEmbeddedDatabase(kBase, ado::schemaFolder());
    LiberaGDB();
    gDB().gServidor = "(embedded)";
    gDB().gDBName = kBase;
    gDB().gUsuario = "bench";
    gDB().OpenServerADODB(false, 3, "", false, false);
    std::string filas =
        "INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('PIVA', '21')\r"
        "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA, ES) VALUES ('  RM', 1, 'VENTAS', 'S')\r";
    for (int i = 0; i < kLineas; ++i)
        filas += "INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, Costo) VALUES ('" + codigo(i) +
                 "', 'Articulo " + std::to_string(i) + "', 10)\r";
    gDB().EjecutaConsultaSQL(filas);
    ModGlobal::gUNegocio = "   1";
    ModGlobal::gCaja = "1";
}

// Even lines carry four lots with their quantities, odd lines four lot/serial pairs.
void llenaGrilla(ui::MSFlexGrid& g) {
    g.setCols(97);
    g.setRows(kLineas + 1);
    for (int i = 0; i < kLineas; ++i) {
        const int r = i + 1;
        auto set = [&](int c, const std::string& v) { g.setTextMatrix(r, c, v); };
        set(0, codigo(i));
        set(1, "Articulo " + std::to_string(i));
        set(5, "CJ");
        set(41, "CJ");
        set(7, "8");
        set(8, "1");
        set(14, "12.5");
        set(17, "10.33");
        set(38, "10");
        for (int c : {16, 19, 20, 46, 61, 76, 88}) set(c, "0");
        if (i % 2 == 0) {
            set(20, "-1");
            set(21, "|L1|L2|L3|L4|");
            set(22, "|2|2|2|2|");
        } else {
            set(19, "-1");
            set(21, "|L1" + kY + "S1|L1" + kY + "S2|L2" + kY + "S3|L2" + kY + "S4|");
            set(22, "|2|2|2|2|");
        }
    }
}

std::string postea(ui::MSFlexGrid& g) {
    ArgumentosStock a;
    a.IdDeposito = "1";
    a.IdMotivoStock = "1";
    a.TcOrigen = "VJ";
    a.ComprobanteOrigen = "000100000001X";
    a.Cuenta = "C0001";
    a.GeneraSentenciaSQL = true;
    std::string fecha = "15/03/26";
    ClsCmnCptes().ActualizaStock(g, "RM", "000100000001R", "0", fecha, a);
    return a.SQLTemp;
}

bool correLote(const std::string& lote) {
    ModGlobal::ScriptSQL s;
    s.redim(0, 0);
    s[0] = lote;
    bool error = false;
    int32_t nro = 0;
    std::string ejecutado, mensaje;
    ModGlobal::GActualizarDatoScript(s, error, nro, false, false, ejecutado, mensaje, false);
    return !error;
}

// The raw side: the rows the posting wrote, inserted again by one prepared statement.
class Crudo {
public:
    ~Crudo() {
        sqlite3_finalize(inserta_);
        for (auto& fila : filas_)
            for (auto* v : fila) sqlite3_value_free(v);
        sqlite3_close(db_);
    }
    // Reads the table's rows as they stand and prepares their INSERT.
    bool prepara(const std::string& archivo) {
        if (sqlite3_open_v2(archivo.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return false;
        sqlite3_busy_timeout(db_, 30000);
        // The tables' text columns compare with the engine's own collation.
        ado::tsql::installFunctions(db_, false);
        sqlite3_stmt* lee = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT * FROM V_MV_STOCK ORDER BY ID", -1, &lee, nullptr) != SQLITE_OK)
            return false;
        std::string nombres, marcas;
        std::vector<int> columnas;
        for (int c = 0; c < sqlite3_column_count(lee); ++c) {
            if (sqlite3_stricmp(sqlite3_column_name(lee, c), "ID") == 0) continue;
            columnas.push_back(c);
            nombres += (nombres.empty() ? "\"" : ",\"") + std::string(sqlite3_column_name(lee, c)) + "\"";
            marcas += marcas.empty() ? "?" : ",?";
        }
        while (sqlite3_step(lee) == SQLITE_ROW) {
            std::vector<sqlite3_value*> fila;
            for (int c : columnas) fila.push_back(sqlite3_value_dup(sqlite3_column_value(lee, c)));
            filas_.push_back(std::move(fila));
        }
        sqlite3_finalize(lee);
        return sqlite3_prepare_v2(db_, ("INSERT INTO V_MV_STOCK (" + nombres + ") VALUES (" + marcas + ")").c_str(),
                                  -1, &inserta_, nullptr) == SQLITE_OK;
    }
    size_t filas() const { return filas_.size(); }
    bool inserta() {
        if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
        for (const auto& fila : filas_) {
            for (size_t c = 0; c < fila.size(); ++c) sqlite3_bind_value(inserta_, static_cast<int>(c + 1), fila[c]);
            const bool bien = sqlite3_step(inserta_) == SQLITE_DONE;
            sqlite3_reset(inserta_);
            if (!bien) {
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
                return false;
            }
        }
        return sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    const char* error() const { return sqlite3_errmsg(db_); }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* inserta_ = nullptr;
    std::vector<std::vector<sqlite3_value*>> filas_;
};

void BM_StockPosting(benchmark::State& state) {
    preparaBase();
    ui::MSFlexGrid g(nullptr, "MSFlexGrid2");
    llenaGrilla(g);
    auto& cn = *gDB().gCnn;
    auto vacia = [&] { cn.Execute("DELETE FROM V_MV_STOCK"); };
    auto cuenta = [&] { return vbrt::clng(cn.Execute("SELECT COUNT(*) FROM V_MV_STOCK")->Fields(0).Value()); };
    // The rows one posting writes, for the raw side.
    Crudo crudo;
    {
        vacia();
        const bool bien = correLote(postea(g));
        if (!bien || !crudo.prepara(benchsupport::pathOf(kBase)) || crudo.filas() == 0) {
            state.SkipWithError("the posting's rows could not be read back");
            return;
        }
    }
    const long filas = static_cast<long>(crudo.filas());
    using clock = std::chrono::steady_clock;
    double posteo = 0, directo = 0, armado = 0;
    int vueltas = 0;
    // Each side starts from an empty table; the sides take turns going first.
    auto ladoPosteo = [&]() -> bool {
        auto t0 = clock::now();
        const std::string lote = postea(g);
        auto tm = clock::now();
        const bool ok = correLote(lote);
        auto t1 = clock::now();
        armado += std::chrono::duration<double>(tm - t0).count();
        posteo += std::chrono::duration<double>(t1 - t0).count();
        return ok;
    };
    auto ladoDirecto = [&] {
        auto t0 = clock::now();
        const bool ok = crudo.inserta();
        directo += std::chrono::duration<double>(clock::now() - t0).count();
        return ok;
    };
    // One side from an empty table, checked for the same number of rows.
    auto lado = [&](const auto& hace, const char* falla) {
        state.PauseTiming();
        llenaGrilla(g);
        vacia();
        state.ResumeTiming();
        const bool ok = hace();
        state.PauseTiming();
        const bool iguales = cuenta() == filas;
        state.ResumeTiming();
        if (!ok || !iguales) state.SkipWithError(ok ? "the two sides wrote different rows" : falla);
        return ok && iguales;
    };
    for (auto _ : state) {
        ++vueltas;
        const bool bien = vueltas % 2 == 1
                              ? lado(ladoPosteo, "the posting's batch failed") && lado(ladoDirecto, crudo.error())
                              : lado(ladoDirecto, crudo.error()) && lado(ladoPosteo, "the posting's batch failed");
        if (!bien) break;
    }
    if (directo > 0 && vueltas > 0) {
        state.counters["rows"] = double(filas);
        state.counters["posting_ms"] = posteo * 1000 / vueltas;
        state.counters["raw_ms"] = directo * 1000 / vueltas;
        state.counters["build_ms"] = armado * 1000 / vueltas;
        gRazon = posteo / directo;
    }
    gDB().gCnn->Close();
    LiberaGDB();
    ado::removeEmbeddedDatabase(kBase);
}
BENCHMARK(BM_StockPosting)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    {
        QApplication app(argc, argv);
        benchsupport::corre(argc, argv);
    }
    if (gRazon >= 0) std::printf("RATIO stock_posting_vs_raw_inserts %.2f\n", gRazon);
    return benchsupport::salida();
}
