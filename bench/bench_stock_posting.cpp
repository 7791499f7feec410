// The stock posting of a 100-line article grid with lots and lot/serial pairs
// (400 stock rows) in batch mode, and the batch run as the run save runs it,
// against the same INSERT statements executed one by one through the
// data-access connection in one transaction. Both run in every iteration on
// the same embedded database; the ratio is posting and batch / direct inserts.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/DB_Dll.h"
#include "platform/db/connection.h"
#include "platform/db/schema_loader.h"
#include "platform/ui/grid.h"
#include "startup/ModGlobal_config.h"
#include "startup/ModGlobal_script.h"
#include "startup/ModGlobal_startup.h"
#include "vouchergrids/ClsCmnCptes.h"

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

void BM_StockPosting(benchmark::State& state) {
    preparaBase();
    ui::MSFlexGrid g(nullptr, "MSFlexGrid2");
    llenaGrilla(g);
    // The statements the posting writes, for the direct run.
    std::vector<std::string> inserts;
    {
        const std::string lote = postea(g);
        size_t inicio = 0;
        while (inicio <= lote.size()) {
            auto p = lote.find('\r', inicio);
            if (p == std::string::npos) p = lote.size();
            if (p > inicio) inserts.push_back(lote.substr(inicio, p - inicio));
            inicio = p + 1;
        }
    }
    auto& cn = *gDB().gCnn;
    using clock = std::chrono::steady_clock;
    double posteo = 0, directo = 0, armado = 0;
    int vueltas = 0;
    // Each side starts from an empty table; the sides take turns going first.
    auto vacia = [&] { cn.Execute("DELETE FROM V_MV_STOCK"); };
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
        cn.BeginTrans();
        for (const auto& s : inserts) cn.Execute(s);
        cn.CommitTrans();
        directo += std::chrono::duration<double>(clock::now() - t0).count();
    };
    for (auto _ : state) {
        ++vueltas;
        state.PauseTiming();
        llenaGrilla(g);
        vacia();
        state.ResumeTiming();
        if (vueltas % 2 == 1) {
            if (!ladoPosteo()) {
                state.SkipWithError("the posting's batch failed");
                break;
            }
            state.PauseTiming();
            vacia();
            state.ResumeTiming();
            ladoDirecto();
        } else {
            ladoDirecto();
            state.PauseTiming();
            vacia();
            state.ResumeTiming();
            if (!ladoPosteo()) {
                state.SkipWithError("the posting's batch failed");
                break;
            }
        }
    }
    if (directo > 0 && vueltas > 0) {
        state.counters["rows"] = double(inserts.size());
        state.counters["posting_ms"] = posteo * 1000 / vueltas;
        state.counters["direct_ms"] = directo * 1000 / vueltas;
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
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    if (gRazon >= 0) std::printf("RATIO stock_posting_batch_vs_direct_inserts %.2f\n", gRazon);
    return 0;
}
