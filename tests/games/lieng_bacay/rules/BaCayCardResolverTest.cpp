/*
 * Checks the points of three-card hands: pips are added with the ace as 1 and faces as 10, and the
 * last digit counts, a 0 as 10. So 7, 8 and 9 make 24, worth 4.
 */
#include "games/lieng_bacay/rules/BaCayCardResolver.h"

#include <gtest/gtest.h>

#include "domain/cards/CardTestSupport.h"

namespace Orvane::BaCay::Utils {
namespace {

using Testing::Cards;

TEST(BaCayCardResolverTest, PointsRunFromOneToTen) {
  struct Case {
    const char* hand;
    int points;
  };
  const Case cases[] = {
      {"K♠ Q♥ 10♦", 10},  // no special hands: three faces are a plain 10
      {"A♠ 9♥ K♦", 10},
      {"5♠ 6♥ 9♦", 10},
      {"7♠ 8♥ 9♦", 4},
      {"A♠ A♥ A♦", 3},
      {"9♠ 9♥ 9♦", 7},
      {"A♠ 2♥ 3♦", 6},
      {"J♠ 2♥ 9♦", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(BaCayCardResolver::mark(Cards(c.hand)), c.points) << c.hand;
}

}  // namespace
}  // namespace Orvane::BaCay::Utils
