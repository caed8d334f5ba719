// The Phom meld search: the arrangement of random and worst-case hands of 10
// and 11 cards, and the take-discard check. Besides the time, each benchmark
// reports the heap allocations of one query ("allocs"), whose only source
// should be the returned lists.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <random>

#include "domain/cards/CardUtil.h"
#include "games/AllocationCounter.h"
#include "games/phom/rules/PhomArrangement.h"
#include "games/phom/rules/PhomSolution.h"
#include "games/phom/rules/PhomTypeSet.h"

namespace Orvane::Phom::Utils {
namespace {

using Orvane::Utils::CardUtil;

struct Query {
  CardList hand;
  CardList taken;
};

// Hands dense in melds: most cards from a few ranks of a few suits.
CardList DenseHand(std::mt19937& random, std::size_t count, const CardList& exclude = {}) {
  std::uniform_int_distribution<int> low(1, 8), width(4, 7), suits(2, 4), one(0, 9);
  const int l = low(random), w = width(random), s = suits(random);
  CardList pool;
  for (const Card* card : Card::cards) {
    const int order = PhomCardRankTranslator::getRankOrder(card);
    const bool dense = order >= l && order < l + w && card->suit->index() < s;
    if ((dense || one(random) == 0) && std::find(exclude.begin(), exclude.end(), card) == exclude.end()) {
      pool.push_back(card);
    }
  }
  std::shuffle(pool.begin(), pool.end(), random);
  pool.resize(std::min(count, pool.size()));
  return pool;
}

CardList RandomHand(std::mt19937& random, std::size_t count) {
  CardList deck(Card::cards.begin(), Card::cards.end());
  std::shuffle(deck.begin(), deck.end(), random);
  deck.resize(count);
  return deck;
}

std::vector<CardList> RunQuery(const Query& query) {
  CardList cards = query.hand;
  if (query.taken.empty()) return PhomArrangement::OrderCards(cards);
  return PhomArrangement::TakenCards(cards, query.taken);
}

// How many combinations the plain reading of the rules builds for a query:
// every candidate the search has to weigh. The hands with the most are its
// worst cases; counting them picks the same hands on every machine and
// under any load, unlike timing.
std::size_t Combinations(const Query& query) {
  CardList cards = query.hand;
  cards.insert(cards.end(), query.taken.begin(), query.taken.end());
  const PhomContainAtMaxOneTakenCardPredicate oneTaken(query.taken);
  const AllTakenCardHasPhomSolutionPredicate everyTaken(query.taken);
  return PhomTypeSet::BuildAllPossibleCombinePhoms(cards, query.taken, oneTaken, everyTaken).combinations.size();
}

// The dense hands with the most combinations, as the worst cases to measure.
std::vector<Query> Worst(std::vector<Query> queries, std::size_t keep) {
  std::vector<std::pair<std::size_t, std::size_t>> counted;
  for (std::size_t i = 0; i < queries.size(); ++i) counted.emplace_back(Combinations(queries[i]), i);
  // Most combinations first; among equals the earlier hand, so the pick is stable.
  std::stable_sort(counted.begin(), counted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<Query> worst;
  for (std::size_t i = 0; i < keep && i < counted.size(); ++i) worst.push_back(queries[counted[i].second]);
  return worst;
}

std::vector<Query> Queries(int kind, std::size_t handSize) {
  std::mt19937 random(static_cast<std::uint32_t>(kind * 100 + handSize));
  std::vector<Query> queries;
  switch (kind) {
    case 0:  // random deals, no taken cards
      for (int i = 0; i < 512; ++i) queries.push_back({RandomHand(random, handSize), {}});
      break;
    case 1:  // the dense hands with the most combinations to weigh
      for (int i = 0; i < 20000; ++i) queries.push_back({DenseHand(random, handSize), {}});
      queries = Worst(std::move(queries), 8);
      break;
    case 2:  // take checks on dense hands: the discard, and up to two earlier taken cards
      for (int i = 0; i < 512; ++i) {
        const CardList hand = DenseHand(random, handSize - 1);
        queries.push_back({hand, DenseHand(random, std::uniform_int_distribution<std::size_t>(1, 3)(random), hand)});
      }
      break;
    case 3:  // the take checks with the most combinations to weigh
      for (int i = 0; i < 20000; ++i) {
        const CardList hand = DenseHand(random, handSize - 1);
        queries.push_back({hand, DenseHand(random, std::uniform_int_distribution<std::size_t>(1, 3)(random), hand)});
      }
      queries = Worst(std::move(queries), 8);
      break;
  }
  return queries;
}

void Measure(benchmark::State& state, const std::vector<Query>& queries) {
  std::size_t next = 0;
  for (const Query& query : queries) benchmark::DoNotOptimize(RunQuery(query));  // warm the search buffers
  const std::uint64_t before = Bench::AllocationCount();
  for (auto _ : state) {
    benchmark::DoNotOptimize(RunQuery(queries[next]));
    next = (next + 1) % queries.size();
  }
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(Bench::AllocationCount() - before),
                                                benchmark::Counter::kAvgIterations);
}

void BM_OrderCardsRandom(benchmark::State& state) {
  static const auto queries = Queries(0, static_cast<std::size_t>(state.range(0)));
  Measure(state, queries);
}
void BM_OrderCardsWorst(benchmark::State& state) {
  static std::map<std::int64_t, std::vector<Query>> cache;
  auto& queries = cache[state.range(0)];
  if (queries.empty()) queries = Queries(1, static_cast<std::size_t>(state.range(0)));
  Measure(state, queries);
}
void BM_TakeCheckDense(benchmark::State& state) {
  static std::map<std::int64_t, std::vector<Query>> cache;
  auto& queries = cache[state.range(0)];
  if (queries.empty()) queries = Queries(2, static_cast<std::size_t>(state.range(0)));
  Measure(state, queries);
}
void BM_TakeCheckWorst(benchmark::State& state) {
  static std::map<std::int64_t, std::vector<Query>> cache;
  auto& queries = cache[state.range(0)];
  if (queries.empty()) queries = Queries(3, static_cast<std::size_t>(state.range(0)));
  Measure(state, queries);
}

// Built worst cases: long runs of one suit crossing sets, and one long run
// holding three taken cards (the run is split every way a taken card allows).
void BM_BuiltWorstCases(benchmark::State& state) {
  static const std::vector<Query> queries = {
      {CardUtil::makeCards("3♠ 4♠ 5♠ 6♠ 3♥ 4♥ 5♥ 6♥ 3♦ 4♦ 5♦"), {}},
      {CardUtil::makeCards("4♠ 5♠ 6♠ 7♠ 8♠ 6♥ 6♦ 7♥ 7♦ 5♣ 5♥"), {}},
      {CardUtil::makeCards("2♠ 3♠ 4♠ 5♠ 6♠ 7♠ 8♠ 9♠ 10♠ J♠"), CardUtil::makeCards("3♠ 7♠ Q♠")},
      {CardUtil::makeCards("4♠ 5♠ 6♠ 7♠ 8♠ 6♥ 6♦ 7♥ 7♦ 5♣"), CardUtil::makeCards("5♥ 6♠ 7♣")},
  };
  Measure(state, queries);
}

// The search alone (PhomTypeSet::Best), on the worst arrangement and take
// queries: once warm it allocates only the vector it returns.
void BM_SearchOnlyWorst(benchmark::State& state) {
  static const auto queries = [] {
    std::vector<Query> all = Queries(1, 11);
    for (const auto& q : Queries(3, 11)) all.push_back(q);
    return all;
  }();
  std::vector<CardList> cards;
  for (const Query& q : queries) {
    CardList all = q.hand;
    all.insert(all.end(), q.taken.begin(), q.taken.end());
    cards.push_back(std::move(all));
  }
  std::vector<PhomContainAtMaxOneTakenCardPredicate> oneTaken;
  std::vector<AllTakenCardHasPhomSolutionPredicate> everyTaken;
  for (const Query& q : queries) {
    oneTaken.emplace_back(q.taken);
    everyTaken.emplace_back(q.taken);
  }
  for (std::size_t i = 0; i < queries.size(); ++i) {
    benchmark::DoNotOptimize(PhomTypeSet::Best(cards[i], queries[i].taken, oneTaken[i], everyTaken[i]));
  }
  std::size_t next = 0;
  const std::uint64_t before = Bench::AllocationCount();
  for (auto _ : state) {
    benchmark::DoNotOptimize(PhomTypeSet::Best(cards[next], queries[next].taken, oneTaken[next], everyTaken[next]));
    next = (next + 1) % queries.size();
  }
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(Bench::AllocationCount() - before),
                                                benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SearchOnlyWorst);

// The same queries through the plain reading of the rules: every candidate
// combination built, scored and stably sorted. The baseline the search is
// measured against (and checked against in the tests); the ratio is printed.
void BM_SearchOnlyWorst_Plain(benchmark::State& state) {
  static const auto queries = [] {
    std::vector<Query> all = Queries(1, 11);
    for (const auto& q : Queries(3, 11)) all.push_back(q);
    return all;
  }();
  std::size_t next = 0;
  const std::uint64_t before = Bench::AllocationCount();
  for (auto _ : state) {
    const Query& q = queries[next];
    CardList cards = q.hand;
    cards.insert(cards.end(), q.taken.begin(), q.taken.end());
    const PhomContainAtMaxOneTakenCardPredicate oneTaken(q.taken);
    const AllTakenCardHasPhomSolutionPredicate everyTaken(q.taken);
    const PhomCandidates candidates = PhomTypeSet::BuildAllPossibleCombinePhoms(cards, q.taken, oneTaken, everyTaken);
    std::vector<PhomSolution> solutions;
    for (const PhomCombination& combination : candidates.combinations) {
      PhomSolution solution(combination);
      if (solution.hasNoIntersec()) solutions.push_back(std::move(solution));
    }
    std::stable_sort(solutions.begin(), solutions.end(), PhomSolution::RanksBefore);
    benchmark::DoNotOptimize(solutions);
    next = (next + 1) % queries.size();
  }
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(Bench::AllocationCount() - before),
                                                benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SearchOnlyWorst_Plain);

BENCHMARK(BM_OrderCardsRandom)->Arg(10)->Arg(11);
BENCHMARK(BM_OrderCardsWorst)->Arg(10)->Arg(11);
BENCHMARK(BM_TakeCheckDense)->Arg(10)->Arg(11);
BENCHMARK(BM_TakeCheckWorst)->Arg(10)->Arg(11);
BENCHMARK(BM_BuiltWorstCases);

// The query with the most combinations, run alone and repeatedly.
void BM_SlowestSingleQuery(benchmark::State& state) {
  static const Query query = [] {
    std::vector<Query> all;
    for (const auto& q : Queries(1, 11)) all.push_back(q);
    for (const auto& q : Queries(3, 11)) all.push_back(q);
    return Worst(all, 1).front();
  }();
  state.SetLabel(CardUtil::ToString(query.hand) + " + " + CardUtil::ToString(query.taken));
  Measure(state, {query});
}
BENCHMARK(BM_SlowestSingleQuery);

}  // namespace
}  // namespace Orvane::Phom::Utils
