// The Lieng game logic fed fake server events: what it makes of each command,
// what it refuses, and the requests of the facade.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/ingame/lieng.pb.h"
#include "games/lieng_bacay/logic/APILiengGame.h"
#include "games/lieng_bacay/logic/LiengGameObserver.h"
#include "games/lieng_bacay/logic/LiengGameplay.h"
#include "support/table/GameLogicFixture.h"

namespace Orvane::Testing {
namespace {

namespace lpb = ::v2::game::message::protobuf::ingame::lieng;
using namespace Lieng::Datagram;
using Lieng::Utils::LiengAction;

// Each test sends server commands as protobuf text with Send and reads the released view events by
// type with Of, oldest first. Clear empties what was recorded, so the checks after it see just the
// next command.
class LiengLogicTest : public GameLogicTest<Lieng::LiengGameplay, /*room*/ 8, /*game type*/ 8, OwnUserConfigServices> {
 protected:
  // Differs from zero so that the deal test can tell the configured length from an unset one.
  static constexpr int kTurn = 12;

  void SetUp() override {
    // The config is filled before the base set-up runs, so whatever that starts already finds the
    // turn length.
    services.config->liengConfig = std::make_shared<Core::Model::LiengConfig>();
    services.config->liengConfig->turnTimeSeconds = kTurn;
    GameLogicTest::SetUp();
  }
  // The logic holds events while its hub is busy: step until they are all out.
  void Settle() override {
    // The limit of 20 frames, a third of a second, makes an event that is never released fail a
    // check instead of hanging the run.
    for (int i = 0; i < 20 && logic.QueuedEventCount() > 0; ++i) engine.Frame(1.0 / 60);
  }

