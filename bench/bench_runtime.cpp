// The runtime's hot conversions: what grids, totals and SQL texts call per cell.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/runtime/vbrt.h"
#include "bench_corre.h"

namespace {

// The locale used by the regional benchmarks. Each of them installs it with a ScopedLocale held
// for the whole function, so both its untimed setup and its timed loop run under it.
const vbrt::Locale kComma = vbrt::Locale::comma();

void BM_CstrDouble(benchmark::State& state) {
    vbrt::ScopedLocale l(kComma);
    double v = 1234.5678;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vbrt::cstr(v));
        // The value grows by 0.01 on each iteration, so every call converts a different double
        // rather than one repeated constant.
        v += 0.01;
    }
}
BENCHMARK(BM_CstrDouble);

void BM_CstrCurrency(benchmark::State& state) {
    vbrt::ScopedLocale l(kComma);
    vbrt::Currency c = vbrt::Currency::fromTicks(12345678);
    for (auto _ : state) benchmark::DoNotOptimize(vbrt::cstr(c));
}
BENCHMARK(BM_CstrCurrency);

void BM_Val(benchmark::State& state) {
    // The input carries leading spaces and trailing non-numeric text, so val is timed on text it
    // must skip over and stop early in.
    const std::string text = "   1234.5678 kg";
    for (auto _ : state) benchmark::DoNotOptimize(vbrt::val(text));
}
BENCHMARK(BM_Val);

void BM_CdblRegional(benchmark::State& state) {
    vbrt::ScopedLocale l(kComma);
    // The text uses a decimal comma to match kComma, so cdbl and ccur are timed reading regional
    // text.
    const std::string text = "1234,5678";
    for (auto _ : state) benchmark::DoNotOptimize(vbrt::cdbl(text));
}
BENCHMARK(BM_CdblRegional);

void BM_CcurRegional(benchmark::State& state) {
    vbrt::ScopedLocale l(kComma);
    const std::string text = "1234,5678";
    for (auto _ : state) benchmark::DoNotOptimize(vbrt::ccur(text));
}
BENCHMARK(BM_CcurRegional);

void BM_FormatAmount(benchmark::State& state) {
    vbrt::ScopedLocale l(kComma);
    vbrt::Currency c = vbrt::Currency::fromTicks(12345678);
    // The round to 2 places happens inside the loop, so each iteration times the round and the
    // format together.
    for (auto _ : state) benchmark::DoNotOptimize(vbrt::format(c.round(2), "############0.00"));
}
BENCHMARK(BM_FormatAmount);

void BM_FormatCode(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(vbrt::format(int32_t{125}, "00000000"));
}
BENCHMARK(BM_FormatCode);

void BM_FormatDate(benchmark::State& state) {
    const vbrt::DateTime d = vbrt::makeDate(2013, 3, 15, 14, 5, 9);
    for (auto _ : state) benchmark::DoNotOptimize(vbrt::format(d, "dd/mm/yyyy hh:mm:ss"));
}
BENCHMARK(BM_FormatDate);

void BM_CdateText(benchmark::State& state) {
    vbrt::ScopedLocale l(kComma);
    for (auto _ : state) benchmark::DoNotOptimize(vbrt::cdate("15/03/2013 14:05:09"));
}
BENCHMARK(BM_CdateText);

void BM_VariantCompare(benchmark::State& state) {
    const std::vector<vbrt::Variant> values = {vbrt::Variant(12), vbrt::Variant(12.5), vbrt::Variant("12"),
                                               vbrt::Variant(vbrt::Currency::fromTicks(125000)),
                                               vbrt::Variant::null()};
    std::size_t i = 0;
    for (auto _ : state) {
        // i cycles through the five values, pairing each with the next one. For example, at i = 4
        // it compares the null with Variant(12).
        const auto& a = values[i % values.size()];
        const auto& b = values[(i + 1) % values.size()];
        benchmark::DoNotOptimize(vbrt::compare(a, vbrt::CmpOp::Lt, b));
        ++i;
    }
}
BENCHMARK(BM_VariantCompare);

void BM_VariantCompareText(benchmark::State& state) {
    // The two texts differ only in letter case, accented letters included, and are compared for
    // equality under Compare::Text.
    const vbrt::Variant a("Descripción del artículo"), b("DESCRIPCIÓN DEL ARTÍCULO");
    for (auto _ : state) benchmark::DoNotOptimize(vbrt::compare(a, vbrt::CmpOp::Eq, b, vbrt::Compare::Text));
}
BENCHMARK(BM_VariantCompareText);

void BM_VariantSumOfAmounts(benchmark::State& state) {
    const vbrt::Variant price(vbrt::Currency::fromTicks(15000));
    for (auto _ : state) {
        // The total starts as a default Variant, so the first add combines it with a Currency. The
        // next 99 adds sum two amounts.
        vbrt::Variant total;
        for (int k = 0; k < 100; ++k) total = vbrt::add(total, price);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_VariantSumOfAmounts);

}  // namespace

int main(int argc, char** argv) {
    benchsupport::corre(argc, argv);
    // The exit status is whatever benchsupport::salida returns once corre has been given the
    // arguments.
    return benchsupport::salida();
}
