#pragma once

#include <cstdint>
#include <string>

namespace Orvane::TLDL::Utils {

// The Tien Len combination types; the 2s (HEO) are counted apart.
enum class CardsOutType : std::int32_t {
  UNCATEGORIZED = 0,
  SINGLE = 1,
  HEO = 2,
  HEO_RED = 3,  // has a test, never yielded by the classifier
  COUPLE = 4,
  COUPLE_HEO = 5,
  TRIPLE = 6,
  TRIPLE_ACE = 7,  // has a test, never yielded by the classifier
  QUADRO = 8,
  STRAIGHT = 9,
  STRAIGHT_LONG = 10,  // has a test, never yielded by the classifier
  THREE_STRAIGHT_COUPLE = 11,
  FOUR_STRAIGHT_COUPLE = 12,
  FIVE_STRAIGHT_COUPLE = 13,
};

// The name of the value ("FOUR_STRAIGHT_COUPLE"); a value outside the enumeration gives its number.
std::string ToName(CardsOutType type);

}  // namespace Orvane::TLDL::Utils
