/*
 * Runs XocDiaReferee against a fake table with a virtual clock, so that rounds lasting seconds
 * finish at once and repeat exactly. The referee schedules its phases on the table and sends its
 * messages there; the table queues the callbacks, records the messages and keeps the round's
 * result. A test starts a round, advances the clock to the phase it needs, makes moves, then runs
 * the queue dry. ApplyResult must follow before the next round, as it carries the gold over and
 * changes the seed. The checks compare recorded messages, area totals and gold changes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "game/ingame/common.pb.h"
#include "game/ingame/oe.pb.h"
#include "games/dice/rules/OEDecoder.h"
#include "games/dice/rules/OEEncode.h"
#include "testserver/xocdia/XocDiaReferee.h"

namespace Orvane::TestServer {
namespace {

namespace oe = ::v2::game::message::protobuf::ingame::oe;
using Ms = std::chrono::milliseconds;
using Xocdia::Utils::BetType;
using Xocdia::Utils::BetValue;
using Xocdia::Utils::OEDecoder;
using Xocdia::Utils::OEEncode;
using Xocdia::Utils::ResultType;

// A table without a hall on a clock of its own: what the referee sends, and
// its scheduled phases run in time order (those scheduled meanwhile too);
// the round's end drops what is still scheduled, as the host does.
class ClockedTable final : public ITable {
 public:
  // Seats below `humans` are people, the others bots.
  ClockedTable(std::uint64_t seed, int seats, std::int64_t gold, int humans = 1) : seed_(seed) {
    // With the default of one human and 6 seats, seat 0 is a person and seats 1 to 5 are bots.
    for (int s = 0; s < seats; ++s) players_.push_back({s, 100 + s, "p" + std::to_string(s), gold, s >= humans});
  }
  std::int32_t RoomId() const override { return 9; }
  std::int32_t Stake() const override { return 100; }
  std::int32_t FeePercent() const override { return 5; }
  // The seed moves by 7919 for each applied round: 77 becomes 7996 after the first. Rounds differ
  // from each other, yet a table built with the same seed repeats them.
  std::uint64_t Seed() const override { return seed_ + static_cast<std::uint64_t>(rounds) * 7919; }
  const std::vector<RoundPlayer>& Players() const override { return players_; }
  std::vector<RoundPlayer> Seated() const override { return players_; }
  void Schedule(Ms delay, std::function<void(ITable&)> fn) override {
    // Due times count from the virtual now. The running order number keeps callbacks due at the
    // same moment in the order they were scheduled.
    queue_.push_back({now + delay, order_++, std::move(fn)});
  }
  Ms BotThink() const override { return Ms(200); }
  void SendTo(int seat, const std::string& cmd, const KvObject& params) override { sent.push_back({seat, cmd, params}); }
  // Seat -1 marks a message to the whole table.
  void SendToAll(const std::string& cmd, const KvObject& params) override { sent.push_back({-1, cmd, params}); }
  void StartTurn(int, Ms) override {}
  std::optional<int> TurnSeat() const override { return std::nullopt; }
  void EndRound(const RoundResult& r) override {
    result = r;
    queue_.clear();
  }

  // Runs what is due up to `until` (everything when none), in time order.
  void Run(std::optional<Ms> until = std::nullopt) {
    // The guard ends a run whose callbacks keep scheduling new ones without the round ending.
    for (int guard = 0; guard < 10000 && !queue_.empty(); ++guard) {
      auto next = std::min_element(queue_.begin(), queue_.end(), [](const Timer& a, const Timer& b) {
        return a.at != b.at ? a.at < b.at : a.order < b.order;
      });
      // A callback due exactly at the limit still runs, so advancing by the length of a phase also
      // performs the change to the next one.
      if (until && next->at > *until) break;
      // Taken out of the queue before the call, because the callback may add to the queue or,
      // through EndRound, clear it while it is still running.
      Timer timer = std::move(*next);
      queue_.erase(next);
      // The clock is set before the call so that delays scheduled inside it count from the moment
      // the callback was due.
      now = timer.at;
      timer.fn(*this);
    }
    // Moves the clock up to the limit even when nothing was due then, so that consecutive RunFor
    // calls add up.
    if (until && now < *until) now = *until;
  }
  void RunFor(Ms span) { Run(now + span); }
  // The round's gold applied to the players, for the next round.
  void ApplyResult() {
    // Without a result neither the gold nor the round number changes, and so the seed stays the
    // same too.
    if (!result) return;
    for (const GoldChange& c : result->changes)
      for (RoundPlayer& p : players_)
        if (p.seat == c.seat) p.gold += c.amount;
    ++rounds;
  }

  struct Sent {
    int seat;
    std::string cmd;
    KvObject params;
  };
  int Count(const std::string& cmd) const {
    int n = 0;
    for (const auto& s : sent) n += s.cmd == cmd ? 1 : 0;
    return n;
  }
  // The pointer leads into sent and holds only until another message is recorded or the list is
  // cleared.
  const Sent* Last(const std::string& cmd) const {
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
      if (it->cmd == cmd) return &*it;
    return nullptr;
  }
  Realtime::KvBytes LastBytes(const std::string& cmd) const {
    const Sent* s = Last(cmd);
    // A command that was not sent and one sent without a byte array both give empty bytes; tests
    // that must tell them apart check Last or Count.
    return s != nullptr ? s->params.GetByteArray("").ValueOr({}) : Realtime::KvBytes{};
  }

  std::vector<Sent> sent;
  std::optional<RoundResult> result;
  Ms now{0};
  int rounds = 0;
  std::vector<RoundPlayer> players_;

 private:
  struct Timer {
    Ms at;
    std::uint64_t order;
    std::function<void(ITable&)> fn;
  };
  std::uint64_t seed_;
  std::vector<Timer> queue_;
  std::uint64_t order_ = 0;
};

// Betting opens 1,000 ms after the start and closes at 4,000 ms. Tests advance by these same
// fields, so a changed length here moves them along.
XocDiaReferee::Timings Fast() {
  XocDiaReferee::Timings t;
  t.shake = Ms(1000);
  t.bet = Ms(3000);
  t.master = Ms(2000);
  t.reveal = Ms(500);
  t.result = Ms(1000);
  return t;
}

// Chip and area share one byte, put under the empty key.
KvObject BetParam(BetValue value, BetType type) {
  return KvObject().PutByte("", OEEncode::EncodeBetData(static_cast<int>(value), static_cast<int>(type)));
}

// Into the betting phase of a fresh round.
void OpenBets(ClockedTable& table, XocDiaReferee& referee) {
  // Cleared before StartRound, so that Count, Last and result speak of this round alone, including
  // the messages sent at its start.
  table.result.reset();
  table.sent.clear();
  referee.StartRound(table);
  table.RunFor(Fast().shake);
  // A failed assertion here leaves only this helper; the calling test goes on.
  ASSERT_EQ(referee.CurrentPhase(), XocDiaReferee::Phase::Betting);
}

TEST(XocDiaRefereeTest, GoldIsConservedOverManySeededRoundsAndEveryKindOfRoundHappens) {
  ClockedTable table(2031, 6, 200000);
  XocDiaReferee referee(Fast());
  int sales = 0, balances = 0, bankers = 0, exactWins = 0;
  std::map<ResultType, int> results;
  for (int round = 0; round < 200; ++round) {
    table.result.reset();
    table.sent.clear();
    referee.StartRound(table);
    if (referee.Banker() >= 0) ++bankers;
    table.Run();
    ASSERT_TRUE(table.result.has_value()) << round;
    std::string problem;
    EXPECT_TRUE(IsBalanced(*table.result, table.Players(), &problem)) << round << ": " << problem;
    // Losses are negative changes, so winnings, losses and the fee must cancel out: a loss of 100
    // against a win of 95 leaves a fee of 5.
    std::int64_t sum = table.result->fee;
    for (const GoldChange& c : table.result->changes) sum += c.amount;
    EXPECT_EQ(sum, 0) << round;
    EXPECT_GE(table.result->fee, 0);
    ASSERT_TRUE(referee.LastResult().has_value());
    ++results[*referee.LastResult()];
    // Added up round by round because sent is emptied each time, whereas the referee keeps its own
    // count of sales across rounds.
    balances += table.Count("5x");
    for (const auto& [type, total] : std::map<BetType, std::int64_t>{{BetType::ALL_WHITE, referee.AreaTotal(BetType::ALL_WHITE)},
                                                                       {BetType::ALL_RED, referee.AreaTotal(BetType::ALL_RED)}})
      if (total > 0 && XocDiaReferee::Wins(type, *referee.LastResult() == ResultType::ALL_WHITE ? 4 : 0)) ++exactWins;
    EXPECT_EQ(table.Count("5a") + table.Count("5b") + table.Count("5g") + table.Count("5j") + table.Count("5l"), 5);
    table.ApplyResult();
  }
  sales = referee.SalesSoFar();
  EXPECT_GT(sales, 5);
  EXPECT_GT(balances, 5);
  EXPECT_GT(bankers, 20);
  // Fewer than 200 means that at least one round ran without a banker.
  EXPECT_LT(bankers, 200);
  EXPECT_EQ(results.size(), 5u);  // every outcome of four coins came up
  EXPECT_GT(exactWins, 0);
  for (const RoundPlayer& p : table.Players()) EXPECT_GE(p.gold, 0);
}

TEST(XocDiaRefereeTest, TheSameSeedReplaysTheSameRounds) {
  // Table and referee are built anew for each call, so nothing carries over between the plays. The
  // trace holds the outcome and the gold changes of each round.
  auto play = [](std::uint64_t seed) {
    ClockedTable table(seed, 5, 100000);
    XocDiaReferee referee(Fast());
    std::vector<std::int64_t> trace;
    for (int round = 0; round < 10; ++round) {
      referee.StartRound(table);
      table.Run();
      trace.push_back(static_cast<int>(*referee.LastResult()));
      for (const GoldChange& c : table.result->changes) trace.push_back(c.amount);
      table.ApplyResult();
    }
    return trace;
  };
  EXPECT_EQ(play(77), play(77));
  EXPECT_NE(play(77), play(78));
}

TEST(XocDiaRefereeTest, BetsAreCheckedAgainstTheGoldHeldAndThePhase) {
  ClockedTable table(5, 3, 100000);
  // 2,500 gold is 25 stakes of 100: a bet of 20 leaves 500, which makes 10 too much and 5 exactly
  // enough.
  table.players_[0].gold = 2500;
  XocDiaReferee referee(Fast());
  // Before the betting opens.
  referee.StartRound(table);
  EXPECT_FALSE(referee.Move(table, 0, "5a", BetParam(BetValue::X1, BetType::ODD)).accepted);
  table.RunFor(Fast().shake);

  // Drops the messages from the start of the round, so that Last finds only what the move itself
  // caused.
  table.sent.clear();
  EXPECT_TRUE(referee.Move(table, 0, "5a", BetParam(BetValue::X20, BetType::ODD)).accepted);  // 2,000
  const auto* own = table.Last("5c");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->seat, 0);
  EXPECT_EQ(own->params.GetByteArray("").ValueOr({}), (Realtime::KvBytes{0x21}));
  // The others learn of the bet by a different command, whose bytes put 0x10 in front of the same
  // bet byte 0x21.
  ASSERT_NE(table.Last("5u"), nullptr);
  EXPECT_NE(table.Last("5u")->seat, 0);
  EXPECT_EQ(table.Last("5u")->params.GetByteArray("").ValueOr({}), (Realtime::KvBytes{0x10, 0x21}));

  const MoveVerdict tooMuch = referee.Move(table, 0, "5a", BetParam(BetValue::X10, BetType::EVEN));  // 1,000 > 500 left
  EXPECT_FALSE(tooMuch.accepted);
  EXPECT_EQ(tooMuch.reason, "Tiền bạn không đủ để đặt cược!");
  EXPECT_TRUE(referee.Move(table, 0, "5a", BetParam(BetValue::X5, BetType::EVEN)).accepted);  // exactly what is left
  EXPECT_EQ(referee.FreeGold(0), 0);
  // Written as raw bytes: 0x27 differs from the accepted 0x21 only in its area digit.
  EXPECT_FALSE(referee.Move(table, 0, "5a", KvObject().PutByte("", 0x27)).accepted);  // type 7: no area
  EXPECT_FALSE(referee.Move(table, 0, "5a", KvObject().PutByte("", 0x01)).accepted);  // chip 0
  EXPECT_FALSE(referee.Move(table, 0, "5a", KvObject()).accepted);

  // A reset hands everything back and tells the others.
  EXPECT_TRUE(referee.Move(table, 0, "5b", KvObject()).accepted);
  // Both bets come back, 2,000 on odd and 500 on even.
  EXPECT_EQ(referee.FreeGold(0), 2500);
  EXPECT_EQ(table.LastBytes("5e"), (Realtime::KvBytes{0x40}));
  // The person's bets are gone, so what lies on odd and even must equal the bets still listed. The
  // sum runs over the whole list, so it also demands that nothing lies on another area.
  EXPECT_EQ(referee.AreaTotal(BetType::ODD) + referee.AreaTotal(BetType::EVEN),
            [&] {
              std::int64_t bots = 0;
              for (const auto& b : referee.Bets()) bots += std::int64_t{b.times} * 100;
              return bots;
            }());
}

TEST(XocDiaRefereeTest, TheBankGoesToAPlayerWithFiveHundredStakesAtTheNextRound) {
  // The bots hold too little to ask for the bank themselves.
  ClockedTable table(9, 3, 40000);
  // One gold short of 500 stakes of 100; the next round tries exactly 50,000.
  table.players_[0].gold = 49999;
  XocDiaReferee referee(Fast());
  OpenBets(table, referee);
  const MoveVerdict poor = referee.Move(table, 0, "5h", KvObject());
  EXPECT_FALSE(poor.accepted);
  table.Run();
  table.ApplyResult();
  // Set after ApplyResult, which would otherwise add the last round's change on top.
  table.players_[0].gold = 50000;
  OpenBets(table, referee);
  ASSERT_TRUE(referee.Move(table, 0, "5h", KvObject()).accepted);
  ASSERT_NE(table.Last("5r"), nullptr);
  EXPECT_EQ(table.Last("5r")->seat, 0);
  // The request only queues the player: the running round keeps playing without a banker.
  EXPECT_EQ(referee.Banker(), -1);
  table.Run();
  table.ApplyResult();
  table.players_[0].gold = 60000;
  OpenBets(table, referee);
  EXPECT_EQ(referee.Banker(), 0);
  // Relies on OpenBets clearing the list before the round starts.
  EXPECT_EQ(table.sent.front().cmd, "5k");
  ASSERT_NE(table.Last("5q"), nullptr);
  // The fallback 99 makes a missing byte fail, where a fallback of 0 would pass as seat 0.
  EXPECT_EQ(table.Last("5q")->params.GetByte("").ValueOr(99), 0);
  EXPECT_FALSE(referee.Move(table, 0, "5a", BetParam(BetValue::X1, BetType::ODD)).accepted);  // the banker does not bet

  // The own sale of the even side: those bets go back, the rest plays.
  ASSERT_TRUE(referee.Move(table, 1, "5a", BetParam(BetValue::X5, BetType::EVEN)).accepted);
  ASSERT_TRUE(referee.Move(table, 2, "5a", BetParam(BetValue::X1, BetType::ODD)).accepted);
  EXPECT_FALSE(referee.Move(table, 0, "5f", KvObject()).accepted);  // not before the close
  // OpenBets left the clock at the start of betting, so this lands exactly on the close. The clock
  // then stands still while the banker's moves are tried.
  table.RunFor(Fast().bet);
  ASSERT_EQ(referee.CurrentPhase(), XocDiaReferee::Phase::BankerDeciding);
  EXPECT_FALSE(referee.Move(table, 1, "5f", KvObject()).accepted);  // not the banker
  ASSERT_TRUE(referee.Move(table, 0, "5f", KvObject()).accepted);
  EXPECT_EQ(table.Count("5i"), 1);
  EXPECT_EQ(referee.AreaTotal(BetType::EVEN), 0);
  EXPECT_GT(referee.AreaTotal(BetType::ODD), 0);
  EXPECT_FALSE(referee.Move(table, 0, "5e", KvObject()).accepted);  // one choice a round
  table.Run();
  // The area totals can still be read after the round has ended, until another one starts.
  const std::int64_t odd = referee.AreaTotal(BetType::ODD);
  // Wins takes the number of white coins. Three red means one white; the remaining outcomes have
  // an even number of whites, so 0 stands in for them.
  const bool oddWon = XocDiaReferee::Wins(BetType::ODD, *referee.LastResult() == ResultType::THREE_WHITE ? 3
                                                        : *referee.LastResult() == ResultType::THREE_RED ? 1 : 0);
  // Stays 0 if the result lists no change for the banker.
  std::int64_t bankerChange = 0;
  for (const GoldChange& c : table.result->changes)
    if (c.seat == 0) bankerChange = c.amount;
  if (oddWon) {
    EXPECT_EQ(bankerChange, -odd);
  } else {
    // The banker pays the fee of 5 percent on winnings only: 100 on odd brings 95, while a lost
    // round costs the plain 100.
    EXPECT_EQ(bankerChange, odd - odd * 5 / 100);
  }

  // Giving the bank up takes effect at the next round.
  table.ApplyResult();
  OpenBets(table, referee);
  ASSERT_TRUE(referee.Move(table, 0, "5n", KvObject()).accepted);
  EXPECT_EQ(table.Last("5s")->seat, 0);
  table.Run();
  table.ApplyResult();
  referee.StartRound(table);
  EXPECT_NE(referee.Banker(), 0);
}

TEST(XocDiaRefereeTest, WithoutABankerOddPlaysAgainstEvenAndTheRestGoesBack) {
  ClockedTable table(11, 3, 100000);
  XocDiaReferee referee(Fast());
  OpenBets(table, referee);
  ASSERT_EQ(referee.Banker(), -1);
  // Only the own player and seat 1 bet: the bots' chips are taken back first.
  for (int s = 1; s < 3; ++s) referee.Move(table, s, "5b", KvObject());
  table.RunFor(Ms(10));
  ASSERT_TRUE(referee.Move(table, 0, "5a", BetParam(BetValue::X20, BetType::ODD)).accepted);
  ASSERT_TRUE(referee.Move(table, 0, "5a", BetParam(BetValue::X5, BetType::ALL_WHITE)).accepted);
  ASSERT_TRUE(referee.Move(table, 1, "5a", BetParam(BetValue::X5, BetType::EVEN)).accepted);
  table.RunFor(Fast().bet);
  // The close balanced the doors.
  EXPECT_EQ(referee.AreaTotal(BetType::ODD), referee.AreaTotal(BetType::EVEN));
  // Without a banker nobody stands against an exact bet, so the whole area is emptied.
  EXPECT_EQ(referee.AreaTotal(BetType::ALL_WHITE), 0);
  ASSERT_EQ(table.Count("5x"), 1);
  std::int64_t returned = 0;
  for (const auto& seat : OEDecoder::decodeOEHands(table.LastBytes("5x")))
    for (const auto& bet : *seat.bets) returned += bet.Gold(100);
  // By these three bets alone, 2,000 on odd faces 500 on even, so 1,500 would return along with
  // the exact 500. Bots may still bet before the close, hence only a lower bound.
  EXPECT_GE(returned, 500);  // the exact bet at least
  table.Run();
  std::string problem;
  EXPECT_TRUE(IsBalanced(*table.result, table.Players(), &problem)) << problem;
}

TEST(XocDiaRefereeTest, ABankerWhoCannotCoverTheWorstOutcomeHandsTheExcessBack) {
  // Both seats are people, so no bot bets disturb the amounts.
  ClockedTable table(13, 2, 10'000'000, 2);
  XocDiaReferee referee(Fast());
  // Seat 1 becomes the banker with just enough.
  table.players_[1].gold = 50000;
  OpenBets(table, referee);
  ASSERT_TRUE(referee.Move(table, 1, "5h", KvObject()).accepted);
  table.Run();
  table.ApplyResult();
  table.players_[1].gold = 50000;
  OpenBets(table, referee);
  ASSERT_EQ(referee.Banker(), 1);
  // Twenty bets of 2,000 put 40,000 on four white, which would cost the banker 480,000 at 12 to 1.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(referee.Move(table, 0, "5a", BetParam(BetValue::X20, BetType::ALL_WHITE)).accepted);
  table.RunFor(Fast().bet);
  ASSERT_TRUE(referee.Move(table, 1, "5g", KvObject()).accepted);
  EXPECT_EQ(table.Count("5v"), 1);
  ASSERT_EQ(table.Count("5x"), 1);
  // 50,000 covers 4,166 × 12 of a winning four-white bet; the rest is back.
  EXPECT_GE(50000 - referee.AreaTotal(BetType::ALL_WHITE) * 12, 0);
  // Less than 1,200 left over means that one more stake of 100 could not be covered. In whole
  // stakes, 4,100 fits: it costs 49,200 and leaves 800.
  EXPECT_LT(50000 - referee.AreaTotal(BetType::ALL_WHITE) * 12, 1200);
  table.Run();
  std::string problem;
  EXPECT_TRUE(IsBalanced(*table.result, table.Players(), &problem)) << problem;
}

TEST(XocDiaRefereeTest, ANewcomerIsToldTheWholeTable) {
  ClockedTable table(17, 3, 100000);
  XocDiaReferee referee(Fast());
  OpenBets(table, referee);
  referee.Move(table, 0, "5a", BetParam(BetValue::X10, BetType::THREE_RED));
  table.sent.clear();
  ASSERT_TRUE(referee.SendTableState(table, 2));
  // The state goes to the newcomer alone, in a single message.
  ASSERT_EQ(table.sent.size(), 1u);
  EXPECT_EQ(table.sent[0].cmd, "50");
  EXPECT_EQ(table.sent[0].seat, 2);
  auto bytes = table.sent[0].params.GetByteArray("");
  ASSERT_TRUE(bytes);
  oe::PB_OE_RoomState state;
  ASSERT_TRUE(state.ParseFromArray(bytes->data(), static_cast<int>(bytes->size())));
  EXPECT_EQ(state.state(), 4);
  EXPECT_EQ(state.stakes(), 100);
  // The 3,000 ms of betting have only just begun, so 3 seconds remain.
  EXPECT_EQ(state.countdown(), 3);
  EXPECT_EQ(state.positions_size(), 3);
  EXPECT_EQ(state.masterposition(), -1);
  // The players field is a byte string in the same form that the decoder reads from a "5x"
  // message.
  const Realtime::KvBytes blocks(state.players().begin(), state.players().end());
  std::int64_t onTable = 0;
  for (const auto& seat : OEDecoder::decodeOEHands(blocks))
    for (const auto& bet : *seat.bets) onTable += bet.Gold(100);
  std::int64_t total = 0;
  // Area numbers run from 1 to 6. Equal sums show that the state leaves out no gold that lies on
  // the table.
  for (int t = 1; t <= 6; ++t) total += referee.AreaTotal(static_cast<BetType>(t));
  EXPECT_EQ(onTable, total);
  table.Run();
  table.ApplyResult();
  ASSERT_TRUE(referee.SendTableState(table, 2));
  const auto after = table.sent.back().params.GetByteArray("");
  // Parsing clears the message first, so nothing of the earlier state remains in it.
  ASSERT_TRUE(state.ParseFromArray(after->data(), static_cast<int>(after->size())));
  EXPECT_EQ(OEDecoder::decodeResults(state.result()), referee.History());
}

}  // namespace
}  // namespace Orvane::TestServer
