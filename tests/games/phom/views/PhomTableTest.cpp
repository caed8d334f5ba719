// The real table with Phom registered, headless: the game logic is fed fake
// server events, requests land in a recording socket, and the test presses
// the hand's buttons and taps its cards by name through injected input.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <memory>
#include <string>

#include "engine/controls/Image.h"
#include "game/ingame/common.pb.h"
#include "game/ingame/phom.pb.h"
#include "games/phom/logic/PhomGameObserver.h"
#include "games/phom/logic/PhomGameplay.h"
#include "games/phom/views/PhomCardOnHand.h"
#include "games/phom/views/PhomGameplayPlaymate.h"
#include "games/phom/views/PhomModule.h"
#include "games/phom/views/PhomTableLayout.h"
#include "support/table/GameTableFixture.h"
#include "table/hand/CardSelect.h"
#include "table/hand/TableWidgets.h"
#include "table/view/PlayerView.h"

namespace Orvane::Testing {
namespace {

namespace phompb = ::v2::game::message::protobuf::ingame::phom;
namespace ingame = ::v2::game::message::protobuf::ingame::common;
using Core::Model::Card;
using Core::Model::CardList;
using Phom::PhomCardOnHand;

// Cards are compared by address, which works because the tests and the game point at the same
// shared Card objects. Order is ignored but a duplicate still counts.
std::multiset<const Card*> AsSet(const CardList& cards) { return {cards.begin(), cards.end()}; }

// Text that does not decode becomes an empty list, so a bad request shows up as a mismatch against
// the expected cards instead of a crash.
CardList CardsOf(const std::string& text) { return Utils::CharCardEncryptor::tryDecode(text).value_or(CardList{}); }

// Three 7s, 3-4-5 of spades, and four loose cards.
CardList TenCards() {
  // The two melds share no card, so both can be laid down together. The gap at the 6 of spades
  // matters too: tests use that card, and the 2, as discards that extend the run.
  return {&Card::SPADES_7, &Card::CLUBS_7,  &Card::HEARTS_7,   &Card::SPADES_3, &Card::SPADES_4,
          &Card::SPADES_5, &Card::CLUBS_9,  &Card::DIAMONDS_J, &Card::HEARTS_K, &Card::CLUBS_A};
}

// Own seat is 0 after Deal. A test alternates between two directions: Send and Throw play the
// server, Press and Tap play the user. The two directions number their commands separately: a sent
// "1d" lays melds down, while a received "1d" is a draw, and a sent "1e" is a lay-off while a
// received "1e" is a discard.
class PhomTableTest : public GameTableFixture<Phom::PhomGameplay, PhomCardOnHand, Phom::PhomGameplayPlaymate> {
 protected:
  static constexpr std::int32_t kRoom = 9;

  GameTableRoom Room() const override { return {kRoom, 1, kMe, "me"}; }
  void RegisterGame() override { Phom::RegisterPhom(); }
  // The observer is a single instance that outlives a test. A delay left at 50 by the pause test
  // would slow the events of whichever test runs next, so it is put back to 0 here.
  void EndGame() override {
    Phom::PhomGameObserver::Instance().EndGame();
    Phom::PhomGameObserver::Instance().delayTime = 0;
  }
  // Both the game config and the Phom config inside it are pointers, so they must be created in
  // this order before the turn lengths can be written.
  void ConfigureServices(FakeTableServices& table) override {
    table.gameName = "phom";
    table.gameCode = 1;
    table.gameConfig = std::make_shared<Core::Model::DataGameConfig>();
    table.gameConfig->phomConfig = std::make_shared<Core::Model::PhomConfig>();
    table.gameConfig->phomConfig->pickOrTakeTurnSeconds = 15;
    table.gameConfig->phomConfig->throwTurnSeconds = 20;
    table.gameConfig->phomConfig->revealPhomTurnSeconds = 25;
    table.gameConfig->phomConfig->sendCardSeconds = 30;
  }

