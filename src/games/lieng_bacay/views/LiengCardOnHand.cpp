// The Lieng hand script.
//
//   set-up ........ the layers, the pot label and the raise slider
//   buttons ....... the three actions
//   cards ......... deal, placing at once, showdown, clearing
//   coins ......... the flight to the pot
#include "games/lieng_bacay/views/LiengCardOnHand.h"

#include <algorithm>

#include "core/app/GameUtil.h"
#include "core/pools/PoolManager.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/controls/Image.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "foundation/logging/Logger.h"
#include "games/lieng_bacay/logic/APILiengGame.h"
#include "games/lieng_bacay/views/LiengTableWidgets.h"
#include "table/hand/CardOnHands.h"
#include "table/hand/CardSelect.h"
#include "table/hand/TableWidgets.h"
#include "table/view/TableTemplates.h"

namespace Orvane::Lieng {

namespace {

using Table::CardSelect;

// Starts at the given node itself and climbs, so the nearest canvas wins; null when no ancestor
// has one.
Table::CanvasGameCard* FindCanvas(Engine::Node* from) {
  for (Engine::Node* n = from; n != nullptr; n = n->Parent())
    if (auto* canvas = n->GetComponent<Table::CanvasGameCard>()) return canvas;
  return nullptr;
}

Engine::Text* AddLabel(Engine::Node& parent, const char* name, Engine::Vector2 at, Engine::Vector2 size, int fontSize) {
  Engine::Node* node = parent.AddChild(name);
  node->SetAnchoredPosition(at);
  node->SetSize(size);
  auto* text = node->AddComponent<Engine::Text>();
  text->SetFontSize(fontSize);
  text->SetAlignment(Engine::TextAnchor::MiddleCenter);
  text->SetColor(Engine::Color::FromBytes(255, 213, 74));
  text->SetRaycastTarget(false);
  return text;
}

Engine::Image* AddPanel(Engine::Node& parent, const char* name, const char* atlas, const char* sprite, Engine::Vector2 at,
                        Engine::Vector2 size) {
  Engine::Node* node = parent.AddChild(name);
  node->SetAnchoredPosition(at);
  node->SetSize(size);
  return node->AddComponent<Engine::Image>(parent.GetEngine().Atlases().GetSprite(atlas, sprite));
}

// A small deterministic source for the coins' scatter.
int Scatter(std::uint32_t& seed, int low, int high) {
  // Unsigned arithmetic wraps, so the sequence is repeatable. The high bits are used because the
  // low bits of such a generator repeat quickly. From seed 1 with the range -25 to 24, the state
  // becomes 1015568748, its upper half is 15496, 15496 % 50 is 46, and the result is 21.
  seed = seed * 1664525u + 1013904223u;
  return low + static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(high - low + 1));
}

}  // namespace

// --- coins ----------------------------------------------------------------------------------

void CoinAnimation::Move(Engine::Vector2 endValue, std::function<void()> callback) {
  // Stops a flight still under way, so that two tweens never pull the same coin.
  mySequence.Kill(false);
  mySequence = Engine::Tweens::LocalMove(&GetNode(), {endValue.x, endValue.y, 0}, animationDuration);
  mySequence.SetEase(Engine::Ease::OutFlash);
  // Calling an empty std::function would throw, so no completion is hooked up without one.
  if (!callback) return;
  Engine::Ref<Engine::Node> coin(&GetNode());
  mySequence.OnComplete([coin, callback = std::move(callback)] {
    // The coin may already be gone when the flight completes; the callback runs in either case.
    if (coin) coin->Destroy();
    callback();
  });
}

// --- set-up ---------------------------------------------------------------------------------

void LiengCardOnHand::Start() {
  canvasContains = FindCanvas(&GetNode());
  // Without these layers the overlay is never built, and the pot and slider references stay null.
  // The methods that use them test for that and do nothing.
  if (!canvasContains || !canvasContains->canvasButtonGame || !canvasContains->canvasCardMain) {
    Logger::LogError("The Lieng hand found no card layers");
    return;
  }
  BuildOverlay();
}

