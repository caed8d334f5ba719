/*
 * Feeds the Xoc Dia logic faked server events and checks what it makes of them: the view events it
 * releases, the seat list and the banker's seat. A helper such as SendByte or SendRaw wraps a
 * payload under a command code, the logic updates its state and releases an event, and Of<T>()
 * picks the kept events of one type. Counts add up over a test, so Clear() comes before a step
 * that counts from zero. The first test goes the other way, from API call to socket request, and
 * the last one follows queued events through the hub to its subscribers.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/zone.pb.h"

#include "games/dice/logic/APIXocDiaGame.h"
#include "games/dice/logic/XocDiaGameObserver.h"
#include "games/dice/logic/XocDiaLogicFixture.h"

namespace Orvane::Testing {
namespace {

using namespace Xocdia::Datagram;
using Xocdia::XocDiaRoomState;
using Xocdia::APIs::APIXocDiaGame;
using Xocdia::Utils::Actiontype;
using Xocdia::Utils::BetType;
using Xocdia::Utils::BetValue;
using Xocdia::Utils::OEHandBet;
using Xocdia::Utils::ResultType;

// ---- requests ---------------------------------------------------------------------

TEST_F(XocDiaLogicTest, EachRequestSendsItsCodeAndValueToTheJoinedRoom) {
  // The getter with which the request's value is read back; None means the request carries no key
  // at all.
  enum class Value { None, Byte, Long, Int };
  // `send` is a plain function pointer, so the lambdas in the table can capture nothing and each
  // has its argument written in.
  struct Case {
    const char* code;
    void (*send)();
    Value type;
    std::int64_t value;
  };
  // The bet byte 0x1D is 29, that is 3 * 8 + 5: chip number 3 on area number 5. The invitation for
  // 5'000'000'000 does not fit 32 bits, so it passes only if the amount travels as a long.
  const Case cases[] = {
      {"5a", [] { APIXocDiaGame::BetXocDia(0x1D); }, Value::Byte, 29},
      {"5b", [] { APIXocDiaGame::BetResetXocDia(); }, Value::None, 0},
      {"5c", [] { APIXocDiaGame::BetX2XocDia(); }, Value::None, 0},
      {"5d", [] { APIXocDiaGame::BetPreviousXocDia(); }, Value::None, 0},
      {"5e", [] { APIXocDiaGame::TheBankSellOddXocDia(); }, Value::None, 0},
      {"5f", [] { APIXocDiaGame::TheBankSellEvenXocDia(); }, Value::None, 0},
      {"5g", [] { APIXocDiaGame::TheBankSellGatherAllXocDia(); }, Value::None, 0},
      {"5h", [] { APIXocDiaGame::RequestTheBankXocDia(); }, Value::None, 0},
      {"sd", [] { APIXocDiaGame::SitDownXocDia(4); }, Value::Byte, 4},
      {"5i", [] { APIXocDiaGame::InviteBienGioiOddXocDia(500); }, Value::Long, 500},
      {"5j", [] { APIXocDiaGame::InviteBienGioiEvenXocDia(5'000'000'000); }, Value::Long, 5'000'000'000},
      {"5k", [] { APIXocDiaGame::AcceptBienGioiXocDia(42); }, Value::Int, 42},
      {"5l", [] { APIXocDiaGame::RefuseBienGioiXocDia(43); }, Value::Int, 43},
      {"5m", [] { APIXocDiaGame::GetViewersXocDia(); }, Value::None, 0},
      {"5n", [] { APIXocDiaGame::CancelTheBankXocDia(); }, Value::None, 0},
  };
  std::set<std::string> codes;
  for (const Case& c : cases) {
    // Emptied for each case, so that the single request counted below is the one this call sent.
    socket->requests.clear();
    c.send();
    ASSERT_EQ(socket->requests.size(), 1u) << c.code;
    // std::get throws if the request is of another kind, which fails the test as well.
    const auto& r = std::get<Realtime::ExtensionRequest>(socket->requests[0]);
    EXPECT_EQ(r.cmd, c.code);
    EXPECT_EQ(r.roomId, kRoom) << c.code;
    codes.insert(r.cmd);
    // A missing value reads as 0. No typed case expects 0, so a request without its value cannot
    // pass by accident.
    switch (c.type) {
      case Value::None: EXPECT_TRUE(r.params.Keys().empty()) << c.code; break;
      case Value::Byte: EXPECT_EQ(r.params.GetByte("").ValueOr(0), c.value) << c.code; break;
      case Value::Long: EXPECT_EQ(r.params.GetLong("").ValueOr(0), c.value) << c.code; break;
      case Value::Int: EXPECT_EQ(r.params.GetInt("").ValueOr(0), c.value) << c.code; break;
    }
  }
  EXPECT_EQ(codes.size(), std::size(cases));  // no two client codes are equal
  EXPECT_TRUE(views.empty());                 // nothing changes before the server answers
}

// ---- seats --------------------------------------------------------------------------

TEST_F(XocDiaLogicTest, ASeatAlreadyHeldKeepsItsPlayerButTheEntryIsStillShown) {
  Send<ingame::PBRestartGame>("5k", Seats("positions", {0, 2}));
  ASSERT_EQ(logic.ListPlayerInGame.size(), 2u);
  Clear();
  // The same news comes in two shapes: "1" wraps the seat in a message field, "sd" carries the
  // bare seat message under the empty key. Seat 2 is already held by user 102, so neither 555 nor
  // 556 may replace that player, yet both entries are released as events.
  Send<ingame::PBNewPlayer>("1", "position { position: 2 userId: 555 username: 'late' }");
  SendEmptyKey<ingame::PBPlayerPosition>("sd", "position: 2 userId: 556 username: 'later'");
  ASSERT_EQ(logic.ListPlayerInGame.size(), 2u);
  EXPECT_EQ(logic.GetPlayerWithPosition(2)->id, kMe + 2);
  ASSERT_EQ(Of<ResponseUserEnterOE>().size(), 2u);
  EXPECT_EQ(Of<ResponseUserEnterOE>()[0]->user->id, 555);

  // Seat 5 is free, so here the player does join the list, which now holds seats 0, 2 and 5.
  SendEmptyKey<ingame::PBPlayerPosition>("sd", "position: 5 userId: 105 username: 'p5'");
  EXPECT_EQ(logic.GetPlayerWithPosition(5)->id, 105);

  // Beyond the nine seats of the table: dropped whole.
  Clear();
  // Seats run from 0 to 8, which makes 9 the first one refused: no player, no event, just the log
  // line.
  Send<ingame::PBNewPlayer>("1", "position { position: 9 userId: 109 username: 'p9' }");
  EXPECT_EQ(logic.GetPlayerWithPosition(9), nullptr);
  EXPECT_TRUE(views.empty());
  EXPECT_EQ(LogCount("a seat outside the table"), 1);

  // A leave of a seat nobody holds changes nothing but is still passed on.
  Send<ingame::PBPlayerExit>("pe", "position: 7");
  EXPECT_EQ(logic.ListPlayerInGame.size(), 3u);
  ASSERT_EQ(Of<ResponseUserExitOE>().size(), 1u);
  // The exit event has a user with the seat filled in even when no player was found there, so a
  // view can read the position in either case.
  EXPECT_EQ(Of<ResponseUserExitOE>()[0]->user->position, 7);
  Send<ingame::PBPlayerExit>("pe", "position: 2");
  EXPECT_EQ(logic.GetPlayerWithPosition(2), nullptr);
}

// Each restart message replaces the whole seat list, and the own player is found by user id, not
// by seat number.
TEST_F(XocDiaLogicTest, PlayersSortBySeatAndTheOwnIndexFollows) {
  Send<ingame::PBRestartGame>("5k", Seats("positions", {5, 1, 3}));
  EXPECT_EQ(logic.GetIndexMainPlayer(), -1);
  EXPECT_FALSE(logic.IsMainPlayerInGame());
  Send<ingame::PBRestartGame>("5k", Seats("positions", {5, 0, 3}));
  EXPECT_EQ(logic.GetIndexMainPlayer(), 0);
  // The own user, id 100, now sits in seat 3. The message lists the seats as 5, 1, 3; sorted they
  // are 1, 3, 5, which puts the own player at index 1.
  Send<ingame::PBRestartGame>("5k", "positions { position: 5 userId: 105 } positions { position: 1 userId: 101 } "
                                    "positions { position: 3 userId: 100 gold: 777 }");
  const auto& sorted = logic.listPlayerInGame();
  ASSERT_EQ(sorted.size(), 3u);
  EXPECT_EQ(sorted[0]->position, 1);
  EXPECT_EQ(sorted[2]->position, 5);
  // The field itself is in seat order too, so an index from GetIndexMainPlayer() fits it. In
  // message order, index 1 would be seat 1.
  EXPECT_EQ(logic.ListPlayerInGame[1]->position, 3);
  EXPECT_EQ(logic.GetIndexMainPlayer(), 1);
  EXPECT_EQ(logic.GoldMainPlayer(), 777);
  EXPECT_EQ(logic.GetPlayerNotMain().size(), 2u);
  EXPECT_FALSE(logic.IsMainTurn());
  // Setting the turn throws instead of storing a value that nothing in this game would follow.
  EXPECT_THROW(logic.SetIsMainTurn(true), std::logic_error);
}

// ---- room state and banker ---------------------------------------------------------------

TEST_F(XocDiaLogicTest, RoomStateCarriesBetsAndCountdownOnlyFromTheBettingPhaseOn) {
  struct Case {
    int state;
    bool carries;
  };
  // States 4 to 7 carry bets and countdown. The numbers just outside the range, 0 and 8, are
  // treated like the early states.
  const Case cases[] = {{1, false}, {2, false}, {3, false}, {4, true}, {5, true}, {6, true}, {7, true}, {0, false}, {8, false}};
  for (const Case& c : cases) {
    Clear();
    oe::PB_OE_RoomState state = FromText<oe::PB_OE_RoomState>(Seats("positions", {0, 3}) + " stakes: 100 countdown: 12 result: 25");
    state.set_state(c.state);
    // One seat block: seat 3, one pair, and the pair 0x0029, which is 41 = 5 * 8 + 1, so five
    // times type 1, ODD. The length 4 is given because a string built from the bare literal would
    // end at the zero byte.
    state.set_players(std::string("\x03\x01\x00\x29", 4));
    std::string bytes;
    state.SerializeToString(&bytes);
    Deliver(ServerEventRaw("50", Realtime::KvObject().PutByteArray("", Realtime::KvBytes(bytes.begin(), bytes.end()))));
    ASSERT_EQ(Of<ResponseRoomStateGameOE>().size(), 1u) << c.state;
    const ResponseRoomStateGameOE& e = *Of<ResponseRoomStateGameOE>()[0];
    EXPECT_EQ(static_cast<int>(e.state), c.state);
    // The message says 12 in each case; -1 is what the event holds when the state does not carry a
    // countdown.
    EXPECT_EQ(e.countDown, c.carries ? 12 : -1) << c.state;
    ASSERT_EQ(e.oePositionBets.size(), c.carries ? 1u : 0u) << c.state;
    if (c.carries) {
      EXPECT_EQ(e.oePositionBets[0].position, 3);
      EXPECT_EQ(e.oePositionBets[0].bets->at(0), OEHandBet(BetType::ODD, 5));
    }
    // Results, stake and seats are taken whatever the state. 25 is 011'001 in binary, read from
    // the low end in groups of three: 1, then 3.
    EXPECT_EQ(e.oeResultTypes, (std::vector<ResultType>{ResultType::ALL_WHITE, ResultType::TWO_WHITE}));
    EXPECT_EQ(logic.betAmount(), 100);
    EXPECT_EQ(logic.ListPlayerInGame.size(), 2u);
  }
}

TEST_F(XocDiaLogicTest, TheBankerSeatFollowsRoomStateNewBankerAndNoBanker) {
  EXPECT_EQ(logic.TheBankPosition(), -1);  // no banker before anything says so
  // Seat 0 can be the banker, so a masterPosition of 0 must be told apart from one that is absent.
  // The next message leaves it out, and that clears the banker to -1.
  SendEmptyKey<oe::PB_OE_RoomState>("50", Seats("positions", {0, 6}) + " state: 1 masterPosition: 0");
  EXPECT_EQ(logic.TheBankPosition(), 0);
  SendEmptyKey<oe::PB_OE_RoomState>("50", Seats("positions", {0, 6}) + " state: 1");
  EXPECT_EQ(logic.TheBankPosition(), -1);
  SendByte("5q", 6);
  EXPECT_EQ(logic.TheBankPosition(), 6);
  // "5s" is passed on as a cancel event but leaves the banker seated; it is "5t" that empties the
  // seat.
  SendRaw("5s", {});
  EXPECT_EQ(logic.TheBankPosition(), 6);
  SendRaw("5t", {});
  EXPECT_EQ(logic.TheBankPosition(), -1);
  EXPECT_EQ(Of<ResponseTheBankNewOE>().size(), 1u);
  EXPECT_EQ(Of<ResponseTheBankCancelOE>().size(), 1u);
  EXPECT_EQ(Of<ResponseNotheBankOE>().size(), 1u);
}

// ---- bets and results ----------------------------------------------------------------------

TEST_F(XocDiaLogicTest, BetPushesDecodeTheOwnBetAndTheOtherSeatsActions) {
  // In "5c" the first byte is the own bet, and whatever follows is a list of other seats' actions.
  // With one byte that list is empty.
  SendBytes("5c", {0x1D});
  ASSERT_EQ(Of<ResponseBetUserOE>().size(), 1u);
  EXPECT_EQ(Of<ResponseBetUserOE>()[0]->oeBetData, (Xocdia::Utils::OEBetData{BetType::THREE_WHITE, BetValue::X10}));
  EXPECT_TRUE(Of<ResponseBetUserOE>()[0]->decodeOEActions.empty());
  Clear();
  // In 0x27 the high four bits are the action, 2 for Bet_X2, and the low four the seat, 7.
  SendBytes("5c", {0x1D, 0x27});
  ASSERT_EQ(Of<ResponseBetUserOE>()[0]->decodeOEActions.size(), 1u);
  EXPECT_EQ(Of<ResponseBetUserOE>()[0]->decodeOEActions[0].actionType, Actiontype::Bet_X2);
  EXPECT_EQ(Of<ResponseBetUserOE>()[0]->decodeOEActions[0].position, 7);

  Clear();
  // "5u" has no own bet in front, so the records start at the first byte. A Bet takes a second
  // byte for its chip and area: 0x13 0x1D is seat 3 betting, 0x27 seat 7 doubling, 0x42 seat 2
  // resetting. Four bytes give three records.
  SendBytes("5u", {0x13, 0x1D, 0x27, 0x42});
  ASSERT_EQ(Of<ResponseUpdateOE>().size(), 1u);
  const auto& actions = Of<ResponseUpdateOE>()[0]->decodeOEActions;
  ASSERT_EQ(actions.size(), 3u);
  EXPECT_EQ(actions[0].position, 3);
  EXPECT_EQ(actions[0].betData->betType, BetType::THREE_WHITE);
  EXPECT_EQ(actions[2].actionType, Actiontype::Bet_Reset);

  Clear();
  // Two blocks of four bytes each: seat 3 with 0x0029, five times ODD, and seat 5 with 0x0022,
  // which is 4 * 8 + 2, four times EVEN.
  SendBytes("5x", {0x03, 0x01, 0x00, 0x29, 0x05, 0x01, 0x00, 0x22});
  ASSERT_EQ(Of<ResponseBalanceOE>().size(), 1u);
  EXPECT_EQ(Of<ResponseBalanceOE>()[0]->oePositionBets.size(), 2u);
}

// An empty byte array, a missing key and a value of another type end the same way: one log line
// for each message, no event and no change of state.
TEST_F(XocDiaLogicTest, PushesWithoutTheirPayloadAreDroppedWithALogLine) {
  SendBytes("5c", {});
  SendRaw("5c", {});
  SendRaw("5u", {});
  SendRaw("5x", {});
  SendRaw("5j", {});
  SendRaw("5q", {});
  SendRaw("50", {});
  Deliver(ServerEventRaw("5j", Realtime::KvObject().PutText("", "3")));  // wrong type
  EXPECT_TRUE(views.empty());
  EXPECT_EQ(LogCount("message dropped"), 8);
  // The "5q" without a seat must not have set a banker.
  EXPECT_EQ(logic.TheBankPosition(), -1);
}

// A result is cast from its byte without a range check, so code that receives the event must cope
// with a number that has no name, such as 9.
TEST_F(XocDiaLogicTest, ResultsOutsideTheEnumerationPassAsNumbers) {
  SendByte("5j", 3);
  SendByte("5j", 9);
  ASSERT_EQ(Of<ResponseResultOE>().size(), 2u);
  EXPECT_EQ(Of<ResponseResultOE>()[0]->result, ResultType::TWO_WHITE);
  EXPECT_EQ(static_cast<int>(Of<ResponseResultOE>()[1]->result), 9);
}

TEST_F(XocDiaLogicTest, EveryCodeBecomesItsOwnEventAndTheOthersNone) {
  struct Case {
    const char* code;
    bool (*is)(const Core::Model::DataModel*);
  };
  // The argument is there just to tell the template its type, so a null pointer does. The unary
  // plus turns the inner lambda into the plain function pointer that Case::is needs.
  auto is = []<class T>(T*) { return +[](const Core::Model::DataModel* d) { return dynamic_cast<const T*>(d) != nullptr; }; };
  // These events need nothing from the payload, so empty parameters are enough to release them.
  const Case cases[] = {
      {"5a", is(static_cast<ResponseGameStartOE*>(nullptr))},
      {"5l", is(static_cast<ResponseEndGameOE*>(nullptr))},
      {"5b", is(static_cast<ResponseBetStartOE*>(nullptr))},
      {"5e", is(static_cast<ResponseBetUserReset*>(nullptr))},
      {"5g", is(static_cast<ResponseBetStopOE*>(nullptr))},
      {"5v", is(static_cast<ResponseTheBankAllinOE*>(nullptr))},
      {"5r", is(static_cast<ResponseTheBankRequestOE*>(nullptr))},
      {"5s", is(static_cast<ResponseTheBankCancelOE*>(nullptr))},
  };
  for (const Case& c : cases) {
    Clear();
    SendRaw(c.code, {});
    // Exactly one event may come out; a code that also raised a second one would fail here.
    ASSERT_EQ(views.size(), 1u) << c.code;
    EXPECT_TRUE(c.is(views[0].get())) << c.code;
    EXPECT_EQ(commands[0], c.code);
  }
  Clear();
  // The two sell codes share one event type and differ in isODD alone: "5h" sells odd, "5i" even.
  SendRaw("5h", {});
  SendRaw("5i", {});
  ASSERT_EQ(Of<ResponseTheBankSellOE>().size(), 2u);
  EXPECT_TRUE(Of<ResponseTheBankSellOE>()[0]->isODD);
  EXPECT_FALSE(Of<ResponseTheBankSellOE>()[1]->isODD);
  Clear();
  // Some of these, such as "5d" and "5m", are codes the client sends as requests. Arriving from
  // the server they release no event.
  for (const char* ignored : {"5d", "5f", "5m", "5n", "5o", "5p", "2a", "0t"}) SendRaw(ignored, {});
  EXPECT_TRUE(views.empty());
  Send<::game::message::protobuf::zone::PB_Error>("er", "errorMessage: 'Không đủ tiền' errorCode: 8");
  ASSERT_EQ(Of<ResponseErrorOE>().size(), 1u);
  EXPECT_EQ(Of<ResponseErrorOE>()[0]->errorMsg, "Không đủ tiền");
}

// The same seat message is sent twice and only the room number differs, so the room alone decides
// that the first has no effect, neither an event nor a banker.
TEST_F(XocDiaLogicTest, AMessageForAnotherRoomIsDropped) {
  Deliver(ServerEventRaw("5q", Realtime::KvObject().PutByte("", 4), kRoom + 1));
  EXPECT_TRUE(views.empty());
  EXPECT_EQ(logic.TheBankPosition(), -1);
  Deliver(ServerEventRaw("5q", Realtime::KvObject().PutByte("", 4), kRoom));
  EXPECT_EQ(logic.TheBankPosition(), 4);
}

// ---- the hub ----------------------------------------------------------------------------------

TEST_F(XocDiaLogicTest, TheHubRaisesTheRoomStateOnlyAsARoomStateAndDeliversOnce) {
  auto& hub = Xocdia::XocDiaGameObserver::Instance();
  int roomStates = 0, restarts = 0, results = 0;
  // The handlers capture the counters by reference, so they must not run after this test returns.
  Engine::Subscription a = hub.onRoomState.Subscribe([&](const auto&) { ++roomStates; });
  Engine::Subscription b = hub.onRestart.Subscribe([&](const auto&) { ++restarts; });
  Engine::Subscription c = hub.onResult.Subscribe([&](const auto&) { ++results; });
  // With listening switched off the logic queues its events instead of releasing them. The three
  // messages with a payload wait there; the empty "5k" never gets into the queue.
  logic.SetIsClientListening(false);
  SendEmptyKey<oe::PB_OE_RoomState>("50", Seats("positions", {0}) + " state: 1");
  SendRaw("5k", {});  // no message: dropped
  Send<ingame::PBRestartGame>("5k", Seats("positions", {0}));
  SendByte("5j", 1);
  EXPECT_EQ(logic.QueuedEventCount(), 3u);
  hub.StartGame();
  hub.StartGame();  // a second start adds no second delivery
  // Five frames for three events: even at one event per frame they get through, and a repeated
  // delivery would still show in the counters.
  for (int i = 0; i < 5; ++i) engine.Frame(1.0 / 60);
  // If the room state were also raised as a restart, restarts would be 2.
  EXPECT_EQ(roomStates, 1);
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(results, 1);
  // Dispatch tells whether the hub knows the event's type, not whether anyone heard it.
  EXPECT_FALSE(hub.Dispatch(std::make_shared<Core::Model::ResponseCancelGame>()));
  EXPECT_TRUE(hub.Dispatch(std::make_shared<Core::Model::ResponseJarBurn>()));  // matched, nobody listens
  // After EndGame() a new result no longer reaches the subscriber, though its subscription still
  // exists, so the count stays at 1.
  hub.EndGame();
  SendByte("5j", 2);
  EXPECT_EQ(results, 1);
}

}  // namespace
}  // namespace Orvane::Testing
