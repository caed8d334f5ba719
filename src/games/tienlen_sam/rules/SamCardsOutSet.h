#pragma once

#include <array>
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

}  // namespace Orvane::Sam::Utils