  // Repeats one message field per seat: Seats("positions", {0, 3}) gives two "positions { ... }"
  // blocks, each with 9000 gold, ready to be joined to other field text.
  static std::string Seats(const char* field, std::initializer_list<int> seats) {
    std::string text;
    for (int s : seats) text += std::string(field) + " { " + Seat(s) + " gold: 9000 } ";
    return text;
  }
  // The seating releases a restart event of its own, so tests that count events call Clear right
  // after it.
  void SeatThree() { Send<ingame::PBRestartGame>("4z", Seats("positions", {0, 1, 2})); }
  bool Warned(const std::string& text) const { return LogCount(text) > 0; }
};

// Three sevens of different suits: a valid hand of distinct cards, which the facade test also
// resolves as Sap.
const CardList kHand = {&Card::SPADES_7, &Card::HEARTS_7, &Card::DIAMONDS_7};

TEST_F(LiengLogicTest, ADealGivesTheOwnCardsThenTheFirstTurnWithTheFullLength) {
  SeatThree();
  Clear();
  Send<lpb::PB_Lieng_DealCards>("4a", "cards: '" + CardText(kHand) + "' nextPosition: 0");
  ASSERT_EQ(Of<ResponseDealCardLieng>().size(), 1u);
  EXPECT_EQ(Of<ResponseDealCardLieng>()[0]->cards, kHand);
  ASSERT_EQ(Of<ResponseCountDownLieng>().size(), 1u);
  // The single deal message yields two events. The turn gets its seat from nextPosition and its
  // length, 12, from the config, since the message names no seconds.
  const auto* turn = Of<ResponseCountDownLieng>()[0];
  EXPECT_EQ(turn->position, 0);
  EXPECT_FLOAT_EQ(turn->time, kTurn);
  EXPECT_FLOAT_EQ(turn->remainingTime, 0);
  EXPECT_FALSE(turn->raiseDisabled);
  EXPECT_TRUE(logic.IsMainTurn());
  // One message was sent, yet its code stands here twice, once for each of the two events it
  // became.
  EXPECT_EQ(commands, (std::vector<std::string>{"4a", "4a"}));

  // A watcher's deal: no cards, then the turn.
  Clear();
  Send<lpb::PB_Lieng_DealCards>("4a", "nextPosition: 2");
  ASSERT_EQ(Of<ResponseDealCardLieng>().size(), 1u);
  // A hand without cards is passed on as an empty list, while a hand of two cards is refused as
  // malformed.
  EXPECT_TRUE(Of<ResponseDealCardLieng>()[0]->cards.empty());
  EXPECT_FALSE(logic.IsMainTurn());
}

TEST_F(LiengLogicTest, ActionsBecomeTheActionTheTurnAndTheShowdownInThatOrder) {
  SeatThree();
  Clear();
  // The codes from the server: "4b" raise, "4c" call, "4d" fold.
  Send<lpb::PB_Lieng_Raise>("4b", "position: 0 betAmount: 3000000000 nextPosition: 1 raiseDisabled: true");
  Send<lpb::PB_Lieng_Call>("4c", "position: 1 betAmount: 3000000000 nextPosition: 2");
  // One message holds both the last action and the shown hands, and it names no next seat. The
  // logic has to split it into an action and a finish.
  Send<lpb::PB_Lieng_Fold>("4d", "position: 2 betAmount: 100 finish { hands { position: 0 cards: '" + CardText(kHand) +
                                     "' } hands { position: 1 cards: '" +
                                     CardText({&Card::SPADES_A, &Card::SPADES_K, &Card::SPADES_Q}) + "' } }");
  const auto actions = Of<ResponseActionGameLieng>();
  ASSERT_EQ(actions.size(), 3u);
  EXPECT_EQ(actions[0]->action, LiengAction::Raise);
  EXPECT_EQ(actions[0]->betAmount, 3000000000LL) << "a bet above 2^31 keeps its value";
  EXPECT_EQ(actions[1]->action, LiengAction::Call);
  EXPECT_EQ(actions[2]->action, LiengAction::Fold);
  EXPECT_EQ(actions[2]->position, 2);
  const auto turns = Of<ResponseCountDownLieng>();
  // Three actions but two turns: the raise passes the turn to seat 1, the call to seat 2, and the
  // fold passes it to nobody.
  ASSERT_EQ(turns.size(), 2u);
  // The flag came with the raise of seat 0 but belongs to the turn of the next seat, so it is read
  // from the countdown event.
  EXPECT_TRUE(turns[0]->raiseDisabled);
  EXPECT_EQ(turns[1]->position, 2);
  ASSERT_EQ(Of<ResponseFinishGameLieng>().size(), 1u);
  const auto& hands = Of<ResponseFinishGameLieng>()[0]->hands;
  ASSERT_EQ(hands.size(), 2u);
  EXPECT_EQ(hands[1].position, 1);
  EXPECT_EQ(hands[1].card.size(), 3u);
  // The fold ended the hand: action, then finish (no next seat).
  EXPECT_TRUE(dynamic_cast<const ResponseActionGameLieng*>(views[views.size() - 2].get()));
  EXPECT_TRUE(dynamic_cast<const ResponseFinishGameLieng*>(views.back().get()));
  EXPECT_FALSE(logic.IsMainTurn());

  // No acting seat: the turn only.
  Clear();
  // Position -1 means that nobody acted, so it must not be treated as an action of an empty seat,
  // which would drop the whole message.
  Send<lpb::PB_Lieng_Raise>("4b", "position: -1 nextPosition: 2 raiseDisabled: true");
  EXPECT_TRUE(Of<ResponseActionGameLieng>().empty());
  ASSERT_EQ(Of<ResponseCountDownLieng>().size(), 1u);
  EXPECT_TRUE(Of<ResponseCountDownLieng>()[0]->raiseDisabled);
}

TEST_F(LiengLogicTest, RoomStatesSeatOrRebuildByTheirState) {
  // Waiting: seats only.
  Send<lpb::PB_Lieng_RoomState>("40", "roomData { roomStakes: 500 } state: 1 " + Seats("positions", {0, 3}));
  EXPECT_EQ(logic.betAmount(), 500);
  EXPECT_EQ(logic.ListPlayerInGame.size(), 2u);
  ASSERT_EQ(Of<ResponseRestartGameLieng>().size(), 1u);

  // Playing: the seats come from the players, not the positions.
  Clear();
  // The positions list seats 0 to 3 while the players hold seats 0 and 4. User 104 must therefore
  // be in the game and user 101 must not.
  Send<lpb::PB_Lieng_RoomState>(
      "40", "roomData { roomStakes: 700 } state: 3 " + Seats("positions", {0, 1, 2, 3}) +
                "players { position { position: 0 userId: 100 } onHandCards: '" + CardText(kHand) +
                "' betAmount: 5000000000 action: 1 } players { position { position: 4 userId: 104 } betAmount: 700 } "
                "countDown { position: 4 seconds: 7 }");
  EXPECT_EQ(logic.betAmount(), 700);
  ASSERT_EQ(logic.ListPlayerInGame.size(), 2u);
  EXPECT_TRUE(logic.IsPlayerInGame(104));
  EXPECT_FALSE(logic.IsPlayerInGame(101));
  ASSERT_EQ(Of<ResponseRoomStateGameLieng>().size(), 1u);
  const auto* state = Of<ResponseRoomStateGameLieng>()[0];
  ASSERT_EQ(state->liengPlayer.size(), 2u);
  // 5000000000 does not fit in 32 bits, so the bet has to stay 64 bits wide on its way through the
  // rebuild.
  EXPECT_EQ(state->liengPlayer[0]->betAmount, 5000000000LL);
  EXPECT_EQ(state->liengPlayer[0]->action, LiengAction::Raise);
  EXPECT_EQ(*state->liengPlayer[0]->cardsList, kHand);
  // A player without card text still gets a list, an empty one, so a reader may dereference the
  // pointer.
  EXPECT_TRUE(state->liengPlayer[1]->cardsList->empty());
  ASSERT_TRUE(state->countDownInfo);
  EXPECT_EQ(state->countDownInfo->remainSeconds, 7);
  // The countdown also decides whose turn it is: its position 4 makes that seat the current
  // player.
  EXPECT_EQ(logic.CurrentPlayer->position, 4);

  // An unknown state changes the stake only; no clock keeps the turn.
  Clear();
  Send<lpb::PB_Lieng_RoomState>("40", "roomData { roomStakes: 900 } state: 2");
  EXPECT_EQ(logic.betAmount(), 900);
  EXPECT_TRUE(views.empty());
  // This state has neither room data nor a countdown, so the event carries no clock and the
  // current player is left as the earlier state set it.
  Send<lpb::PB_Lieng_RoomState>("40", "state: 4 players { position { position: 4 userId: 104 } action: -1 }");
  ASSERT_EQ(Of<ResponseRoomStateGameLieng>().size(), 1u);
  EXPECT_FALSE(Of<ResponseRoomStateGameLieng>()[0]->countDownInfo);
  // The -1 from the server ends up as 255, its low eight bits, and matches none of the raise, call
  // and fold values used above.
  EXPECT_EQ(static_cast<int>(Of<ResponseRoomStateGameLieng>()[0]->liengPlayer[0]->action), 255);
  EXPECT_EQ(logic.CurrentPlayer->position, 4);
}

TEST_F(LiengLogicTest, SeatsComeAndGoAsRestarts) {
  SeatThree();
  Clear();
  Send<ingame::PBNewPlayer>("1", "position { position: 4 userId: 104 username: 'p4' }");
  EXPECT_TRUE(logic.IsPlayerInGame(104));
  Send<ingame::PBPlayerExit>("pe", "position: 1");
  Send<ingame::PBPlayerExit>("pe", "position: 3");  // nobody there: nothing removed, still a redraw
  EXPECT_FALSE(logic.IsPlayerInGame(101));
  // Three seats, plus the newcomer on seat 4, minus seat 1. The exit of the empty seat 3 changes
  // nothing in the count.
  EXPECT_EQ(logic.ListPlayerInGame.size(), 3u);
  // One restart for each of the three messages, the exit without a player included.
  EXPECT_EQ(Of<ResponseRestartGameLieng>().size(), 3u);
  EXPECT_EQ(logic.GetIndexMainPlayer(), 0);
  EXPECT_EQ(logic.listPlayerInGame().back()->position, 4);
}

// Malformed input: a log line, nothing dispatched, the model unchanged.
TEST_F(LiengLogicTest, MalformedMessagesAreDroppedWhole) {
  SeatThree();
  Clear();
  // The name labels a failure, and the warning is a fragment that the log line must contain.
  struct Case {
    const char* name;
    std::function<void()> send;
    const char* warning;
  };
  // One character stands for one card, so a prefix of this text is a shorter hand and repeating
  // its first character repeats a card.
  const std::string three = CardText(kHand);
  const std::vector<Case> cases = {
      {"no message", [&] { logic.ProcessEvents(ServerEventRaw("4a", {}).Type(), ServerEventRaw("4a", {})); }, "no readable message"},
      {"unknown card", [&] { Send<lpb::PB_Lieng_DealCards>("4a", "cards: '#$%' nextPosition: 0"); }, "unknown card"},
      {"two cards", [&] { Send<lpb::PB_Lieng_DealCards>("4a", "cards: '" + three.substr(0, 2) + "'"); }, "holds 2 cards"},
      {"a card twice", [&] { Send<lpb::PB_Lieng_DealCards>("4a", "cards: '" + three.substr(0, 2) + three.substr(0, 1) + "'"); }, "twice"},
      {"turn to an empty seat", [&] { Send<lpb::PB_Lieng_DealCards>("4a", "cards: '" + three + "' nextPosition: 4"); }, "nobody holds"},
      {"action of an empty seat", [&] { Send<lpb::PB_Lieng_Call>("4c", "position: 3 nextPosition: 0"); }, "nobody holds"},
      {"negative bet", [&] { Send<lpb::PB_Lieng_Raise>("4b", "position: 0 betAmount: -5 nextPosition: 1"); }, "negative"},
      {"short shown hand", [&] { Send<lpb::PB_Lieng_Fold>("4d", "position: 1 finish { hands { position: 0 cards: '" + three.substr(0, 1) + "' } }"); }, "holds 1 cards"},
      {"seat off the table", [&] { Send<ingame::PBNewPlayer>("1", "position { position: 7 userId: 107 }"); }, "outside the table"},
      {"two hands on a seat", [&] { Send<lpb::PB_Lieng_RoomState>("40", "state: 3 players { position { position: 0 } } players { position { position: 0 } }"); }, "two hands"},
      {"another room", [&] { Send<lpb::PB_Lieng_DealCards>("4a", "cards: '" + three + "'", kRoom + 1); }, "not the joined room"},
  };
  // Seats 0 to 2 stay taken through the whole loop, because a refused message must not alter the
  // model. Clear ends each round so that the next case starts without recorded events.
  for (const Case& c : cases) {
    c.send();
    EXPECT_TRUE(views.empty()) << c.name;
    EXPECT_TRUE(Warned(c.warning)) << c.name;
    EXPECT_EQ(logic.ListPlayerInGame.size(), 3u) << c.name;
    Clear();
  }
}

TEST_F(LiengLogicTest, TheFacadeSendsTheThreeRequestsAndNeverARaiseOfNothing) {
  // Request codes are numbered apart from server codes: here "4a" is a raise, "4b" a follow and
  // "4c" a fold, while from the server "4a" is the deal and "4b" the raise.
  Lieng::API::APILiengGame::Raise(5000);
  Lieng::API::APILiengGame::Follow();
  Lieng::API::APILiengGame::Fold();
  // Zero and negative raises send nothing, so the six calls leave four requests.
  Lieng::API::APILiengGame::Raise(0);
  Lieng::API::APILiengGame::Raise(-400);
  // 2^40 is beyond the 32-bit parameter. It is clamped to 2147483647, where plain truncation would
  // send 0.
  Lieng::API::APILiengGame::Raise(std::int64_t{1} << 40);
  ASSERT_EQ(socket->Commands(), (std::vector<std::string>{"4a", "4b", "4c", "4a"}));
  const auto* raise = std::get_if<Realtime::ExtensionRequest>(&socket->requests[0]);
  ASSERT_NE(raise, nullptr);
  EXPECT_EQ(raise->params.GetInt("b").ValueOr(0), 5000);
  EXPECT_EQ(raise->params.Size(), 1u);
  const auto* big = std::get_if<Realtime::ExtensionRequest>(&socket->requests[3]);
  EXPECT_EQ(big->params.GetInt("b").ValueOr(0), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(std::get_if<Realtime::ExtensionRequest>(&socket->requests[1])->params.Size(), 0u);
  EXPECT_EQ(Lieng::API::APILiengGame::GetLiengGameplay(), &logic);
  auto kind = Lieng::API::APILiengGame::CardsResolver(kHand);
  ASSERT_TRUE(kind);
  EXPECT_EQ(kind->type, Lieng::Utils::LiengType::Sap);
}

TEST_F(LiengLogicTest, EventsBeforeTheHubStartsWaitAndComeInOrder) {
  // With the client not listening, the logic queues its events, so the seating and the deal
  // release nothing yet.
  logic.SetIsClientListening(false);
  SeatThree();
  Send<lpb::PB_Lieng_DealCards>("4a", "cards: '" + CardText(kHand) + "' nextPosition: 1");
  EXPECT_TRUE(views.empty());
  // An empty subscription replaces the fixture's own, which leaves the hub to take the events.
  subscription = Engine::Subscription();
  int restarts = 0, deals = 0, turns = 0;
  std::vector<std::string> order;
  auto& hub = Lieng::LiengGameObserver::Instance();
  auto a = hub.onReStart.Subscribe([&](const auto&) { order.push_back("restart"); ++restarts; });
  auto b = hub.onDealCard.Subscribe([&](const auto&) { order.push_back("deal"); ++deals; });
  auto c = hub.onCountDown.Subscribe([&](const auto&) { order.push_back("turn"); ++turns; });
  hub.StartGame();
  hub.StartGame();  // a second start listens once
  for (int i = 0; i < 10; ++i) engine.Frame(1.0 / 60);
  // The exact list checks two things: the queue keeps its order, and the second StartGame adds no
  // listener, which would double the entries.
  EXPECT_EQ(order, (std::vector<std::string>{"restart", "deal", "turn"}));
  // The hub is a single shared instance, so it is ended here and does not stay started for the
  // next test.
  hub.EndGame();
}

}  // namespace
}  // namespace Orvane::Testing
