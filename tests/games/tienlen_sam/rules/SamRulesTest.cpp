/*
 * Fixes the Sam rules from single cards to proposals: first which cards form a combination, then
 * which combination beats another, and last which plays a hand can make against a table. The later
 * steps rest on the earlier ones, so a wrong classification tends to show in the suggestion tests
 * as well. Unlike in Tien Len, a straight may start with the ace or the 2, and four of a kind is
 * the one combination shown here to cut a 2. A suggestion is a list of cards, and an empty list
 * means that there is nothing to play.
 */
#include <gtest/gtest.h>

#include "domain/cards/CardTestSupport.h"
#include "games/tienlen_sam/rules/SamCardsOutSet.h"
#include "games/tienlen_sam/rules/SamStraightDetector.h"
#include "games/tienlen_sam/rules/SamSuggestion.h"

namespace Orvane::Sam::Utils {
namespace {

using Core::Model::Card;
using Core::Model::CardList;
using Core::Model::Rank;
using Testing::Cards;
using T = SamCardsOutType;

struct ClassifyCase {
  const char* cards;
  SamCardsOutType type;  // GABAGE: no combination
  Rank highest;
  const char* combinationCards;
};

// The highest rank depends on the part the ace plays: A 2 3 tops out at THREE, Q K A at ACE. With
// an ace at either end a straight has at most ten cards, while 2 to K without one may have twelve.
// An ace in the middle, as in K A 2, is refused. Two 2s are an ordinary COUPLE; only a single 2
// has a type of its own.
const ClassifyCase kClassifyCases[] = {
    {"2♠", T::HEO, Rank::DEUCE, "2♠"},
    {"9♥", T::SINGLE, Rank::NINE, "9♥"},
    {"9♥ 9♠", T::COUPLE, Rank::NINE, "9♥ 9♠"},
    {"2♥ 2♠", T::COUPLE, Rank::DEUCE, "2♥ 2♠"},
    {"7♣ 7♦ 7♥", T::TRIPLE, Rank::SEVEN, "7♣ 7♦ 7♥"},
    {"K♠ K♣ K♦ K♥", T::QUADRO, Rank::KING, "K♠ K♣ K♦ K♥"},
    {"2♠ 2♣ 2♦ 2♥", T::QUADRO, Rank::DEUCE, "2♠ 2♣ 2♦ 2♥"},
    {"9♥ 10♠", T::GABAGE, Rank::UNDEFINED, ""},
    {"", T::GABAGE, Rank::UNDEFINED, ""},
    // Straights: the cards from the lowest up.
    {"3♣ A♦ 2♥", T::STRAIGHT, Rank::THREE, "A♦ 2♥ 3♣"},
    {"4♠ 2♥ 3♦", T::STRAIGHT, Rank::FOUR, "2♥ 3♦ 4♠"},
    {"K♣ A♥ Q♦", T::STRAIGHT, Rank::ACE, "Q♦ K♣ A♥"},
    {"5♠ 6♠ 7♠ 8♠ 9♠ 10♠ J♠ Q♠ K♠ A♠", T::STRAIGHT, Rank::ACE, "5♠ 6♠ 7♠ 8♠ 9♠ 10♠ J♠ Q♠ K♠ A♠"},
    {"A♥ 2♥ 3♥ 4♥ 5♥ 6♥ 7♥ 8♥ 9♥ 10♥", T::STRAIGHT, Rank::TEN, "A♥ 2♥ 3♥ 4♥ 5♥ 6♥ 7♥ 8♥ 9♥ 10♥"},
    {"2♦ 3♦ 4♦ 5♦ 6♦ 7♦ 8♦ 9♦ 10♦ J♦ Q♦ K♦", T::STRAIGHT, Rank::KING, "2♦ 3♦ 4♦ 5♦ 6♦ 7♦ 8♦ 9♦ 10♦ J♦ Q♦ K♦"},
    {"A♥ 2♥ 3♥ 4♥ 5♥ 6♥ 7♥ 8♥ 9♥ 10♥ J♥", T::GABAGE, Rank::UNDEFINED, ""},  // a low ace runs up to the 10
    {"4♣ 5♣ 6♣ 7♣ 8♣ 9♣ 10♣ J♣ Q♣ K♣ A♣", T::GABAGE, Rank::UNDEFINED, ""},  // a high ace runs down to the 5
    {"K♠ A♦ 2♣", T::GABAGE, Rank::UNDEFINED, ""},
    {"Q♠ K♠ A♦ 2♣", T::GABAGE, Rank::UNDEFINED, ""},
    {"A♠ 3♦ 4♣", T::GABAGE, Rank::UNDEFINED, ""},
    {"3♠ 3♦ 4♣", T::GABAGE, Rank::UNDEFINED, ""},
    {"A♠ 5♦ 6♣", T::GABAGE, Rank::UNDEFINED, ""},
    {"6♥ 8♠ 7♦ 9♣", T::STRAIGHT, Rank::NINE, "6♥ 7♦ 8♠ 9♣"},
};

TEST(SamClassifier, CombinationsAndNearMisses) {
  for (const ClassifyCase& c : kClassifyCases) {
    SCOPED_TRACE(c.cards);
    const CardList cards = Cards(c.cards);
    const std::optional<SamCardsOut> combination = SamCardsOutSet::getSamCardsOut(cards);
    const SamCardsOutSet::Kind kind = SamCardsOutSet::Classify(cards);
    EXPECT_EQ(kind.type, c.type);
    if (c.type == T::GABAGE) {
      EXPECT_FALSE(combination.has_value());
      // Without a combination there is no rank or card list to read, and the optional must not be
      // dereferenced.
      continue;
    }
    ASSERT_TRUE(combination.has_value());
    EXPECT_EQ(combination->getType(), c.type);
    EXPECT_EQ(combination->getHighestRank(), c.highest);
    EXPECT_EQ(kind.highestRank, c.highest);
    // A straight comes back sorted from its low end, so 3♣ A♦ 2♥ gives A♦ 2♥ 3♣. Cards of one rank
    // stay in the order given.
    EXPECT_EQ(combination->getCards(), Cards(c.combinationCards));
    EXPECT_EQ(combination->size(), static_cast<int>(cards.size()));
    // The shared instance holds the type of the last classification. This works because the calls
    // above were made on these same cards.
    EXPECT_EQ(SamCardsOutSet::Instance().cardsOutType, c.type);
  }
}

TEST(SamClassifier, TestersAndSameRank) {
  EXPECT_FALSE(SamCardsOutSet(T::SINGLE).isCompatible(Cards("9♥ 9♠")).has_value());
  EXPECT_TRUE(SamCardsOutSet(T::SINGLE).isCompatible(Cards("2♥")).has_value());  // HEO goes first in the walk
  // GABAGE is the answer when nothing fits and not a combination, so its own test accepts no card.
  EXPECT_FALSE(SamCardsOutSet(T::GABAGE).isCompatible(Cards("9♥")).has_value());
  EXPECT_TRUE(SamCardsOutSet::isSameRank(Cards("4♠ 4♥ 4♦")));
  EXPECT_FALSE(SamCardsOutSet::isSameRank(Cards("4♠ 5♥")));
  EXPECT_FALSE(SamCardsOutSet::isSameRank(CardList{}));
  EXPECT_FALSE(SamCardsOutSet::isSameRank(CardList{&Card::SPADES_4, nullptr}));
  EXPECT_EQ(ToName(T::GABAGE), "GABAGE");
  EXPECT_EQ(ToName(T::STRAIGHT), "STRAIGHT");
}

TEST(SamClassifier, StraightDetectorOrders) {
  SamStraightDetector lowAce;
  // Cards may be put in any order. The ace arrives second here and is still placed below the 2
  // once the 3 has joined.
  for (const Card* card : Cards("2♥ A♦ 3♣")) EXPECT_TRUE(lowAce.put(card));
  ASSERT_TRUE(lowAce.isStraight());
  EXPECT_EQ(lowAce.getHighestRank(), Rank::THREE);
  EXPECT_EQ(lowAce.getSortedCards(), Cards("A♦ 2♥ 3♣"));

  SamStraightDetector repeated;
  EXPECT_TRUE(repeated.put(&Card::SPADES_9));
  // A second card of a rank and a null card are turned down through the return value, so a caller
  // has to check each put.
  EXPECT_FALSE(repeated.put(&Card::HEARTS_9));
  EXPECT_FALSE(repeated.put(nullptr));
}

int Sign(int value) {
  return (value > 0) - (value < 0);
}

// A positive sign means that the left side beats the right. Zero covers equal ranks as well as
// combinations that cannot be set against each other, and the sign need not flip when the sides
// are swapped: 2♠ against A♥ gives 1, A♥ against 2♠ gives 0. Callers should therefore ask for more
// than 0 in the order play, table.
TEST(SamBeating, CutsAndSameTypeComparisons) {
  struct Case {
    const char* left;
    const char* right;
    int sign;
  };
  // Straights are compared by their highest rank, and only at equal length. Q K A beats A 2 3
  // because the ace tops the first and starts the second, where the 3 counts. Four of a kind cuts
  // one 2 but not a pair of them.
  const Case cases[] = {
      {"2♠", "A♥", 1},           // a 2 beats any single
      {"A♥", "2♠", 0},           //
      {"2♠", "2♥", 0},           // equal ranks never beat
      {"9♠", "9♥", 0},           //
      {"10♠", "9♥", 1},          //
      {"3♠ 3♣ 3♦ 3♥", "2♠", 1},  // four of a kind beats a single 2
      {"3♠ 3♣ 3♦ 3♥", "2♠ 2♥", 0},
      {"2♠ 2♥", "A♠ A♥", 1},
      {"A♠ A♥", "2♠ 2♥", -1},
      {"3♠ 4♠ 5♠", "4♦ 5♦ 6♦", -1},
      {"4♦ 5♦ 6♦", "3♠ 4♠ 5♠", 1},
      {"3♠ 4♠ 5♠ 6♠", "4♦ 5♦ 6♦", 0},  // straights of another length
      {"J♠ Q♠ K♠", "Q♦ K♦ A♦", -1},
      {"A♠ 2♠ 3♠", "2♦ 3♦ 4♦", -1},
      {"Q♦ K♦ A♦", "A♠ 2♠ 3♠", 1},
      {"9♠", "4♠ 4♥", 0},
      {"K♠ K♣ K♦", "J♠ J♣ J♦", 1},
  };
  const SamCardsOutComparator comparator;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << " vs " << c.right);
    const auto left = SamCardsOutSet::getSamCardsOut(Cards(c.left));
    const auto right = SamCardsOutSet::getSamCardsOut(Cards(c.right));
    // Both sides must be combinations before the comparison below dereferences them; a misspelt
    // row stops here.
    ASSERT_TRUE(left && right);
    EXPECT_EQ(Sign(comparator.Compare(*left, *right)), c.sign);
  }
}

