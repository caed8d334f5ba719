// The referee helpers (seeded shuffle, gold balance) and HighCardReferee
// against a recording table.

#include "testserver/Referee.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace Orvane::TestServer {
namespace {

using namespace std::chrono_literals;

TEST(RefereeHelpersTest, TheSeededShuffleIsAPermutationFixedBySeed) {
  const auto deck = ShuffledDeck(11);
  EXPECT_EQ(ShuffledDeck(11), deck);
  EXPECT_NE(ShuffledDeck(12), deck);
  auto sorted = deck;
  std::sort(sorted.begin(), sorted.end());
  // Sorted, the deck must read 0 to 51, which rules out both missing and doubled cards.
  for (int i = 0; i < 52; ++i) EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i);
  // Every card reaches the first place for some seed: the bound is not
  // biased to the low end.
  std::map<int, int> firsts;
  // 5000 seeds over 52 cards give each about 96 turns in first place. The seeds are fixed, so the
  // outcome is the same on every run.
  for (std::uint64_t seed = 0; seed < 5000; ++seed) ++firsts[ShuffledDeck(seed)[0]];
  EXPECT_EQ(firsts.size(), 52u);
  // The second argument is the number of cards: 0 gives no deck, 1 gives just card 0.
  EXPECT_TRUE(ShuffledDeck(1, 0).empty());
  EXPECT_EQ(ShuffledDeck(1, 1), std::vector<int>{0});
}

TEST(RefereeHelpersTest, WinnerTakesStakesCapsLossesAtTheGoldHeldAndKeepsTheFee) {
  const std::vector<RoundPlayer> players = {{0, 1, "a", 5000}, {1, 2, "b", 300}, {2, 3, "c", 0}, {3, 4, "d", 9000}};
  // Seat 3 wins at a stake of 1000. Seat 0 pays in full, seat 1 pays the 300 it holds, and seat 2
  // holds nothing and gets no entry. That makes 1300, less the fee of 65: 1235 for the winner.
  RoundResult result = WinnerTakesStakes(players, 3, 1000, 5);
  std::map<int, std::int64_t> bySeat;
  for (const auto& change : result.changes) bySeat[change.seat] = change.amount;
  EXPECT_EQ(bySeat, (std::map<int, std::int64_t>{{0, -1000}, {1, -300}, {3, 1235}}));
  EXPECT_EQ(result.fee, 65);  // 5 % of 1300
  // Balanced means that changes and fee add up to zero: -1000 - 300 + 1235 + 65 = 0.
  EXPECT_TRUE(IsBalanced(result, players));
  // Nobody to pay: nothing moves.
  RoundResult empty = WinnerTakesStakes({{0, 1, "a", 0}, {1, 2, "b", 100}}, 1, 1000, 5);
  EXPECT_TRUE(empty.changes.empty());
  EXPECT_EQ(empty.fee, 0);
}

TEST(RefereeHelpersTest, UnbalancedResultsAreRecognised) {
  const std::vector<RoundPlayer> players = {{0, 1, "a", 500}, {1, 2, "b", 500}};
  struct Case {
    const char* name;
    RoundResult result;
  };
  // One broken rule per case. The first adds up to -100 + 100 + 5 = 5. The others add up to zero,
  // so the sum cannot be what rejects them: -100 + 110 - 10 = 0 fails for its fee, and 600 is more
  // than the 500 seat 0 holds.
  const Case cases[] = {
      {"sum not zero", {{{0, -100}, {1, 100}}, 5}},
      {"negative fee", {{{0, -100}, {1, 110}}, -10}},
      {"seat outside the round", {{{0, -100}, {7, 100}}, 0}},
      {"a seat twice", {{{0, -100}, {0, 100}}, 0}},
      {"more than held", {{{0, -600}, {1, 600}}, 0}},
  };
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_FALSE(IsBalanced(c.result, players, &problem)) << c.name;
    EXPECT_FALSE(problem.empty()) << c.name;
  }
}