void LiengCardOnHand::BuildOverlay() {
  // The pot sits above the table's middle, where the coins land.
  Engine::Node* potLayer = canvasContains->canvasMCommand ? canvasContains->canvasMCommand.Get() : &GetNode();
  Engine::Image* pot = AddPanel(*potLayer, kPotNode, Table::TableAtlas::Ui, "panel_dark", {kPotX, kPotY + 70}, {220, 40});
  pot->SetRaycastTarget(false);
  AddLabel(pot->GetNode(), "Text", {0, 0}, {220, 40}, 22)->SetBold(true);
  totalBet = &pot->GetNode();
  totalBet->SetActive(false);

  // The raise slider, in the middle of the table under the pot.
  Engine::Node* layer = canvasContains->canvasButtonGame.Get();
  const Engine::Vector2 half = layer->Size() * 0.5f;
  // The offset follows the layer's height: on a layer 720 high, half is 360 and the panel sits
  // 43.2 below the middle.
  Engine::Image* panel = AddPanel(*layer, SliderBetLieng::kNode, Table::TableAtlas::Ui, "panel", {0, -half.y * 0.12f},
                                  {420, 150});
  Engine::Node& root = panel->GetNode();
  Engine::Image* bar = AddPanel(root, SliderBetLieng::kBar, Table::TableAtlas::Ui, "panel_dark", {0, 20}, {360, 24});
  auto* slider = bar->GetNode().AddComponent<Engine::Slider>();
  slider->SetMinValue(SliderBetLieng::kMin);
  slider->SetMaxValue(SliderBetLieng::kMax);
  slider->SetWholeNumbers(true);
  slider->SetValue(1, false);
  Engine::Image* handle = AddPanel(bar->GetNode(), "Handle", Table::TableAtlas::Chips, "coin_red", {0, 0}, {36, 36});
  // The handle lets presses through to the bar beneath it, whose node carries the slider.
  handle->SetRaycastTarget(false);
  slider->handleRect = &handle->GetNode();
  Engine::Text* label = AddLabel(root, SliderBetLieng::kLabel, {0, 55}, {360, 36}, 26);
  auto* script = root.AddComponent<SliderBetLieng>();
  script->sliderBar = slider;
  script->labelMoney = label;
  struct Press {
    const char* name;
    const char* text;
    int sprite;
    float x;
    void (SliderBetLieng::*action)();
  };
  // Both buttons are built by one loop, which tells them apart only by this table. Raise sits 90
  // to the right, the cancel button 90 to the left.
  const Press presses[] = {{SliderBetLieng::kRaiseButton, kRaiseText, 0, 90, &SliderBetLieng::OnClickRaise},
                           {SliderBetLieng::kHideButton, "Hủy", 1, -90, &SliderBetLieng::Hide}};
  for (const Press& p : presses) {
    Engine::Node* button = Table::ButtonPrefab::CretaButton(p.sprite);
    // A button that can't be made is left out, and the other one is still built.
    if (button == nullptr) continue;
    button->SetParent(&root, false);
    button->SetName(p.name);
    button->SetLocalScale({0.7f, 0.7f, 1});
    button->SetLocalPosition({p.x, -40, 0});
    if (auto* control = button->GetComponent<Engine::Button>()) {
      if (auto* caption = control->Caption()) caption->SetText(p.text);
      Engine::Ref<SliderBetLieng> self(script);
      // The click comes long after this function has returned, so the lambda takes a copy of the
      // member pointer and not a reference into the local table.
      auto action = p.action;
      control->onClick.Add(script, [self, action] {
        if (self) ((*self.Get()).*action)();
      });
    }
    if (p.action == &SliderBetLieng::OnClickRaise) script->btnRaise = button;
  }
  sliderBet = script;
  // The panel stays hidden until the raise button of the hand opens it.
  root.SetActive(false);
}

// --- buttons --------------------------------------------------------------------------------

void LiengCardOnHand::BindButton(Engine::Node* button, const char* name, const char* text, void (LiengCardOnHand::*action)()) {
  // A null button is accepted. A node without a button control still gets its name but no caption
  // or action.
  if (button == nullptr) return;
  button->SetName(name);
  auto* control = button->GetComponent<Engine::Button>();
  if (control == nullptr) return;
  if (auto* caption = control->Caption()) caption->SetText(text);
  Engine::Ref<LiengCardOnHand> self(this);
  control->onClick.Add(this, [self, action] {
    if (self) ((*self.Get()).*action)();
  });
}

