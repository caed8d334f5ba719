// Lieng hand classification and comparison, and Ba Cay points, over random
// three-card hands; "allocs" counts the heap allocations of one query.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "games/AllocationCounter.h"
#include "games/lieng_bacay/rules/BaCayCardResolver.h"
#include "games/lieng_bacay/rules/LiengCardsResolver.h"
#include "games/lieng_bacay/rules/LiengComparators.h"

namespace Orvane::Lieng::Utils {
namespace {

using Core::Model::CardList;

std::vector<CardList> RandomHands(std::size_t count) {
  std::mt19937 random(3);
  std::vector<CardList> hands;
  CardList deck(Card::cards.begin(), Card::cards.end());
  for (std::size_t i = 0; i < count; ++i) {
    std::shuffle(deck.begin(), deck.end(), random);
    hands.emplace_back(deck.begin(), deck.begin() + 3);
  }
  return hands;
}

template <class F>
void Measure(benchmark::State& state, F&& query) {
  static const auto hands = RandomHands(1024);
  std::size_t next = 0;
  const std::uint64_t before = Bench::AllocationCount();
  for (auto _ : state) {
    query(hands[next], hands[(next + 1) % hands.size()]);
    next = (next + 1) % hands.size();
  }
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(Bench::AllocationCount() - before),
                                                benchmark::Counter::kAvgIterations);
}

void BM_LiengResolve(benchmark::State& state) {
  const LiengCardsResolver resolver;
  Measure(state, [&](const CardList& hand, const CardList&) { benchmark::DoNotOptimize(resolver.resolve(hand)); });
}

void BM_LiengResolveAndCompare(benchmark::State& state) {
  const LiengCardsResolver resolver;
  Measure(state, [&](const CardList& a, const CardList& b) {
    benchmark::DoNotOptimize(LiengCardsComparator::Compare(*resolver.resolve(a), *resolver.resolve(b)));
  });
}

void BM_BaCayMark(benchmark::State& state) {
  Measure(state, [](const CardList& hand, const CardList&) {
    benchmark::DoNotOptimize(BaCay::Utils::BaCayCardResolver::mark(hand));
  });
}

BENCHMARK(BM_LiengResolve);
BENCHMARK(BM_LiengResolveAndCompare);
BENCHMARK(BM_BaCayMark);

}  // namespace
}  // namespace Orvane::Lieng::Utils
