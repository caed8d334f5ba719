#include <gtest/gtest.h>

#include "domain/cards/CardTestSupport.h"
#include "games/tienlen_sam/rules/CardsOutSet.h"
#include "games/tienlen_sam/rules/TLMNSuggestion.h"

namespace Orvane::TLDL::Utils {
namespace {

using Core::Model::Card;
using Core::Model::CardList;
using Testing::Cards;

std::vector<CardList> CardLists(std::initializer_list<const char*> texts) {
  std::vector<CardList> lists;
  for (const char* text : texts) lists.push_back(Cards(text));
  return lists;
}

struct SearchCase {
  const char* name;
  const char* hand;
  const char* challenge;
  std::vector<CardList> candidates;  // in the order found
  const char* best;                  // with no picks
};

// Hands and candidates worked out by hand from the rules. The hand is sorted
// by rank (stable) before the search; the subsets of a pool come without its
// last card first.
const SearchCase kSearchCases[] = {
    {"singles above a five, and the 2", "3♥ 5♦ 7♠ 2♣", "5♠", CardLists({"5♦", "7♠", "2♣"}), "5♦"},
    {"a 2 against a single", "2♣ 3♦", "7♠", CardLists({"2♣"}), "2♣"},
    {"higher 2 and a quadruple against a 2", "9♠ 9♣ 9♦ 9♥ 2♥ 4♣", "2♦", CardLists({"2♥", "9♠ 9♣ 9♦ 9♥"}),
     "9♠ 9♣ 9♦ 9♥"},
    {"a lower 2 alone is a fold", "2♠ 3♦ 5♣ 5♥ K♠", "2♦", {}, ""},
    {"a quadruple cuts a pair of 2s", "9♠ 9♣ 9♦ 9♥ K♦", "2♠ 2♣", CardLists({"9♠ 9♣ 9♦ 9♥"}), "9♠ 9♣ 9♦ 9♥"},
    {"three pairs do not cut a pair of 2s", "5♠ 5♥ 6♠ 6♥ 7♠ 7♥ K♦", "2♣ 2♦", {}, ""},
    {"four pairs cut a pair of 2s", "5♠ 5♥ 6♠ 6♥ 7♠ 7♥ 8♣ 8♦ K♦", "2♣ 2♦",
     CardLists({"5♠ 5♥ 6♠ 6♥ 7♠ 7♥ 8♣ 8♦"}), "5♠ 5♥ 6♠ 6♥ 7♠ 7♥ 8♣ 8♦"},
    {"five pairs are taken against a 2 without comparison", "3♠ 3♥ 4♠ 4♥ 5♠ 5♥ 6♠ 6♥ 7♠ 7♥ 9♣", "2♥",
     CardLists({"3♠ 3♥ 4♠ 4♥ 5♠ 5♥ 6♠ 6♥ 7♠ 7♥", "3♠ 3♥ 4♠ 4♥ 5♠ 5♥ 6♠ 6♥", "4♠ 4♥ 5♠ 5♥ 6♠ 6♥ 7♠ 7♥",
                "3♠ 3♥ 4♠ 4♥ 5♠ 5♥", "4♠ 4♥ 5♠ 5♥ 6♠ 6♥", "5♠ 5♥ 6♠ 6♥ 7♠ 7♥"}),
     "3♠ 3♥ 4♠ 4♥ 5♠ 5♥ 6♠ 6♥ 7♠ 7♥"},
    // Three higher 2s and the five pairs make four candidates: the four-pair
    // and three-pair cuts are not sought any more.
    {"the search against a 2 stops early", "2♣ 2♦ 2♥ 3♠ 3♥ 4♠ 4♥ 5♠ 5♥ 6♠ 6♥ 7♠ 7♥", "2♠",
     CardLists({"2♣", "2♦", "2♥", "3♠ 3♥ 4♠ 4♥ 5♠ 5♥ 6♠ 6♥ 7♠ 7♥"}), "3♠ 3♥ 4♠ 4♥ 5♠ 5♥ 6♠ 6♥ 7♠ 7♥"},
    // Two runs of pairs among more than ten same-rank cards: both stay in the
    // pool, so the three-pair cuts are found.
    {"two runs of pairs against a 2", "3♠ 3♥ 4♠ 4♥ 5♠ 5♥ 9♠ 9♥ 10♠ 10♥ J♠ J♥ K♦", "2♣",
     CardLists({"3♠ 3♥ 4♠ 4♥ 5♠ 5♥", "9♠ 9♥ 10♠ 10♥ J♠ J♥"}), "3♠ 3♥ 4♠ 4♥ 5♠ 5♥"},
    {"straights of the same length only", "5♠ 6♦ 7♣ 8♥ K♠", "4♠ 5♠ 6♠", CardLists({"5♠ 6♦ 7♣", "6♦ 7♣ 8♥"}),
     "5♠ 6♦ 7♣"},
    {"an equal straight with a lower top card is no beat", "4♦ 5♦ 6♦ 9♣", "4♠ 5♠ 6♥", {}, ""},
    {"a pair of 2s against a pair of sevens", "2♠ 2♥ 5♦ 5♣ K♠", "7♠ 7♥", CardLists({"2♠ 2♥"}), "2♠ 2♥"},
    {"higher pairs and the pair of 2s", "9♣ 2♠ 9♥ 2♥ 6♦ 6♣", "7♠ 7♥", CardLists({"9♣ 9♥", "2♠ 2♥"}), "9♣ 9♥"},
    {"triples", "3♣ 3♦ 3♥ 8♠ 8♦ 8♥ 5♣", "4♠ 4♦ 4♥", CardLists({"8♠ 8♦ 8♥"}), "8♠ 8♦ 8♥"},
    {"a higher quadruple, then four pairs", "K♠ K♣ K♦ K♥ 5♠ 5♥ 6♠ 6♥ 7♠ 7♥ 8♠ 8♥", "J♠ J♣ J♦ J♥",
     CardLists({"K♠ K♣ K♦ K♥", "5♠ 5♥ 6♠ 6♥ 7♠ 7♥ 8♠ 8♥"}), "5♠ 5♥ 6♠ 6♥ 7♠ 7♥ 8♠ 8♥"},
    // Against three pairs: higher three pairs, then the quadruple, then four
    // pairs among the thinned pool (the kings leave it).
    {"three pairs and what cuts them", "K♠ K♣ K♦ K♥ 6♠ 6♥ 7♠ 7♥ 8♠ 8♥ 9♠ 9♥ 3♦", "3♠ 3♥ 4♠ 4♥ 5♠ 5♥",
     CardLists({"6♠ 6♥ 7♠ 7♥ 8♠ 8♥", "7♠ 7♥ 8♠ 8♥ 9♠ 9♥", "K♠ K♣ K♦ K♥", "6♠ 6♥ 7♠ 7♥ 8♠ 8♥ 9♠ 9♥"}),
     "6♠ 6♥ 7♠ 7♥ 8♠ 8♥ 9♠ 9♥"},
    // Against a pair of 2s the stronger types are taken without comparison:
    // the five pairs too, though the beating rules give them no cut.
    {"what is taken against a pair of 2s", "3♠ 3♥ 4♠ 4♥ 5♠ 5♥ 6♠ 6♥ 7♠ 7♥ 2♦", "2♠ 2♣",
     CardLists({"3♠ 3♥ 4♠ 4♥ 5♠ 5♥ 6♠ 6♥", "4♠ 4♥ 5♠ 5♥ 6♠ 6♥ 7♠ 7♥", "3♠ 3♥ 4♠ 4♥ 5♠ 5♥ 6♠ 6♥ 7♠ 7♥"}),
     "3♠ 3♥ 4♠ 4♥ 5♠ 5♥ 6♠ 6♥ 7♠ 7♥"},
    {"higher four pairs only", "4♠ 4♥ 5♠ 5♥ 6♠ 6♥ 7♠ 7♥ 9♠ 9♣ 9♦ 9♥", "3♠ 3♥ 4♣ 4♦ 5♣ 5♦ 6♣ 6♦",
     CardLists({"4♠ 4♥ 5♠ 5♥ 6♠ 6♥ 7♠ 7♥"}), "4♠ 4♥ 5♠ 5♥ 6♠ 6♥ 7♠ 7♥"},
};

TEST(TienLenSuggestion, CandidatesInTheOrderFound) {
  for (const SearchCase& c : kSearchCases) {
    SCOPED_TRACE(c.name);
    CardList hand = Cards(c.hand);
    const CardList challenge = Cards(c.challenge);
    EXPECT_EQ(TLMNSuggestion::findAllCard(hand, challenge), c.candidates);
    CardList forFold = Cards(c.hand);
    EXPECT_EQ(TLMNSuggestion::IsFold(forFold, challenge), c.candidates.empty());
    CardList forBest = Cards(c.hand);
    EXPECT_EQ(TLMNSuggestion::best(forBest, challenge, {}), Cards(c.best));
  }
}

TEST(TienLenSuggestion, PicksNarrowTheProposal) {
  struct Case {
    const char* hand;
    const char* challenge;
    const char* picks;
    const char* best;
  };
  const Case cases[] = {
      {"3♥ 5♦ 7♠ 2♣", "5♠", "7♠", "7♠"},
      {"3♥ 5♦ 7♠ 2♣", "5♠", "3♥", ""},  // no beating combination holds the 3
      {"9♠ 9♣ 9♦ 9♥ 2♥ 4♣", "2♦", "2♥", "2♥"},
      {"9♠ 9♣ 9♦ 9♥ 2♥ 4♣", "2♦", "9♦", "9♠ 9♣ 9♦ 9♥"},
      // Completing a straight from one picked card: the first straight that holds it.
      {"3♠ 4♦ 5♣ 6♥ 7♠ 9♦", "3♥ 4♥ 5♥", "", "4♦ 5♣ 6♥"},
      {"3♠ 4♦ 5♣ 6♥ 7♠ 9♦", "3♥ 4♥ 5♥", "7♠", "5♣ 6♥ 7♠"},
      {"3♠ 4♦ 5♣ 6♥ 7♠ 9♦", "3♥ 4♥ 5♥", "5♣ 7♠", "5♣ 6♥ 7♠"},
      {"3♠ 4♦ 5♣ 6♥ 7♠ 9♦", "3♥ 4♥ 5♥", "9♦", ""},
      // A picked card that is not in the hand matches no candidate.
      {"3♥ 5♦ 7♠ 2♣", "5♠", "8♣", ""},
      {"2♣ 2♦ 2♥ 3♠ 3♥ 4♠ 4♥ 5♠ 5♥ 6♠ 6♥ 7♠ 7♥", "2♠", "3♠", "3♠ 3♥ 4♠ 4♥ 5♠ 5♥ 6♠ 6♥ 7♠ 7♥"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hand << " vs " << c.challenge << " picks " << c.picks);
    CardList hand = Cards(c.hand);
    const CardList best = TLMNSuggestion::best(hand, Cards(c.challenge), Cards(c.picks));
    EXPECT_EQ(best, Cards(c.best));
    if (!best.empty()) {
      EXPECT_NE(CardsOutSet::type(best), CardsOutType::UNCATEGORIZED);
    }
  }
}

TEST(TienLenSuggestion, FoldsWithoutAnythingToSearch) {
  CardList hand = Cards("3♥ 5♦ 7♠");
  CardList empty;
  EXPECT_TRUE(TLMNSuggestion::IsFold(empty, Cards("5♠")));
  EXPECT_TRUE(TLMNSuggestion::IsFold(hand, {}));
  EXPECT_TRUE(TLMNSuggestion::IsFold(hand, Cards("7♣ 8♦")));  // unclassifiable challenge
  EXPECT_TRUE(TLMNSuggestion::IsFold(hand, Cards("5♠ 5♠")));  // a card named twice
  EXPECT_TRUE(TLMNSuggestion::best(empty, Cards("5♠"), {}).empty());
  EXPECT_TRUE(TLMNSuggestion::best(hand, {}, {}).empty());
  EXPECT_TRUE(TLMNSuggestion::best(hand, Cards("7♣ 8♦"), {}).empty());
  EXPECT_FALSE(TLMNSuggestion::IsFold(hand, Cards("4♣")));
  EXPECT_TRUE(TLMNSuggestion::IsFindCard(hand, Cards("4♣")));
  EXPECT_FALSE(TLMNSuggestion::IsFindCard(hand, Cards("A♣")));
}

TEST(TienLenSuggestion, SortsTheHandByRank) {
  CardList hand = Cards("K♠ 2♦ 5♥ 5♣ 3♦");
  TLMNSuggestion::IsFold(hand, Cards("4♠"));
  EXPECT_EQ(hand, Cards("3♦ 5♥ 5♣ K♠ 2♦"));  // stable among equal ranks
  CardList other = Cards("K♠ 2♦ 5♥ 5♣ 3♦");
  TLMNSuggestion::best(other, Cards("4♠"), {});
  EXPECT_EQ(other, hand);
}

TEST(TienLenSuggestion, RefusesUntrustedHandsBeforeSearching) {
  // Fourteen cards: a full hand can never hold more than 13.
  CardList fourteen = Cards("3♠ 3♥ 4♠ 4♥ 5♠ 5♥ 6♠ 6♥ 7♠ 7♥ 8♠ 8♥ 9♠ 9♥");
  const CardList unsorted = Cards("K♠ 3♦ 7♣ 7♣");
  CardList repeated = unsorted;
  CardList withNull = {&Card::SPADES_9, nullptr};
  for (CardList* hand : {&fourteen, &repeated, &withNull}) {
    EXPECT_TRUE(TLMNSuggestion::IsFold(*hand, Cards("2♠")));
    EXPECT_TRUE(TLMNSuggestion::IsFold(*hand, Cards("3♣")));
    EXPECT_TRUE(TLMNSuggestion::best(*hand, Cards("3♣"), {}).empty());
    EXPECT_TRUE(TLMNSuggestion::findAllCard(*hand, Cards("2♠")).empty());
    EXPECT_FALSE(TLMNSuggestion::IsFindCard(*hand, Cards("3♣")));
  }
  EXPECT_EQ(repeated, unsorted);  // refused before the sort

  // A challenge of more than 13 cards is no combination.
  CardList hand = Cards("3♥ 5♦ 7♠");
  EXPECT_TRUE(TLMNSuggestion::IsFold(hand, fourteen));
}

TEST(TienLenSuggestion, FilterKeepsEveryRunOfPairs) {
  struct Case {
    const char* pool;
    const char* kept;
  };
  const Case cases[] = {
      // Two runs: both stay (dropping both would hide every three-pair cut).
      {"3♠ 3♥ 4♠ 4♥ 5♠ 5♥ 9♠ 9♥ 10♠ 10♥ J♠ J♥", "3♠ 3♥ 4♠ 4♥ 5♠ 5♥ 9♠ 9♥ 10♠ 10♥ J♠ J♥"},
      {"3♠ 3♥ 4♠ 4♥ 5♠ 5♥ 9♠ 9♥ 10♠ 10♥ K♠ K♥", "3♠ 3♥ 4♠ 4♥ 5♠ 5♥"},
      {"3♠ 3♥ 4♠ 4♥ 5♠ 5♥ 6♠ 6♥ 7♠ 7♥ 8♠ 8♥", "3♠ 3♥ 4♠ 4♥ 5♠ 5♥ 6♠ 6♥ 7♠ 7♥ 8♠ 8♥"},
      {"3♠ 3♥ 5♠ 5♥ 7♠ 7♥ 9♠ 9♥ J♠ J♥ K♠ K♥", "3♠ 3♥ 5♠ 5♥ 7♠ 7♥ 9♠ 9♥ J♠ J♥ K♠ K♥"},  // no run
      {"Q♠ Q♥ K♠ K♥ A♠ A♥ 2♠ 2♥ 2♦ 7♣ 7♦", "Q♠ Q♥ K♠ K♥ A♠ A♥"},               // the 2s never join the aces
      {"3♠ 3♥ 5♠ 5♥ 9♠ 9♥ 10♠ 10♥ K♠ K♥", "3♠ 3♥ 5♠ 5♥ 9♠ 9♥ 10♠ 10♥ K♠ K♥"},  // ten cards
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pool);
    CardList pool = Cards(c.pool);
    CardList& thinned = TLMNSuggestion::_FilterCard(pool);
    EXPECT_EQ(&thinned, &pool);
    EXPECT_EQ(pool, Cards(c.kept));
  }
}

}  // namespace
}  // namespace Orvane::TLDL::Utils
