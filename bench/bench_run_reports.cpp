// The load guide of a large run (100 vouchers of 10 article lines, as a
// delivery run of a full truck) rendered to a PDF file and to a spreadsheet
// file, against the text dump of the same report measured in the same run:
// the ratios are the cost of drawing pages and of writing the XLSX package
// over walking the report's lines once.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_corre.h"
#include "bench_support.h"
#include "platform/reports/reporte.h"
#include "platform/reports/reporte_salidas.h"
#include "platform/runtime/process.h"

namespace {

using namespace reportes;

Reporte guia(int comprobantes, int lineas) {
    Reporte r;
    r.empresa = {"DISTRIBUIDORA DEL CENTRO S.A.", "Av. Colon 2450", "Cordoba", "0351-4710000"};
    r.titulo = "Guia de Carga";
    r.cabecera = {"Viaje: 0001-00000012-X   Fecha: 12/12/2026", "Vehiculo: AC456EF CAMION", "Chofer: 2 ALVAREZ"};
    r.columnas = {{"Comprobante", 18}, {"Cliente", 22}, {"Domicilio", 22}, {"Articulo", 10},
                  {"Descripcion", 30}, {"Cantidad", 10, true}, {"Kilos", 10, true}, {"Importe", 12, true}};
    for (int c = 0; c < comprobantes; ++c) {
        if (c % 10 == 0) r.lineas.push_back({TipoLinea::Grupo, {"Zona: Z" + std::to_string(c / 10)}});
        for (int l = 0; l < lineas; ++l)
            r.lineas.push_back({TipoLinea::Detalle,
                                {"RM 0001-" + std::to_string(10000000 + c) + "-R", "CLIENTE " + std::to_string(c),
                                 "Calle " + std::to_string(c), std::to_string(1000 + l), "ARTICULO " + std::to_string(l),
                                 std::to_string(l + 1) + ".00", std::to_string(l * 2) + ".50", "1234.56"}});
        if (c % 10 == 9) r.lineas.push_back({TipoLinea::Subtotal, {"Zona", "", "", "", "", "100.00", "200.00", "9999.99"}});
    }
    r.lineas.push_back({TipoLinea::Total, {"Total viaje", "", "", "", "", "1000.00", "2000.00", "99999.99"}});
    return r;
}

template <class F>
double segundos(F&& f, int veces) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < veces; ++i) f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / veces;
}

void renderGuide(benchmark::State& state) {
    const Reporte r = guia(benchsupport::size(100, 5), 10);
    const std::string pdf = vbrt::dataDir() + "/_000100000012X.pdf";
    const std::string xls = vbrt::dataDir() + "/_000100000012X.xls";
    double tDump = 0, tPdf = 0, tXls = 0;
    const int veces = benchsupport::size(5, 1);
    for (auto _ : state) {
        tDump = segundos([&] { benchmark::DoNotOptimize(Volcado(r)); }, veces * 20);
        tPdf = segundos([&] { EscribePDF(r, pdf); }, veces);
        tXls = segundos([&] { EscribePlanilla(r, xls); }, veces);
    }
    state.counters["pdf_ms"] = tPdf * 1000;
    state.counters["xlsx_ms"] = tXls * 1000;
    std::printf("TIME load_guide_pdf_ms %.1f\nTIME load_guide_xlsx_ms %.1f\n", tPdf * 1000, tXls * 1000);
    std::printf("RATIO load_guide_pdf_vs_dump %.1f\nRATIO load_guide_xlsx_vs_dump %.1f\n", tPdf / tDump, tXls / tDump);
}
BENCHMARK(renderGuide)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchsupport::corre(argc, argv);
    return benchsupport::salida();
}
