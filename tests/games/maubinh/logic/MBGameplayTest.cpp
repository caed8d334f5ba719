/*
 * Drives the Mau Binh game logic from both sides. Calls on the API go out and are read back from
 * the recording socket, while fake server messages come in and are judged by the view events,
 * seats and log lines they leave behind. A seat message releases a restart view of its own, so
 * tests that count views seat the players first and then clear. The last part puts the hub behind
 * the same logic: events are held until the hub starts, then reach its typed events in the order
 * they were sent.
 */
#include <gtest/gtest.h>

#include "games/maubinh/logic/APIMBGame.h"
#include "games/maubinh/logic/MBGameObserver.h"
#include "games/maubinh/logic/MBLogicFixture.h"

namespace Orvane::Testing {
namespace {

using MB::API::APIMBGame;
using namespace MB::Datagram;

// --- requests ---------------------------------------------------------------------------

TEST_F(MBLogicTest, RequestsCarryTheirCodeAndCardsToTheJoinedRoom) {
  const CardList hand = Thirteen();
  // Each case pairs a call with the command it must send. The optional separates a request that
  // carries cards from one that must have no parameter keys.
  struct Case {
    const char* name;
    std::function<void()> act;
    const char* cmd;
    std::optional<std::string> cards;  // none: no parameters at all
  };
  const Case cases[] = {
      {"finished arrangement", [&] { APIMBGame::SortDone(hand); }, "6a", CardText(hand)},
      {"reopen", [] { APIMBGame::SortUnDone(); }, "6b", std::nullopt},
      {"announce", [&] { APIMBGame::Anounce({hand[2], hand[0]}); }, "6c", CardText({hand[2], hand[0]})},
      {"ready", [] { APIMBGame::Ready(); }, "ry", std::nullopt},
      {"ready withdrawn", [] { APIMBGame::CancelReady(); }, "uy", std::nullopt},
  };
  for (const Case& c : cases) {
    // The socket keeps what earlier cases sent, so it is emptied before the call; otherwise the
    // count of one would fail from the second case on, and index 0 would still be the first
    // request.
    socket->requests.clear();
    c.act();
    ASSERT_EQ(socket->requests.size(), 1u) << c.name;
    const auto& request = std::get<Realtime::ExtensionRequest>(socket->requests[0]);
    EXPECT_EQ(request.cmd, c.cmd) << c.name;
    EXPECT_EQ(request.roomId, kRoom) << c.name;
    if (c.cards) {
      // A missing text reads as "?", which cannot equal the expected cards, so a request without
      // its cards fails here.
      EXPECT_EQ(request.params.GetText("").ValueOr("?"), *c.cards) << c.name;
    } else {
      EXPECT_TRUE(request.params.Keys().empty()) << c.name;
    }
  }
  // Sending alone releases no view event; the screen changes when a server message comes in.
  EXPECT_TRUE(views.empty());
}

// --- the game -------------------------------------------------------------------------------

TEST_F(MBLogicTest, ADealKeepsTheServersOrderAndRefusesAnythingButThirteen) {
  SeatFour();
  // Seating sends a restart, which leaves a view event behind. Clearing it lets the checks below
  // start from nothing.
  Clear();
  const CardList hand = Thirteen(20);
  SendText("6a", CardText(hand));
  ASSERT_EQ(Of<ResponseDealCardMB>().size(), 1u);
  EXPECT_EQ(Of<ResponseDealCardMB>()[0]->cardDeal, hand);
  EXPECT_EQ(commands.back(), "6a");

  // A deal without any text is still delivered, with an empty card list. This differs from a text
  // that is present but wrong, which is dropped further down.
  Clear();
  SendRaw("6a", {});  // no text: an empty deal
  ASSERT_EQ(Of<ResponseDealCardMB>().size(), 1u);
  EXPECT_TRUE(Of<ResponseDealCardMB>()[0]->cardDeal.empty());

  Clear();
  struct Bad {
    const char* name;
    std::string text;
  };
  // The text holds one character per card, so the first 12 characters are twelve cards, and adding
  // thirteen[0] makes thirteen cards with the first one repeated.
  const std::string thirteen = CardText(hand);
  const Bad bad[] = {
      {"twelve cards", thirteen.substr(0, 12)},
      {"an unknown character", thirteen.substr(0, 12) + "~"},
      {"a card twice", thirteen.substr(0, 12) + thirteen[0]},
  };
  // The three bad texts are sent without clearing in between: no view may come out of the lot, and
  // the log must hold one line for each, three in total.
  for (const Bad& b : bad) SendText("6a", b.text);
  EXPECT_TRUE(views.empty());
  EXPECT_EQ(LogCount("Mau Binh 6a"), 3);
}

// Both commands carry a seat as a byte and end in the same view event. The command decides the
// flag: 6c reports the seat as done, 6b as not done.
TEST_F(MBLogicTest, ArrangementStatusNamesTheSeatAndWhetherItIsDone) {
  SeatFour();
  Clear();
  SendByte("6c", 2);
  SendByte("6b", 3);
  ASSERT_EQ(Of<ResponseSortCardMB>().size(), 2u);
  EXPECT_EQ(Of<ResponseSortCardMB>()[0]->position, 2);
  EXPECT_TRUE(Of<ResponseSortCardMB>()[0]->isDone);
  EXPECT_EQ(Of<ResponseSortCardMB>()[1]->position, 3);
  EXPECT_FALSE(Of<ResponseSortCardMB>()[1]->isDone);

  Clear();
  SendByte("6c", 9);          // outside the table
  SendText("6c", "2");        // a text, not a byte
  SendRaw("6b", {});          // nothing at all
  EXPECT_TRUE(views.empty());
}

TEST_F(MBLogicTest, AResultBecomesTheSettlementModelAndAShortRevealedHandIsLeftOut) {
  SeatFour();
  Clear();
  // The two hands start at different offsets, so a mix-up between the players would show in the
  // card lists.
  const CardList a = Thirteen(0), b = Thirteen(13);
  // The settlement is written as protobuf text. Seat 2 gets twelve of its thirteen cards, yet it
  // is also named under binhlung, so the test can tell dropping a revealed hand from dropping the
  // seat's score.
  const std::string text = "players { position: 0 onHandCards: '" + CardText(a) + "' } " +
                           "players { position: 1 onHandCards: '" + CardText(b) + "' } " +
                           "players { position: 2 onHandCards: '" + CardText(b).substr(0, 12) + "' } " +
                           "maubinh { position: 3 chiCount: 6 } binhlung { position: 2 chiCount: -3 } " +
                           "chi1 { winnerPosition: 0 loserPosition: 1 chiCount: 1 } " +
                           "chi2 { winnerPosition: 1 loserPosition: 0 chiCount: 2 } " +
                           "chi3 { winnerPosition: 0 loserPosition: 1 chiCount: 1 } " +
                           "sapHo { winnerPosition: 0 loserPosition: 1 chiCount: 6 } " +
                           "sapLang { position: 0 chiCount: 12 } chiAt { position: 1 chiCount: -1 }";
  SendEmptyKey<mbpb::PB_MauBinh_Result>("6d", text);
  ASSERT_EQ(Of<ResponseResultMB>().size(), 1u);
  const auto& r = *Of<ResponseResultMB>()[0]->result;
  // The short hand leaves no gap in the list: two of the three players remain, and the rest of the
  // settlement is still read. A fatal assert guards the indexing below.
  ASSERT_EQ(r.player.size(), 2u) << "the twelve-card hand is left out";
  EXPECT_EQ(r.player[0]->position, 0);
  EXPECT_EQ(r.player[0]->cardsList, a);
  EXPECT_EQ(r.player[1]->cardsList, b);
  // A one-seat entry compares as position, then count: seat 3 with 6 chi. The sign is kept, as the
  // -3 of seat 2 shows on the next line.
  EXPECT_EQ(r.mauBinh, (std::vector<MB::Models::MBBranch1>{{3, 6}}));
  EXPECT_EQ(r.binhLung, (std::vector<MB::Models::MBBranch1>{{2, -3}}));
  EXPECT_EQ(r.chi1, (std::vector<MB::Models::MBBranch2>{{0, 1, 1}}));
  // Two-seat entries compare as winner, loser, count. In this row seat 1 beats seat 0, the reverse
  // of chi1 and chi3, so swapped fields or swapped rows would be noticed.
  EXPECT_EQ(r.chi2, (std::vector<MB::Models::MBBranch2>{{1, 0, 2}}));
  EXPECT_EQ(r.chi3, (std::vector<MB::Models::MBBranch2>{{0, 1, 1}}));
  EXPECT_EQ(r.sapHo, (std::vector<MB::Models::MBBranch2>{{0, 1, 6}}));
  // This entry may be absent, unlike the lists around it, so it is checked before it is
  // dereferenced.
  ASSERT_TRUE(r.sapLang);
  EXPECT_EQ(*r.sapLang, (MB::Models::MBBranch1{0, 12}));
  EXPECT_EQ(r.chiAt, (std::vector<MB::Models::MBBranch1>{{1, -1}}));
  EXPECT_EQ(LogCount("not thirteen cards"), 1);

  Clear();
  // The event is still released with a null result, so a listener must test the pointer before
  // reading the settlement.
  SendRaw("6d", {});  // no settlement: the arranging still closes
  ASSERT_EQ(Of<ResponseResultMB>().size(), 1u);
  EXPECT_EQ(Of<ResponseResultMB>()[0]->result, nullptr);

  Clear();
  Realtime::KvObject broken;
  // Each of these bytes has its continuation bit set, so the first protobuf tag never ends and
  // parsing must fail.
  broken.PutByteArray("", Realtime::KvBytes{0xFF, 0xFF, 0xFF});
  SendRaw("6d", std::move(broken));
  EXPECT_TRUE(views.empty()) << "unreadable bytes are dropped";
}

// Walks the flag through its changes: a deal sets it, the end message or a restart clears it, and
// a room state sets or clears it by the state number it carries.
TEST_F(MBLogicTest, AGameIsInPlayFromTheDealToTheEndOrTheNextRestart) {
  SeatFour();
  EXPECT_FALSE(logic.GameInPlay());
  SendText("6a", CardText(Thirteen()));
  EXPECT_TRUE(logic.GameInPlay());
  SendRaw("6e", {});
  EXPECT_EQ(Of<ResponseEndMB>().size(), 1u);
  EXPECT_FALSE(logic.GameInPlay());
  SendText("6a", CardText(Thirteen()));
  // The second deal has put the game in play again and no end message follows, so the restart
  // alone has to clear the flag.
  SeatFour();
  EXPECT_FALSE(logic.GameInPlay());
  SendEmptyKey<mbpb::PB_MauBinh_RoomState>("60", "state: 3 " + Seats("positions", {0, 1}));
  EXPECT_TRUE(logic.GameInPlay()) << "a game being arranged";
  SendEmptyKey<mbpb::PB_MauBinh_RoomState>("60", "state: 4 " + Seats("positions", {0, 1}));
  EXPECT_FALSE(logic.GameInPlay()) << "a settled game";
}

// --- room state ---------------------------------------------------------------------------------

TEST_F(MBLogicTest, RoomStatesByTableState) {
  const CardList hand = Thirteen(26);
  // The fields after the text are the expectations: which of the two view events comes out, the
  // clock, the number of own cards and the number of seated players. A countDown of -1 stands for
  // a message without a clock.
  struct Case {
    const char* name;
    std::string text;
    bool restart;
    bool roomState;
    std::int32_t countDown;
    std::size_t own;
    std::size_t seats;
  };
  const std::string seats = Seats("positions", {0, 2});
  const Case cases[] = {
      {"starting", "state: 0 roomData { roomStakes: 100 } " + seats, true, false, -1, 0, 2},
      {"waiting", "state: 1 roomData { roomStakes: 100 } " + seats, true, false, -1, 0, 2},
      {"restarting", "state: 5 roomData { roomStakes: 100 } " + seats, true, false, -1, 0, 2},
      {"arranging, 25 s left", "state: 3 roomData { roomStakes: 100 } countdown: 25 onHandCards: '" + CardText(hand) + "' " + seats,
       false, true, 25, 13, 2},
      {"arranging, no clock", "state: 3 roomData { roomStakes: 100 } " + seats, false, true, -1, 0, 2},
      {"clock at zero", "state: 3 roomData { roomStakes: 100 } countdown: 0 " + seats, false, true, 0, 0, 2},
      {"settled without a result", "state: 4 roomData { roomStakes: 100 } " + seats, false, true, -1, 0, 2},
      {"state 2", "state: 2 roomData { roomStakes: 100 } " + seats, false, false, -1, 0, 0},
      {"state 6", "state: 6 roomData { roomStakes: 100 } " + seats, false, false, -1, 0, 0},
      {"no state", "roomData { roomStakes: 100 } " + seats, false, false, -1, 0, 0},
  };
  for (const Case& c : cases) {
    // One logic object serves all the cases. Without this reset, the two seats and the stake of
    // 100 from an earlier case would remain and hide what the current message did.
    logic.ListPlayerInGame.clear();
    logic.SetBetAmount(0);
    Clear();
    SendEmptyKey<mbpb::PB_MauBinh_RoomState>("60", c.text);
    // The stake is taken even from states 2 and 6 and from a message with no state, although those
    // seat nobody and release neither view event.
    EXPECT_EQ(logic.betAmount(), 100) << c.name;
    EXPECT_EQ(Of<ResponseRestartGameMB>().size(), c.restart ? 1u : 0u) << c.name;
    ASSERT_EQ(Of<ResponseRoomStateGameMB>().size(), c.roomState ? 1u : 0u) << c.name;
    EXPECT_EQ(logic.ListPlayerInGame.size(), c.seats) << c.name;
    if (!c.roomState) continue;
    const auto* state = Of<ResponseRoomStateGameMB>()[0];
    // A clock of 0 stays 0 while an absent one gives -1, so expired and unknown remain distinct.
    EXPECT_EQ(state->countDown, c.countDown) << c.name;
    EXPECT_EQ(state->cardOnHands.size(), c.own) << c.name;
    // Here the result is an empty object, not null, in contrast to a 6d message without a
    // settlement.
    ASSERT_NE(state->result, nullptr) << c.name;
    EXPECT_TRUE(state->result->Empty()) << c.name;
  }
}

// A faulty message is refused as a whole. In the first case seat 0 is valid and only seat 7 is
// not, yet the four players seated before must remain rather than shrink to one.
TEST_F(MBLogicTest, ABrokenRoomStateChangesNothing) {
  SeatFour();
  Clear();
  struct Bad {
    const char* name;
    std::string text;
  };
  const Bad bad[] = {
      {"a seat outside the table", "state: 3 " + Seats("positions", {0, 7})},
      {"two players on one seat", "state: 1 " + Seats("positions", {1, 1})},
      {"an own hand of five", "state: 3 onHandCards: '" + CardText(Thirteen()).substr(0, 5) + "' " + Seats("positions", {0})},
  };
  for (const Bad& b : bad) SendEmptyKey<mbpb::PB_MauBinh_RoomState>("60", b.text);
  SendRaw("60", {});  // no payload
  EXPECT_TRUE(views.empty());
  EXPECT_EQ(logic.ListPlayerInGame.size(), 4u);
}

// --- seats ------------------------------------------------------------------------------------------

TEST_F(MBLogicTest, SeatsFollowEntersExitsAndRestarts) {
  SeatFour();
  EXPECT_EQ(logic.GetIndexMainPlayer(), 0);
  const auto& before = logic.listPlayerInGame();
  EXPECT_EQ(before.size(), 4u);
  Send<ingame::PBPlayerExit>("pe", "position: 2");
  EXPECT_EQ(logic.ListPlayerInGame.size(), 3u);
  EXPECT_EQ(logic.GetPlayerWithPosition(2), nullptr);
  Send<ingame::PBPlayerExit>("pe", "position: 2");  // nobody there: nothing removed
  EXPECT_EQ(logic.ListPlayerInGame.size(), 3u);
  Send<ingame::PBNewPlayer>("1", "position { position: 2 userId: 555 username: 'new' }");
  ASSERT_NE(logic.GetPlayerWithPosition(2), nullptr);
  EXPECT_EQ(logic.GetPlayerWithPosition(2)->id, 555);
  EXPECT_EQ(logic.GetPlayerNotMain().size(), 3u);
  // The seats are sent as 3 then 1 and must come back sorted. Neither is the own user's, so the
  // main player index falls to -1.
  Send<ingame::PBRestartGame>("6f", Seats("positions", {3, 1}));
  EXPECT_EQ(logic.GetIndexMainPlayer(), -1) << "the own user watches";
  EXPECT_EQ(logic.ListPlayerInGame[0]->position, 1) << "sorted by seat";
  EXPECT_FALSE(logic.IsMainPlayerInGame());
  EXPECT_EQ(logic.MainPlayerWatch()->position, -1);
  // Five seat messages were sent: the first seating, two exits, one enter and the last restart.
  // Each released a restart view, even the exit from the empty seat.
  EXPECT_EQ(Of<ResponseRestartGameMB>().size(), 5u);
}

TEST_F(MBLogicTest, AMessageForAnotherRoomIsDropped) {
  auto response = ServerEventRaw("6e", {}, kRoom + 1);
  // The event goes to the logic directly, and a frame is then run so that anything wrongly queued
  // would have been released before the check.
  logic.ProcessEvents(response.Type(), response);
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(views.empty());
  EXPECT_EQ(LogCount("not the joined room"), 1);
}

// Asking for the turn gives a plain false, but setting it or calling the card helpers throws, so
// shared table code must not call those for this game.
TEST_F(MBLogicTest, TurnsAndSuggestionsAreNotPartOfTheGame) {
  EXPECT_FALSE(logic.IsMainTurn());
  EXPECT_THROW(logic.SetIsMainTurn(true), std::logic_error);
  EXPECT_THROW(logic.IsUncategoryCards({}), std::logic_error);
  EXPECT_THROW(logic.GetSuggestCard({}, {}, {}), std::logic_error);
}

// --- the hub -----------------------------------------------------------------------------------------

class MBHubTest : public MBLogicTest {};

TEST_F(MBHubTest, QueuedEventsReachTheirTypedEventsInOrderOnceTheHubStarts) {
  // Replaces the fixture's own subscription with an empty one, leaving the listening to the hub.
  subscription = Engine::Subscription();
  logic.EnterGameplay();  // delivery held, as when the table scene begins
  for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60);
  SeatFour();
  SendText("6a", CardText(Thirteen()));
  SendByte("6c", 1);
  SendRaw("6d", {});
  SendRaw("6e", {});
  auto& hub = MB::MBGameObserver::Instance();
  std::vector<std::string> seen;
  // Declared after seen, so these handles are destroyed before the vector their callbacks write
  // to.
  std::vector<Engine::Subscription> subs;
  subs.emplace_back(hub.onReStart.Subscribe([&](const auto&) { seen.push_back("restart"); }));
  subs.emplace_back(hub.onDealCard.Subscribe([&](const auto&) { seen.push_back("deal"); }));
  subs.emplace_back(hub.onSort.Subscribe([&](const auto&) { seen.push_back("sort"); }));
  subs.emplace_back(hub.onResult.Subscribe([&](const auto&) { seen.push_back("result"); }));
  subs.emplace_back(hub.onEndMB.Subscribe([&](const auto&) { seen.push_back("end"); }));
  // The handlers are attached before the start because the first held event is delivered during
  // this call; a later subscriber would miss the restart.
  hub.StartGame();
  hub.StartGame();  // a second start listens once
  EXPECT_EQ(seen, std::vector<std::string>{"restart"}) << "the first inside the start";
  // The other four events come out as frames run. Had the second start added another listener,
  // labels would appear twice in this list.
  for (int i = 0; i < 10; ++i) engine.Frame(1.0 / 60);
  EXPECT_EQ(seen, (std::vector<std::string>{"restart", "deal", "sort", "result", "end"}));
  // The hub is reached through a shared instance that outlives this test, so it is ended here
  // rather than left listening.
  hub.EndGame();
  SendRaw("6e", {});
  EXPECT_EQ(seen.size(), 5u) << "nothing after the end";
  EXPECT_FALSE(hub.Dispatch(nullptr));
}

}  // namespace
}  // namespace Orvane::Testing
