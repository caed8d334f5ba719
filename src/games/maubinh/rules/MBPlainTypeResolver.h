#pragma once

#include <span>

#include "games/maubinh/rules/MBTypeInfo.h"

namespace Orvane::MB::Utils {

// The row classifier written as the rules read: group the cards by rank,
// run the straight detector, then try the types from the strongest down.
// MBTypeResolver answers the same from rank counts and suit masks; this one
// classifies the rows of unusual sizes for it, and the tests and benchmarks
// compare the two.
class MBPlainTypeResolver {
 public:
  // An empty row is HIGH_CARD without ranks; more than thirteen cards is a
  // caller error (logged, the first thirteen are classified).
  MBTypeInfo resolveType(std::span<const Card* const> cards) const;
};

}  // namespace Orvane::MB::Utils
