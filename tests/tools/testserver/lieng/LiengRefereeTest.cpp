/*
 * Plays LiengReferee rounds on a RefereeTable, where the seed fixes the deal. Everyone antes, then
 * the turn goes round as seats raise, call or fold, and the call or fold that ends the betting
 * carries the finish in its own message. Tests drive this with Move, TurnTimedOut or BotTurn,
 * following the turn. Bet is a seat's total for the round, ante included, and the expected gold
 * changes are worked out from those totals.
 */
#include <gtest/gtest.h>

#include "domain/cards/CharCardEncryptor.h"
#include "game/ingame/lieng.pb.h"
#include "games/lieng_bacay/rules/LiengCardsResolver.h"
#include "games/lieng_bacay/rules/LiengComparators.h"
#include "testserver/lieng/LiengReferee.h"
#include "tools/testserver/RefereeTestSupport.h"

namespace Orvane::TestServer {
namespace {

namespace pb = ::v2::game::message::protobuf::ingame::lieng;
using Core::Model::CardList;
using Testing::RefereeTable;

// Seat 0 is a person unless firstIsBot is set; the long run sets it because BotTurn plays that
// seat as well.
std::vector<RoundPlayer> Players(int count, std::int64_t gold = 100000, bool firstIsBot = false) {
  std::vector<RoundPlayer> players;
  for (int s = 0; s < count; ++s) players.push_back({s, 100 + s, "p" + std::to_string(s), gold, s != 0 || firstIsBot});
  return players;
}

// The amount goes on top of the bet to match and is not the new total: 400 over a bet of 100 makes
// 500.
KvObject RaiseBy(std::int32_t gold) {
  KvObject params;
  params.PutInt("b", gold);
  return params;
}

// Zero when nothing is lost or created. For changes of -500, -1500 and +1900 with a fee of 100,
// the sum is 0.
std::int64_t Sum(const RoundResult& r) {
  std::int64_t sum = r.fee;
  for (const auto& c : r.changes) sum += c.amount;
  return sum;
}

// A seat without an entry gives 0, the same as one whose gold did not change.
std::int64_t ChangeOf(const RoundResult& r, int seat) {
  for (const auto& c : r.changes)
    if (c.seat == seat) return c.amount;
  return 0;
}

// Bots and time-outs until the round ends.
void PlayOut(RefereeTable& table, LiengReferee& referee, int timeoutEvery = 0) {
  // Ends when no seat is on turn. The step bound stops a round that never finishes, which then
  // shows as a missing result in the caller.
  for (int step = 1; step < 200 && table.turn; ++step) {
    // With 5, steps 5, 10, 15 and so on time out. 0 turns this off, and testing it first avoids a
    // division by zero.
    if (timeoutEvery > 0 && step % timeoutEvery == 0) {
      referee.TurnTimedOut(table, *table.turn);
    } else {
      referee.BotTurn(table, *table.turn);
    }
  }
}

TEST(LiengRefereeTest, TheDealAntesEveryoneAndIsTheSameForTheSameSeed) {
  // Two tables with the same seed and players but separate referees, so equal hands can only come
  // from the seed.
  RefereeTable a(42, Players(4)), b(42, Players(4));
  LiengReferee ra, rb;
  ra.StartRound(a);
  rb.StartRound(b);
  EXPECT_EQ(a.Count("4z"), 1);
  EXPECT_EQ(a.Count("4a"), 4);
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(ra.Hand(s), rb.Hand(s));
    EXPECT_EQ(ra.Hand(s).size(), 3u);
    EXPECT_EQ(ra.Bet(s), 100);
    // Asks for this seat's message, as each player is dealt its own cards in its own message.
    const auto deal = a.Last<pb::PB_Lieng_DealCards>("4a", s);
    EXPECT_EQ(Utils::CharCardEncryptor::tryDecode(deal.cards()).value(), ra.Hand(s));
    EXPECT_EQ(deal.nextposition(), 0);
  }
  EXPECT_EQ(a.turn, 0);
  // Four antes of 100.
  EXPECT_EQ(ra.Pot(), 400);
}

TEST(LiengRefereeTest, RaisesCallsAndFoldsMoveTheBetsAndTheTurn) {
  RefereeTable table(7, Players(3));
  LiengReferee referee;
  referee.StartRound(table);
  struct Step {
    int seat;
    const char* cmd;
    std::int32_t gold;
    bool accepted;
    // The acting seat's own total. After a refused step, both this and the turn must be as they
    // were before.
    std::int64_t betAfter;
    std::optional<int> next;
  };
  // The steps share one referee and build on each other. Seat 0 goes from 100 to 500, seat 1
  // matches it, and seat 2 raises to 500 + 1000 = 1500. Seat 0 must then answer again; it folds
  // and leaves its 500 in the pot, which brings the turn to seat 1.
  const Step steps[] = {
      {1, LiengReferee::kCall, 0, false, 100, 0},       // not seat 1's turn
      {0, LiengReferee::kRaise, 0, false, 100, 0},      // a raise of nothing
      {0, LiengReferee::kRaise, 200000, false, 100, 0}, // more than the seat holds
      {0, LiengReferee::kRaise, 400, true, 500, 1},
      {1, LiengReferee::kCall, 0, true, 500, 2},
      {2, LiengReferee::kRaise, 1000, true, 1500, 0},   // everyone answers again
      {0, LiengReferee::kFold, 0, true, 500, 1},
  };
  for (const Step& s : steps) {
    const MoveVerdict verdict = referee.Move(table, s.seat, s.cmd, RaiseBy(s.gold));
    EXPECT_EQ(verdict.accepted, s.accepted) << s.seat << " " << s.cmd << " " << s.gold;
    EXPECT_EQ(referee.Bet(s.seat), s.betAfter) << s.seat << " " << s.cmd;
    EXPECT_EQ(referee.Turn(), s.next);
  }
  const auto raise = table.Last<pb::PB_Lieng_Raise>("4b");
  EXPECT_EQ(raise.position(), 2);
  EXPECT_EQ(raise.betamount(), 1500);
  EXPECT_EQ(raise.nextposition(), 0);
  // Seat 1 calls the last raise: the betting is over, the showdown is in the call.
  ASSERT_TRUE(referee.Move(table, 1, LiengReferee::kCall, {}).accepted);
  const auto call = table.Last<pb::PB_Lieng_Call>("4c");
  ASSERT_TRUE(call.has_finish());
  EXPECT_EQ(call.finish().hands_size(), 2) << "the folded hand stays hidden";
  // A negative seat means nobody is next.
  EXPECT_LT(call.nextposition(), 0);
  ASSERT_TRUE(table.result);
  EXPECT_EQ(Sum(*table.result), 0);
  const int winner = referee.Winner();
  ASSERT_TRUE(winner == 1 || winner == 2);
  // Seats 1 and 2 remain, so 3 minus one gives the other.
  const int loser = 3 - winner;
  // Resolves both hands apart from the referee, so the winner is checked against the rules and not
  // against its own answer.
  auto best = Lieng::Utils::LiengCardsResolver().resolve(referee.Hand(winner));
  auto other = Lieng::Utils::LiengCardsResolver().resolve(referee.Hand(loser));
  EXPECT_GT(Lieng::Utils::LiengCardsComparator::Compare(*best, *other), 0) << "the rules library decides";
  EXPECT_EQ(ChangeOf(*table.result, 0), -500);
  EXPECT_EQ(ChangeOf(*table.result, loser), -1500);
  // The winner gains what the others bet less 5 percent: 2000 * 95 / 100 = 1900. Its own 1500 is
  // no gain and bears no fee.
  EXPECT_EQ(ChangeOf(*table.result, winner), (500 + 1500) * 95 / 100);
  EXPECT_FALSE(referee.Move(table, winner, LiengReferee::kCall, {}).accepted) << "the hand is over";
}

TEST(LiengRefereeTest, ATimedOutPlayerFoldsAndTheLastOneStandingWinsWithoutAShowdownOfOthers) {
  RefereeTable table(3, Players(2));
  LiengReferee referee;
  referee.StartRound(table);
  referee.TurnTimedOut(table, 1);  // not the running turn: nothing
  EXPECT_EQ(table.turn, 0);
  referee.TurnTimedOut(table, 0);
  const auto fold = table.Last<pb::PB_Lieng_Fold>("4d");
  EXPECT_EQ(fold.position(), 0);
  ASSERT_TRUE(fold.has_finish());
  // Only the winner's hand is listed, as the other seat folded.
  ASSERT_EQ(fold.finish().hands_size(), 1);
  EXPECT_EQ(fold.finish().hands(0).position(), 1);
  EXPECT_EQ(referee.Winner(), 1);
  EXPECT_EQ(ChangeOf(*table.result, 0), -100);
  // The pot holds 200, but only the loser's 100 is a gain: 100 less 5 percent is 95.
  EXPECT_EQ(ChangeOf(*table.result, 1), 95);
}

TEST(LiengRefereeTest, APlayerShortOfGoldCallsAllInAndMayNotRaise) {
  std::vector<RoundPlayer> players = Players(2);
  // 300 includes the ante of 100, so 200 is left to bet. The raise below takes the bet to 1000,
  // out of this seat's reach.
  players[1].gold = 300;
  RefereeTable table(5, players);
  LiengReferee referee;
  referee.StartRound(table);
  ASSERT_TRUE(referee.Move(table, 0, LiengReferee::kRaise, RaiseBy(900)).accepted);
  EXPECT_TRUE(table.Last<pb::PB_Lieng_Raise>("4b").raisedisabled());
  EXPECT_FALSE(referee.Move(table, 1, LiengReferee::kRaise, RaiseBy(100)).accepted);
  ASSERT_TRUE(referee.Move(table, 1, LiengReferee::kCall, {}).accepted);
  EXPECT_EQ(referee.LastAction(1), LiengReferee::kActCallAllIn);
  // The call stops at what the seat holds instead of the 1000 asked for.
  EXPECT_EQ(referee.Bet(1), 300);
  ASSERT_TRUE(table.result);
  EXPECT_EQ(Sum(*table.result), 0);
  // Who wins depends on the deal, so only the limit is checked: seat 1 cannot lose more than the
  // 300 it bet.
  EXPECT_GE(ChangeOf(*table.result, 1), -300);
}

TEST(LiengRefereeTest, ARoomStateShowsOnlyTheOwnHandAndTheRunningTurn) {
  RefereeTable table(11, Players(3));
  LiengReferee referee;
  ASSERT_TRUE(referee.SendTableState(table, 1));
  const auto waiting = table.Last<pb::PB_Lieng_RoomState>("40", 1);
  EXPECT_EQ(waiting.state(), 1) << "no hand yet: the seats and the stake";
  EXPECT_EQ(waiting.positions_size(), 3);
  EXPECT_EQ(waiting.roomdata().roomstakes(), 100);
  referee.StartRound(table);
  ASSERT_TRUE(referee.Move(table, 0, LiengReferee::kRaise, RaiseBy(200)).accepted);
  ASSERT_TRUE(referee.SendTableState(table, 1));
  const auto state = table.Last<pb::PB_Lieng_RoomState>("40", 1);
  EXPECT_EQ(state.state(), 3);
  ASSERT_EQ(state.players_size(), 3);
  // The state is made for seat 1, so seat 0's cards are left out while its bet and last action are
  // shown.
  EXPECT_TRUE(state.players(0).onhandcards().empty());
  EXPECT_EQ(Utils::CharCardEncryptor::tryDecode(state.players(1).onhandcards()).value(), referee.Hand(1));
  // The ante of 100 plus the raise of 200.
  EXPECT_EQ(state.players(0).betamount(), 300);
  EXPECT_EQ(state.players(0).action(), LiengReferee::kActRaise);
  EXPECT_EQ(state.countdown().position(), 1);
}

// Bots and time-outs over many seeded rounds: every round ends, bets stay
// within what players hold, and gold is conserved.
TEST(LiengRefereeTest, ManySeededRoundsEndBalancedAndRaisesAndFoldsHappen) {
  RefereeTable table(1, Players(5, 20000, true), 500);
  LiengReferee referee;
  int raises = 0, folds = 0, showdowns = 0;
  std::int64_t before = 0;
  for (const auto& p : table.Players()) before += p.gold;
  std::int64_t fees = 0;
  for (int round = 0; round < 300; ++round) {
    table.NextRound(1000 + static_cast<std::uint64_t>(round));
    referee.StartRound(table);
    // Every fourth round mixes in time-outs; in the others the bots play alone.
    PlayOut(table, referee, round % 4 == 0 ? 5 : 0);
    ASSERT_TRUE(table.result) << "round " << round;
    std::string problem;
    ASSERT_TRUE(IsBalanced(*table.result, table.Players(), &problem)) << problem;
    fees += table.result->fee;
    raises += table.Count("4b");
    folds += table.Count("4d");
    // Counts calls that end with at least two hands shown. A call in mid-round has no finish,
    // which reads as zero hands and is not counted.
    for (const auto& s : table.sent)
      if ((s.cmd == "4c" && RefereeTable::Parse<pb::PB_Lieng_Call>(s).finish().hands_size() > 1)) ++showdowns;
    // Must be checked before the next NextRound, while the table still has the gold the round was
    // played with.
    for (int seat : referee.Seats()) EXPECT_LE(referee.Bet(seat), table.Players()[static_cast<std::size_t>(seat)].gold);
  }
  // One more step after the last round, so that its result is in the gold summed below; its fee is
  // already in fees.
  table.NextRound(0);
  std::int64_t after = 0;
  for (const auto& p : table.Players()) after += p.gold;
  EXPECT_EQ(before, after + fees);
  // These minimums keep the gold check meaningful: it would also hold if the bots never raised,
  // folded or reached a showdown.
  EXPECT_GT(raises, 50);
  EXPECT_GT(folds, 50);
  EXPECT_GT(showdowns, 10);
}

}  // namespace
}  // namespace Orvane::TestServer
