/*
 * Drives the Tai Xiu house through a fake hall and checks the messages it sends and the gold it
 * moves. The fixture starts a house on FakeZoneEnv, requests go in through OnRequest, and the
 * answers are read back from the env's sent and refused lists. Time passes when a test advances
 * the manual clock, through 20 seconds of betting and 10 of result. The accounts live in the env
 * and the house changes them in place, so tests compare balances directly. Settlement is also
 * tested alone, without a house or a clock, and the last test creates the game from the hall
 * configuration.
 */
#include "testserver/taixiu/TaiXiuHouse.h"

#include <gtest/gtest.h>

#include <map>

#include "games/dice/rules/TaiXiuHelper.h"
#include "testserver/HallScenario.h"
#include "testserver/HallTypes.h"
#include "testserver/Scenario.h"

namespace Orvane::TestServer::Testing {
namespace {

namespace pb = ::v2::game::message::protobuf::ingame::taixiu;
using namespace std::chrono_literals;
using House = TaiXiuHouse;
using Milliseconds = Realtime::Milliseconds;

// The hall as a zone game sees it: accounts by session, a manual clock, and
// every event sent.
class FakeZoneEnv final : public IZoneEnv {
 public:
  struct Sent {
    SessionId session;
    std::string cmd;
    KvObject params;
  };
  void Send(SessionId session, const std::string& cmd, const KvObject& params) override {
    sent.push_back({session, cmd, params});
  }
  // Resolves in two steps, session to user name to account; a miss at either step gives null.
  HallAccount* AccountOf(SessionId session) override {
    auto it = sessions.find(session);
    return it == sessions.end() ? nullptr : AccountNamed(it->second);
  }
  // Hands out a pointer into the map, so a debit made by the house shows up in accounts at once. A
  // std::map keeps that address valid when other accounts are added.
  HallAccount* AccountNamed(const std::string& userName) override {
    auto it = accounts.find(userName);
    return it == accounts.end() ? nullptr : &it->second;
  }
  // Timers go to the manual clock, so a phase changes while a test advances it and a test can stop
  // at an exact second.
  Realtime::TimerHandle After(Milliseconds delay, std::function<void()> fn) override {
    return clock.Start(delay, std::move(fn));
  }
  Milliseconds Now() const override { return clock.Now(); }
  void Refuse(SessionId session, const std::string& message) override { refused.push_back({session, message}); }
  void FeeCollected(std::int64_t fee) override { fees += fee; }
  void Log(const std::string& line) override { logs.push_back(line); }
  std::uint64_t Seed() const override { return seed; }

  Realtime::ManualTimerSource clock;
  std::map<std::string, HallAccount> accounts;
  std::map<SessionId, std::string> sessions;
  std::vector<Sent> sent;
  std::vector<std::pair<SessionId, std::string>> refused;
  std::vector<std::string> logs;
  // Fees leave the accounts for good, so Total has to add them back.
  std::int64_t fees = 0;
  // Fixed, so that runs repeat; the same-seed test copies it into a second env.
  std::uint64_t seed = 7;
};

// Parses the protobuf bytes out of a sent message. A missing or malformed payload is recorded as a
// failure but does not stop the test, which goes on with whatever the message then holds, a
// default one if there were no bytes.
template <class T>
T Read(const KvObject& params) {
  T message;
  auto bytes = params.GetByteArray("");
  EXPECT_TRUE(bytes.HasValue());
  if (bytes) {
    EXPECT_TRUE(message.ParseFromArray(bytes->data(), static_cast<int>(bytes->size())));
  }
  return message;
}

class TaiXiuHouseTest : public ::testing::Test {
 protected:
  static constexpr SessionId kAlice = 1, kBob = 2;

