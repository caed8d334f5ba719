#pragma once

#include <span>

#include "games/maubinh/rules/MBTypeInfo.h"

namespace Orvane::MB::Utils {

// Classifies one row (five or three cards, any order). Only five-card rows
// can be straights, flushes, full houses or fours. Rows of five and three
// are read from a count per rank and a mask of the ranks present, with no
// sorting and no allocation; other sizes go to MBPlainTypeResolver, which
// gives the same answers.
class MBTypeResolver {
 public:
  // An empty row is HIGH_CARD without ranks; more than thirteen cards is a
  // caller error (logged, the first thirteen are classified).
  MBTypeInfo resolveType(std::span<const Card* const> cards) const;
};

}  // namespace Orvane::MB::Utils