// One search with its answers: every beating play as findAllCard lists it, then the one that best
// picks, given the player's picks.
struct SuggestionCase {
  const char* name;
  const char* hand;
  const char* challenge;
  const char* picks;
  std::vector<const char*> candidates;  // in the order found
  const char* best;
};

// Candidates follow the positions of the cards in the hand, not their strength. For 7♠ 5♣ 3♠ 6♥ 4♦
// against 2-3-4 they are 5-6-7, 3-4-5 and 4-5-6, found in that order; the longer run from 3 to 7
// is left out because the length must match. The weakest, 3-4-5, is proposed and comes back
// sorted. Picks narrow the choice: with 2♣ picked against 7♠ the answer is the 2♣, although a 9
// would do.
const SuggestionCase kSuggestionCases[] = {
    {"nines and the 2 against a seven", "4♠ 9♥ 9♦ 2♣", "7♠", "", {"9♥", "9♦", "2♣"}, "9♥"},
    {"the picked 2", "4♠ 9♥ 9♦ 2♣", "7♠", "2♣", {"9♥", "9♦", "2♣"}, "2♣"},
    // A 2 comes after every single, wherever it sits in the hand.
    {"weakest single before the 2", "2♣ 9♥ 3♦ 10♠", "8♠", "", {"2♣", "9♥", "10♠"}, "9♥"},
    {"only four of a kind against a 2", "5♠ 5♣ 5♦ 5♥ 2♦ K♠", "2♠", "", {"5♠ 5♣ 5♦ 5♥"}, "5♠ 5♣ 5♦ 5♥"},
    {"no four of a kind against a 2 is a fold", "5♠ 5♣ 5♦ 2♦ K♠", "2♠", "", {}, ""},
    {"a pair of 2s when nothing lower beats", "2♠ 2♥ 4♣ 4♦ K♠", "5♠ 5♥", "", {"2♠ 2♥"}, "2♠ 2♥"},
    {"kings before the pair of 2s", "2♠ 2♥ K♣ K♦ 4♠", "5♠ 5♥", "", {"2♠ 2♥", "K♣ K♦"}, "K♣ K♦"},
    {"the weakest straight, from the lowest up",
     "7♠ 5♣ 3♠ 6♥ 4♦",
     "2♠ 3♥ 4♥",
     "",
     {"7♠ 5♣ 6♥", "5♣ 3♠ 4♦", "5♣ 6♥ 4♦"},
     "3♠ 4♦ 5♣"},
    {"a single candidate keeps the hand's order", "5♣ 3♠ 4♦ K♥", "2♠ 3♥ 4♥", "", {"5♣ 3♠ 4♦"}, "5♣ 3♠ 4♦"},
    {"2-3-4 beats the low ace", "2♥ 3♥ 4♥", "A♠ 2♠ 3♠", "", {"2♥ 3♥ 4♥"}, "2♥ 3♥ 4♥"},
    {"K-A-2 is no straight", "K♥ A♥ 2♥", "J♠ Q♠ K♠", "", {}, ""},
    {"the high ace beats J-Q-K", "Q♥ K♥ A♥", "J♠ Q♠ K♠", "", {"Q♥ K♥ A♥"}, "Q♥ K♥ A♥"},
    {"only higher triples", "8♠ 8♣ 8♦ Q♠ Q♣ Q♥", "9♥ 9♦ 9♣", "", {"Q♠ Q♣ Q♥"}, "Q♠ Q♣ Q♥"},
    {"four of a kind against four of a kind",
     "6♠ 6♣ 6♦ 6♥ 8♠",
     "5♠ 5♣ 5♦ 5♥",
     "",
     {"6♠ 6♣ 6♦ 6♥"},
     "6♠ 6♣ 6♦ 6♥"},
};

