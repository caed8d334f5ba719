/*
 * Fixes how a list of cards is turned into a Tien Len combination type, and how CardsOut carries
 * that type with its cards. CardsOutSet::type also stores its answer in the shared
 * CardsOutSet::Instance(), and getMinNumOfCard without arguments reads it from there, so the order
 * of those calls matters. The classifier is checked twice: against a table written by hand, and
 * against a walk down the types on random lists. The remaining tests cover the single checks
 * behind the types and the comparison, identity and empty state of CardsOut.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "domain/cards/CardTestSupport.h"
#include "games/tienlen_sam/rules/CardsOut.h"
#include "games/tienlen_sam/rules/CardsOutSet.h"

namespace Orvane::TLDL::Utils {
namespace {

using Core::Model::Card;
using Core::Model::CardList;
using Testing::Cards;
using T = CardsOutType;

struct ClassifyCase {
  const char* cards;
  CardsOutType type;
};

// Most types stand next to lists that miss them by one card or one rank. A run ends at the ace: Q
// K A is a straight, K A 2 is not, and the same holds for runs of pairs. A 2 can form only sets of
// its own rank.
const ClassifyCase kClassifyCases[] = {
    {"", T::UNCATEGORIZED},
    {"7♣ 8♦", T::UNCATEGORIZED},
    {"A♠", T::SINGLE},
    {"3♦", T::SINGLE},
    {"2♠", T::HEO},
    {"2♦", T::HEO},  // never HEO_RED
    {"7♣ 7♦", T::COUPLE},
    {"2♠ 2♥", T::COUPLE_HEO},
    {"A♠ A♣ A♦", T::TRIPLE},  // never TRIPLE_ACE
    {"2♠ 2♣ 2♥", T::TRIPLE},
    {"9♠ 9♣ 9♦ 9♥", T::QUADRO},
    {"2♠ 2♣ 2♦ 2♥", T::QUADRO},
    {"Q♠ K♦ A♣", T::STRAIGHT},
    {"A♣ Q♠ K♦", T::STRAIGHT},  // any input order
    {"3♠ 4♦ 5♣ 6♥", T::STRAIGHT},
    {"6♥ 3♠ 5♣ 4♦", T::STRAIGHT},
    {"3♠ 4♠ 5♠ 6♠ 7♠ 8♠ 9♠ 10♠ J♠ Q♠ K♠ A♠", T::STRAIGHT},          // twelve cards, 3 up to A
    {"3♠ 4♠ 5♠ 6♠ 7♠ 8♠ 9♠ 10♠ J♠ Q♠ K♠ A♠ 2♠", T::UNCATEGORIZED},  // the 2 never joins
    {"5♠ 6♦ 7♣ 8♥ 9♠ 10♦ J♣ Q♥", T::STRAIGHT},                      // eight single cards are no pairs
    {"3♠ 4♦ 5♣ 6♥ 7♠ 8♦ 9♣ 10♥ J♠ Q♦", T::STRAIGHT},
    {"K♠ A♦ 2♣", T::UNCATEGORIZED},
    {"A♠ 2♦ 3♣", T::UNCATEGORIZED},
    {"5♠ 5♦ 6♣", T::UNCATEGORIZED},
    {"5♠ 7♦ 6♣ 9♥", T::UNCATEGORIZED},
    {"5♠ 5♣ 6♦ 6♥ 7♠ 7♦", T::THREE_STRAIGHT_COUPLE},
    {"7♦ 5♠ 6♥ 7♠ 5♣ 6♦", T::THREE_STRAIGHT_COUPLE},
    {"5♠ 5♣ 6♦ 6♥ 8♠ 8♦", T::UNCATEGORIZED},
    {"5♠ 5♣ 5♦ 6♥ 7♠ 7♦", T::UNCATEGORIZED},  // three, one and two of the ranks
    {"Q♠ Q♥ K♣ K♦ A♠ A♥", T::THREE_STRAIGHT_COUPLE},
    {"K♠ K♥ A♣ A♦ 2♠ 2♥", T::UNCATEGORIZED},
    {"3♠ 3♥ 4♠ 4♥ 5♠ 5♥ 6♠ 6♥", T::FOUR_STRAIGHT_COUPLE},
    {"3♠ 3♥ 4♠ 4♥ 5♠ 5♥ 7♠ 7♥", T::UNCATEGORIZED},
    {"3♠ 3♥ 3♦ 4♥ 5♠ 5♥ 6♠ 6♥", T::UNCATEGORIZED},
    {"3♠ 3♥ 4♠ 4♥ 5♠ 5♥ 6♠ 6♥ 7♠ 7♥", T::FIVE_STRAIGHT_COUPLE},
    {"3♠ 3♥ 4♠ 4♥ 5♠ 5♥ 6♠ 6♥ 7♠", T::UNCATEGORIZED},
    {"10♠ 10♥ J♠ J♥ Q♠ Q♥ K♠ K♥ A♠ A♥", T::FIVE_STRAIGHT_COUPLE},
    // A card named twice (only a malformed message can do that) fits no type.
    {"5♠ 5♠", T::UNCATEGORIZED},
    {"2♠ 2♠", T::UNCATEGORIZED},
    {"5♠ 5♠ 5♥", T::UNCATEGORIZED},
    {"9♠ 9♠ 9♦ 9♥", T::UNCATEGORIZED},
    {"3♠ 3♠ 4♠", T::UNCATEGORIZED},
    {"5♠ 5♠ 6♦ 6♥ 7♠ 7♦", T::UNCATEGORIZED},
    {"3♠ 3♥ 4♠ 4♥ 5♠ 5♥ 6♠ 6♠", T::UNCATEGORIZED},
};

TEST(TienLenClassifier, EveryTypeAndItsNearMisses) {
  for (const ClassifyCase& c : kClassifyCases) {
    SCOPED_TRACE(c.cards);
    const CardList cards = Cards(c.cards);
    EXPECT_EQ(CardsOutSet::type(cards), c.type);
    // This reads what the type() call just above stored, so no other classification may come
    // between the two.
    EXPECT_EQ(CardsOutSet::Instance().cardsOutType, c.type);
    EXPECT_EQ(CardsOutSet::Classify(cards), c.type);
    EXPECT_EQ(CardsOut(cards).getCardsOutType(), c.type);
  }
}

TEST(TienLenClassifier, TheTestsThatAreNeverYielded) {
  using CC = CardsOutSet::CardCompatible;
  // HEO_RED, TRIPLE_ACE and STRAIGHT_LONG have checks that accept cards, yet the classifier
  // answers HEO, TRIPLE and STRAIGHT for the same lists. Code that switches on a classified type
  // will not meet them.
  EXPECT_TRUE(CC::checkHeoRed(Cards("2♦")));
  EXPECT_TRUE(CC::checkHeoRed(Cards("2♥")));
  EXPECT_FALSE(CC::checkHeoRed(Cards("2♣")));
  EXPECT_TRUE(CC::checkTripleAce(Cards("A♠ A♦ A♥")));
  EXPECT_FALSE(CC::checkTripleAce(Cards("K♠ K♦ K♥")));
  EXPECT_TRUE(CC::checkStraightLong(Cards("3♠ 4♦ 5♣")));
  // A pair of 2s passes the pair test; the classifier's order makes it COUPLE_HEO.
  EXPECT_TRUE(CC::checkCouple(Cards("2♠ 2♥")));
  EXPECT_TRUE(CardsOutSet(T::UNCATEGORIZED).isCompatible(Cards("7♣ 8♦")));
  // A value outside the enumeration behaves like UNCATEGORIZED and accepts the cards instead of
  // throwing.
  EXPECT_TRUE(CardsOutSet(static_cast<CardsOutType>(42)).isCompatible(Cards("7♣")));
}

TEST(TienLenClassifier, VerifySuitsCountsDistinctSuits) {
  using CC = CardsOutSet::CardCompatible;
  // The second argument is the number of different suits required. Two copies of 5♠ hold one suit,
  // so they fail for 2 and pass for 1; this is how a repeated card can be told from a real pair.
  EXPECT_TRUE(CC::verifySuits(Cards("5♠ 5♥"), 2));
  EXPECT_FALSE(CC::verifySuits(Cards("5♠ 5♠"), 2));
  EXPECT_TRUE(CC::verifySuits(Cards("5♠ 5♠"), 1));
  EXPECT_TRUE(CC::verifySuits(Cards("9♠ 9♣ 9♦ 9♥"), 4));
  EXPECT_FALSE(CC::verifySuits(CardList{&Card::SPADES_5, nullptr}, 2));
  // A missing card is no card: no test passes, nothing throws.
  EXPECT_EQ(CardsOutSet::type(CardList{nullptr}), T::UNCATEGORIZED);
  EXPECT_EQ(CardsOutSet::type(CardList{&Card::SPADES_5, nullptr}), T::UNCATEGORIZED);
  EXPECT_EQ(CardsOutSet::type(CardList{&Card::SPADES_5, &Card::HEARTS_6, nullptr}), T::UNCATEGORIZED);
}

// The expected type is the first one in CARDS_OUT_TYPES_DESC whose own check accepts the list. The
// order decides where checks overlap: 2♠ 2♥ passes the pair check too, but has to come out as
// COUPLE_HEO. A new type therefore needs its place in that order as well as its check. The fixed
// seed repeats the same lists from run to run with the same standard library.
TEST(TienLenClassifier, FastClassificationAgreesWithTheOrderedWalk) {
  // Lists drawn from a few ranks, with repeats, so that every type and near miss turns up.
  std::mt19937 random(7);
  for (int round = 0; round < 20000; ++round) {
    // A narrow window of ranks makes pairs, sets and runs likely. It wraps around at 13: low 11
    // and width 4 allow positions 11, 12, 0 and 1. Sizes from 0 to 14 include the empty list and
    // one card more than a full hand.
    const int low = std::uniform_int_distribution<int>(0, 12)(random);
    const int width = std::uniform_int_distribution<int>(1, 6)(random);
    const int size = std::uniform_int_distribution<int>(0, 14)(random);
    CardList cards;
    for (int i = 0; i < size; ++i) {
      const int rankPosition = (low + std::uniform_int_distribution<int>(0, width - 1)(random)) % 13;
      const int suit = std::uniform_int_distribution<int>(0, 3)(random);
      // The index runs from 0 to 3 x 13 + 12 = 51, with thirteen cards for each suit. Nothing
      // stops the same card from being drawn twice, which is wanted here.
      cards.push_back(Card::cards[static_cast<std::size_t>(suit * 13 + rankPosition)]);
    }
    CardsOutType walked = T::UNCATEGORIZED;
    for (CardsOutType candidate : CardsOutSet::CARDS_OUT_TYPES_DESC) {
      if (CardsOutSet::IsCompatible(candidate, cards)) {
        walked = candidate;
        break;
      }
    }
    // Stops at the first difference and prints the cards, so the failing list can be copied into
    // the table above.
    ASSERT_EQ(CardsOutSet::Classify(cards), walked) << Orvane::Utils::CardUtil::ToString(cards);
  }
}

TEST(TienLenClassifier, MinimumCountFollowsTheLastClassification) {
  CardsOutSet::type(Cards("3♠ 3♥ 4♠ 4♥ 5♠ 5♥ 6♠ 6♥ 7♠ 7♥"));
  EXPECT_EQ(CardsOutSet::getMinNumOfCard(), 10);
  // An empty list overwrites the stored type as well; the 10 of the previous call must not survive
  // it.
  CardsOutSet::type(CardList{});
  EXPECT_EQ(CardsOutSet::Instance().cardsOutType, T::UNCATEGORIZED);
  EXPECT_EQ(CardsOutSet::getMinNumOfCard(), INT_MAX);
  // Setting the stored type by hand shows that the minimum comes from this field and not from
  // remembered cards.
  CardsOutSet::Instance().cardsOutType = T::QUADRO;
  EXPECT_EQ(CardsOutSet::getMinNumOfCard(), 4);

  struct Case {
    CardsOutType type;
    int minimum;
  };
  // INT_MAX stands for types that have no minimum, and no list is long enough to reach it. A
  // caller must not add to it, since that would overflow.
  const Case cases[] = {{T::SINGLE, 1},
                        {T::HEO, 1},
                        {T::HEO_RED, 1},
                        {T::COUPLE, 2},
                        {T::COUPLE_HEO, 2},
                        {T::TRIPLE, 3},
                        {T::TRIPLE_ACE, 3},
                        {T::QUADRO, 4},
                        {T::STRAIGHT, 3},
                        {T::STRAIGHT_LONG, 5},
                        {T::THREE_STRAIGHT_COUPLE, 6},
                        {T::FOUR_STRAIGHT_COUPLE, 8},
                        {T::FIVE_STRAIGHT_COUPLE, 10},
                        {T::UNCATEGORIZED, INT_MAX},
                        {static_cast<CardsOutType>(99), INT_MAX}};
  for (const Case& c : cases) EXPECT_EQ(CardsOutSet::MinNumOfCard(c.type), c.minimum) << ToName(c.type);
}

TEST(TienLenCardsOut, MembersOfACombination) {
  // Three cards under the type COUPLE show that this constructor does not classify; the caller
  // answers for the match.
  const CardsOut pair(Cards("5♥ 5♠ 9♣"), T::COUPLE);  // the type is kept untested
  EXPECT_EQ(pair.getCardsOutType(), T::COUPLE);
  EXPECT_EQ(pair.size(), 3);
  EXPECT_EQ(pair.getMinCard(), &Card::HEARTS_5);  // earliest of the lowest rank
  EXPECT_EQ(pair.getHighestCard(), &Card::CLUBS_9);
  EXPECT_TRUE(pair.isOverlap(Cards("K♦ 5♠")));
  EXPECT_FALSE(pair.isOverlap(Cards("K♦ 5♦")));

  // The comparison goes by the low end of the cards and ignores suits: 7-8-9 against a single 7♥
  // gives 0 although the 9 is higher. A result of 0 therefore does not mean equal combinations,
  // and this is not the rule for beating a play.
  EXPECT_LT(CardsOut(Cards("3♥ 3♠")).CompareTo(CardsOut(Cards("4♠"))), 0);
  EXPECT_GT(CardsOut(Cards("2♠")).CompareTo(CardsOut(Cards("A♥"))), 0);
  EXPECT_EQ(CardsOut(Cards("7♠ 8♦ 9♣")).CompareTo(CardsOut(Cards("7♥"))), 0);

  const CardsOut empty;
  EXPECT_EQ(empty.getCardsOutType(), T::UNCATEGORIZED);
  EXPECT_EQ(empty.size(), 0);
  // An empty combination answers with null cards, so callers have to test the pointer before using
  // it.
  EXPECT_EQ(empty.getHighestCard(), nullptr);
  EXPECT_EQ(empty.getMinCard(), nullptr);
}

TEST(TienLenCardsOut, EqualsMeansTheSameList) {
  // Equals compares which list is held, not what is in it. Two objects built on one shared list
  // are equal, while a separate list with the same 7♣ 7♦ is not.
  const auto shared = std::make_shared<const CardList>(Cards("7♣ 7♦"));
  const CardsOut first(shared);
  const CardsOut second(shared);
  const CardsOut sameCards(Cards("7♣ 7♦"));
  const CardsOut copy = sameCards;
  EXPECT_TRUE(first.Equals(second));
  EXPECT_TRUE(first.Equals(first));
  EXPECT_FALSE(first.Equals(sameCards));
  // Copying a CardsOut keeps the same list, so a copy still equals its source.
  EXPECT_TRUE(copy.Equals(sameCards));
  EXPECT_EQ(first.getCardsOutType(), T::COUPLE);
}

TEST(TienLenCardsOut, TypeNames) {
  EXPECT_EQ(ToName(T::FOUR_STRAIGHT_COUPLE), "FOUR_STRAIGHT_COUPLE");
  EXPECT_EQ(ToName(T::UNCATEGORIZED), "UNCATEGORIZED");
  // A value without a name is printed as its number, which keeps failure messages readable for
  // cast values such as the 99 used above.
  EXPECT_EQ(ToName(static_cast<CardsOutType>(21)), "21");
}

}  // namespace
}  // namespace Orvane::TLDL::Utils
