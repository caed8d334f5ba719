#include "games/phom/rules/PhomArrangement.h"

#include <algorithm>

#include "games/phom/rules/PhomSolution.h"
#include "games/phom/rules/PhomTypeSet.h"

namespace Orvane::Phom::Utils {
namespace {

// Appends the meld's cards as one list and takes them out of `cards`. Every
// copy goes: a card listed twice (a taken card passed with the hand and again
// as taken) must not stay behind among the remaining cards while it also
// stands in a meld.
void MoveOut(const PhomCards& meld, CardList& cards, std::vector<CardList>& result) {
  result.emplace_back(meld.cards.begin(), meld.cards.end());
  std::erase_if(cards, [&meld](const Card* card) { return meld.Contains(card); });
}

}  // namespace

int PhomArrangement::GetMark(std::span<const Card* const> cards) { return PhomCardRankTranslator::getRank(cards); }

std::vector<CardList> PhomArrangement::OrderCards(CardList& cards) {
  std::vector<CardList> result;
  const std::vector<PhomCards> melds = PhomTypeSet::Best(cards, {}, Predicates<PhomCards>::AlwaysTrue(),
                                                         Predicates<PhomCombination>::AlwaysTrue());
  for (const PhomCards& meld : melds) MoveOut(meld, cards, result);
  CardList rest = PhomCardComparator::Sort(cards);
  if (!rest.empty()) result.push_back(std::move(rest));
  return result;
}

std::vector<CardList> PhomArrangement::TakenCards(CardList& cards, std::span<const Card* const> takens) {
  cards.insert(cards.end(), takens.begin(), takens.end());
  const PhomContainAtMaxOneTakenCardPredicate oneTakenPerMeld(takens);
  const AllTakenCardHasPhomSolutionPredicate everyTakenInMeld(takens);
  std::vector<CardList> result;
  for (const PhomCards& meld : PhomTypeSet::Best(cards, takens, oneTakenPerMeld, everyTakenInMeld)) {
    MoveOut(meld, cards, result);
  }
  return result;
}

bool PhomArrangement::CanTake(std::span<const Card* const> hand, std::span<const Card* const> takensWithDiscard) {
  CardList cards(hand.begin(), hand.end());
  return !TakenCards(cards, takensWithDiscard).empty();
}

}  // namespace Orvane::Phom::Utils
