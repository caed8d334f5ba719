/*
 * Checks how card and rank texts are parsed and how card lists are written back. A text is
 * trimmed, split at blanks, and each word is divided into its last character as the suit and the
 * rest as the rank. The throwing and the non-throwing parser are run on the same cases, so they
 * must agree on results and on error messages.
 */
#include <gtest/gtest.h>

#include <string>

#include "domain/cards/CardTestSupport.h"
#include "domain/cards/CardUtil.h"

namespace Orvane::Utils {
namespace {

using Core::Model::Card;
using Core::Model::CardList;
using Core::Model::Rank;
using Core::Model::Suit;

// Outer white space, including tabs and line ends, is trimmed. The order of the text and repeated
// cards are kept.
TEST(CardsCardUtil, ParsesCardTexts) {
  struct Case {
    const char* text;
    CardList expected;
  };
  const Case cases[] = {
      {"A♠ 10♥", {&Card::SPADES_A, &Card::HEARTS_10}},
      {"  K♣ ", {&Card::CLUBS_K}},
      {"Q♦ Q♦", {&Card::DIAMONDS_Q, &Card::DIAMONDS_Q}},
      {"2♣ J♦ 3♥ 9♠", {&Card::CLUBS_2, &Card::DIAMONDS_J, &Card::HEARTS_3, &Card::SPADES_9}},
      {"\tA♥\n", {&Card::HEARTS_A}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CardUtil::makeCards(c.text), c.expected);
    EXPECT_EQ(CardUtil::tryMakeCards(c.text), c.expected);
  }
  // A null pointer means no cards, while an empty text is an error, as the next test shows.
  EXPECT_TRUE(CardUtil::makeCards(static_cast<const char*>(nullptr)).empty());
}

TEST(CardsCardUtil, BadTextsFailWithoutAPartialList) {
  struct Case {
    const char* text;
    const char* message;
  };
  // In the last case the tab does not split the text, so it is one word: its final symbol ♣ is the
  // suit and everything before it, tab included, is reported as the rank.
  const Case cases[] = {
      {"A♠  K♣", "Empty card text"},      // two blanks in a row
      {"", "Empty card text"},            // empty after trimming
      {"   ", "Empty card text"},         //
      {"A♤", "Wrong Suit: ♤"},            // a suit symbol outside the four
      {"K♣ AS", "Wrong Suit: S"},         // the last character is the suit
      {"1♠", "Unknown rank: 1"},          // ranks are A, 2 ... 10, J, Q, K
      {"a♠", "Unknown rank: a"},          // case-sensitive
      {"10♥ T♥", "Unknown rank: T"},      //
      {"♠", "Unknown rank: "},            // no rank text at all
      {"A♠\tK♣", "Unknown rank: A♠\tK"},  // only blanks separate words
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      CardUtil::makeCards(c.text);
      // Without this line a call that throws nothing would pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const CardParseError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    std::string error;
    EXPECT_FALSE(CardUtil::tryMakeCards(c.text, &error).has_value());
    EXPECT_EQ(error, c.message);
  }
}

// The suit is the last whole character, not the last byte, as the symbols take three bytes in
// UTF-8. Splitting does not judge the parts: "AS" yields "S", and only getSuit or getRank looks a
// part up.
TEST(CardsCardUtil, WordPartsAndSymbols) {
  EXPECT_EQ(CardUtil::getSuitString("10♥"), "♥");
  EXPECT_EQ(CardUtil::getRankString("10♥"), "10");
  EXPECT_EQ(CardUtil::getSuitString("AS"), "S");
  EXPECT_EQ(CardUtil::getSuit("♠"), &Suit::SPADES);
  EXPECT_EQ(CardUtil::getSuit("♣"), &Suit::CLUBS);
  EXPECT_EQ(CardUtil::getSuit("♦"), &Suit::DIAMONDS);
  EXPECT_EQ(CardUtil::getSuit("♥"), &Suit::HEARTS);
  EXPECT_EQ(CardUtil::getRank("J"), Rank::JACK);
  EXPECT_THROW(CardUtil::getRank("j"), CardParseError);
}

TEST(CardsCardUtil, ParsesRankTexts) {
  EXPECT_EQ(CardUtil::makeRanks("A 10 J"), (std::vector<Rank>{Rank::ACE, Rank::TEN, Rank::JACK}));
  EXPECT_EQ(CardUtil::makeRanks(" 2 "), (std::vector<Rank>{Rank::DEUCE}));
  EXPECT_TRUE(CardUtil::makeRanks(static_cast<const char*>(nullptr)).empty());
  // Two blanks in a row leave an empty word, which is an error here just as it is for cards.
  EXPECT_THROW(CardUtil::makeRanks("A  J"), CardParseError);
  EXPECT_THROW(CardUtil::makeRanks("A♠"), CardParseError);
}

TEST(CardsCardUtil, WritesCardLists) {
  EXPECT_EQ(CardUtil::ToString(&Card::HEARTS_10), "10♥");
  const CardList two = {&Card::SPADES_A, &Card::HEARTS_10};
  EXPECT_EQ(CardUtil::ToString(two), "A♠ 10♥");
  EXPECT_EQ(CardUtil::ToString(CardList{}), "");
  // Writing and reading back gives the same cards.
  const CardList hand = Testing::Cards("3♥ 2♠ Q♦ 10♣ A♥");
  // This round trip holds for hands with cards in them. The empty list is written as "", which
  // makeCards refuses.
  EXPECT_EQ(CardUtil::makeCards(CardUtil::ToString(hand)), hand);
}

}  // namespace
}  // namespace Orvane::Utils
