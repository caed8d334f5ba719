#pragma once

// Sam combinations and their beating rule. Suits play no part, the 2 is
// simply the highest rank, and the only cuts across types are a 2 over a
// single card and four of a kind over a single 2.

#include <cstdint>
#include <string>

#include "domain/cards/Card.h"
#include "domain/cards/StaticMap.h"

namespace Orvane::Sam::Utils {

enum class SamCardsOutType : std::int32_t {
  GABAGE = 0,
  SINGLE = 1,
  HEO = 2,
  COUPLE = 3,
  TRIPLE = 4,
  QUADRO = 5,
  STRAIGHT = 6,
};

// The name of the value ("QUADRO"); a value outside the enumeration gives its number.
std::string ToName(SamCardsOutType type);

// The Sam order of ranks: 3 lowest, ace 14, the 2 highest at 15; suits ignored.
class SamCardComparator {
 public:
  using Card = Core::Model::Card;
  using Rank = Core::Model::Rank;

  static const Core::Model::StaticMap<Rank, int, 13> rankOrder;

  // rankOrder[rank1] - rankOrder[rank2]; UNDEFINED has no order (std::out_of_range).
  int compareRank(Rank rank1, Rank rank2) const { return rankOrder[rank1] - rankOrder[rank2]; }
  int Compare(const Card* card1, const Card* card2) const { return compareRank(card1->rank, card2->rank); }
  bool operator()(const Card* card1, const Card* card2) const { return Compare(card1, card2) < 0; }

  // rankOrder without the checks (0 for UNDEFINED), for inner loops.
  static constexpr int OrderOf(Rank rank) noexcept {
    return kOrders[static_cast<std::size_t>(Core::Model::ToInt(rank))];
  }

 private:
  // Indexed by rank value: UNDEFINED, DEUCE, THREE ... KING, ACE.
  static constexpr int kOrders[Core::Model::RANK_VALUE_COUNT] = {0, 15, 3,  4,  5,  6,  7,
                                                                 8, 9,  10, 11, 12, 13, 14};
};

// One Sam combination.
class SamCardsOut {
 public:
  using Card = Core::Model::Card;
  using CardList = Core::Model::CardList;
  using Rank = Core::Model::Rank;

  SamCardsOut(CardList cards, SamCardsOutType type, Rank highestRank)
      : cards_(std::move(cards)), type_(type), highestRank_(highestRank) {}

  // The cards: as given for every type but STRAIGHT, whose cards run from the lowest up.
  const CardList& getCards() const { return cards_; }
  SamCardsOutType getType() const { return type_; }
  // The rank that decides comparisons: the first card's for the same-rank
  // types, DEUCE for HEO, the top of the run for STRAIGHT.
  Rank getHighestRank() const { return highestRank_; }
  int size() const { return static_cast<int>(cards_.size()); }

 private:
  CardList cards_;
  SamCardsOutType type_;
  Rank highestRank_;
};

// Above 0 when card1 beats card2. 0 when it does not: another type (but the
// two cuts), straights of different lengths, or equal ranks (a Sam card never
// beats another of its rank). Below 0 for a lower combination of the same type.
class SamCardsOutComparator {
 public:
  using Rank = Core::Model::Rank;

  static constexpr SamCardComparator samCardComparator{};

  int Compare(const SamCardsOut& card1, const SamCardsOut& card2) const {
    return Compare(card1.getType(), card1.getHighestRank(), card1.size(), card2.getType(),
                   card2.getHighestRank(), card2.size());
  }
  // The same rule on the parts of two combinations.
  static int Compare(SamCardsOutType type1, Rank highest1, int size1, SamCardsOutType type2, Rank highest2,
                     int size2) {
    if (type1 != type2) {
      if (type1 == SamCardsOutType::HEO && type2 == SamCardsOutType::SINGLE) return 1;
      if (type1 == SamCardsOutType::QUADRO && type2 == SamCardsOutType::HEO) return 1;
      return 0;
    }
    if (type1 == SamCardsOutType::STRAIGHT && size1 != size2) return 0;
    return SamCardComparator::OrderOf(highest1) - SamCardComparator::OrderOf(highest2);
  }
};

}  // namespace Orvane::Sam::Utils
