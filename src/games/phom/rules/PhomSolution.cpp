/*
 * Scores a combination of melds at construction and decides which of two scored combinations ranks
 * first. Both constructors copy the melds into `phoms` and then call Score(), which adds onto
 * fields that start at zero, so it must run once per object. The two predicates turn their card
 * list into a bit mask up front, so a later test is only a mask intersection and a count.
 */
#include "games/phom/rules/PhomSolution.h"

namespace Orvane::Phom::Utils {
namespace {

using Core::Model::CardMask;

int TakenCount(const PhomCards& meld, CardMask taken) { return (meld.cards.mask() & taken).count(); }

}  // namespace

PhomSolution::PhomSolution(const PhomCombination& combination) {
  phoms.reserve(combination.size());
  for (const PhomCards* meld : combination) phoms.push_back(*meld);
  Score();
}

PhomSolution::PhomSolution(std::span<const PhomCards> melds) : phoms(melds.begin(), melds.end()) { Score(); }

void PhomSolution::Score() {
  int overlapTotal = 0;
  for (std::size_t i = 0; i < phoms.size(); ++i) {
    for (std::size_t j = i + 1; j < phoms.size(); ++j) {
      const int overlap = (phoms[i].cards.mask() & phoms[j].cards.mask()).count();
      overlapTotal += overlap;
      const bool bothSets = phoms[i].phomType == PhomType::SAME_RANK && phoms[j].phomType == PhomType::SAME_RANK;
      intersecRank += bothSets ? 9 * overlap : overlap;
    }
  }
  for (const PhomCards& meld : phoms) {
    totalSize += static_cast<int>(meld.size());
    totalRank += meld.rank;
    totalPhomTypeRank += rankPhomType(meld);
  }
  // Each meld was counted at full size above, so a shared card is taken off once per overlapping
  // pair: a run 5-6-7 and three sevens sharing one seven give 3 + 3 - 1 = 5.
  totalSize -= overlapTotal;
}

int PhomSolution::rankPhomType(const PhomCards& meld) {
  switch (meld.phomType) {
    case PhomType::SAME_RANK: return static_cast<int>(meld.size());
    case PhomType::STRAIGHT: return 1;
    case PhomType::UNCATEGORY: return 0;
  }
  return 0;
}

// Two solutions equal on all five keys give false both ways, which keeps this usable as a strict
// ordering for sorting.
bool PhomSolution::RanksBefore(const PhomSolution& a, const PhomSolution& b) {
  if (a.intersecRank != b.intersecRank) return a.intersecRank < b.intersecRank;
  if (a.totalRank != b.totalRank) return a.totalRank > b.totalRank;
  if (a.phoms.size() != b.phoms.size()) return a.phoms.size() > b.phoms.size();
  if (a.totalSize != b.totalSize) return a.totalSize > b.totalSize;
  return a.totalPhomTypeRank > b.totalPhomTypeRank;
}

PhomContainAtMaxOneTakenCardPredicate::PhomContainAtMaxOneTakenCardPredicate(std::span<const Card* const> cards)
    : takenCards(CardMask::Of(cards)) {
  // The function keeps its own copy of the mask, so a copied predicate stays valid.
  Apply = [taken = takenCards](const PhomCards& meld) { return taken.empty() || TakenCount(meld, taken) < 2; };
}

AllTakenCardHasPhomSolutionPredicate::AllTakenCardHasPhomSolutionPredicate(std::span<const Card* const> cards)
    : takenCards(CardMask::Of(cards)) {
  // With cards A and B taken, melds holding A and B separately pass; a combination covering only A
  // leaves `covered` short of `taken` and fails.
  Apply = [taken = takenCards](const PhomCombination& combination) {
    if (taken.empty()) return true;
    CardMask covered;
    for (const PhomCards* meld : combination) {
      if (TakenCount(*meld, taken) > 1) return false;
      covered = covered | (meld->cards.mask() & taken);
    }
    return covered == taken;
  };
}

}  // namespace Orvane::Phom::Utils
