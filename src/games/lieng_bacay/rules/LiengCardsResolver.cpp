/*
 * Turns three cards into a typed Lieng hand and ranks two such hands against each other. The
 * resolver tries the kinds from strongest to weakest and falls back to points; the hand it builds
 * carries its kind, a deciding card and, for points, the mark. The comparator then reads those
 * stored values, weighing the kind first and breaking ties inside a kind. TopCardBySuit serves
 * both halves.
 */
#include "games/lieng_bacay/rules/LiengCardsResolver.h"

#include <algorithm>

#include "domain/cards/CardMask.h"
#include "domain/cards/RankSet.h"
#include "domain/cards/StraightDetector.h"
#include "games/lieng_bacay/rules/LiengComparators.h"

namespace Orvane::Lieng::Utils {

// cards must not be empty, because the result of max_element is dereferenced at once. Suit
// outweighs rank: a two of DIAMONDS beats a king of HEARTS.
const Card* TopCardBySuit(std::span<const Card* const> cards) {
  return *std::max_element(cards.begin(), cards.end(), [](const Card* a, const Card* b) {
    return LiengSuitCardComparator::Compare(a, b) < 0;
  });
}

int LiengCardsComparator::Weight(LiengType type) {
  switch (type) {
    case LiengType::Sap: return 4;
    case LiengType::Lieng: return 3;
    case LiengType::Anh: return 2;
    case LiengType::Diem: return 1;
  }
  return 0;
}

int LiengCardsComparator::Compare(const LiengCards& x, const LiengCards& y) {
  if (x.type != y.type) return Weight(x.type) - Weight(y.type);
  switch (x.type) {
    case LiengType::Lieng: {
      const int top = LiengRankComparator::Compare(x.highestCard->rank, y.highestCard->rank);
      if (top != 0) return top;
      // Equal top ranks are settled by the strongest suit anywhere in the hand, which need not
      // belong to the straight's highest card.
      return LiengSuitCardComparator::Compare(TopCardBySuit(x.cards), TopCardBySuit(y.cards));
    }
    case LiengType::Diem:
      if (x.mark != y.mark) return x.mark - y.mark;
      return LiengSuitCardComparator::Compare(x.highestCard, y.highestCard);
    case LiengType::Sap:
    case LiengType::Anh:
      return LiengCardSuitComparator::Compare(x.highestCard, y.highestCard);
  }
  return 0;
}

std::optional<LiengCards> LiengCardsResolver::isSap(std::span<const Card* const, 3> cards) const {
  if (cards[0]->rank != cards[1]->rank || cards[1]->rank != cards[2]->rank) return std::nullopt;
  return LiengCards(LiengType::Sap, TopCardBySuit(cards), cards);
}

std::optional<LiengCards> LiengCardsResolver::isLieng(std::span<const Card* const, 3> cards) const {
  Orvane::Utils::StraightDetector detector;
  if (!detector.isStraight(cards)) return std::nullopt;
  return LiengCards(LiengType::Lieng, detector.getHighestCard(), cards);
}

std::optional<LiengCards> LiengCardsResolver::isAnh(std::span<const Card* const, 3> cards) const {
  const bool faces = std::all_of(cards.begin(), cards.end(),
                                 [](const Card* card) { return Core::Model::RankSet::RANK_HUMAN[card->rank]; });
  if (!faces) return std::nullopt;
  return LiengCards(LiengType::Anh, TopCardBySuit(cards), cards);
}

int LiengCardsResolver::mark(std::span<const Card* const> cards) {
  int sum = 0;
  for (const Card* card : cards) sum += RankValue(card->rank);
  // Seven, eight and king sum to 15 and give 5 points.
  return sum % 10;
}

std::optional<LiengCards> LiengCardsResolver::resolve(std::span<const Card* const> cards) const {
  if (cards.size() != 3 || !Core::Model::CardMask::OfDistinct(cards)) return std::nullopt;
  const std::span<const Card* const, 3> hand(cards.data(), 3);
  if (auto sap = isSap(hand)) return sap;
  if (auto lieng = isLieng(hand)) return lieng;
  if (auto anh = isAnh(hand)) return anh;
  // Reached only when the three tests fail. A hand of faces would count 0 points, so Anh has to be
  // tested before this.
  return LiengCards(LiengType::Diem, TopCardBySuit(hand), hand, mark(hand));
}

}  // namespace Orvane::Lieng::Utils
