// Single-query latency of the Tien Len and Sam hint engines.
//
// Each benchmark runs one kind of query (the fold check, the proposal with
// no pick, the proposal completing one picked card) against one kind of
// table combination, over a fixed set of hands: random 13-card hands, or the
// worst cases for the subset searches (a long straight, many pairs, bombs
// with pairs). Every query is timed on its own, 20 times: a query's cost is
// its fastest run, and the counters give the median and the worst of those
// costs in microseconds, the slowest single run (interruptions included), and
// the heap allocations per query counted by the operator new below (a
// proposal allocates its result list, nothing else should).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "domain/cards/CardMask.h"
#include "domain/cards/CardUtil.h"
#include "games/tienlen_sam/rules/CardsOutSet.h"
#include "games/tienlen_sam/rules/SamCardsOutSet.h"
#include "games/tienlen_sam/rules/SamSuggestion.h"
#include "games/tienlen_sam/rules/TLMNSuggestion.h"
#include "games/tienlen_sam/TienLenSamQueries.h"

namespace {
std::atomic<long long> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}

namespace {

using Orvane::Core::Model::Card;
using Orvane::Core::Model::CardList;
using Orvane::Core::Model::CardMask;
using Orvane::Core::Model::Rank;
using Orvane::TLDL::Utils::CardsOutSet;
using Orvane::TLDL::Utils::TLMNSuggestion;
using Orvane::Utils::CardUtil;
using TL = Orvane::TLDL::Utils::CardsOutType;

using Orvane::Bench::TienLenSam::Generator;
using Orvane::Bench::TienLenSam::Query;

// Hands that make the subset searches work hardest.
std::vector<CardList> WorstHands() {
  const char* const texts[] = {
      "3♠ 4♦ 5♣ 6♥ 7♠ 8♦ 9♣ 10♥ J♠ Q♦ K♣ A♥ 2♠",   // the longest straight and a 2
      "3♠ 3♥ 4♠ 4♥ 5♠ 5♥ 6♠ 6♥ 7♠ 7♥ 8♠ 8♥ 9♠",    // six consecutive pairs
      "3♠ 3♥ 3♦ 4♠ 4♥ 4♦ 5♠ 5♥ 5♦ 6♠ 6♥ 6♦ 7♠",    // triples in a run
      "3♠ 3♣ 3♦ 3♥ 4♠ 4♥ 5♠ 5♥ 6♠ 6♥ 7♠ 7♥ 2♦",    // a quadruple below five pairs
      "5♠ 5♥ 6♠ 6♥ 7♠ 7♥ 9♠ 9♥ 10♠ 10♥ J♠ J♥ 2♥",  // two runs of pairs
      "9♠ 9♣ 9♦ 9♥ 10♠ 10♥ J♠ J♥ Q♠ Q♥ K♠ 2♣ 2♦",  // a bomb, pairs and two 2s
  };
  std::vector<CardList> hands;
  for (const char* text : texts) hands.push_back(CardUtil::makeCards(text));
  return hands;
}

enum class Kind { TLFold, TLBest, TLBestPick, SamFold, SamBest };

std::vector<Query> MakeQueries(TL type, bool worst, bool pick) {
  Generator generator(static_cast<std::uint32_t>(1000 + static_cast<int>(type) * 7 + (worst ? 1 : 0)));
  const std::vector<CardList> worstHands = WorstHands();
  std::vector<Query> queries;
  for (int attempt = 0; attempt < 20000 && queries.size() < 400; ++attempt) {
    CardList hand =
        worst ? worstHands[static_cast<std::size_t>(attempt) % worstHands.size()] : generator.RandomHand();
    CardList challenge = generator.Combination(type, hand);
    if (challenge.empty()) continue;
    CardList picks = pick ? generator.OnePick(hand) : CardList{};
    std::shuffle(hand.begin(), hand.end(), std::mt19937(static_cast<std::uint32_t>(attempt)));
    queries.push_back({std::move(hand), std::move(challenge), std::move(picks)});
  }
  return queries;
}

void RunQueries(benchmark::State& state, Kind kind, const std::vector<Query>& queries) {
  // The fastest of the runs of each query is its own cost; the slowest run
  // of all also holds the machine's interruptions (other work, timer ticks).
  std::vector<double> fastest(queries.size(), 1e300);
  double slowestRun = 0;
  std::vector<CardList> hands;
  hands.reserve(queries.size());
  for (const Query& query : queries) hands.push_back(query.hand);
  long long allocations = 0;
  long long queriesRun = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < queries.size(); ++i) {
      const Query& query = queries[i];
      CardList& hand = hands[i];
      const long long before = gAllocations.load(std::memory_order_relaxed);
      const auto start = std::chrono::steady_clock::now();
      switch (kind) {
        case Kind::TLFold:
          benchmark::DoNotOptimize(TLMNSuggestion::IsFold(hand, query.challenge));
          break;
        case Kind::TLBest:
        case Kind::TLBestPick:
          benchmark::DoNotOptimize(TLMNSuggestion::best(hand, query.challenge, query.picks));
          break;
        case Kind::SamFold:
          benchmark::DoNotOptimize(Orvane::Sam::Utils::SamSuggestion::IsFold(hand, query.challenge));
          break;
        case Kind::SamBest:
          benchmark::DoNotOptimize(
              Orvane::Sam::Utils::SamSuggestion::best(hand, query.challenge, query.picks));
          break;
      }
      const auto stop = std::chrono::steady_clock::now();
      allocations += gAllocations.load(std::memory_order_relaxed) - before;
      ++queriesRun;
      const double micros = std::chrono::duration<double, std::micro>(stop - start).count();
      fastest[i] = std::min(fastest[i], micros);
      slowestRun = std::max(slowestRun, micros);
    }
  }
  std::sort(fastest.begin(), fastest.end());
  state.counters["queries"] = static_cast<double>(queries.size());
  state.counters["median_us"] = fastest.empty() ? 0 : fastest[fastest.size() / 2];
  state.counters["worst_us"] = fastest.empty() ? 0 : fastest.back();
  state.counters["slowest_run_us"] = slowestRun;
  state.counters["allocs_per_query"] =
      queriesRun == 0 ? 0 : static_cast<double>(allocations) / static_cast<double>(queriesRun);
}

