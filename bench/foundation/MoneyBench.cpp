#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "foundation/util/CompositeFormat.h"
#include "foundation/util/Convert.h"
#include "foundation/util/NumberFormat.h"

namespace {

// A spread of gold figures: small, grouped and in millions.
constexpr std::array<std::int64_t, 8> kGold = {0,       7,         950,        12'500,
                                               999'999, 1'234'567, 25'500'000, 9'876'543'210};

void BM_FormatMoney(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Orvane::Util::Convert::FormatMoney(kGold[i++ % kGold.size()]));
  }
}
BENCHMARK(BM_FormatMoney);

void BM_ConvertShortcutMoney(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Orvane::Util::Convert::ConvertShortcutMoney(kGold[i++ % kGold.size()]));
  }
}
BENCHMARK(BM_ConvertShortcutMoney);

void BM_ConvertShortcutMoneyFromText(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Orvane::Util::Convert::ConvertShortcutMoney("1234567"));
}
BENCHMARK(BM_ConvertShortcutMoneyFromText);

void BM_NumberFormatCustom(benchmark::State& state) {
  std::string out;
  for (auto _ : state) {
    out.clear();
    Orvane::Utils::NumberFormat::Append(out, std::int64_t{1'234'567}, "0,0.##");
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_NumberFormatCustom);

void BM_NumberFormatFloat(benchmark::State& state) {
  std::string out;
  for (auto _ : state) {
    out.clear();
    Orvane::Utils::NumberFormat::Append(out, 12.345678f, "0.##");
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_NumberFormatFloat);

void BM_CompositeFormat(benchmark::State& state) {
  const std::string name = "Nguy\xE1\xBB\x85n V\xC4\x83n A";
  for (auto _ : state) {
    benchmark::DoNotOptimize(Orvane::Utils::StringFormat("Player {0} has {1:N0} gold", {name, 1'234'567}));
  }
}
BENCHMARK(BM_CompositeFormat);

void BM_CompositeFormatMixed(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        Orvane::Utils::StringFormat("{0,-8}|{1:0,0.##}|{2:F2}|{3}", {"room", 5, 1.005, true}));
  }
}
BENCHMARK(BM_CompositeFormatMixed);

}  // namespace
