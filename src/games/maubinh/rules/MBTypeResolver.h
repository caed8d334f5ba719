#pragma once

#include <span>

#include "games/maubinh/rules/MBTypeInfo.h"

namespace Orvane::MB::Utils {

// Classifies one row (five or three cards, any order). Only five-card rows
// can be straights, flushes, full houses or fours. Rows of five and three
// are read from a count per rank packed in one word and the suits compared
// with the first card's, with no sorting, no allocation and one table look-up
// for the type; other sizes and rows no deal gives (one card twice, five of a
// rank) go to MBPlainTypeResolver, which gives the same answers.
class MBTypeResolver {
 public:
  // An empty row is HIGH_CARD without ranks; more than thirteen cards is a
  // caller error (logged, the first thirteen are classified).
  MBTypeInfo resolveType(std::span<const Card* const> cards) const;
};

}  // namespace Orvane::MB::Utils