// The order of the arguments fixes the roles: raise, call, fold. Null ones are stored too, since
// ShowAllButton tests each before use.
void LiengCardOnHand::CreateButton(Engine::Node* b1, Engine::Node* b2, Engine::Node* b3) {
  button1 = b1;
  button2 = b2;
  button3 = b3;
  BindButton(b1, kRaiseButton, kRaiseText, &LiengCardOnHand::OnButtonRaise);
  BindButton(b2, kCallButton, kCallText, &LiengCardOnHand::OnButtonCall);
  BindButton(b3, kFoldButton, kFoldText, &LiengCardOnHand::OnButtonFold);
  ShowAllButton(false, false);
}

// The two flags are independent: (true, false) offers call and fold without a raise. The slider
// panel isn't touched here, so an open one must be closed through ShowSliderBetGold.
void LiengCardOnHand::ShowAllButton(bool willShow, bool isRaise) {
  if (button1) button1->SetActive(isRaise);
  if (button2) button2->SetActive(willShow);
  if (button3) button3->SetActive(willShow);
}

void LiengCardOnHand::ShowSliderBetGold(bool willShow) {
  if (sliderBet) sliderBet->GetNode().SetActive(willShow);
}

bool LiengCardOnHand::SliderShown() const { return sliderBet && sliderBet->GetNode().ActiveSelf(); }

// Raise sends nothing yet; it only opens the slider, whose own button goes on to
// SliderBetLieng::OnClickRaise. Call and fold go to the API at once.
void LiengCardOnHand::OnButtonRaise() { ShowSliderBetGold(true); }
void LiengCardOnHand::OnButtonCall() { API::APILiengGame::Follow(); }
void LiengCardOnHand::OnButtonFold() { API::APILiengGame::Fold(); }

void LiengCardOnHand::ShowTotalGoldBet(bool willShow, const std::string& totalgold) {
  if (!totalBet) return;
  totalBet->SetActive(willShow);
  // The search includes inactive nodes, because the label may just have been hidden. The text is
  // replaced even when hiding, so TotalGoldText returns whatever was passed last, shown or not.
  if (auto* text = totalBet->GetComponentInChildren<Engine::Text>(true)) text->SetText(totalgold);
}

std::string LiengCardOnHand::TotalGoldText() const {
  if (!totalBet) return {};
  auto* text = totalBet->GetComponentInChildren<Engine::Text>(true);
  return text != nullptr ? text->GetText() : std::string();
}

bool LiengCardOnHand::TotalGoldShown() const { return totalBet && totalBet->ActiveSelf(); }

// --- cards ----------------------------------------------------------------------------------

