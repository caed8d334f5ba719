#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "games/phom/rules/PhomCardOrder.h"
#include "games/phom/rules/PhomCardSet.h"

namespace Orvane::Phom::Utils {

enum class PhomType : std::int32_t {
  UNCATEGORY = 0,
  STRAIGHT = 1,   // three or more consecutive cards of one suit
  SAME_RANK = 2,  // three or more cards of one rank
};

// One meld. Its cards keep the order they were found in: a run ascending by
// rank order, a set in the order of the cards it was built from. `rank` (the
// points of the cards) is computed once, when the meld is made.
class PhomCards {
 public:
  PhomCards() = default;
  PhomCards(std::span<const Card* const> cards, PhomType type);
  // The type is the first kind whose finder accepts the cards.
  explicit PhomCards(std::span<const Card* const> cards);

  std::size_t size() const { return cards.size(); }
  bool Contains(const Card* card) const { return cards.Contains(card); }
  // The cards both melds hold, in this meld's order.
  MeldCardSet intersec(const PhomCards& other) const;
  // Four or more cards: the meld can give up a card and stay a meld.
  bool possibleReduce() const;

  // This meld's variants that give up cards shared with melds of the other
  // kind or split its taken cards apart; a three-card meld is its own only
  // variant. See PhomTypeSet::BuildAllPossibleNonInterec.
  std::vector<PhomCards> BuildAllPossibleNonIntersec(std::span<const Card* const> intersecPoints,
                                                     std::span<const Card* const> takenCards) const;

  // Melds are equal when they hold the same cards.
  bool operator==(const PhomCards& other) const { return cards == other.cards; }

  // "STRAIGHT[3♠ 4♠ 5♠]"
  std::string ToString() const;

  MeldCardSet cards;
  PhomType phomType = PhomType::UNCATEGORY;
  int rank = 0;
};

// A two-card near meld (offered by the pair finder; no rule uses it).
class PhomPair {
 public:
  PhomPair(PhomType type, const Card* card1, const Card* card2) : type(type), cards{card1, card2} {}

  // Every card of the other pair is one of this pair's cards.
  bool equals(const PhomPair& other) const;

  PhomType type;
  CardList cards;
};

}  // namespace Orvane::Phom::Utils
