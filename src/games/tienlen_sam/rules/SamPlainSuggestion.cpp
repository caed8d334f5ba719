/*
 * Finds the weakest combination in a hand that beats the one on the table, by classifying card
 * subsets one by one. best takes the beating subsets from findAllCard, drops those that lack a
 * picked card and sorts the rest. Classification goes through getSamCardsOut, which tries one
 * tester per type; the straight tester feeds a new detector with put, then calls isStraight before
 * it reads the sorted cards and the top rank. Compare decides who beats whom for the search, the
 * sort and Beats alike.
 */
#include "games/tienlen_sam/rules/SamPlainSuggestion.h"

#include <algorithm>

#include "foundation/util/ListUtil.h"
#include "games/tienlen_sam/rules/HandPool.h"
#include "games/tienlen_sam/rules/SamCardsOutSet.h"

namespace Orvane::Sam::Utils {

using Core::Model::Card;
using Core::Model::CardList;
using Core::Model::Rank;
using Orvane::Utils::ListUtil;

// ---- Straight detector ----

Rank& SamPlainStraightDetector::Slot(Rank rank) {
  // The index is not checked here, so put tests IsRealRank before it asks for a slot.
  return slots[static_cast<std::size_t>(Core::Model::ToInt(rank))];
}

bool SamPlainStraightDetector::put(const Card* card) {
  // Counted before any test, so a refused card still weighs in: after 3, 4, 5, 5 cardsSize is 4
  // but a walk finds 3 ranks, and isStraight gives false even if the caller ignored the refusal.
  ++cardsSize;
  if (card == nullptr || !Core::Model::IsRealRank(card->rank)) return false;
  if (cardsByRank.find(card->rank) == cardsByRank.end()) cardsByRank[card->rank] = card;
  Rank& slot = Slot(card->rank);
  if (slot != Rank::UNDEFINED) return false;
  slot = card->rank;
  return true;
}

// Call it once per detector, after the last put: it fills sortedCards and highestRank and may
// lower cardsSize. A second call on 3-4-5 would append the same three cards again.
bool SamPlainStraightDetector::isStraight() {
  if (Slot(Rank::ACE) != Rank::UNDEFINED) {
    const bool king = Slot(Rank::KING) != Rank::UNDEFINED;
    const bool deuce = Slot(Rank::DEUCE) != Rank::UNDEFINED;
    if (!king && !deuce) return false;
    if (king && deuce) return false;
    if (king) {
      // Setting the top now makes Walk skip its search for one, and the ace leaves cardsSize
      // because the walk starts at the king. For Q-K-A cardsSize drops from 3 to 2 and Walk counts
      // K and Q, so it passes. A run from the ace down to the 4 fails: 10 cards remain, but the
      // walk ends at the 5 with 9.
      highestRank = Rank::ACE;
      sortedCards.push_back(cardsByRank[Rank::ACE]);
      --cardsSize;
      return Walk({Rank::KING, Rank::QUEEN, Rank::JACK, Rank::TEN, Rank::NINE, Rank::EIGHT, Rank::SEVEN, Rank::SIX,
                   Rank::FIVE});
    }
    // The ace stands last so that it comes first once the list is reversed. The walk starts at the
    // 10, so in A-2-J the jack is not met and the count is 2 of 3.
    return Walk({Rank::TEN, Rank::NINE, Rank::EIGHT, Rank::SEVEN, Rank::SIX, Rank::FIVE, Rank::FOUR, Rank::THREE,
                 Rank::DEUCE, Rank::ACE});
  }
  return Walk({Rank::KING, Rank::QUEEN, Rank::JACK, Rank::TEN, Rank::NINE, Rank::EIGHT, Rank::SEVEN, Rank::SIX,
               Rank::FIVE, Rank::FOUR, Rank::THREE, Rank::DEUCE});
}

bool SamPlainStraightDetector::Walk(const std::vector<Rank>& order) {
  int count = 0;
  std::size_t from = 0;
  if (highestRank == Rank::UNDEFINED) {
    while (from < order.size() && Slot(order[from]) == Rank::UNDEFINED) ++from;
    if (from < order.size()) {
      highestRank = order[from];
      sortedCards.push_back(cardsByRank[order[from]]);
      count = 1;
      ++from;
    }
  }
  for (; from < order.size(); ++from) {
    if (Slot(order[from]) == Rank::UNDEFINED) {
      // A gap ends the run and leaves the cards below it uncounted: 3-4-6-7 counts the 7 and the
      // 6, then stops at the empty 5 with 2 of 4.
      if (count > 0) break;
      continue;
    }
    sortedCards.push_back(cardsByRank[order[from]]);
    ++count;
  }
  return count == cardsSize;
}

CardList SamPlainStraightDetector::getSortedCards() const {
  return CardList(sortedCards.rbegin(), sortedCards.rend());
}

// ---- Classifier ----

bool SamPlainCardsOutSet::isSameRank(const CardList& cards) {
  if (cards.empty() || cards.front() == nullptr) return false;
  return std::all_of(cards.begin(), cards.end(),
                     [&cards](const Card* card) { return card != nullptr && card->rank == cards.front()->rank; });
}

std::optional<SamCardsOut> SamPlainCardsOutSet::isCompatible(const CardList& cards) const {
  const std::size_t n = cards.size();
  switch (cardsOutType) {
    case SamCardsOutType::SINGLE:
      if (n == 1 && cards[0] != nullptr) return SamCardsOut(cards, SamCardsOutType::SINGLE, cards[0]->rank);
      return std::nullopt;
    case SamCardsOutType::HEO:
      if (n == 1 && cards[0] != nullptr && cards[0]->rank == Rank::DEUCE)
        return SamCardsOut(cards, SamCardsOutType::HEO, Rank::DEUCE);
      return std::nullopt;
    case SamCardsOutType::COUPLE:
      if (n == 2 && isSameRank(cards)) return SamCardsOut(cards, SamCardsOutType::COUPLE, cards[0]->rank);
      return std::nullopt;
    case SamCardsOutType::TRIPLE:
      if (n == 3 && isSameRank(cards)) return SamCardsOut(cards, SamCardsOutType::TRIPLE, cards[0]->rank);
      return std::nullopt;
    case SamCardsOutType::QUADRO:
      if (n == 4 && isSameRank(cards)) return SamCardsOut(cards, SamCardsOutType::QUADRO, cards[0]->rank);
      return std::nullopt;
    case SamCardsOutType::STRAIGHT: {
      // isStraight accepts a run of any length, so J-Q would pass without this test.
      if (n < 3) return std::nullopt;
      SamPlainStraightDetector detector;
      for (const Card* card : cards) {
        if (!detector.put(card)) return std::nullopt;
      }
      if (!detector.isStraight()) return std::nullopt;
      return SamCardsOut(detector.getSortedCards(), SamCardsOutType::STRAIGHT, detector.getHighestRank());
    }
    default:
      return std::nullopt;
  }
}

std::optional<SamCardsOut> SamPlainCardsOutSet::getSamCardsOut(const CardList& cards) {
  if (cards.empty()) return std::nullopt;
  // A lone 2 fits both HEO and SINGLE, so the order of this list is what makes it HEO. GABAGE
  // comes last and matches nothing.
  for (SamCardsOutType type : SamCardsOutSet::CARDS_OUT_TYPES_DESC) {
    const SamPlainCardsOutSet tester(type);
    if (std::optional<SamCardsOut> combination = tester.isCompatible(cards)) return combination;
  }
  return std::nullopt;
}

// ---- Suggestion ----

namespace {

constexpr SamCardComparator kCardComparator{};

// Above 0 when card1 beats card2: another type only for the two cuts, a
// straight only one of its own length, else the higher deciding rank.
int Compare(const SamCardsOut& card1, const SamCardsOut& card2) {
  if (card1.getType() != card2.getType()) {
    if (card1.getType() == SamCardsOutType::HEO && card2.getType() == SamCardsOutType::SINGLE) return 1;
    if (card1.getType() == SamCardsOutType::QUADRO && card2.getType() == SamCardsOutType::HEO) return 1;
    return 0;
  }
  if (card1.getType() == SamCardsOutType::STRAIGHT && card1.size() != card2.size()) return 0;
  // A straight is judged by its top card, so A-2-3 (THREE, 3) against 3-4-5 (FIVE, 5) gives 3 - 5
  // = -2, while Q-K-A counts as 14.
  return kCardComparator.compareRank(card1.getHighestRank(), card2.getHighestRank());
}

// The combination on the table; more than 13 cards is none.
std::optional<SamCardsOut> Challenge(const CardList& challenge) {
  if (challenge.size() > Orvane::Utils::detail::kMaxHandCards) return std::nullopt;
  return SamPlainCardsOutSet::getSamCardsOut(challenge);
}

bool Accepted(const CardList& hand) {
  return Orvane::Utils::detail::AcceptHand(hand, "SamPlainSuggestion");
}

}  // namespace

std::vector<CardList> SamPlainSuggestion::findAllCard(const CardList& cards, const CardList& challenge) {
  std::vector<CardList> candidates;
  const std::optional<SamCardsOut> table = Challenge(challenge);
  // The table is judged first, so a hand is checked, and its refusal logged, only when there is
  // something to beat. Accepted must pass before getCombinationsFor, because the subsets multiply
  // with the hand: 13 cards already give 715 sets of four.
  if (cards.empty() || !table || !Accepted(cards)) return candidates;
  const SamCardsOutType target = table->getType();
  // Another 2 has an equal rank and does not beat a 2, which leaves four of a kind. Those subsets
  // hold four cards against one, so the search below, bound to the size of the challenge, would
  // not reach them.
  if (target == SamCardsOutType::HEO) {
    for (const CardList& subset : ListUtil::getCombinationsFor(cards, 4)) {
      const std::optional<SamCardsOut> combination = SamPlainCardsOutSet::getSamCardsOut(subset);
      if (combination && combination->getType() == SamCardsOutType::QUADRO) candidates.push_back(subset);
    }
    return candidates;
  }
  for (const CardList& subset : ListUtil::getCombinationsFor(cards, static_cast<int>(challenge.size()))) {
    const std::optional<SamCardsOut> combination = SamPlainCardsOutSet::getSamCardsOut(subset);
    if (!combination) continue;
    const SamCardsOutType type = combination->getType();
    // Two cards can form no type but COUPLE, so that target needs no type test.
    if (target != SamCardsOutType::COUPLE && type != target &&
        !(type == SamCardsOutType::HEO && target == SamCardsOutType::SINGLE)) {
      continue;
    }
    const int beats = Compare(*combination, *table);
    if (beats > 0) candidates.push_back(subset);
  }
  return candidates;
}

CardList SamPlainSuggestion::best(const CardList& cards, const CardList& challenge, const CardList& picks) {
  if (cards.empty() || challenge.empty() || !Challenge(challenge)) return {};
  std::vector<CardList> candidates = findAllCard(cards, challenge);
  if (!picks.empty()) {
    // Picks are matched by pointer, so they must be the same card objects as in the hand. A pick
    // from elsewhere, or more picks than the challenge has cards, leaves no candidate.
    std::erase_if(candidates, [&picks](const CardList& candidate) {
      return !std::all_of(picks.begin(), picks.end(), [&candidate](const Card* pick) {
        return std::find(candidate.begin(), candidate.end(), pick) != candidate.end();
      });
    });
  }
  if (candidates.empty()) return {};
  // A lone candidate keeps the card order of its subset, while a straight chosen by the sort below
  // comes out lowest first.
  if (candidates.size() == 1) return CardList(candidates.front());
  std::vector<SamCardsOut> combinations;
  // The dereference holds because findAllCard keeps a subset only after it has been classified.
  for (const CardList& candidate : candidates) combinations.push_back(*SamPlainCardsOutSet::getSamCardsOut(candidate));
  // Weakest first: a combination goes before another that beats it.
  std::stable_sort(combinations.begin(), combinations.end(),
                   [](const SamCardsOut& a, const SamCardsOut& b) { return Compare(b, a) > 0; });
  // Against a 9, with J, K and 2 in hand, the J comes first: K beats it by 13 - 11 = 2, and the 2
  // beats both through the HEO cut. Equal ranks keep their search order.
  return CardList(combinations.front().getCards());
}

// Also true when the hand is empty or refused, or when the challenge is empty or forms no
// combination, since best returns an empty list for those too.
bool SamPlainSuggestion::IsFold(const CardList& cards, const CardList& challenge) {
  return best(cards, challenge, {}).empty();
}

bool SamPlainSuggestion::Beats(const CardList& cards, const CardList& challenge) {
  const std::optional<SamCardsOut> mine = SamPlainCardsOutSet::getSamCardsOut(cards);
  if (!mine) return false;
  const std::optional<SamCardsOut> theirs = SamPlainCardsOutSet::getSamCardsOut(challenge);
  if (!theirs) return false;
  // The order of the arguments matters: a 2 against a K gives 1, a K against a 2 gives 0, and 0
  // does not beat.
  return Compare(*mine, *theirs) > 0;
}

}  // namespace Orvane::Sam::Utils
