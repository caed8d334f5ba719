/*
 * Pins down the Tien Len card order on which sorting and comparing hands depend: ranks run from
 * the three up to the 2, and suits break ties from spades to hearts. The comparator is checked on
 * chosen pairs, on all pairs of different cards and through complete sorts, and its reversed form
 * must give the opposite sign. The numeric rank orders behind it are tested separately, because
 * finding runs relies on the distances between them and not just on their sequence. The last test
 * covers the highest card and the tables counting how many ranks or suits stand above a given one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "domain/cards/CardTestSupport.h"
#include "games/tienlen_sam/rules/TLCardComparators.h"

namespace Orvane::Utils {
namespace {

using Core::Model::Card;
using Core::Model::CardList;
using Core::Model::Rank;
using Core::Model::Suit;
using Testing::Cards;
using TLDL::Utils::TLCardComparatorRev;
using TLDL::Utils::TLUtils;

// Compare returns a difference, such as 3 for hearts against spades, so the table of cases checks
// only its direction.
int Sign(int value) {
  return (value > 0) - (value < 0);
}

TEST(TienLenCardOrder, ComparesByRankThenSuit) {
  struct Case {
    const char* cards;
    int sign;
  };
  const Case cases[] = {
      {"2♠ A♥", 1},   // the 2 stands above the ace
      {"A♠ K♥", 1},   // rank before suit
      {"3♥ 4♠", -1},  //
      {"7♥ 7♠", 1},   // hearts above spades on equal rank
      {"7♣ 7♦", -1},  // clubs below diamonds
      {"2♦ 2♣", 1},   //
      {"3♠ 3♠", 0},   // a card against itself
  };
  const TLCardComparator comparator;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    const CardList two = Cards(c.cards);
    EXPECT_EQ(Sign(comparator.Compare(two[0], two[1])), c.sign);
    // Swapping the cards must flip the sign; a comparator that fails this cannot be used for
    // sorting.
    EXPECT_EQ(Sign(comparator.Compare(two[1], two[0])), -c.sign);
    EXPECT_EQ(Sign(TLCardComparatorRev().Compare(two[0], two[1])), -c.sign);
  }
  EXPECT_EQ(comparator.Compare(&Card::HEARTS_7, &Card::SPADES_7), 3);  // 4 - 1
  EXPECT_EQ(TLCardRankComparator().Compare(&Card::HEARTS_7, &Card::SPADES_7), 0);
  // No two different cards may tie. This is what lets std::sort, which is not stable, give one
  // fixed result in the tests below.
  for (const Card* a : Card::cards) {
    for (const Card* b : Card::cards) {
      if (a != b) {
        ASSERT_NE(comparator.Compare(a, b), 0) << a->ToString() << " " << b->ToString();
      }
    }
  }
}

TEST(TienLenCardOrder, SortedDeckRunsFromThreeOfSpadesToTwoOfHearts) {
  CardList deck(Card::cards.begin(), Card::cards.end());
  // Reversed first so that the sort starts from another arrangement than the deck's own.
  std::reverse(deck.begin(), deck.end());
  std::sort(deck.begin(), deck.end(), ClientTLUtil::CARD_COMPARATOR);
  CardList expected;
  for (Rank rank : {Rank::THREE, Rank::FOUR, Rank::FIVE, Rank::SIX, Rank::SEVEN, Rank::EIGHT, Rank::NINE,
                    Rank::TEN, Rank::JACK, Rank::QUEEN, Rank::KING, Rank::ACE, Rank::DEUCE}) {
    for (const Suit* suit : {&Suit::SPADES, &Suit::CLUBS, &Suit::DIAMONDS, &Suit::HEARTS}) {
      expected.push_back(Card::cardOf(rank, suit));
    }
  }
  EXPECT_EQ(deck, expected);

  CardList hand = Cards("5♦ 2♥ 3♠ K♣ 2♠");
  std::sort(hand.begin(), hand.end(), TLCardComparatorRev());
  EXPECT_EQ(hand, Cards("2♥ 2♠ K♣ 5♦ 3♠"));
}

TEST(TienLenCardOrder, RankOrdersAndTheirTests) {
  const TLCardRankTranslator translator;
  EXPECT_EQ(translator.getRankOrder(&Card::SPADES_3), 3);
  EXPECT_EQ(translator.getRankOrder(&Card::HEARTS_A), 14);
  EXPECT_EQ(translator.getRankOrder(&Card::CLUBS_2), 20);
  // The gap keeps a 2 from ever following the ace in a run.
  EXPECT_EQ(translator.getRankOrder(&Card::SPADES_2) - translator.getRankOrder(&Card::SPADES_A), 6);
  EXPECT_EQ(translator.getRankOrder(&Card::SPADES_A) - translator.getRankOrder(&Card::SPADES_K), 1);
  for (const Card* card : Card::cards) {
    EXPECT_EQ(translator.isMaxRank(card), card->rank == Rank::DEUCE);
    EXPECT_EQ(translator.isMinRank(card), card->rank == Rank::THREE);
    EXPECT_EQ(TLCardRankTranslator::OrderOf(card), translator.getRankOrder(card));
    // Compares the exact values, not just the signs, with a card from the middle of the order so
    // that lower, equal and higher cards all occur.
    EXPECT_EQ(TLCardComparator::CompareFast(card, &Card::DIAMONDS_9),
              TLCardComparator().Compare(card, &Card::DIAMONDS_9));
  }
  // A null card must be reported by an exception and not be given an order.
  EXPECT_THROW(translator.getRankOrder(nullptr), std::out_of_range);
  EXPECT_EQ(TLSuitComparator().Compare(&Suit::HEARTS, &Suit::SPADES), 3);
}

TEST(TienLenCardOrder, HighestCardAndCountingTables) {
  // The 2 of spades wins over the ace of hearts, as rank counts before suit.
  EXPECT_EQ(TLUtils::getHighestCard(Cards("3♥ 2♠ A♥")), &Card::SPADES_2);
  EXPECT_EQ(TLUtils::getHighestCard(Cards("9♦ 9♥ 9♣")), &Card::HEARTS_9);
  EXPECT_EQ(TLUtils::getHighestCard(CardList{}), nullptr);
  const CardList hand = Cards("4♣ K♦ 6♥");
  EXPECT_EQ(TLUtils::getHighestCard(hand), &Card::DIAMONDS_K);
  EXPECT_EQ(hand, Cards("4♣ K♦ 6♥"));  // left unchanged

  // Twelve of the 13 ranks stand above the three and none above the 2.
  EXPECT_EQ(TLUtils::higherRank[Rank::THREE], 12);
  EXPECT_EQ(TLUtils::higherRank[Rank::ACE], 1);
  EXPECT_EQ(TLUtils::higherRank[Rank::DEUCE], 0);
  EXPECT_EQ(TLUtils::higherSuit[&Suit::SPADES], 3);
  EXPECT_EQ(TLUtils::higherSuit[&Suit::HEARTS], 0);
}

}  // namespace
}  // namespace Orvane::Utils
