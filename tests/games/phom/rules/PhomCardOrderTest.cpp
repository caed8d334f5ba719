#include "games/phom/rules/PhomCardOrder.h"

#include <gtest/gtest.h>

#include "games/phom/rules/PhomTestSupport.h"

namespace Orvane::Phom::Utils {
namespace {

using Testing::Cards;

TEST(PhomCardOrderTest, RankOrderIsAceLowAndPoints) {
  EXPECT_EQ(PhomCardRankTranslator::getRankOrder(Rank::ACE), 1);
  EXPECT_EQ(PhomCardRankTranslator::getRankOrder(Rank::DEUCE), 2);
  EXPECT_EQ(PhomCardRankTranslator::getRankOrder(Rank::TEN), 10);
  EXPECT_EQ(PhomCardRankTranslator::getRankOrder(Rank::KING), 13);
  EXPECT_EQ(PhomCardRankTranslator::getRank(Cards("A♠ 2♥ K♦")), 16);
  EXPECT_EQ(PhomCardRankTranslator::getRank(Cards("")), 0);
}

TEST(PhomCardOrderTest, Comparators) {
  const Card* ace = &Card::SPADES_A;
  const Card* king = &Card::HEARTS_K;
  EXPECT_GT(PhomCardComparator::Compare(ace, king), 0);  // card model order: ace high
  EXPECT_LT(PhomCardRankComparator::Compare(ace, king), 0);
  EXPECT_LT(PhomComparator::Compare(ace, king), 0);
  EXPECT_EQ(PhomCardRankComparator::Compare(&Card::SPADES_7, &Card::HEARTS_7), 0);
  EXPECT_LT(PhomCardSuitComparator::Compare(&Card::SPADES_7, &Card::CLUBS_2), 0);
  EXPECT_LT(PhomCardSuitComparator::Compare(&Card::DIAMONDS_7, &Card::HEARTS_2), 0);
}

TEST(PhomCardOrderTest, NearCards) {
  struct Case {
    const char* pair;
    bool near;
  };
  const Case cases[] = {
      {"Q♠ K♠", true}, {"J♠ K♠", true}, {"10♠ K♠", false}, {"K♠ A♠", false},
      {"A♠ 3♠", true}, {"5♠ 5♥", false}, {"5♠ 6♥", false}, {"7♦ 6♦", true},
  };
  for (const auto& c : cases) {
    const CardList cards = Cards(c.pair);
    EXPECT_EQ(PhomCardComparator::IsNear(cards[0], cards[1]), c.near) << c.pair;
  }
}

TEST(PhomCardOrderTest, DisplaySort) {
  struct Case {
    const char* input;
    const char* sorted;
  };
  const Case cases[] = {
      {"", ""},
      {"9♣", "9♣"},
      // A near card stands beside the pair member of its suit, whatever the input order.
      {"5♠ 5♥ 6♠", "5♥ 5♠ 6♠"},
      {"6♠ 5♥ 5♠", "5♥ 5♠ 6♠"},
      {"5♥ 6♠ 5♠", "5♥ 5♠ 6♠"},
      {"4♠ 5♠ 5♥", "4♠ 5♠ 5♥"},
      {"5♥ 4♠ 5♠", "4♠ 5♠ 5♥"},
      // Near pair first, then the rest by rank order.
      {"K♥ 9♣ 5♦ 3♦", "3♦ 5♦ 9♣ K♥"},
      // Both pair members take a near card: the group of four keeps rank order.
      {"5♠ 5♥ 4♠ 6♥", "4♠ 5♠ 5♥ 6♥"},
      // Only three cards of a four-card group are placed; the fourth, a near
      // card, follows with the other near cards.
      {"5♠ 5♥ 6♠ 4♥", "4♥ 5♥ 5♠ 6♠"},
      {"2♣ 5♠ 6♠", "5♠ 6♠ 2♣"},
      {"K♣ Q♣ 2♦ 9♥ 9♠ A♦", "9♥ 9♠ A♦ 2♦ Q♣ K♣"},
  };
  for (const auto& c : cases) {
    CardList cards = Cards(c.input);
    EXPECT_EQ(Text(PhomCardComparator::Sort(cards)), c.sorted) << c.input;
  }
}

TEST(PhomCardOrderTest, SortReordersItsInputByRank) {
  CardList cards = Cards("K♥ 9♣ 5♦ 3♦ 5♣");
  (void)PhomCardComparator::Sort(cards);
  EXPECT_EQ(Text(cards), "3♦ 5♦ 5♣ 9♣ K♥");
  CardList single = Cards("K♥");
  EXPECT_EQ(PhomCardComparator::Sort(single), single);
}

}  // namespace
}  // namespace Orvane::Phom::Utils