// Sam tables: the same generator gives Tien Len shapes, which Sam reads as
// singles, 2s, pairs, triples, quadruples and straights.
const TL kTienLenTables[] = {TL::SINGLE,
                             TL::HEO,
                             TL::COUPLE,
                             TL::COUPLE_HEO,
                             TL::TRIPLE,
                             TL::QUADRO,
                             TL::STRAIGHT,
                             TL::THREE_STRAIGHT_COUPLE,
                             TL::FOUR_STRAIGHT_COUPLE,
                             TL::FIVE_STRAIGHT_COUPLE};
const TL kSamTables[] = {TL::SINGLE, TL::HEO, TL::COUPLE, TL::TRIPLE, TL::QUADRO, TL::STRAIGHT};

int Register() {
  const struct {
    Kind kind;
    const char* name;
    bool sam;
    bool pick;
  } kinds[] = {{Kind::TLFold, "TienLenIsFold", false, false},
               {Kind::TLBest, "TienLenBest", false, false},
               {Kind::TLBestPick, "TienLenBestOnePick", false, true},
               {Kind::SamFold, "SamIsFold", true, false},
               {Kind::SamBest, "SamBest", true, false}};
  for (const auto& kind : kinds) {
    for (bool worst : {false, true}) {
      const auto& tables = kind.sam ? std::vector<TL>(std::begin(kSamTables), std::end(kSamTables))
                                    : std::vector<TL>(std::begin(kTienLenTables), std::end(kTienLenTables));
      for (TL table : tables) {
        const std::string name = std::string(kind.name) + "/" + Orvane::TLDL::Utils::ToName(table) + "/" +
                                 (worst ? "worst_hands" : "random_hands");
        const Kind queryKind = kind.kind;
        const bool pick = kind.pick;
        benchmark::RegisterBenchmark(name.c_str(),
                                     [queryKind, table, worst, pick](benchmark::State& state) {
                                       const std::vector<Query> queries = MakeQueries(table, worst, pick);
                                       RunQueries(state, queryKind, queries);
                                     })
            ->Iterations(20)
            ->Unit(benchmark::kMicrosecond);
      }
    }
  }
  return 0;
}

const int kRegistered = Register();

}  // namespace