// A table that records what the referee does and lets the test run turns.
class RecordingTable final : public ITable {
 public:
  explicit RecordingTable(std::vector<RoundPlayer> players) : players_(std::move(players)) {}
  std::int32_t RoomId() const override { return 1; }
  std::int32_t Stake() const override { return 100; }
  std::int32_t FeePercent() const override { return 10; }
  std::uint64_t Seed() const override { return 99; }
  const std::vector<RoundPlayer>& Players() const override { return players_; }
  void SendTo(int seat, const std::string& cmd, const KvObject& params) override {
    sent.push_back({seat, cmd, params});
  }
  // Seat -1 marks a message to everyone.
  void SendToAll(const std::string& cmd, const KvObject& params) override { sent.push_back({-1, cmd, params}); }
  void StartTurn(int seat, std::chrono::milliseconds limit) override {
    turn = seat;
    lastLimit = limit;
  }
  std::optional<int> TurnSeat() const override { return turn; }
  std::vector<RoundPlayer> Seated() const override { return players_; }
  // Scheduled work is dropped, so a referee that relies on it gets no further on this table.
  void Schedule(std::chrono::milliseconds, std::function<void(ITable&)>) override {}
  std::chrono::milliseconds BotThink() const override { return 1s; }
  void EndRound(const RoundResult& result) override {
    ended = result;
    turn.reset();
  }

  struct Sent {
    int seat;
    std::string cmd;
    KvObject params;
  };
  std::vector<Sent> sent;
  std::optional<int> turn;
  std::chrono::milliseconds lastLimit{0};
  // Empty until the referee ends the round.
  std::optional<RoundResult> ended;

 private:
  std::vector<RoundPlayer> players_;
};

TEST(HighCardRefereeTest, EachShowsInTurnAndTheHighestCardTakesTheStakes) {
  // Seat 1 is left empty on purpose, so the turn has to go to the next player and not to the next
  // seat number. Seat 2 is the bot.
  RecordingTable table({{0, 1, "a", 1000}, {2, 2, "b", 1000, true}, {3, 3, "c", 1000}});
  HighCardReferee referee(7s);
  referee.StartRound(table);
  std::map<int, int> dealt;
  for (const auto& sent : table.sent) {
    if (sent.cmd == HighCardReferee::kDealt) dealt[sent.seat] = sent.params.GetInt("c").ValueOr(-1);
  }
  const auto deck = ShuffledDeck(99);
  // Cards come off the top of the deck for the table's seed, 99, in the order of the players: seat
  // 2 gets deck[1].
  EXPECT_EQ(dealt, (std::map<int, int>{{0, deck[0]}, {2, deck[1]}, {3, deck[2]}}));
  ASSERT_EQ(table.turn, 0);
  EXPECT_EQ(table.lastLimit, 7s);

  EXPECT_FALSE(referee.Move(table, 2, HighCardReferee::kShow, {}).accepted);  // not seat 2's turn
  EXPECT_FALSE(referee.Move(table, 0, "zz", {}).accepted);
  // That this is accepted also shows that the two refused moves left the turn with seat 0.
  EXPECT_TRUE(referee.Move(table, 0, HighCardReferee::kShow, {}).accepted);
  ASSERT_EQ(table.turn, 2);
  referee.BotTurn(table, 2);
  ASSERT_EQ(table.turn, 3);
  referee.TurnTimedOut(table, 2);  // a stale timer changes nothing
  ASSERT_EQ(table.turn, 3);
  // Running out of time passes for showing the card. Seat 3 is the last to do so, which ends the
  // round.
  referee.TurnTimedOut(table, 3);
  ASSERT_TRUE(table.ended.has_value());
  // The cards of one deck all differ, so there is a single highest.
  const int winner = std::max_element(dealt.begin(), dealt.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  const auto& result = table.sent.back();
  EXPECT_EQ(result.cmd, HighCardReferee::kResult);
  EXPECT_EQ(result.params.GetInt("p").ValueOr(-1), winner);
  // Two losers pay 100 each, and 10 % of 200 is 20.
  EXPECT_EQ(table.ended->fee, 20);
  EXPECT_TRUE(IsBalanced(*table.ended, table.Players()));
}

}  // namespace
}  // namespace Orvane::TestServer
