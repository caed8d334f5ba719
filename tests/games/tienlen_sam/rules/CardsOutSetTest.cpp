/*
 * Checks the answers CardsOutSet gives for a hand, a type or a rank map against fixed tables. Some
 * tests ask for finished answers through getBest and allBest; others take the same kind of work
 * apart, from the map that groups cards by rank to the pickers of runs and sets that read it.
 * Ranks rise from 3 to A with the 2 on top, and suits rise in the order ♠ ♣ ♦ ♥. Card lists are
 * compared element by element, so the order of the cards in an answer is fixed here too.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "domain/cards/CardTestSupport.h"
#include "games/tienlen_sam/rules/CardsOutSet.h"

namespace Orvane::TLDL::Utils {
namespace {

using Core::Model::Card;
using Core::Model::CardList;
using Testing::Cards;
using T = CardsOutType;

TEST(TienLenSameRank, PicksRepeatedRanksAndSortsTheHand) {
  CardList hand = Cards("9♣ 3♠ 9♥ 5♦ 3♥ 9♠");
  EXPECT_EQ(CardsOutSet::FindSameRankInHand(hand), Cards("3♠ 3♥ 9♣ 9♥ 9♠"));
  // The hand is reordered in place, and by rank alone: the 9s keep their input order ♣ ♥ ♠.
  // Ordering the suits as well would break this line and the one before it.
  EXPECT_EQ(hand, Cards("3♠ 3♥ 5♦ 9♣ 9♥ 9♠"));

  CardList noRepeats = Cards("K♠ 3♦ 2♥ 7♣");
  EXPECT_TRUE(CardsOutSet::FindSameRankInHand(noRepeats).empty());
  // A card named twice is taken once.
  CardList repeated = Cards("5♠ 5♠ 6♦");
  EXPECT_EQ(CardsOutSet::FindSameRankInHand(repeated), Cards("5♠"));
}

// More than eight same-rank cards are cut down in two steps: a rank with more than two cards keeps
// its last two, then, if more than eight are still left, one pair goes. In the second row eleven
// cards become ten when the 9s shrink, and eight when the 9s go. The rest counts as four straight
// pairs only when it is eight cards on four neighbouring ranks.
TEST(TienLenFourPairs, SearchOfTheOutOfTurnCut) {
  struct Case {
    const char* hand;
    const char* candidate;
    bool isFour;
  };
  const Case cases[] = {
      {"4♠ 4♥ 5♠ 5♥ 6♣ 6♦ 7♠ 7♥ 9♣ J♦ K♠", "4♠ 4♥ 5♠ 5♥ 6♣ 6♦ 7♠ 7♥", true},
      // The 9s shrink to their last two, then the top pair goes.
      {"3♠ 3♥ 4♠ 4♥ 5♣ 5♦ 6♠ 6♥ 9♠ 9♦ 9♥", "3♠ 3♥ 4♠ 4♥ 5♣ 5♦ 6♠ 6♥", true},
      // The lowest pair does not join the next one, so it goes.
      {"3♠ 3♥ 5♠ 5♥ 6♣ 6♦ 7♠ 7♥ 8♣ 8♦", "5♠ 5♥ 6♣ 6♦ 7♠ 7♥ 8♣ 8♦", true},
      {"3♠ 3♥ 4♠ 4♥ 5♣ 5♦ 6♠ 6♥ 7♣ 7♦", "3♠ 3♥ 4♠ 4♥ 5♣ 5♦ 6♠ 6♥", true},
      {"3♠ 3♥ 4♠ 4♥ 5♣ 5♦ 7♠ 7♥", "3♠ 3♥ 4♠ 4♥ 5♣ 5♦ 7♠ 7♥", false},
      // Six pairs keep ten cards after the single trim.
      {"3♠ 3♥ 4♠ 4♥ 5♣ 5♦ 6♠ 6♥ 7♣ 7♦ 8♠ 8♥", "3♠ 3♥ 4♠ 4♥ 5♣ 5♦ 6♠ 6♥ 7♣ 7♦", false},
      // A quadruple keeps its last two cards.
      {"3♠ 3♣ 3♦ 3♥ 4♠ 4♥ 5♠ 5♥ 6♠ 6♥", "3♦ 3♥ 4♠ 4♥ 5♠ 5♥ 6♠ 6♥", true},
      // A pair of 2s is trimmed like any other: as the top pair it goes.
      {"2♠ 2♥ 4♠ 4♥ 5♣ 5♦ 6♠ 6♥ 7♣ 7♦", "4♠ 4♥ 5♣ 5♦ 6♠ 6♥ 7♣ 7♦", true},
      // Eight same-rank cards or fewer are taken as they are.
      {"3♠ 3♣ 3♦ 4♠ 4♥ 5♠ 5♥ 6♠", "3♠ 3♣ 3♦ 4♠ 4♥ 5♠ 5♥", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hand);
    CardList hand = Cards(c.hand);
    EXPECT_EQ(CardsOutSet::FourStraightCoupleInHand(hand), Cards(c.candidate));
    // A fresh copy, because the search takes a modifiable hand and the first call may have left it
    // in another order.
    CardList again = Cards(c.hand);
    EXPECT_EQ(CardsOutSet::IsFourStraightCoupleInHand(again), c.isFour);
  }
}

TEST(TienLenTypeTables, HigherTypesAndWeakestCombinations) {
  EXPECT_EQ(CardsOutSet::getHigherTypes(T::HEO),
            (std::vector<T>{T::THREE_STRAIGHT_COUPLE, T::QUADRO, T::FOUR_STRAIGHT_COUPLE}));
  EXPECT_EQ(CardsOutSet::getHigherTypes(T::SINGLE), (std::vector<T>{T::HEO}));
  EXPECT_EQ(CardsOutSet::getHigherTypes(T::QUADRO), (std::vector<T>{T::FOUR_STRAIGHT_COUPLE}));
  // A type without an entry throws instead of giving an empty list, so a caller must know that the
  // type has higher ones before asking.
  EXPECT_THROW(CardsOutSet::getHigherTypes(T::STRAIGHT), std::out_of_range);

  EXPECT_EQ(CardsOutSet::getMinCardForHigherType(T::QUADRO), &Card::HEARTS_3);
  EXPECT_EQ(CardsOutSet::getMinCardForHigherType(T::COUPLE_HEO), &Card::CLUBS_2);
  // EXPECT_THROW would not look at the text, so the error is caught by hand. ADD_FAILURE keeps a
  // call that returns normally from passing unnoticed.
  try {
    CardsOutSet::getMinCardForHigherType(T::SINGLE);
    ADD_FAILURE() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(std::string(e.what()), "Unsupported getMinCard for CardsOutType: SINGLE");
  }

  struct Case {
    CardsOutType type;
    const Card* weakestTop;
  };
  // The expected card is the top card of the weakest combination of the type. The lowest pair is
  // 3♠ 3♣, so COUPLE gives 3♣; the lowest four straight pairs run from 3 to 6, so
  // FOUR_STRAIGHT_COUPLE gives the 6♣.
  const Case cases[] = {{T::SINGLE, &Card::SPADES_3},
                        {T::HEO, &Card::SPADES_2},
                        {T::HEO_RED, &Card::SPADES_2},
                        {T::COUPLE, &Card::CLUBS_3},
                        {T::COUPLE_HEO, &Card::CLUBS_2},
                        {T::TRIPLE, &Card::DIAMONDS_3},
                        {T::TRIPLE_ACE, &Card::DIAMONDS_3},
                        {T::QUADRO, &Card::HEARTS_3},
                        {T::STRAIGHT, &Card::SPADES_5},
                        {T::STRAIGHT_LONG, &Card::SPADES_5},
                        {T::THREE_STRAIGHT_COUPLE, &Card::CLUBS_5},
                        {T::FOUR_STRAIGHT_COUPLE, &Card::CLUBS_6}};
  for (const Case& c : cases) EXPECT_EQ(CardsOutSet(c.type).getMinCard(), c.weakestTop) << ToName(c.type);
  EXPECT_THROW(CardsOutSet(T::UNCATEGORIZED).getMinCard(), std::invalid_argument);
  EXPECT_THROW(CardsOutSet(T::FIVE_STRAIGHT_COUPLE).getMinCard(), std::invalid_argument);
}

TEST(TienLenTypeTables, CountsOfHigherCombinations) {
  struct Case {
    CardsOutType type;
    const Card* card;
    int count;
  };
  // The card passed in is the top of the combination to beat. For pairs, the higher suits of its
  // own rank count first, then three top cards for each higher rank: 3♠ has two such suits and
  // twelve ranks above it, 2 + 36 = 38. For a straight up to K♦ the answer is K♥ and the four
  // aces; the last term takes the four 2s off again. Four of a kind ignores the suit, so 3♥ and 3♠
  // both give twelve.
  const Case cases[] = {
      {T::SINGLE, &Card::SPADES_3, 47},     // the 47 cards from 3♣ to A♥
      {T::SINGLE, &Card::HEARTS_A, 0},      //
      {T::STRAIGHT, &Card::DIAMONDS_K, 5},  // U 1 + 4 x 2 - 4
      {T::HEO, &Card::CLUBS_2, 2},          //
      {T::COUPLE, &Card::SPADES_3, 38},     // min(2, 3) + 3 x 12
      {T::COUPLE, &Card::HEARTS_K, 6},      // 0 + 3 x 2
      {T::COUPLE, &Card::DIAMONDS_2, 0},    // no pair above a pair holding a 2
      {T::TRIPLE, &Card::DIAMONDS_3, 25},   // min(1, 1) + 2 x 12
      {T::QUADRO, &Card::HEARTS_3, 12},     //
      {T::QUADRO, &Card::SPADES_3, 12},     //
      {T::FIVE_STRAIGHT_COUPLE, &Card::SPADES_7, 0},
      {T::UNCATEGORIZED, &Card::SPADES_7, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CardsOutSet(c.type).getHigherCardNum(c.card), c.count)
        << ToName(c.type) << " " << c.card->ToString();
  }
}

TEST(TienLenBestFinders, BestCombinationOfEachType) {
  struct Case {
    CardsOutType type;
    const char* hand;
    const char* best;
  };
  // Best does not mean the same for each type. Single cards and 2s give the lowest card, while
  // pairs and runs of pairs give the highest. Three straight pairs out of 3 3 4 4 5 5 6 6 9 9 are
  // 6, 5 and 4, because the 9s touch no other pair, and they are listed from the top rank down.
  const Case cases[] = {
      {T::SINGLE, "5♦ 3♥ 9♣", "3♥"},
      {T::SINGLE, "5♦ 2♣", ""},  // the 2s go first, so a hand holding one offers no single
      {T::HEO, "2♥ 2♠", "2♠"},
      {T::HEO, "2♥ 5♦", ""},  // ascending order: a hand holding another card offers no 2
      {T::COUPLE, "3♠ 3♥ 9♣ 9♦ 9♥ K♠", "9♥ 9♦"},
      {T::COUPLE, "7♠", ""},
      {T::COUPLE_HEO, "2♠ 2♥ 9♣ 9♦", "2♠ 2♥"},
      {T::COUPLE_HEO, "9♣ 9♦ K♠", ""},
      {T::TRIPLE, "7♠ 7♥ 7♦ K♣ K♦", "7♠ 7♥ 7♦"},
      {T::QUADRO, "5♠ 5♣ 5♦ 5♥ 6♠", "5♠ 5♣ 5♦ 5♥"},
      {T::STRAIGHT, "3♠ 4♦ 5♣ 6♥ 9♠ 10♦ J♣ Q♥ K♠", "K♠ Q♥ J♣ 10♦ 9♠"},
      {T::STRAIGHT, "3♠ 4♦ 6♥ 8♠", ""},
      {T::THREE_STRAIGHT_COUPLE, "3♠ 3♥ 4♠ 4♥ 5♠ 5♥ 6♣ 6♦ 9♠ 9♥", "6♦ 6♣ 5♠ 5♥ 4♠ 4♥"},
      {T::FOUR_STRAIGHT_COUPLE, "3♠ 3♥ 4♠ 4♥ 5♠ 5♥ 6♣ 6♦ 9♠ 9♥", "6♦ 6♣ 5♠ 5♥ 4♠ 4♥ 3♠ 3♥"},
      {T::FIVE_STRAIGHT_COUPLE, "3♠ 3♥ 4♠ 4♥ 5♠ 5♥ 6♣ 6♦ 9♠ 9♥", ""},
      {T::UNCATEGORIZED, "3♠ 3♥", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << ToName(c.type) << ": " << c.hand);
    CardList hand = Cards(c.hand);
    EXPECT_EQ(CardsOutSet(c.type).getBest(hand), Cards(c.best));
  }
}

TEST(TienLenBestFinders, SameRankRunsAndSplits) {
  const CardsOutSet::RankMap byOrder = CardsOutSet::map(Cards("7♠ 7♥ 7♦ K♣ K♦"));
  EXPECT_EQ(CardsOutSet::bestSameRank(byOrder, 2), Cards("K♣ K♦"));
  EXPECT_EQ(CardsOutSet::bestSameRank(byOrder, 3), Cards("7♠ 7♥ 7♦"));
  EXPECT_TRUE(CardsOutSet::bestSameRank(byOrder, 4).empty());
  // A rank with more cards than asked for gives its last ones in the order it was filled, here the
  // second and third 7.
  EXPECT_EQ(CardsOutSet::bestSameRank(CardsOutSet::map(Cards("7♠ 7♥ 7♦")), 2), Cards("7♥ 7♦"));

  const CardsOutSet::RankMap singles = CardsOutSet::map(Cards("3♠ 4♦ 5♣ 7♥ 8♠ 9♦"));
  // The runs 3-4-5 and 7-8-9 are equally long; the higher one wins and is listed upwards.
  EXPECT_EQ(CardsOutSet::rankSequence(singles, true, 3), (std::vector<int>{7, 8, 9}));
  EXPECT_TRUE(CardsOutSet::rankSequence(singles, true, 4).empty());
  EXPECT_TRUE(CardsOutSet::rankSequence(singles, false, 1).empty());
  EXPECT_TRUE(CardsOutSet::rankSequence(CardsOutSet::RankMap{}, true, 1).empty());
  EXPECT_EQ(CardsOutSet::reverseRank({3, 4, 5}), (std::vector<int>{5, 4, 3}));
  // Two ranks cannot fill a run of three, and neither 7 nor 8 holds a pair in this map.
  EXPECT_TRUE(CardsOutSet::bestCoupleSequence(singles, {7, 8}, 3, true).empty());

  // Successive best pairs, highest first, until none is left.
  const std::vector<CardsOut> pairs = CardsOutSet(T::COUPLE).allBest(Cards("3♠ 3♥ 9♣ 9♦ 9♥ K♠ K♦"));
  // Each pair found uses up its cards. After 9♥ 9♦ a lone 9♣ is left, which makes no fourth pair.
  // The size is asserted because the lines below index into the list.
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[0].getCards(), Cards("K♠ K♦"));
  EXPECT_EQ(pairs[1].getCards(), Cards("9♥ 9♦"));
  EXPECT_EQ(pairs[2].getCards(), Cards("3♠ 3♥"));
  for (const CardsOut& pair : pairs) EXPECT_EQ(pair.getCardsOutType(), T::COUPLE);
  EXPECT_TRUE(CardsOutSet(T::QUADRO).allBest(Cards("3♠ 3♥ 9♣")).empty());
}

}  // namespace
}  // namespace Orvane::TLDL::Utils
