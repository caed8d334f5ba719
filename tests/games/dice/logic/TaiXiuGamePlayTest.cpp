/*
 * Checks the Tai Xiu logic in both directions. Outgoing, the static API calls are made and the
 * requests recorded by the socket are read back. Incoming, messages are fed in as server events
 * and the datagrams that reach the listener are compared. Events wait in the logic until someone
 * listens, so the routing tests call Listen first. The last tests cover the installed logic and
 * the shared hub, which starts with a join request and is replaced by a fresh one when it ends.
 */
#include <gtest/gtest.h>

#include "core/app/GameModules.h"
#include "games/dice/logic/TaiXiuLogicFixture.h"

namespace Orvane::Testing {
namespace {

using namespace TaiXiu::Datagrams;
using TaiXiu::APIs::APITaiXiuGame;
using TaiXiu::TaiXiuGameObserver;

// Both at() and std::get throw on a missing entry or another kind of request, so a wrong index
// fails the test instead of reading garbage. The reference is good only until the list is cleared
// or grows.
const Realtime::ExtensionRequest& RequestAt(const RecordingSocket& socket, std::size_t i) {
  return std::get<Realtime::ExtensionRequest>(socket.requests.at(i));
}

// ---- requests ----------------------------------------------------------------------

TEST_F(TaiXiuLogicTest, RequestsGoToTheZoneWithTheirCodes) {
  struct Case {
    const char* code;
    // A plain function pointer is enough, as the lambdas below capture nothing.
    void (*send)();
  };
  const Case cases[] = {
      {"j", [] { APITaiXiuGame::JoinTaiXiu(); }},
      {"s", [] { APITaiXiuGame::JoinSoiCau(); }},
      {"l", [] { APITaiXiuGame::LeaveTaiXiu(); }},
      {"o", [] { APITaiXiuGame::Logs(1234); }},  // the round number is not sent
  };
  for (const Case& c : cases) {
    // Emptied per case, so that index 0 is the request just sent.
    socket->requests.clear();
    c.send();
    ASSERT_EQ(socket->requests.size(), 1u) << c.code;
    EXPECT_EQ(RequestAt(*socket, 0).cmd, c.code);
    EXPECT_FALSE(RequestAt(*socket, 0).roomId.has_value()) << c.code;
    EXPECT_TRUE(RequestAt(*socket, 0).params.Keys().empty()) << c.code;
  }
}

// The round number sits in the upper 32 bits and the amount in the lower ones. Round 7 with 20
// gives 7 * 4294967296 + 20 = 30064771092.
TEST_F(TaiXiuLogicTest, ABetCarriesTheRoundAndAmountInOneValueAndOversizedAmountsStayHome) {
  APITaiXiuGame::BetTai(7, 20);
  APITaiXiuGame::BetXiu(1234, 5000);
  ASSERT_EQ(socket->requests.size(), 2u);
  EXPECT_EQ(RequestAt(*socket, 0).cmd, "t");
  // The value travels under the empty key. ValueOr(0) turns a missing value into 0, which cannot
  // equal the expected number.
  EXPECT_EQ(RequestAt(*socket, 0).params.GetLong("").ValueOr(0), 30064771092);
  EXPECT_FALSE(RequestAt(*socket, 0).roomId.has_value());
  EXPECT_EQ(RequestAt(*socket, 1).cmd, "x");
  EXPECT_EQ(RequestAt(*socket, 1).params.GetLong("").ValueOr(0), 5299989648264);

  // Past 32 bits the amount would overwrite the round number; zero and
  // negative amounts are no bets.
  socket->requests.clear();
  // The sum is done in 64 bits, since INT32_MAX + 1 would overflow an int.
  for (std::int64_t amount : {std::int64_t{INT32_MAX} + 1, std::int64_t{0}, std::int64_t{-20}}) {
    APITaiXiuGame::BetTai(7, amount);
    APITaiXiuGame::BetXiu(7, amount);
  }
  EXPECT_TRUE(socket->requests.empty());
  // The limit itself is still a valid bet: it fills the lower half without touching the round
  // number.
  APITaiXiuGame::BetTai(7, INT32_MAX);
  ASSERT_EQ(socket->requests.size(), 1u);
  EXPECT_EQ(RequestAt(*socket, 0).params.GetLong("").ValueOr(0), (std::int64_t{7} << 32) | INT32_MAX);
}

// ---- routing -----------------------------------------------------------------------

TEST_F(TaiXiuLogicTest, OnlyTheJoinStateCarriesDiceAndOutcomes) {
  Listen();
  const std::string full =
      "id: 9 totalTai: 3000 taiUserCount: 2 totalXiu: 1500 xiuUserCount: 1500 remainSeconds: 25 tai: 100 "
      "xiu: -1 dices: 346 histories: 5";
  // The same text goes out under two commands, so any difference between the two states comes from
  // the command alone.
  Send<tx::PB_TX_State>("j", full);
  Send<tx::PB_TX_State>("u", full);
  auto states = Of<ResponseStateTaiXiu>();
  ASSERT_EQ(states.size(), 2u);
  const ResponseStateTaiXiu& join = *states[0];
  EXPECT_EQ(join.id, 9);
  EXPECT_EQ(join.totalTai, 3000);
  EXPECT_EQ(join.xiuUserCount, 1500);
  EXPECT_EQ(join.remainSeconds, 25);
  EXPECT_EQ(join.tai, 100);
  EXPECT_EQ(join.xiu, -1);  // absent stays absent
  ASSERT_TRUE(join.dices.has_value());
  // The number packs the three faces: 346 = 2 + 3 * 8 + 5 * 64.
  EXPECT_EQ(*join.dices, (Dices{2, 3, 5}));
  // 5 has bits 0 and 2 set, and the ones stand at positions 0 and 2 of the string: the lowest bit
  // comes first, and zeros fill it up to 18 characters.
  EXPECT_EQ(join.histories.value_or(""), "101000000000000000");
  EXPECT_FALSE(states[1]->dices.has_value());
  EXPECT_FALSE(states[1]->histories.has_value());

  // Drops the two earlier states, so the counts below start from nothing.
  Clear();
  Send<tx::PB_TX_State>("j", "id: 10 remainSeconds: 30");  // betting phase: no dice
  ASSERT_EQ(Of<ResponseStateTaiXiu>().size(), 1u);
  EXPECT_FALSE(Of<ResponseStateTaiXiu>()[0]->dices.has_value());
  EXPECT_FALSE(Of<ResponseStateTaiXiu>()[0]->histories.has_value());
}

TEST_F(TaiXiuLogicTest, ANewRoundRaisesItsStateFirstThenTheNewRoundBothUnderN) {
  Listen();
  Send<tx::PB_TX_State>("n", "id: 11 remainSeconds: 40 dices: 346 histories: 3");
  ASSERT_EQ(views.size(), 2u);
  // The order is the point: listeners get the new round's figures before they are told that it
  // began.
  EXPECT_NE(dynamic_cast<const ResponseStateTaiXiu*>(views[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<const ResponseNewTaiXiu*>(views[1].get()), nullptr);
  EXPECT_EQ(commands, (std::vector<std::string>{"n", "n"}));
  // Dropped although the message carried dice and histories.
  EXPECT_FALSE(Of<ResponseStateTaiXiu>()[0]->dices.has_value());
}

TEST_F(TaiXiuLogicTest, FinishBetLogsAndTrendBecomeTheirDatagrams) {
  Listen();
  // The balance is chosen above the 32-bit range, and winXiu is left out to show the -1 for an
  // absent field.
  Send<tx::PB_TX_Finish>("f", "dices: 346 balance: 6000000000 winTai: 1900 returnTai: 100");
  Send<tx::PB_TX_BetResult>(
      "b", "plusTai: 500 taiUserCount: 3 xiuUserCount: 1 balance: 4500 totalTai: 8000 totalXiu: 2000");
  Send<tx::PB_TX_Logs>("o",
                       "logs { id: 5 date: 1700000000000 result: false tai: 1000 xiu: 500 returnTai: 200 win: 700 } "
                       "logs { id: 6 date: 1700000060000 result: true win: 10 lose: 300 } "
                       "logs { id: 7 date: 1700000120000 result: true }");
  // The trend is raw bytes under the empty key, not a protobuf message, so the event is built by
  // hand.
  auto trendResponse = [] {
    Realtime::KvObject payload;
    payload.PutByteArray("", Realtime::KvBytes{0x59, 0x24, 0x97, 0x8D, 0x87});
    return ServerEventRaw("s", std::move(payload));
  }();
  Logic().ProcessEvents(trendResponse.Type(), trendResponse);
  // The event was fed in directly, so the frame that lets the logic pass it on is run here too.
  engine.Frame(1.0 / 60);

  ASSERT_EQ(Of<ResponseFinishTaiXiu>().size(), 1u);
  const auto& finish = *Of<ResponseFinishTaiXiu>()[0];
  EXPECT_EQ(finish.dices, (Dices{2, 3, 5}));
  // 2 + 3 + 5.
  EXPECT_EQ(finish.Sum(), 10);
  EXPECT_EQ(finish.balance, 6000000000);  // 64 bits
  EXPECT_EQ(finish.winTai, 1900);
  EXPECT_EQ(finish.returnTai, 100);
  EXPECT_EQ(finish.winXiu, -1);

  ASSERT_EQ(Of<ResponseBetTaiXiu>().size(), 1u);
  const auto& bet = *Of<ResponseBetTaiXiu>()[0];
  EXPECT_EQ(bet.plusTai, 500);
  EXPECT_EQ(bet.plusXiu, -1);
  EXPECT_EQ(bet.balance, 4500);
  EXPECT_EQ(bet.totalTai, 8000);

  ASSERT_EQ(Of<ResponseLogTaiXiu>().size(), 1u);
  const auto& rows = Of<ResponseLogTaiXiu>()[0]->logs;
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].turn, 5);
  EXPECT_FALSE(rows[0].time.empty());
  // Both sides are named because both have a stake; the second row has none and its text stays
  // empty.
  EXPECT_EQ(rows[0].bet, " Tài: 1,000 Xỉu: 500");
  // The flag false reads as Tài and true as Xỉu, as the next row shows.
  EXPECT_EQ(rows[0].result, "Tài");
  EXPECT_EQ(rows[0].excessGold, " Tài: 200");
  EXPECT_EQ(rows[0].win, "700");
  EXPECT_EQ(rows[1].bet, "");  // no own bet
  EXPECT_EQ(rows[1].result, "Xỉu");
  EXPECT_EQ(rows[1].win, "-300");  // a loss replaces the win
  // Neither win nor lose was sent, so the text is empty and not "0".
  EXPECT_EQ(rows[2].win, "");

  ASSERT_EQ(Of<ResponseSoiCau>().size(), 1u);
  EXPECT_EQ(Of<ResponseSoiCau>()[0]->dataSoiCau, (std::vector<std::int32_t>{11, 4, 18, 9, 15, 3, 12, 7}));
}

// Feeds in events that each break one expectation, then a good one. Without the last step, a logic
// that had stopped passing anything on would succeed as well.
TEST_F(TaiXiuLogicTest, MalformedAndForeignEventsAreDroppedWithALogLine) {
  Listen();
  struct Case {
    const char* name;
    Core::Network::Socket::ServerResponse response;
  };
  // Right key, wrong type: an int where bytes are expected.
  Realtime::KvObject wrongType;
  wrongType.PutInt("", 3);
  Realtime::KvObject garbage;
  garbage.PutByteArray("", Realtime::KvBytes{0xFF, 0xFF, 0xFF});
  const Case cases[] = {
      {"a state without payload", ServerEventRaw("j", {})},
      {"a finish under \"m\" instead of \"\"", ServerEvent("f", FromText<tx::PB_TX_Finish>("dices: 346"))},
      {"a trend that is no byte array", ServerEventRaw("s", wrongType)},
      {"a bet that does not decode", ServerEventRaw("b", garbage)},
      {"a finish whose dice have no face", TaiXiuEvent("f", FromText<tx::PB_TX_Finish>("dices: 0"))},
      {"a finish without dice", TaiXiuEvent("f", FromText<tx::PB_TX_Finish>("winTai: 10"))},
      {"another game's command", TaiXiuEvent("2a", FromText<tx::PB_TX_State>("id: 1"))},
  };
  for (const Case& c : cases) {
    Logic().ProcessEvents(c.response.Type(), c.response);
    engine.Frame(1.0 / 60);
    // The views are not cleared between cases, so once one gets through, the later cases fail as
    // well. The first name reported is the culprit.
    EXPECT_TRUE(views.empty()) << c.name;
  }
  // Other event types are not read at all.
  Logic().ProcessEvents("connection", TaiXiuEvent("j", FromText<tx::PB_TX_State>("id: 1")));
  EXPECT_TRUE(views.empty());
  Send<tx::PB_TX_State>("u", "id: 2");
  EXPECT_EQ(views.size(), 1u);  // still usable
}

// ---- module and hub ------------------------------------------------------------------

TEST_F(TaiXiuLogicTest, TheModuleInstallsItsLogicOnceAndTableGamesLeaveItAlone) {
  EXPECT_EQ(OrvaneMain::MiniGameLogic(), nullptr);  // nothing of Tai Xiu before the window
  // The first call to Logic() installs the logic, so the null check above has to come before it.
  TaiXiu::TaiXiuGamePlay* logic = &Logic();
  EXPECT_EQ(OrvaneMain::MiniGameLogic().get(), logic);
  // A table game's reset and start must keep the very same object, hence the comparison by
  // address.
  Core::GameModules::ResetGame();
  Core::GameModules::StartListen(nullptr);
  EXPECT_EQ(OrvaneMain::MiniGameLogic().get(), logic);
  EXPECT_EQ(&Logic(), logic);
  EXPECT_FALSE(logic->IsMainPlayerInGame());
}

TEST_F(TaiXiuLogicTest, TheHubStartsWithAJoinAndEndingItLeavesAFreshHub) {
  // Holding the hub here keeps it alive past EndGame, so its silence can be checked. It also means
  // the new hub cannot reuse its address, which the comparison below relies on.
  std::shared_ptr<TaiXiuGameObserver> hub = TaiXiuGameObserver::Shared();
  std::vector<std::int32_t> seen;
  hub->onState.Add([&](const ResponseStateTaiXiu& s) { seen.push_back(s.id); });
  int news = 0;
  hub->onNew.Add([&](const ResponseNewTaiXiu&) { ++news; });

  // Events wait in the logic until the hub starts.
  Send<tx::PB_TX_State>("u", "id: 1");
  EXPECT_TRUE(seen.empty());
  // Starting sends the join at once, but the event with id 1 is released only by the next frame.
  hub->StartGame();
  ASSERT_EQ(socket->requests.size(), 1u);
  EXPECT_EQ(RequestAt(*socket, 0).cmd, "j");
  engine.Frame(1.0 / 60);
  // One message reaches both handlers, since a new round raises a state and a new-round datagram.
  Send<tx::PB_TX_State>("n", "id: 2");
  EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(news, 1);

  // Another game's view event on the same channel is not Tai Xiu's.
  Logic().DispathToClient("2a", std::make_shared<Core::Model::ResponseStartGame>());
  EXPECT_EQ(seen.size(), 2u);

  // After this, id 3 still passes through the logic, but neither adds to seen nor causes a
  // request.
  hub->EndGame();
  EXPECT_NE(&TaiXiuGameObserver::Instance(), hub.get());
  EXPECT_TRUE(TaiXiuGameObserver::Instance().onState.Empty());
  EXPECT_TRUE(TaiXiuGameObserver::Instance().onFinish.Empty());
  EXPECT_FALSE(TaiXiuGameObserver::Instance().IsListening());
  Send<tx::PB_TX_State>("u", "id: 3");
  EXPECT_EQ(seen.size(), 2u);  // the old hub hears nothing more
  EXPECT_TRUE(Logic().IsClientListening());  // the logic keeps releasing
  EXPECT_EQ(socket->requests.size(), 1u);     // ending sends nothing
}

}  // namespace
}  // namespace Orvane::Testing
