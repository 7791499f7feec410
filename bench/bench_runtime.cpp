#include <benchmark/benchmark.h>

#include "platform/runtime/version.h"

static void BM_Version(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(vbrt::appVersion());
}
BENCHMARK(BM_Version);
BENCHMARK_MAIN();
