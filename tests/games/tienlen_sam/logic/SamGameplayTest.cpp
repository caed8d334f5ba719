/*
 * Drives the Sam card logic from both ends: requests go out through the API facade into a
 * recording socket, and fake server messages come in through Send. A message changes the logic's
 * own state (phase, current player, challenge, break flag) and releases records that collect in
 * views, so the tests check both sides. Order matters: seats come first, then the deal, then the
 * end of the announcement phase, and only then plays and passes, because a message that arrives in
 * the wrong phase is dropped. Clear usually separates the setup from the step under test, so that
 * the counts cover that step alone.
 */
#include <gtest/gtest.h>

#include "game/zone.pb.h"
#include "games/tienlen_sam/logic/APISamGame.h"
#include "games/tienlen_sam/logic/SamGameObserver.h"
#include "games/tienlen_sam/logic/SamLogicFixture.h"
#include "games/tienlen_sam/logic/TLDLDatagram.h"

namespace Orvane::Testing {
namespace {

using namespace Sam::Datagram;
using Sam::API::APISamGame;

// ---- requests and rules facade ---------------------------------------------------

TEST_F(SamLogicTest, EachRequestSendsItsCodeToTheJoinedRoom) {
  struct Case {
    const char* code;
    void (*send)();
  };
  // These codes belong to the outgoing direction only. The same text means something else coming
  // in: "2a" sent is a give-up, while "2a" received is the deal.
  const Case cases[] = {
      {"2a", [] { APISamGame::SamGiveUp(); }},
      {"2c", [] { APISamGame::SamAnounce(); }},
      {"2d", [] { APISamGame::SamCancelAnounce(); }},
  };
  for (const Case& c : cases) {
    // Emptied for each case so that index 0 is the request of this case and the count of one also
    // rules out a second send.
    socket->requests.clear();
    c.send();
    ASSERT_EQ(socket->requests.size(), 1u) << c.code;
    const auto& r = std::get<Realtime::ExtensionRequest>(socket->requests[0]);
    EXPECT_EQ(r.cmd, c.code);
    EXPECT_EQ(r.roomId, kRoom) << c.code;
    EXPECT_TRUE(r.params.Keys().empty()) << c.code;
  }
  socket->requests.clear();
  // The king is passed before the 3 on purpose: a sorted list would give a different text, so the
  // comparison below fails if the request reorders the cards.
  APISamGame::SamThrowCard({&Card::CLUBS_K, &Card::SPADES_3});
  const auto& tc = std::get<Realtime::ExtensionRequest>(socket->requests.at(0));
  EXPECT_EQ(tc.cmd, "2b");
  EXPECT_EQ(tc.params.GetText("c").ValueOr(""), CardText({&Card::CLUBS_K, &Card::SPADES_3}));  // list order
  EXPECT_TRUE(views.empty());  // nothing changes before the server answers
}

// Covers the rules without any table: no seats or deal are set up, so the facade's answers depend
// only on the card lists passed in.
TEST_F(SamLogicTest, TheFacadeUsesTheSamRules) {
  struct Case {
    const char* name;
    CardList cards;
    CardList challenge;
    bool beats;
  };
  // Each row asks whether cards beats challenge. Ranks decide and suits do not, so a 9 fails
  // against another 9. The ace takes either end of a run: in A-2-3 it counts low and the run loses
  // to 4-5-6, while in Q-K-A it counts high and beats J-Q-K. Lists that form no combination give
  // false on either side of the comparison.
  const Case cases[] = {
      {"no combination, challenge not consulted", {&Card::SPADES_3, &Card::CLUBS_9}, {}, false},
      {"suits do not count", {&Card::SPADES_9}, {&Card::HEARTS_9}, false},
      {"a 2 cuts a single", {&Card::SPADES_2}, {&Card::HEARTS_A}, true},
      {"four of a kind cuts a 2", {&Card::SPADES_7, &Card::CLUBS_7, &Card::DIAMONDS_7, &Card::HEARTS_7}, {&Card::HEARTS_2}, true},
      {"ace low run A-2-3 is the lowest run", {&Card::SPADES_A, &Card::CLUBS_2, &Card::SPADES_3}, {&Card::SPADES_4, &Card::CLUBS_5, &Card::SPADES_6}, false},
      {"ace high run Q-K-A beats J-Q-K", {&Card::SPADES_Q, &Card::CLUBS_K, &Card::SPADES_A}, {&Card::SPADES_J, &Card::CLUBS_Q, &Card::HEARTS_K}, true},
      {"challenge that forms nothing", {&Card::SPADES_9}, {&Card::SPADES_3, &Card::CLUBS_9}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(APISamGame::CardsOutComparator(c.cards, c.challenge), c.beats) << c.name;
  EXPECT_FALSE(APISamGame::GetSamCardsOut({&Card::SPADES_3, &Card::CLUBS_9}).has_value());
  EXPECT_TRUE(logic.IsUncategoryCards({&Card::SPADES_3, &Card::CLUBS_9}));
  // The same ace-low run as in the table: it loses to 4-5-6 but is still a valid combination, so
  // it must not count as uncategorised.
  EXPECT_FALSE(logic.IsUncategoryCards({&Card::SPADES_A, &Card::CLUBS_2, &Card::SPADES_3}));
  // Neither the 3 nor the 4 can answer a 2, alone or together, so the only move left is to fold.
  EXPECT_TRUE(APISamGame::IsFold({&Card::SPADES_3, &Card::CLUBS_4}, {&Card::HEARTS_2}));
  // The hand holds a 9, but equal rank does not beat the 9 on the table. Q, K and 2 would, and the
  // suggestion is the lowest of them, the queen.
  EXPECT_EQ(logic.GetSuggestCard(TenCards(), {&Card::HEARTS_9}, {}), CardList{&Card::HEARTS_Q});
}

// ---- the announcement phase ----------------------------------------------------------

TEST_F(SamLogicTest, TheDealOpensTheAnnouncementPhaseAndNamesNoLead) {
  // Seating releases a restart record of its own; without the Clear after it the deal would not be
  // the only view.
  SeatFour();
  Clear();
  // TenCards starts with the 2 of hearts, the highest card of the hand, so finding the 3 of spades
  // in front proves that the hand was sorted on arrival.
  Send<sam::PB_Sam_DealCards>("2a", "cards: '" + CardText(TenCards()) + "'");
  ASSERT_EQ(views.size(), 1u);
  auto* deal = dynamic_cast<ResponseDealCardGameSam*>(views[0].get());
  ASSERT_NE(deal, nullptr);
  EXPECT_EQ(deal->cards.front(), &Card::SPADES_3);  // Tien Len order
  EXPECT_EQ(deal->cards.back(), &Card::HEARTS_2);
  // Nobody is current yet: the leader becomes known only through an announcement or the end of the
  // phase.
  EXPECT_EQ(logic.CurrentPlayer, nullptr);
  EXPECT_TRUE(logic.isNewRound);
  EXPECT_TRUE(logic.Challenge().empty());
  EXPECT_EQ(logic.HandPhase(), Sam::SamGameplay::Phase::Announcing);
}

// Two different messages close the announcement phase, and both must leave the same state: the
// named seat is current and the phase is Playing. The seats differ (2 and 1), so a value left over
// from the first case cannot satisfy the second.
TEST_F(SamLogicTest, AnnouncementAndPhaseEndMakeTheirSeatCurrentBeforeItsTurn) {
  struct Case {
    const char* name;
    const char* cmd;
    std::string text;
    int seat;
  };
  const Case cases[] = {{"announce", "2b", "announcePosition: 2", 2}, {"phase end", "2c", "firstPosition: 1", 1}};
  for (const Case& c : cases) {
    // The second case starts while the first hand is still in play. Deal works here because it
    // reseats with a restart first; a bare deal message would be refused during a hand.
    Deal();
    Clear();
    if (std::string(c.cmd) == "2b") Send<sam::PB_Sam_Announce>(c.cmd, c.text);
    else Send<sam::PB_Sam_FirstPlayer>(c.cmd, c.text);
    // The record of the message comes first and the countdown for the same seat second, so a
    // listener learns why the turn starts before it starts.
    ASSERT_EQ(views.size(), 2u) << c.name;
    if (std::string(c.cmd) == "2b")
      EXPECT_EQ(dynamic_cast<ResponseSamAnnounceGame*>(views[0].get())->announcePosition, c.seat);
    else
      EXPECT_EQ(dynamic_cast<ResponseSamNextAnnoumce*>(views[0].get())->firstPosition, c.seat);
    EXPECT_EQ(dynamic_cast<ResponseCountDownGameSam*>(views[1].get())->nextPosition, c.seat) << c.name;
    EXPECT_EQ(logic.CurrentPlayer->position, c.seat) << c.name;
    EXPECT_EQ(logic.HandPhase(), Sam::SamGameplay::Phase::Playing) << c.name;
  }
}

// A cancel concerns one seat's wish to announce, so it produces its record but neither names a
// leader nor ends the phase; the other seats can still decide.
TEST_F(SamLogicTest, ACancelIsReportedAndChangesNothing) {
  Deal();
  Clear();
  Send<sam::PB_Sam_Cancel>("2i", "cancelPosition: 3");
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(dynamic_cast<ResponseSamCancelAnnounceGame*>(views[0].get())->cancelPosition, 3);
  EXPECT_EQ(logic.CurrentPlayer, nullptr);
  EXPECT_EQ(logic.HandPhase(), Sam::SamGameplay::Phase::Announcing);
}

// ---- plays and passes ------------------------------------------------------------------

TEST_F(SamLogicTest, APlaySharingACardWithTheChallengeIsABreakTheNextPlayClearsIt) {
  DealAndLead(1);
  Send<sam::PB_Sam_ThrowCards>("2f", "throwPosition: 1 throwCards: '" + CardText({&Card::HEARTS_9}) + "' nextPosition: 2");
  EXPECT_FALSE(logic.isBreak);
  // The 9 of hearts lies on the table from seat 1 and appears again in the play of seat 2. That
  // shared card is what sets isBreak.
  Send<sam::PB_Sam_ThrowCards>("2f", "throwPosition: 2 throwCards: '" + CardText({&Card::HEARTS_9, &Card::SPADES_J}) + "' nextPosition: 3");
  EXPECT_TRUE(logic.isBreak);
  Clear();
  // The ace of diamonds is compared with the latest challenge, {9 of hearts, J of spades}. Nothing
  // is shared, so the flag falls back to false.
  Send<sam::PB_Sam_ThrowCards>("2f", "throwPosition: 3 throwCards: '" + CardText({&Card::DIAMONDS_A}) + "' nextPosition: 0 oneCard: true");
  EXPECT_FALSE(logic.isBreak);
  ASSERT_EQ(views.size(), 2u);
  // For a play the turn record precedes the play record, unlike the announcement messages, where
  // the countdown comes second.
  EXPECT_EQ(dynamic_cast<ResponseCountDownGameSam*>(views[0].get())->nextPosition, 0);
  auto* play = dynamic_cast<ResponseThrowCardGameSam*>(views[1].get());
  EXPECT_EQ(play->cards, CardList{&Card::DIAMONDS_A});
  EXPECT_EQ(play->throwPosition, 3);
  EXPECT_TRUE(play->oneCard);
  EXPECT_EQ(logic.ChallengePosition(), 3);
  // The next position is 0, the own seat, so the turn is the user's although seat 3 made the play.
  EXPECT_TRUE(logic.IsMainTurn());
}

TEST_F(SamLogicTest, APlayWithoutCardsKeepsTheChallengeButEndsTheNewRound) {
  DealAndLead(1);
  Send<sam::PB_Sam_ThrowCards>("2f", "throwPosition: 1 throwCards: '" + CardText({&Card::HEARTS_9}) + "' nextPosition: 2");
  // A pass with newRound clears the table, so the jack played next opens a round instead of
  // answering the 9.
  Send<sam::PB_Sam_GiveUp>("2e", "giveUpPosition: 2 newRound: true nextPosition: 1");
  EXPECT_TRUE(logic.isNewRound);
  EXPECT_TRUE(logic.Challenge().empty());
  Send<sam::PB_Sam_ThrowCards>("2f", "throwPosition: 1 throwCards: '" + CardText({&Card::HEARTS_J}) + "' nextPosition: 2");
  Clear();
  // No throwCards field at all: the message is accepted and its records are released, but an empty
  // list must not replace the cards to beat. The challenge stays the jack, and its owner stays
  // seat 1, not seat 2.
  Send<sam::PB_Sam_ThrowCards>("2f", "throwPosition: 2 nextPosition: 3");
  ASSERT_EQ(views.size(), 2u);
  EXPECT_TRUE(dynamic_cast<ResponseThrowCardGameSam*>(views[1].get())->cards.empty());
  EXPECT_EQ(logic.Challenge(), CardList{&Card::HEARTS_J});
  EXPECT_EQ(logic.ChallengePosition(), 1);
  EXPECT_FALSE(logic.isNewRound);
}

TEST_F(SamLogicTest, TheEndComesInsideAPassOrAsItsOwnMessage) {
  DealAndLead(1);
  Clear();
  // The final hands travel inside the pass. Seat 0 sends K then 3 and the record holds 3 then K,
  // so final hands are sorted like a dealt one. Seat 2 sends no cards and is still reported with
  // its rank.
  Send<sam::PB_Sam_GiveUp>("2e", "giveUpPosition: 1 nextPosition: 2 finish { hands { position: 0 rank: 20 cards: '" +
                                     CardText({&Card::CLUBS_K, &Card::SPADES_3}) + "' } hands { position: 2 rank: 10 } }");
  auto passes = Of<ResponseGaveupGameSam>();
  ASSERT_EQ(passes.size(), 1u);
  ASSERT_EQ(passes[0]->finished.size(), 2u);
  EXPECT_EQ(passes[0]->finished[0]->cardsList, (CardList{&Card::SPADES_3, &Card::CLUBS_K}));
  EXPECT_EQ(passes[0]->finished[1]->rank, 10);
  // A pass that carries the final hands ends the hand even though it also names a next position.
  EXPECT_EQ(logic.HandPhase(), Sam::SamGameplay::Phase::Idle);
  Clear();
  // The phase is already Idle here, and the separate finish message is still turned into a record:
  // it does not require a running hand.
  Send<sam::PB_Sam_Finish>("2g", "hands { position: 1 rank: 12 }");
  ASSERT_EQ(Of<ResponseFinishGameSam>().size(), 1u);
  EXPECT_EQ(Of<ResponseFinishGameSam>()[0]->finished[0]->position, 1);
}

// ---- room state ---------------------------------------------------------------------------

TEST_F(SamLogicTest, RoomStateFindsWhoPlayedTheCardsToBeat) {
  // The room state carries the cards to beat but not who played them, so the logic derives the
  // thrower from the turn and the passes. A thrower of -1 means that there is nothing to beat.
  struct Case {
    const char* name;
    int current;
    std::vector<int> passed;
    bool cards;
    int thrower;
  };
  // The search walks back from the current seat, skips those who passed and wraps from 0 to 3.
  // With turn 0 it finds 3 at once. With turn 2 and seat 1 passed it finds 0. With turn 1 and
  // seats 0, 2 and 3 passed it comes back round to 1, the player himself.
  const Case cases[] = {
      {"first of the round: the last", 0, {}, true, 3},
      {"after a seat", 2, {}, true, 1},
      {"skips who passed", 2, {1}, true, 0},
      {"alone in the round: himself", 1, {0, 2, 3}, true, 1},
      {"nothing on the table", 2, {}, false, -1},
  };
  for (const Case& c : cases) {
    Clear();
    // The negative samUser is deliberate: -5 must come out as -1, the single value that stands for
    // no seat.
    std::string text = "state: 3 roomData { roomStakes: 300 } samUser: -5 countdown { position: " +
                       std::to_string(c.current) + " seconds: 12 }";
    if (c.cards) text += " lastThrownCards: '" + CardText({&Card::HEARTS_9}) + "'";
    // Neither ascending nor descending, so the front of the resulting list tells the two outcomes
    // apart: 0 if it was sorted by seat, 3 if it kept the order of the message.
    for (int seat : {3, 1, 0, 2}) {
      const bool passed = std::find(c.passed.begin(), c.passed.end(), seat) != c.passed.end();
      text += " players { position { position: " + std::to_string(seat) + " userId: " + std::to_string(kMe + seat) +
              " } cardNum: 10 giveUp: " + (passed ? "true" : "false") + " }";
    }
    // The states follow one another on the same logic without a restart, so each one must
    // overwrite the thrower of the one before: the last case has to turn 1 back into -1.
    Send<sam::PB_Sam_RoomState>("20", text);
    auto states = Of<ResponseRoomStateGameSam>();
    ASSERT_EQ(states.size(), 1u) << c.name;
    EXPECT_EQ(logic.ChallengePosition(), c.thrower) << c.name;
    EXPECT_EQ(states[0]->samUser, -1) << c.name;
    EXPECT_EQ(states[0]->countDownInfo->remainSeconds, 12) << c.name;
    EXPECT_EQ(logic.betAmount(), 300);
    EXPECT_EQ(logic.CurrentPlayer->position, c.current) << c.name;
    // Sorted by seat when there were cards to place; message order otherwise.
    EXPECT_EQ(states[0]->hands.front().position, c.cards ? 0 : 3) << c.name;
  }
}

TEST_F(SamLogicTest, ARoomStateDuringTheAnnouncementResumesThePhase) {
  // There is no countdown field, only the seconds of the announcement phase, and that is what
  // makes the logic resume in Announcing rather than Playing.
  Send<sam::PB_Sam_RoomState>("20", "state: 3 announceSamCountdownSeconds: 7 onHandCards: '" + CardText(TenCards()) +
                                        "' players { position { position: 0 userId: 100 } cardNum: 10 }" +
                                        " players { position { position: 1 userId: 101 } cardNum: 10 }");
  auto states = Of<ResponseRoomStateGameSam>();
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0]->announceSamCountdownSeconds, 7);
  EXPECT_FALSE(states[0]->countDownInfo.has_value());
  EXPECT_EQ(states[0]->cardsOnHands.size(), 10u);
  EXPECT_EQ(logic.HandPhase(), Sam::SamGameplay::Phase::Announcing);
  Clear();
  // An announcement is dropped outside its phase or for an empty seat, so getting a record shows
  // that the room state restored both the phase and seat 1.
  Send<sam::PB_Sam_Announce>("2b", "announcePosition: 1");
  EXPECT_EQ(Of<ResponseSamAnnounceGame>().size(), 1u);
}

TEST_F(SamLogicTest, WaitingStatesReseatAndRestartClearsTheRoundButKeepsTheBreak) {
  DealAndLead(1);
  Send<sam::PB_Sam_ThrowCards>("2f", "throwPosition: 1 throwCards: '" + CardText({&Card::HEARTS_9}) + "' nextPosition: 2");
  // Repeats the 9 of hearts to set isBreak, giving the restart below something it must leave
  // alone.
  Send<sam::PB_Sam_ThrowCards>("2f", "throwPosition: 2 throwCards: '" + CardText({&Card::HEARTS_9, &Card::SPADES_J}) + "' nextPosition: 3");
  Clear();
  Send<ingame::PBRestartGame>("2h", Seats("positions", {0, 2}));
  EXPECT_EQ(Of<ResponseRestartGameSam>().size(), 1u);
  EXPECT_EQ(logic.ListPlayerInGame.size(), 2u);
  EXPECT_EQ(logic.CurrentPlayer, nullptr);
  EXPECT_TRUE(logic.Challenge().empty());
  EXPECT_TRUE(logic.isBreak);
  // These states are handled like a restart: the table is rebuilt from the listed positions and a
  // restart record goes out. Three seats replace the two from above, so the count shows that the
  // list was really rebuilt.
  for (int state : {0, 1, 5}) {
    Clear();
    Send<sam::PB_Sam_RoomState>("20", "state: " + std::to_string(state) + " " + Seats("positions", {0, 1, 3}));
    EXPECT_EQ(Of<ResponseRestartGameSam>().size(), 1u) << state;
    EXPECT_EQ(logic.ListPlayerInGame.size(), 3u) << state;
  }
  Clear();
  // State 2 takes only the stake. No record is released, so the view is not told to redraw.
  Send<sam::PB_Sam_RoomState>("20", "state: 2 roomData { roomStakes: 900 }");
  EXPECT_TRUE(views.empty());
  EXPECT_EQ(logic.betAmount(), 900);
}

// ---- untrusted payloads -----------------------------------------------------------------------

TEST_F(SamLogicTest, MalformedOrOutOfOrderMessagesAreLoggedAndDroppedWhole) {
  // The logged text is a fragment of the expected log line. It pins down the reason for the drop,
  // so a case cannot pass because some other check refused the message first.
  struct Bad {
    const char* name;
    bool afterLead;  // sent once play has begun, else during the announcement phase
    const char* cmd;
    std::string text;
    const char* logged;
  };
  const std::string nine = CardText({&Card::HEARTS_9});
  // The cases fall into two kinds: contents that are wrong in themselves, and sound contents in
  // the wrong phase. In badFinal the play is valid and only the final hand names seat 5; the whole
  // message must still be dropped, so everything has to be checked before anything is applied.
  const std::vector<Bad> cases = {
      {"unknownCard", true, "2f", "throwCards: '\x01' throwPosition: 1 nextPosition: 2", "unknown card character"},
      {"emptySeat", true, "2f", "throwCards: '" + nine + "' throwPosition: 3 nextPosition: 2", "which nobody holds"},
      {"turnToNobody", true, "2e", "giveUpPosition: 1 nextPosition: 7", "which nobody holds"},
      {"cardTwice", true, "2f", "throwCards: '" + nine + nine + "' throwPosition: 1", "names a card twice"},
      {"badFinal", true, "2f", "throwCards: '" + nine + "' throwPosition: 1 finish { hands { position: 5 } }", "final hand"},
      {"dealDuringHand", true, "2a", "cards: '" + CardText(TenCards()) + "'", "a deal while a hand"},
      {"announceAfterLead", true, "2b", "announcePosition: 1", "outside the announcement phase"},
      {"phaseEndTwice", true, "2c", "firstPosition: 1", "not running"},
      {"playDuringAnnouncement", false, "2f", "throwCards: '" + nine + "' throwPosition: 1", "no hand is being played"},
      {"passDuringAnnouncement", false, "2e", "giveUpPosition: 1", "no hand is being played"},
      {"announceByNobody", false, "2b", "announcePosition: 3", "which nobody holds"},
      {"leadByNobody", false, "2c", "firstPosition: -1", "which nobody holds"},
      {"roomStateTooMany", false, "20", "state: 3 players { position { position: 1 userId: 101 } cardNum: 11 }", "a hand of 11"},
  };
  for (const Bad& c : cases) {
    Deal();
    Send<ingame::PBPlayerExit>("pe", "position: 3");  // seat 3 stays empty
    if (c.afterLead) Send<sam::PB_Sam_FirstPlayer>("2c", "firstPosition: 1");
    Clear();
    // Snapshots taken after the setup, because the expected state depends on afterLead: current is
    // seat 1 once play has begun and null during the announcement phase.
    const auto before = logic.ListPlayerInGame;
    const auto current = logic.CurrentPlayer;
    const auto phase = logic.HandPhase();
    // Several cases share a log text, and lines from earlier cases still count, so only the
    // increase by one is meaningful.
    const int lines = LogCount(c.logged);
    const std::string cmd = c.cmd;
    if (cmd == "2f") Send<sam::PB_Sam_ThrowCards>(cmd, c.text);
    if (cmd == "2e") Send<sam::PB_Sam_GiveUp>(cmd, c.text);
    if (cmd == "2a") Send<sam::PB_Sam_DealCards>(cmd, c.text);
    if (cmd == "2b") Send<sam::PB_Sam_Announce>(cmd, c.text);
    if (cmd == "2c") Send<sam::PB_Sam_FirstPlayer>(cmd, c.text);
    if (cmd == "20") Send<sam::PB_Sam_RoomState>(cmd, c.text);
    EXPECT_TRUE(views.empty()) << c.name;
    EXPECT_EQ(LogCount(c.logged), lines + 1) << c.name;
    EXPECT_EQ(logic.ListPlayerInGame, before) << c.name;
    EXPECT_EQ(logic.CurrentPlayer, current) << c.name;
    EXPECT_EQ(logic.HandPhase(), phase) << c.name;
    // No setup plays a card, so anything on the table here would have come from the refused
    // message.
    EXPECT_TRUE(logic.Challenge().empty()) << c.name;
    Send<ingame::PBRestartGame>("2h", "");
  }
  // Another room's message and a message without a payload are dropped too.
  DealAndLead(1);
  Clear();
  // The contents would be a valid pass for seat 1; the room id alone must cause the drop.
  Send<sam::PB_Sam_GiveUp>("2e", "giveUpPosition: 1 nextPosition: 2", kRoom + 1);
  auto noMessage = ServerEventRaw("2f", Realtime::KvObject{});
  logic.ProcessEvents(noMessage.Type(), noMessage);
  EXPECT_TRUE(views.empty());
  EXPECT_EQ(LogCount("not the joined room"), 1);
  EXPECT_GE(LogCount("no readable message"), 1);
  // The table stays usable.
  Send<sam::PB_Sam_ThrowCards>("2f", "throwCards: '" + nine + "' throwPosition: 1 nextPosition: 2");
  EXPECT_EQ(views.size(), 2u);
}

// ---- event hub ------------------------------------------------------------------------------------------

TEST_F(SamLogicTest, TheHubRaisesThePhaseEndThenTheFirstTurnAndIgnoresTienLenRecords) {
  auto& hub = Sam::SamGameObserver::Instance();
  std::vector<std::string> raised;
  auto a = hub.onCountDown.Subscribe([&](const ResponseCountDownGameSam& e) { raised.push_back("turn " + std::to_string(e.nextPosition)); });
  auto b = hub.nextAnnoumceSam.Subscribe([&](const ResponseSamNextAnnoumce& e) { raised.push_back("lead " + std::to_string(e.firstPosition)); });
  auto c = hub.onDealCardGame.Subscribe([&](const ResponseDealCardGameSam& e) { raised.push_back("deal " + std::to_string(e.cards.size())); });
  // Subscribed to prove a negative: the phase ends through the phase-end message here, so
  // "announce" must not show up in the list.
  auto d = hub.annoumceSam.Subscribe([&](const ResponseSamAnnounceGame&) { raised.push_back("announce"); });
  logic.EnterGameplay();  // queue again
  DealAndLead(2);
  // Records wait in the queue until StartGame; before that even a subscribed listener hears
  // nothing.
  EXPECT_TRUE(raised.empty());
  hub.StartGame();
  FrameStepper step(engine);
  EXPECT_TRUE(step.Until([&] { return raised.size() == 3; }, 10));
  // The restart record from seating is in the queue too, but nobody here subscribed to it, so
  // three entries remain. The lead comes before its turn, as in the logic's own release order.
  EXPECT_EQ(raised, (std::vector<std::string>{"deal 10", "lead 2", "turn 2"}));
  raised.clear();
  // The Tien Len turn record resembles the Sam one but is another class. The hub picks the event
  // by class, so it returns false and onCountDown stays silent.
  EXPECT_FALSE(hub.Dispatch(std::make_shared<TLDL::Datagram::ResponseCountDownGameTLMN>(1)));
  EXPECT_FALSE(hub.Dispatch(nullptr));
  EXPECT_TRUE(raised.empty());
  hub.EndGame();
}

TEST_F(SamLogicTest, TheErrorReplyToASentPlayBecomesARefusalOtherErrorsAreNotTheTables) {
  DealAndLead(0);
  ::game::message::protobuf::zone::PB_Error error;
  error.set_errormessage("no");
  auto reply = ServerEvent("er", error);
  Clear();
  logic.ProcessEvents(reply.Type(), reply);  // nothing was sent
  EXPECT_TRUE(views.empty());
  // Sending stores the cards as the pending throw. The error reply names no cards, so the refusal
  // can take them only from there, and using them clears the pending throw.
  APISamGame::SamThrowCard({&Card::SPADES_3});
  logic.ProcessEvents(reply.Type(), reply);
  auto refused = Of<ResponseThrowRefusedSam>();
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0]->cards, CardList{&Card::SPADES_3});
  EXPECT_EQ(refused[0]->message, "no");
  EXPECT_FALSE(logic.PendingThrow().has_value());
  // A play the server makes clears the pending one: a later error is not a refusal.
  APISamGame::SamThrowCard({&Card::SPADES_3});
  Send<sam::PB_Sam_ThrowCards>("2f", "throwCards: '" + CardText({&Card::SPADES_3}) + "' throwPosition: 0 nextPosition: 1");
  Clear();
  logic.ProcessEvents(reply.Type(), reply);
  EXPECT_TRUE(views.empty());
  // A restart forgets a play still waiting for its answer.
  APISamGame::SamThrowCard({&Card::CLUBS_3});
  // The throw of the 3 of clubs never got an answer. If it outlived the restart, an unrelated
  // error in the next hand would be shown as its refusal.
  SeatFour();
  EXPECT_FALSE(logic.PendingThrow().has_value());
}

}  // namespace
}  // namespace Orvane::Testing
