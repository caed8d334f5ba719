#pragma once

#include <span>
#include <vector>

#include "domain/cards/CardMask.h"
#include "games/phom/rules/PhomTypeSet.h"

namespace Orvane::Phom::Utils {

// One scored combination of melds.
class PhomSolution {
 public:
  explicit PhomSolution(const PhomCombination& combination);
  explicit PhomSolution(std::span<const PhomCards> phoms);

  // The weight of a meld's kind: a set weighs its size, a run 1.
  static int rankPhomType(const PhomCards& meld);

  bool hasNoIntersec() const { return intersecRank == 0; }
  int getIntersecRank() const { return intersecRank; }
  int getTotalCardSize() const { return totalSize; }
  int getTotalCardRank() const { return totalRank; }
  int getTotalPhomTypeRank() const { return totalPhomTypeRank; }

  // The ranking of the choice: less overlap, more points in melds, more
  // melds, more cards in melds, then the heavier kinds. True when `a` ranks
  // strictly before `b`.
  static bool RanksBefore(const PhomSolution& a, const PhomSolution& b);

  std::vector<PhomCards> phoms;
  // Shared cards weighted nine times between two sets, once otherwise.
  int intersecRank = 0;
  // Cards in melds (shared cards counted once).
  int totalSize = 0;
  // Points in melds.
  int totalRank = 0;
  int totalPhomTypeRank = 0;

 private:
  void Score();
};

// A meld may hold at most one card taken from the discard.
class PhomContainAtMaxOneTakenCardPredicate : public PhomPredicate {
 public:
  explicit PhomContainAtMaxOneTakenCardPredicate(std::span<const Card* const> takenCards);
  Core::Model::CardMask takenCards;
};

// Every taken card lies in a meld of the combination, and no meld holds two.
class AllTakenCardHasPhomSolutionPredicate : public PhomCombinationPredicate {
 public:
  explicit AllTakenCardHasPhomSolutionPredicate(std::span<const Card* const> takenCards);
  Core::Model::CardMask takenCards;
};

}  // namespace Orvane::Phom::Utils
