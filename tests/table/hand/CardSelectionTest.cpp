/*
 * Plays taps, drags, moves and pool returns on cards dealt by HandTest, then compares the card's
 * position, tint and input state with the events that its hand passed to the recording script.
 * Injected pointer input is followed by a Step, while animations need Advance to run their time. A
 * card at rest lies at y -200 and a lifted one 25 higher, at -175.
 */
#include <gtest/gtest.h>

#include "table/hand/HandFixture.h"

namespace Orvane::Testing {
namespace {

using Core::Model::Card;
using Engine::Color;

Color Tint(Table::CardSelect* card) { return card->myImage->GetColor(); }
// A card that does not block raycasts is passed over by the pointer, which is how taps and drags
// are kept from it.
bool TakesInput(Table::CardSelect* card) { return card->canvasGroup->blocksRaycasts; }

TEST_F(HandTest, TapLiftsThenLowersAndTellsTheScript) {
  Table::CardSelect* card = DealToHand(&Card::HEARTS_3, 0);
  Click(&card->GetNode());
  Advance(0.2);
  // Read in mid-animation: the card must be between both heights, which rules out a jump.
  const float midway = card->GetNode().LocalPosition().y;
  EXPECT_GT(midway, -200);
  EXPECT_LT(midway, -175);
  Advance(0.2);
  EXPECT_FLOAT_EQ(card->GetNode().LocalPosition().y, -175);
  EXPECT_TRUE(card->myCardDraggable->isToggle);
  Click(&card->GetNode());
  Advance(0.4);
  EXPECT_FLOAT_EQ(card->GetNode().LocalPosition().y, -200);
  EXPECT_EQ(script->events, (std::vector<std::string>{"select h3", "unselect h3"}));
}

// While a card may be taken, a tap goes to the take handler and neither lifts the card nor reaches
// the script.
TEST_F(HandTest, TapOnATakeableCardSendsTheTakeRequestInstead) {
  Core::Model::CardList taken;
  Table::CardSelect::SetTakeCardHandler([&](const Core::Model::CardList& cards) { taken = cards; });
  Table::CardSelect* card = DealToHand(&Card::SPADES_9, 0);
  card->StartCanTakenCard();
  EXPECT_TRUE(card->Arrow->ActiveSelf());
  Click(&card->GetNode());
  Advance(0.4);
  EXPECT_EQ(taken, Core::Model::CardList{&Card::SPADES_9});
  EXPECT_FLOAT_EQ(card->GetNode().LocalPosition().y, -200);
  EXPECT_TRUE(script->events.empty());
  // The handler is static and refers to the local list, so it must be removed before the test
  // returns.
  Table::CardSelect::SetTakeCardHandler(nullptr);
}

// Each case makes the drag impossible in its own way: it must leave no placeholder and no event,
// and the tap after it still selects. The moving card is sent to its own x, so it stays under the
// pointer.
TEST_F(HandTest, DragIsRefusedWhileBusyButATapStillWorks) {
  struct Case {
    const char* name;
    void (*arrange)(Table::CardSelect*, Table::CardOnHands*);
  } cases[] = {
      {"moving", [](Table::CardSelect* c, Table::CardOnHands*) { c->MoveX(c->pPosition.x, 1, 5, nullptr); }},
      {"callback pending", [](Table::CardSelect* c, Table::CardOnHands*) { c->callback = [] {}; }},
      {"hand forbids drags", [](Table::CardSelect*, Table::CardOnHands* h) { h->notAuthorizeDrag = true; }},
  };
  int slot = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last case sets this flag on the shared hand, so each round starts by clearing it.
    hand->notAuthorizeDrag = false;
    Table::CardSelect* card = DealToHand(Card::cards[static_cast<std::size_t>(slot)], slot);
    ++slot;
    c.arrange(card, hand);
    script->events.clear();
    const Engine::Vector2 from = ScreenPoint(&card->GetNode());
    engine->GetInput().InjectDrag(from, from + Engine::Vector2{0, 60});
    Step();
    EXPECT_EQ(card->myCardDraggable->placeholder.Get(), nullptr);
    EXPECT_TRUE(script->events.empty());
    Click(&card->GetNode());
    EXPECT_EQ(script->events, std::vector<std::string>{"select " + card->GetNode().Name()});
  }
}

// While b is dragged a placeholder holds its slot in the row, and on release the card lands where
// the placeholder is, not where the pointer let go.
TEST_F(HandTest, DragGreysTheOthersAndDropsTheCardIntoItsSlot) {
  Table::CardSelect* a = DealToHand(&Card::CLUBS_4, 0);
  Table::CardSelect* b = DealToHand(&Card::CLUBS_5, 1);
  Table::CardSelect* c = DealToHand(&Card::CLUBS_6, 2);
  Step();
  Engine::Input& input = engine->GetInput();
  const Engine::Vector2 from = ScreenPoint(&b->GetNode());
  input.InjectPointerDown(from);
  input.InjectPointerMove(from + Engine::Vector2{20, 40});
  input.InjectPointerMove(from + Engine::Vector2{40, 80});
  Step();
  ASSERT_NE(b->myCardDraggable->placeholder.Get(), nullptr);
  EXPECT_EQ(script->events.front(), "drag c5");
  EXPECT_EQ(script->events.back(), "check c5");
  EXPECT_EQ(script->lastPlaceholder, b->myCardDraggable->placeholder.Get());
  // Moves are given as screen points, not as steps: the card ends 80 from its start, not 40 + 80.
  EXPECT_EQ(ScreenPoint(&b->GetNode()).y, from.y + 80);
  for (auto* other : {a, c}) {
    EXPECT_EQ(Tint(other), Color::FromBytes(190, 190, 190, 255));
    EXPECT_FALSE(TakesInput(other));
  }
  // The script moves the slot, as a reordering hand does.
  b->myCardDraggable->placeholder->SetLocalPosition({-300, -200, 0});
  input.InjectPointerUp(from + Engine::Vector2{40, 80});
  Step();
  EXPECT_EQ(script->events.back(), "drag end");
  EXPECT_EQ(b->GetNode().LocalPosition(), Engine::Vector3(-300, -200, 0));
  // Three children again: the card is back in the row and the placeholder is gone.
  EXPECT_EQ(row->ChildCount(), 3u);
  for (auto* card : {a, b, c}) {
    EXPECT_EQ(Tint(card), Color::White());
    EXPECT_TRUE(TakesInput(card));
  }
  EXPECT_FALSE(b->myCardDraggable->isToggle);  // a drag is no tap
}

TEST_F(HandTest, ACardHandedBackMidDragRestoresItsNeighbours) {
  Table::CardSelect* a = DealToHand(&Card::DIAMONDS_7, 0);
  Table::CardSelect* b = DealToHand(&Card::DIAMONDS_8, 1);
  Step();
  Engine::Input& input = engine->GetInput();
  const Engine::Vector2 from = ScreenPoint(&b->GetNode());
  input.InjectPointerDown(from);
  input.InjectPointerMove(from + Engine::Vector2{0, 50});
  Step();
  ASSERT_NE(b->myCardDraggable->placeholder.Get(), nullptr);
  Pool::GameObjectExtension::DestroyAndReturnToPool(&b->GetNode(), "Card");
  // Checked without a Step in between, so returning the card must end the drag inside the call.
  EXPECT_EQ(Tint(a), Color::White());
  EXPECT_TRUE(TakesInput(a));
  // Just the neighbour is left, so both the card and its placeholder have gone.
  EXPECT_EQ(row->ChildCount(), 1u);
  EXPECT_EQ(script->events.back(), "drag end");
  input.InjectPointerUp(from);
  Step();
}

TEST_F(HandTest, AnInterruptedMoveCallsItsCallerBackAtOnce) {
  Table::CardSelect* card = DealToHand(&Card::HEARTS_K, 0);
  std::vector<std::string> calls;
  card->Move({100, 0, 0}, 1, 1.0f, [&] { calls.push_back("first"); });
  Advance(0.3);
  // Gives false while a move is running; a card at rest gives true, as the SetPositon test shows.
  EXPECT_FALSE(card->ClearAction());
  card->Move({200, 50, 0}, 2, 1.0f, [&] { calls.push_back("second"); });
  // The first caller hears back as the second Move replaces its own, before another frame has run,
  // so it does not wait for a move that will not finish.
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
  Advance(1.05);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(card->GetNode().LocalPosition(), Engine::Vector3(200, 50, 0));
  EXPECT_FLOAT_EQ(card->GetNode().LocalScale().x, 0.8f);
  EXPECT_TRUE(card->isDoneMove);
}

TEST_F(HandTest, SetPositonStopsTheMoveRunsItsCallbackAndPlacesTheCard) {
  Table::CardSelect* card = DealToHand(&Card::HEARTS_Q, 0);
  int called = 0;
  card->Move({300, 0, 0}, 1, 1.0f, [&] { ++called; });
  Advance(0.3);
  card->SetPositon({640, 360, 0});
  EXPECT_EQ(called, 1);
  Advance(1.0);
  // The whole second of the old move has passed by now, and its callback must not have run again.
  EXPECT_EQ(called, 1);
  EXPECT_EQ(card->GetNode().Position().XY(), Engine::Vector2(640, 360));
  // The card is at rest again: it may be dragged.
  EXPECT_TRUE(card->ClearAction());
}

TEST_F(HandTest, MarksSuggestionAndRevealFrame) {
  Table::CardSelect* card = DealToHand(&Card::SPADES_A, 0);
  card->RevealColor(3);
  EXPECT_FALSE(card->Reveal->GetNode().ActiveSelf());
  card->RevealColor(1);
  EXPECT_TRUE(card->Reveal->GetNode().ActiveSelf());
  EXPECT_EQ(card->Reveal->GetColor(), Color(0, 1, 0, 1));

  // Suggesting lifts and toggles the card without an event; the reveal turn that follows does send
  // the selection.
  card->SuggestCard();
  Advance(0.4);
  EXPECT_FLOAT_EQ(card->GetNode().LocalPosition().y, -175);
  EXPECT_TRUE(card->myCardDraggable->isToggle);
  EXPECT_TRUE(script->events.empty());  // the hand's selection does not include it

  card->StartRevealTurn();
  Advance(0.4);
  EXPECT_EQ(script->events, std::vector<std::string>{"select s1"});
}

TEST_F(HandTest, ACardBackInThePoolForgetsItsFaceHandAndMarks) {
  Table::CardSelect* card = DealToHand(&Card::CLUBS_J, 0);
  card->StartCanTakenCard();
  card->RevealColor(0);
  // Set while the card is idle: the return to the pool must drop it without running it.
  card->callback = [] { FAIL() << "an idle card calls nobody back"; };
  card->GetNode().SetLocalRotation(30);
  Pool::GameObjectExtension::DestroyAndReturnToPool(&card->GetNode(), "Card");
  EXPECT_EQ(card->myImage->GetSprite(), engine->Atlases().GetSprite("bobai", "back_card"));
  EXPECT_EQ(card->Hand(), nullptr);
  EXPECT_EQ(card->GetDataCard(), nullptr);
  EXPECT_FALSE(card->isTake);
  EXPECT_FALSE(card->Reveal->GetNode().ActiveSelf());
  EXPECT_FALSE(card->Arrow->ActiveSelf());
  EXPECT_FALSE(TakesInput(card));
  EXPECT_EQ(card->GetNode().LocalRotation(), 0);
  Engine::Node* again = Pool::PoolManager::Instance()->GetObjectFromPool("Card", true);
  // The pool hands out the same node again, so state that was not reset would turn up on the next
  // card.
  EXPECT_EQ(again, &card->GetNode());
  EXPECT_FALSE(again->GetComponent<Table::CardSelect>()->callback);
}

TEST_F(HandTest, ThrowShowsTheFaceOnlyWhenItHasOne) {
  Table::CardSelect* card = DealToHand(&Card::HEARTS_A, 0);
  const Engine::Sprite* back = engine->Atlases().GetSprite("bobai", "back_card");
  const Engine::Sprite* face = engine->Atlases().GetSprite("bobai", "h1");
  card->SetDataCard(&Card::HEARTS_A, back, face);
  // Puts the back on show, so that the face seen after the throw must come from the throw itself.
  card->myImage->SetSprite(back);
  card->AnimThrowCard({0, 0, 0}, 4, nullptr);
  EXPECT_EQ(card->myImage->GetSprite(), face);
  // 0.75 s covers the flight, which ends at the scale of preset 4, 0.55.
  Advance(0.75);
  EXPECT_FLOAT_EQ(card->GetNode().LocalScale().x, 0.55f);
}

}  // namespace
}  // namespace Orvane::Testing
