/*
 * Orders classified rows by type and then rank by rank; the foul test uses the same order.
 */
#include "games/maubinh/rules/MBComparators.h"

#include <algorithm>

namespace Orvane::MB::Utils {

int MBRankComparator::Compare(Rank x, Rank y) {
  const int a = Value(x);
  const int b = Value(y);
  return a < b ? -1 : a > b ? 1 : 0;
}

int MBTypeInfoComparator::Compare(const MBTypeInfo& x, const MBTypeInfo& y) {
  if (x.type != y.type) return x.type < y.type ? -1 : 1;
  // Ranks past the shorter list are ignored: a front row of A A K has ranks A, K and ties a middle
  // row of A A K 9 4.
  const std::size_t common = std::min(x.ranks.size(), y.ranks.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (const int result = MBRankComparator::Compare(x.ranks[i], y.ranks[i]); result != 0) return result;
  }
  return 0;
}

bool MBBinhLungChecker::IsBingLung(const MBTypeInfo& chi1, const MBTypeInfo& chi2, const MBTypeInfo& chi3) {
  return MBTypeInfoComparator::Compare(chi1, chi2) < 0 || MBTypeInfoComparator::Compare(chi2, chi3) < 0;
}

}  // namespace Orvane::MB::Utils
