#include "games/lieng_bacay/rules/LiengCardsResolver.h"

#include <gtest/gtest.h>

#include "domain/cards/CardTestSupport.h"
#include "games/lieng_bacay/rules/LiengComparators.h"

namespace Orvane::Lieng::Utils {
namespace {

using Core::Model::CardList;
using Testing::Cards;

LiengCards Resolve(const char* hand) {
  const auto cards = LiengCardsResolver().resolve(Cards(hand));
  EXPECT_TRUE(cards.has_value()) << hand;
  const std::array<const Card*, 3> none{};
  return cards.value_or(LiengCards(LiengType::Diem, nullptr, none, 0));
}

struct ResolveCase {
  const char* hand;
  LiengType type;
  const char* highest;
  int mark;
};

TEST(LiengCardsResolverTest, ClassifiesHands) {
  const ResolveCase cases[] = {
      {"7♠ 7♥ 7♦", LiengType::Sap, "7♦", -1},
      {"K♣ K♥ K♠", LiengType::Sap, "K♥", -1},  // three kings are Sap, not Anh
      {"J♠ Q♥ K♦", LiengType::Lieng, "K♦", -1},
      {"Q♣ K♣ A♥", LiengType::Lieng, "A♥", -1},
      {"3♣ A♠ 2♦", LiengType::Lieng, "3♣", -1},
      {"K♠ A♥ 2♦", LiengType::Diem, "2♦", 3},  // no wrap past the ace
      {"J♠ J♥ Q♦", LiengType::Anh, "Q♦", -1},  // the repeated jack ends the run test
      {"10♠ J♥ K♦", LiengType::Diem, "K♦", 0},  // ten is no face rank
      {"9♠ 8♥ 5♦", LiengType::Diem, "5♦", 2},
      {"A♠ 4♥ 5♦", LiengType::Diem, "5♦", 0},
      {"2♦ A♠ K♥", LiengType::Diem, "2♦", 3},  // the highest card follows the suit first
      {"9♠ 9♥ 8♣", LiengType::Diem, "9♥", 6},
  };
  for (const auto& c : cases) {
    const LiengCards cards = Resolve(c.hand);
    EXPECT_EQ(cards.type, c.type) << c.hand;
    ASSERT_NE(cards.highestCard, nullptr) << c.hand;
    EXPECT_EQ(cards.highestCard->ToString(), c.highest) << c.hand;
    EXPECT_EQ(cards.mark, c.mark) << c.hand;
    EXPECT_EQ(CardList(cards.cards.begin(), cards.cards.end()), Cards(c.hand));
  }
}

TEST(LiengCardsResolverTest, OnlyThreeDistinctCardsAreAHand) {
  const LiengCardsResolver resolver;
  EXPECT_FALSE(resolver.resolve(Cards("7♠ 7♥")).has_value());
  EXPECT_FALSE(resolver.resolve(Cards("7♠ 7♥ 7♦ 7♣")).has_value());
  EXPECT_FALSE(resolver.resolve(Cards("7♠ 7♠ 7♥")).has_value());
  EXPECT_FALSE(resolver.resolve(Cards("")).has_value());
}

struct CompareCase {
  const char* stronger;
  const char* weaker;
};

TEST(LiengCardsResolverTest, ComparesHands) {
  const CompareCase cases[] = {
      {"2♠ 2♥ 2♦", "Q♣ K♣ A♥"},   // any Sap beats any Lieng
      {"A♠ 2♦ 3♣", "J♠ J♥ Q♦"},   // any Lieng beats any Anh
      {"J♠ J♥ Q♦", "9♠ 9♥ Q♣"},   // Anh beats Diem
      {"Q♣ K♣ A♥", "J♠ Q♥ K♦"},   // Q-K-A is the highest Lieng
      {"2♠ 3♦ 4♣", "A♠ 2♦ 3♥"},   // A-2-3 the lowest
      // Same top rank: the hands' top cards by suit decide (K♦ against Q♥).
      {"J♠ Q♠ K♦", "J♥ Q♥ K♣"},
      {"3♠ 5♠ K♠", "2♦ 5♦ K♦"},   // Diem 8 beats Diem 7 whatever the suits
      {"3♦ 5♠ 10♣", "3♥ 5♣ 10♠"}, // equal points: the highest card, suit first
      {"A♠ A♥ A♦", "K♠ K♥ K♦"},   // Sap by rank, ace high
      {"J♠ J♥ Q♦", "J♦ J♣ Q♥"},   // Anh: rank first (Q♦ against J♦)
  };
  for (const auto& c : cases) {
    EXPECT_GT(LiengCardsComparator::Compare(Resolve(c.stronger), Resolve(c.weaker)), 0) << c.stronger << " / " << c.weaker;
    EXPECT_LT(LiengCardsComparator::Compare(Resolve(c.weaker), Resolve(c.stronger)), 0) << c.weaker << " / " << c.stronger;
  }
  EXPECT_EQ(LiengCardsComparator::Compare(Resolve("7♠ 7♥ 7♦"), Resolve("7♦ 7♠ 7♥")), 0);
}

TEST(LiengCardsResolverTest, CardOrders) {
  EXPECT_EQ(LiengRankComparator::Compare(Rank::ACE, Rank::DEUCE), 12);  // a difference, not clamped
  EXPECT_LT(LiengSuitComparator::Compare(&Suit::HEARTS, &Suit::DIAMONDS), 0);
  EXPECT_GT(LiengCardSuitComparator::Compare(&Card::SPADES_K, &Card::DIAMONDS_Q), 0);
  EXPECT_LT(LiengSuitCardComparator::Compare(&Card::SPADES_K, &Card::DIAMONDS_Q), 0);
  EXPECT_EQ(TopCardBySuit(Cards("2♦ A♠ K♥")), &Card::DIAMONDS_2);
}

}  // namespace
}  // namespace Orvane::Lieng::Utils
