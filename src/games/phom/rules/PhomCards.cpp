/*
 * Builds melds with their points and compares their cards, leaving to PhomTypeSet what depends on
 * the kind of meld: naming the kind of a bare card list and splitting a meld into smaller
 * variants.
 */
#include "games/phom/rules/PhomCards.h"

#include <algorithm>

#include "domain/cards/CardUtil.h"
#include "games/phom/rules/PhomTypeSet.h"

namespace Orvane::Phom::Utils {

// `rank` reads the member `cards`, so `cards` must stay declared before it; a card listed twice is
// counted once.
PhomCards::PhomCards(std::span<const Card* const> list, PhomType type)
    : cards(list), phomType(type), rank(PhomCardRankTranslator::getRank(cards.cards())) {}

PhomCards::PhomCards(std::span<const Card* const> list) : PhomCards(list, PhomTypeSet::FindCompatible(list)) {}

// A run 3♠ 4♠ 5♠ and a set 5♠ 5♣ 5♥ share just 5♠.
MeldCardSet PhomCards::intersec(const PhomCards& other) const {
  MeldCardSet both;
  for (const Card* card : cards) {
    if (other.Contains(card)) both.Add(card);
  }
  return both;
}

bool PhomCards::possibleReduce() const { return size() > PhomTypeSet::MIN_SIZE; }

std::vector<PhomCards> PhomCards::BuildAllPossibleNonIntersec(std::span<const Card* const> intersecPoints,
                                                              std::span<const Card* const> takenCards) const {
  if (!possibleReduce()) return {*this};
  return PhomTypeSet(phomType).BuildAllPossibleNonInterec(*this, intersecPoints, takenCards);
}

std::string PhomCards::ToString() const {
  const char* kind = phomType == PhomType::STRAIGHT ? "STRAIGHT" : phomType == PhomType::SAME_RANK ? "SAME_RANK" : "UNCATEGORY";
  return std::string(kind) + "[" + Orvane::Utils::CardUtil::ToString(cards.cards()) + "]";
}

// Cards are matched by pointer and in either order.
bool PhomPair::equals(const PhomPair& other) const {
  return std::all_of(other.cards.begin(), other.cards.end(), [this](const Card* card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
  });
}

}  // namespace Orvane::Phom::Utils
