#include "games/tienlen_sam/rules/TLCardsOutComparator.h"

#include <algorithm>

#include "games/tienlen_sam/rules/CardsOutSet.h"

namespace Orvane::TLDL::Utils {

namespace {

// The types compared by their highest card alone. Straights are not among
// them: their case also checks the length.
bool IsNormalType(CardsOutType type) {
  switch (type) {
    case CardsOutType::SINGLE:
    case CardsOutType::HEO:
    case CardsOutType::TRIPLE:
    case CardsOutType::COUPLE:
    case CardsOutType::COUPLE_HEO:
    case CardsOutType::THREE_STRAIGHT_COUPLE:
    case CardsOutType::QUADRO:
    case CardsOutType::FOUR_STRAIGHT_COUPLE:
    case CardsOutType::FIVE_STRAIGHT_COUPLE:
      return true;
    default:
      return false;
  }
}

// Position in CARDS_OUT_TYPES_ASC; -1 for the types that are not in it.
int AscendingPosition(CardsOutType type) {
  const auto& ascending = CardsOutSet::CARDS_OUT_TYPES_ASC;
  const auto at = std::find(ascending.begin(), ascending.end(), type);
  return at == ascending.end() ? -1 : static_cast<int>(at - ascending.begin());
}

// A combination given a type but no cards (never one the classifier made) is beaten by nothing.
int CompareHighestCards(const CardsOutView& a, const CardsOutView& b) {
  const Core::Model::Card* highestA = a.highestCard();
  const Core::Model::Card* highestB = b.highestCard();
  if (highestA == nullptr || highestB == nullptr) return 0;
  return Orvane::Utils::TLCardComparator::CompareFast(highestA, highestB);
}

}  // namespace

int CornerCase::compare(const CardsOutView& lower, const CardsOutView& higher) const {
  if (this != &STRAIGH_STRAIGH) return -1;
  if (lower.cards.size() != higher.cards.size()) return 0;
  return CompareHighestCards(lower, higher);
}

int TLCardsOutComparator::Compare(const CardsOutView& left, const CardsOutView& right) const {
  if (left.type == CardsOutType::UNCATEGORIZED || right.type == CardsOutType::UNCATEGORIZED) return 0;
  if (left.type == right.type && IsNormalType(left.type)) return CompareHighestCards(left, right);
  if (left.type == CardsOutType::COUPLE_HEO && right.type == CardsOutType::HEO) return -1;

  const bool leftIsLower = AscendingPosition(left.type) <= AscendingPosition(right.type);
  const CardsOutType lowerType = leftIsLower ? left.type : right.type;
  const CardsOutType higherType = leftIsLower ? right.type : left.type;
  for (const CornerCase* corner : CornerCase::VALUES) {
    if (!corner->support(lowerType, higherType)) continue;
    return left.type == lowerType ? corner->compare(left, right) : -corner->compare(right, left);
  }
  return 0;
}

}  // namespace Orvane::TLDL::Utils
