// The Tien Len and Sam rules engines against their plain versions written as
// the rules read (the ..._Plain benchmarks), on the very same queries; the
// ratio of each pair is printed after the table.
//
// The queries of each table type are the hands that make the plain reading
// list the most subsets, picked by counting those subsets over many random
// and pair-dense deals (a count, not a timing: the same hands on every
// machine and under any load). "allocs" counts the heap allocations of one
// query.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "games/AllocationCounter.h"
#include "games/tienlen_sam/TienLenSamQueries.h"
#include "games/tienlen_sam/rules/CardsOutSet.h"
#include "games/tienlen_sam/rules/SamCardsOutSet.h"
#include "games/tienlen_sam/rules/SamPlainSuggestion.h"
#include "games/tienlen_sam/rules/SamSuggestion.h"
#include "games/tienlen_sam/rules/TLMNPlainSuggestion.h"
#include "games/tienlen_sam/rules/TLMNSuggestion.h"

namespace Orvane::Bench::TienLenSam {
namespace {

using Sam::Utils::SamPlainSuggestion;
using Sam::Utils::SamSuggestion;
using TLDL::Utils::CardsOutSet;
using TLDL::Utils::TLMNPlainSuggestion;
using TLDL::Utils::TLMNSuggestion;

std::size_t Binomial(std::size_t n, std::size_t k) {
  if (k > n) return 0;
  std::size_t result = 1;
  for (std::size_t i = 1; i <= k; ++i) result = result * (n - k + i) / i;
  return result;
}
std::size_t Windows(std::size_t n, std::size_t k) { return n < k ? 0 : n - k + 1; }

// How many subsets the plain Tien Len search lists for a query: the subsets
// of the challenge's size from its pool, then those of every stronger type
// it goes on to (against a single 2, every cutting type, as if none stopped
// the search early).
std::size_t TienLenSubsets(const Query& query) {
  const TL target = CardsOutSet::type(query.challenge);
  if (target == TL::UNCATEGORIZED) return 0;
  CardList hand = query.hand;
  const CardList same = CardsOutSet::FindSameRankInHand(hand);
  CardList thinned = same;
  TLMNSuggestion::_FilterCard(thinned);
  if (target == TL::HEO) {
    return hand.size() + Windows(same.size(), 4) + Binomial(thinned.size(), 10) + Binomial(thinned.size(), 8) +
           Binomial(thinned.size(), 6);
  }
  const auto& couples = CardsOutSet::CARDS_OUT_TYPES_COUPLE;
  const bool pooled = std::find(couples.begin(), couples.end(), target) != couples.end();
  const std::size_t pool = pooled ? same.size() : hand.size();
  const std::size_t n = query.challenge.size();
  std::size_t subsets = target == TL::QUADRO ? Windows(pool, n) : Binomial(pool, n);
  if (target == TL::COUPLE_HEO || target == TL::THREE_STRAIGHT_COUPLE) subsets += Windows(pool, 4);
  if (target == TL::COUPLE_HEO || target == TL::THREE_STRAIGHT_COUPLE || target == TL::QUADRO) {
    subsets += Binomial(thinned.size(), 8) + Binomial(thinned.size(), 10);
  }
  return subsets;
}

// The plain Sam search lists every subset of the challenge's size (of four
// cards against a single 2).
std::size_t SamSubsets(const Query& query) {
  const auto table = Sam::Utils::SamCardsOutSet::Classify(query.challenge);
  if (table.type == Sam::Utils::SamCardsOutType::GABAGE) return 0;
  const std::size_t size = table.type == Sam::Utils::SamCardsOutType::HEO ? 4 : query.challenge.size();
  return Binomial(query.hand.size(), size);
}

// Thirteen cards crowded into a few ranks (2s among them now and then): the
// pair-run and bomb searches have the most to go through.
CardList DenseHand(Generator& generator) {
  const int low = generator.Uniform(0, 8);
  const int width = generator.Uniform(4, 7);
  CardList pool;
  for (const Card* card : Card::cards) {
    const int position = card->rank == Rank::DEUCE ? 12 : card->rank == Rank::ACE ? 11 : static_cast<int>(card->rank) - 2;
    if ((position >= low && position < low + width) || (position == 12 && generator.Uniform(0, 3) == 0)) {
      pool.push_back(card);
    }
  }
  CardList hand;
  while (hand.size() < 13 && !pool.empty()) {
    const auto at = static_cast<std::size_t>(generator.Uniform(0, static_cast<int>(pool.size()) - 1));
    hand.push_back(pool[at]);
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
  }
  return hand;
}

enum class Game { TienLen, Sam };

// The `keep` queries against a table of the type with the most subsets to
// list, among random and dense deals; among equals the earlier, so the pick
// is stable. With `random` the first random deals instead, unsorted.
std::vector<Query> Queries(Game game, TL type, bool random, std::size_t keep) {
  Generator generator(static_cast<std::uint32_t>(4000 + static_cast<int>(type) * 31 + (game == Game::Sam ? 7 : 0)));
  std::vector<std::pair<std::size_t, Query>> scored;
  for (int attempt = 0; attempt < 6000 && (!random || scored.size() < keep); ++attempt) {
    CardList hand = random || attempt % 2 == 0 ? generator.RandomHand() : DenseHand(generator);
    CardList challenge = generator.Combination(type, hand);
    if (challenge.empty()) continue;
    Query query{std::move(hand), std::move(challenge), {}};
    const std::size_t subsets = game == Game::TienLen ? TienLenSubsets(query) : SamSubsets(query);
    scored.emplace_back(subsets, std::move(query));
  }
  if (!random) {
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  }
  std::vector<Query> queries;
  for (std::size_t i = 0; i < keep && i < scored.size(); ++i) queries.push_back(scored[i].second);
  return queries;
}

const TL kTienLenTables[] = {TL::SINGLE,   TL::HEO,      TL::COUPLE,
                             TL::COUPLE_HEO, TL::TRIPLE, TL::QUADRO,
                             TL::STRAIGHT, TL::THREE_STRAIGHT_COUPLE, TL::FOUR_STRAIGHT_COUPLE,
                             TL::FIVE_STRAIGHT_COUPLE};
// The generator's Tien Len shapes, which Sam reads as its own types.
const TL kSamTables[] = {TL::SINGLE, TL::HEO, TL::COUPLE, TL::TRIPLE, TL::QUADRO, TL::STRAIGHT};

// Every table type's worst queries together, with one picked card each.
std::vector<Query> Mixed(Game game, bool random, bool pick) {
  std::vector<Query> all;
  const auto add = [&](TL type) {
    for (Query& query : Queries(game, type, random, 4)) all.push_back(std::move(query));
  };
  if (game == Game::TienLen) {
    for (TL type : kTienLenTables) add(type);
  } else {
    for (TL type : kSamTables) add(type);
  }
  if (pick) {
    Generator generator(99);
    for (Query& query : all) query.picks = generator.OnePick(query.hand);
  }
  return all;
}

enum class Ask { Best, IsFold, Beats };

// The play checked against the table: what the engine proposes, or else the
// first cards of the hand as many as the table's.
CardList PlayFor(Game game, const Query& query) {
  CardList hand = query.hand;
  CardList play = game == Game::TienLen ? TLMNSuggestion::best(hand, query.challenge, {})
                                        : SamSuggestion::best(hand, query.challenge, {});
  if (play.empty()) play.assign(query.hand.begin(), query.hand.begin() + std::min(query.hand.size(), query.challenge.size()));
  return play;
}

// The game and the question are template arguments, so the measured loop
// holds nothing but the query.
template <bool Plain, Game game, Ask ask>
void Run(benchmark::State& state, const std::vector<Query>& queries) {
  // Each query keeps its own hand: the searches sort it, and a sorted hand stays sorted.
  std::vector<CardList> hands;
  std::vector<CardList> plays;
  for (const Query& query : queries) {
    hands.push_back(query.hand);
    plays.push_back(PlayFor(game, query));
  }
  const auto one = [&](std::size_t i) {
    const Query& query = queries[i];
    CardList& hand = hands[i];
    if constexpr (game == Game::TienLen) {
      switch (ask) {
        case Ask::Best:
          benchmark::DoNotOptimize(Plain ? TLMNPlainSuggestion::best(hand, query.challenge, query.picks)
                                         : TLMNSuggestion::best(hand, query.challenge, query.picks));
          break;
        case Ask::IsFold:
          benchmark::DoNotOptimize(Plain ? TLMNPlainSuggestion::IsFold(hand, query.challenge)
                                         : TLMNSuggestion::IsFold(hand, query.challenge));
          break;
        case Ask::Beats:
          benchmark::DoNotOptimize(Plain ? TLMNPlainSuggestion::Beats(plays[i], query.challenge)
                                         : TLMNSuggestion::Beats(plays[i], query.challenge));
          break;
      }
    } else {
      switch (ask) {
        case Ask::Best:
          benchmark::DoNotOptimize(Plain ? SamPlainSuggestion::best(hand, query.challenge, query.picks)
                                         : SamSuggestion::best(hand, query.challenge, query.picks));
          break;
        case Ask::IsFold:
          benchmark::DoNotOptimize(Plain ? SamPlainSuggestion::IsFold(hand, query.challenge)
                                         : SamSuggestion::IsFold(hand, query.challenge));
          break;
        case Ask::Beats:
          benchmark::DoNotOptimize(Plain ? SamPlainSuggestion::Beats(plays[i], query.challenge)
                                         : SamSuggestion::Beats(plays[i], query.challenge));
          break;
      }
    }
  };
  for (std::size_t i = 0; i < queries.size(); ++i) one(i);  // warm up
  std::size_t next = 0;
  const std::uint64_t before = AllocationCount();
  for (auto _ : state) {
    one(next);
    if (++next == queries.size()) next = 0;
  }
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
  state.counters["queries"] = static_cast<double>(queries.size());
}

template <bool Plain>
void RunFor(benchmark::State& state, Game game, Ask ask, const std::vector<Query>& queries) {
  const bool tienLen = game == Game::TienLen;
  switch (ask) {
    case Ask::Best:
      return tienLen ? Run<Plain, Game::TienLen, Ask::Best>(state, queries)
                     : Run<Plain, Game::Sam, Ask::Best>(state, queries);
    case Ask::IsFold:
      return tienLen ? Run<Plain, Game::TienLen, Ask::IsFold>(state, queries)
                     : Run<Plain, Game::Sam, Ask::IsFold>(state, queries);
    case Ask::Beats:
      return tienLen ? Run<Plain, Game::TienLen, Ask::Beats>(state, queries)
                     : Run<Plain, Game::Sam, Ask::Beats>(state, queries);
  }
}

// Registers the engine and its plain version on the same queries, made once.
void RegisterPair(const std::string& base, const std::string& rest, Game game, Ask ask,
                  std::vector<Query> (*make)(Game, TL, bool), TL type, bool flag) {
  static std::map<std::string, std::vector<Query>> made;
  std::string key = base;
  key.append(rest);
  std::string plainName = base;
  plainName.append("_Plain").append(rest);
  const auto queries = [key, make, game, type, flag]() -> const std::vector<Query>& {
    auto& slot = made[key];
    if (slot.empty()) slot = make(game, type, flag);
    return slot;
  };
  benchmark::RegisterBenchmark(key.c_str(), [queries, game, ask](benchmark::State& state) {
    RunFor<false>(state, game, ask, queries());
  })->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark(plainName.c_str(), [queries, game, ask](benchmark::State& state) {
    RunFor<true>(state, game, ask, queries());
  })->Unit(benchmark::kMicrosecond);
}

std::vector<Query> WorstOfType(Game game, TL type, bool) { return Queries(game, type, false, 16); }
std::vector<Query> MixedWorst(Game game, TL, bool pick) { return Mixed(game, false, pick); }
std::vector<Query> MixedRandom(Game game, TL, bool) { return Mixed(game, true, false); }

// "/<TYPE>/worst", built by appending (GCC 12 warns falsely on the operator+ chain).
std::string WorstName(TL type) {
  std::string name = "/";
  name.append(TLDL::Utils::ToName(type)).append("/worst");
  return name;
}

int Register() {
  for (TL type : kTienLenTables) {
    RegisterPair("BM_TienLenBest", WorstName(type), Game::TienLen, Ask::Best, WorstOfType,
                 type, false);
  }
  RegisterPair("BM_TienLenBestOnePick", "/all_tables/worst", Game::TienLen, Ask::Best, MixedWorst, TL::SINGLE, true);
  RegisterPair("BM_TienLenIsFold", "/all_tables/worst", Game::TienLen, Ask::IsFold, MixedWorst, TL::SINGLE, false);
  RegisterPair("BM_TienLenBest", "/all_tables/random", Game::TienLen, Ask::Best, MixedRandom, TL::SINGLE, false);
  RegisterPair("BM_TienLenBeats", "/all_tables/worst", Game::TienLen, Ask::Beats, MixedWorst, TL::SINGLE, false);
  for (TL type : kSamTables) {
    RegisterPair("BM_SamBest", WorstName(type), Game::Sam, Ask::Best, WorstOfType, type,
                 false);
  }
  RegisterPair("BM_SamBestOnePick", "/all_tables/worst", Game::Sam, Ask::Best, MixedWorst, TL::SINGLE, true);
  RegisterPair("BM_SamIsFold", "/all_tables/worst", Game::Sam, Ask::IsFold, MixedWorst, TL::SINGLE, false);
  RegisterPair("BM_SamBest", "/all_tables/random", Game::Sam, Ask::Best, MixedRandom, TL::SINGLE, false);
  RegisterPair("BM_SamBeats", "/all_tables/worst", Game::Sam, Ask::Beats, MixedWorst, TL::SINGLE, false);
  return 0;
}

const int kRegistered = Register();

}  // namespace
}  // namespace Orvane::Bench::TienLenSam