liengCardOnHand& LiengCardOnHand::PlaceHand(const CardList& cards, Table::location location, Engine::Vector2 point,
                                            bool dealt) {
  // A seat holds one hand: a later one (a room state over a dealt table)
  // replaces it instead of covering it.
  auto old = std::find_if(cardOnHand.begin(), cardOnHand.end(), [&](const liengCardOnHand& r) { return r.location == location; });
  if (old != cardOnHand.end()) {
    // The cards must go back before the record is erased, as the record holds the references
    // needed to find them.
    for (auto& card : old->card)
      if (card) Pool::GameObjectExtension::DestroyAndReturnToPool(&card->GetNode(), CardSelect::kPool);
    cardOnHand.erase(old);
  }
  liengCardOnHand record;
  record.location = location;
  // The right seat lays its cards leftwards. From x = 300 they stand at 300, 265 and 230 there,
  // and at 300, 335 and 370 for any other seat.
  const float step = location == Table::location::right ? -kCardStep : kCardStep;
  // An empty list means an unknown hand and gives three backs; otherwise one card is drawn for
  // each entry, and a null entry shows a back.
  const std::size_t count = cards.empty() ? 3 : cards.size();
  auto* pool = Pool::PoolManager::Instance();
  const Engine::Sprite* back = canvasContains ? canvasContains->GetSprite("back_card") : nullptr;
  // Without a pool or canvas the loop is skipped, but the seat still gets a record, with no cards
  // in it.
  for (std::size_t i = 0; i < count && pool != nullptr && canvasContains; ++i) {
    Engine::Node* node = pool->GetObjectFromPool(CardSelect::kPool, true);
    if (node == nullptr) break;
    auto* select = node->GetComponent<CardSelect>();
    if (select == nullptr) continue;
    const Card* face = cards.empty() ? nullptr : cards[i];
    select->UpdateUI(back, face != nullptr ? canvasContains->GetSprite(face->getCardstring().c_str()) : back);
    select->BlockRayCast(false);
    node->SetParent(canvasContains->canvasCardMain.Get(), false);
    node->SetLocalScale(Util::GetScale(4));
    const Engine::Vector3 at{point.x + static_cast<float>(i) * step, point.y, 0};
    // A dealt card starts at the layer's origin and waits for DealCard to throw it; otherwise it
    // is put on its final place directly.
    node->SetLocalPosition(dealt ? Engine::Vector3{0, 0, 0} : at);
    record.card.emplace_back(select);
    // Both lists grow together, so index i names the same card in each even when a node was
    // skipped above. Only the pointer is kept, so the face must outlive the record.
    record.faces.push_back(face);
  }
  cardOnHand.push_back(std::move(record));
  // The reference points into the vector and is good only until cardOnHand changes again.
  return cardOnHand.back();
}

void LiengCardOnHand::DealCard(const CardList& cards, Table::location location, Engine::Vector2 point,
                               std::function<void()> callback) {
  liengCardOnHand& record = PlaceHand(cards, location, point, true);
  // This must match the step in PlaceHand, or a dealt hand would end up elsewhere than one placed
  // at once.
  const float step = location == Table::location::right ? -kCardStep : kCardStep;
  std::vector<Engine::Vector3> points;
  // There is one target for each card actually placed, which lets IEAnimCard index both lists with
  // the same i.
  for (std::size_t i = 0; i < record.card.size(); ++i) points.push_back({point.x + static_cast<float>(i) * step, point.y, 0});
  // The routine belongs to this script: it ends with the table.
  Engine::StartRoutine(this, IEAnimCard(record.card, std::move(points), std::move(callback)));
}

// The parameters are taken by value because the coroutine outlives the call: references to the
// caller's locals or to the seat's record could dangle after the first wait.
Engine::Routine LiengCardOnHand::IEAnimCard(std::vector<Engine::Ref<CardSelect>> cards, std::vector<Engine::Vector3> points,
                                            std::function<void()> callback) {
  for (std::size_t i = 0; i < cards.size(); ++i) {
    // The wait comes before the first card too, so three cards leave at about 0.02, 0.04 and 0.06
    // seconds.
    co_await Engine::Wait::Seconds(kDealStep);
    // A vanished card ends the whole deal. If it is the first one, the callback never runs.
    if (!cards[i]) co_return;
    CardSelect* card = cards[i].Get();
    card->BlockRayCast(false);
    // Only the first card takes the callback, so moving it inside the loop is sound. With no cards
    // at all it isn't called.
    card->AnimThrowCard(points[i], 3, i == 0 ? std::move(callback) : std::function<void()>());
  }
}

void LiengCardOnHand::DealCardRoomState(const CardList& cards, Table::location location, Engine::Vector2 point) {
  PlaceHand(cards, location, point, false);
}

// Only cards already on the table are turned; none are added here.
void LiengCardOnHand::FinishCard(const CardList& cards, Table::location location) {
  auto it = std::find_if(cardOnHand.begin(), cardOnHand.end(), [&](const liengCardOnHand& r) { return r.location == location; });
  if (it == cardOnHand.end() || !canvasContains) {
    Logger::LogWarning("Lieng table: a shown hand for a seat without cards");
    return;
  }
  const Engine::Sprite* back = canvasContains->GetSprite("back_card");
  // Surplus entries on either side are ignored: two faces for three cards turn the first two and
  // leave the third.
  const std::size_t n = std::min(cards.size(), it->card.size());
  for (std::size_t i = 0; i < n; ++i) {
    // A null face leaves the card showing what it showed before.
    if (!it->card[i] || cards[i] == nullptr) continue;
    it->card[i]->UpdateUI(back, canvasContains->GetSprite(cards[i]->getCardstring().c_str()));
    // Keeps the record in step with the picture, since ShownCards answers from it.
    it->faces[i] = cards[i];
  }
}

