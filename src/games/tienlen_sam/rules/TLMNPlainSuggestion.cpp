/*
 * Classifies a list of cards by trying one combination type after another, compares two
 * combinations, and searches a hand for those that beat the table. The public calls check the hand
 * and the challenge, then run one search that hands each hit to a callback, which decides whether
 * to go on. The classifier's type also lives in one shared instance, which is overwritten each
 * time a list is classified. Code that needs the minimum card count of a type must therefore set
 * that type right before asking. The caller's hand may be reordered by these calls, but no card is
 * removed from it.
 */
#include "games/tienlen_sam/rules/TLMNPlainSuggestion.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <set>

#include "foundation/util/ListUtil.h"
#include "games/tienlen_sam/rules/CardsOutSet.h"
#include "games/tienlen_sam/rules/HandPool.h"
#include "games/tienlen_sam/rules/TLCardsOutComparator.h"

namespace Orvane::TLDL::Utils {

using Core::Model::Card;
using Core::Model::CardList;
using Orvane::Utils::ListUtil;

namespace {

constexpr Orvane::Utils::TLCardRankTranslator kTranslator{};
// Ignores suits, so cards of one rank compare equal and the stable sorts below keep them in the
// order they came.
constexpr Orvane::Utils::TLCardRankComparator kRankComparator{};
constexpr Orvane::Utils::TLCardComparator kCardComparator{};
constexpr TLCardComparatorRev kCardComparatorRev{};

CardList SortedByRank(const CardList& cards) {
  CardList sorted = cards;
  std::stable_sort(sorted.begin(), sorted.end(), kRankComparator);
  return sorted;
}

// The range must lie inside the list; callers check the list's size first.
CardList Slice(const CardList& cards, std::size_t from, std::size_t count) {
  return CardList(cards.begin() + static_cast<std::ptrdiff_t>(from),
                  cards.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// An empty list would pass, since cards[0] is then never read; callers test the size before this.
bool EveryOfFirstRank(const CardList& cards) {
  return std::all_of(cards.begin(), cards.end(),
                     [&cards](const Card* card) { return kRankComparator.Compare(card, cards[0]) == 0; });
}

// Cards are compared as pointers, so a card is found only when the very same object is in the
// list.
template <class List, class T>
bool Contains(const List& list, const T& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

// ---- Classifier ----

CardsOutPlainSet::CardsOutPlainSet(CardsOutType type) : cardsOutType(type) {
  // Besides its own member, each new classifier sets the shared type that getMinNumOfCard reads.
  Instance().cardsOutType = type;
}

CardsOutPlainSet& CardsOutPlainSet::Instance() {
  // Built without the public constructor, which writes here.
  static CardsOutPlainSet instance{SharedTag{}};
  return instance;
}

CardsOutType CardsOutPlainSet::type(const CardList& cards) {
  // A null card has no rank: such a list is no combination.
  if (Contains(cards, nullptr)) return CardsOutType::UNCATEGORIZED;
  // The first type whose test passes wins, so the order of this list matters: a pair of 2s passes
  // both the COUPLE and the COUPLE_HEO test. Each tester built here also leaves its type in the
  // shared instance.
  for (CardsOutType candidate : CardsOutSet::CARDS_OUT_TYPES_DESC) {
    const CardsOutPlainSet tester(candidate);
    if (tester.isCompatible(cards)) return candidate;
  }
  return CardsOutType::UNCATEGORIZED;
}

bool CardsOutPlainSet::isCompatible(const CardList& cards) const {
  using CC = CardCompatible;
  switch (cardsOutType) {
    case CardsOutType::SINGLE:
      return CC::checkSingle(cards);
    case CardsOutType::HEO:
      return CC::checkHeo(cards);
    case CardsOutType::COUPLE:
      return CC::checkCouple(cards);
    case CardsOutType::COUPLE_HEO:
      // checkCouple runs first, so cards[0] exists and both cards have its rank; testing one of
      // them for a 2 is enough.
      return CC::checkCouple(cards) && CC::checkHeo(CardList{cards[0]});
    case CardsOutType::TRIPLE:
      return CC::checkTriple(cards);
    case CardsOutType::QUADRO:
      return CC::checkQuadRO(cards);
    case CardsOutType::STRAIGHT:
      return CC::checkStraight(cards);
    case CardsOutType::THREE_STRAIGHT_COUPLE:
      return CC::checkThreeStraightCouple(cards);
    case CardsOutType::FOUR_STRAIGHT_COUPLE:
      return CC::checkFourStraightCouple(cards);
    case CardsOutType::FIVE_STRAIGHT_COUPLE:
      return CC::checkFiveStraightCouple(cards);
    default:
      return true;
  }
}

bool CardsOutPlainSet::CardCompatible::checkSingle(const CardList& cards) {
  return cards.size() == 1 && !kTranslator.isMaxRank(cards[0]);
}

bool CardsOutPlainSet::CardCompatible::checkHeo(const CardList& cards) {
  return cards.size() == 1 && kTranslator.isMaxRank(cards[0]);
}

// The suit check refuses the same card given twice, which the rank comparison alone would let
// through.
bool CardsOutPlainSet::CardCompatible::checkCouple(const CardList& cards) {
  return cards.size() == 2 && kRankComparator.Compare(cards[0], cards[1]) == 0 && verifySuits(cards, 2);
}

bool CardsOutPlainSet::CardCompatible::checkTriple(const CardList& cards) {
  return cards.size() == 3 && EveryOfFirstRank(cards) && verifySuits(cards, 3);
}

bool CardsOutPlainSet::CardCompatible::checkQuadRO(const CardList& cards) {
  return cards.size() == 4 && EveryOfFirstRank(cards) && verifySuits(cards, 4);
}

// Each order must be exactly one above the previous, so a repeated rank fails, and so does a 2. Q
// K A gives 12, 13, 14 and passes; K A 2 gives 13, 14, 20 and fails.
bool CardsOutPlainSet::CardCompatible::checkStraight(const CardList& cards) {
  if (cards.size() < 3) return false;
  const CardList sorted = SortedByRank(cards);
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    if (kTranslator.getRankOrder(sorted[i]) != kTranslator.getRankOrder(sorted[i - 1]) + 1) return false;
  }
  return true;
}

bool CardsOutPlainSet::CardCompatible::checkThreeStraightCouple(const CardList& cards) {
  if (cards.size() != 6) return false;
  // After the sort the pairs must sit at positions 0-1, 2-3 and 4-5, and one card of each has to
  // form a straight. 5 5 6 6 7 7 passes through 5 6 7, while a pair of 2s can never take part.
  const CardList sorted = SortedByRank(cards);
  return checkCouple(Slice(sorted, 0, 2)) && checkCouple(Slice(sorted, 2, 2)) && checkCouple(Slice(sorted, 4, 2)) &&
         checkStraight(CardList{sorted[0], sorted[2], sorted[4]});
}

bool CardsOutPlainSet::CardCompatible::checkFourStraightCouple(const CardList& cards) {
  if (cards.size() != 8) return false;
  const CardList sorted = SortedByRank(cards);
  // The two windows of six share the middle two pairs, which ties all four pairs into one run.
  return checkThreeStraightCouple(Slice(sorted, 0, 6)) && checkThreeStraightCouple(Slice(sorted, 2, 6));
}

bool CardsOutPlainSet::CardCompatible::checkFiveStraightCouple(const CardList& cards) {
  if (cards.size() != 10) return false;
  const CardList sorted = SortedByRank(cards);
  // The windows share only the third pair (positions 4 and 5): pairs one to three and three to
  // five are each consecutive, hence all five.
  return checkThreeStraightCouple(Slice(sorted, 0, 6)) && checkThreeStraightCouple(Slice(sorted, 4, 6));
}

// Counts distinct suits by address; with cards of one rank, a full count means that no card is
// repeated.
bool CardsOutPlainSet::CardCompatible::verifySuits(const CardList& cards, int numSuit) {
  std::set<const Core::Model::Suit*> suits;
  for (const Card* card : cards) suits.insert(card->getSuit());
  return static_cast<int>(suits.size()) == numSuit;
}

// Answers for the type set last, by an assignment or by any classification since, so read it
// before classifying again.
int CardsOutPlainSet::getMinNumOfCard() {
  return CardsOutSet::MinNumOfCard(Instance().cardsOutType);
}

// Sorts the caller's list in place and returns, in that order, the cards that share their rank
// with at least one other. From 9♣ 5♠ 3♠ 5♥ it returns 5♠ 5♥.
CardList CardsOutPlainSet::FindSameRankInHand(CardList& cards) {
  std::stable_sort(cards.begin(), cards.end(), kRankComparator);
  CardList sameRank;  // an insertion-ordered set
  for (std::size_t i = 0; i < cards.size(); ++i) {
    for (std::size_t j = i + 1; j < cards.size(); ++j) {
      if (kRankComparator.Compare(cards[i], cards[j]) != 0) continue;
      if (!Contains(sameRank, cards[i])) sameRank.push_back(cards[i]);
      if (!Contains(sameRank, cards[j])) sameRank.push_back(cards[j]);
    }
  }
  return sameRank;
}

// ---- Beating rules ----

const Card* TLPlainCardsOutComparator::getHighestCard(const CardsOut& cards) {
  // Sorts a copy with the highest card first; the combination must hold at least one card, or
  // front() has nothing to return.
  CardList sorted = cards.getCards();
  std::stable_sort(sorted.begin(), sorted.end(), kCardComparatorRev);
  return sorted.front();
}

int TLPlainCardsOutComparator::Compare(const CardsOut& left, const CardsOut& right) const {
  static const std::vector<CardsOutType> normalTypes{
      CardsOutType::SINGLE,       CardsOutType::HEO,    CardsOutType::TRIPLE,
      CardsOutType::COUPLE,       CardsOutType::COUPLE_HEO,
      CardsOutType::THREE_STRAIGHT_COUPLE, CardsOutType::QUADRO, CardsOutType::FOUR_STRAIGHT_COUPLE,
      CardsOutType::FIVE_STRAIGHT_COUPLE};
  const CardsOutType leftType = left.getCardsOutType();
  const CardsOutType rightType = right.getCardsOutType();
  if (leftType == CardsOutType::UNCATEGORIZED || rightType == CardsOutType::UNCATEGORIZED) return 0;
  // Within one of these types the highest card decides, by rank and then by suit: a pair with 8♥
  // beats the other pair of 8s.
  if (leftType == rightType && Contains(normalTypes, leftType)) {
    return kCardComparator.Compare(getHighestCard(left), getHighestCard(right));
  }
  // No corner case joins these two types, so without this line the answer would be 0, as it is
  // with the operands swapped.
  if (leftType == CardsOutType::COUPLE_HEO && rightType == CardsOutType::HEO) return -1;

  const std::vector<CardsOutType> ascending(CardsOutSet::CARDS_OUT_TYPES_ASC.begin(),
                                            CardsOutSet::CARDS_OUT_TYPES_ASC.end());
  const auto position = [&ascending](CardsOutType type) {
    const auto at = std::find(ascending.begin(), ascending.end(), type);
    return at == ascending.end() ? -1 : static_cast<int>(at - ascending.begin());
  };
  // Corner cases are stored as (lower, higher), so the operands are put in that order first. A
  // type that is not in the list gets -1 and counts as lowest.
  const bool leftIsLower = position(leftType) <= position(rightType);
  const CardsOutType lowerType = leftIsLower ? leftType : rightType;
  const CardsOutType higherType = leftIsLower ? rightType : leftType;
  // Each case answers -1 (the lower type is weaker whatever the cards), but
  // straights, which compare their highest cards when of one length.
  const auto caseCompare = [](const CornerCase& corner, const CardsOut& lower, const CardsOut& higher) {
    if (&corner != &CornerCase::STRAIGH_STRAIGH) return -1;
    if (lower.size() != higher.size()) return 0;
    return kCardComparator.Compare(getHighestCard(lower), getHighestCard(higher));
  };
  for (const CornerCase* corner : CornerCase::VALUES) {
    if (!corner->support(lowerType, higherType)) continue;
    // The case answers from the lower type's side, so the sign is turned when `left` is the higher
    // one. With four of a kind on the left and a 2 on the right, -1 for the 2 becomes 1.
    return leftType == lowerType ? caseCompare(*corner, left, right) : -caseCompare(*corner, right, left);
  }
  return 0;
}

// ---- Suggestion ----

namespace {

const TLPlainCardsOutComparator kComparator{};

// The search of the hint engine; `take(candidate)` answers false to end it.
void Search(CardList& hand, const CardList& challenge, const std::function<bool(const CardList&)>& take) {
  const CardsOutType target = CardsOutPlainSet::type(challenge);
  if (target == CardsOutType::UNCATEGORIZED) return;
  const CardsOut table(challenge, target);
  int found = 0;
  // Counts every hit, including the one on which `take` ends the search; the limit in the HEO
  // branch relies on it.
  const auto emit = [&](const CardList& candidate) {
    ++found;
    return take(candidate);
  };
  // Keeps subsets by type alone, without comparing them with the table, so it serves only for
  // cuts, where the type itself wins. False means that the callback ended the search and the
  // caller must return too.
  const auto takeOfType = [&](const std::vector<CardList>& subsets, CardsOutType type) {
    for (const CardList& subset : subsets) {
      if (CardsOutPlainSet::type(subset) == type && !emit(subset)) return false;
    }
    return true;
  };

  // A single 2 is answered first by 2s of a higher suit, then by the cutting types.
  if (target == CardsOutType::HEO) {
    for (const Card* card : hand) {
      const CardList single{card};
      const CardsOutType type = CardsOutPlainSet::type(single);
      if (type == CardsOutType::HEO && kComparator.Compare(CardsOut(single, type), table) > 0 && !emit(single)) {
        return;
      }
    }
    for (CardsOutType cutter : CardsOutSet::CARDS_OUT_TYPES_RANK_REV) {
      // Set anew in each round, because classifying the previous round's subsets has overwritten
      // it.
      CardsOutPlainSet::Instance().cardsOutType = cutter;
      // Rebuilt for each cutter, as _FilterCard below may drop cards from it.
      CardList sameRank = CardsOutPlainSet::FindSameRankInHand(hand);
      if (cutter == CardsOutType::QUADRO) {
        if (!takeOfType(ListUtil::ItemCombinations(sameRank, 4), cutter)) return;
        continue;
      }
      const int size = CardsOutPlainSet::getMinNumOfCard();
      if (!takeOfType(ListUtil::getCombinationsFor(TLMNPlainSuggestion::_FilterCard(sameRank), size), cutter))
        return;
      // Once four or more hits exist, no further cutter is tried. The limit is tested after a
      // whole round, so one round may go well past it, and the QUADRO round skips the test.
      if (found > 3) return;
    }
    return;
  }

  const auto& couples = CardsOutSet::CARDS_OUT_TYPES_COUPLE;
  // Cards without a partner of their rank cannot be part of such a combination, and leaving them
  // out shrinks the search: six of 13 cards make 1716 subsets, six of 8 only 28.
  CardList pool = Contains(couples, target) ? CardsOutPlainSet::FindSameRankInHand(hand) : hand;
  const int n = static_cast<int>(challenge.size());
  const std::vector<CardList> subsets = target == CardsOutType::QUADRO ? ListUtil::ItemCombinations(pool, n)
                                                                       : ListUtil::getCombinationsFor(pool, n);
  for (const CardList& subset : subsets) {
    const CardsOutType type = CardsOutPlainSet::type(subset);
    // A pair of 2s may answer a pair and a 2 may answer a single although the types differ; other
    // cuts across types are left to the ladder below.
    const bool fits = type == target || (target == CardsOutType::COUPLE && type == CardsOutType::COUPLE_HEO) ||
                      (target == CardsOutType::SINGLE && type == CardsOutType::HEO);
    if (fits && kComparator.Compare(CardsOut(subset, type), table) > 0 && !emit(subset)) return;
  }
  const auto& ladder = CardsOutSet::CARDS_OUT_TYPES_RANK;
  // Starting at the end means no cuts, which holds for singles, plain pairs, triples and
  // straights. A pair of 2s starts at the second entry, the other two types right after their own.
  std::size_t from = ladder.size();
  if (target == CardsOutType::COUPLE_HEO) {
    from = 1;
  } else if (target == CardsOutType::QUADRO || target == CardsOutType::THREE_STRAIGHT_COUPLE) {
    from = static_cast<std::size_t>(std::find(ladder.begin(), ladder.end(), target) - ladder.begin()) + 1;
  }
  for (std::size_t i = from; i < ladder.size(); ++i) {
    const CardsOutType stronger = ladder[i];
    CardsOutPlainSet::Instance().cardsOutType = stronger;
    if (stronger == CardsOutType::QUADRO) {
      if (!takeOfType(ListUtil::ItemCombinations(pool, 4), stronger)) return;
    } else {
      // Trims the pool, which is a separate list, so the caller's hand keeps its cards.
      TLMNPlainSuggestion::_FilterCard(pool);
      // The minimum count is read while the arguments are evaluated, before takeOfType classifies
      // anything and changes the shared type.
      if (!takeOfType(ListUtil::getCombinationsFor(pool, CardsOutPlainSet::getMinNumOfCard()), stronger)) return;
    }
  }
}

bool Accepted(const CardList& hand) {
  return Orvane::Utils::detail::AcceptHand(hand, "TLMNPlainSuggestion");
}

// More than 13 cards on the table is no combination.
CardsOutType ChallengeType(const CardList& challenge) {
  // Tested before type(), so an oversized list is not copied, sorted and run through the tests.
  if (challenge.size() > Orvane::Utils::detail::kMaxHandCards) return CardsOutType::UNCATEGORIZED;
  return CardsOutPlainSet::type(challenge);
}

}  // namespace

// Also answers true when there is nothing to judge: an empty list, a challenge of no type or a
// refused hand. Otherwise the caller's hand is left sorted by rank.
bool TLMNPlainSuggestion::IsFold(CardList& cards, const CardList& challenge) {
  if (cards.empty() || challenge.empty()) return true;
  if (ChallengeType(challenge) == CardsOutType::UNCATEGORIZED) return true;
  // Must come before the sort, whose comparator throws on a null card.
  if (!Accepted(cards)) return true;
  std::stable_sort(cards.begin(), cards.end(), kRankComparator);
  return !IsFindCard(cards, challenge);
}

bool TLMNPlainSuggestion::IsFindCard(CardList& cards, const CardList& challenge) {
  if (cards.empty() || challenge.empty() || !Accepted(cards)) return false;
  if (ChallengeType(challenge) == CardsOutType::UNCATEGORIZED) return false;
  bool found = false;
  // Returning false at the first hit spares the remaining candidates.
  Search(cards, challenge, [&found](const CardList&) {
    found = true;
    return false;
  });
  return found;
}

std::vector<CardList> TLMNPlainSuggestion::findAllCard(CardList& cards, const CardList& challenge) {
  std::vector<CardList> candidates;
  if (cards.empty() || challenge.empty() || !Accepted(cards)) return candidates;
  if (ChallengeType(challenge) == CardsOutType::UNCATEGORIZED) return candidates;
  // Candidates are kept in search order, answers of the challenge's own kind before the cuts; best
  // relies on this order for ties.
  Search(cards, challenge, [&candidates](const CardList& candidate) {
    candidates.push_back(candidate);
    return true;
  });
  return candidates;
}

CardList TLMNPlainSuggestion::best(CardList& cards, const CardList& challenge, const CardList& picks) {
  if (cards.empty() || challenge.empty()) return {};
  if (!Accepted(cards)) return {};
  std::stable_sort(cards.begin(), cards.end(), kRankComparator);
  if (ChallengeType(challenge) == CardsOutType::UNCATEGORIZED) return {};
  std::vector<CardList> candidates = findAllCard(cards, challenge);
  if (!picks.empty()) {
    // A candidate stays only if it holds every pick, so a pick that is not in the hand leaves
    // none.
    std::erase_if(candidates, [&picks](const CardList& candidate) {
      return !std::all_of(picks.begin(), picks.end(), [&candidate](const Card* pick) { return Contains(candidate, pick); });
    });
  }
  if (candidates.empty()) return {};
  // The largest candidate wins, and the stable sort keeps the first found among equals. Of a
  // single 2, four 8s and 5 5 6 6 7 7, the six cards are returned.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const CardList& a, const CardList& b) { return a.size() > b.size(); });
  return CardList(candidates.front());
}

// Narrows a list of more than ten cards, in place, to the ranks that can form consecutive pairs or
// straights, and returns the same list. From 3 3 5 5 6 6 7 7 9 9 9 only 5 5 6 6 7 7 stays.
CardList& TLMNPlainSuggestion::_FilterCard(CardList& cards) {
  if (cards.size() <= 10) return cards;
  std::vector<int> orders;
  for (const Card* card : cards) {
    const int order = kTranslator.getRankOrder(card);
    if (!Contains(orders, order)) orders.push_back(order);
  }
  const std::vector<std::vector<int>> runs = ListUtil::ConsecutiveSequences(orders, 3);
  // Without a run the list stays whole, so the caller still goes through its subsets.
  if (runs.empty()) return cards;
  // Every card of a rank in some run of three or more stays.
  std::erase_if(cards, [&runs](const Card* card) {
    return std::none_of(runs.begin(), runs.end(),
                        [card](const std::vector<int>& run) { return Contains(run, kTranslator.getRankOrder(card)); });
  });
  return cards;
}

bool TLMNPlainSuggestion::Beats(const CardList& cards, const CardList& challenge) {
  // A list of no type compares as 0, so the answer is false whichever side it is on.
  return kComparator.Compare(CardsOut(cards, CardsOutPlainSet::type(cards)),
                             CardsOut(challenge, CardsOutPlainSet::type(challenge))) > 0;
}

}  // namespace Orvane::TLDL::Utils
