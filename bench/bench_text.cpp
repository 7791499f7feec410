// Texts and records on the hot paths: list scans, case-blind lookups, the
// code-page boundary of every file line and database value.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/runtime/files.h"
#include "platform/runtime/text.h"
#include "bench_corre.h"

namespace {

// The line mixes non-ASCII letters (Ñ, ½, the accented í) with plain ASCII, so every benchmark
// below meets multi-byte characters.
const std::string kLine = "CAÑO GALVANIZADO ½ PULGADA - Artículo de ferretería, código 0001234";

void BM_LenMid(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(vbrt::len(kLine));
        benchmark::DoNotOptimize(vbrt::mid(kLine, 20, 25));
    }
}
BENCHMARK(BM_LenMid);

void BM_EqualsText(benchmark::State& state) {
    // Only the case differs between the two texts, so the comparison must fold every letter, the
    // accented ones included, before it finds them equal.
    const std::string upper = vbrt::ucase(kLine);
    for (auto _ : state) benchmark::DoNotOptimize(vbrt::equalsText(kLine, upper));
}
BENCHMARK(BM_EqualsText);

void BM_InStrText(benchmark::State& state) {
    // The line holds "código" in lower case, so the Text comparison has to fold the accented Ó to
    // find it.
    for (auto _ : state) benchmark::DoNotOptimize(vbrt::inStr(kLine, "CÓDIGO", vbrt::Compare::Text));
}
BENCHMARK(BM_InStrText);

void BM_ReplacePipes(benchmark::State& state) {
    std::string pipes;
    // Builds 200 pieces such as "L0|", "L1|": one pipe each.
    for (int i = 0; i < 200; ++i) pipes += "L" + std::to_string(i) + "|";
    for (auto _ : state)
        benchmark::DoNotOptimize(vbrt::replace(pipes, "|", vbrt::kSep255 + "|", vbrt::Compare::Binary, 2));
}
BENCHMARK(BM_ReplacePipes);

void BM_AnsiRoundTrip(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(vbrt::fromAnsi(vbrt::toAnsi(kLine)));
}
BENCHMARK(BM_AnsiRoundTrip);

void BM_FixedRecord(benchmark::State& state) {
    // Each field is a name, an offset and a width; the offsets run without gaps, so 1200 + 2 gives
    // the record's length of 1202.
    vbrt::FixedRecord r({{"Titulo", 0, 100}, {"Tabla", 100, 100}, {"Columnas", 200, 500},
                         {"Condicion", 700, 500}, {"FinLinea", 1200, 2}},
                        1202);
    for (auto _ : state) {
        r.setText("Titulo", "ARTÍCULOS");
        r.setText("Columnas", kLine);
        benchmark::DoNotOptimize(r.text("Columnas"));
    }
}
BENCHMARK(BM_FixedRecord);

}  // namespace

int main(int argc, char** argv) {
    benchsupport::corre(argc, argv);
    return benchsupport::salida();
}
