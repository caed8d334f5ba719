/*
 * Plays whole and partial rounds against TienLenRound and checks what it answers. Each test builds
 * a 52-card deck, either shuffled from a seed or stacked for seat 0, and hands it to the round,
 * which deals it and picks the leader. From there the tests ask Turn() who moves next, feed in
 * Play, Pass, BotMove or TimeOut, and read hands, challenge and ranks back. Moves change the
 * round, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>

#include "games/tienlen_sam/rules/TLCardComparators.h"
#include "testserver/tienlen/TienLenRound.h"

namespace Orvane::TestServer::TienLen {
namespace {

// A deck whose first 13 cards go to the first seat, and so on.
std::vector<int> Deck(std::uint32_t seed) {
  // Cards are deck indices 0 to 51. std::shuffle may use the generator differently in another
  // standard library, so a seed does not promise the same hands everywhere; seeded tests read
  // leader and cards from the round.
  std::vector<int> deck(52);
  std::iota(deck.begin(), deck.end(), 0);
  std::mt19937 random(seed);
  std::shuffle(deck.begin(), deck.end(), random);
  return deck;
}

// Seat 0 gets exactly these cards first; the rest of the deck follows.
std::vector<int> DeckStarting(const CardList& first) {
  std::vector<int> deck;
  for (const Card* c : first) deck.push_back(c->deckIndex());
  // Missing indices are added in ascending order, which keeps the deck at 52 different cards as
  // long as first holds no duplicate.
  for (int k = 0; k < 52; ++k)
    if (std::find(deck.begin(), deck.end(), k) == deck.end()) deck.push_back(k);
  return deck;
}

TEST(TienLenRoundTest, TheDealGivesThirteenEachAndTheLowestCardLeads) {
  TienLenRound round({0, 1, 2, 3}, Deck(7));
  // A set drops duplicates, so 4 hands of 13 reach 52 only if no card was dealt twice.
  std::set<const Card*> all;
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(round.Hand(s).size(), 13u);
    all.insert(round.Hand(s).begin(), round.Hand(s).end());
  }
  EXPECT_EQ(all.size(), 52u);
  const int leader = *round.Turn();
  EXPECT_EQ(round.Hand(leader).front(), &Card::SPADES_3);
  EXPECT_EQ(round.DealOf(leader).nextposition(), leader);
  EXPECT_EQ(round.DealOf(leader).cards().size(), 13u);
}

TEST(TienLenRoundTest, MovesOutsideTheRulesAreRefusedAndChangeNothing) {
  TienLenRound round({0, 1, 2}, Deck(3));
  const int leader = *round.Turn();
  // Wraps around the three seats: leader 2 gives seat 0.
  const int other = (leader + 1) % 3;
  // Copied before the refused moves, so a card lost to one of them would show in the comparison
  // below.
  const CardList before = round.Hand(leader);
  struct Case {
    const char* name;
    int seat;
    CardList cards;
  };
  const Case cases[] = {
      {"out of turn", other, {round.Hand(other).front()}},
      {"not in hand", leader, {round.Hand(other).front()}},
      {"no combination", leader, {round.Hand(leader)[0], round.Hand(leader)[12]}},
      {"nothing", leader, {}},
  };
  for (const Case& c : cases) {
    const auto out = round.Play(c.seat, c.cards);
    EXPECT_FALSE(out.accepted) << c.name;
    EXPECT_FALSE(out.reason.empty()) << c.name;
  }
  EXPECT_FALSE(round.Pass(leader).accepted);  // the leader cannot pass
  EXPECT_EQ(round.Hand(leader), before);
  EXPECT_EQ(*round.Turn(), leader);
  // A single that does not beat the table is refused: the leader's highest card against the next one's lowest.
  ASSERT_TRUE(round.Play(leader, {round.Hand(leader).back()}).accepted);
  const int next = *round.Turn();
  // Checks that this seed really gives the next seat a lower card; without that, the refusal below
  // would prove nothing.
  ASSERT_TRUE(Orvane::Utils::ClientTLUtil::CARD_COMPARATOR(round.Hand(next).front(), round.Challenge().front()));
  EXPECT_FALSE(round.Play(next, {round.Hand(next).front()}).accepted);
}

TEST(TienLenRoundTest, WhenEveryoneElsePassesTheLastPlayerLeadsANewRound) {
  TienLenRound round({0, 1, 2, 3}, Deck(11));
  const int leader = *round.Turn();
  const auto play = round.Play(leader, {round.Hand(leader).front()});
  ASSERT_TRUE(play.accepted);
  EXPECT_FALSE(play.play->newround());
  // With four seats three passes close the round: these two must leave it open, and the third
  // hands the lead back.
  for (int k = 0; k < 2; ++k) {
    const auto pass = round.Pass(*round.Turn());
    ASSERT_TRUE(pass.accepted);
    EXPECT_FALSE(pass.pass->newround());
  }
  const auto last = round.Pass(*round.Turn());
  ASSERT_TRUE(last.accepted);
  EXPECT_TRUE(last.pass->newround());
  EXPECT_EQ(last.pass->nextposition(), leader);
  EXPECT_TRUE(round.Challenge().empty());
  EXPECT_FALSE(round.Passed(last.pass->giveupposition()));
}

TEST(TienLenRoundTest, FourPairsCutATwoOutOfTurnAfterAPass) {
  // Seat 0: 3-4-5-6 in pairs and odd cards; the 2s lie with the others.
  const CardList pairs = {&Card::SPADES_3, &Card::CLUBS_3, &Card::SPADES_4, &Card::CLUBS_4, &Card::SPADES_5,
                          &Card::CLUBS_5,  &Card::SPADES_6, &Card::CLUBS_6, &Card::SPADES_8, &Card::CLUBS_10,
                          &Card::SPADES_Q, &Card::CLUBS_K,  &Card::DIAMONDS_A};
  TienLenRound round({0, 1, 2, 3}, DeckStarting(pairs));
  ASSERT_EQ(*round.Turn(), 0);
  // Leads an odd card so that the four pairs stay whole for the cut.
  ASSERT_TRUE(round.Play(0, {&Card::SPADES_8}).accepted);
  // Seats 1..3 go on until one plays a 2; seat 0 passes when its turn comes.
  const Card* two = nullptr;
  // The guard stops the loop after 20 steps if no 2 gets played; the assertion after it then
  // fails.
  for (int guard = 0; guard < 20 && two == nullptr; ++guard) {
    const int seat = *round.Turn();
    if (seat == 0) {
      ASSERT_TRUE(round.Pass(0).accepted || round.Challenge().empty());
      continue;
    }
    const auto& hand = round.Hand(seat);
    auto it = std::find_if(hand.begin(), hand.end(), [](const Card* c) { return c->getCardstring().back() == '2'; });
    // The 2 must fall on a running challenge after seat 0 has passed, otherwise the later cut
    // would not test a move by a seat that gave up.
    if (round.Passed(0) && it != hand.end() && !round.Challenge().empty()) {
      two = *it;
      ASSERT_TRUE(round.Play(seat, {two}).accepted) << two->getCardstring();
    } else {
      round.BotMove(seat);
    }
  }
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(round.SeatThatMayCut(), 0);
  // The first eight cards are 3-3-4-4-5-5-6-6, the four consecutive pairs.
  CardList cut(pairs.begin(), pairs.begin() + 8);
  const auto out = round.Play(0, cut);
  ASSERT_TRUE(out.accepted) << out.reason;
  EXPECT_EQ(round.ChallengeSeat(), 0);
  // 13 dealt, less the single 8 and the eight cards of the cut, leaves 4.
  EXPECT_EQ(round.Hand(0).size(), 4u);
}

TEST(TienLenRoundTest, BotsPlaySeededRoundsToAnOrderOfAllPlaces) {
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    TienLenRound round({0, 1, 2, 3}, Deck(seed));
    int moves = 0;
    // The limit of 400 moves turns a round that does not finish into a failure instead of a hang.
    while (!round.Ended() && moves < 400) {
      const auto out = round.BotMove(*round.Turn());
      ASSERT_TRUE(out.accepted) << "seed " << seed << ": " << out.reason;
      ++moves;
    }
    ASSERT_TRUE(round.Ended()) << "seed " << seed;
    std::vector<int> order = round.Ranks();
    ASSERT_EQ(order.size(), 4u);
    // Two seats sharing a place would shrink the set and fail the comparison.
    std::set<int> places;
    for (int s = 0; s < 4; ++s) places.insert(round.Rank(s));
    EXPECT_EQ(places, (std::set<int>{1, 2, 3, 4})) << seed;
    // Ranks() lists seats from first to last place: the winner has run out of cards, while the
    // last seat still holds some.
    EXPECT_TRUE(round.Hand(order.front()).empty());
    EXPECT_FALSE(round.Hand(order.back()).empty());
  }
}

TEST(TienLenRoundTest, ATimedOutLeaderPlaysItsLowestCardAndAnyoneElsePasses) {
  TienLenRound round({0, 1, 2, 3}, Deck(5));
  const int leader = *round.Turn();
  const Card* lowest = round.Hand(leader).front();
  const auto lead = round.TimeOut(leader);
  ASSERT_TRUE(lead.accepted);
  EXPECT_EQ(lead.play->throwcards(), EncodeCards({lowest}));
  // Turn() is read again because the leader's forced play has moved the turn on.
  const auto pass = round.TimeOut(*round.Turn());
  ASSERT_TRUE(pass.accepted);
  EXPECT_TRUE(pass.pass.has_value());
}

}  // namespace
}  // namespace Orvane::TestServer::TienLen
