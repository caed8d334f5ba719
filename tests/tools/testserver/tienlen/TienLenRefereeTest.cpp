#include <gtest/gtest.h>

#include <map>

#include "game/ingame/tlmn.pb.h"
#include "testserver/tienlen/TienLenReferee.h"

namespace Orvane::TestServer {
namespace {

namespace pb = ::v2::game::message::protobuf::ingame::tlmn;

// A table without a hall: what the referee sends and the turn it starts.
class FakeTable final : public ITable {
 public:
  explicit FakeTable(std::uint64_t seed) : seed_(seed) {
    for (int s = 0; s < 4; ++s) players_.push_back({s, 100 + s, "p" + std::to_string(s), 1000 * (s + 1), s != 0});
  }
  std::int32_t RoomId() const override { return 7; }
  std::int32_t Stake() const override { return 100; }
  std::int32_t FeePercent() const override { return 5; }
  std::uint64_t Seed() const override { return seed_; }
  const std::vector<RoundPlayer>& Players() const override { return players_; }
  std::vector<RoundPlayer> Seated() const override { return players_; }
  void Schedule(std::chrono::milliseconds, std::function<void(ITable&)> fn) override { fn(*this); }
  std::chrono::milliseconds BotThink() const override { return std::chrono::milliseconds(0); }
  void SendTo(int seat, const std::string& cmd, const KvObject& params) override { sent.push_back({seat, cmd, params}); }
  void SendToAll(const std::string& cmd, const KvObject& params) override { sent.push_back({-1, cmd, params}); }
  void StartTurn(int seat, std::chrono::milliseconds) override { turn = seat; }
  std::optional<int> TurnSeat() const override { return turn; }
  void EndRound(const RoundResult& r) override {
    result = r;
    turn.reset();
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
  std::optional<int> turn;
  std::optional<RoundResult> result;

 private:
  std::uint64_t seed_;
  std::vector<RoundPlayer> players_;
};

TEST(TienLenRefereeTest, TheDealGoesToEachPlayerAndTheSameSeedDealsTheSameCards) {
  FakeTable a(42), b(42), c(43);
  TienLenReferee ra, rb, rc;
  ra.StartRound(a);
  rb.StartRound(b);
  rc.StartRound(c);
  EXPECT_EQ(a.Count("2"), 1);
  EXPECT_EQ(a.Count("0d"), 4);
  EXPECT_EQ(a.turn, ra.Round()->Turn());
  for (int s = 0; s < 4; ++s) EXPECT_EQ(ra.Round()->Hand(s), rb.Round()->Hand(s));
  EXPECT_NE(ra.Round()->Hand(0), rc.Round()->Hand(0));
  EXPECT_EQ(a.Last<pb::PB_TLMN_DealCards>("0d").cards().size(), 13u);
}

TEST(TienLenRefereeTest, RefusedMovesChangeNothingAndSendNothing) {
  FakeTable table(9);
  TienLenReferee referee;
  referee.StartRound(table);
  const int leader = *table.turn;
  const int other = (leader + 1) % 4;
  const std::size_t sent = table.sent.size();
  KvObject unknown;
  unknown.PutText("c", "\x01");
  EXPECT_FALSE(referee.Move(table, leader, "tc", unknown).accepted);
  EXPECT_FALSE(referee.Move(table, leader, "tc", KvObject()).accepted);
  KvObject theirs;
  theirs.PutText("c", TienLen::EncodeCards({referee.Round()->Hand(other).front()}));
  EXPECT_FALSE(referee.Move(table, other, "tc", theirs).accepted);
  EXPECT_FALSE(referee.Move(table, leader, "gu", KvObject()).accepted);  // the leader cannot pass
  EXPECT_EQ(table.sent.size(), sent);
  EXPECT_EQ(table.turn, leader);
  KvObject lowest;
  lowest.PutText("c", TienLen::EncodeCards({referee.Round()->Hand(leader).front()}));
  EXPECT_TRUE(referee.Move(table, leader, "tc", lowest).accepted);
  EXPECT_EQ(table.Last<pb::PB_TLMN_ThrowCards>("0t").throwposition(), leader);
  EXPECT_EQ(table.turn, (leader + 1) % 4);
}

TEST(TienLenRefereeTest, TheRefusalHookRefusesOneLegalPlayAndChangesNothing) {
  FakeTable table(9);
  TienLenReferee referee;
  referee.StartRound(table);
  const int leader = *table.turn;
  const TienLen::CardList hand = referee.Round()->Hand(leader);
  const std::size_t sent = table.sent.size();
  KvObject lowest;
  lowest.PutText("c", TienLen::EncodeCards({hand.front()}));
  referee.refuseNextPlay = true;
  const MoveVerdict refused = referee.Move(table, leader, "tc", lowest);
  EXPECT_FALSE(refused.accepted);
  EXPECT_FALSE(refused.reason.empty());
  EXPECT_EQ(table.sent.size(), sent);
  EXPECT_EQ(referee.Round()->Hand(leader), hand);
  EXPECT_EQ(table.turn, leader);
  EXPECT_TRUE(referee.Move(table, leader, "tc", lowest).accepted) << "refused once only";
  EXPECT_EQ(referee.Round()->Hand(leader).size(), hand.size() - 1);
}

TEST(TienLenRefereeTest, TwentySeededRoundsEndWithGoldConservedAndThePlacesInOrder) {
  std::int64_t fees = 0;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    FakeTable table(seed);
    TienLenReferee referee;
    referee.StartRound(table);
    for (int step = 0; step < 400 && table.turn; ++step) {
      // Every other move runs out of time, the rest are the bot's.
      if (step % 2 == 0) {
        referee.BotTurn(table, *table.turn);
      } else {
        referee.TurnTimedOut(table, *table.turn);
      }
    }
    ASSERT_TRUE(table.result.has_value()) << seed;
    std::string problem;
    EXPECT_TRUE(IsBalanced(*table.result, table.Players(), &problem)) << seed << ": " << problem;
    const auto last = table.Last<pb::PB_TLMN_ThrowCards>("0t");
    ASSERT_TRUE(last.has_finish()) << seed;
    EXPECT_EQ(last.finish().hands_size(), 4);
    const int winner = referee.Round()->Ranks().front();
    std::int64_t sum = table.result->fee;
    for (const auto& change : table.result->changes) {
      sum += change.amount;
      if (change.seat == winner) {
        EXPECT_GT(change.amount, 0) << seed;
      }
    }
    EXPECT_EQ(sum, 0) << seed;
    fees += table.result->fee;
  }
  EXPECT_GT(fees, 0);
}

}  // namespace
}  // namespace Orvane::TestServer
