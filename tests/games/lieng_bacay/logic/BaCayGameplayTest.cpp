/*
 * Exercises the Ba Cay logic from both ends. Requests made through APIBaCay land in a recording
 * socket, where their code, room and parameters are read back. Server messages fed in by Send,
 * SendByte or SendRaw change the seats, banker and stake held by logic, and the records they
 * produce gather in views, to be picked out by type with Of. SeatFour sets up a table with seats 0
 * to 3 taken and the own player at 0; its own records are not left in views. The last test covers
 * the hub that passes such records on as typed events.
 */
#include <gtest/gtest.h>

#include <limits>

#include "games/lieng_bacay/logic/APIBaCay.h"
#include "games/lieng_bacay/logic/BaCayGameObserver.h"
#include "games/lieng_bacay/logic/BaCayLogicFixture.h"

namespace Orvane::Testing {
namespace {

using namespace BaCay::Datagram;
using BaCay::API::APIBaCay;

// The size check does not stop the test, so the access uses at(): an empty list throws instead of
// reading past the end, and std::get throws if the request is of another kind. The result refers
// into the socket's list, so callers copy it with plain auto before they clear the list for the
// next request.
const Realtime::ExtensionRequest& Only(const RecordingSocket& socket) {
  EXPECT_EQ(socket.requests.size(), 1u);
  return std::get<Realtime::ExtensionRequest>(socket.requests.at(0));
}

// ---- requests ---------------------------------------------------------------------

TEST_F(BaCayLogicTest, EachRequestCarriesItsCodeAndParametersToTheJoinedRoom) {
  APIBaCay::SendBet(2000);
  auto bet = Only(*socket);
  EXPECT_EQ(bet.cmd, "3b");
  EXPECT_EQ(bet.roomId, kRoom);
  EXPECT_EQ(bet.params.GetInt("$").ValueOr(0), 2000);

  socket->requests.clear();
  APIBaCay::SendInviteBoder(4, 10000);
  auto offer = Only(*socket);
  EXPECT_EQ(offer.cmd, "3k");
  EXPECT_EQ(offer.params.GetByte("i").ValueOr(0), 4);
  EXPECT_EQ(offer.params.GetInt("$").ValueOr(0), 10000);

  socket->requests.clear();
  APIBaCay::ReplyBoder(2, true);
  auto reply = Only(*socket);
  EXPECT_EQ(reply.cmd, "3l");
  EXPECT_EQ(reply.params.GetByte("i").ValueOr(0), 2);
  EXPECT_TRUE(reply.params.GetBool("a").ValueOr(false));

  socket->requests.clear();
  APIBaCay::SendRevealOne({&Card::SPADES_K});
  auto one = Only(*socket);
  EXPECT_EQ(one.cmd, "3c");
  EXPECT_EQ(one.params.GetText("c").ValueOr(""), CardText({&Card::SPADES_K}));

  struct Empty {
    const char* code;
    void (*send)();
  };
  // Both requests must carry no parameters at all, so the key list is checked rather than single
  // values. The lambdas capture nothing, which is what lets them convert to the plain function
  // pointer in Empty.
  for (const Empty& c : {Empty{"3a", [] { APIBaCay::SendRevealAll(); }}, Empty{"3m", [] { APIBaCay::SendBetChiken(); }}}) {
    socket->requests.clear();
    c.send();
    auto r = Only(*socket);
    EXPECT_EQ(r.cmd, c.code);
    EXPECT_TRUE(r.params.Keys().empty()) << c.code;
  }
  EXPECT_TRUE(views.empty());  // nothing changes before the server answers
}

// The API takes 64-bit amounts but the "$" parameter is read back as an int, so the range has to
// be checked before narrowing. Cut to 32 bits, 1 << 40 would become 0 and the maximum plus one
// would turn negative.
TEST_F(BaCayLogicTest, AnAmountThatIsNotPositiveOrDoesNotFitThirtyTwoBitsIsNotSent) {
  // The maximum is widened to 64 bits before 1 is added; in 32 bits the addition itself would
  // overflow.
  const std::int64_t cases[] = {0, -5, std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1, std::int64_t{1} << 40};
  for (std::int64_t gold : cases) {
    socket->requests.clear();
    APIBaCay::SendBet(gold);
    APIBaCay::SendInviteBoder(1, gold);
    EXPECT_TRUE(socket->requests.empty()) << gold;
  }
  // The largest 32-bit value is still allowed, which pins the limit as inclusive. The loop leaves
  // the socket empty, so this is the one request Only expects.
  APIBaCay::SendBet(std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(Only(*socket).params.GetInt("$").ValueOr(0), std::numeric_limits<std::int32_t>::max());
}

// ---- seats, banker and stake --------------------------------------------------------------

TEST_F(BaCayLogicTest, TheBankerIsUnsetUntilTheServerNamesOne) {
  EXPECT_EQ(logic.posChuong, -1);
  EXPECT_FALSE(logic.IsMainTurn());
  SeatFour(3);
  EXPECT_EQ(logic.posChuong, 3);
  EXPECT_EQ(logic.betAmount(), 1000);
  EXPECT_EQ(logic.ListPlayerInGame.size(), 4u);
  // This room state names no banker and lists two seats. The banker must fall back to -1 instead
  // of staying at 3, and the new seat list replaces the four earlier players rather than adding to
  // them.
  Send<bacay::PB_Bacay_RoomState>("30", "state: 1 roomData { roomStakes: 1000 } " + Seats("positions", {0, 1}));
  EXPECT_EQ(logic.posChuong, -1);
  EXPECT_EQ(Of<ResponseRestartGameBaCay>().size(), 1u);
  EXPECT_EQ(logic.ListPlayerInGame.size(), 2u);
}

// The banker moves 3, 2, 1, 0: set by the seating, then by the contest result "3f", the direct
// notice "3d" and a playing room state "30". Each overrides the one before, whatever kind of
// message it was.
TEST_F(BaCayLogicTest, TheBankerFollowsTheLastCommandThatNamesIt) {
  SeatFour(3);
  Send<bacay::PB_Bacay_SelectChuong>("3f", "hands { position: 0 card: '" + CardText({&Card::HEARTS_9}) +
                                               "' } hands { position: 2 card: '" + CardText({&Card::SPADES_K}) +
                                               "' } chuongPosition: 2");
  EXPECT_EQ(logic.posChuong, 2);
  auto contest = Of<ResponseSelectMaterGameBaCay>();
  // Fatal checks guard the sizes here because the lines after them index into the lists.
  ASSERT_EQ(contest.size(), 1u);
  ASSERT_EQ(contest[0]->dataChuong.chuongHand.size(), 2u);
  EXPECT_EQ(contest[0]->dataChuong.chuongHand[1].position, 2);
  EXPECT_EQ(contest[0]->dataChuong.chuongHand[1].cards, CardList{&Card::SPADES_K});
  Send<bacay::PB_Bacay_NewChuong>("3d", "position: 1");
  EXPECT_EQ(logic.posChuong, 1);
  Send<bacay::PB_Bacay_RoomState>("30", "state: 3 roomData { roomStakes: 1000 } chuongPosition: 0 players { position { " +
                                            Seat(0) + " } }");
  EXPECT_EQ(logic.posChuong, 0);
  EXPECT_TRUE(logic.isChuongMain());
}

// With the own player at 0 and the banker at 3, seats 1 and 2 remain. Once the own player is the
// banker, both exclusions fall on seat 0 and three candidates are left.
TEST_F(BaCayLogicTest, SideBetCandidatesLeaveOutTheOwnSeatAndTheBanker) {
  SeatFour(3);
  auto seats = [](const BaCay::BaCayGameplay::PlayerList& list) {
    std::vector<int> out;
    for (const auto& p : list) out.push_back(p->position);
    // Sorted so that the test depends on which seats are returned and not on their order.
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(seats(logic.GetPlayerNotMainAndNotChuong()), (std::vector<int>{1, 2}));
  Send<bacay::PB_Bacay_NewChuong>("3d", "position: 0");
  EXPECT_EQ(seats(logic.GetPlayerNotMainAndNotChuong()), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(logic.GetIndexMainPlayer(), 0);
}

TEST_F(BaCayLogicTest, SeatsComeAndGo) {
  SeatFour();
  Send<ingame::PBPlayerExit>("pe", "position: 2");
  EXPECT_EQ(logic.GetPlayerWithPosition(2), nullptr);
  Send<ingame::PBPlayerExit>("pe", "position: 6");  // nobody there: nothing removed, the table still redraws
  Send<ingame::PBNewPlayer>("1", "position { " + Seat(5) + " }");
  Send<ingame::PBNewPlayer>("1", "position { " + Seat(5) + " }");  // told twice: one record
  // Four seats, less seat 2, plus seat 5 counted once, makes four again.
  EXPECT_EQ(logic.ListPlayerInGame.size(), 4u);
  // One restart for each of the four messages, including the exit from an empty seat and the
  // repeated arrival.
  EXPECT_EQ(Of<ResponseRestartGameBaCay>().size(), 4u);
}

// ---- the room-state rebuild -------------------------------------------------------------

TEST_F(BaCayLogicTest, APlayingRoomStateCarriesEverySeatsHandAndThePhaseClocks) {
  const std::string hand = CardText({&Card::SPADES_A, &Card::HEARTS_9, &Card::CLUBS_K});
  // SeatFour is not called here, so everything checked below comes from this single message. Only
  // betCountdown is given among the clocks, and the amounts and card lists are left out for some
  // players to show their defaults.
  Send<bacay::PB_Bacay_RoomState>(
      "30", "state: 3 roomData { roomStakes: 500 } chuongPosition: 1 betCountdown: 7 chickens: 15000 "
            "players { position { " + Seat(0) + " } onHandCards: '" + hand + "' revealedCards: '" +
            CardText({&Card::SPADES_A}) + "' bienGiois { inviter: 0 invitee: 2 amount: 2500 accepted: true } } "
            "players { position { " + Seat(1) + " } betAmount: 500 } "
            "players { position { " + Seat(2) + " } selectChuongCards: '" + CardText({&Card::DIAMONDS_7}) + "' }");
  auto states = Of<ResponseRoomStateGameBaCay>();
  ASSERT_EQ(states.size(), 1u);
  const auto& s = *states[0];
  EXPECT_EQ(s.chuongPos, 1);
  EXPECT_EQ(s.chickens, 15000);
  EXPECT_EQ(s.countDownInfo.betCountdown, 7);
  // A clock the message leaves out reads -1, which keeps it distinct from one that has run down to
  // 0.
  EXPECT_EQ(s.countDownInfo.dealCardToFinishCountdown, -1);
  EXPECT_EQ(s.countDownInfo.selectChuongCountdown, -1);
  EXPECT_EQ(s.countDownInfo.finishedToRestartCountDown, -1);
  ASSERT_EQ(s.baCayPlayer.size(), 3u);
  EXPECT_EQ(s.baCayPlayer[0]->handInfo.betAmount, 0);  // left out: 0
  EXPECT_EQ(s.baCayPlayer[0]->handInfo.onHandCards.size(), 3u);
  EXPECT_EQ(s.baCayPlayer[0]->handInfo.revealedCards, CardList{&Card::SPADES_A});
  ASSERT_EQ(s.baCayPlayer[0]->handInfo.bienGiois.size(), 1u);
  EXPECT_EQ(s.baCayPlayer[0]->handInfo.bienGiois[0], (BaCay::Models::BaCayBienGioi(0, 2, 2500, true)));
  EXPECT_EQ(s.baCayPlayer[1]->handInfo.betAmount, 500);
  EXPECT_EQ(s.baCayPlayer[2]->handInfo.selectChuongCards, CardList{&Card::DIAMONDS_7});
  // The seats come from the players list.
  EXPECT_EQ(logic.ListPlayerInGame.size(), 3u);
  EXPECT_EQ(logic.betAmount(), 500);
  EXPECT_TRUE(logic.IsMainPlayerInGame());
}

// State 2 produces no view record, and although the message lists no seats, the four players stay.
// Compare state 1 above, which replaces the seat list.
TEST_F(BaCayLogicTest, AnUnknownStateChangesOnlyTheStakeAndTheBanker) {
  SeatFour(3);
  Send<bacay::PB_Bacay_RoomState>("30", "state: 2 roomData { roomStakes: 700 } chuongPosition: 1");
  EXPECT_TRUE(views.empty());
  EXPECT_EQ(logic.betAmount(), 700);
  EXPECT_EQ(logic.posChuong, 1);
  EXPECT_EQ(logic.ListPlayerInGame.size(), 4u);
}

// ---- the phases ---------------------------------------------------------------------------

TEST_F(BaCayLogicTest, OneBytePayloadsReadUnsigned) {
  SeatFour();
  // 200 does not fit a signed byte and would come out as -56 if the sign were kept.
  SendByte("3b", 200);
  // Nobody sits at seat 6, yet it is accepted: the check is on the table's range, not on who is
  // seated. Seat 7 is refused among the malformed payloads below.
  SendByte("3p", 6);
  auto bet = Of<ResponseStartBetGameBaCay>();
  ASSERT_EQ(bet.size(), 1u);
  EXPECT_EQ(bet[0]->timeBet, 200);
  auto pot = Of<ResponseChickenGameBaCay>();
  ASSERT_EQ(pot.size(), 1u);
  EXPECT_EQ(pot[0]->position, 6);
}

TEST_F(BaCayLogicTest, DealRevealsAndFinishBecomeTheirViewEvents) {
  SeatFour();
  const CardList own{&Card::SPADES_5, &Card::HEARTS_6, &Card::DIAMONDS_9};
  Send<bacay::PB_Bacay_Bet>("3c", "position: 1 amount: 2000");
  Send<bacay::PB_Bacay_DealCards>("3e", "onHandCards: '" + CardText(own) + "'");
  Send<bacay::PB_Bacay_Reveal>("3j", "position: 0 cards: '" + CardText({&Card::SPADES_5}) + "'");
  Send<bacay::PB_Bacay_Reveal>("3g", "position: 2 cards: '" + CardText({&Card::SPADES_K, &Card::HEARTS_Q, &Card::CLUBS_10}) + "'");
  // The own hand was dealt three cards and showed the five of spades in "3j", so two remain to be
  // turned over at the finish.
  Send<bacay::PB_Bacay_Finish>("3h", "chickenWin: 3 hands { position: 0 remainCards: '" +
                                         CardText({&Card::HEARTS_6, &Card::DIAMONDS_9}) + "' }");
  Send<bacay::PB_Bacay_BienGioi>("3k", "inviter: 1 invitee: 0 amount: 5000");
  Send<bacay::PB_Bacay_BienGioi>("3l", "inviter: 1 invitee: 0 amount: 5000 accepted: true");
  EXPECT_EQ(commands, (std::vector<std::string>{"3c", "3e", "3j", "3g", "3h", "3k", "3l"}));
  EXPECT_EQ(Of<ResponseUserBetGameBaCay>()[0]->amount, 2000);
  EXPECT_EQ(Of<ResponseDealCardGameBaCay>()[0]->cards, own);
  // "3j" and "3g" share one record type, so they are told apart here by order of arrival: one card
  // first, then the full three.
  auto reveals = Of<ResponseRevealCardGameBaCay>();
  ASSERT_EQ(reveals.size(), 2u);
  EXPECT_EQ(reveals[0]->cards.size(), 1u);
  EXPECT_EQ(reveals[1]->cards.size(), 3u);
  EXPECT_EQ(reveals[1]->position, 2);
  auto finish = Of<ResponseFinishGameBaCay>();
  ASSERT_EQ(finish[0]->finish.hands.size(), 1u);
  EXPECT_EQ(finish[0]->finish.hands[0].reaminCards.size(), 2u);
  EXPECT_EQ(finish[0]->finish.chickenWin, 3);
  // The offer "3k" leaves the accepted field out, and that must read as false.
  EXPECT_FALSE(Of<ResponseBoderGameBaCay>()[0]->baCayBienGioi.accepted);
  EXPECT_TRUE(Of<ResponseReplyBoderGameBaCay>()[0]->baCayBienGioi.accepted);
  // 5 + 6 + 9 = 20, and a sum ending in zero marks as 10, not 0.
  EXPECT_EQ(BaCay::BaCayGameplay::BaCayMark(own), 10);
}

// Every case must add at least one log line and produce no view record. The cases run in turn on
// the same table, so one that slipped through could also disturb those after it.
TEST_F(BaCayLogicTest, MalformedPayloadsAreLoggedAndDropped) {
  SeatFour();
  struct Case {
    const char* name;
    std::function<void()> send;
  };
  const std::string three = CardText({&Card::SPADES_5, &Card::HEARTS_6, &Card::DIAMONDS_9});
  const Case cases[] = {
      {"no message", [&] { SendRaw("3c", {}); }},
      {"no byte", [&] { SendRaw("3b", {}); }},
      {"a text where the byte goes", [&] { Realtime::KvObject p; p.PutText("", "x"); SendRaw("3p", std::move(p)); }},
      {"pot seat outside the table", [&] { SendByte("3p", 7); }},
      {"unknown card character", [&] { Send<bacay::PB_Bacay_DealCards>("3e", "onHandCards: '#12'"); }},
      {"a deal of two cards", [&] { Send<bacay::PB_Bacay_DealCards>("3e", "onHandCards: '12'"); }},
      {"four cards shown", [&] { Send<bacay::PB_Bacay_Reveal>("3g", "position: 1 cards: '0123'"); }},
      {"a card named twice", [&] { Send<bacay::PB_Bacay_Reveal>("3g", "position: 1 cards: '001'"); }},
      {"reveal at seat 9", [&] { Send<bacay::PB_Bacay_Reveal>("3j", "position: 9 cards: '1'"); }},
      {"negative stake", [&] { Send<bacay::PB_Bacay_Bet>("3c", "position: 1 amount: -4"); }},
      {"side bet with itself", [&] { Send<bacay::PB_Bacay_BienGioi>("3k", "inviter: 1 invitee: 1 amount: 5"); }},
      {"banker at seat 12", [&] { Send<bacay::PB_Bacay_NewChuong>("3d", "position: 12"); }},
      {"contest card for seat -1", [&] { Send<bacay::PB_Bacay_SelectChuong>("3f", "hands { card: '1' } chuongPosition: 0"); }},
      {"final hand of an unknown card", [&] { Send<bacay::PB_Bacay_Finish>("3h", "hands { position: 0 remainCards: '~' }"); }},
      {"room state with a player at seat 8",
       [&] { Send<bacay::PB_Bacay_RoomState>("30", "state: 3 players { position { " + Seat(8) + " } }"); }},
      {"room state with a broken hand",
       [&] { Send<bacay::PB_Bacay_RoomState>("30", "state: 4 players { position { " + Seat(1) + " } onHandCards: '" + three + "5' }"); }},
      {"another room's deal",
       [&] { Send<bacay::PB_Bacay_DealCards>("3e", "onHandCards: '" + three + "'", kRoom + 1); }},
  };
  for (const Case& c : cases) {
    // Counted anew for each case, so that a line logged by an earlier one cannot satisfy the
    // check.
    const std::size_t lines = log->Lines().size();
    c.send();
    EXPECT_TRUE(views.empty()) << c.name;
    EXPECT_GT(log->Lines().size(), lines) << c.name;
  }
  // The model is as it was.
  EXPECT_EQ(logic.posChuong, 3);
  // The two bad room states also name no banker, so a message applied before it was fully checked
  // could show up here as changed seats or a banker of -1.
  EXPECT_EQ(logic.ListPlayerInGame.size(), 4u);
  EXPECT_EQ(logic.betAmount(), 1000);
  // "3a" from the server is not read.
  SendRaw("3a", {});
  EXPECT_TRUE(views.empty());
}

// ---- the hub ------------------------------------------------------------------------------

TEST_F(BaCayLogicTest, TheHubRaisesOneTypedEventPerRecordOnce) {
  subscription.Reset();
  auto& hub = BaCay::BaCayGameObserver::Instance();
  int deals = 0, restarts = 0;
  // The handlers capture the counters by reference, so the subscriptions are declared after them
  // and go out of scope first.
  Engine::Subscription a = hub.onDealCard.Subscribe([&](const ResponseDealCardGameBaCay&) { ++deals; });
  Engine::Subscription b = hub.onReStart.Subscribe([&](const ResponseRestartGameBaCay&) { ++restarts; });
  hub.StartGame();
  hub.StartGame();  // a second start does not deliver twice
  Core::Model::ServerEventDispatcher::onGameEvent.Invoke("3e", std::make_shared<ResponseDealCardGameBaCay>());
  // A record the test has no handler for, and then a null one, must pass through without raising
  // either count.
  Core::Model::ServerEventDispatcher::onGameEvent.Invoke("x", std::make_shared<Core::Model::ResponseCancelGame>());
  Core::Model::ServerEventDispatcher::onGameEvent.Invoke("x", nullptr);
  // The room state behind SeatFour travels through the logic and gives the single restart counted
  // below.
  SeatFour();
  EXPECT_EQ(deals, 1);
  EXPECT_EQ(restarts, 1);
  hub.EndGame();
  // The same record that was counted before EndGame must now go undelivered, so deals stays at 1.
  Core::Model::ServerEventDispatcher::onGameEvent.Invoke("3e", std::make_shared<ResponseDealCardGameBaCay>());
  EXPECT_EQ(deals, 1);
}

}  // namespace
}  // namespace Orvane::Testing
