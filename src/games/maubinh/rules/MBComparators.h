#pragma once

#include "games/maubinh/rules/MBTypeInfo.h"

namespace Orvane::MB::Utils {

// The game's rank order: DEUCE 2 ... KING 13, ACE 20.
class MBRankComparator {
 public:
  static constexpr int Value(Rank rank) {
    return rank == Rank::ACE ? 20 : rank == Rank::UNDEFINED ? 0 : static_cast<int>(rank) + 1;
  }
  // -1, 0 or 1.
  static int Compare(Rank x, Rank y);
};

class MBTypeInfoComparator {
 public:
  // Negative when x is the weaker row, 0 when equal, positive when stronger:
  // the type first, then the ranks pairwise over the shorter list. Suits
  // never break a tie.
  static int Compare(const MBTypeInfo& x, const MBTypeInfo& y);
};

class MBBinhLungChecker {
 public:
  // Fouled: the back row weaker than the middle, or the middle weaker than
  // the front. Equal rows are fine.
  static bool IsBingLung(const MBTypeInfo& chi1, const MBTypeInfo& chi2, const MBTypeInfo& chi3);
};

}  // namespace Orvane::MB::Utils
