/*
 * Pins down the card model: the deck order, the lookup tables by rank and suit, the text and
 * sprite forms, and the card mask. Cards are shared objects compared by address, so most checks
 * here are about getting the same pointer back from different routes. The deck index ties the
 * parts together, since the mask lists its cards in that order. The tests also record which bad
 * inputs give null, which are skipped and which throw.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "domain/cards/Card.h"
#include "domain/cards/CardMask.h"
#include "domain/cards/CardTestSupport.h"
#include "domain/cards/RankSet.h"

namespace Orvane::Core::Model {
namespace {

// A card's index is its suit's index times 13 plus its rank position, with the ace first. Index 26
// is 2 * 13 + 0, the ace of diamonds, and index 51 is 3 * 13 + 12, the king of hearts.
TEST(CardsDeck, DeckOrderIsSuitsThenAceToKing) {
  EXPECT_EQ(Card::cards[0], &Card::SPADES_A);
  EXPECT_EQ(Card::cards[1], &Card::SPADES_2);
  EXPECT_EQ(Card::cards[12], &Card::SPADES_K);
  EXPECT_EQ(Card::cards[13], &Card::CLUBS_A);
  EXPECT_EQ(Card::cards[26], &Card::DIAMONDS_A);
  EXPECT_EQ(Card::cards[38], &Card::DIAMONDS_K);
  EXPECT_EQ(Card::cards[39], &Card::HEARTS_A);
  EXPECT_EQ(Card::cards[51], &Card::HEARTS_K);

  const Suit* const suitByIndex[] = {&Suit::SPADES, &Suit::CLUBS, &Suit::DIAMONDS, &Suit::HEARTS};
  const Rank rankByPosition[] = {Rank::ACE,  Rank::DEUCE, Rank::THREE, Rank::FOUR, Rank::FIVE,
                                 Rank::SIX,  Rank::SEVEN, Rank::EIGHT, Rank::NINE, Rank::TEN,
                                 Rank::JACK, Rank::QUEEN, Rank::KING};
  // The set holds addresses, so a size of 52 proves that no card object fills two places in the
  // deck.
  std::set<const Card*> distinct;
  for (int k = 0; k < 52; ++k) {
    const Card* card = Card::cards[static_cast<std::size_t>(k)];
    SCOPED_TRACE(k);
    EXPECT_EQ(card->deckIndex(), k);
    EXPECT_EQ(card->suit, suitByIndex[k / 13]);
    EXPECT_EQ(card->getSuit(), card->suit);
    EXPECT_EQ(card->suit->index(), k / 13);
    EXPECT_EQ(card->rank, rankByPosition[k % 13]);
    distinct.insert(card);
  }
  EXPECT_EQ(distinct.size(), 52u);
}

// Each rank maps to four cards placed by suit index, so a suit's index can be used directly as the
// position in the array. The undefined rank has no entry.
TEST(CardsDeck, CardsByRankHoldTheFourSuitsInOrder) {
  EXPECT_FALSE(Card::cardsByRank.contains(Rank::UNDEFINED));
  const auto& tens = Card::cardsByRank[Rank::TEN];
  EXPECT_EQ(tens[0], &Card::SPADES_10);
  EXPECT_EQ(tens[1], &Card::CLUBS_10);
  EXPECT_EQ(tens[2], &Card::DIAMONDS_10);
  EXPECT_EQ(tens[3], &Card::HEARTS_10);
  for (const auto& [rank, four] : Card::cardsByRank) {
    EXPECT_EQ(four[0]->suit, &Suit::SPADES);
    EXPECT_EQ(four[1]->suit, &Suit::CLUBS);
    EXPECT_EQ(four[2]->suit, &Suit::DIAMONDS);
    EXPECT_EQ(four[3]->suit, &Suit::HEARTS);
    for (const Card* card : four) EXPECT_EQ(card->rank, rank);
  }
}

TEST(CardsDeck, CardOfGivesTheSharedObject) {
  EXPECT_EQ(Card::cardOf(Rank::ACE, &Suit::SPADES), &Card::SPADES_A);
  EXPECT_EQ(Card::cardOf(Rank::QUEEN, &Suit::DIAMONDS), &Card::DIAMONDS_Q);
  // Looking up every card by its own rank and suit must return that very object, not an equal
  // copy, or comparisons by pointer would break.
  for (const Card* card : Card::cards) EXPECT_EQ(Card::cardOf(card->rank, card->suit), card);

  // Two kinds of bad input are told apart: the undefined rank or a null suit gives null, while the
  // rank values 14 and -1 throw.
  EXPECT_EQ(Card::cardOf(Rank::UNDEFINED, &Suit::HEARTS), nullptr);
  EXPECT_EQ(Card::cardOf(Rank::KING, nullptr), nullptr);
  EXPECT_THROW(Card::cardOf(static_cast<Rank>(14), &Suit::HEARTS), std::out_of_range);
  EXPECT_THROW(Card::cardOf(static_cast<Rank>(-1), &Suit::HEARTS), std::out_of_range);
}

// The display text puts the rank before the suit symbol. The sprite code puts the suit letter
// first and uses one character for the rank, with 1 for the ace and t for the ten, so the ten of
// hearts is "10♥" as text and "ht" as a sprite.
TEST(CardsDeck, TextsAndSpriteCodes) {
  struct Case {
    const Card* card;
    const char* text;
    const char* sprite;
  };
  const Case cases[] = {
      {&Card::SPADES_A, "A\u2660", "s1"},   {&Card::HEARTS_10, "10\u2665", "ht"},
      {&Card::CLUBS_2, "2\u2663", "c2"},    {&Card::DIAMONDS_10, "10\u2666", "dt"},
      {&Card::DIAMONDS_Q, "Q\u2666", "dq"}, {&Card::CLUBS_J, "J\u2663", "cj"},
      {&Card::HEARTS_K, "K\u2665", "hk"},   {&Card::SPADES_9, "9\u2660", "s9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sprite);
    EXPECT_EQ(c.card->ToString(), c.text);
    EXPECT_EQ(c.card->getCardstring(), c.sprite);
    EXPECT_EQ(std::string(c.card->displayRank()) + std::string(c.card->displaySuite()), c.text);
  }

  // No two cards may share a sprite code, or one would be drawn with the other's picture.
  std::set<std::string> sprites;
  for (const Card* card : Card::cards) sprites.insert(card->getCardstring());
  EXPECT_EQ(sprites.size(), 52u);
}

// Unlike cardOf, which returns null for them, these conversions throw on a null suit and on the
// undefined rank.
TEST(CardsDeck, LettersOutsideTheTablesAreErrors) {
  EXPECT_EQ(Card::convertSuit(&Suit::DIAMONDS), 'd');
  EXPECT_EQ(Card::convertRank(Rank::ACE), '1');
  EXPECT_EQ(Card::convertRank(Rank::TEN), 't');
  EXPECT_THROW(Card::convertSuit(nullptr), std::invalid_argument);
  EXPECT_THROW(Card::convertRank(Rank::UNDEFINED), std::invalid_argument);
  EXPECT_THROW(Card::convertRank(static_cast<Rank>(20)), std::invalid_argument);
}

TEST(CardsSuit, ColoursAndSymbols) {
  EXPECT_EQ(Suit::SPADES.color, Suit::SuitColor::BLACK);
  EXPECT_EQ(Suit::CLUBS.color, Suit::SuitColor::BLACK);
  EXPECT_EQ(Suit::HEARTS.color, Suit::SuitColor::RED);
  EXPECT_EQ(Suit::DIAMONDS.color, Suit::SuitColor::RED);
  EXPECT_EQ(Suit::SUIT_STRING[&Suit::SPADES], "\u2660");
  EXPECT_EQ(Suit::SUIT_STRING[&Suit::CLUBS], "\u2663");
  EXPECT_EQ(Suit::SUIT_STRING[&Suit::HEARTS], "\u2665");
  EXPECT_EQ(Suit::SUIT_STRING[&Suit::DIAMONDS], "\u2666");
  // Each symbol is one code point of three bytes.
  for (const Suit* suit : Suit::deckOrder) EXPECT_EQ(suit->symbol().size(), 3u);
  // A null suit is simply not a key, so contains can be asked about it without an error.
  EXPECT_FALSE(Suit::SUIT_STRING.contains(nullptr));
}

TEST(CardsRankSet, TablesAreInverseAndCaseSensitive) {
  // Each rank's text must lead back to the same rank, so a new entry in one table needs its
  // partner in the other.
  for (const auto& [rank, text] : RankSet::RANK_STRING) EXPECT_EQ(RankSet::STRING_RANK[text], rank);
  EXPECT_EQ(RankSet::RANK_STRING[Rank::TEN], "10");
  for (const char* notAKey : {"a", "j", "1", "T", "11", ""})
    EXPECT_FALSE(RankSet::STRING_RANK.contains(notAKey));
  EXPECT_FALSE(RankSet::RANK_STRING.contains(Rank::UNDEFINED));
  EXPECT_FALSE(RankSet::RANK_HUMAN.contains(Rank::UNDEFINED));
  // Reading a missing key throws; it does not insert a default entry as std::map would.
  EXPECT_THROW(RankSet::RANK_STRING[Rank::UNDEFINED], std::out_of_range);

  // Only the jack, queen and king are marked true; the ace is not, although it can rank above
  // them.
  EXPECT_FALSE(RankSet::RANK_HUMAN[Rank::ACE]);
  EXPECT_FALSE(RankSet::RANK_HUMAN[Rank::TEN]);
  EXPECT_TRUE(RankSet::RANK_HUMAN[Rank::JACK]);
  EXPECT_TRUE(RankSet::RANK_HUMAN[Rank::QUEEN]);
  EXPECT_TRUE(RankSet::RANK_HUMAN[Rank::KING]);
}

// The mask records which cards are present and forgets the order of the hand. The cards here have
// deck indexes 0, 48 and 27, so they come back as 0, 27, 48.
TEST(CardsMask, IdentitySetOfCards) {
  const CardList hand = Testing::Cards("A♠ 10♥ 2♦");
  const CardMask mask = CardMask::Of(hand);
  EXPECT_EQ(mask.count(), 3);
  EXPECT_TRUE(mask.contains(&Card::HEARTS_10));
  EXPECT_FALSE(mask.contains(&Card::DIAMONDS_10));
  EXPECT_FALSE(mask.contains(nullptr));
  EXPECT_TRUE(mask.containsAll(CardMask::Of(Testing::Cards("2♦ A♠"))));
  // One absent card is enough to fail: the deuce of diamonds is in the mask, but the ace of clubs
  // is not.
  EXPECT_FALSE(mask.containsAll(CardMask::Of(Testing::Cards("2♦ A♣"))));
  EXPECT_EQ(mask.cards(), Testing::Cards("A♠ 2♦ 10♥"));  // deck order

  // OfDistinct gives no value when the list has a repeated card or a null, whereas Of skips the
  // null and counts the one real card.
  EXPECT_TRUE(CardMask::OfDistinct(hand).has_value());
  EXPECT_FALSE(CardMask::OfDistinct(Testing::Cards("A♠ 10♥ A♠")).has_value());
  const CardList withNull = {&Card::SPADES_A, nullptr};
  EXPECT_FALSE(CardMask::OfDistinct(withNull).has_value());
  EXPECT_EQ(CardMask::Of(withNull).count(), 1);
}

}  // namespace
}  // namespace Orvane::Core::Model
