#include <gtest/gtest.h>

#include "domain/cards/CardTestSupport.h"
#include "domain/cards/StraightDetector.h"

namespace Orvane::Utils {
namespace {

using Core::Model::Card;
using Core::Model::CardList;
using Core::Model::Rank;
using Testing::Cards;

struct StraightCase {
  const char* hand;
  bool straight;
  Rank highest;                 // checked for straights only
  const char* sortedAscending;  // checked for straights only
};

const StraightCase kCases[] = {
    {"5♥", true, Rank::FIVE, "5♥"},
    {"A♠", false, Rank::UNDEFINED, ""},
    {"A♠ 2♥", true, Rank::DEUCE, "A♠ 2♥"},
    {"A♠ K♥", true, Rank::ACE, "K♥ A♠"},
    {"K♦ A♥ Q♣", true, Rank::ACE, "Q♣ K♦ A♥"},
    {"3♠ A♦ 2♣", true, Rank::THREE, "A♦ 2♣ 3♠"},
    {"K♠ A♦ 2♣", false, Rank::UNDEFINED, ""},     // the ace goes high and the run stops at the queen
    {"Q♠ K♠ A♠ 2♠", false, Rank::UNDEFINED, ""},  // the ace joins one end only
    {"2♠ 3♦ 5♣", false, Rank::UNDEFINED, ""},
    {"A♣ 5♦ 6♥", false, Rank::UNDEFINED, ""},  // an ace beside neither a king nor a deuce
    {"10♠ J♠ Q♥ K♠ A♠", true, Rank::ACE, "10♠ J♠ Q♥ K♠ A♠"},
    {"5♣ 4♣ 3♦ 2♣ A♣", true, Rank::FIVE, "A♣ 2♣ 3♦ 4♣ 5♣"},
    {"8♥ 9♥ 7♠", true, Rank::NINE, "7♠ 8♥ 9♥"},
    {"J♥ 10♣ 8♦", false, Rank::UNDEFINED, ""},  // a gap inside the run
    {"2♥ 3♥ 4♥ 5♥ 6♥ 7♥ 8♥ 9♥ 10♥ J♥ Q♥ K♥ A♥", true, Rank::ACE, "2♥ 3♥ 4♥ 5♥ 6♥ 7♥ 8♥ 9♥ 10♥ J♥ Q♥ K♥ A♥"},
    {"A♠ 2♥ 3♥ 4♥ 5♥ 6♥ 7♥ 8♥ 9♥ 10♥ J♥ Q♥", true, Rank::QUEEN, "A♠ 2♥ 3♥ 4♥ 5♥ 6♥ 7♥ 8♥ 9♥ 10♥ J♥ Q♥"},
    {"", true, Rank::UNDEFINED, ""},  // nothing put: the empty run accounts for every card
};

TEST(CardsStraightDetector, PutThenTest) {
  for (const StraightCase& c : kCases) {
    SCOPED_TRACE(c.hand);
    StraightDetector detector;
    for (const Card* card : Cards(c.hand)) EXPECT_TRUE(detector.put(card));
    ASSERT_EQ(detector.isStraight(), c.straight);
    if (!c.straight) continue;
    EXPECT_EQ(detector.getHighestRank(), c.highest);
    const CardList ascending = Cards(c.sortedAscending);
    EXPECT_EQ(detector.getSortedCards(), ascending);
    const auto desc = detector.getSortedCardsDesc();
    EXPECT_EQ(CardList(desc.begin(), desc.end()), CardList(ascending.rbegin(), ascending.rend()));
    if (ascending.empty()) {
      EXPECT_EQ(detector.getHighestCard(), nullptr);
    } else {
      // The highest card leads the descending run (the three of A-2-3, the ace of Q-K-A).
      EXPECT_EQ(detector.getHighestCard(), desc.front());
      EXPECT_EQ(desc.front()->rank, c.highest);
    }
  }
}

TEST(CardsStraightDetector, ListTestMatchesPutThenTest) {
  for (const StraightCase& c : kCases) {
    SCOPED_TRACE(c.hand);
    StraightDetector detector;
    EXPECT_EQ(detector.isStraight(Cards(c.hand)), c.straight);
  }
}

TEST(CardsStraightDetector, RepeatedRankStopsTheListTest) {
  StraightDetector detector;
  EXPECT_FALSE(detector.isStraight(Cards("5♠ 5♥ 6♣ 7♦")));

  StraightDetector byHand;
  EXPECT_TRUE(byHand.put(&Card::SPADES_5));
  EXPECT_FALSE(byHand.put(&Card::HEARTS_5));
  EXPECT_FALSE(byHand.put(nullptr));
}

TEST(CardsStraightDetector, FirstCardOfARankIsTheOneReturned) {
  // The refused second eight still counts, so this is no straight, but the
  // walk has found the eights as the highest rank and names the first one.
  StraightDetector detector;
  detector.put(&Card::HEARTS_8);
  detector.put(&Card::SPADES_8);
  detector.put(&Card::DIAMONDS_7);
  EXPECT_FALSE(detector.isStraight());
  EXPECT_EQ(detector.getHighestRank(), Rank::EIGHT);
  EXPECT_EQ(detector.getHighestCard(), &Card::HEARTS_8);
}

TEST(CardsStraightDetector, NoHighestCardWithoutAHighestRank) {
  StraightDetector untested;
  EXPECT_EQ(untested.getHighestCard(), nullptr);
  StraightDetector loneAce;
  EXPECT_FALSE(loneAce.isStraight(Cards("A♥")));
  EXPECT_EQ(loneAce.getHighestCard(), nullptr);
  EXPECT_FALSE(StraightDetector().isSequence({}));
}

}  // namespace
}  // namespace Orvane::Utils
