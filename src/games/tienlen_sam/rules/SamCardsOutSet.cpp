/*
 * Turns a list of cards into the Sam combination they form, by testing one type after another
 * until one fits. getSamCardsOut stores each type of CARDS_OUT_TYPES_DESC in the shared tester,
 * and isCompatible judges the cards for the stored type. Straights go through a fresh
 * SamStraightDetector, because their cards must come out sorted; the other types go through
 * ClassifyAs and keep the order given.
 */
#include "games/tienlen_sam/rules/SamCardsOutSet.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "games/tienlen_sam/rules/SamStraightDetector.h"

namespace Orvane::Sam::Utils {

using Core::Model::CardList;
using Core::Model::Rank;
using Core::Model::StaticMap;

// compareRank reads this table and OrderOf reads kOrders, so a change of order must go into both
// or the two comparisons disagree.
constexpr StaticMap<Rank, int, 13> SamCardComparator::rankOrder{{{
    {Rank::THREE, 3},
    {Rank::FOUR, 4},
    {Rank::FIVE, 5},
    {Rank::SIX, 6},
    {Rank::SEVEN, 7},
    {Rank::EIGHT, 8},
    {Rank::NINE, 9},
    {Rank::TEN, 10},
    {Rank::JACK, 11},
    {Rank::QUEEN, 12},
    {Rank::KING, 13},
    {Rank::ACE, 14},
    {Rank::DEUCE, 15},
}}};

std::string ToName(SamCardsOutType type) {
  static constexpr std::array<const char*, 7> kNames = {"GABAGE", "SINGLE", "HEO",     "COUPLE",
                                                        "TRIPLE", "QUADRO", "STRAIGHT"};
  const auto value = static_cast<std::int32_t>(type);
  if (value < 0 || value >= static_cast<std::int32_t>(kNames.size())) return std::to_string(value);
  return kNames[static_cast<std::size_t>(value)];
}

SamCardsOutSet& SamCardsOutSet::Instance() {
  static SamCardsOutSet instance;
  return instance;
}

bool SamCardsOutSet::isSameRank(Cards cards) {
  // The emptiness test comes first because front() needs an element, and all_of alone would call
  // an empty list a match.
  if (cards.empty() || cards.front() == nullptr) return false;
  const Rank rank = cards.front()->rank;
  return std::all_of(cards.begin(), cards.end(),
                     [rank](const Card* card) { return card != nullptr && card->rank == rank; });
}

SamCardsOutSet::Kind SamCardsOutSet::ClassifyAs(SamCardsOutType type, Cards cards) {
  const std::size_t n = cards.size();
  switch (type) {
    case SamCardsOutType::SINGLE:
      // A lone 2 passes here as well; it comes out as HEO because CARDS_OUT_TYPES_DESC asks for
      // HEO before SINGLE.
      if (n == 1 && cards[0] != nullptr) return {type, cards[0]->rank};
      return {};
    case SamCardsOutType::HEO:
      if (n == 1 && cards[0] != nullptr && cards[0]->rank == Rank::DEUCE) return {type, Rank::DEUCE};
      return {};
    case SamCardsOutType::COUPLE:
    case SamCardsOutType::TRIPLE:
    case SamCardsOutType::QUADRO: {
      const std::size_t wanted = type == SamCardsOutType::COUPLE   ? 2
                                 : type == SamCardsOutType::TRIPLE ? 3
                                                                   : 4;
      if (n == wanted && isSameRank(cards)) return {type, cards[0]->rank};
      return {};
    }
    case SamCardsOutType::STRAIGHT:
      return StraightOf(cards);
    case SamCardsOutType::GABAGE:
    default:
      return {};
  }
}

SamCardsOutSet::Kind SamCardsOutSet::StraightOf(Cards cards) {
  const std::size_t n = cards.size();
  if (n < 3 || n > 13) return {};
  std::uint32_t ranks = 0;
  for (const Card* card : cards) {
    if (card == nullptr || !Core::Model::IsRealRank(card->rank)) return {};
    const std::uint32_t bit = std::uint32_t{1} << Core::Model::ToInt(card->rank);
    if ((ranks & bit) != 0) return {};
    ranks |= bit;
  }
  // Each card has set its own bit, so n is also the number of bits. 3-4-5 sets bits 2, 3 and 4
  // (28); shifted down by 2 that is 7, the full run for n = 3, and the top bit 4 is FIVE.
  return detail::StraightOfRanks(ranks, n);
}

std::optional<SamCardsOut> SamCardsOutSet::isCompatible(Cards cards) const {
  if (cardsOutType == SamCardsOutType::STRAIGHT) {
    // The detector sets no minimum length: 4-5 would count 2 of 2 cards and pass, so short lists
    // stop here.
    if (cards.size() < 3) return std::nullopt;
    SamStraightDetector detector;
    for (const Card* card : cards) {
      if (!detector.put(card)) return std::nullopt;
    }
    if (!detector.isStraight()) return std::nullopt;
    return SamCardsOut(detector.getSortedCards(), SamCardsOutType::STRAIGHT, detector.getHighestRank());
  }
  const Kind kind = ClassifyAs(cardsOutType, cards);
  if (kind.type == SamCardsOutType::GABAGE) return std::nullopt;
  return SamCardsOut(CardList(cards.begin(), cards.end()), kind.type, kind.highestRank);
}

std::optional<SamCardsOut> SamCardsOutSet::getSamCardsOut(Cards cards) {
  if (cards.empty()) return std::nullopt;
  SamCardsOutSet& tester = Instance();
  for (SamCardsOutType type : CARDS_OUT_TYPES_DESC) {
    tester.cardsOutType = type;
    if (std::optional<SamCardsOut> combination = tester.isCompatible(cards)) return combination;
  }
  return std::nullopt;
}

}  // namespace Orvane::Sam::Utils
