/*
 * Drives a whole Tien Len table without a window and checks both what the player sees and what
 * goes out to the server. Each test deals a fixed hand, then feeds text-form server events that
 * the game logic turns into seats, cards and a countdown, and settles the animations before
 * looking. Taps and button presses travel the other way: they change the selection, which arms or
 * greys the buttons, and a legal throw or a pass ends as a recorded request. The hand changes only
 * once the server's own event arrives, so tests that need a card gone must play that event too.
 */
#include <gtest/gtest.h>

#include "engine/controls/CanvasGroup.h"
#include "engine/controls/Image.h"
#include "engine/controls/Text.h"
#include "games/tienlen_sam/views/TienLenTableFixture.h"
#include "core/dialogs/StandardDialogs.h"
#include "table/dialogs/CountdownDialogs.h"
#include "table/hand/CardDraggable.h"
#include "table/hand/CardSelect.h"
#include "table/view/PlayerView.h"

namespace Orvane::Testing {
namespace {

using TLDL::TLCardOnHand;

// 3s and 4s and 5s and 6s in pairs (four consecutive pairs), a 2, and odd cards.
CardList FourPairsHand() {
  // Eight cards form the pairs 3 to 6 and the other five (9, J, Q, K, 2) are all of different
  // ranks, so the highest pair is 6s and no pair here beats a pair of 7s. Tests rely on both
  // facts.
  return {&Card::SPADES_3, &Card::CLUBS_3,  &Card::SPADES_4, &Card::CLUBS_4,   &Card::SPADES_5,
          &Card::CLUBS_5,  &Card::SPADES_6, &Card::CLUBS_6,  &Card::SPADES_9,  &Card::DIAMONDS_J,
          &Card::HEARTS_Q, &Card::CLUBS_K,  &Card::DIAMONDS_2};
}
// No pairs in sequence: 3 5 7 9 J K of spades, 4 6 8 10 Q A of clubs, a heart 2.
CardList PlainHand() {
  // Listed by suit and not by rank, so the hand has to sort it: 3♠ stays first, but 4♣ must move
  // from seventh place to second. The drag test counts on that second place.
  return {&Card::SPADES_3, &Card::SPADES_5,  &Card::SPADES_7, &Card::SPADES_9, &Card::SPADES_J,
          &Card::SPADES_K, &Card::CLUBS_4,   &Card::CLUBS_6,  &Card::CLUBS_8,  &Card::CLUBS_10,
          &Card::CLUBS_Q,  &Card::CLUBS_A,   &Card::HEARTS_2};
}

TEST_F(TienLenTableTest, TheDealFillsThirteenSlotsAndSeatsTheOthersInTurnOrder) {
  // Seat 2 gets the first turn, so the own seat 0 starts out waiting and the buttons must stay
  // grey.
  Deal(PlainHand(), 2);
  ASSERT_EQ(hand->_cardsPlayer.size(), 13u);
  // Starts at 1 because each card is compared with the one before it. The strict comparison also
  // fails if two cards share a slot.
  for (std::size_t i = 1; i < hand->_cardsPlayer.size(); ++i)
    EXPECT_LT(hand->_cardsPlayer[i - 1]->GetNode().LocalPosition().x, hand->_cardsPlayer[i]->GetNode().LocalPosition().x);
  EXPECT_EQ(hand->HandCards().front(), &Card::SPADES_3);  // sorted in Tien Len order
  // Seats after the own one come first: 1 right, 2 top, 3 left.
  for (auto [seat, where] : {std::pair{1, Table::location::right}, std::pair{2, Table::location::top},
                             std::pair{3, Table::location::left}}) {
    Table::GroupUser* group = view->GetPlayerInGameWithPosition(seat);
    ASSERT_NE(group, nullptr) << seat;
    EXPECT_EQ(group->location, where) << seat;
  }
  // After the deal the three buttons show, grey; not the own turn.
  for (const char* b : {TLCardOnHand::kThrowButton, TLCardOnHand::kGaveupButton, TLCardOnHand::kUnselectButton}) {
    EXPECT_TRUE(Button(b)->ActiveSelf()) << b;
    EXPECT_FALSE(hand->IsArmed(Button(b))) << b;
  }
  // The countdown belongs to the seat named as nextPosition in the deal, not to the own one.
  EXPECT_EQ(table->countdown.Seat(Now()), 2);
  EXPECT_EQ(table->countdown.SecondsLeft(Now()), 9);  // a ten-second turn, 1.5 s in
}

TEST_F(TienLenTableTest, OthersSitAroundTheOwnSeatByHowManyThereAreAndAnEmptyTableWaits) {
  // One seating to try: the seats present, and where each of the other players must appear on the
  // screen.
  struct Case {
    std::vector<int> seats;  // own seat first
    std::vector<std::pair<int, Table::location>> places;
  };
  // Places follow turn order from the own seat, wrapping past 3 to 0. With own seat 2 and players
  // 0 and 3, seat 3 comes next and sits right, then 0 sits top. A lone opponent sits top, not
  // right.
  const Case cases[] = {
      {{0, 2}, {{2, Table::location::top}}},
      {{2, 0, 3}, {{3, Table::location::right}, {0, Table::location::top}}},
      {{1, 0, 2, 3}, {{2, Table::location::right}, {3, Table::location::top}, {0, Table::location::left}}},
  };
  // All cases run on the same table, so each restart must also replace the seating left by the
  // case before.
  for (const Case& c : cases) {
    std::string text;
    for (int s : c.seats)
      text += "positions { position: " + std::to_string(s) + " userId: " + std::to_string(s == c.seats[0] ? kMe : 200 + s) + " } ";
    // The first seat listed carries the own user id and the rest get 200 plus their seat number,
    // which is how the table knows which seat is the player's.
    Send<ingame::PBRestartGame>("2", text);
    Settle();
    ASSERT_EQ(view->listUser.size(), c.seats.size());
    for (auto [seat, where] : c.places) {
      Table::GroupUser* group = view->GetPlayerInGameWithPosition(seat);
      ASSERT_NE(group, nullptr) << seat;
      EXPECT_EQ(group->location, where) << "seat " << seat << " of " << c.seats.size();
    }
    EXPECT_EQ(view->MainPlayer()->location, Table::location::main);
  }
  // Only the own player is left in this restart, so the waiting dialog has to appear.
  Send<ingame::PBRestartGame>("2", "positions { position: 1 userId: 100 }");
  Settle();
  EXPECT_NE(Service::DialogWaitingView::Existing(), nullptr);
  // The newcomer ends the wait and is placed by the two-player rule: seat 3 is the only opponent
  // of seat 1 and so sits top.
  Send<ingame::PBNewPlayer>("1", "position { position: 3 userId: 303 }");
  Settle();
  EXPECT_EQ(Service::DialogWaitingView::Existing(), nullptr);
  EXPECT_EQ(view->GetPlayerInGameWithPosition(3)->location, Table::location::top);
}

TEST_F(TienLenTableTest, LeadingArmsThrowForALegalPlayOnlyAndTheCardsLeaveWhenTheServerPlaysThem) {
  Deal(PlainHand(), 0);
  EXPECT_FALSE(hand->IsArmed(Button(TLCardOnHand::kGaveupButton)));  // leading: no pass
  // The selection is judged as a whole: 3♠ could be led alone, but together with 8♣ it is no
  // combination, so Throw stays grey and pressing it does nothing.
  Tap(&Card::SPADES_3);
  Tap(&Card::CLUBS_8);  // 3 and 8: no combination
  EXPECT_FALSE(hand->IsArmed(Button(TLCardOnHand::kThrowButton)));
  Press(TLCardOnHand::kThrowButton);
  EXPECT_TRUE(Sent().empty());  // the rules engine rejects it: never sent

  // A second tap on a lifted card puts it back, which leaves only 3♠ selected.
  Tap(&Card::CLUBS_8);  // down again: the single 3 is a play
  EXPECT_TRUE(hand->IsArmed(Button(TLCardOnHand::kThrowButton)));
  Press(TLCardOnHand::kThrowButton);
  EXPECT_EQ(Sent(), std::vector<std::string>{"tc"});
  EXPECT_EQ(LastCards(), CardText({&Card::SPADES_3}));
  EXPECT_EQ(hand->_cardsPlayer.size(), 13u);  // nothing moves before the server answers

  // This is the server's confirmation of the own throw. It takes 3♠ out of the hand (13 to 12),
  // clears the selection, lays the card on the table under the current turn and hands the
  // countdown to seat 1.
  Play(0, {&Card::SPADES_3}, 1);
  EXPECT_EQ(hand->_cardsPlayer.size(), 12u);
  EXPECT_EQ(hand->FindCard(&Card::SPADES_3), nullptr);
  EXPECT_TRUE(hand->cardSelect.empty());
  ASSERT_EQ(hand->dictThrowCard[table->turn].size(), 1u);
  EXPECT_EQ(hand->dictThrowCard[table->turn][0]->card, &Card::SPADES_3);
  EXPECT_EQ(table->countdown.Seat(Now()), 1);
}

TEST_F(TienLenTableTest, AgainstCardsTheFirstTapGrowsIntoTheSuggestionAndAWeakPlayIsNeverSent) {
  Deal(FourPairsHand(), 1);
  Play(1, {&Card::HEARTS_7, &Card::DIAMONDS_7}, 0);  // a pair of 7s to beat
  // It is the own turn and there are cards to beat, so passing is allowed, unlike when leading.
  EXPECT_TRUE(hand->IsArmed(Button(TLCardOnHand::kGaveupButton)));
  Tap(&Card::SPADES_3);  // the pair of 3s cannot beat it: the engine's suggestion does not hold it
  EXPECT_FALSE(hand->IsArmed(Button(TLCardOnHand::kThrowButton)));
  Press(TLCardOnHand::kThrowButton);
  EXPECT_TRUE(Sent().empty());
  // Puts down whatever the tap lifted, so the pass that follows starts with an empty selection.
  Press(TLCardOnHand::kUnselectButton);
  EXPECT_TRUE(hand->cardSelect.empty());
  Press(TLCardOnHand::kGaveupButton);
  // The list holds every request so far. Seeing only the pass proves that the earlier press on
  // Throw sent nothing.
  EXPECT_EQ(Sent(), std::vector<std::string>{"gu"});
}

TEST_F(TienLenTableTest, ASuggestionCompletesTheFirstPickToABeatingPlay) {
  Deal(PlainHand(), 1);
  Play(1, {&Card::HEARTS_10}, 0);  // a single 10 to beat
  Tap(&Card::CLUBS_Q);
  // A single is on the table, so the suggestion for Q♣ is the queen alone and no further card is
  // lifted with it.
  EXPECT_EQ(hand->SelectedCards(), (CardList{&Card::CLUBS_Q}));
  EXPECT_TRUE(hand->IsArmed(Button(TLCardOnHand::kThrowButton)));
  EXPECT_TRUE(hand->ArrowShown(Button(TLCardOnHand::kThrowButton)));
  Press(TLCardOnHand::kThrowButton);
  EXPECT_EQ(LastCards(), CardText({&Card::CLUBS_Q}));
}

TEST_F(TienLenTableTest, ARefusedPlayRestoresTheHandAndLetsThePlayerChooseAgain) {
  Deal(PlainHand(), 0);
  // A single 5 is a legal lead by the client's rules, so it is sent. Only the server then refuses
  // it, which is the path under test.
  Tap(&Card::SPADES_5);
  Press(TLCardOnHand::kThrowButton);
  ASSERT_EQ(Sent(), std::vector<std::string>{"tc"});
  ::game::message::protobuf::zone::PB_Error error;
  error.set_errormessage("Bạn phải đánh quân 3 bích");
  auto refused = ServerEvent("er", error);
  // The error goes straight into the game logic as an "er" event, the way any server event would,
  // and the logic must undo the pending throw by itself.
  logic->ProcessEvents(refused.Type(), refused);
  Settle();
  EXPECT_EQ(hand->_cardsPlayer.size(), 13u);
  EXPECT_TRUE(hand->cardSelect.empty());
  // An empty selection is not enough: a card could still be drawn lifted. Each card's own toggle
  // must be down as well, or the next tap would lower it where the player means to pick it.
  for (const auto& c : hand->_cardsPlayer) EXPECT_FALSE(c->myCardDraggable->isToggle) << c->card->getCardstring();
  Tap(&Card::SPADES_3);
  EXPECT_TRUE(hand->IsArmed(Button(TLCardOnHand::kThrowButton)));
  Press(TLCardOnHand::kThrowButton);
  // Reads the latest throw request, so it sees the second attempt with 3♠ and not the refused 5♠.
  EXPECT_EQ(LastCards(), CardText({&Card::SPADES_3}));
}

TEST_F(TienLenTableTest, AfterPassingFourPairsMayChopATwoOutOfTurn) {
  Deal(FourPairsHand(), 1);
  Play(1, {&Card::HEARTS_8}, 0);
  // The own seat gives up this round, so anything it throws from here on is out of turn.
  Pass(0, 2);
  EXPECT_TRUE(table->mainGave());
  Play(2, {&Card::HEARTS_2}, 3);  // a 2 on the table, seat 3 to play
  Tap(&Card::SPADES_4);
  // Only 4♠ was tapped. The suggestion adds the other seven cards of the pairs 3 to 6, as four
  // consecutive pairs are what may chop a 2 after passing.
  EXPECT_EQ(hand->SelectedCards().size(), 8u);  // grown to the four pairs
  EXPECT_TRUE(hand->IsArmed(Button(TLCardOnHand::kThrowButton)));
  Press(TLCardOnHand::kThrowButton);
  ASSERT_EQ(Sent(), std::vector<std::string>{"tc"});
  // Cards are encoded as one character each, so eight characters mean eight cards.
  EXPECT_EQ(LastCards().size(), 8u);

  // Against a single 8 the same tap out of turn offers nothing.
  Play(3, {&Card::SPADES_10}, 1, true);
  // The chop above is never confirmed by the server, so the hand still holds its pairs for this
  // second half.
  Pass(1, 2);
  // The card to beat is now a single 9. Four pairs may not chop that, so after the own pass below,
  // the same tap must leave Throw grey.
  Play(2, {&Card::HEARTS_9}, 3);
  Pass(0, 3);
  Tap(&Card::SPADES_4);
  EXPECT_FALSE(hand->IsArmed(Button(TLCardOnHand::kThrowButton)));
  Press(TLCardOnHand::kThrowButton);
  // The one request counted here is the chop from the first half; the second press added none.
  EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(TienLenTableTest, TheLastPlayShowsTheResultWithTheLosersCardsAndPlaces) {
  Deal(PlainHand(), 1);
  // The final throw carries the whole result in the same message: seat 1 wins with no cards left,
  // the others follow with ranks 2 to 4 and their remaining cards. Although nextPosition still
  // says 2, the finish part wins and no turn starts.
  Play(1, {&Card::HEARTS_9}, 2, false,
       "finishedHands { position: 1 rank: 1 } finish { hands { position: 0 rank: 2 cards: '" +
           CardText(PlainHand()) + "' } hands { position: 1 rank: 1 } hands { position: 2 rank: 3 cards: '" +
           CardText({&Card::DIAMONDS_3, &Card::DIAMONDS_5, &Card::HEARTS_6}) + "' } hands { position: 3 rank: 4 cards: '" +
           CardText({&Card::HEARTS_K}) + "' } }");
  EXPECT_NE(Service::DialogFinishView::Existing(), nullptr);
  // The own seat's cards are in the result as well, but they are not added to the cards laid out
  // beside the seats: 3 + 1 = 4.
  EXPECT_EQ(hand->_ThrowCard.size(), 4u);  // three of seat 2 and one of seat 3
  // Hidden, not just greyed, since no move is possible once the hand is over.
  for (const char* b : {TLCardOnHand::kThrowButton, TLCardOnHand::kGaveupButton, TLCardOnHand::kUnselectButton})
    EXPECT_FALSE(Button(b)->ActiveSelf()) << b;
  // A seat of -1 means that no countdown is running.
  EXPECT_EQ(table->countdown.Seat(Now()), -1);
  auto* winner = Table::GameplayView::ViewOf(*view->GetPlayerInGameWithPosition(1));
  EXPECT_TRUE(winner->_rank->GetNode().ActiveSelf());

  // The restart clears the table for the next hand.
  Send<ingame::PBRestartGame>("2", Seats({0, 1, 2, 3}));
  Settle();
  EXPECT_EQ(Service::DialogFinishView::Existing(), nullptr);
  EXPECT_TRUE(hand->_cardsPlayer.empty());
  EXPECT_TRUE(hand->_ThrowCard.empty());
}

TEST_F(TienLenTableTest, ARoomStateRebuildsTheHandTheSeatsAndTheTable) {
  // Stands for joining or reconnecting in mid-hand: no restart or deal comes first, so this one
  // message must supply the hand, the seats, the last play and the running turn.
  std::string text = "state: 3 onHandCards: '" + CardText({&Card::SPADES_3, &Card::CLUBS_9}) + "' lastThrownCards: '" +
                     CardText({&Card::HEARTS_8}) + "' countdown { position: 0 seconds: 4 }";
  // The own cardNum is 2 to agree with the two cards in onHandCards, the others hold 5 each, and
  // seat 2 has already passed.
  for (int s = 0; s < 4; ++s)
    text += " players { position { position: " + std::to_string(s) + " userId: " + std::to_string(kMe + s) +
            " } cardNum: " + std::to_string(s == 0 ? 2 : 5) + " giveUp: " + (s == 2 ? "true" : "false") + " }";
  Send<tlmn::PB_TLMN_RoomState>("0", text);
  Settle();
  EXPECT_EQ(hand->HandCards(), (CardList{&Card::SPADES_3, &Card::CLUBS_9}));
  EXPECT_EQ(table->countdown.Seat(Now()), 0);
  // The message does not name who threw the 8. The logic arrives at seat 3, the one just before
  // seat 0, whose countdown is running.
  EXPECT_EQ(logic->ChallengePosition(), 3);
  EXPECT_EQ(hand->dictThrowCard[table->turn].size(), 1u);
  EXPECT_TRUE(hand->IsArmed(Button(TLCardOnHand::kGaveupButton)));
  auto* seat1 = Table::GameplayView::ViewOf(*view->GetPlayerInGameWithPosition(1));
  EXPECT_EQ(seat1->_numberCardHand, 5);
}

// --- reordering the hand by dragging --------------------------------------------------------------

bool TakesInput(const Table::CardSelect* card) { return card->canvasGroup->blocksRaycasts; }
// The tint tells a resting card (white) from one greyed out while another is being dragged.
Engine::Color Tint(const Table::CardSelect* card) { return card->myImage->GetColor(); }

TEST_F(TienLenTableTest, DraggingACardReordersTheHandAndLeavesTheSelectionAlone) {
  Deal(PlainHand(), 0);
  ASSERT_EQ(hand->_cardsPlayer.size(), 13u);
  Tap(&Card::SPADES_K);  // a lifted card the drag must leave lifted
  ASSERT_EQ(hand->SelectedCards(), CardList{&Card::SPADES_K});
  Table::CardSelect* lifted = hand->FindCard(&Card::SPADES_K);
  const float liftedY = lifted->GetNode().LocalPosition().y;
  const CardList before = hand->HandCards();
  // The x of every slot before the drag. Afterwards the cards may have changed places, but the row
  // must use these same positions.
  std::vector<float> slotX;
  for (const auto& c : hand->_cardsPlayer) slotX.push_back(c->GetNode().LocalPosition().x);

  // Drag 4♣ (second) to the right, past the sixth card, by pointer input.
  Table::CardSelect* dragged = hand->FindCard(&Card::CLUBS_4);
  Engine::Node& node = dragged->GetNode();
  const Engine::Rect r = node.LocalRect();
  // Grabs the card a fifth of its width in from the left and at half height, turned into world
  // coordinates because the injected pointer uses those.
  const Engine::Vector2 from = node.LocalToWorld({r.x + r.width * 0.2f, r.y + r.height * 0.5f});
  // The distance between neighbouring slots. If it were zero the pointer would never move
  // sideways, hence the check.
  const float step = hand->_cardsPlayer[2]->GetNode().Position().x - hand->_cardsPlayer[1]->GetNode().Position().x;
  ASSERT_GT(step, 0.f);
  Engine::Input& input = engine->GetInput();
  input.InjectPointerDown(from);
  // Nine moves of half a slot add up to 4.5 slots. From index 1 that ends at 5.5, just past the
  // sixth card at index 5. The frame after each move lets the drag follow the pointer instead of
  // jumping.
  for (int k = 1; k <= 9; ++k) {
    input.InjectPointerMove(from + Engine::Vector2{step * 0.5f * static_cast<float>(k), 30});
    Step();
  }
  // Mid-drag: a placeholder keeps the slot, every other card is grey and deaf.
  ASSERT_NE(dragged->myCardDraggable->placeholder.Get(), nullptr);
  EXPECT_TRUE(dragged->myCardDraggable->isDrag);
  for (const auto& c : hand->_cardsPlayer) {
    if (c.Get() == dragged) continue;
    EXPECT_EQ(Tint(c.Get()), Engine::Color::FromBytes(190, 190, 190, 255)) << c->card->getCardstring();
    EXPECT_FALSE(TakesInput(c.Get())) << c->card->getCardstring();
  }
  EXPECT_EQ(Tint(dragged), Engine::Color::White());
  // Releases at the same point as the last move; the second that follows lets the cards slide into
  // place.
  input.InjectPointerUp(from + Engine::Vector2{step * 4.5f, 30});
  Step();
  Advance(1.0, 0.02);

  // After: the 4♣ moved right, the others kept their order, every card is
  // white, takes input and lies in a slot of the row, in list order.
  EXPECT_FALSE(dragged->myCardDraggable->isDrag);
  EXPECT_EQ(dragged->myCardDraggable->placeholder.Get(), nullptr);
  const CardList after = hand->HandCards();
  ASSERT_EQ(after.size(), before.size());
  // Were the card missing, find would give the end and this index would be 13, which passes the
  // check below. Comparing the other cards then catches it, since one list would be longer.
  const auto at = static_cast<std::size_t>(std::find(after.begin(), after.end(), &Card::CLUBS_4) - after.begin());
  EXPECT_GE(at, 4u) << "the card went where it was dropped";
  CardList othersBefore = before, othersAfter = after;
  std::erase(othersBefore, &Card::CLUBS_4);
  std::erase(othersAfter, &Card::CLUBS_4);
  EXPECT_EQ(othersAfter, othersBefore);
  // Card i of the list must lie at the old x of slot i, so the list order and the picture agree
  // after the drop.
  for (std::size_t i = 0; i < hand->_cardsPlayer.size(); ++i) {
    const Table::CardSelect* c = hand->_cardsPlayer[i].Get();
    EXPECT_EQ(Tint(c), Engine::Color::White()) << i;
    EXPECT_TRUE(TakesInput(c)) << i;
    EXPECT_NEAR(c->GetNode().LocalPosition().x, slotX[i], 0.5f) << "card " << i << " sits in slot " << i;
  }
  // The selection is untouched: K♠ is still the one lifted card, still up.
  EXPECT_EQ(hand->SelectedCards(), CardList{&Card::SPADES_K});
  EXPECT_TRUE(lifted->myCardDraggable->isToggle);
  EXPECT_NEAR(lifted->GetNode().LocalPosition().y, liftedY, 0.5f);
  EXPECT_FALSE(dragged->myCardDraggable->isToggle) << "a drag is no tap";
  // The reordered hand still plays: the lifted K♠ is thrown.
  ASSERT_TRUE(hand->IsArmed(Button(TLCardOnHand::kThrowButton)));
  Press(TLCardOnHand::kThrowButton);
  EXPECT_EQ(LastCards(), CardText({&Card::SPADES_K}));
}

}  // namespace
}  // namespace Orvane::Testing
