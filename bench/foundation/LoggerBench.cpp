#include <benchmark/benchmark.h>

#include "foundation/logging/Logger.h"

static void BM_StartColor(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Orvane::Logger::StartColor(Orvane::ELogColor::CYAN));
}
BENCHMARK(BM_StartColor);
