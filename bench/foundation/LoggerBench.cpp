#include <benchmark/benchmark.h>

#include <memory>

#include "foundation/logging/Logger.h"
#include "foundation/settings/FoundationSettings.h"
#include "foundation/threading/GameClock.h"
#include "foundation/threading/MainThreadRunner.h"

namespace {

static void BM_StartColor(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Orvane::Logger::StartColor(Orvane::ELogColor::CYAN));
}
BENCHMARK(BM_StartColor);

// What a log line costs when the settings print nothing (a release build).
void BM_LogWhileNotDebug(benchmark::State& state) {
  auto settings = std::make_shared<Orvane::Utils::PlainSettings>(Orvane::Utils::FoundationConfig{},
                                                                 [](std::string_view) {});
  settings->SetIsDebug(false);
  Orvane::Utils::FoundationSettings::Install(settings);
  for (auto _ : state) Orvane::Logger::Log("Player {0} has {1:N0} gold", {"Lan", 1'234'567});
  Orvane::Utils::FoundationSettings::Install(nullptr);
}
BENCHMARK(BM_LogWhileNotDebug);

// Formatting and handing the line to a sink that drops it.
void BM_LogToASink(benchmark::State& state) {
  auto settings = std::make_shared<Orvane::Utils::PlainSettings>(
      Orvane::Utils::FoundationConfig{},
      [](std::string_view line) { benchmark::DoNotOptimize(line.data()); });
  Orvane::Utils::FoundationSettings::Install(settings);
  for (auto _ : state) Orvane::Logger::Log("Player {0} has {1:N0} gold", {"Lan", 1'234'567});
  Orvane::Utils::FoundationSettings::Install(nullptr);
}
BENCHMARK(BM_LogToASink);

// One frame of the main-thread queue with `range(0)` actions queued.
void BM_MainThreadFrame(benchmark::State& state) {
  auto clock = std::make_shared<Orvane::Utils::Threading::ManualGameClock>();
  Orvane::Utils::Threading::MainThreadRunner runner(clock);
  int counter = 0;
  for (auto _ : state) {
    for (int i = 0; i < state.range(0); ++i) runner.Enqueue([&counter] { ++counter; });
    runner.Update();
  }
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_MainThreadFrame)->Arg(0)->Arg(10)->Arg(100);

}  // namespace
