/*
 * Checks a hand bet, a count of stakes on one area, against its limit of 20 and against 32-bit
 * overflow.
 */
#include "games/dice/rules/OEHandBet.h"

#include <gtest/gtest.h>

#include "games/dice/rules/XocDiaTypes.h"

namespace Orvane::Xocdia::Utils {
namespace {

// Reaching 20 exactly is allowed, 15 + 5; one more is refused and leaves the count as it was.
TEST(OEHandBetTest, BetStopsAtTheLimit) {
  OEHandBet hand(BetType::ODD, 15);
  EXPECT_TRUE(hand.bet(5));
  EXPECT_EQ(hand.times, 20);
  EXPECT_FALSE(hand.bet(1));
  EXPECT_EQ(hand.times, 20);
  // A sum that would wrap a 32-bit int is refused, not wrapped below the limit.
  OEHandBet big(BetType::ODD, 8191);
  EXPECT_FALSE(big.bet(INT32_MAX));
  EXPECT_EQ(big.times, 8191);
}

// 10 doubles to 20, but 11 would give 22 and stays 11. Doubling INT32_MAX in 32 bits would wrap to
// a negative number, which a plain comparison with the limit would let through.
TEST(OEHandBetTest, DoubleStopsAtTheLimit) {
  OEHandBet ten(BetType::EVEN, 10);
  EXPECT_TRUE(ten.betX2());
  EXPECT_EQ(ten.times, 20);
  OEHandBet eleven(BetType::EVEN, 11);
  EXPECT_FALSE(eleven.betX2());
  EXPECT_EQ(eleven.times, 11);
  OEHandBet huge(BetType::EVEN, INT32_MAX);
  EXPECT_FALSE(huge.betX2());
  EXPECT_EQ(huge.times, INT32_MAX);
}

// 8191 stakes of 10 million need more than 32 bits, so the product must be formed in 64.
TEST(OEHandBetTest, GoldDoesNotWrap) {
  EXPECT_EQ(OEHandBet(BetType::ODD, 5).Gold(1000), 5000);
  EXPECT_EQ(OEHandBet(BetType::ODD, 8191).Gold(10'000'000), 81'910'000'000);
  EXPECT_EQ(OEHandBet(BetType::ODD, 0).Gold(INT32_MAX), 0);
}

TEST(OEHandBetTest, ResetCopyAndEquality) {
  OEHandBet hand(BetType::ALL_RED);
  EXPECT_EQ(hand.times, 0);
  EXPECT_TRUE(hand.bet(3));
  // The copy has its own count and keeps 3 after the original is reset.
  const OEHandBet copy(hand);
  hand.betReset();
  EXPECT_EQ(hand.times, 0);
  EXPECT_EQ(copy.times, 3);
  EXPECT_EQ(OEHandBet(BetType::ODD, 3), OEHandBet(BetType::ODD, 3));
  EXPECT_NE(OEHandBet(BetType::ODD, 3), OEHandBet(BetType::EVEN, 3));
  EXPECT_NE(OEHandBet(BetType::ODD, 3), OEHandBet(BetType::ODD, 4));
  EXPECT_EQ(OEHandBet(BetType::THREE_WHITE, 7).ToString(), "THREE_WHITE,7");
}

}  // namespace
}  // namespace Orvane::Xocdia::Utils
