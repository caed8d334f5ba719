#pragma once

// The card model shared by every card game of the client.
//
//   Rank       enum: UNDEFINED 0, DEUCE 1, THREE 2 ... KING 12, ACE 13 (Rank.h).
//   Suit       the four shared suits Suit::SPADES, CLUBS, HEARTS, DIAMONDS, compared by
//              address; suit->color, suit->index() (deck order S 0, C 1, D 2, H 3),
//              suit->symbol(), Suit::SUIT_STRING (Suit.h).
//   Card       the 52 shared cards Card::SPADES_A ... Card::HEARTS_K. A card is never copied
//              or made anew: code holds `const Card*` and compares cards by address.
//              card->rank, card->suit, getSuit(), deckIndex() (0..51, the order of
//              Card::cards), displayRank(), displaySuite(), ToString() ("10♥"),
//              getCardstring() (face sprite "ht"); Card::cards, Card::cardsByRank[rank],
//              Card::cardOf(rank, suit), Card::convertSuit, Card::convertRank.
//   CardList   std::vector<const Card*>, the card list every game passes around.
//   CardMask   a set of cards as 52 bits, for identity sets and the duplicate test (CardMask.h).
//   RankSet    RANK_STRING, STRING_RANK, RANK_HUMAN (RankSet.h).
//   CardUtil   parses card texts ("A♠ 10♥") and writes card lists as text (CardUtil.h).
//   CardEncryptors::getCharCardEncryptor()  the wire codec, one character per card
//              (CardEncryptors.h, CharCardEncryptor.h).
//   StraightDetector  the one-shot straight test with the ace high beside a king and low
//              beside a deuce (StraightDetector.h).

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "domain/cards/Rank.h"
#include "domain/cards/StaticMap.h"
#include "domain/cards/Suit.h"

namespace Orvane::Core::Model {

class Card;

// Cards are passed around as references to the shared objects.
using CardList = std::vector<const Card*>;

class Card {
 public:
  const Rank rank;
  const Suit* const suit;

  Card(const Card&) = delete;
  Card& operator=(const Card&) = delete;

  constexpr const Suit* getSuit() const noexcept { return suit; }
  // Index in Card::cards: suit index x 13 + rank position (ACE 0, DEUCE 1 ... KING 12).
  constexpr int deckIndex() const noexcept { return index_; }

  // "A", "2" ... "10", "J", "Q", "K".
  std::string_view displayRank() const;
  // "♠", "♣", "♥" or "♦".
  std::string_view displaySuite() const;
  // The rank text followed by the suit symbol: "A♠", "10♥", "Q♦".
  std::string ToString() const;
  // The two-letter name of the face sprite: suit letter then rank letter ("s1", "dt", "hk").
  std::string getCardstring() const;

  // The shared card of that rank and suit; null for UNDEFINED or a null suit. A rank value
  // outside 0..13 is a caller error (std::out_of_range).
  static const Card* cardOf(Rank rank, const Suit* suit);
  // Sprite letters: "s", "c", "d", "h" and "1".."9", "t", "j", "q", "k". A value outside the
  // tables (a null suit, UNDEFINED) is a caller error (std::invalid_argument).
  static char convertSuit(const Suit* suit);
  static char convertRank(Rank rank);

  static const Card SPADES_A, SPADES_2, SPADES_3, SPADES_4, SPADES_5, SPADES_6, SPADES_7, SPADES_8, SPADES_9,
      SPADES_10, SPADES_J, SPADES_Q, SPADES_K;
  static const Card CLUBS_A, CLUBS_2, CLUBS_3, CLUBS_4, CLUBS_5, CLUBS_6, CLUBS_7, CLUBS_8, CLUBS_9, CLUBS_10,
      CLUBS_J, CLUBS_Q, CLUBS_K;
  static const Card DIAMONDS_A, DIAMONDS_2, DIAMONDS_3, DIAMONDS_4, DIAMONDS_5, DIAMONDS_6, DIAMONDS_7,
      DIAMONDS_8, DIAMONDS_9, DIAMONDS_10, DIAMONDS_J, DIAMONDS_Q, DIAMONDS_K;
  static const Card HEARTS_A, HEARTS_2, HEARTS_3, HEARTS_4, HEARTS_5, HEARTS_6, HEARTS_7, HEARTS_8, HEARTS_9,
      HEARTS_10, HEARTS_J, HEARTS_Q, HEARTS_K;

  // The 52 cards in deck order: SPADES, CLUBS, DIAMONDS, HEARTS; in a suit A, 2 ... 10, J, Q, K.
  static const std::array<const Card*, 52> cards;
  // Each real rank to its four cards in the order SPADES, CLUBS, DIAMONDS, HEARTS.
  static const StaticMap<Rank, std::array<const Card*, 4>, 13> cardsByRank;

 private:
  constexpr Card(Rank cardRank, const Suit* cardSuit, int deckIndex)
      : rank(cardRank), suit(cardSuit), index_(deckIndex) {}

