/*
 * Takes the Lieng points and lifts 0 to 10: 4, 6 and a king make 0 there, 10 here.
 */
#include "games/lieng_bacay/rules/BaCayCardResolver.h"

#include "games/lieng_bacay/rules/LiengCardsResolver.h"

namespace Orvane::BaCay::Utils {

int BaCayCardResolver::mark(std::span<const Core::Model::Card* const> cards) {
  const int points = Lieng::Utils::LiengCardsResolver::mark(cards);
  return points == 0 ? 10 : points;
}

}  // namespace Orvane::BaCay::Utils
