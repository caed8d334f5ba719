// A player who arrives mid-round gets the referee's room state; fed to the
// client's game logic it must rebuild what the referee holds: the seats, the
// own hand, the cards to beat, whose turn it is and who played the cards.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/ingame/tlmn.pb.h"
#include "games/tienlen_sam/logic/TLDLGameplay.h"
#include "games/tienlen_sam/rules/TLCardComparators.h"
#include "support/table/ServerFakes.h"
#include "table/logic/TableServices.h"
#include "testserver/tienlen/TienLenReferee.h"

namespace Orvane::Testing {
namespace {

using Core::Model::CardList;
using TestServer::KvObject;
using TestServer::RoundPlayer;

class Table final : public TestServer::ITable {
 public:
  explicit Table(std::uint64_t seed) : seed_(seed) {
    for (int s = 0; s < 4; ++s) players_.push_back({s, 100 + s, "p" + std::to_string(s), 5000, s != 0});
  }
  std::int32_t RoomId() const override { return 1; }
  std::int32_t Stake() const override { return 100; }
  std::int32_t FeePercent() const override { return 5; }
  std::uint64_t Seed() const override { return seed_; }
  const std::vector<RoundPlayer>& Players() const override { return players_; }
  std::vector<RoundPlayer> Seated() const override { return players_; }
  void Schedule(std::chrono::milliseconds, std::function<void(TestServer::ITable&)> fn) override { fn(*this); }
  std::chrono::milliseconds BotThink() const override { return std::chrono::milliseconds(0); }
  void SendTo(int, const std::string& cmd, const KvObject& params) override { last[cmd] = params; }
  void SendToAll(const std::string& cmd, const KvObject& params) override { last[cmd] = params; }
  void StartTurn(int seat, std::chrono::milliseconds) override { turn = seat; }
  std::optional<int> TurnSeat() const override { return turn; }
  void EndRound(const TestServer::RoundResult&) override { turn.reset(); }
  std::map<std::string, KvObject> last;
  std::optional<int> turn;

 private:
  std::uint64_t seed_;
  std::vector<RoundPlayer> players_;
};

class Services final : public ::Orvane::Table::ITableServices {
 public:
  std::shared_ptr<Core::Model::UserInfo> user = std::make_shared<Core::Model::UserInfo>();
  std::shared_ptr<Core::Model::UserInfo> MainUser() const override { return user; }
};

CardList Sorted(CardList cards) {
  std::sort(cards.begin(), cards.end(), Orvane::Utils::ClientTLUtil::CARD_COMPARATOR);
  return cards;
}

TEST(TienLenRoomStateTest, TheClientRebuildsTheRefereesRoundFromItsRoomState) {
  Services services;
  services.user->id = 100;  // seat 0
  ::Orvane::Table::TableServices::Install(&services);
  int compared = 0;
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    Table table(seed);
    TestServer::TienLenReferee referee;
    referee.StartRound(table);
    // A few bot moves in, the seat-0 player comes back to the table.
    for (int k = 0; k < static_cast<int>(seed % 9) + 1 && table.turn; ++k) referee.BotTurn(table, *table.turn);
    if (!table.turn) continue;
    ASSERT_TRUE(referee.SendTableState(table, 0));
    TLDL::TLDLGameplay logic;
    logic.EnterGameplay();
    Core::Network::Socket::ServerResponse state(Realtime::Event{"extensionResponse", ExtensionParams("0", table.last["0"])});
    logic.ProcessEvents(state.Type(), state);
    const auto* round = referee.Round();
    ASSERT_EQ(logic.ListPlayerInGame.size(), 4u) << seed;
    ASSERT_NE(logic.CurrentPlayer, nullptr) << seed;
    EXPECT_EQ(logic.CurrentPlayer->position, *round->Turn()) << seed;
    EXPECT_EQ(Sorted(logic.Challenge()), Sorted(round->Challenge())) << seed;
    EXPECT_TRUE(logic.HandInPlay()) << seed;
    // Who played the cards to beat is worked out from the passes; it is known
    // when that player still holds cards.
    if (round->ChallengeSeat() >= 0 && !round->Hand(round->ChallengeSeat()).empty()) {
      EXPECT_EQ(logic.ChallengePosition(), round->ChallengeSeat()) << seed;
      ++compared;
    }
  }
  EXPECT_GT(compared, 10);
  ::Orvane::Table::TableServices::Install(nullptr);
}

}  // namespace
}  // namespace Orvane::Testing