void LiengCardOnHand::OnDestroyCard() {
  for (auto& record : cardOnHand)
    for (auto& card : record.card)
      if (card) Pool::GameObjectExtension::DestroyAndReturnToPool(&card->GetNode(), CardSelect::kPool);
  // Dropping the records keeps a later PlaceHand or clearing from returning the same cards to the
  // pool twice.
  cardOnHand.clear();
}

// The pointer leads into cardOnHand, so don't keep it across a deal or a clearing.
const liengCardOnHand* LiengCardOnHand::HandAt(Table::location location) const {
  auto it = std::find_if(cardOnHand.begin(), cardOnHand.end(), [&](const liengCardOnHand& r) { return r.location == location; });
  return it == cardOnHand.end() ? nullptr : &*it;
}

// An empty list means the seat has no cards drawn, while a list of nulls means a hand of backs.
LiengCardOnHand::CardList LiengCardOnHand::ShownCards(Table::location location) const {
  const liengCardOnHand* record = HandAt(location);
  return record != nullptr ? record->faces : CardList{};
}

// --- coins ----------------------------------------------------------------------------------

void LiengCardOnHand::AnimAction(Engine::Vector2 point) {
  if (!canvasContains || !canvasContains->canvasThrowCard) return;
  Engine::Node* layer = canvasContains->canvasThrowCard.Get();
  std::vector<Engine::Ref<CoinAnimation>> coins;
  for (int k = 0; k < kCoins; ++k) {
    Engine::Image* coin = AddPanel(*layer, CoinAnimation::kName, Table::TableAtlas::Chips, "coin_red",
                                   {0, 0}, {28, 28});
    coin->SetRaycastTarget(false);
    Engine::Node& node = coin->GetNode();
    // Braces evaluate from left to right, so x takes the first draw and y the second. Each coin
    // starts between 25 below and 24 above the given point on both axes.
    node.SetLocalPosition({point.x + static_cast<float>(Scatter(coinSeed_, -25, 24)),
                           point.y + static_cast<float>(Scatter(coinSeed_, -25, 24)), 0});
    coins.emplace_back(node.AddComponent<CoinAnimation>());
  }
  // The routine gets its own copy of the seed, and the member moves on by one so that the next
  // throw starts from a different state.
  Engine::StartRoutine(this, ieCoin(std::move(coins), {kPotX, kPotY}, coinSeed_++));
}

// The coins leave one after another, 0.1 seconds apart. With five coins and the default flight of
// 0.85 seconds, the last starts at about 0.5 and lands at about 1.35.
Engine::Routine LiengCardOnHand::ieCoin(std::vector<Engine::Ref<CoinAnimation>> coins, Engine::Vector2 point, std::uint32_t seed) {
  for (auto& coin : coins) {
    co_await Engine::Wait::Seconds(kCoinStep);
    // Unlike in the card deal, a missing coin is skipped and the others still fly.
    if (!coin) continue;
    // With the pot at (-30, 0), coins land at x from -40 to -21 and y from -10 to 9.
    const Engine::Vector2 at{point.x + static_cast<float>(Scatter(seed, -10, 9)), point.y + static_cast<float>(Scatter(seed, -10, 9))};
    // The callback does nothing but must not be empty: its presence makes Move remove the coin on
    // landing. Without it the coins would pile up on the layer.
    coin->StartThrowCoinAnimation(at, [] {});
  }
}

// Counts by node name, so coins still waiting for their turn are included. Those already marked
// for destruction may still be among the children and are left out.
int LiengCardOnHand::FlyingCoins() const {
  if (!canvasContains || !canvasContains->canvasThrowCard) return 0;
  int n = 0;
  for (const auto& child : canvasContains->canvasThrowCard->Children())
    if (child->Name() == CoinAnimation::kName && !child->IsDestroying()) ++n;
  return n;
}

}  // namespace Orvane::Lieng
