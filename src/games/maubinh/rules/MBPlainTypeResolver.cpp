/*
 * Classifies a row in one pass of tests, from facts gathered first: the rank groups, the one-suit
 * test and the straight test. Five-card rows go through the types that need five cards, and what
 * is left falls to the tests on threes and pairs, which run for the other sizes too. The first
 * match returns, so the order of the tests is part of the rules. Each result lists the ranks that
 * decide the type before the remaining ones, because rows are compared from the front of that
 * list.
 */
#include "games/maubinh/rules/MBPlainTypeResolver.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "domain/cards/StraightDetector.h"
#include "foundation/logging/Logger.h"
#include "games/maubinh/rules/MBComparators.h"

namespace Orvane::MB::Utils {
namespace {

using RankList = std::vector<Rank>;
// Rank -> the cards of that rank, keys in order of first appearance.
using RankMap = std::vector<std::pair<Rank, CardList>>;

// Keys keep the order of the row, so the first match in the map depends on how the cards were laid
// out; callers sort the ranks where that matters.
RankMap GroupByRank(const CardList& row) {
  RankMap map;
  for (const Card* card : row) {
    auto entry = std::find_if(map.begin(), map.end(), [card](const auto& e) { return e.first == card->rank; });
    if (entry == map.end()) {
      map.emplace_back(card->rank, CardList{});
      // Fetched again after the insertion, which may move the vector's storage and leave the old
      // iterator dangling.
      entry = map.end() - 1;
    }
    entry->second.push_back(card);
  }
  return map;
}

// The first key in map order whose list holds exactly `count` cards.
RankMap::iterator FirstWith(RankMap& map, std::size_t count, RankMap::iterator skip) {
  // The skipped entry is recognised by its address, so `skip` must point at a real entry and not
  // at `end()`.
  return std::find_if(map.begin(), map.end(),
                      [&](const auto& e) { return e.second.size() == count && &e != &*skip; });
}
RankMap::iterator FirstWith(RankMap& map, std::size_t count) {
  return std::find_if(map.begin(), map.end(), [&](const auto& e) { return e.second.size() == count; });
}

void SortDescending(RankList& ranks) {
  std::sort(ranks.begin(), ranks.end(), [](Rank a, Rank b) { return MBRankComparator::Compare(a, b) > 0; });
}

// The ranks of the cards outside `excluded`, highest first.
RankList OtherRanks(const CardList& row, const RankList& excluded) {
  RankList ranks;
  for (const Card* card : row) {
    // A rank held by several cards is listed once per card, not once per rank.
    if (std::find(excluded.begin(), excluded.end(), card->rank) == excluded.end()) ranks.push_back(card->rank);
  }
  SortDescending(ranks);
  return ranks;
}

RankList Concat(RankList leading, const RankList& rest) {
  leading.insert(leading.end(), rest.begin(), rest.end());
  return leading;
}

template <class T>
MBList<T> ToList(const std::vector<T>& items) {
  MBList<T> list;
  for (const T& item : items) list.push_back(item);
  return list;
}

MBTypeInfo Info(MBType type, const CardList& cards, const RankList& ranks) {
  return MBTypeInfo(type, ToList(cards), ToList(ranks));
}

}  // namespace

MBTypeInfo MBPlainTypeResolver::resolveType(std::span<const Card* const> cards) const {
  // The suit test below reads `row[0]`, so an empty row has to leave here.
  if (cards.empty()) return MBTypeInfo();
  if (cards.size() > MBList<const Card*>::CAPACITY) {
    Logger::LogError("Mau Binh: a row of {0} cards; only the first 13 are classified", {cards.size()});
    // Cut to the capacity of MBList, whose `push_back` asserts on a fourteenth item.
    cards = cards.first(MBList<const Card*>::CAPACITY);
  }
  const CardList row(cards.begin(), cards.end());

  // 1. The cards grouped by rank.
  RankMap map = GroupByRank(row);
  // 2. Flush: every card of the first card's suit.
  const bool flush = std::all_of(row.begin(), row.end(), [&row](const Card* c) { return c->getSuit() == row[0]->getSuit(); });
  // 3. Straight: a fresh detector; a repeated rank ends the test.
  Orvane::Utils::StraightDetector detector;
  // Tested for rows of other sizes as well, but only the five-card branch uses the answer.
  bool straight = true;
  for (const Card* card : row) {
    if (!detector.put(card)) {
      straight = false;
      break;
    }
  }
  straight = straight && detector.isStraight();
  RankList run;
  if (straight) {
    for (const Card* card : detector.getSortedCardsDesc()) run.push_back(card->rank);
  }

  // 4. Five-card rows.
  if (row.size() == 5) {
    if (straight && flush) return Info(MBType::STRAIGHT_FLUSH, row, run);
    // Five cards with four of one rank leave exactly one kicker: 9 9 9 9 K gives the ranks 9, K
    // and keeps only the king in `cards`.
    if (const auto four = FirstWith(map, 4); four != map.end()) {
      CardList kicker;
      for (const Card* card : row) {
        if (card->rank != four->first) kicker.push_back(card);
      }
      RankList ranks{four->first};
      for (const Card* card : kicker) ranks.push_back(card->rank);
      return Info(MBType::FOUR_OF_A_KIND, kicker, ranks);
    }
    // Comes before the group tests, so a one-suit row that names a card twice is answered as FLUSH
    // and not by its pair.
    if (flush) {
      RankList ranks;
      for (const Card* card : row) ranks.push_back(card->rank);
      SortDescending(ranks);
      return Info(MBType::FLUSH, row, ranks);
    }
    if (straight) return Info(MBType::STRAIGHT, row, run);
  }

  // 5. Every other row.
  if (const auto three = FirstWith(map, 3); three != map.end()) {
    // Copied before the erase, which invalidates `three`.
    const Rank threeRank = three->first;
    map.erase(three);
    // K K K 4 4 gives K, 4: the three leads whatever the order of the cards.
    if (const auto pair = FirstWith(map, 2); pair != map.end()) {
      return Info(MBType::FULL_HOUSE, row, RankList{threeRank, pair->first});
    }
    return Info(MBType::THREE_OF_A_KIND, row, Concat({threeRank}, OtherRanks(row, {threeRank})));
  }
  if (const auto first = FirstWith(map, 2); first != map.end()) {
    if (const auto second = FirstWith(map, 2, first); second != map.end()) {
      // The groups come in row order, so the pairs are sorted before the kicker is added: 4 4 J J
      // 9 gives J, 4, 9.
      RankList pairs{first->first, second->first};
      SortDescending(pairs);
      return Info(MBType::TWO_PAIR, row, Concat(pairs, OtherRanks(row, pairs)));
    }
    return Info(MBType::ONE_PAIR, row, Concat({first->first}, OtherRanks(row, {first->first})));
  }
  // Three-card runs and one-suit rows end here too: Q K A is HIGH_CARD with A, K, Q.
  return Info(MBType::HIGH_CARD, row, OtherRanks(row, {}));
}

}  // namespace Orvane::MB::Utils
