// getCombinationsFor over a 13-card hand: one benchmark per subset size, and
// one that makes the subsets of every size in turn (what a full suggestion
// search could ask for at most).

#include <benchmark/benchmark.h>

#include "domain/cards/Card.h"
#include "foundation/util/ListUtil.h"

namespace {

using Orvane::Core::Model::Card;
using Orvane::Core::Model::CardList;
using Orvane::Utils::ListUtil;

CardList Hand13() {
  CardList hand;
  for (int k = 0; k < 52; k += 4) hand.push_back(Card::cards[static_cast<std::size_t>(k)]);
  return hand;
}

void BM_GetCombinationsFor13(benchmark::State& state) {
  const CardList hand = Hand13();
  const int k = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto subsets = ListUtil::getCombinationsFor(hand, k);
    benchmark::DoNotOptimize(subsets.data());
  }
}
BENCHMARK(BM_GetCombinationsFor13)->DenseRange(0, 13)->Unit(benchmark::kMicrosecond);

void BM_GetCombinationsFor13EveryK(benchmark::State& state) {
  const CardList hand = Hand13();
  for (auto _ : state) {
    std::size_t total = 0;
    for (int k = 0; k <= 13; ++k) total += ListUtil::getCombinationsFor(hand, k).size();
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_GetCombinationsFor13EveryK)->Unit(benchmark::kMicrosecond);

// The allocation-free enumeration the rules engines use.
void BM_ForEachCombinationIndex13EveryK(benchmark::State& state) {
  for (auto _ : state) {
    int sum = 0;
    for (int k = 0; k <= 13; ++k) {
      ListUtil::ForEachCombinationIndex(13, k, [&sum](std::span<const int> indices) {
        sum += indices.empty() ? 0 : indices.back();
        return true;
      });
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ForEachCombinationIndex13EveryK)->Unit(benchmark::kMicrosecond);

}  // namespace
