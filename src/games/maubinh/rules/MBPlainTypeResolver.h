#pragma once

#include <span>

#include "games/maubinh/rules/MBTypeInfo.h"

namespace Orvane::MB::Utils {

// The row classifier written the way the rules read: the cards grouped by
// rank in a map (ranks in order of first appearance, a list per rank), the
// flush and straight tests, the types tried from the strongest down, and
// every ranks list sorted with MBRankComparator. MBTypeResolver answers the
// same from rank counts and suit masks; this one classifies the rows of
// unusual sizes for it, and the tests and benchmarks compare the two.
class MBPlainTypeResolver {
 public:
  // An empty row is HIGH_CARD without ranks; more than thirteen cards is a
  // caller error (logged, the first thirteen are classified).
  MBTypeInfo resolveType(std::span<const Card* const> cards) const;
};

}  // namespace Orvane::MB::Utils
