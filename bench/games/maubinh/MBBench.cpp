// Mau Binh: classifying the three rows of random thirteen-card hands, the
// fouled test, and the instant-win test; "allocs" counts the heap
// allocations of one query. One row is measured with the classifier and with
// the plain one written as the rules read (..._Plain), and the ratio printed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "domain/cards/CardUtil.h"
#include "games/AllocationCounter.h"
#include "games/maubinh/rules/MBComparators.h"
#include "games/maubinh/rules/MBPlainTypeResolver.h"
#include "games/maubinh/rules/MBToiTrangResolver.h"
#include "games/maubinh/rules/MBTypeResolver.h"
#include "games/maubinh/rules/MBUtil.h"

namespace Orvane::MB::Utils {
namespace {

std::vector<CardList> RandomHands(std::size_t count) {
  std::mt19937 random(13);
  std::vector<CardList> hands;
  CardList deck(Card::cards.begin(), Card::cards.end());
  for (std::size_t i = 0; i < count; ++i) {
    std::shuffle(deck.begin(), deck.end(), random);
    hands.emplace_back(deck.begin(), deck.begin() + 13);
  }
  return hands;
}

// Hands that reach the last tests of the instant-win chain, and rows of
// every type.
std::vector<CardList> BuiltHands() {
  using Orvane::Utils::CardUtil;
  return {
      CardUtil::makeCards("9♠ 10♥ J♦ Q♣ K♠ 3♥ 4♠ 5♦ 6♣ 7♥ A♦ 2♣ 3♠"),  // three straights
      CardUtil::makeCards("5♠ 5♥ 5♦ 9♠ 9♥ 9♦ 2♣ 2♠ J♥ J♣ K♦ K♠ 3♥"),  // two threes, three pairs
      CardUtil::makeCards("2♥ 4♥ 6♥ 8♥ 10♥ 3♠ 5♠ 7♠ 9♠ J♠ 2♦ 4♦ K♦"),  // three flushes
      CardUtil::makeCards("7♠ 7♥ 7♦ 7♣ K♠ J♠ 5♥ J♦ 5♣ J♥ A♥ 9♦ 9♣"),  // four, full house, pair
  };
}

// The next item is chosen by a compare, not a division: a division costs as
// much as a third of one row's classification.
template <class Item, class F>
void Measure(benchmark::State& state, const std::vector<Item>& items, F&& query) {
  for (const Item& item : items) query(item);
  std::size_t next = 0;
  const std::uint64_t before = Bench::AllocationCount();
  for (auto _ : state) {
    query(items[next]);
    if (++next == items.size()) next = 0;
  }
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(Bench::AllocationCount() - before),
                                                benchmark::Counter::kAvgIterations);
}

void ClassifyAndFoul(const CardList& hand) {
  const auto rows = MBUtil::ResolveRows(hand);
  benchmark::DoNotOptimize(rows);
  benchmark::DoNotOptimize(MBBinhLungChecker::IsBingLung((*rows)[0], (*rows)[1], (*rows)[2]));
}

void InstantWin(const CardList& hand) { benchmark::DoNotOptimize(MBToiTrangResolver::ResolveToiTrangType(hand)); }

void BM_RowsAndFoulRandom(benchmark::State& state) {
  static const auto hands = RandomHands(1024);
  Measure(state, hands, ClassifyAndFoul);
}
void BM_RowsAndFoulBuilt(benchmark::State& state) {
  static const auto hands = BuiltHands();
  Measure(state, hands, ClassifyAndFoul);
}
// Rows of five or of three (the argument): the last cards of random
// hands.
template <class Resolver>
void OneRow(benchmark::State& state) {
  static const auto hands = RandomHands(1024);
  const Resolver resolver;
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  std::vector<std::span<const Card* const>> rows;
  for (const CardList& hand : hands) rows.push_back(std::span<const Card* const>(hand).last(size));
  Measure(state, rows, [&](std::span<const Card* const> row) { benchmark::DoNotOptimize(resolver.resolveType(row)); });
}
void BM_OneRow(benchmark::State& state) { OneRow<MBTypeResolver>(state); }
void BM_OneRow_Plain(benchmark::State& state) { OneRow<MBPlainTypeResolver>(state); }
void BM_InstantWinRandom(benchmark::State& state) {
  static const auto hands = RandomHands(1024);
  Measure(state, hands, InstantWin);
}
void BM_InstantWinBuilt(benchmark::State& state) {
  static const auto hands = BuiltHands();
  Measure(state, hands, InstantWin);
}

BENCHMARK(BM_OneRow)->Arg(5)->Arg(3);
BENCHMARK(BM_OneRow_Plain)->Arg(5)->Arg(3);
BENCHMARK(BM_RowsAndFoulRandom);
BENCHMARK(BM_RowsAndFoulBuilt);
BENCHMARK(BM_InstantWinRandom);
BENCHMARK(BM_InstantWinBuilt);

}  // namespace
}  // namespace Orvane::MB::Utils
