// The Phom own hand.
//
//   set-up ........ layers, buttons
//   selection ..... lifted cards
//   cards ......... the hand, the arrangement and its layout
//   buttons ....... which button the running turn arms
//   actions ....... the requests
#include "games/phom/views/PhomCardOnHand.h"

#include <algorithm>

#include "core/app/GameUtil.h"
#include "core/pools/PoolManager.h"
#include "engine/Engine.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Image.h"
#include "engine/controls/Text.h"
#include "foundation/logging/Logger.h"
#include "games/phom/logic/APIPhomGame.h"
#include "games/phom/logic/PhomGameObserver.h"
#include "games/phom/rules/PhomArrangement.h"
#include "games/phom/rules/PhomCardOrder.h"
#include "table/hand/CardDraggable.h"
#include "table/hand/CardOnHands.h"
#include "table/hand/CardSelect.h"
#include "table/hand/TableWidgets.h"

namespace Orvane::Phom {

namespace {

using API::APIPhomGame;
using Models::PhomTurnType;
using Table::CardSelect;

// Tint of a button that is shown but not armed; SetArmed puts an armed one back to white.
constexpr Engine::Color kButtonGrey = Engine::Color::FromBytes(128, 128, 128, 255);

// Starts at the node itself and climbs its parents, so the nearest canvas wins. Null once the root
// has been passed, which Start treats as a hand it cannot set up.
Table::CanvasGameCard* FindCanvas(Engine::Node* from) {
  for (Engine::Node* n = from; n != nullptr; n = n->Parent())
    if (auto* canvas = n->GetComponent<Table::CanvasGameCard>()) return canvas;
  return nullptr;
}

// Compares addresses, not suits and ranks: two lists match when they hold the same Card objects.
bool Contains(const Core::Model::CardList& cards, const Core::Model::Card* card) {
  return std::find(cards.begin(), cards.end(), card) != cards.end();
}

}  // namespace

// --- set-up -----------------------------------------------------------------------------

void PhomCardOnHand::SetCardOnHands(Table::CardOnHands* hand) {
  // Links both ways: this class asks the view for card slots, and the view gets this object as its
  // controller. With null the link is dropped and Layout does nothing.
  handView = hand;
  if (hand != nullptr) hand->SetController(this);
}

// The early return matters because MakeButton uses the button layer without testing it. After that
// return buttons_ stays empty, and SetShown, SetArmed and the two queries simply find no entry for
// a name.
void PhomCardOnHand::Start() {
  canvasContains = FindCanvas(&GetNode());
  if (!canvasContains || !canvasContains->canvasButtonGame) {
    Logger::LogError("The Phom hand found no card layers");
    return;
  }
  if (handView) {
    handView->canvasBackCard = canvasContains->canvasBackCard;
    // The hand's row runs from "Start Card" towards "End Card" of the table.
    if (handView->DataPosition != nullptr && canvasContains->canvasCardMain) {
      const Engine::Vector3 start = handView->DataPosition->GetPositionByName("Start Card", *canvasContains->canvasCardMain);
      const Engine::Vector3 end = handView->DataPosition->GetPositionByName("End Card", *canvasContains->canvasCardMain);
      // Slots lie in the plane of the card layer, so z is dropped.
      handView->startHold = {start.x, start.y};
      handView->endHold = {end.x, end.y};
    }
  }
  // One row under the hand; the turn shows only the buttons it allows.
  struct Spec {
    const char* name;
    const char* text;
    int sprite;
    float x;
    void (PhomCardOnHand::*action)();
  };
  // x is a fraction of half the layer's width, counted from its centre. Four buttons share 0.62
  // and two share 0.30; they do not collide because SetupButtonHand shows at most one of each
  // group for a turn type, such as draw at 0.30 beside take at 0.62.
  const Spec specs[] = {
      {kSortButton, "Xếp", 1, -0.02f, &PhomCardOnHand::OnClickSort},
      {kPickButton, "Bốc", 0, 0.30f, &PhomCardOnHand::OnClickPick},
      {kTakeButton, "Ăn", 0, 0.62f, &PhomCardOnHand::OnClickTake},
      {kThrowButton, "Đánh", 0, 0.62f, &PhomCardOnHand::OnClickThrow},
      {kRevealButton, "Hạ", 0, 0.62f, &PhomCardOnHand::OnClickReveal},
      {kSendButton, "Gửi", 0, 0.62f, &PhomCardOnHand::OnClickSend},
      {kSkipSendButton, "Bỏ qua", 1, 0.30f, &PhomCardOnHand::OnClickSkipSend},
  };
  for (const Spec& s : specs) MakeButton(s.name, s.text, s.sprite, s.x, s.action);
}

void PhomCardOnHand::OnDestroy() { buttons_.clear(); }

// Makes one button, hidden and unarmed, and files it under its name. Without a prefab no entry is
// made and later calls for that name have no effect.
void PhomCardOnHand::MakeButton(const char* name, const char* text, int sprite, float x,
                                void (PhomCardOnHand::*action)()) {
  Engine::Node* button = Table::ButtonPrefab::CretaButton(sprite);
  if (button == nullptr) return;
  Engine::Node* layer = canvasContains->canvasButtonGame.Get();
  button->SetParent(layer, false);
  button->SetName(name);
  button->SetLocalScale({1, 1, 1});
  const Engine::Vector2 half = layer->Size() * 0.5f;
  // In a layer 1000 wide, x = 0.62 gives 0.62 * 500 = 310 to the right of the centre. The height
  // is the same for all buttons, so they form one row.
  button->SetLocalPosition({x * half.x, -0.34f * half.y, 0});
  auto* control = button->GetComponent<Engine::Button>();
  if (control != nullptr) {
    if (auto* caption = control->Caption()) caption->SetText(text);
    Engine::Ref<PhomCardOnHand> self(this);
    const std::string key = name;
    // Whether the button is armed is looked up at the moment of the click, not captured here,
    // because it changes with each turn and selection. A greyed button therefore stays visible but
    // its click does nothing. The key is a string copy, so the handler does not depend on the
    // pointer passed in.
    control->onClick.Add(this, [self, key, action] {
      if (!self) return;
      auto it = self->buttons_.find(key);
      if (it == self->buttons_.end() || !it->second.armed) return;
      ((*self.Get()).*action)();
    });
  }
  button->SetActive(false);
  buttons_[name] = ButtonState{button, false};
}

// --- selection -----------------------------------------------------------------------------

void PhomCardOnHand::SelectCard(Engine::Node* obj) {
  // Adds the card at the end of lifted_ unless it is there already, so the list holds no
  // duplicates and keeps the order of lifting. The buttons are set up again because discard and
  // lay-off depend on the selection.
  if (obj == nullptr) return;
  if (auto* c = obj->GetComponent<CardSelect>(); c != nullptr && !Selected(c)) lifted_.push_back(c);
  SetupButtonHand();
}

void PhomCardOnHand::UnselectCard(Engine::Node* obj) {
  if (obj == nullptr) return;
  const auto* c = obj->GetComponent<CardSelect>();
  lifted_.erase(std::remove(lifted_.begin(), lifted_.end(), c), lifted_.end());
  SetupButtonHand();
}

// The loop walks _cardsPlayer and not lifted_, so it stays valid even if lowering a card leads
// back into UnselectCard. The clear afterwards drops whatever is still listed.
void PhomCardOnHand::Unselect() {
  for (auto& c : _cardsPlayer)
    if (c && Selected(c.Get()) && c->myCardDraggable) c->myCardDraggable->UnToggle02();
  lifted_.clear();
  SetupButtonHand();
}

bool PhomCardOnHand::Selected(const CardSelect* c) const {
  return std::find(lifted_.begin(), lifted_.end(), c) != lifted_.end();
}

// --- cards -------------------------------------------------------------------------------------

CardSelect* PhomCardOnHand::MakeCard(const Card* card) {
  // Takes a card object from the pool and dresses it for the hand. Null when the pool, the layer
  // or the card component is missing; AddCard then shows nothing for that card.
  auto* pool = Pool::PoolManager::Instance();
  if (pool == nullptr || !canvasContains || !canvasContains->canvasCardMain) return nullptr;
  Engine::Node* node = pool->GetObjectFromPool(CardSelect::kPool, true);
  if (node == nullptr) return nullptr;
  node->SetParent(canvasContains->canvasCardMain.Get(), false);
  // A pooled object may still carry the state of its last use, so parent, name, rotation, scale
  // and sprites are all set anew.
  node->SetName(card->getCardstring());
  node->SetLocalRotation(0);
  node->SetLocalScale(Util::GetScale(1));
  auto* select = node->GetComponent<CardSelect>();
  if (select == nullptr) return nullptr;
  select->SetDataCard(card, canvasContains->GetSprite("back_card"), canvasContains->GetSprite(card->getCardstring().c_str()));
  select->UpdateUI(select->spBackCard, select->spCard);
  select->SetHand(handView.Get());
  // Hand cards must react to taps and drags, unlike the cards lying on the table, which are made
  // with false.
  select->BlockRayCast(true);
  return select;
}

// lifted_ holds plain pointers to the card widgets, so it has to be emptied together with them.
// The taken and sendable lists go too: a caller that rebuilds the hand sets cardsCanSend after
// SetHand, not before.
void PhomCardOnHand::Clear() {
  for (auto& c : _cardsPlayer)
    if (c) Pool::GameObjectExtension::DestroyAndReturnToPool(&c->GetNode(), CardSelect::kPool);
  _cardsPlayer.clear();
  lifted_.clear();
  takenCards.clear();
  cardsCanSend.clear();
}

// A taken card that is not among `cards` is ignored, since takenCards fills up through AddCard. Do
// not pass takenCards itself as `taken`: Clear empties it before the loop reads it. The sort comes
// last because it needs the complete taken list.
void PhomCardOnHand::SetHand(const CardList& cards, const CardList& taken) {
  Clear();
  for (const Card* card : cards) AddCard(card, Contains(taken, card));
  SortCard();
}

void PhomCardOnHand::AddCard(const Card* card, bool taken) {
  // A card already in the hand (a duplicate from the wire) is not shown twice.
  if (card == nullptr || FindCard(card) != nullptr) return;
  // No sorting here; callers add all their cards and then call SortCard once.
  if (CardSelect* select = MakeCard(card)) _cardsPlayer.emplace_back(select);
  if (taken && !Contains(takenCards, card)) takenCards.push_back(card);
}

// Leaves takenCards and the buttons as they are; the caller updates them where the play demands
// it. The remaining cards close up through Layout without being arranged again.
void PhomCardOnHand::RemoveCards(const CardList& cards) {
  for (const Card* card : cards) {
    auto it = std::find_if(_cardsPlayer.begin(), _cardsPlayer.end(),
                           [&](const Engine::Ref<CardSelect>& c) { return c && c->card == card; });
    if (it == _cardsPlayer.end()) continue;
    // The plain pointer must leave lifted_ before the widget goes back to the pool, or the
    // selection would refer to an object that may soon show another card.
    lifted_.erase(std::remove(lifted_.begin(), lifted_.end(), it->Get()), lifted_.end());
    Pool::GameObjectExtension::DestroyAndReturnToPool(&(*it)->GetNode(), CardSelect::kPool);
    _cardsPlayer.erase(it);
  }
  Layout();
}

// Builds a new order of the same widgets: melds first, then loose cards. The selection survives,
// since lifted_ refers to widgets and not to places, and Layout raises those again.
void PhomCardOnHand::SortCard() {
  const Arrangement arranged = Arrange(HandCards(), takenCards);
  CardRefs ordered;
  auto place = [&](const CardList& group) {
    for (const Card* card : group)
      if (CardSelect* c = FindCard(card); c != nullptr && std::find(ordered.begin(), ordered.end(), c) == ordered.end())
        ordered.emplace_back(c);
  };
  for (const auto& meld : arranged.melds) place(meld);
  place(arranged.rest);
  // Each meld shows a frame of its own colour (red, green, cyan, in meld
  // order); the cards in no meld show none.
  for (auto& c : _cardsPlayer)
    if (c && c->Reveal) c->Reveal->GetNode().SetActive(false);
  // The colour index wraps at three, so a fourth meld would get the colour of the first.
  for (std::size_t i = 0; i < arranged.melds.size(); ++i)
    for (const Card* card : arranged.melds[i])
      if (CardSelect* c = FindCard(card)) c->RevealColor(static_cast<int>(i % 3));
  // Nothing of the hand may drop out of the order.
  for (auto& c : _cardsPlayer)
    if (c && std::find(ordered.begin(), ordered.end(), c) == ordered.end()) ordered.push_back(c);
  _cardsPlayer = std::move(ordered);
  Layout();
}

// Works on cards alone, without widgets or state. For a hand of 7, 8, 9 of hearts, three kings and
// a 2 with the 9 taken, `rest` starts as the other six cards; the run claims 7 and 8, the kings
// form the next meld, and the 2 is left over.
PhomCardOnHand::Arrangement PhomCardOnHand::Arrange(const CardList& hand, const CardList& taken) {
  Arrangement out;
  CardList rest;
  for (const Card* c : hand)
    if (!Contains(taken, c)) rest.push_back(c);
  if (!taken.empty()) {
    // The melds that hold the taken cards; the list keeps what they leave.
    out.melds = Utils::PhomArrangement::TakenCards(rest, taken);
  }
  // Then the best arrangement of the rest: its melds, then the loose cards
  // (the list keeps those).
  std::vector<CardList> more = Utils::PhomArrangement::OrderCards(rest);
  // While loose cards remain, the last group is those cards and must not be counted as a meld.
  // With an empty `rest` every group is a meld and none is dropped.
  if (!rest.empty() && !more.empty()) more.pop_back();
  for (auto& m : more) out.melds.push_back(std::move(m));
  out.rest = Utils::PhomCardComparator::Sort(rest);
  // A taken card the rules could not place stays visible among the rest.
  for (const Card* c : hand) {
    bool placed = Contains(out.rest, c);
    for (const auto& m : out.melds) placed = placed || Contains(m, c);
    // Appended after the sort, so such a card stands at the very end of the hand.
    if (!placed) out.rest.push_back(c);
  }
  return out;
}

// Places the widgets by their index in _cardsPlayer and lifted_, so it must run after a change to
// either. Without a view it does nothing, and cards beyond the slots returned stay where they are.
void PhomCardOnHand::Layout() {
  if (!handView) return;
  const std::vector<Engine::Vector2> slots = handView->calDistanceCard(static_cast<int>(_cardsPlayer.size()));
  for (std::size_t i = 0; i < _cardsPlayer.size() && i < slots.size(); ++i) {
    CardSelect* c = _cardsPlayer[i].Get();
    if (c == nullptr) continue;
    const bool up = Selected(c);
    // pPosition keeps the resting slot even for a lifted card, while Y holds the height in use.
    // With a slot at 0 and an offset of 20, a lifted card has Y = 20 and can still return to 0.
    c->pPosition = slots[i];
    c->Y = slots[i].y + (up ? c->Yoffset : 0);
    c->GetNode().SetLocalPosition({slots[i].x, c->Y, 0});
    c->GetNode().SetSiblingIndex(static_cast<int>(i));
  }
}

Core::Model::CardList PhomCardOnHand::HandCards() const {
  CardList out;
  for (const auto& c : _cardsPlayer)
    if (c) out.push_back(c->card);
  return out;
}

// Follows the order of the hand, not the order of lifting; OnClickReveal reads lifted_ directly
// for the latter.
Core::Model::CardList PhomCardOnHand::SelectedCards() const {
  CardList out;
  for (const auto& c : _cardsPlayer)
    if (c && Selected(c.Get())) out.push_back(c->card);
  return out;
}

CardSelect* PhomCardOnHand::FindCard(const Card* card) const {
  for (const auto& c : _cardsPlayer)
    if (c && c->card == card) return c.Get();
  return nullptr;
}

// Arranges the current hand afresh on each call and joins the melds into one list, so the borders
// between them are lost.
Core::Model::CardList PhomCardOnHand::RevealCards() const {
  CardList out;
  for (const auto& meld : Arrange(HandCards(), takenCards).melds) out.insert(out.end(), meld.begin(), meld.end());
  return out;
}

// --- buttons -------------------------------------------------------------------------------------

void PhomCardOnHand::SetShown(const char* name, bool shown) {
  // Hiding a button also disarms it, but showing does not arm it; SetArmed has to follow.
  auto it = buttons_.find(name);
  if (it == buttons_.end() || !it->second.node) return;
  it->second.node->SetActive(shown);
  if (!shown) it->second.armed = false;
}

void PhomCardOnHand::SetArmed(const char* name, bool armed) {
  auto it = buttons_.find(name);
  if (it == buttons_.end() || !it->second.node) return;
  it->second.armed = armed;
  if (auto* image = it->second.node->GetComponent<Engine::Image>())
    image->SetColor(armed ? Engine::Color::White() : kButtonGrey);
}

// A button counts as armed only while it is also visible.
bool PhomCardOnHand::IsArmed(const char* name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.node && it->second.node->ActiveSelf() && it->second.armed;
}

bool PhomCardOnHand::IsShown(const char* name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.node && it->second.node->ActiveSelf();
}

// SetShown looks names up without inserting, so the map can be walked meanwhile.
void PhomCardOnHand::HideAllButton() {
  for (auto& [name, state] : buttons_) SetShown(name.c_str(), false);
}

// Starts from all buttons hidden, so each early return leaves a consistent row. Call it after any
// change of turn, hand or selection.
void PhomCardOnHand::SetupButtonHand() {
  HideAllButton();
  PhomGameplay* game = APIPhomGame::GetPhomGameplay();
  if (game == nullptr || _cardsPlayer.empty()) return;
  // Arranging is possible during other players' turns too, as long as there are cards.
  SetShown(kSortButton, true);
  SetArmed(kSortButton, true);
  if (!game->IsMainTurn() || !game->GameInPlay()) return;
  const CardList selected = SelectedCards();
  auto show = [&](const char* name, bool armed) {
    SetShown(name, true);
    SetArmed(name, armed);
  };
  switch (game->turnType) {
    case PhomTurnType::PICK_OR_TAKE_CARD:
      show(kPickButton, true);
      // The take button is shown even when the rules refuse the discard, but then grey and without
      // effect.
      show(kTakeButton, game->CanTakeCard(HandCards(), takenCards));
      break;
    case PhomTurnType::THROW_CARD:
      // One card, never one taken from a discard: that one holds its meld.
      show(kThrowButton, selected.size() == 1 && !Contains(takenCards, selected[0]));
      break;
    case PhomTurnType::REAVEAL_PHOM:
      show(kRevealButton, true);
      break;
    case PhomTurnType::SEND_CARD: {
      // The test for an empty selection comes first because all_of is true for an empty range.
      const bool sendable = !selected.empty() && std::all_of(selected.begin(), selected.end(), [&](const Card* c) {
        return Contains(cardsCanSend, c);
      });
      show(kSendButton, sendable);
      show(kSkipSendButton, true);
      break;
    }
    default:
      break;
  }
}

// --- actions -------------------------------------------------------------------------------------

void PhomCardOnHand::OnClickPick() {
  // Hiding comes before the request: it disarms the buttons, so a second quick click sends
  // nothing.
  HideAllButton();
  APIPhomGame::PickCard();
}

void PhomCardOnHand::OnClickTake() {
  PhomGameplay* game = APIPhomGame::GetPhomGameplay();
  // Asks the rules again, as the hand or the discard may have changed since the button was armed.
  if (game == nullptr || !game->CanTakeCard(HandCards(), takenCards)) return;
  HideAllButton();
  APIPhomGame::TakeCard(game->Challenge());
}

void PhomCardOnHand::OnClickThrow() {
  const CardList selected = SelectedCards();
  if (selected.size() != 1) return;
  HideAllButton();
  APIPhomGame::ThrowCard(selected);
}

void PhomCardOnHand::RevealTurn() {
  // Every meld card rises and is selected: "Hạ" lays down what stays lifted.
  SortCard();
  // The cards are lifted meld by meld, so an untouched selection reaches OnClickReveal with each
  // meld's cards side by side.
  lifted_.clear();
  for (const Card* card : RevealCards())
    if (CardSelect* c = FindCard(card)) {
      // Lifted as a tap lifts it, so a tap lowers it again.
      if (c->myCardDraggable) c->myCardDraggable->isToggle = true;
      lifted_.push_back(c);
    }
  Layout();
  SetupButtonHand();
}

// Must follow SetHand when the hand is rebuilt, because Clear would wipe the list stored here.
// Cards missing from the hand are stored but not lifted.
void PhomCardOnHand::SendTurn(const CardList& cards) {
  // The cards that may be laid off rise and are selected; the hand keeps its order.
  cardsCanSend = cards;
  lifted_.clear();
  for (const Card* card : cards)
    if (CardSelect* c = FindCard(card)) {
      if (c->myCardDraggable) c->myCardDraggable->isToggle = true;
      lifted_.push_back(c);
    }
  Layout();
  SetupButtonHand();
}

void PhomCardOnHand::OnClickReveal() {
  // The lifted cards, in the order they were lifted (none: no meld).
  CardList cards;
  for (const CardSelect* c : lifted_)
    if (c != nullptr) cards.push_back(c->card);
  HideAllButton();
  APIPhomGame::Reveal(cards);
}

void PhomCardOnHand::OnClickSend() {
  const CardList selected = SelectedCards();
  if (selected.empty()) return;
  HideAllButton();
  APIPhomGame::SendCard(selected);
}

// An empty list is the request to lay off nothing; OnClickSend refuses an empty selection, so the
// two cannot be confused.
void PhomCardOnHand::OnClickSkipSend() {
  HideAllButton();
  APIPhomGame::SendCard({});
  if (auto& cancel = PhomGameObserver::Instance().onCancelSend) cancel();
}

void PhomCardOnHand::OnClickSort() {
  // Lowering first lets SortCard lay out every card at its resting height.
  Unselect();
  SortCard();
  if (auto& sort = PhomGameObserver::Instance().SortCardOnHand) sort();
}

}  // namespace Orvane::Phom
