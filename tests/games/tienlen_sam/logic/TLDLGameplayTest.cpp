/*
 * Exercises the Tien Len table logic through outgoing requests, fake server messages and the hub
 * that passes its records to listeners. A server message is checked whole, applied to the state
 * (seats, current player, challenge, stake) and then released as records that collect in views,
 * with the next turn ahead of the play or pass that caused it. Plays and passes need seats and a
 * deal first, so most tests begin with Deal and then Clear what it released. One parameterised
 * suite covers how a room state is turned back into the owner of the cards on the table.
 */
#include <gtest/gtest.h>

#include "games/tienlen_sam/logic/APITldlGame.h"
#include "games/tienlen_sam/logic/TLDLGameObserver.h"
#include "game/zone.pb.h"
#include "games/tienlen_sam/logic/TLDLLogicFixture.h"

namespace Orvane::Testing {
namespace {

using namespace TLDL::Datagram;
using TLDL::API::APITldlGame;

// ---- requests and rules facade ---------------------------------------------------

TEST_F(TLDLLogicTest, ThrowAndGiveUpSendTheirCommandsToTheJoinedRoom) {
  // Passed as 2, 3, K, which is sorted neither upwards nor downwards, so the text check below
  // proves that the request keeps the caller's order.
  APITldlGame::ThrowCards({&Card::HEARTS_2, &Card::SPADES_3, &Card::CLUBS_K});
  APITldlGame::GiveUp();
  ASSERT_EQ(socket->requests.size(), 2u);
  const auto& tc = std::get<Realtime::ExtensionRequest>(socket->requests[0]);
  EXPECT_EQ(tc.cmd, "tc");
  EXPECT_EQ(tc.roomId, kRoom);
  EXPECT_EQ(tc.params.GetText("c").ValueOr(""), CardText({&Card::HEARTS_2, &Card::SPADES_3, &Card::CLUBS_K}));
  const auto& gu = std::get<Realtime::ExtensionRequest>(socket->requests[1]);
  EXPECT_EQ(gu.cmd, "gu");
  EXPECT_EQ(gu.roomId, kRoom);
  EXPECT_TRUE(gu.params.Keys().empty());
  EXPECT_TRUE(views.empty());  // nothing changes before the server answers
}

// Asks only whether a play belongs to the group that four consecutive pairs may chop; the outcome
// of an actual comparison is not tested here.
TEST_F(TLDLLogicTest, OnlyTheStrongPlaysCanBeChoppedByFourPairs) {
  struct Case {
    const char* name;
    CardList cards;
    bool choppable;
  };
  // Rank and shape both matter. A pair of 2s qualifies and a pair of 3s does not; three
  // consecutive pairs qualify and a plain triple does not.
  const Case cases[] = {
      {"single 2", {&Card::SPADES_2}, true},
      {"pair of 2s", {&Card::SPADES_2, &Card::HEARTS_2}, true},
      {"four of a kind", {&Card::SPADES_7, &Card::CLUBS_7, &Card::DIAMONDS_7, &Card::HEARTS_7}, true},
      {"three pairs", {&Card::SPADES_3, &Card::CLUBS_3, &Card::SPADES_4, &Card::CLUBS_4, &Card::SPADES_5, &Card::CLUBS_5}, true},
      {"four pairs",
       {&Card::SPADES_3, &Card::CLUBS_3, &Card::SPADES_4, &Card::CLUBS_4, &Card::SPADES_5, &Card::CLUBS_5,
        &Card::SPADES_6, &Card::CLUBS_6},
       true},
      {"single 3", {&Card::SPADES_3}, false},
      {"pair of 3s", {&Card::SPADES_3, &Card::CLUBS_3}, false},
      {"triple", {&Card::SPADES_9, &Card::CLUBS_9, &Card::HEARTS_9}, false},
      {"straight", {&Card::SPADES_3, &Card::CLUBS_4, &Card::SPADES_5}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(APITldlGame::IsChallengeForFourStraightCouple(c.cards), c.choppable) << c.name;
  EXPECT_TRUE(APITldlGame::IsFourStraightCoupleInHand(ThirteenCards()));
  // Suits break ties here: the 2 of hearts beats the 2 of spades and not the other way round. The
  // Sam rules ignore suits, so the two comparators cannot be swapped.
  EXPECT_TRUE(APITldlGame::CardsOutComparator({&Card::HEARTS_2}, {&Card::SPADES_2}));
  EXPECT_FALSE(APITldlGame::CardsOutComparator({&Card::SPADES_2}, {&Card::HEARTS_2}));
  // Neither the 3 nor the 4 can answer a single 2, so the hand has to fold.
  EXPECT_TRUE(APITldlGame::IsFold({&Card::SPADES_3, &Card::CLUBS_4}, {&Card::HEARTS_2}));
}

// ---- the hand in play ------------------------------------------------------------------

TEST_F(TLDLLogicTest, DealSortsTheHandThenNamesTheFirstPlayer) {
  // The second argument is the seat named as next in the deal message. Here the deal and the first
  // turn arrive together, without a phase between them as in Sam.
  Deal(ThirteenCards(), 2);
  ASSERT_EQ(commands.size(), 3u);  // restart, deal, turn
  auto deals = Of<ResponseDealCardGameTLMN>();
  ASSERT_EQ(deals.size(), 1u);
  EXPECT_EQ(deals[0]->cards.front(), &Card::SPADES_3);
  EXPECT_EQ(deals[0]->cards.back(), &Card::HEARTS_2);
  EXPECT_TRUE(deals[0]->finished.empty());
  // The turn is the last record, so the cards are known to the view before a player is asked to
  // act.
  EXPECT_NE(dynamic_cast<ResponseCountDownGameTLMN*>(views.back().get()), nullptr);
  EXPECT_EQ(logic.CurrentPlayer->position, 2);
  // Seat 2 leads and the user sits on seat 0, so the hand is in play without being his turn.
  EXPECT_FALSE(logic.IsMainTurn());
  EXPECT_TRUE(logic.HandInPlay());

  Clear();
  SeatFour();
  // The same deal without nextPosition. The missing field must not be read as seat 0, which is a
  // real seat: the deal is reported and no turn record follows.
  Send<tlmn::PB_TLMN_DealCards>("0d", "cards: '" + CardText(ThirteenCards()) + "'");
  EXPECT_EQ(Of<ResponseDealCardGameTLMN>().size(), 1u);
  EXPECT_TRUE(Of<ResponseCountDownGameTLMN>().empty());
}

// The turn record comes first, so a listener that handles the play can already rely on the new
// current player.
TEST_F(TLDLLogicTest, APlayAnnouncesTheNextTurnBeforeThePlay) {
  Deal(ThirteenCards(), 1);
  Clear();
  // The two 9s are sent hearts first and come out spades first, since played cards are sorted. The
  // newRound flag rides on a play here, and it must not wipe the cards that were just put down.
  Send<tlmn::PB_TLMN_ThrowCards>("0t", "throwCards: '" + CardText({&Card::HEARTS_9, &Card::SPADES_9}) +
                                           "' throwPosition: 1 newRound: true nextPosition: 0");
  ASSERT_EQ(views.size(), 2u);
  EXPECT_EQ(dynamic_cast<ResponseCountDownGameTLMN*>(views[0].get())->nextPosition, 0);
  auto* play = dynamic_cast<ResponseThrowCardGameTLMN*>(views[1].get());
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->cards, (CardList{&Card::SPADES_9, &Card::HEARTS_9}));
  EXPECT_EQ(logic.Challenge(), play->cards);  // kept even when the play opens a round
  EXPECT_EQ(logic.ChallengePosition(), 1);
  EXPECT_TRUE(logic.IsMainTurn());

  Clear();
  // Without a next position the turn does not move: seat 0 played and remains current, so
  // IsMainTurn is still true.
  Send<tlmn::PB_TLMN_ThrowCards>("0t", "throwCards: '" + CardText({&Card::HEARTS_K}) + "' throwPosition: 0");
  ASSERT_EQ(views.size(), 1u);  // no next seat: only the play
  EXPECT_TRUE(logic.IsMainTurn());
}

// Checks the moment of the change and not just the result: the state must already be updated when
// the first record goes out.
TEST_F(TLDLLogicTest, APassThatClosesTheRoundClearsTheTableBeforeTheTurn) {
  Deal(ThirteenCards(), 1);
  Send<tlmn::PB_TLMN_ThrowCards>("0t", "throwCards: '" + CardText({&Card::HEARTS_9}) + "' throwPosition: 1 nextPosition: 2");
  Clear();
  // Records how many cards lie on the table while each event is being raised. If the table were
  // cleared after the turn record, the list would read {1, 0} instead of {0, 0}.
  std::vector<std::size_t> challengeSizeAtEvent;
  auto watch = Core::Model::ServerEventDispatcher::onGameEvent.Subscribe(
      [&](const std::string&, const std::shared_ptr<Core::Model::DataModel>&) {
        challengeSizeAtEvent.push_back(logic.Challenge().size());
      });
  Send<tlmn::PB_TLMN_GiveUp>("0g", "giveUpPosition: 2 newRound: true nextPosition: 1");
  ASSERT_EQ(views.size(), 2u);
  EXPECT_EQ(challengeSizeAtEvent, (std::vector<std::size_t>{0, 0}));
  // With the table cleared nobody owns the cards to beat, which is stored as -1 because 0 is a
  // valid seat.
  EXPECT_EQ(logic.ChallengePosition(), -1);
  EXPECT_TRUE(logic.isNewRound);
  auto* pass = dynamic_cast<ResponseGaveupGameTLMN*>(views[1].get());
  ASSERT_NE(pass, nullptr);
  EXPECT_EQ(pass->giveUpPosition, 2);
  EXPECT_TRUE(pass->newRound);
}

TEST_F(TLDLLogicTest, TheLastPlayCarriesTheFinalHandsAndEndsTheHand) {
  Deal(ThirteenCards(), 1);
  Clear();
  // Two separate lists travel with this play: finishedHands names the one seat that has just
  // finished, while finish holds the final result for the table. They must land in separate
  // fields, with sizes 1 and 2.
  Send<tlmn::PB_TLMN_ThrowCards>("0t", "throwCards: '" + CardText({&Card::HEARTS_9}) +
                                           "' throwPosition: 1 finishedHands { position: 1 rank: 1 } "
                                           "finish { hands { position: 0 rank: 4 cards: '" +
                                           CardText({&Card::HEARTS_2, &Card::SPADES_3}) + "' } hands { position: 1 rank: 1 } }");
  auto plays = Of<ResponseThrowCardGameTLMN>();
  ASSERT_EQ(plays.size(), 1u);
  ASSERT_EQ(plays[0]->finishedHand.size(), 1u);
  ASSERT_EQ(plays[0]->finished.size(), 2u);
  // Seat 0 sends 2 then 3 and the record holds 3 then 2. Seat 1 sends no cards, and its list is
  // absent rather than empty, so the view can tell that nothing was sent for it.
  EXPECT_EQ(*plays[0]->finished[0]->cardsList, (CardList{&Card::SPADES_3, &Card::HEARTS_2}));
  EXPECT_FALSE(plays[0]->finished[1]->cardsList.has_value());
  EXPECT_FALSE(logic.HandInPlay());

  Clear();
  Send<tlmn::PB_TLMN_Finish>("0f", "");  // carries nothing the table shows
  EXPECT_TRUE(views.empty());
}

// ---- seats ---------------------------------------------------------------------------------

TEST_F(TLDLLogicTest, SeatMessagesKeepOnePlayerPerSeatAndAlwaysRebuildTheTable) {
  SeatFour();
  Clear();
  // Seat 2 is already held by id kMe + 2, so the newcomer 555 does not displace him and the count
  // stays at four.
  Send<ingame::PBNewPlayer>("1", "position { position: 2 userId: 555 }");
  EXPECT_EQ(logic.ListPlayerInGame.size(), 4u);
  EXPECT_EQ(logic.GetPlayerWithPosition(2)->id, kMe + 2);
  Send<ingame::PBPlayerExit>("pe", "position: 3");
  // The second exit names a seat that is already empty. It removes nobody, yet it still causes a
  // rebuild.
  Send<ingame::PBPlayerExit>("pe", "position: 3");
  EXPECT_EQ(logic.ListPlayerInGame.size(), 3u);
  Send<ingame::PBNewPlayer>("1", "position { position: 3 userId: 777 }");
  EXPECT_EQ(logic.GetPlayerWithPosition(3)->id, 777);
  // Two arrivals and two exits give four restart records, although only one of each changed the
  // seats.
  EXPECT_EQ(Of<ResponseRestartGameTLMN>().size(), 4u);
  EXPECT_EQ(logic.GetIndexMainPlayer(), 0);
  EXPECT_EQ(logic.GetPlayerNotMain().size(), 3u);
}

// ---- room state ---------------------------------------------------------------------------------

struct RoomStateCase {
  const char* name;
  // per seat 0..3: giveUp, rank
  std::vector<std::pair<bool, int>> hands;
  // A case without a countdown also changes how the hands are ordered, since the sorting happens
  // only when a turn is running.
  int current;  // -1: no countdown
  int expectedThrower;
};

// Joins the logic fixture with a test parameter, so each case gets a fresh logic while Send, Of
// and the seat helpers remain available.
class TLDLRoomStateTest : public TLDLLogicTest, public ::testing::WithParamInterface<RoomStateCase> {};

TEST_P(TLDLRoomStateTest, TheCardsToBeatCameFromTheLastPlayerStillInTheRoundBeforeTheTurn) {
  const RoomStateCase& c = GetParam();
  std::string text = "state: 3 roomData { roomStakes: 500 } lastThrownCards: '" + CardText({&Card::HEARTS_9, &Card::SPADES_9}) + "'";
  // Players in reverse seat order: the rebuild sorts them when a turn runs.
  for (int s = static_cast<int>(c.hands.size()) - 1; s >= 0; --s)
    text += " players { position { position: " + std::to_string(s) + " userId: " + std::to_string(kMe + s) +
            " } cardNum: 5 giveUp: " + (c.hands[s].first ? "true" : "false") + " rank: " + std::to_string(c.hands[s].second) + " }";
  // Left out entirely for -1; sending a countdown for seat -1 would test a bad seat and not a
  // missing turn.
  if (c.current >= 0) text += " countdown { position: " + std::to_string(c.current) + " seconds: 7 }";
  Send<tlmn::PB_TLMN_RoomState>("0", text);
  auto states = Of<ResponseRoomStateGameTLMN>();
  ASSERT_EQ(states.size(), 1u);
  // The derived seat is stored twice, in the record for the view and in the logic for later plays,
  // and the two must agree.
  EXPECT_EQ(states[0]->positionThrowCard, c.expectedThrower);
  EXPECT_EQ(logic.ChallengePosition(), c.expectedThrower);
  EXPECT_EQ(logic.betAmount(), 500);
  // Cards already on the table keep the order of the message, hearts before spades, whereas the
  // cards of a new play are sorted.
  EXPECT_EQ(states[0]->lastThrownCards, (CardList{&Card::HEARTS_9, &Card::SPADES_9}));  // as they came
  const bool sorted = c.current >= 0;
  // The players were sent last seat first, so a front of 0 can only come from sorting and a front
  // of 3 shows the untouched list.
  EXPECT_EQ(states[0]->hands.front().getPosition(), sorted ? 0 : static_cast<int>(c.hands.size()) - 1);
  EXPECT_EQ(states[0]->countDownInfo.has_value(), sorted);
}

// The search goes back from the turn, wrapping from 0 to 3, and skips those who passed or already
// hold a rank. Turn 2 finds seat 1; turn 1 with seat 0 passed wraps to 3; turn 2 with seat 1
// ranked finds 0. If all others passed, or the current player has passed himself, the result is
// -1. Sam differs when one player is alone: there he gets his own seat.
INSTANTIATE_TEST_SUITE_P(
    Seats, TLDLRoomStateTest,
    ::testing::Values(RoomStateCase{"seat0Passed", {{true, 0}, {false, 0}, {false, 0}, {false, 0}}, 2, 1},
                      RoomStateCase{"wrapsToLast", {{true, 0}, {false, 0}, {false, 0}, {false, 0}}, 1, 3},
                      RoomStateCase{"aloneInRound", {{true, 0}, {false, 0}, {true, 0}, {true, 0}}, 1, -1},
                      RoomStateCase{"currentPassed", {{false, 0}, {true, 0}, {false, 0}, {false, 0}}, 1, -1},
                      RoomStateCase{"skipsFinished", {{false, 0}, {false, 1}, {false, 0}, {false, 0}}, 2, 0},
                      RoomStateCase{"noCountdown", {{false, 0}, {false, 0}, {false, 0}, {false, 0}}, -1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TLDLLogicTest, WaitingStatesOnlyReseatAndStrayStatesOnlyTakeTheStake) {
  // The pending seat 3 goes into its own list and is not counted among the players in the game, so
  // a waiting guest never takes part in the turn search.
  Send<tlmn::PB_TLMN_RoomState>("0", "state: 1 " + Seats("positions", {0, 2}) + Seats("pendingPositions", {3}));
  EXPECT_EQ(Of<ResponseRestartGameTLMN>().size(), 1u);
  EXPECT_EQ(logic.ListPlayerInGame.size(), 2u);
  EXPECT_EQ(logic.PendingPlayer.size(), 1u);
  // The stake depends on the state number, 200 and then 600, so the second pass cannot succeed on
  // the value left by the first.
  for (int state : {2, 6}) {
    Clear();
    Send<tlmn::PB_TLMN_RoomState>("0", "state: " + std::to_string(state) + " roomData { roomStakes: " +
                                           std::to_string(100 * state) + " }");
    EXPECT_TRUE(views.empty());
    EXPECT_EQ(logic.betAmount(), 100 * state);
  }
}

// ---- untrusted payloads ---------------------------------------------------------------------------

struct BadMessage {
  const char* name;
  const char* cmd;
  std::string text;
  const char* logged;
};

TEST_F(TLDLLogicTest, MalformedOrStrayMessagesAreLoggedAndDroppedWhole) {
  // One deal serves all the cases. That works only because a refused message leaves no trace; a
  // change that slipped through would disturb the cases after it.
  Deal(ThirteenCards(), 1);
  const std::string nine = CardText({&Card::HEARTS_9});
  // In badFinal the play is sound and just the final hand names seat 5, yet nothing of it may be
  // applied. In roomStateOwnCount the own seat claims 4 cards while the hand lists 1, and the two
  // have to match. The last case exceeds the thirteen cards of a full hand.
  const std::vector<BadMessage> cases = {
      {"unknownCard", "0t", "throwCards: '\x01' throwPosition: 1 nextPosition: 2", "unknown card character"},
      {"emptySeat", "0t", "throwCards: '" + nine + "' throwPosition: 3 nextPosition: 2", "which nobody holds"},
      {"seatOutside", "0g", "giveUpPosition: 9 nextPosition: 2", "which nobody holds"},
      {"turnToNobody", "0g", "giveUpPosition: 1 nextPosition: 7", "which nobody holds"},
      {"dealDuringHand", "0d", "cards: '" + CardText(ThirteenCards()) + "'", "a deal while a hand"},
      {"cardTwice", "0t", "throwCards: '" + nine + nine + "' throwPosition: 1", "names a card twice"},
      {"badFinal", "0t", "throwCards: '" + nine + "' throwPosition: 1 finish { hands { position: 5 } }", "final hand"},
      {"roomStateOwnCount", "0",
       "state: 3 players { position { position: 0 userId: 100 } cardNum: 4 } onHandCards: '" + nine + "'",
       "the own hand holds 1 cards"},
      {"roomStateTooMany", "0", "state: 3 players { position { position: 1 userId: 101 } cardNum: 14 }", "a hand of 14"},
  };
  // Seat 3 leaves so that its seat is empty.
  Send<ingame::PBPlayerExit>("pe", "position: 3");
  for (const BadMessage& c : cases) {
    Clear();
    // Copies the seat list, so a refused room state that had rebuilt the table would be noticed
    // even if no record was released.
    const auto before = logic.ListPlayerInGame;
    const auto current = logic.CurrentPlayer;
    const int lines = LogCount(c.logged);
    if (std::string(c.cmd) == "0t") Send<tlmn::PB_TLMN_ThrowCards>(c.cmd, c.text);
    if (std::string(c.cmd) == "0g") Send<tlmn::PB_TLMN_GiveUp>(c.cmd, c.text);
    if (std::string(c.cmd) == "0d") Send<tlmn::PB_TLMN_DealCards>(c.cmd, c.text);
    if (std::string(c.cmd) == "0") Send<tlmn::PB_TLMN_RoomState>(c.cmd, c.text);
    EXPECT_TRUE(views.empty()) << c.name;
    // Compared with the count before the send because several cases log the same text.
    EXPECT_EQ(LogCount(c.logged), lines + 1) << c.name;
    EXPECT_EQ(logic.ListPlayerInGame, before) << c.name;
    EXPECT_EQ(logic.CurrentPlayer, current) << c.name;
    // Nobody has played since the deal, so the table must still be empty after each refused
    // message.
    EXPECT_TRUE(logic.Challenge().empty()) << c.name;
  }
  // The table stays usable: a sound play goes through.
  Clear();
  // The same play with a valid seat and next position is accepted, which also shows that seat 1
  // kept its turn: a turn record and a play record come out.
  Send<tlmn::PB_TLMN_ThrowCards>("0t", "throwCards: '" + nine + "' throwPosition: 1 nextPosition: 2");
  EXPECT_EQ(views.size(), 2u);
}

TEST_F(TLDLLogicTest, AnotherRoomsMessageOrAPlayBeforeTheDealIsDropped) {
  // Seated but not dealt, so a well-formed pass from an occupied seat is refused only for want of
  // a running hand.
  SeatFour();
  Clear();
  Send<tlmn::PB_TLMN_GiveUp>("0g", "giveUpPosition: 1 nextPosition: 2");
  EXPECT_TRUE(views.empty());
  EXPECT_EQ(LogCount("a pass while no hand"), 1);
  Send<tlmn::PB_TLMN_DealCards>("0d", "cards: '" + CardText(ThirteenCards()) + "' nextPosition: 0", kRoom + 1);
  EXPECT_TRUE(views.empty());
  EXPECT_EQ(LogCount("not the joined room"), 1);
  auto noMessage = ServerEventRaw("0t", Realtime::KvObject{});
  logic.ProcessEvents(noMessage.Type(), noMessage);
  EXPECT_TRUE(views.empty());
  // The deal refused above, now with the right room. Had the first one started a hand, this one
  // would be dropped as a deal during a hand; instead it gives the deal and the turn.
  Send<tlmn::PB_TLMN_DealCards>("0d", "cards: '" + CardText(ThirteenCards()) + "' nextPosition: 0", kRoom);
  EXPECT_EQ(views.size(), 2u);
}

TEST_F(TLDLLogicTest, TheErrorReplyToASentPlayBecomesARefusalOtherErrorsAreNotTheTables) {
  Deal(ThirteenCards(), 0);
  ::game::message::protobuf::zone::PB_Error error;
  error.set_errormessage("no");
  auto reply = ServerEvent("er", error);
  Clear();
  logic.ProcessEvents(reply.Type(), reply);  // nothing was sent
  EXPECT_TRUE(views.empty());
  APITldlGame::ThrowCards({&Card::SPADES_3});
  // The error does not say which cards it concerns. They come from the pending throw stored when
  // the request was sent, and the refusal clears it.
  logic.ProcessEvents(reply.Type(), reply);
  auto refused = Of<ResponseThrowRefusedTLMN>();
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0]->cards, CardList{&Card::SPADES_3});
  EXPECT_EQ(refused[0]->message, "no");
  EXPECT_FALSE(logic.PendingThrow().has_value());
  // A play the server makes clears the pending one: a later error is not a refusal.
  APITldlGame::ThrowCards({&Card::SPADES_3});
  // The server reports the own play from seat 0, which settles the pending throw, so the error
  // after it belongs to something else and is not shown at the table.
  Send<tlmn::PB_TLMN_ThrowCards>("0t", "throwCards: '" + CardText({&Card::SPADES_3}) + "' throwPosition: 0 nextPosition: 1");
  Clear();
  logic.ProcessEvents(reply.Type(), reply);
  EXPECT_TRUE(views.empty());
}

// ---- event hub ------------------------------------------------------------------------------------------

TEST_F(TLDLLogicTest, TheHubRaisesTheEventOfTheRecordsClassAfterReleasingTheQueue) {
  auto& hub = TLDL::TLDLGameObserver::Instance();
  std::vector<std::string> raised;
  auto a = hub.onCountDown.Subscribe([&](const ResponseCountDownGameTLMN& e) { raised.push_back("turn " + std::to_string(e.nextPosition)); });
  auto b = hub.onDealCardGame.Subscribe([&](const ResponseDealCardGameTLMN& e) { raised.push_back("deal " + std::to_string(e.cards.size())); });
  auto c = hub.onReStartGame.Subscribe([&](const ResponseRestartGameTLMN&) { raised.push_back("restart"); });
  // Puts the logic back to holding its records, so the deal below stays queued until the hub
  // starts.
  logic.EnterGameplay();  // queue again
  Deal(ThirteenCards(), 3);
  EXPECT_TRUE(raised.empty());
  hub.StartGame();
  FrameStepper step(engine);
  // Queued records are raised while the engine steps, so the test has to advance frames before it
  // can look at the order.
  EXPECT_TRUE(step.Until([&] { return raised.size() == 3; }, 10));
  EXPECT_EQ(raised, (std::vector<std::string>{"restart", "deal 13", "turn 3"}));
  // A turn record reaches only onCountDown whatever its command; strangers and nulls raise nothing.
  raised.clear();
  // Sent straight to the hub, past the queue and without a command, so the class of the record is
  // all that can select the event.
  hub.Dispatch(std::make_shared<ResponseCountDownGameTLMN>(1));
  EXPECT_FALSE(hub.Dispatch(std::make_shared<Core::Model::ResponseUserReady>()));
  EXPECT_FALSE(hub.Dispatch(nullptr));
  // The result tells whether the class is known, not whether anyone heard it: a pass record
  // without listeners gives true, a foreign record or null gives false.
  EXPECT_TRUE(hub.Dispatch(std::make_shared<ResponseGaveupGameTLMN>(1, false)));  // nobody listens: skipped
  EXPECT_EQ(raised, std::vector<std::string>{"turn 1"});
  hub.EndGame();
  // After EndGame the hub no longer follows the dispatcher, so a turn record published there must
  // not add "turn 2" to the list.
  Core::Model::ServerEventDispatcher::SetGameEvent("0d", std::make_shared<ResponseCountDownGameTLMN>(2));
  EXPECT_EQ(raised, std::vector<std::string>{"turn 1"});
}

}  // namespace
}  // namespace Orvane::Testing
