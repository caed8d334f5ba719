/*
 * Checks the codec that writes a card list as text with one character per card. A character's
 * place in the table equals the card's deck index, so encoding and decoding undo each other for
 * lists without nulls. Decoding is all or nothing: one unknown character discards the whole list.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "domain/cards/CardEncryptors.h"
#include "domain/cards/CardTestSupport.h"
#include "domain/cards/CharCardEncryptor.h"

namespace Orvane::Utils {
namespace {

using Core::Model::Card;
using Core::Model::CardList;

// Returned as the general interface, so the tests reach the codec in the way its callers do.
const CardEncryptor<std::string>& Codec() {
  return CardEncryptors::getCharCardEncryptor();
}

// The joined rows line up with the deck: z is at 26 + 9 = 35, the ten of diamonds.
TEST(CardsCodec, CharacterTableBySuitAndRank) {
  // One row per suit in deck order, ranks A, 2 ... 10, J, Q, K.
  const char* const rows[] = {"0123456789abc", "defghijklmnop", "qrstuvwxyzABC", "DEFGHIJKLMNOP"};
  std::string all;
  for (const char* row : rows) all += row;
  EXPECT_EQ(Codec().encode(Card::cards), all);
  EXPECT_EQ(Codec().decode(all), CardList(Card::cards.begin(), Card::cards.end()));
}

TEST(CardsCodec, EncodesInListOrderWithRepeats) {
  const CardList cards = {&Card::SPADES_A, &Card::HEARTS_K, &Card::DIAMONDS_10};
  EXPECT_EQ(Codec().encode(cards), "0Pz");
  EXPECT_EQ(Codec().encode(CardList{}), "");
  EXPECT_EQ(Codec().encode(CardList{&Card::SPADES_A, &Card::SPADES_A}), "00");
  // A null entry is left out without a placeholder, so this text is shorter than its list.
  EXPECT_EQ(Codec().encode(CardList{&Card::CLUBS_3, nullptr, &Card::CLUBS_4}), "fg");
}

TEST(CardsCodec, DecodesTheSharedCards) {
  EXPECT_EQ(Codec().decode("aA"), (CardList{&Card::SPADES_J, &Card::DIAMONDS_J}));
  EXPECT_EQ(Codec().decode("00"), (CardList{&Card::SPADES_A, &Card::SPADES_A}));
  EXPECT_EQ(Codec().decode("P"), (CardList{&Card::HEARTS_K}));
  EXPECT_TRUE(Codec().decode("").empty());
}

// decode returns an empty list both for bad text and for empty text. tryDecode tells them apart:
// bad text has no value, while empty text has a value that holds no cards.
TEST(CardsCodec, AnyCharacterOutsideTheTableGivesNoCards) {
  // The explicit length of 3 keeps the zero character in the text; without it the string would end
  // after "01".
  const std::string bad[] = {"01Q", "01 ", "Z", "ab\xff", "0\xc3\xa9", std::string("01\0", 3), "0-1", "R"};
  for (const std::string& text : bad) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(Codec().decode(text).empty());
    EXPECT_FALSE(CharCardEncryptor::tryDecode(text).has_value());
  }
  ASSERT_TRUE(CharCardEncryptor::tryDecode("").has_value());
  EXPECT_TRUE(CharCardEncryptor::tryDecode("")->empty());

  int decodable = 0;
  // Going through all 256 byte values also covers those that are negative where char is signed.
  for (int c = 0; c < 256; ++c) {
    if (CharCardEncryptor::charCard(static_cast<char>(c)) != nullptr) ++decodable;
  }
  EXPECT_EQ(decodable, 52);
}

TEST(CardsCodec, RoundTripsRandomLists) {
  // A fixed seed makes a failing list come up again on the next run.
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> pick(0, 51);
  std::uniform_int_distribution<int> length(0, 30);
  for (int round = 0; round < 200; ++round) {
    CardList cards;
    const int n = length(random);
    for (int i = 0; i < n; ++i) cards.push_back(Card::cards[static_cast<std::size_t>(pick(random))]);
    const std::string text = Codec().encode(cards);
    ASSERT_EQ(text.size(), cards.size());
    EXPECT_EQ(Codec().decode(text), cards);
    EXPECT_EQ(Codec().encode(Codec().decode(text)), text);
  }
}

TEST(CardsCodec, OneSharedStatelessInstance) {
  EXPECT_EQ(&CardEncryptors::getCharCardEncryptor(), &CardEncryptors::CHAR_CARD_ENCRYTOR);
  // A failing decode leaves nothing behind for the next use.
  const CardEncryptor<std::string>& first = CardEncryptors::getCharCardEncryptor();
  const CardEncryptor<std::string>& second = CardEncryptors::getCharCardEncryptor();
  // The text fails at its second character, after a valid first one. The next decode must return
  // exactly two cards, with that first card not carried over.
  EXPECT_TRUE(first.decode("0Q").empty());
  EXPECT_EQ(second.decode("01"), (CardList{&Card::SPADES_A, &Card::SPADES_2}));
  EXPECT_EQ(first.encode(second.decode("Pz")), "Pz");
}

}  // namespace
}  // namespace Orvane::Utils
