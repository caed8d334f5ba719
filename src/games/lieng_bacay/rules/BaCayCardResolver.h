#pragma once

#include <span>

#include "domain/cards/Card.h"

namespace Orvane::BaCay::Utils {

// The points of a Ba Cay hand. The server settles every bet; the table shows
// these points on the hands it turns face up.
class BaCayCardResolver {
 public:
  // Ace 1, two to nine at face value, ten and faces 0; the sum modulo 10,
  // where 0 counts as 10, the best. So 1 to 10, never 0.
  static int mark(std::span<const Core::Model::Card* const> cards);
};

}  // namespace Orvane::BaCay::Utils
