#include <gtest/gtest.h>

#include "domain/cards/CardTestSupport.h"
#include "games/tienlen_sam/rules/CardsOutSet.h"
#include "games/tienlen_sam/rules/TLCardsOutComparator.h"

namespace Orvane::TLDL::Utils {
namespace {

using Core::Model::CardList;
using Testing::Cards;
using T = CardsOutType;

int Sign(int value) {
  return (value > 0) - (value < 0);
}

int Compare(const char* left, const char* right) {
  return TLCardsOutComparator().Compare(CardsOut(Cards(left)), CardsOut(Cards(right)));
}

constexpr const char* kQuadThrees = "3♠ 3♣ 3♦ 3♥";
constexpr const char* kQuadAces = "A♠ A♣ A♦ A♥";
constexpr const char* kPairOfTwos = "2♠ 2♣";
constexpr const char* kPairsQKA = "Q♠ Q♥ K♠ K♥ A♠ A♥";
constexpr const char* kPairs345 = "3♠ 3♥ 4♠ 4♥ 5♠ 5♥";
constexpr const char* kPairs3To6 = "3♠ 3♥ 4♠ 4♥ 5♠ 5♥ 6♠ 6♥";
constexpr const char* kPairs3To7 = "3♠ 3♥ 4♠ 4♥ 5♠ 5♥ 6♠ 6♥ 7♠ 7♥";

TEST(TienLenBeating, SameTypeByTheHighestCard) {
  struct Case {
    const char* left;
    const char* right;
    int sign;
  };
  const Case cases[] = {
      {"2♥", "2♠", 1},
      {"2♠", "2♥", -1},
      {"A♠", "K♥", 1},
      {"5♥ 5♠", "5♦ 5♣", 1},  // 5♥ beats 5♦
      {"5♦ 5♣", "5♥ 5♠", -1},
      {"2♦ 2♥", "2♠ 2♣", 1},
      {"9♠ 9♣ 9♦", "8♠ 8♣ 8♥", 1},
      {"4♠ 4♣ 4♦ 4♥", kQuadThrees, 1},
      {"4♠ 4♥ 5♠ 5♥ 6♣ 6♦", kPairs345, 1},
      {"4♠ 4♥ 5♠ 5♥ 6♠ 6♣", "4♣ 4♦ 5♣ 5♦ 6♦ 6♥", -1},  // the top pair decides: 6♣ below 6♥
      {"4♠ 4♥ 5♠ 5♥ 6♠ 6♥ 7♠ 7♥", kPairs3To6, 1},
      {"4♠ 4♥ 5♠ 5♥ 6♠ 6♥ 7♠ 7♥ 8♠ 8♥", kPairs3To7, 1},
      {"3♠ 4♠ 5♠", "4♠ 5♠ 6♠", -1},
      {"10♠ J♠ Q♠ K♠ A♠", "9♥ 10♥ J♥ Q♥ K♥", 1},
      {"4♦ 5♦ 6♥", "4♠ 5♠ 6♠", 1},  // equal ranks: the top card's suit
      {"7♣", "7♣", 0},              // a combination against itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << " vs " << c.right);
    EXPECT_EQ(Sign(Compare(c.left, c.right)), c.sign);
  }
}

TEST(TienLenBeating, CutsAcrossTypes) {
  struct Case {
    const char* left;
    const char* right;
    int result;
  };
  const Case cases[] = {
      {"2♥", "A♠", 1},  // any 2 beats any single card
      {"A♠", "2♥", -1},
      {"2♠", "A♥", 1},
      {"2♦ 2♥", "K♠ K♥", 1},
      {"K♠ K♥", "2♦ 2♥", -1},
      {kPairOfTwos, "2♥", -1},  // a pair of 2s against a single 2 (the one odd pair)
      {"2♥", kPairOfTwos, 0},
      {kPairs345, "2♥", 1},  // three consecutive pairs beat any 2
      {"2♥", kPairs345, -1},
      {kQuadThrees, "2♥", 1},
      {kQuadThrees, kPairOfTwos, 1},
      {kPairOfTwos, kQuadThrees, -1},
      {kQuadThrees, kPairsQKA, 1},  // a quadruple beats three pairs of any height
      {kPairsQKA, kQuadThrees, -1},
      {kPairs3To6, kQuadAces, 1},  // four pairs beat a quadruple, a pair of 2s, a 2, three pairs
      {kQuadAces, kPairs3To6, -1},
      {kPairs3To6, kPairOfTwos, 1},
      {kPairs3To6, "2♥", 1},
      {kPairs3To6, kPairsQKA, 1},
      {kPairs345, kPairOfTwos, 0},  // three pairs do not cut a pair of 2s
      {kPairs3To7, "2♥", 0},        // five pairs beat nothing of another type
      {kPairs3To7, kQuadThrees, 0},
      {kPairs3To7, "K♠ K♥", 0},
      {kPairs3To6, "K♠ K♥", 0},  // no cut of a pair of kings or a straight
      {kPairs3To6, "5♠ 6♦ 7♣", 0},
      {"5♠ 5♥", "3♠ 3♣ 3♦", 0},
      {"3♠ 4♠ 5♠ 6♠", "4♠ 5♠ 6♠", 0},  // straights of another length
      {"9♠", "3♠ 4♠ 5♠", 0},
      {"7♣ 7♦", "3♠ 4♠ 5♠ 6♦", 0},
      {"2♥", "7♣ 8♦", 0},  // anything against an unclassifiable list
      {"7♣ 8♦", "3♠", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << " vs " << c.right);
    EXPECT_EQ(Compare(c.left, c.right), c.result);
  }
}

TEST(TienLenBeating, CornerCasesInDeclarationOrder) {
  ASSERT_EQ(CornerCase::VALUES.size(), 11u);
  EXPECT_EQ(CornerCase::VALUES.front(), &CornerCase::SINGLE_HEO);
  EXPECT_EQ(CornerCase::VALUES.back(), &CornerCase::STRAIGH_STRAIGH);
  EXPECT_TRUE(CornerCase::HEO_QUADRO.support(T::HEO, T::QUADRO));
  EXPECT_FALSE(CornerCase::HEO_QUADRO.support(T::QUADRO, T::HEO));
  const CardsOut single(Cards("9♠"));
  const CardsOut heo(Cards("2♣"));
  EXPECT_EQ(CornerCase::SINGLE_HEO.compare(single, heo), -1);
  EXPECT_EQ(CornerCase::STRAIGH_STRAIGH.compare(CardsOut(Cards("3♠ 4♠ 5♠")), CardsOut(Cards("4♦ 5♦ 6♦"))) < 0,
            true);
  EXPECT_EQ(CornerCase::STRAIGH_STRAIGH.compare(CardsOut(Cards("3♠ 4♠ 5♠")), CardsOut(Cards("4♦ 5♦ 6♦ 7♦"))),
            0);
}

TEST(TienLenBeating, TypesTheClassifierNeverYields) {
  const TLCardsOutComparator comparator;
  // Given types outside the ascending list count as lowest and meet no case.
  const CardsOut tripleAces(Cards("A♠ A♣ A♦"), T::TRIPLE_ACE);
  const CardsOut redTwo(Cards("2♥"), T::HEO_RED);
  EXPECT_EQ(comparator.Compare(tripleAces, CardsOut(Cards("K♠ K♣ K♦"))), 0);
  EXPECT_EQ(comparator.Compare(redTwo, CardsOut(Cards("A♠"))), 0);
  EXPECT_EQ(comparator.Compare(redTwo, redTwo), 0);
  // A type given without cards is beaten by nothing and beats nothing.
  const CardsOut noCards(CardList{}, T::SINGLE);
  EXPECT_EQ(comparator.Compare(noCards, CardsOut(Cards("A♠"))), 0);
  EXPECT_EQ(comparator.Compare(CardsOut(Cards("A♠")), noCards), 0);
}

}  // namespace
}  // namespace Orvane::TLDL::Utils
