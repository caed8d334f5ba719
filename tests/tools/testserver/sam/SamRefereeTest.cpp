#include <gtest/gtest.h>

#include <functional>

#include "domain/cards/CharCardEncryptor.h"
#include "game/ingame/sam.pb.h"
#include "games/tienlen_sam/rules/SamCardsOutSet.h"
#include "testserver/sam/SamReferee.h"

namespace Orvane::TestServer {
namespace {

namespace pb = ::v2::game::message::protobuf::ingame::sam;
using Core::Model::CardList;

// A table without a hall: what the referee sends, the turn it starts, and
// its scheduled phases, run when the test says.
class FakeTable final : public ITable {
 public:
  explicit FakeTable(std::uint64_t seed, std::int64_t gold = 100000) : seed_(seed) {
    for (int s = 0; s < 4; ++s) players_.push_back({s, 100 + s, "p" + std::to_string(s), gold, s != 0});
  }
  std::int32_t RoomId() const override { return 7; }
  std::int32_t Stake() const override { return 100; }
  std::int32_t FeePercent() const override { return 5; }
  std::uint64_t Seed() const override { return seed_; }
  const std::vector<RoundPlayer>& Players() const override { return players_; }
  std::vector<RoundPlayer> Seated() const override { return players_; }
  void Schedule(std::chrono::milliseconds delay, std::function<void(ITable&)> fn) override {
    scheduled.push_back({delay, std::move(fn)});
  }
  std::chrono::milliseconds BotThink() const override { return std::chrono::milliseconds(500); }
  void SendTo(int seat, const std::string& cmd, const KvObject& params) override { sent.push_back({seat, cmd, params}); }
  void SendToAll(const std::string& cmd, const KvObject& params) override { sent.push_back({-1, cmd, params}); }
  void StartTurn(int seat, std::chrono::milliseconds) override { turn = seat; }
  std::optional<int> TurnSeat() const override { return turn; }
  void EndRound(const RoundResult& r) override {
    result = r;
    turn.reset();
  }
  // Runs the scheduled phases in order of their delay.
  void RunScheduled() {
    std::stable_sort(scheduled.begin(), scheduled.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto due = std::move(scheduled);
    scheduled.clear();
    for (auto& [delay, fn] : due) fn(*this);
  }

  struct Sent {
    int seat;
    std::string cmd;
    KvObject params;
  };
  template <class T>
  T Last(const std::string& cmd) const {
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
      if (it->cmd == cmd) {
        auto bytes = it->params.GetByteArray("m");
        T message;
        message.ParseFromArray(bytes->data(), static_cast<int>(bytes->size()));
        return message;
      }
    return T();
  }
  int Count(const std::string& cmd) const {
    int n = 0;
    for (const auto& s : sent) n += s.cmd == cmd ? 1 : 0;
    return n;
  }

  std::vector<Sent> sent;
  std::vector<std::pair<std::chrono::milliseconds, std::function<void(ITable&)>>> scheduled;
  std::optional<int> turn;
  std::optional<RoundResult> result;

 private:
  std::uint64_t seed_;
  std::vector<RoundPlayer> players_;
};

KvObject CardsParam(const CardList& cards) {
  std::string text;
  for (const auto* c : cards) text += Utils::CharCardEncryptor::cardChar(c);
  KvObject params;
  params.PutText("c", text);
  return params;
}

std::int64_t Sum(const RoundResult& r) {
  std::int64_t sum = r.fee;
  for (const auto& c : r.changes) sum += c.amount;
  return sum;
}

std::int64_t ChangeOf(const RoundResult& r, int seat) {
  for (const auto& c : r.changes)
    if (c.seat == seat) return c.amount;
  return 0;
}

// Plays bots and time-outs alternately until the round ends.
void PlayOut(FakeTable& table, SamReferee& referee) {
  for (int step = 0; step < 400 && table.turn; ++step) {
    if (step % 3 == 2) {
      referee.TurnTimedOut(table, *table.turn);
    } else {
      referee.BotTurn(table, *table.turn);
    }
  }
}

TEST(SamRefereeTest, TheDealGivesTenCardsEachAndOpensTheAnnouncementPhase) {
  FakeTable a(42), b(42);
  SamReferee ra, rb;
  ra.StartRound(a);
  rb.StartRound(b);
  EXPECT_EQ(a.Count("2h"), 1);
  EXPECT_EQ(a.Count("2a"), 4);
  EXPECT_EQ(a.Last<pb::PB_Sam_DealCards>("2a").cards().size(), 10u);
  for (int s = 0; s < 4; ++s) EXPECT_EQ(ra.Hand(s), rb.Hand(s));
  EXPECT_EQ(ra.CurrentPhase(), SamReferee::Phase::Announcing);
  EXPECT_FALSE(a.turn.has_value());
  // A play during the phase is refused.
  EXPECT_FALSE(ra.Move(a, 0, "2b", CardsParam({ra.Hand(0).front()})).accepted);
  // The bots decline, then the phase times out and the lowest card leads.
  a.RunScheduled();
  EXPECT_EQ(a.Count("2i"), 3);
  EXPECT_EQ(a.Count("2c"), 1);
  EXPECT_EQ(a.turn, a.Last<pb::PB_Sam_FirstPlayer>("2c").firstposition());
  EXPECT_FALSE(ra.Move(a, 0, "2c", KvObject()).accepted);  // too late to announce
}

TEST(SamRefereeTest, WhenEveryoneDeclinesThePhaseEndsAtOnce) {
  FakeTable table(7);
  SamReferee referee;
  referee.StartRound(table);
  for (int s = 0; s < 4; ++s) EXPECT_TRUE(referee.Move(table, s, "2d", KvObject()).accepted);
  EXPECT_EQ(table.Count("2c"), 1);
  EXPECT_EQ(referee.CurrentPhase(), SamReferee::Phase::Playing);
  EXPECT_FALSE(referee.Move(table, 0, "2d", KvObject()).accepted);
}

TEST(SamRefereeTest, RefusedMovesChangeNothing) {
  FakeTable table(9);
  SamReferee referee;
  referee.StartRound(table);
  table.RunScheduled();
  const int leader = *table.turn;
  const int other = (leader + 1) % 4;
  const std::size_t sent = table.sent.size();
  EXPECT_FALSE(referee.Move(table, leader, "2a", KvObject()).accepted);  // the leader cannot pass
  EXPECT_FALSE(referee.Move(table, other, "2b", CardsParam({referee.Hand(other).front()})).accepted);  // not the turn
  EXPECT_FALSE(referee.Move(table, leader, "2b", CardsParam({referee.Hand(other).front()})).accepted);  // not the hand
  KvObject bad;
  bad.PutText("c", "\x01");
  EXPECT_FALSE(referee.Move(table, leader, "2b", bad).accepted);
  EXPECT_EQ(table.sent.size(), sent);
  EXPECT_EQ(table.turn, leader);
}

TEST(SamRefereeTest, AnAnnouncedSamThatWinsOrIsStoppedScoresTwentyStakesEitherWay) {
  int wins = 0, stops = 0;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    FakeTable table(seed);
    SamReferee referee;
    referee.StartRound(table);
    ASSERT_TRUE(referee.Move(table, 0, "2c", KvObject()).accepted);
    EXPECT_EQ(table.Last<pb::PB_Sam_Announce>("2b").announceposition(), 0);
    EXPECT_EQ(table.turn, 0);
    table.RunScheduled();  // the stale phase timers do nothing now
    EXPECT_EQ(table.Count("2c"), 0);
    PlayOut(table, referee);
    ASSERT_TRUE(table.result.has_value()) << seed;
    EXPECT_EQ(Sum(*table.result), 0) << seed;
    const auto last = table.Last<pb::PB_Sam_ThrowCards>("2f");
    ASSERT_EQ(last.finish().hands_size(), 4);
    const bool won = referee.Hand(0).empty();
    for (const auto& hand : last.finish().hands()) {
      const int expected = hand.position() == 0 ? (won ? SamReferee::kSamWon : SamReferee::kSamFailed)
                                                : (won ? SamReferee::kLostToSam : SamReferee::kStoppedSam);
      EXPECT_EQ(hand.rank(), expected) << seed;
    }
    const std::int64_t sam = 20 * table.Stake();
    if (won) {
      ++wins;
      EXPECT_EQ(ChangeOf(*table.result, 0), 3 * sam - 3 * sam * 5 / 100) << seed;
    } else {
      ++stops;
      EXPECT_EQ(ChangeOf(*table.result, 0), -3 * sam) << seed;
      EXPECT_NE(last.throwposition(), 0);  // stopped by another's play
    }
  }
  EXPECT_GT(stops, 0);
}

TEST(SamRefereeTest, TwentySeededRoundsConserveGoldAndTheOneCardWarningIsSent) {
  int warnings = 0;
  for (std::uint64_t seed = 100; seed < 120; ++seed) {
    FakeTable table(seed, seed % 3 == 0 ? 250 : 100000);  // some players cannot pay in full
    SamReferee referee;
    referee.StartRound(table);
    table.RunScheduled();
    PlayOut(table, referee);
    ASSERT_TRUE(table.result.has_value()) << seed;
    std::string problem;
    EXPECT_TRUE(IsBalanced(*table.result, table.Players(), &problem)) << seed << ": " << problem;
    EXPECT_EQ(Sum(*table.result), 0) << seed;
    for (const auto& s : table.sent) {
      if (s.cmd != "2f") continue;
      auto bytes = s.params.GetByteArray("m");
      pb::PB_Sam_ThrowCards play;
      play.ParseFromArray(bytes->data(), static_cast<int>(bytes->size()));
      warnings += play.onecard() ? 1 : 0;
    }
    // The winner emptied the hand; each loser paid a stake per card left (or all they held).
    int winners = 0;
    for (int seat : referee.Seats()) winners += referee.Hand(seat).empty() ? 1 : 0;
    EXPECT_EQ(winners, 1) << seed;
    for (int seat : referee.Seats()) {
      if (!referee.Hand(seat).empty() && table.Players()[static_cast<std::size_t>(seat)].gold >= 1000) {
        EXPECT_EQ(ChangeOf(*table.result, seat), -100 * static_cast<std::int64_t>(referee.Hand(seat).size())) << seed;
      }
    }
  }
  EXPECT_GT(warnings, 0);
}

TEST(SamRefereeTest, AReturningPlayerIsToldThePhaseOrTheTurn) {
  FakeTable table(5);
  SamReferee referee;
  referee.StartRound(table);
  ASSERT_TRUE(referee.SendTableState(table, 0));
  auto state = table.Last<pb::PB_Sam_RoomState>("20");
  EXPECT_EQ(state.announcesamcountdownseconds(), 10);
  EXPECT_FALSE(state.has_countdown());
  EXPECT_EQ(state.onhandcards().size(), 10u);
  EXPECT_EQ(state.samuser(), -1);
  table.RunScheduled();
  ASSERT_TRUE(referee.SendTableState(table, 0));
  state = table.Last<pb::PB_Sam_RoomState>("20");
  EXPECT_EQ(state.countdown().position(), *table.turn);
  EXPECT_LE(state.announcesamcountdownseconds(), 0);
}

}  // namespace
}  // namespace Orvane::TestServer