  // T has to be the message type that belongs to cmd, since the text is parsed as T. Settling
  // afterwards lets the caller check the table on the next line.
  template <class T>
  void Send(const std::string& cmd, const std::string& text) {
    Deliver<T>(cmd, text);
    Settle();
  }
  // An empty queue alone is not enough: an event may already be taken off it while the observer
  // still waits, so both counts must reach zero. The extra half second, 25 steps of 0.02, lets
  // card movements finish before positions are read.
  void Settle() {
    FrameStepper step(*engine, 0.02);
    step.Until([&] { return logic->QueuedEventCount() == 0 && Phom::PhomGameObserver::Instance().Waiting() == 0; }, 200);
    Advance(0.5, 0.02);
  }
  static std::string Seats(std::initializer_list<int> seats) { return SeatsText(seats, 5000); }
  // The given cards become the own hand whoever starts. With first = 3 the hand still holds ten,
  // so a later draw makes eleven.
  void Deal(const CardList& cards = TenCards(), int first = 0) {
    Send<ingame::PBRestartGame>("1l", Seats({0, 1, 2, 3}));
    Send<phompb::PB_Phom_DealCards>("1a", "cards: '" + CardText(cards) + "' firstPosition: " + std::to_string(first));
  }
  // The last argument is raw message text saying what follows the discard: "pickPosition: 1"
  // passes the turn to seat 1, "revealTurn: true" lets the same seat lay down. For seat 0 this is
  // the server's confirmation of the player's own discard.
  void Throw(int seat, const Card* card, const std::string& next) {
    Send<phompb::PB_Phom_ThrowCard>("1e", "throwCard: '" + CardText({card}) + "' throwPosition: " + std::to_string(seat) + " " + next);
  }
  // A frame is run only when the click was accepted. The caller must check what was sent, because
  // a refused click is not reported.
  void Press(const char* name) {
    if (ClickButton(name)) Step();
  }
  // Three outcomes stay apart: "none" means no such request was sent, "?" means it had no card
  // field, and an empty string means it was sent with an empty card list, as when a lay-off is
  // skipped.
  std::string LastCards(const std::string& cmd) const {
    const Realtime::ExtensionRequest* request = LastSentRequest(cmd);
    return request != nullptr ? request->params.GetText("c").ValueOr("?") : "none";
  }
};

// Seat 0 starts, so it discards from ten cards without drawing. The test follows one discard
// through its two halves: the press sends a request, and the server's answer changes the table.
TEST_F(PhomTableTest, TheDealArrangesMeldsFirstAndTheFirstPlayerDiscardsByTappingAndPressing) {
  Deal();
  ASSERT_EQ(hand->_cardsPlayer.size(), 10u);
  // Melds first (the 7s and 3-4-5 of spades in some order), then the rest.
  const CardList cards = hand->HandCards();
  // Only membership of the first six is checked, so either meld may come first.
  const CardList firstSix(cards.begin(), cards.begin() + 6);
  for (const Card* c : {&Card::SPADES_7, &Card::CLUBS_7, &Card::HEARTS_7, &Card::SPADES_3, &Card::SPADES_4, &Card::SPADES_5})
    EXPECT_NE(std::find(firstSix.begin(), firstSix.end(), c), firstSix.end()) << c->getCardstring();
  // Strictly rising x means the order of the list is also the order on screen, and that no two
  // cards share a place.
  for (std::size_t i = 1; i < hand->_cardsPlayer.size(); ++i)
    EXPECT_LT(hand->_cardsPlayer[i - 1]->GetNode().LocalPosition().x, hand->_cardsPlayer[i]->GetNode().LocalPosition().x);
  EXPECT_TRUE(table->stockShown);
  EXPECT_EQ(table->countdown.Seat(Now()), 0);

  // The own discard turn: nothing lifted, the discard button is grey.
  EXPECT_TRUE(hand->IsShown(PhomCardOnHand::kThrowButton));
  EXPECT_FALSE(hand->IsArmed(PhomCardOnHand::kThrowButton));
  // The button is visible but not armed, so this press must leave no discard request behind.
  Press(PhomCardOnHand::kThrowButton);
  EXPECT_EQ(LastCards("1b"), "none");
  Tap(&Card::HEARTS_K);
  EXPECT_EQ(hand->SelectedCards(), CardList{&Card::HEARTS_K});
  ASSERT_TRUE(hand->IsArmed(PhomCardOnHand::kThrowButton));
  Press(PhomCardOnHand::kThrowButton);
  EXPECT_EQ(LastCards("1b"), CardText({&Card::HEARTS_K}));
  EXPECT_EQ(hand->_cardsPlayer.size(), 10u) << "the card leaves when the server's discard comes back";

  // The confirmation does three things at once: the hand drops from ten to nine, the king lands on
  // seat 0's pile, and the turn moves on to seat 1.
  Throw(0, &Card::HEARTS_K, "pickPosition: 1");
  EXPECT_EQ(hand->_cardsPlayer.size(), 9u);
  EXPECT_EQ(table->Seat(0)->discards, CardList{&Card::HEARTS_K});
  EXPECT_FALSE(hand->IsShown(PhomCardOnHand::kThrowButton)) << "another seat's turn";
}

// Seat 3 plays just before seat 0, so its discard is the one the own seat may take. A first
// discard that fits nothing is followed by a full round that ends with one that does.
TEST_F(PhomTableTest, TheTakeButtonFollowsTheRulesAndATakeJoinsItsMeld) {
  Deal(TenCards(), 3);
  // Seat 3 discards a card the hand cannot meld: draw only.
  Throw(3, &Card::DIAMONDS_Q, "pickPosition: 0");
  EXPECT_TRUE(hand->IsArmed(PhomCardOnHand::kPickButton));
  EXPECT_FALSE(hand->IsArmed(PhomCardOnHand::kTakeButton));
  Press(PhomCardOnHand::kTakeButton);
  EXPECT_EQ(LastCards("1c"), "none");
  Press(PhomCardOnHand::kPickButton);
  ASSERT_FALSE(Sent().empty());
  // The draw request is recognised by its command alone, "1a".
  EXPECT_EQ(Sent().back(), "1a");
  // The drawn card is named only in the own seat's event; the draws of other seats below carry
  // just a position.
  Send<phompb::PB_Phom_PickCard>("1d", "pickPosition: 0 pickCard: '" + CardText({&Card::HEARTS_2}) + "'");
  EXPECT_EQ(hand->_cardsPlayer.size(), 11u);
  Tap(&Card::HEARTS_2);
  Press(PhomCardOnHand::kThrowButton);
  // Tapping and pressing did not remove the 2 of hearts. This event does, and brings the hand back
  // to the ten dealt cards, with 3-4-5 of spades intact for the later take.
  Throw(0, &Card::HEARTS_2, "pickPosition: 1");
  Send<phompb::PB_Phom_PickCard>("1d", "pickPosition: 1");
  // Seat 1 discards the 6 of spades, which extends 3-4-5: but seat 2 is next.
  Throw(1, &Card::SPADES_6, "pickPosition: 2");
  Send<phompb::PB_Phom_PickCard>("1d", "pickPosition: 2");
  Throw(2, &Card::DIAMONDS_7, "pickPosition: 3");
  Send<phompb::PB_Phom_PickCard>("1d", "pickPosition: 3");
  Throw(3, &Card::SPADES_2, "pickPosition: 0");
  // 2 of spades with 3-4-5 of spades: a meld, so it may be taken.
  ASSERT_TRUE(hand->IsArmed(PhomCardOnHand::kTakeButton));
  Press(PhomCardOnHand::kTakeButton);
  EXPECT_EQ(LastCards("1c"), CardText({&Card::SPADES_2}));
  // Until this answer arrives the press has only sent a request. The take then changes three
  // places: the hand's list of taken cards, seat 3's pile, which goes from two cards to one, and
  // seat 0's taken cards.
  Send<phompb::PB_Phom_TakeCard>("1g", "takePosition: 0 takeCard: '" + CardText({&Card::SPADES_2}) + "'");
  EXPECT_EQ(hand->takenCards, CardList{&Card::SPADES_2});
  EXPECT_TRUE(table->Seat(3)->discards.size() == 1u) << "the taken card left seat 3's pile";
  EXPECT_EQ(table->Seat(0)->taken, CardList{&Card::SPADES_2});
  // The taken card may not be discarded.
  Tap(&Card::SPADES_2);
  EXPECT_FALSE(hand->IsArmed(PhomCardOnHand::kThrowButton));
}

// One player's end of a round in order: discard, lay down, lay off or skip, result. Each stage is
// opened by the server's previous message, so the events cannot be swapped.
TEST_F(PhomTableTest, LayDownLayOffAndTheResult) {
  Deal();
  // With "revealTurn" the turn stays at seat 0 after its discard, which is what arms the lay-down
  // button.
  Throw(0, &Card::HEARTS_K, "revealTurn: true");
  ASSERT_TRUE(hand->IsArmed(PhomCardOnHand::kRevealButton));
  Press(PhomCardOnHand::kRevealButton);
  const std::string sent = LastCards("1d");
  // The encoded text takes one character per card, so two melds of three give six.
  EXPECT_EQ(sent.size(), 6u) << "both melds";
  const CardList sevens = {&Card::SPADES_7, &Card::CLUBS_7, &Card::HEARTS_7};
  const CardList run = {&Card::SPADES_3, &Card::SPADES_4, &Card::SPADES_5};
  // The server decides which cards may be laid off and lists them in sendCards. Ten dealt cards
  // less the king and the six laid down leave three in hand.
  Send<phompb::PB_Phom_Reveal>("1i", "revealPosition: 0 phoms { phomId: 1 cards: '" + CardText(sevens) +
                                         "' } phoms { phomId: 2 cards: '" + CardText(run) +
                                         "' } sendCardTurn: true sendCards: '" + CardText({&Card::CLUBS_9}) + "'");
  EXPECT_EQ(hand->_cardsPlayer.size(), 3u);
  EXPECT_EQ(table->Seat(0)->melds.size(), 2u);
  // The lay-off turn lifts the card that may be laid off, which arms "Gửi";
  // lowering it greys "Gửi" again.
  EXPECT_TRUE(hand->IsShown(PhomCardOnHand::kSendButton));
  EXPECT_EQ(hand->SelectedCards(), CardList{&Card::CLUBS_9});
  EXPECT_TRUE(hand->IsArmed(PhomCardOnHand::kSendButton));
  // The card is already lifted, so this tap lowers it.
  Tap(&Card::CLUBS_9);
  EXPECT_TRUE(hand->SelectedCards().empty());
  EXPECT_FALSE(hand->IsArmed(PhomCardOnHand::kSendButton));
  ASSERT_TRUE(hand->IsArmed(PhomCardOnHand::kSkipSendButton));
  int cancels = 0;
  // The handler counts how often skipping is announced, so a double announcement would fail too.
  Phom::PhomGameObserver::Instance().onCancelSend = [&] { ++cancels; };
  Press(PhomCardOnHand::kSkipSendButton);
  // The handler refers to a local counter and the observer outlives this test, so it must be
  // cleared before the counter goes out of scope.
  Phom::PhomGameObserver::Instance().onCancelSend = nullptr;
  // Skipping uses the lay-off command with an empty list, not a command of its own.
  EXPECT_EQ(LastCards("1e"), "");
  EXPECT_EQ(cancels, 1);

  // Ranks 0, 3 and 9 cover first place, fourth place and a rank beyond the fourth. Seat 3 is not
  // listed, hence three results for four seats.
  Send<phompb::PB_Phom_Finish>("1k", "players { position: 0 rank: 0 onHandCards: '" +
                                         CardText({&Card::CLUBS_9, &Card::DIAMONDS_J, &Card::CLUBS_A}) +
                                         "' } players { position: 1 rank: 3 onHandCards: '" + CardText({&Card::HEARTS_Q}) +
                                         "' } players { position: 2 rank: 9 }");
  ASSERT_EQ(table->results.size(), 3u);
  ASSERT_EQ(table->Objects(0)->discards.size(), 1u);
  EXPECT_NE(table->Objects(0)->discards[0]->myImage->GetColor(), Engine::Color::White()) << "every pile greys at the end";
  EXPECT_EQ(table->results[0].rankSprite, "nhat");
  // A card counts its rank: 9 for the nine, 11 for the jack, 1 for the ace, 21 in all. The queen
  // of the next result counts 12.
  EXPECT_EQ(table->results[0].mark, 9 + 11 + 1);
  EXPECT_EQ(table->results[1].rankSprite, "bet");
  EXPECT_EQ(table->results[1].mark, 12);
  EXPECT_EQ(table->results[2].rankSprite, "thua");
  EXPECT_EQ(table->results[2].mark, -1) << "no points past the fourth place";
  EXPECT_FALSE(table->stockShown);
  Engine::Node* result = hand->canvasContains->canvasMCommand->Find(Phom::PhomGameplayPlaymate::kResultNode);
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->ActiveSelf());
}

// The button lays down what is lifted at the time of the press, not the melds the hand first
// proposed.
TEST_F(PhomTableTest, TheLayDownTurnLiftsTheFramedMeldsAndLaysDownWhatStaysLifted) {
  Deal();
  Throw(0, &Card::HEARTS_K, "revealTurn: true");
  const CardList sevens = {&Card::SPADES_7, &Card::CLUBS_7, &Card::HEARTS_7};
  const CardList run = {&Card::SPADES_3, &Card::SPADES_4, &Card::SPADES_5};
  // Both melds rise, each in a frame of its own colour; the loose cards stay down.
  EXPECT_EQ(AsSet(hand->SelectedCards()), AsSet([&] {
              CardList all = sevens;
              all.insert(all.end(), run.begin(), run.end());
              return all;
            }()));
  // One card stands for its whole meld here: the 7 of spades for the triple, the 3 of spades for
  // the run.
  const Engine::Color seven = hand->FindCard(&Card::SPADES_7)->Reveal->GetColor();
  const Engine::Color three = hand->FindCard(&Card::SPADES_3)->Reveal->GetColor();
  EXPECT_TRUE(hand->FindCard(&Card::SPADES_7)->Reveal->GetNode().ActiveSelf());
  EXPECT_FALSE(seven == three) << "two melds, two colours";
  EXPECT_FALSE(hand->FindCard(&Card::CLUBS_9)->Reveal->GetNode().ActiveSelf());
  // A larger y is higher up, so this confirms that the meld is really raised and not just marked
  // as selected.
  EXPECT_GT(hand->FindCard(&Card::SPADES_7)->GetNode().LocalPosition().y, hand->FindCard(&Card::CLUBS_9)->GetNode().LocalPosition().y);
  // The player lowers the 3-4-5 and lays down the 7s alone.
  for (const Card* c : run) Tap(c);
  ASSERT_TRUE(hand->IsArmed(PhomCardOnHand::kRevealButton));
  Press(PhomCardOnHand::kRevealButton);
  // The request is decoded and compared without order, since the order in which the sevens are
  // sent does not matter here.
  EXPECT_EQ(AsSet(CardsOf(LastCards("1d"))), AsSet(sevens));
}

// Events that arrive during a pause must not be lost, and the player must be told when the table
// has caught up.
TEST_F(PhomTableTest, APauseReplaysTheBacklogSlowlyThenSaysTheTableIsInStep) {
  Deal();
  Throw(0, &Card::HEARTS_K, "pickPosition: 1");
  engine->InjectApplicationPause(true);
  // The injected pause takes effect in a frame, so the delay can be read only after this step.
  Step();
  EXPECT_EQ(Phom::PhomGameObserver::Instance().delayTime, 50);
  // While away, seat 1 draws and discards; a room state resends the table.
  for (const std::string& cmd : {std::string("1d"), std::string("1e")}) {
    // Both events go straight to the logic, without Send. Send would settle the table and use up
    // the backlog this test needs.
    if (cmd == "1d") {
      auto r = ServerEvent(cmd, FromText<phompb::PB_Phom_PickCard>("pickPosition: 1"));
      logic->ProcessEvents(r.Type(), r);
    } else {
      auto r = ServerEvent(cmd, FromText<phompb::PB_Phom_ThrowCard>("throwCard: '" + CardText({&Card::CLUBS_2}) +
                                                                    "' throwPosition: 1 pickPosition: 2"));
      logic->ProcessEvents(r.Type(), r);
    }
  }
  engine->InjectApplicationPause(false);
  Step();
  // Coming back does not end the paused state at once. It lasts until the queued draw and discard
  // have been replayed, which the settling below waits for.
  EXPECT_TRUE(table->pauseGame);
  Settle();
  Advance(1.0, 0.02);
  EXPECT_FALSE(table->pauseGame);
  ASSERT_FALSE(table->notices.empty());
  EXPECT_EQ(table->notices.back(), Phom::PhomGameplayPlaymate::kResyncDone);
  EXPECT_EQ(table->Seat(1)->discards, CardList{&Card::CLUBS_2});
  // The slow pace applies to the replay only. If the delay stayed at 50, later events would be
  // held up as well.
  EXPECT_EQ(Phom::PhomGameObserver::Instance().delayTime, 0);
}

// No deal comes first: this one message must be enough to build the table, as for a player who
// joins or reconnects in the middle of a round.
TEST_F(PhomTableTest, ARoomStateRebuildsHandPilesAndMelds) {
  Send<phompb::PB_Phom_RoomState>(
      "10", "state: 3 turnType: 1 countDown { position: 0 seconds: 7 } "
            "players { position { position: 0 userId: 100 } numOfCards: 4 onHandCards: '" +
                CardText({&Card::SPADES_3, &Card::SPADES_4, &Card::CLUBS_9, &Card::HEARTS_K}) +
                "' } players { position { position: 1 userId: 101 } numOfCards: 9 thrownCards: '" +
                CardText({&Card::SPADES_5}) + "' revealedPhoms { phomId: 3 cards: '" +
                CardText({&Card::CLUBS_8, &Card::DIAMONDS_8, &Card::HEARTS_8}) + "' } }");
  EXPECT_EQ(hand->_cardsPlayer.size(), 4u);
  EXPECT_EQ(table->Seat(1)->discards, CardList{&Card::SPADES_5});
  ASSERT_EQ(table->Seat(1)->melds.size(), 1u);
  // The key is the phomId of the message. A later lay-off names its target meld by this number, so
  // it has to survive a rebuild.
  EXPECT_EQ(table->Seat(1)->melds[0].key, 3);
  EXPECT_EQ(table->countdown.Seat(Now()), 0);
  EXPECT_TRUE(table->stockShown);
  // The draw turn is the own: the 5 of spades completes 3-4-5 and may be taken.
  EXPECT_TRUE(hand->IsArmed(PhomCardOnHand::kPickButton));
  EXPECT_TRUE(hand->IsArmed(PhomCardOnHand::kTakeButton));
}

// --- seats, piles, melds, the takeable discard, the result ---------------------------------

using Table::location;
using Phom::PhomTableLayout;

// Entries without a player view are skipped, so the size of the map is the number of seated
// players.
std::map<std::int32_t, location> SeatPlaces(Table::GameplayView& view) {
  std::map<std::int32_t, location> out;
  for (const Table::GroupUser& g : view.listUser)
    if (Table::PlayerView* p = Table::GameplayView::ViewOf(g)) out[p->UserId()] = g.location;
  return out;
}

// The own seat is always at main and the next to play sits at its right, then top, then left,
// wrapping past seat 3: from seat 2 the order is 3, 0, 1. With two players the opponent sits at
// the top, whatever the gap between the seat numbers.
TEST_F(PhomTableTest, SeatsSitAroundTheOwnSeatInTheOrderTheyPlay) {
  struct Case {
    std::vector<int> seats;
    int mine;
    std::map<int, location> expected;  // seat -> place
  };
  const Case cases[] = {
      {{0, 1, 2, 3}, 0, {{0, location::main}, {1, location::right}, {2, location::top}, {3, location::left}}},
      {{0, 1, 2, 3}, 2, {{2, location::main}, {3, location::right}, {0, location::top}, {1, location::left}}},
      {{1, 3}, 3, {{3, location::main}, {1, location::top}}},
  };
  for (const Case& c : cases) {
    std::string text;
    for (int s : c.seats) {
      // The own user id decides which seat counts as the own one. Others get 200 plus their seat,
      // so seat 3 is user 203.
      const int id = s == c.mine ? kMe : 200 + s;
      text += "positions { position: " + std::to_string(s) + " userId: " + std::to_string(id) + " username: 'p" +
              std::to_string(s) + "' gold: 5000 } ";
    }
    // The cases share one table, so the two-player case also checks that the four players of the
    // case before it have been cleared away.
    Send<ingame::PBRestartGame>("1l", text);
    const auto places = SeatPlaces(*view);
    ASSERT_EQ(places.size(), c.expected.size()) << "mine " << c.mine;
    for (const auto& [seat, lc] : c.expected) {
      const int id = seat == c.mine ? kMe : 200 + seat;
      ASSERT_TRUE(places.count(id)) << "seat " << seat;
      EXPECT_EQ(places.at(id), lc) << "seat " << seat << ", mine " << c.mine;
    }
  }
}

// Expected positions come from PhomTableLayout, fed with the real seat anchor, so this checks that
// the table uses the layout; the layout's own numbers are tested separately.
TEST_F(PhomTableTest, PilesMeldsAndLayOffsLieWhereTheLayoutPutsThem) {
  Deal();
  // Positions are compared as local coordinates, so the anchor has to be asked for relative to the
  // layer that holds the cards.
  const Engine::Node* layer = hand->canvasContains->canvasPlayer.Get();
  const Engine::Vector2 right = view->GetPositionPlayer(location::right, layer);
  Throw(0, &Card::HEARTS_K, "pickPosition: 1");
  Send<phompb::PB_Phom_PickCard>("1d", "pickPosition: 1");
  Throw(1, &Card::DIAMONDS_Q, "pickPosition: 2");
  ASSERT_EQ(table->LocationOf(1), location::right);
  // This pointer is kept through the later events, so the checks further down read the seat's
  // current piles and melds.
  const auto* objects = table->Objects(1);
  ASSERT_EQ(objects->discards.size(), 1u);
  const Engine::Vector2 pile = PhomTableLayout::PileAnchor(location::right, right);
  EXPECT_EQ(objects->discards[0]->GetNode().LocalPosition().XY(), pile);
  EXPECT_EQ(objects->discards[0]->card, &Card::DIAMONDS_Q);
  // The own pile: the first discard at its anchor.
  ASSERT_EQ(table->Objects(0)->discards.size(), 1u);
  EXPECT_EQ(table->Objects(0)->discards[0]->myImage->GetColor(), Engine::Color::White()) << "a pile of one stays white";

  // Seat 1 lays down three 9s; seat 2 lays off the fourth 9 onto them.
  const CardList nines = {&Card::SPADES_9, &Card::HEARTS_9, &Card::DIAMONDS_9};
  // The turn has to go once round the table before seat 1 may act again. Its next discard carries
  // "revealTurn", which opens its lay-down.
  Send<phompb::PB_Phom_PickCard>("1d", "pickPosition: 2");
  Throw(2, &Card::CLUBS_2, "pickPosition: 3");
  Send<phompb::PB_Phom_PickCard>("1d", "pickPosition: 3");
  Throw(3, &Card::CLUBS_3, "pickPosition: 0");
  Send<phompb::PB_Phom_PickCard>("1d", "pickPosition: 0 pickCard: '" + CardText({&Card::HEARTS_2}) + "'");
  Throw(0, &Card::HEARTS_2, "pickPosition: 1");
  Send<phompb::PB_Phom_PickCard>("1d", "pickPosition: 1");
  Throw(1, &Card::DIAMONDS_K, "revealTurn: true");
  Send<phompb::PB_Phom_Reveal>("1i", "revealPosition: 1 phoms { phomId: 4 cards: '" + CardText(nines) + "' } pickPosition: 2");
  ASSERT_EQ(objects->melds.size(), 1u);
  ASSERT_EQ(objects->melds[0].size(), 3u);
  // Three cards step 35 towards this anchor: the first lies at -70 from it, the last exactly on
  // it.
  const Engine::Vector2 anchor = PhomTableLayout::RevealPosition(location::right, right);
  // The right seat's meld ends at its anchor.
  EXPECT_FLOAT_EQ(objects->melds[0][0]->GetNode().LocalPosition().x, anchor.x - 70);
  EXPECT_FLOAT_EQ(objects->melds[0][2]->GetNode().LocalPosition().x, anchor.x);
  Send<phompb::PB_Phom_PickCard>("1d", "pickPosition: 2");
  Throw(2, &Card::CLUBS_4, "revealTurn: true");
  // Seat 2 lays down no meld of its own, yet still gets its lay-off turn.
  Send<phompb::PB_Phom_Reveal>("1i", "revealPosition: 2 sendCardTurn: true");
  // The target is given by seat and meld id: seat 1, meld 4, the id from its lay-down above.
  Send<phompb::PB_Phom_SendCard>("1j", "sendPosition: 2 sendCards { toPlayer: 1 toPhom: 4 cards: '" +
                                           CardText({&Card::CLUBS_9}) + "' } pickPosition: 3");
  // The row still ends at the anchor, so a fourth card starts it at -3 * 35 = -105 and the three
  // nines keep their places.
  ASSERT_EQ(objects->melds[0].size(), 4u);
  EXPECT_EQ(objects->melds[0][0]->card, &Card::CLUBS_9) << "laid off in front of the right seat's meld";
  EXPECT_FLOAT_EQ(objects->melds[0][0]->GetNode().LocalPosition().x, anchor.x - 105);
  EXPECT_FLOAT_EQ(objects->melds[0][3]->GetNode().LocalPosition().x, anchor.x);
}

// A discard is marked only when it is the own turn and the card makes a meld. The test breaks one
// condition at a time before meeting both.
TEST_F(PhomTableTest, TheTakeableDiscardIsMarkedAndATapOnItTakesIt) {
  Deal(TenCards(), 3);
  Throw(3, &Card::DIAMONDS_Q, "pickPosition: 0");
  EXPECT_EQ(table->TakeableDiscard(), nullptr) << "the queen melds with nothing";
  Send<phompb::PB_Phom_PickCard>("1d", "pickPosition: 0 pickCard: '" + CardText({&Card::HEARTS_2}) + "'");
  Throw(0, &Card::HEARTS_2, "pickPosition: 1");
  // Seats 1 and 2 draw and discard in turn, passing play to the next seat, which leaves seat 3 to
  // act.
  for (int s : {1, 2}) {
    Send<phompb::PB_Phom_PickCard>("1d", "pickPosition: " + std::to_string(s));
    Throw(s, s == 1 ? &Card::CLUBS_2 : &Card::CLUBS_3, "pickPosition: " + std::to_string(s + 1));
  }
  EXPECT_EQ(table->TakeableDiscard(), nullptr) << "not the own turn";
  Send<phompb::PB_Phom_PickCard>("1d", "pickPosition: 3");
  Throw(3, &Card::SPADES_6, "pickPosition: 0");
  Table::CardSelect* marked = table->TakeableDiscard();
  ASSERT_NE(marked, nullptr);
  EXPECT_EQ(marked->card, &Card::SPADES_6);
  EXPECT_TRUE(marked->isTake);
  Engine::Node& node = marked->GetNode();
  // The rectangle's origin need not be the node's own, so the centre is worked out from its corner
  // and size, then turned into world coordinates for the click.
  const Engine::Rect r = node.LocalRect();
  engine->GetInput().InjectClick(node.LocalToWorld({r.x + r.width * 0.5f, r.y + r.height * 0.5f}));
  Step();
  // A tap on the card sends the same "1c" request as the take button.
  EXPECT_EQ(LastCards("1c"), CardText({&Card::SPADES_6}));
  Send<phompb::PB_Phom_TakeCard>("1g", "takePosition: 0 takeCard: '" + CardText({&Card::SPADES_6}) + "'");
  EXPECT_EQ(table->TakeableDiscard(), nullptr);
  // Seat 3 had discarded the queen and the six, so one card remains.
  EXPECT_TRUE(table->Objects(3)->discards.size() == 1u) << "the six left seat 3's pile";
}

// A taken card passes through three places: the discarder's pile, the spot beside the taker, and
// finally the taker's meld. It must leave one as it enters the next.
TEST_F(PhomTableTest, AnotherSeatsTakenCardsShowBesideItUntilItsMeldIsLaidDown) {
  Deal();
  Throw(0, &Card::CLUBS_9, "pickPosition: 1");
  Send<phompb::PB_Phom_TakeCard>("1g", "takePosition: 1 takeCard: '" + CardText({&Card::CLUBS_9}) + "'");
  ASSERT_EQ(table->Objects(1)->taken.size(), 1u);
  EXPECT_TRUE(table->Objects(0)->discards.empty());
  // Taken cards lie on a canvas of their own, so their point is measured against that one and not
  // against the player canvas used for piles and melds.
  const Engine::Vector2 point = view->GetPositionTakeCard(location::right, hand->canvasContains->canvasTakeCard.Get());
  EXPECT_EQ(table->Objects(1)->taken[0]->GetNode().LocalPosition().XY(), PhomTableLayout::TakenPlace(location::right, 0, point));
  Throw(1, &Card::DIAMONDS_K, "revealTurn: true");
  // The run 9-10-J contains the taken 9, which is why the spot beside the seat must be empty
  // afterwards.
  Send<phompb::PB_Phom_Reveal>("1i", "revealPosition: 1 phoms { phomId: 1 cards: '" +
                                         CardText({&Card::CLUBS_9, &Card::CLUBS_10, &Card::CLUBS_J}) + "' } pickPosition: 2");
  EXPECT_TRUE(table->Objects(1)->taken.empty()) << "the taken card now lies in its meld";
  ASSERT_EQ(table->Objects(1)->melds.size(), 1u);
}

// The result comes straight after the deal, so the melds and leftover cards shown can come only
// from this message.
TEST_F(PhomTableTest, TheResultShowsEverySeatsImageItsCardsLeftAndPoints) {
  Deal();
  Send<phompb::PB_Phom_Finish>("1k", "players { position: 0 rank: 0 onHandCards: '" + CardText({&Card::CLUBS_9}) +
                                         "' phoms { phomId: 1 cards: '" +
                                         CardText({&Card::SPADES_7, &Card::CLUBS_7, &Card::HEARTS_7}) +
                                         "' } } players { position: 1 rank: 1 onHandCards: '" +
                                         CardText({&Card::HEARTS_Q, &Card::HEARTS_2, &Card::CLUBS_5, &Card::DIAMONDS_3,
                                                   &Card::CLUBS_K}) +
                                         "' } players { position: 2 rank: 8 } players { position: 3 rank: 12 }");
  // With seat 0 as the own one, seat 2 is at the top and seat 3 at the left, so the checks below
  // cover ranks 0, 8 and 12.
  std::map<location, Table::PlayerView*> seatsByPlace;
  for (const Table::GroupUser& g : view->listUser) seatsByPlace[g.location] = Table::GameplayView::ViewOf(g);
  ASSERT_EQ(seatsByPlace.size(), 4u);
  EXPECT_TRUE(seatsByPlace[location::main]->_rank->GetNode().ActiveSelf());
  EXPECT_TRUE(seatsByPlace[location::top]->_rank->GetNode().ActiveSelf()) << "\"mom\"";
  EXPECT_FALSE(seatsByPlace[location::left]->_rank->GetNode().ActiveSelf()) << "a rank past 9 has no image";
  // The five cards are laid out in two rows but kept in one list.
  EXPECT_EQ(table->Objects(1)->remaining.size(), 5u) << "two and three";
  EXPECT_EQ(table->Objects(0)->melds.size(), 1u);
  // The hand ends up as the message lists it: besides the sevens, the jack, king, ace and the
  // spade run are gone too.
  EXPECT_EQ(hand->HandCards(), CardList{&Card::CLUBS_9}) << "the own meld left the hand";
}

}  // namespace
}  // namespace Orvane::Testing