TEST(SamSuggestionSearch, CandidatesAndTheWeakestBeatingCombination) {
  for (const SuggestionCase& c : kSuggestionCases) {
    SCOPED_TRACE(c.name);
    const CardList hand = Cards(c.hand);
    const CardList challenge = Cards(c.challenge);
    std::vector<CardList> expected;
    for (const char* text : c.candidates) expected.push_back(Cards(text));
    EXPECT_EQ(SamSuggestion::findAllCard(hand, challenge), expected);
    // Folding is the same as having no candidate, so the two functions must not drift apart.
    EXPECT_EQ(SamSuggestion::IsFold(hand, challenge), expected.empty());
    EXPECT_EQ(SamSuggestion::best(hand, challenge, Cards(c.picks)), Cards(c.best));
    EXPECT_EQ(hand, Cards(c.hand));  // the hand is left as it was
  }
}

TEST(SamSuggestionSearch, NothingToSuggest) {
  const CardList hand = Cards("4♠ 9♥ 9♦ 2♣");
  EXPECT_TRUE(SamSuggestion::best({}, Cards("7♠"), {}).empty());
  EXPECT_TRUE(SamSuggestion::best(hand, {}, {}).empty());
  EXPECT_TRUE(SamSuggestion::best(hand, Cards("9♥ 10♠"), {}).empty());  // no combination
  EXPECT_TRUE(SamSuggestion::IsFold(hand, Cards("9♥ 10♠")));
  // A pick that is part of no candidate gives no proposal; best does not fall back to the 9♥ it
  // would choose without picks.
  EXPECT_TRUE(SamSuggestion::best(hand, Cards("7♠"), Cards("4♠")).empty());  // the 4 beats nothing

  // Untrusted hands are refused before the search.
  const CardList fourteen = Cards("3♠ 3♥ 4♠ 4♥ 5♠ 5♥ 6♠ 6♥ 7♠ 7♥ 8♠ 8♥ 9♠ 9♥");
  const CardList repeated = Cards("9♥ 9♥ K♠");
  const CardList withNull = {&Card::SPADES_9, nullptr};
  // Each of these hands holds a card that would beat the 3♣, such as the K♠ or the 9♠. The empty
  // answers therefore come from refusing the whole hand and not from a search that found nothing.
  for (const CardList* untrusted : {&fourteen, &repeated, &withNull}) {
    EXPECT_TRUE(SamSuggestion::findAllCard(*untrusted, Cards("3♣")).empty());
    EXPECT_TRUE(SamSuggestion::best(*untrusted, Cards("3♣"), {}).empty());
    EXPECT_TRUE(SamSuggestion::IsFold(*untrusted, Cards("3♣")));
  }
  // The same fourteen cards as a table form no combination, so even a sound hand has no answer to
  // them.
  EXPECT_TRUE(SamSuggestion::IsFold(hand, fourteen));
}

}  // namespace
}  // namespace Orvane::Sam::Utils