  void SetUp() override {
    env.accounts["alice"] = {"alice", "", 1001, 250000, "Alice", 0};
    env.accounts["bob"] = {"bob", "", 1002, 80000, "Bob", 0};
    env.sessions[kAlice] = "alice";
    env.sessions[kBob] = "bob";
  }
  // Overwrites both durations whatever the caller passes, because the tests count on a 30-second
  // cycle: betting closes at 20s and the next round opens at 30s. The other settings, such as the
  // bots, stay as given.
  void Make(TaiXiuSettings settings = {}) {
    settings.betting = 20s;
    settings.result = 10s;
    house = std::make_unique<House>(settings);
    house->Start(env);
  }
  // Packs the round and the amount into one long, the form the house decodes. The amount is
  // narrowed to 32 bits, so larger test amounts would not arrive intact.
  void Bet(SessionId who, const char* cmd, std::int32_t round, std::int64_t amount) {
    KvObject params;
    params.PutLong("", TaiXiu::Utils::TaiXiuHelper::EncodeData(round, static_cast<std::int32_t>(amount)));
    house->OnRequest(who, cmd, params);
  }
  // The pointers lead into env.sent, which may reallocate on the next Send. Use them before the
  // next request or clock step, and call SentTo again afterwards.
  std::vector<const FakeZoneEnv::Sent*> SentTo(SessionId who, const std::string& cmd) const {
    std::vector<const FakeZoneEnv::Sent*> out;
    for (const auto& s : env.sent)
      if (s.session == who && s.cmd == cmd) out.push_back(&s);
    return out;
  }
  // Sums the places gold can be: collected fees, gold held by the house, and the accounts. Bots
  // have no entry in accounts and running stakes have already been debited, so without GoldHeld
  // the sum would drift during play.
  std::int64_t Total() const {
    std::int64_t total = env.fees + house->GoldHeld();
    for (const auto& [name, account] : env.accounts) total += account.gold;
    return total;
  }