  int index_;
};

inline constexpr Card Card::SPADES_A{Rank::ACE, &Suit::SPADES, 0};
inline constexpr Card Card::SPADES_2{Rank::DEUCE, &Suit::SPADES, 1};
inline constexpr Card Card::SPADES_3{Rank::THREE, &Suit::SPADES, 2};
inline constexpr Card Card::SPADES_4{Rank::FOUR, &Suit::SPADES, 3};
inline constexpr Card Card::SPADES_5{Rank::FIVE, &Suit::SPADES, 4};
inline constexpr Card Card::SPADES_6{Rank::SIX, &Suit::SPADES, 5};
inline constexpr Card Card::SPADES_7{Rank::SEVEN, &Suit::SPADES, 6};
inline constexpr Card Card::SPADES_8{Rank::EIGHT, &Suit::SPADES, 7};
inline constexpr Card Card::SPADES_9{Rank::NINE, &Suit::SPADES, 8};
inline constexpr Card Card::SPADES_10{Rank::TEN, &Suit::SPADES, 9};
inline constexpr Card Card::SPADES_J{Rank::JACK, &Suit::SPADES, 10};
inline constexpr Card Card::SPADES_Q{Rank::QUEEN, &Suit::SPADES, 11};
inline constexpr Card Card::SPADES_K{Rank::KING, &Suit::SPADES, 12};
inline constexpr Card Card::CLUBS_A{Rank::ACE, &Suit::CLUBS, 13};
inline constexpr Card Card::CLUBS_2{Rank::DEUCE, &Suit::CLUBS, 14};
inline constexpr Card Card::CLUBS_3{Rank::THREE, &Suit::CLUBS, 15};
inline constexpr Card Card::CLUBS_4{Rank::FOUR, &Suit::CLUBS, 16};
inline constexpr Card Card::CLUBS_5{Rank::FIVE, &Suit::CLUBS, 17};
inline constexpr Card Card::CLUBS_6{Rank::SIX, &Suit::CLUBS, 18};
inline constexpr Card Card::CLUBS_7{Rank::SEVEN, &Suit::CLUBS, 19};
inline constexpr Card Card::CLUBS_8{Rank::EIGHT, &Suit::CLUBS, 20};
inline constexpr Card Card::CLUBS_9{Rank::NINE, &Suit::CLUBS, 21};
inline constexpr Card Card::CLUBS_10{Rank::TEN, &Suit::CLUBS, 22};
inline constexpr Card Card::CLUBS_J{Rank::JACK, &Suit::CLUBS, 23};
inline constexpr Card Card::CLUBS_Q{Rank::QUEEN, &Suit::CLUBS, 24};
inline constexpr Card Card::CLUBS_K{Rank::KING, &Suit::CLUBS, 25};
inline constexpr Card Card::DIAMONDS_A{Rank::ACE, &Suit::DIAMONDS, 26};
inline constexpr Card Card::DIAMONDS_2{Rank::DEUCE, &Suit::DIAMONDS, 27};
inline constexpr Card Card::DIAMONDS_3{Rank::THREE, &Suit::DIAMONDS, 28};
inline constexpr Card Card::DIAMONDS_4{Rank::FOUR, &Suit::DIAMONDS, 29};
inline constexpr Card Card::DIAMONDS_5{Rank::FIVE, &Suit::DIAMONDS, 30};
inline constexpr Card Card::DIAMONDS_6{Rank::SIX, &Suit::DIAMONDS, 31};
inline constexpr Card Card::DIAMONDS_7{Rank::SEVEN, &Suit::DIAMONDS, 32};
inline constexpr Card Card::DIAMONDS_8{Rank::EIGHT, &Suit::DIAMONDS, 33};
inline constexpr Card Card::DIAMONDS_9{Rank::NINE, &Suit::DIAMONDS, 34};
inline constexpr Card Card::DIAMONDS_10{Rank::TEN, &Suit::DIAMONDS, 35};
inline constexpr Card Card::DIAMONDS_J{Rank::JACK, &Suit::DIAMONDS, 36};
inline constexpr Card Card::DIAMONDS_Q{Rank::QUEEN, &Suit::DIAMONDS, 37};
inline constexpr Card Card::DIAMONDS_K{Rank::KING, &Suit::DIAMONDS, 38};
inline constexpr Card Card::HEARTS_A{Rank::ACE, &Suit::HEARTS, 39};
inline constexpr Card Card::HEARTS_2{Rank::DEUCE, &Suit::HEARTS, 40};
inline constexpr Card Card::HEARTS_3{Rank::THREE, &Suit::HEARTS, 41};
inline constexpr Card Card::HEARTS_4{Rank::FOUR, &Suit::HEARTS, 42};
inline constexpr Card Card::HEARTS_5{Rank::FIVE, &Suit::HEARTS, 43};
inline constexpr Card Card::HEARTS_6{Rank::SIX, &Suit::HEARTS, 44};
inline constexpr Card Card::HEARTS_7{Rank::SEVEN, &Suit::HEARTS, 45};
inline constexpr Card Card::HEARTS_8{Rank::EIGHT, &Suit::HEARTS, 46};
inline constexpr Card Card::HEARTS_9{Rank::NINE, &Suit::HEARTS, 47};
inline constexpr Card Card::HEARTS_10{Rank::TEN, &Suit::HEARTS, 48};
inline constexpr Card Card::HEARTS_J{Rank::JACK, &Suit::HEARTS, 49};
inline constexpr Card Card::HEARTS_Q{Rank::QUEEN, &Suit::HEARTS, 50};
inline constexpr Card Card::HEARTS_K{Rank::KING, &Suit::HEARTS, 51};

inline constexpr std::array<const Card*, 52> Card::cards{
    &Card::SPADES_A,    &Card::SPADES_2,   &Card::SPADES_3,   &Card::SPADES_4,   &Card::SPADES_5,
    &Card::SPADES_6,    &Card::SPADES_7,   &Card::SPADES_8,   &Card::SPADES_9,   &Card::SPADES_10,
    &Card::SPADES_J,    &Card::SPADES_Q,   &Card::SPADES_K,   &Card::CLUBS_A,    &Card::CLUBS_2,
    &Card::CLUBS_3,     &Card::CLUBS_4,    &Card::CLUBS_5,    &Card::CLUBS_6,    &Card::CLUBS_7,
    &Card::CLUBS_8,     &Card::CLUBS_9,    &Card::CLUBS_10,   &Card::CLUBS_J,    &Card::CLUBS_Q,
    &Card::CLUBS_K,     &Card::DIAMONDS_A, &Card::DIAMONDS_2, &Card::DIAMONDS_3, &Card::DIAMONDS_4,
    &Card::DIAMONDS_5,  &Card::DIAMONDS_6, &Card::DIAMONDS_7, &Card::DIAMONDS_8, &Card::DIAMONDS_9,
    &Card::DIAMONDS_10, &Card::DIAMONDS_J, &Card::DIAMONDS_Q, &Card::DIAMONDS_K, &Card::HEARTS_A,
    &Card::HEARTS_2,    &Card::HEARTS_3,   &Card::HEARTS_4,   &Card::HEARTS_5,   &Card::HEARTS_6,
    &Card::HEARTS_7,    &Card::HEARTS_8,   &Card::HEARTS_9,   &Card::HEARTS_10,  &Card::HEARTS_J,
    &Card::HEARTS_Q,    &Card::HEARTS_K,
};

inline constexpr StaticMap<Rank, std::array<const Card*, 4>, 13> Card::cardsByRank{{{
    {Rank::ACE, {&Card::SPADES_A, &Card::CLUBS_A, &Card::DIAMONDS_A, &Card::HEARTS_A}},
    {Rank::DEUCE, {&Card::SPADES_2, &Card::CLUBS_2, &Card::DIAMONDS_2, &Card::HEARTS_2}},
    {Rank::THREE, {&Card::SPADES_3, &Card::CLUBS_3, &Card::DIAMONDS_3, &Card::HEARTS_3}},
    {Rank::FOUR, {&Card::SPADES_4, &Card::CLUBS_4, &Card::DIAMONDS_4, &Card::HEARTS_4}},
    {Rank::FIVE, {&Card::SPADES_5, &Card::CLUBS_5, &Card::DIAMONDS_5, &Card::HEARTS_5}},
    {Rank::SIX, {&Card::SPADES_6, &Card::CLUBS_6, &Card::DIAMONDS_6, &Card::HEARTS_6}},
    {Rank::SEVEN, {&Card::SPADES_7, &Card::CLUBS_7, &Card::DIAMONDS_7, &Card::HEARTS_7}},
    {Rank::EIGHT, {&Card::SPADES_8, &Card::CLUBS_8, &Card::DIAMONDS_8, &Card::HEARTS_8}},
    {Rank::NINE, {&Card::SPADES_9, &Card::CLUBS_9, &Card::DIAMONDS_9, &Card::HEARTS_9}},
    {Rank::TEN, {&Card::SPADES_10, &Card::CLUBS_10, &Card::DIAMONDS_10, &Card::HEARTS_10}},
    {Rank::JACK, {&Card::SPADES_J, &Card::CLUBS_J, &Card::DIAMONDS_J, &Card::HEARTS_J}},
    {Rank::QUEEN, {&Card::SPADES_Q, &Card::CLUBS_Q, &Card::DIAMONDS_Q, &Card::HEARTS_Q}},
    {Rank::KING, {&Card::SPADES_K, &Card::CLUBS_K, &Card::DIAMONDS_K, &Card::HEARTS_K}},
}}};
// Every path to a card must yield the one shared object: check the tables against each other.
namespace detail {
constexpr bool DeckTablesAgree() {
  for (int k = 0; k < 52; ++k) {
    const Card* card = Card::cards[static_cast<std::size_t>(k)];
    if (card->deckIndex() != k || card->suit != Suit::deckOrder[static_cast<std::size_t>(k / 13)])
      return false;
    if (Card::cardsByRank[card->rank][static_cast<std::size_t>(k / 13)] != card) return false;
  }
  return true;
}
}  // namespace detail
static_assert(detail::DeckTablesAgree());

}  // namespace Orvane::Core::Model
