#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <span>

#include "domain/cards/Card.h"
#include "games/tienlen_sam/rules/SamCardsOut.h"

namespace Orvane::Sam::Utils {

// The Sam classifier: tries the types of CARDS_OUT_TYPES_DESC in turn. A
// SamCardsOutSet object is a tester for one type; Instance() is the tester the
// latest classification ended on (nothing reads it).
class SamCardsOutSet {
 public:
  using Card = Core::Model::Card;
  using Cards = std::span<const Card* const>;
  using Rank = Core::Model::Rank;

  SamCardsOutType cardsOutType = SamCardsOutType::GABAGE;

  SamCardsOutSet() = default;
  explicit SamCardsOutSet(SamCardsOutType type) : cardsOutType(type) {}

  static SamCardsOutSet& Instance();

  static constexpr std::array<SamCardsOutType, 7> CARDS_OUT_TYPES_DESC{
      SamCardsOutType::STRAIGHT, SamCardsOutType::QUADRO, SamCardsOutType::TRIPLE, SamCardsOutType::HEO,
      SamCardsOutType::COUPLE,   SamCardsOutType::SINGLE, SamCardsOutType::GABAGE};

  // The combination of the cards, or nothing when they form none (an empty list included).
  static std::optional<SamCardsOut> getSamCardsOut(Cards cards);
  // The combination of the cards for this tester's type, or nothing.
  std::optional<SamCardsOut> isCompatible(Cards cards) const;
  // False for an empty list; true when every card has the first card's rank.
  static bool isSameRank(Cards cards);

  // What the classification gives, without building the card list: for the
  // inner loops of the suggestion.
  struct Kind {
    SamCardsOutType type = SamCardsOutType::GABAGE;
    Rank highestRank = Rank::UNDEFINED;
  };
  static Kind Classify(Cards cards) {
    // One card, the most frequent question, answered here without a call.
    if (cards.size() == 1 && cards[0] != nullptr) {
      const Rank rank = cards[0]->rank;
      return {rank == Rank::DEUCE ? SamCardsOutType::HEO : SamCardsOutType::SINGLE, rank};
    }
    return ClassifyMany(cards);
  }
  static Kind ClassifyMany(Cards cards);
  static Kind ClassifyAs(SamCardsOutType type, Cards cards);
  // The straight test of SamStraightDetector on a mask of the ranks.
  static Kind StraightOf(Cards cards);
};

// ---- Inline for the inner loops of the suggestion and the play check ----

namespace detail {

// Bits set in a rank mask (no popcount instruction is assumed).
constexpr int CountBits(std::uint32_t mask) {
  mask = mask - ((mask >> 1) & 0x5555u);
  mask = (mask & 0x3333u) + ((mask >> 2) & 0x3333u);
  mask = (mask + (mask >> 4)) & 0x0f0fu;
  return static_cast<int>((mask + (mask >> 8)) & 0x1fu);
}

// The detector's walk read from a mask of the distinct rank values (DEUCE 1
// ... KING 12, ACE 13) of n cards: an unbroken run; the ace joins the king
// (the run then reaching down to the 5 at most) or the 2 (up to the 10 at
// most), never both and never neither.
inline SamCardsOutSet::Kind StraightOfRanks(std::uint32_t ranks, std::size_t n) {
  const auto value = [](Core::Model::Rank rank) { return std::uint32_t{1} << Core::Model::ToInt(rank); };
  const std::uint32_t run = (std::uint32_t{1} << n) - 1;
  if ((ranks & value(Core::Model::Rank::ACE)) == 0) {
    if ((ranks >> std::countr_zero(ranks)) != run) return {};
    return {SamCardsOutType::STRAIGHT, static_cast<Core::Model::Rank>(31 - std::countl_zero(ranks))};
  }
  const bool king = (ranks & value(Core::Model::Rank::KING)) != 0;
  const bool deuce = (ranks & value(Core::Model::Rank::DEUCE)) != 0;
  if (king == deuce) return {};
  if (king) {
    const int low = std::countr_zero(ranks);
    if (low < Core::Model::ToInt(Core::Model::Rank::FIVE) || (ranks >> low) != run) return {};
    return {SamCardsOutType::STRAIGHT, Core::Model::Rank::ACE};
  }
  // The ace low, below the 2: positions from 0.
  const std::uint32_t low = (ranks & ~value(Core::Model::Rank::ACE)) | 1u;
  if (low != run || n > 10) return {};
  return {SamCardsOutType::STRAIGHT, static_cast<Core::Model::Rank>(n - 1)};
}

}  // namespace detail

inline SamCardsOutSet::Kind SamCardsOutSet::ClassifyMany(Cards cards) {
  // One pass over the cards, then the types of CARDS_OUT_TYPES_DESC that can
  // hold this many cards, in that order: a straight before a triple or a
  // quadruple; pairs, triples and quadruples of one rank.
  const std::size_t n = cards.size();
  if (n == 0 || n > 13) return {};
  if (n == 1) return Classify(cards);
  std::uint32_t ranks = 0;
  for (const Card* card : cards) {
    if (card == nullptr) return {};
    ranks |= std::uint32_t{1} << Core::Model::ToInt(card->rank);
  }
  // One bit: every card of one rank. Fewer bits than cards: a rank repeated.
  // Bit 0 stands for UNDEFINED, the rank no real card has.
  const bool sameRank = (ranks & (ranks - 1)) == 0;
  const bool repeated = detail::CountBits(ranks) != static_cast<int>(n);
  const bool real = (ranks & 1u) == 0;
  if (n >= 3 && !repeated && real) {
    const Kind straight = detail::StraightOfRanks(ranks, n);
    if (straight.type != SamCardsOutType::GABAGE) return straight;
  }
  if (!sameRank || n > 4) return {};
  static constexpr SamCardsOutType kOfOneRank[] = {SamCardsOutType::GABAGE, SamCardsOutType::GABAGE,
                                                   SamCardsOutType::COUPLE, SamCardsOutType::TRIPLE,
                                                   SamCardsOutType::QUADRO};
  return {kOfOneRank[n], cards[0]->rank};
}

}  // namespace Orvane::Sam::Utils