  // Declared before house so that it is destroyed after it; the house keeps using the env it was
  // started on.
  FakeZoneEnv env;
  std::unique_ptr<House> house;
};

TEST(TaiXiuSettleTest, TheLargerSideIsMatchedDownAndWinnersPayTheFee) {
  struct Case {
    const char* name;
    std::map<std::string, House::Stakes> stakes;
    House::Side winner;
    // The values run winTai, winXiu, returnTai, returnXiu, credited. A -1 means there is nothing
    // to report for that side, while credited is 0 for a bettor who gets nothing back.
    std::map<std::string, House::Settlement> expected;
    std::int64_t fee;
  };
  // In the third case Tai holds 3 against 2, so 2 of it is matched. Proportional shares round down
  // to 2*1/3 = 0 for a and 2*2/3 = 1 for b, and the left-over 1 goes to a as the first bettor.
  // Both then win 1. The return includes the unmatched part, so b gets its whole 2 back and is
  // credited 3. Credits of 2 + 3 equal the 5 staked, as the fee on a win of 1 rounds down to 0.
  const Case cases[] = {
      {"even sides, Tai wins",
       {{"a", {1000, 0}}, {"b", {0, 1000}}},
       House::Side::Tai,
       {{"a", {980, -1, 1000, -1, 1980}}, {"b", {-1, -1, -1, -1, 0}}},
       20},
      {"Tai heavier and loses: its excess comes back",
       {{"a", {3000, 0}}, {"b", {0, 1000}}},
       House::Side::Xiu,
       {{"a", {-1, -1, 2000, -1, 2000}}, {"b", {-1, 980, -1, 1000, 1980}}},
       20},
      {"the heavier side split in proportion, remainder to the first bettor",
       {{"a", {1, 0}}, {"b", {2, 0}}, {"c", {0, 2}}},
       House::Side::Tai,
       {{"a", {1, -1, 1, -1, 2}}, {"b", {1, -1, 2, -1, 3}}, {"c", {-1, -1, -1, -1, 0}}},
       0},
      {"nobody on the other side: every stake comes back",
       {{"a", {500, 0}}},
       House::Side::Xiu,
       {{"a", {-1, -1, 500, -1, 500}}},
       0},
  };
  for (const Case& c : cases) {
    // Settle takes the betting order separately, because the map is sorted by name and cannot tell
    // who bet first. Here the two agree.
    std::vector<std::string> order;
    std::int64_t staked = 0;
    for (const auto& [name, s] : c.stakes) {
      order.push_back(name);
      staked += s.tai + s.xiu;
    }
    // Starts at a value no case expects, so a fee left unwritten fails even where the right fee is
    // 0.
    std::int64_t fee = -1;
    // The 2 is the fee in percent, taken from winnings and not from the returned stake: 1000 won
    // pays 20.
    const auto result = House::Settle(c.stakes, order, c.winner, 2, &fee);
    EXPECT_EQ(fee, c.fee) << c.name;
    std::int64_t credited = 0;
    for (const auto& [name, want] : c.expected) {
      // Has to stop the test on a missing name, since at() below would throw.
      ASSERT_TRUE(result.count(name)) << c.name << " " << name;
      const auto& got = result.at(name);
      EXPECT_EQ(got.winTai, want.winTai) << c.name << " " << name;
      EXPECT_EQ(got.winXiu, want.winXiu) << c.name << " " << name;
      EXPECT_EQ(got.returnTai, want.returnTai) << c.name << " " << name;
      EXPECT_EQ(got.returnXiu, want.returnXiu) << c.name << " " << name;
      EXPECT_EQ(got.credited, want.credited) << c.name << " " << name;
      credited += got.credited;
    }
    EXPECT_EQ(credited + fee, staked) << c.name;  // gold only moves
  }
}

TEST_F(TaiXiuHouseTest, ABetIsCheckedDebitedAndAnsweredWithTheTotals) {
  // Without bots the totals consist of the test's own bets and can be checked exactly.
  Make({.bots = 0});
  house->OnRequest(kAlice, "j", {});
  house->OnRequest(kBob, "j", {});
  ASSERT_EQ(SentTo(kAlice, "j").size(), 1u);
  const auto join = Read<pb::PB_TX_State>(SentTo(kAlice, "j")[0]->params);
  EXPECT_EQ(join.id(), 1);
  EXPECT_EQ(join.remainseconds(), 20);
  EXPECT_FALSE(join.has_dices());  // betting: no dice

  env.clock.Advance(5s);
  Bet(kAlice, "t", 1, 5000);
  ASSERT_EQ(SentTo(kAlice, "b").size(), 1u);
  const auto bet = Read<pb::PB_TX_BetResult>(SentTo(kAlice, "b")[0]->params);
  EXPECT_EQ(bet.plustai(), 5000);
  EXPECT_FALSE(bet.has_plusxiu());
  EXPECT_EQ(bet.totaltai(), 5000);
  EXPECT_EQ(bet.taiusercount(), 1);
  EXPECT_EQ(bet.balance(), 245000);
  EXPECT_EQ(env.accounts["alice"].gold, 245000);
  // The other watcher gets the new totals, with its own bets and the time left.
  ASSERT_EQ(SentTo(kBob, "u").size(), 1u);
  const auto update = Read<pb::PB_TX_State>(SentTo(kBob, "u")[0]->params);
  EXPECT_EQ(update.totaltai(), 5000);
  EXPECT_EQ(update.tai(), 0);
  EXPECT_EQ(update.remainseconds(), 15);

  struct Refusal {
    const char* name;
    SessionId who;
    std::int32_t round;
    std::int64_t amount;
    const char* message;
  };
  // Each case breaks one rule and keeps the others, so the message shows which check refused it.
  // The limits are tested one step outside: 19 against a minimum of 20, and 80001 against Bob's
  // 80000.
  const Refusal refusals[] = {
      {"another round", kBob, 2, 1000, House::kBettingClosed},
      {"below 20", kBob, 1, 19, House::kTooSmall},
      {"more than the gold", kBob, 1, 80001, House::kTooMuch},
  };
  for (const Refusal& r : refusals) {
    env.refused.clear();
    Bet(r.who, "x", r.round, r.amount);
    ASSERT_EQ(env.refused.size(), 1u) << r.name;
    EXPECT_EQ(env.refused[0].second, r.message) << r.name;
  }
  // A refused bet must leave both the account and the side's total as they were.
  EXPECT_EQ(env.accounts["bob"].gold, 80000);
  EXPECT_EQ(house->TotalXiu(), 0);

  // Betting closes with the phase.
  env.clock.Advance(15s);
  EXPECT_EQ(house->CurrentPhase(), House::Phase::Result);
  env.refused.clear();
  Bet(kBob, "x", 1, 1000);
  EXPECT_EQ(env.refused.size(), 1u);
}

TEST_F(TaiXiuHouseTest, TheResultSettlesEveryBettorAndAJoinDuringItShowsTheDice) {
  Make({.bots = 0});
  house->OnRequest(kAlice, "j", {});
  Bet(kAlice, "t", 1, 3000);
  Bet(kBob, "x", 1, 1000);  // bob bets without watching
  env.clock.Advance(20s);
  ASSERT_EQ(house->Rounds().size(), 1u);
  const auto& round = house->Rounds()[0];
  // A dice sum above 10 is Tai. The seed decides which side wins, so the expectations below cover
  // both outcomes.
  const bool tai = round.dice[0] + round.dice[1] + round.dice[2] > 10;
  ASSERT_EQ(SentTo(kAlice, "f").size(), 1u);
  const auto finish = Read<pb::PB_TX_Finish>(SentTo(kAlice, "f")[0]->params);
  const auto dice = TaiXiu::Utils::TaiXiuHelper::decodeDices(finish.dices());
  EXPECT_EQ((std::array<int, 3>{dice[0], dice[1], dice[2]}), round.dice);
  // Alice's 3000 is matched down to Bob's 1000. If Tai wins she gets 3000 back plus 980, ending
  // 980 up; if Xiu wins the unmatched 2000 comes back and she ends 1000 down. Bob ends at 79000 or
  // at 80980.
  if (tai) {
    EXPECT_EQ(finish.wintai(), 980);
    EXPECT_EQ(finish.returntai(), 3000);
    EXPECT_EQ(env.accounts["alice"].gold, 250000 + 980);
    EXPECT_EQ(env.accounts["bob"].gold, 79000);
  } else {
    EXPECT_FALSE(finish.has_wintai());
    EXPECT_EQ(finish.returntai(), 2000);
    EXPECT_EQ(env.accounts["alice"].gold, 250000 - 1000);
    EXPECT_EQ(env.accounts["bob"].gold, 80000 + 980);
  }
  EXPECT_EQ(finish.balance(), env.accounts["alice"].gold);
  // Bob is settled but is not told, because he never joined as a watcher.
  EXPECT_TRUE(SentTo(kBob, "f").empty());

  house->OnRequest(kBob, "j", {});
  const auto late = Read<pb::PB_TX_State>(SentTo(kBob, "j")[0]->params);
  EXPECT_EQ(late.dices(), finish.dices());
  // After one round the history value is a single flag, 0 for Tai and 1 for Xiu.
  EXPECT_EQ(late.histories(), tai ? 0 : 1);
  EXPECT_EQ(late.remainseconds(), 10);

  // Each bettor's history has the round; a loss shows as "lose".
  house->OnRequest(kBob, "o", {});
  const auto logs = Read<pb::PB_TX_Logs>(SentTo(kBob, "o")[0]->params);
  ASSERT_EQ(logs.logs_size(), 1);
  EXPECT_EQ(logs.logs(0).id(), 1);
  EXPECT_EQ(logs.logs(0).xiu(), 1000);
  EXPECT_EQ(logs.logs(0).result(), !tai);
  EXPECT_EQ(tai ? logs.logs(0).lose() : logs.logs(0).win(), tai ? 1000 : 980);

  env.clock.Advance(10s);
  EXPECT_EQ(house->RoundId(), 2);
  EXPECT_EQ(SentTo(kAlice, "n").size(), 1u);
  EXPECT_EQ(SentTo(kBob, "n").size(), 1u);
  house->OnRequest(kBob, "l", {});
  // One full cycle, so round 3 opens: Alice hears of it, and Bob's count must stay at 1.
  env.clock.Advance(30s);
  EXPECT_EQ(SentTo(kBob, "n").size(), 1u);  // left: hears nothing more
  EXPECT_EQ(SentTo(kAlice, "n").size(), 2u);
}

TEST_F(TaiXiuHouseTest, RoundsRunOnWithBotsAndGoldIsConserved) {
  Make({.bots = 6, .botGold = 1'000'000});
  house->OnRequest(kAlice, "j", {});
  const std::int64_t start = Total();
  bool bothSides = false;
  for (int round = 1; round <= 60; ++round) {
    ASSERT_EQ(house->RoundId(), round);
    // Alice bets on every third round, alternating sides: 1003 on Tai in round 3, 1006 on Xiu in
    // round 6. Her 20 stakes add up to 20630, so she cannot run out of gold even if she loses them
    // all.
    if (round % 3 == 0) Bet(kAlice, round % 2 ? "t" : "x", round, 1000 + round);
    // Stops one second before betting closes, while the totals still stand; the 11s further down
    // completes the cycle.
    env.clock.Advance(19s);
    bothSides = bothSides || (house->TotalTai() > 0 && house->TotalXiu() > 0);
    // What the watcher was last told equals the house's totals.
    const auto* last = SentTo(kAlice, "u").empty() ? nullptr : SentTo(kAlice, "u").back();
    if (last != nullptr && house->TotalTai() + house->TotalXiu() > 0) {
      const auto state = Read<pb::PB_TX_State>(last->params);
      // The latest update may date from an earlier round, when its totals say nothing about this
      // one.
      if (state.id() == round) {
        EXPECT_EQ(state.totaltai(), house->TotalTai());
        EXPECT_EQ(state.totalxiu(), house->TotalXiu());
      }
    }
    env.clock.Advance(11s);
    ASSERT_EQ(Total(), start) << "round " << round;
  }
  EXPECT_TRUE(bothSides);
  EXPECT_EQ(house->Rounds().size(), 60u);
  EXPECT_GT(env.fees, 0);
  // A watcher gets the result of each round, including the 40 in which she placed no bet.
  EXPECT_EQ(SentTo(kAlice, "f").size(), 60u);

  // The trend packs the last sums so that the client reads them back exactly.
  house->OnRequest(kAlice, "s", {});
  auto bytes = SentTo(kAlice, "s").back()->params.GetByteArray("");
  ASSERT_TRUE(bytes.HasValue());
  const auto sums = TaiXiu::Utils::TaiXiuHelper::DecodeSoiCau(std::span<const std::uint8_t>(*bytes));
  ASSERT_FALSE(sums.empty());
  ASSERT_LE(sums.size(), house->Trend().size());
  // The packed form may drop up to two of the oldest sums, so the decoded list is compared with
  // the tail of the trend.
  const std::size_t skip = house->Trend().size() - sums.size();
  EXPECT_LE(skip, 2u);
  for (std::size_t i = 0; i < sums.size(); ++i) EXPECT_EQ(sums[i], house->Trend()[skip + i]);
}

TEST_F(TaiXiuHouseTest, TheSameSeedPlaysTheSameDice) {
  Make({.bots = 2});
  // Ten full cycles of 30 seconds.
  env.clock.Advance(300s);
  std::vector<std::array<int, 3>> first;
  for (const auto& r : house->Rounds()) first.push_back(r.dice);
  // This env has no accounts, so the replay also shows that the dice do not depend on who is in
  // the hall.
  FakeZoneEnv again;
  again.seed = env.seed;
  TaiXiuHouse replay({.betting = 20s, .result = 10s, .bots = 2});
  replay.Start(again);
  again.clock.Advance(300s);
  ASSERT_EQ(replay.Rounds().size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(replay.Rounds()[i].dice, first[i]);
}

TEST(TaiXiuScenarioTest, TheLocalHallRunsTaiXiuAndUnknownZoneGamesAreRefused) {
  Scenario scenario;
  std::string error;
  ASSERT_TRUE(LoadScenario(ORVANE_LOCAL_SCENARIO, scenario, error)) << error;
  ASSERT_TRUE(scenario.hall.has_value());
  ASSERT_EQ(scenario.hall->zoneGames.size(), 1u);
  // The scenario stores factories, not games; calling one creates a fresh instance owned by the
  // caller.
  std::unique_ptr<IZoneGame> game = scenario.hall->zoneGames[0]();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->Name(), "taixiu");

  HallSettings hall;
  EXPECT_TRUE(ParseHall(R"({"zoneGames": [{"name": "taixiu", "bettingSeconds": 3, "bots": 1}]})", hall, error)) << error;
  EXPECT_EQ(hall.zoneGames.size(), 1u);
  EXPECT_FALSE(ParseHall(R"({"zoneGames": [{"name": "roulette"}]})", hall, error));
  // The error has to name the unknown game, so that a typing mistake in a scenario can be found.
  EXPECT_NE(error.find("roulette"), std::string::npos) << error;
}

}  // namespace
}  // namespace Orvane::TestServer::Testing
