/*
 * Feeds the Phom logic server messages written in protobuf text form and compares what it raises
 * and remembers with what the table should see. A message goes in under its command code, the
 * resulting records gather in `views` in the order they were raised, and `Clear` empties that list
 * so that indexes and counts cover just the step under test. The logic keeps the seats, the turn,
 * the last discard and the stake between messages, so one message decides whether the next is
 * accepted. Plays need a running game, which is why tests deal before they play and loops end the
 * game before dealing again. The first test runs the other way and reads the requests left in the
 * socket.
 */
#include <gtest/gtest.h>

#include "games/phom/logic/APIPhomGame.h"
#include "games/phom/logic/PhomLogicFixture.h"

namespace Orvane::Testing {
namespace {

using namespace Phom::Datagram;
using Phom::API::APIPhomGame;
using Phom::Models::PhomTurnType;

// ---- requests and rules facade ---------------------------------------------------

TEST_F(PhomLogicTest, EveryActionSendsItsCodeAndCardsToTheJoinedRoom) {
  // A spade run 3-4-5 followed by three 7s, so one lay-down carries two melds. The expected text
  // is built from this same list, which means the cards must go out in the order given, not sorted
  // or grouped again.
  const CardList six = {&Card::SPADES_3, &Card::SPADES_4, &Card::SPADES_5,
                        &Card::SPADES_7, &Card::CLUBS_7,  &Card::HEARTS_7};
  struct Case {
    const char* name;
    std::function<void()> act;
    const char* cmd;
    // None and an empty string are different expectations: a draw sends no parameters, while
    // skipping the lay-off still sends "c" with empty text.
    std::optional<std::string> cards;  // none: no parameters at all
  };
  const Case cases[] = {
      {"draw", [] { APIPhomGame::PickCard(); }, "1a", std::nullopt},
      {"discard", [] { APIPhomGame::ThrowCard({&Card::HEARTS_K}); }, "1b", CardText({&Card::HEARTS_K})},
      {"take", [] { APIPhomGame::TakeCard({&Card::CLUBS_9}); }, "1c", CardText({&Card::CLUBS_9})},
      {"lay down six in order", [&] { APIPhomGame::Reveal(six); }, "1d", CardText(six)},
      {"skip the lay-off", [] { APIPhomGame::SendCard({}); }, "1e", std::string()},
  };
  for (const Case& c : cases) {
    // Emptying the list first makes index 0 this action's request, and the size check then also
    // catches an action that sends twice.
    socket->requests.clear();
    c.act();
    ASSERT_EQ(socket->requests.size(), 1u) << c.name;
    // `std::get` throws if the socket was handed another kind of request, so this also checks that
    // the action went out as an extension request.
    const auto& request = std::get<Realtime::ExtensionRequest>(socket->requests[0]);
    EXPECT_EQ(request.cmd, c.cmd) << c.name;
    EXPECT_EQ(request.roomId, kRoom) << c.name;
    if (c.cards) {
      // The "?" fallback makes a missing "c" differ from an empty one. Without it, the skipped
      // lay-off would pass even if the parameter had been left out.
      EXPECT_EQ(request.params.GetText("c").ValueOr("?"), *c.cards) << c.name;
    } else {
      EXPECT_TRUE(request.params.Keys().empty()) << c.name;
    }
  }
  EXPECT_TRUE(views.empty());  // nothing changes before the server answers
}

// The discard is not an argument of `CanTakeCard`: the same hand and empty list give different
// answers as the logic's discard changes. That is why the cases go through real discard messages
// instead of calling the check with a card.
TEST_F(PhomLogicTest, TheTakeCheckIsTheRulesLibrarysAndNeedsADiscard) {
  Deal();
  const CardList hand = TenCards();
  EXPECT_FALSE(APIPhomGame::CanTakeCard(hand, {})) << "no discard yet";
  struct Case {
    const char* name;
    const Card* discard;
    bool takeable;
  };
  const Case cases[] = {
      {"a fourth 7", &Card::DIAMONDS_7, true},
      {"6 of spades extends 3-4-5", &Card::SPADES_6, true},
      {"9 of hearts pairs with nothing", &Card::HEARTS_9, false},
      {"a lone queen", &Card::DIAMONDS_Q, false},
      {"jack of clubs beside J of diamonds only", &Card::CLUBS_J, false},
  };
  int seat = 0;
  // The seats rotate because a discard is accepted from the seat on turn. With five cases the
  // discarding seats are 0, 1, 2, 3 and 0 again, the modulo wrapping 3 round to 0.
  for (const Case& c : cases) {
    // Each discard comes from the seat on turn, then the turn passes on.
    const int next = (seat + 1) % 4;
    Send<phompb::PB_Phom_ThrowCard>("1e", "throwCard: '" + CardText({c.discard}) + "' throwPosition: " +
                                              std::to_string(seat) + " pickPosition: " + std::to_string(next));
    // This stops the test if the message was dropped. The take check would otherwise judge the
    // card left by the case before and could pass for the wrong reason.
    ASSERT_EQ(logic.Challenge(), CardList{c.discard}) << c.name;
    EXPECT_EQ(APIPhomGame::CanTakeCard(hand, {}), c.takeable) << c.name;
    // The next seat draws and must discard before the next case.
    Send<phompb::PB_Phom_PickCard>("1d", "pickPosition: " + std::to_string(next));
    seat = next;
  }
  // Marks follow the rank: ace 1, king 13 and nine 9 add up to 23.
  EXPECT_EQ(APIPhomGame::GetMark({&Card::CLUBS_A, &Card::HEARTS_K, &Card::CLUBS_9}), 1 + 13 + 9);
  auto order = APIPhomGame::OrderCards(hand);
  ASSERT_EQ(order.size(), 3u);  // two melds, then the rest
  // Four of the ten cards fit no meld, which leaves six for the two melds in front. Leftovers come
  // as one last group, not as single cards.
  EXPECT_EQ(order.back().size(), 4u);
}

// ---- the game in play ------------------------------------------------------------------

TEST_F(PhomLogicTest, AServerOneAIsADealAndAOneDIsADraw) {
  Deal(TenCards(), 0);
  // "1a" from the server: the turn event (a discard turn) before the deal.
  ASSERT_GE(views.size(), 3u);
  auto* turn = dynamic_cast<const ResponseCountDown*>(views[1].get());
  ASSERT_NE(turn, nullptr);
  EXPECT_EQ(turn->position, 0);
  EXPECT_EQ(turn->time, kThrow);
  EXPECT_EQ(turn->remainingTime, 0);
  EXPECT_EQ(turn->turnType, PhomTurnType::THROW_CARD);
  auto* deal = dynamic_cast<const ResponseDealCardGamePhome*>(views[2].get());
  ASSERT_NE(deal, nullptr);
  EXPECT_EQ(deal->myCards, TenCards());  // the server's order
  EXPECT_TRUE(deal->finished.empty());
  EXPECT_TRUE(logic.IsMainTurn());
  EXPECT_TRUE(logic.GameInPlay());

  Clear();
  Send<phompb::PB_Phom_ThrowCard>("1e", "throwCard: '" + CardText({&Card::HEARTS_K}) + "' throwPosition: 0 pickPosition: 1");
  Send<phompb::PB_Phom_PickCard>("1d", "pickPosition: 1");
  // Seat 1 gets two turns from two messages: the discard opens its draw-or-take turn, and its draw
  // then opens its discard turn. In both cases the turn record is raised apart from the record of
  // the play itself.
  ASSERT_EQ(views.size(), 4u);  // discard, draw turn of 1, discard turn of 1, draw
  auto picks = Of<ResponsePickCard>();
  ASSERT_EQ(picks.size(), 1u);
  // The optional is empty here, not an empty list, so a view can tell a hidden card from a draw of
  // nothing.
  EXPECT_FALSE(picks[0]->cards.has_value()) << "another seat's draw carries no card";
  EXPECT_EQ(picks[0]->position, 1);
  auto turns = Of<ResponseCountDown>();
  ASSERT_EQ(turns.size(), 2u);
  EXPECT_EQ(turns[0]->turnType, PhomTurnType::PICK_OR_TAKE_CARD);
  EXPECT_EQ(turns[0]->time, kPick);
  EXPECT_EQ(turns[1]->turnType, PhomTurnType::THROW_CARD);
  EXPECT_EQ(logic.turnType, PhomTurnType::THROW_CARD);
  EXPECT_FALSE(logic.IsMainTurn());
}

TEST_F(PhomLogicTest, ADealWithoutAFirstSeatOnlyDeals) {
  SeatFour();
  Clear();
  const CardList ten = TenCards();
  // An unset protobuf number reads as 0, which is also a real seat. The deal must therefore test
  // whether `firstPosition` is present; going by its value would start a turn for seat 0. Nine
  // cards are dealt here, one fewer than the ten used when the own seat starts with a discard.
  Send<phompb::PB_Phom_DealCards>("1a", "cards: '" + CardText(CardList(ten.begin(), ten.begin() + 9)) + "'");
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(Of<ResponseDealCardGamePhome>().size(), 1u);
}

// What follows a discard: a table of the message's flags.
TEST_F(PhomLogicTest, ADiscardLeadsToExactlyOneKindOfTurn) {
  struct Case {
    const char* name;
    std::string flags;
    std::vector<const char*> expected;  // record kinds after the discard record
    int turnSeat;
    PhomTurnType turn;
  };
  // The flags have a priority: lay-down, then lay-off, then the next draw. The first row sets all
  // three and still gets just the lay-down turn. Lay-down and lay-off keep the turn with seat 0,
  // which discarded, while a draw moves it to `pickPosition`. With no flag there is no countdown,
  // and the turn type stays as the deal left it.
  const Case cases[] = {
      {"lay-down wins over lay-off", "revealTurn: true sendCardTurn: true pickPosition: 1",
       {"reveal-turn", "countdown"}, 0, PhomTurnType::REAVEAL_PHOM},
      {"lay-off with cards", "sendCardTurn: true sendCards: '" + CardText({&Card::CLUBS_9}) + "'",
       {"send-turn", "countdown"}, 0, PhomTurnType::SEND_CARD},
      {"lay-off without cards still times the turn", "sendCardTurn: true", {"countdown"}, 0, PhomTurnType::SEND_CARD},
      {"the next seat draws", "pickPosition: 1", {"countdown"}, 1, PhomTurnType::PICK_OR_TAKE_CARD},
      {"nothing named", "", {}, 0, PhomTurnType::THROW_CARD},
  };
  for (const Case& c : cases) {
    Deal();
    Clear();
    Send<phompb::PB_Phom_ThrowCard>("1e", "throwCard: '" + CardText({&Card::HEARTS_K}) + "' throwPosition: 0 " + c.flags);
    // The extra one is the discard record, which comes first in each case. The assertion also
    // protects the `views[i + 1]` reads below.
    ASSERT_EQ(views.size(), c.expected.size() + 1) << c.name;
    EXPECT_NE(dynamic_cast<const ResponseThrowCard*>(views[0].get()), nullptr) << c.name;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      const std::string kind = c.expected[i];
      const auto* v = views[i + 1].get();
      if (kind == "reveal-turn") {
        EXPECT_NE(dynamic_cast<const ResponseRevealTurn*>(v), nullptr) << c.name;
      } else if (kind == "send-turn") {
        EXPECT_NE(dynamic_cast<const ResponseSendCardTurn*>(v), nullptr) << c.name;
      } else {
        auto* turn = dynamic_cast<const ResponseCountDown*>(v);
        ASSERT_NE(turn, nullptr) << c.name;
        EXPECT_EQ(turn->position, c.turnSeat) << c.name;
        EXPECT_EQ(turn->turnType, c.turn) << c.name;
      }
    }
    // Checked outside the loop so that it covers the row without a countdown too, where the turn
    // type must be unchanged.
    EXPECT_EQ(logic.turnType, c.turn) << c.name;
    EXPECT_EQ(logic.Challenge(), CardList{&Card::HEARTS_K}) << c.name;
    EXPECT_EQ(logic.ChallengePositon(), 0) << c.name;
    // End the game so the next case can deal.
    Send<phompb::PB_Phom_Finish>("1k", "players { position: 0 rank: 1 }");
  }
}

TEST_F(PhomLogicTest, AnEmptyDiscardKeepsTheLastOneButStillTurns) {
  Deal();
  Send<phompb::PB_Phom_ThrowCard>("1e", "throwCard: '" + CardText({&Card::HEARTS_K}) + "' throwPosition: 0 pickPosition: 1");
  Send<phompb::PB_Phom_PickCard>("1d", "pickPosition: 1");
  Clear();
  // Seat 1 ends its turn without naming a card. The turn passes to seat 2, but no discard record
  // is raised and the king from seat 0 stays the current discard, together with its seat.
  Send<phompb::PB_Phom_ThrowCard>("1e", "throwPosition: 1 pickPosition: 2");
  ASSERT_EQ(views.size(), 1u);
  EXPECT_NE(dynamic_cast<const ResponseCountDown*>(views[0].get()), nullptr);
  EXPECT_EQ(logic.Challenge(), CardList{&Card::HEARTS_K});
  EXPECT_EQ(logic.ChallengePositon(), 0);
}

// Walks one hand through its phases. Each message sets the turn that the next one relies on, so
// the messages cannot be reordered or removed on their own.
TEST_F(PhomLogicTest, TakeLayDownLayOffAndTheFinalHands) {
  Deal();
  Send<phompb::PB_Phom_ThrowCard>("1e", "throwCard: '" + CardText({&Card::HEARTS_K}) + "' throwPosition: 0 pickPosition: 1");
  Clear();
  // One take message moves two cards: seat 1 gets the king just discarded, and the 2 of clubs goes
  // from seat 2 to seat 0 along with it.
  Send<phompb::PB_Phom_TakeCard>("1g", "takePosition: 1 takeCard: '" + CardText({&Card::HEARTS_K}) +
                                           "' moveFrom: 2 moveTo: 0 moveCard: '" + CardText({&Card::CLUBS_2}) + "'");
  ASSERT_EQ(views.size(), 2u);
  EXPECT_NE(dynamic_cast<const ResponseCountDown*>(views[0].get()), nullptr);  // the turn first
  auto* take = dynamic_cast<const ResponseTakeCard*>(views[1].get());
  ASSERT_NE(take, nullptr);
  EXPECT_EQ(take->takeCards, CardList{&Card::HEARTS_K});
  EXPECT_EQ(take->moveCards, CardList{&Card::CLUBS_2});
  EXPECT_EQ(take->takePos, 1);
  EXPECT_EQ(take->movePosTo, 0);
  EXPECT_EQ(take->movePosFrom, 2);
  EXPECT_EQ(logic.Challenge(), CardList{&Card::HEARTS_K}) << "a take leaves the discard pointing at the taken card";

  // `revealTurn` gives seat 1 its lay-down turn, which the next message uses. The records of this
  // discard are cleared because an earlier test covers them.
  Send<phompb::PB_Phom_ThrowCard>("1e", "throwCard: '" + CardText({&Card::CLUBS_4}) + "' throwPosition: 1 revealTurn: true");
  Clear();
  const CardList meld = {&Card::SPADES_K, &Card::CLUBS_K, &Card::HEARTS_K};
  Send<phompb::PB_Phom_Reveal>("1i", "revealPosition: 1 phoms { phomId: 4 cards: '" + CardText(meld) +
                                         "' } sendCardTurn: true sendCards: '" + CardText({&Card::DIAMONDS_5}) + "'");
  // The meld comes first, then the cards that may be laid off, then the clock for that lay-off
  // turn, timed with `kSend` instead of the discard or draw time.
  ASSERT_EQ(views.size(), 3u);
  auto* reveal = dynamic_cast<const ResponseRevealCard*>(views[0].get());
  ASSERT_NE(reveal, nullptr);
  ASSERT_EQ(reveal->reveals.size(), 1u);
  EXPECT_EQ(reveal->reveals[0].key, 4);
  EXPECT_EQ(reveal->reveals[0].cards, meld);
  EXPECT_EQ(dynamic_cast<const ResponseSendCardTurn*>(views[1].get())->cardSend, CardList{&Card::DIAMONDS_5});
  EXPECT_EQ(dynamic_cast<const ResponseCountDown*>(views[2].get())->time, kSend);

  Clear();
  // This message carries the lay-off, the next draw turn and, nested in it, the final hands, so a
  // game can end without a separate "1k" message.
  Send<phompb::PB_Phom_SendCard>(
      "1j", "sendPosition: 1 sendCards { cards: '" + CardText({&Card::DIAMONDS_5}) +
                "' toPlayer: 2 toPhom: 7 } pickPosition: 2 finish { players { position: 1 rank: 1 onHandCards: '" +
                CardText({&Card::HEARTS_9, &Card::CLUBS_A}) + "' phoms { phomId: 4 cards: '" + CardText(meld) +
                "' } } players { position: 2 rank: 2 } }");
  ASSERT_EQ(views.size(), 3u);  // lay-off, next draw turn, final hands last
  auto* send = dynamic_cast<const ResponseSendCard*>(views[0].get());
  ASSERT_NE(send, nullptr);
  ASSERT_EQ(send->sendInfo.size(), 1u);
  // The position is the seat that receives the card, 2, not the sender, 1. The key names the meld
  // on that seat, just as `phomId` became the key of the laid-down meld above.
  EXPECT_EQ(send->sendInfo[0].position, 2);
  EXPECT_EQ(send->sendInfo[0].key, 7);
  auto* finish = dynamic_cast<const ResponseFinishGamePhom*>(views[2].get());
  ASSERT_NE(finish, nullptr);
  ASSERT_EQ(finish->cardGameUsers.size(), 2u);
  EXPECT_EQ(finish->cardGameUsers[0]->rank, 1);
  // The hand was sent as nine, ace and comes out as ace, nine. Final hands are sorted, unlike the
  // dealt hand, which keeps the server's order.
  EXPECT_EQ(*finish->cardGameUsers[0]->cardsList, (CardList{&Card::CLUBS_A, &Card::HEARTS_9})) << "Phom rank order";
  ASSERT_TRUE(finish->cardGameUsers[0]->phom.has_value());
  EXPECT_EQ(finish->cardGameUsers[0]->phom->at(0).key, 4);
  // The nested result ends the game even though the same message also named seat 2 for the next
  // draw.
  EXPECT_FALSE(logic.GameInPlay());
}

// ---- seats ---------------------------------------------------------------------------

TEST_F(PhomLogicTest, SeatsFollowEnterExitAndRestart) {
  SeatFour();
  Clear();
  // User 555 asks for seat 2, which is taken. The newcomer is not added and the seat keeps the
  // player whose id is `kMe + 2`.
  Send<ingame::PBNewPlayer>("1", "position { position: 2 userId: 555 username: 'x' }");
  EXPECT_EQ(logic.ListPlayerInGame.size(), 4u) << "a held seat keeps its player";
  EXPECT_EQ(logic.GetPlayerWithPosition(2)->id, kMe + 2);
  Send<ingame::PBPlayerExit>("pe", "position: 3");
  EXPECT_EQ(logic.ListPlayerInGame.size(), 3u);
  // The seat is already empty, so the count stays at three, yet a restart record is raised again.
  // With the refused entry and the first exit that makes the three records expected below.
  Send<ingame::PBPlayerExit>("pe", "position: 3");
  EXPECT_EQ(logic.ListPlayerInGame.size(), 3u);
  EXPECT_EQ(Of<ResponseRestartGamePhom>().size(), 3u) << "each still rebuilds the seats";

  Deal();
  Send<phompb::PB_Phom_ThrowCard>("1e", "throwCard: '" + CardText({&Card::HEARTS_K}) + "' throwPosition: 0 pickPosition: 1");
  ASSERT_TRUE(logic.challenge.has_value());
  SeatFour();
  EXPECT_FALSE(logic.challenge.has_value()) << "a restart clears the discard to none";
  // No discard is -1, since 0 would name a real seat.
  EXPECT_EQ(logic.ChallengePositon(), -1);
  EXPECT_FALSE(logic.GameInPlay());
}

// ---- untrusted payloads -------------------------------------------------------------------

TEST_F(PhomLogicTest, UntrustedMessagesAreLoggedAndDroppedWhole) {
  struct Case {
    const char* name;
    std::function<void(PhomLogicTest&)> send;
  };
  const std::string k = CardText({&Card::HEARTS_K});
  // Most rows change one detail of a message that would otherwise fit the state after `Deal`, with
  // seat 0 on its discard turn. The other room's discard, for example, differs from a good one
  // just in its room id, so its drop can only come from that check.
  const Case cases[] = {
      {"discard from a seat not on turn",
       [&](PhomLogicTest& t) { t.Send<phompb::PB_Phom_ThrowCard>("1e", "throwCard: '" + k + "' throwPosition: 2 pickPosition: 3"); }},
      {"discard from a seat off the table",
       [&](PhomLogicTest& t) { t.Send<phompb::PB_Phom_ThrowCard>("1e", "throwCard: '" + k + "' throwPosition: 7"); }},
      {"unknown card character",
       [](PhomLogicTest& t) { t.Send<phompb::PB_Phom_ThrowCard>("1e", "throwCard: '~' throwPosition: 0 pickPosition: 1"); }},
      {"two cards discarded",
       [&](PhomLogicTest& t) { t.Send<phompb::PB_Phom_ThrowCard>("1e", "throwCard: '" + k + CardText({&Card::CLUBS_9}) + "' throwPosition: 0"); }},
      {"next draw on an empty seat",
       [&](PhomLogicTest& t) { t.Send<phompb::PB_Phom_ThrowCard>("1e", "throwCard: '" + k + "' throwPosition: 0 pickPosition: 9"); }},
      {"a second deal mid-game",
       [](PhomLogicTest& t) { t.Send<phompb::PB_Phom_DealCards>("1a", "cards: '" + CardText(TenCards()) + "' firstPosition: 0"); }},
      {"another room's discard",
       [&](PhomLogicTest& t) { t.Send<phompb::PB_Phom_ThrowCard>("1e", "throwCard: '" + k + "' throwPosition: 0 pickPosition: 1", kRoom + 1); }},
      {"a meld naming a card twice",
       [&](PhomLogicTest& t) { t.Send<phompb::PB_Phom_Reveal>("1i", "revealPosition: 0 phoms { phomId: 1 cards: '" + k + k + k + "' }"); }},
      {"a lay-off onto seat 5",
       [&](PhomLogicTest& t) { t.Send<phompb::PB_Phom_SendCard>("1j", "sendPosition: 0 sendCards { cards: '" + k + "' toPlayer: 5 toPhom: 1 }"); }},
      {"a final hand on seat 4",
       [](PhomLogicTest& t) { t.Send<phompb::PB_Phom_Finish>("1k", "players { position: 4 rank: 1 }"); }},
      {"a take of no card", [](PhomLogicTest& t) { t.Send<phompb::PB_Phom_TakeCard>("1g", "takePosition: 0"); }},
      {"no message under m",
       [](PhomLogicTest& t) {
         // `Send` wraps a message, so an event without one has to be built by hand and passed
         // straight to `ProcessEvents`.
         auto r = ServerEventRaw("1e", Realtime::KvObject{});
         t.logic.ProcessEvents(r.Type(), r);
       }},
  };
  for (const Case& c : cases) {
    Deal();
    Clear();
    // Both the records and the log are emptied after the deal, so what is counted below comes from
    // the bad message alone.
    log->ClearLines();
    c.send(*this);
    EXPECT_TRUE(views.empty()) << c.name;
    EXPECT_GE(LogCount("dropped"), 1) << c.name;
    // Dropped whole means no trace in the state either: no discard is stored, seat 0 still has the
    // turn and the game goes on. A handler that stored fields before checking all of them would
    // fail here.
    EXPECT_FALSE(logic.challenge.has_value()) << c.name;
    EXPECT_TRUE(logic.IsMainTurn()) << c.name;
    EXPECT_TRUE(logic.GameInPlay()) << c.name;
    SeatFour();  // ends the game for the next case
  }
}

TEST_F(PhomLogicTest, PlaysOutsideAGameAreDropped) {
  SeatFour();
  Clear();
  // Seating the players does not start a game, so even seat 0, which could be on turn after a
  // deal, cannot draw or discard yet.
  Send<phompb::PB_Phom_PickCard>("1d", "pickPosition: 0");
  Send<phompb::PB_Phom_ThrowCard>("1e", "throwCard: '" + CardText({&Card::HEARTS_K}) + "' throwPosition: 0");
  EXPECT_TRUE(views.empty());
  // A draw without its seat does nothing at all, not even a warning.
  Deal();
  Clear();
  log->ClearLines();
  // As with the first seat of a deal, the unset position would read as 0, the own seat. The
  // message has to be ignored by presence, and unlike the malformed plays it counts as harmless,
  // so nothing is logged.
  Send<phompb::PB_Phom_PickCard>("1d", "pickCard: '" + CardText({&Card::HEARTS_K}) + "'");
  EXPECT_TRUE(views.empty());
  EXPECT_EQ(LogCount("dropped"), 0);
}

// ---- room state --------------------------------------------------------------------------

TEST_F(PhomLogicTest, RoomStateFindsTheDiscardThatMayBeTaken) {
  const std::string c5 = CardText({&Card::CLUBS_5}), h8 = CardText({&Card::HEARTS_8});
  struct Case {
    const char* name;
    std::vector<int> seats;
    std::map<int, std::string> thrown;
    int clock;
    int turnType;
    std::optional<const Card*> expected;  // none: the discard keeps its value
  };
  // On a draw turn the card comes from another player, and on a lay-off turn from the seat on the
  // clock. With players on 0 and 2 and the clock on 0, the empty seats are passed over and seat
  // 2's 8 of hearts is found. In the lay-off row the clock is on 1, so seat 1's 8 of hearts wins
  // over seat 0's 5 of clubs.
  const Case cases[] = {
      {"draw turn on 2, discards at 1", {0, 1, 2, 3}, {{1, c5}}, 2, 1, &Card::CLUBS_5},
      {"clock on 0 with players on 0 and 2", {0, 2}, {{2, h8}}, 0, 1, &Card::HEARTS_8},
      {"lay-off turn reads the own discard", {0, 1, 2}, {{1, h8}, {0, c5}}, 1, 4, &Card::HEARTS_8},
      {"players on 2 and 3, draw on 2: the search goes round", {2, 3}, {{3, c5}}, 2, 1, &Card::CLUBS_5},
      {"no discard anywhere", {0, 1}, {}, 1, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    // A room state without a discard leaves the old one in place, so without this reset the last
    // case would still see the 5 of clubs from the case before.
    logic.challenge.reset();
    Clear();
    std::string text = "state: 3 roomData { roomStakes: 500 } turnType: " + std::to_string(c.turnType) +
                       " countDown { position: " + std::to_string(c.clock) + " seconds: 8 }";
    for (int s : c.seats) {
      text += " players { position { position: " + std::to_string(s) + " userId: " + std::to_string(kMe + s) +
              " } numOfCards: 9 rank: -1";
      // Seats without a discard omit the field, so the search has to cope with players who have
      // thrown nothing.
      if (auto it = c.thrown.find(s); it != c.thrown.end()) text += " thrownCards: '" + it->second + "'";
      text += " }";
    }
    Send<phompb::PB_Phom_RoomState>("10", text);
    ASSERT_EQ(Of<ResponseRoomStateGamePhom>().size(), 1u) << c.name;
    auto* state = Of<ResponseRoomStateGamePhom>()[0];
    ASSERT_TRUE(state->countDownInfo.has_value()) << c.name;
    EXPECT_EQ(state->countDownInfo->position, c.clock) << c.name;
    EXPECT_EQ(state->countDownInfo->remainSeconds, 8) << c.name;
    EXPECT_EQ(state->hands.size(), c.seats.size()) << c.name;
    // The clock also decides whose turn it is, so a client that joins midway gets the current
    // player from the countdown position.
    EXPECT_EQ(logic.CurrentPlayer->position, c.clock) << c.name;
    EXPECT_EQ(logic.betAmount(), 500) << c.name;
    if (c.expected) {
      EXPECT_EQ(logic.Challenge(), CardList{*c.expected}) << c.name;
    } else {
      EXPECT_FALSE(logic.challenge.has_value()) << c.name;
    }
  }
}

TEST_F(PhomLogicTest, RoomStateEdgeCases) {
  Deal();
  // Leaves a state worth keeping: the turn is on seat 1 and the king of hearts is the discard.
  // Both must survive the room state that follows.
  Send<phompb::PB_Phom_ThrowCard>("1e", "throwCard: '" + CardText({&Card::HEARTS_K}) + "' throwPosition: 0 pickPosition: 1");
  Clear();
  // Without a clock the turn and the discard keep their values.
  Send<phompb::PB_Phom_RoomState>("10", "state: 3 turnType: 1 "
                                            "players { position { position: 0 userId: 100 } numOfCards: 9 } "
                                            "players { position { position: 1 userId: 101 } numOfCards: 10 }");
  auto states = Of<ResponseRoomStateGamePhom>();
  ASSERT_EQ(states.size(), 1u);
  EXPECT_FALSE(states[0]->countDownInfo.has_value());
  EXPECT_EQ(logic.CurrentPlayer->position, 1);
  EXPECT_EQ(logic.Challenge(), CardList{&Card::HEARTS_K});

  // States 2 and above 5 only carry the stake.
  Clear();
  // The stakes sent are 200 and then 600, so the value read below shows that state 6 was applied,
  // although neither state raises a record.
  for (int state : {2, 6}) Send<phompb::PB_Phom_RoomState>("10", "state: " + std::to_string(state) + " roomData { roomStakes: " + std::to_string(100 * state) + " }");
  EXPECT_TRUE(views.empty());
  EXPECT_EQ(logic.betAmount(), 600);

  // The own hand must match its count.
  log->ClearLines();
  // The message claims nine cards but lists one, so it is dropped with a single log line. A player
  // entry that gives a count and no cards, as in the messages above, is accepted.
  Send<phompb::PB_Phom_RoomState>("10", "state: 3 players { position { position: 0 userId: 100 } numOfCards: 9 onHandCards: '" +
                                            CardText({&Card::HEARTS_K}) + "' }");
  EXPECT_TRUE(views.empty());
  EXPECT_EQ(LogCount("dropped"), 1);
}

}  // namespace
}  // namespace Orvane::Testing
