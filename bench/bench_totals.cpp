// The voucher total without any dialog (ObtieneImporte) over a voucher of 500
// article lines with no perception codes, against the least any totalling
// must do: reading the same numeric cells of every line with TextoAMoneda and
// adding them into an amount. Both run in every iteration on the same grid;
// the ratio is totalling time / plain reading time. Aim: at most 3.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/components/shared.h"
#include "platform/components/utilidades.h"
#include "platform/runtime/locale.h"
#include "platform/runtime/numbers.h"
#include "platform/ui/answerer.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "startup/ModGlobal_config.h"
#include "totals/clsTotales.h"
#include "bench_corre.h"
#include "bench_sin_operador.h"

namespace {

constexpr int kLineas = 500;
double gTotalizar = 0, gLectura = 0;

using benchsupport::SinOperador;  // any box shown would stop the measure

// The cells the article pass reads as numbers.
constexpr int kCeldas[] = {7, 11, 16, 17, 27, 33, 40, 93};

// A voucher's article grid as the loader leaves it (decimal comma).
void llena(ui::MSFlexGrid& g) {
    g.setCols(97);
    g.setRows(kLineas + 1);
    for (int r = 1; r <= kLineas; ++r) {
        const std::string n = std::to_string(r);
        g.setTextMatrix(r, 0, "ART" + n);
        g.setTextMatrix(r, 7, std::to_string(r % 7 + 1));
        g.setTextMatrix(r, 11, r % 3 ? "0" : "5");
        g.setTextMatrix(r, 16, r % 10 ? "0" : "1");
        g.setTextMatrix(r, 17, n + ",25");
        g.setTextMatrix(r, 27, "");
        g.setTextMatrix(r, 33, r % 4 ? "21" : "10,5");
        g.setTextMatrix(r, 40, r % 5 ? "" : "1,5");
        g.setTextMatrix(r, 93, "");
    }
}

void BM_ObtieneImporte(benchmark::State& state) {
    SinOperador sinOperador;
    vbrt::ScopedLocale locale(vbrt::Locale::comma());
    ModGlobal::gCantidadDecimales = "2";
    ui::MSFlexGrid grilla;
    llena(grilla);
    clsTotales totales;
    totales.gAlicIVA = 21;
    totales.gAlicIvaRec = 10.5;
    auto& util = Zentrax2::gUtil();
    using reloj = std::chrono::steady_clock;
    double totalizar = 0, lectura = 0;
    vbrt::Currency resultado, suma;
    for (auto _ : state) {
        auto t0 = reloj::now();
        resultado = totales.ObtieneImporte(nullptr, &grilla, nullptr, "1", "A");
        auto t1 = reloj::now();
        suma = vbrt::Currency();
        for (int r = 1; r <= kLineas; ++r)
            for (int c : kCeldas) suma += util.TextoAMoneda(grilla.TextMatrix(r, c));
        auto t2 = reloj::now();
        benchmark::DoNotOptimize(resultado);
        benchmark::DoNotOptimize(suma);
        totalizar += std::chrono::duration<double>(t1 - t0).count();
        lectura += std::chrono::duration<double>(t2 - t1).count();
    }
    if (resultado == vbrt::Currency()) state.SkipWithError("the voucher totalled 0");
    if (lectura > 0) {
        state.counters["totalizar_us"] = totalizar * 1e6 / static_cast<double>(state.iterations());
        state.counters["lectura_us"] = lectura * 1e6 / static_cast<double>(state.iterations());
        gTotalizar += totalizar;
        gLectura += lectura;
    }
}
BENCHMARK(BM_ObtieneImporte)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    if (!benchsupport::corre(argc, argv)) return 1;
    if (gLectura > 0) std::printf("RATIO totals_vs_reading %.2f\n", gTotalizar / gLectura);
    return benchsupport::salida();
}
