// The Ba Cay hand script.
//
//   set-up ........... the canvas, the action button, the slider
//   cards ............ deals, rebuilds, reveals, the seats' hands
//   phase ............ the clock and the phase image
//   bet .............. the action button's three roles, the slider
//   chicken pot ...... the pot button and its coins
//   side bets ........ the opener and the panel
#include "games/lieng_bacay/views/BaCayCardOnHand.h"

#include <algorithm>
#include <cmath>

#include "core/app/GameUtil.h"
#include "core/pools/PoolManager.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/controls/Image.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "foundation/logging/Logger.h"
#include "foundation/util/Convert.h"
#include "foundation/util/NumberFormat.h"
#include "games/lieng_bacay/logic/APIBaCay.h"
#include "table/hand/CardOnHands.h"
#include "table/hand/CardSelect.h"
#include "table/hand/TableWidgets.h"
#include "table/view/GameplayView.h"
#include "table/view/PlayerView.h"

namespace Orvane::BaCay {

namespace {

using API::APIBaCay;
using Table::CardSelect;

// Starts with the node itself and climbs, so the nearest layers win; null when neither it nor an
// ancestor has them.
Table::CanvasGameCard* FindLayers(Engine::Node* from) {
  for (Engine::Node* n = from; n != nullptr; n = n->Parent())
    if (auto* layers = n->GetComponent<Table::CanvasGameCard>()) return layers;
  return nullptr;
}

Engine::Text* CaptionOf(Engine::Node* node) {
  if (node == nullptr) return nullptr;
  if (auto* b = node->GetComponent<Engine::Button>()) return b->Caption();
  return node->GetComponentInChildren<Engine::Text>(true);
}

}  // namespace

// --- set-up ------------------------------------------------------------------------------

void BaCayCardOnHand::Start() {
  // Without the layers nothing is built and canvasContains stays unset; the later methods test it
  // and then skip their drawing.
  Table::CanvasGameCard* layers = FindLayers(&GetNode());
  if (layers == nullptr || !layers->canvasButtonGame) {
    Logger::LogError("The Ba Cay hand found no card layers");
    return;
  }
  canvasContains = CanvasBayCayGame::Build(*layers);
  uiView = canvasContains->UiView;
  slider = canvasContains->sliderBet;
  if (slider) {
    slider->onValueChanged.Add(this, [this](float) { OnSliderChange(); });
  }
  if (canvasContains->outRaise) {
    canvasContains->outRaise->onClick.Add(this, [this] {
      // Closing the slider puts the action button back to the role that opens it, unless isRaise
      // is set.
      ShowGroupSliderBet(false);
      if (!isRaise) ShowButtonBet1();
    });
  }
  OnSliderChange();
  if (Engine::Node* made = Table::ButtonPrefab::CretaButton(0)) {
    Engine::Node* layer = canvasContains->canvasButtonGame.Get();
    made->SetParent(layer, false);
    made->SetName(kActionButton);
    made->SetLocalScale({1, 1, 1});
    const Engine::Vector2 half = layer->Size() * 0.5f;
    // Places the button 86 percent of the way from the centre to the lower edge: a layer 720 high
    // gives y -309.6. It waits hidden until SetButton gives it a role.
    made->SetLocalPosition({0, -0.86f * half.y, 0});
    made->SetActive(false);
    button = made;
  }
}

std::int32_t BaCayCardOnHand::Stake() const {
  BaCayGameplay* game = APIBaCay::GetBaCayGameplay();
  return game != nullptr ? game->betAmount() : 0;
}

// --- cards -------------------------------------------------------------------------------

CardSelect* BaCayCardOnHand::MakeCard(const Card* face, Engine::Vector2 at) {
  auto* pool = Pool::PoolManager::Instance();
  Engine::Node* node = pool != nullptr ? pool->GetObjectFromPool(CardSelect::kPool, true) : nullptr;
  if (node == nullptr || !canvasContains || !canvasContains->canvasCardMain) return nullptr;
  auto* select = node->GetComponent<CardSelect>();
  if (select == nullptr) return nullptr;
  const Engine::Sprite* back = canvasContains->bobai != nullptr ? canvasContains->bobai->GetSprite("back_card") : nullptr;
  // A null face uses the back for both sides, so an unknown card looks face down.
  const Engine::Sprite* front =
      face != nullptr && canvasContains->bobai != nullptr ? canvasContains->bobai->GetSprite(face->getCardstring()) : back;
  // The object comes from a pool and may carry its last use, so card, sprites, parent, scale and
  // position are set again.
  select->card = face;
  select->UpdateUI(back, front);
  node->SetParent(canvasContains->canvasCardMain.Get(), false);
  node->SetLocalScale(Util::GetScale(4));
  node->SetLocalPosition({at.x, at.y, 0});
  return select;
}

// The objects go back to the pool rather than being destroyed, so nothing may use a card of this
// hand afterwards.
void BaCayCardOnHand::ReturnHand(BaCayCardHand& hand) {
  for (BaCayCard& c : hand.cards)
    if (c.card) Pool::GameObjectExtension::DestroyAndReturnToPool(&c.card->GetNode(), CardSelect::kPool);
  hand.cards.clear();
}

void BaCayCardOnHand::PlaceHand(bool isChuong, const CardList& cards, Table::location location, Engine::Vector2 point,
                                bool thrown) {
  // One hand per seat: a later deal or rebuild replaces what lies there.
  auto old = std::find_if(contains.begin(), contains.end(), [&](const BaCayCardHand& h) { return h.location == location; });
  if (old != contains.end()) {
    ReturnHand(*old);
    contains.erase(old);
  }
  BaCayCardHand hand;
  hand.location = location;
  // A chuong hand gets exactly the cards given, other hands at least three places. One known card
  // gives one face and two backs without data; an empty chuong list gives an empty hand.
  const std::size_t count = isChuong ? cards.size() : std::max<std::size_t>(cards.size(), 3);
  for (std::size_t k = 0; k < count; ++k) {
    const Card* data = k < cards.size() ? cards[k] : nullptr;
    const Engine::Vector2 target = point + Engine::Vector2{kCardStep * static_cast<float>(k), 0};
    CardSelect* card = MakeCard(data, thrown ? Engine::Vector2{0, 0} : target);
    if (card == nullptr) continue;
    // flip starts false even for a card with known data, so GetCardOnHandUser leaves it out until
    // RevealCard turns it.
    hand.cards.emplace_back(false, card, data);
    if (!thrown) continue;
    Engine::Ref<CardSelect> ref(card);
    // Card k leaves after k + 1 gaps, so the cards fly one after another from the left and the
    // first waits one gap too.
    throws_.emplace_back(Engine::Schedule::After(this, kThrowGap * static_cast<double>(k + 1), [ref, target] {
      if (!ref) return;
      ref->BlockRayCast(false);
      if (ref->myImage) ref->myImage->SetColor(Engine::Color::White());
      ref->AnimThrowCard({target.x, target.y, 0}, 3, nullptr);
    }));
  }
  contains.push_back(std::move(hand));
}

void BaCayCardOnHand::DealCard(bool isChuong, const CardList& cards, Table::location location, Engine::Vector2 point) {
  PlaceHand(isChuong, cards, location, point, true);
}

void BaCayCardOnHand::DealCardRoomState(bool isChuong, const CardList& cards, Table::location location,
                                        Engine::Vector2 point) {
  PlaceHand(isChuong, cards, location, point, false);
}

// The pointer reaches into contains and is good only until a hand is placed or the cards are
// cleared.
const BaCayCardHand* BaCayCardOnHand::HandAt(Table::location location) const {
  for (const BaCayCardHand& h : contains)
    if (h.location == location) return &h;
  return nullptr;
}

void BaCayCardOnHand::RevealCard(Table::location location, const CardList& cards) {
  auto hand = std::find_if(contains.begin(), contains.end(), [&](const BaCayCardHand& h) { return h.location == location; });
  if (hand == contains.end()) return;
  // The given cards must not be null, as their sprite names are read below. With places 5, back,
  // back and a given 7, the 7 takes the second place; a given 5 turns where it lies.
  for (const Card* given : cards) {
    // A card the seat already holds face up in its place (a rebuilt hand)
    // turns there; only a card not on the seat takes the leftmost back.
    auto place = std::find_if(hand->cards.begin(), hand->cards.end(), [&](const BaCayCard& c) { return c.data == given; });
    if (place == hand->cards.end())
      place = std::find_if(hand->cards.begin(), hand->cards.end(), [](const BaCayCard& c) { return !c.flip && c.data == nullptr; });
    if (place == hand->cards.end())
      place = std::find_if(hand->cards.begin(), hand->cards.end(), [](const BaCayCard& c) { return !c.flip; });
    // A repeated reveal finds its own card by data, already turned, and ends here, so it does not
    // use up another place.
    if (place == hand->cards.end() || place->flip) continue;  // no place, or already shown
    BaCayCard& c = *place;
    // The reveal is recorded before the picture is checked, so GetCardOnHandUser counts the card
    // even if its image or the atlas is missing.
    c.flip = true;
    c.data = given;
    if (!c.card || !c.card->myImage || !canvasContains || canvasContains->bobai == nullptr) continue;
    Engine::Image* image = c.card->myImage.Get();
    const Engine::Sprite* face = canvasContains->bobai->GetSprite(given->getCardstring());
    c.card->card = given;
    c.card->spCard = face;
    if (image->GetSprite() == face) continue;
    Engine::Ref<Engine::Image> target(image);
    Engine::Tween flip = Engine::Tweens::Sequence(this);
    flip.Append(Engine::Tweens::Fade(image, 0, 0.5f));
    // Swapped at alpha 0, between the two half-second fades, so the change itself is not seen.
    flip.AppendCallback([target, face] {
      if (target) target->SetSprite(face);
    });
    flip.Append(Engine::Tweens::Fade(image, 1, 0.5f));
    flips_.push_back(std::move(flip));
  }
}

BaCayCardOnHand::CardList BaCayCardOnHand::GetCardOnHandUser(Table::location location) const {
  CardList out;
  if (const BaCayCardHand* hand = HandAt(location))
    for (const BaCayCard& c : hand->cards)
      if (c.flip && c.data != nullptr) out.push_back(c.data);
  return out;
}

void BaCayCardOnHand::OnDestroyCard() {
  // Pending throws and fades are dropped before the cards go back to the pool; otherwise they
  // could move or fade an object already in use elsewhere.
  throws_.clear();
  flips_.clear();
  for (BaCayCardHand& hand : contains) ReturnHand(hand);
  contains.clear();
}

// --- phase -------------------------------------------------------------------------------

void BaCayCardOnHand::ShowClock(bool show) {
  if (canvasContains && canvasContains->clock) canvasContains->clock->SetActive(show);
}

void BaCayCardOnHand::ShowTurn(bool show, const std::string& nameSprite) {
  if (!canvasContains || !canvasContains->turn) return;
  // A name the atlas lacks keeps the previous picture, yet show still takes effect.
  if (canvasContains->alatsTurn != nullptr)
    if (const Engine::Sprite* sprite = canvasContains->alatsTurn->GetSprite(nameSprite)) {
      canvasContains->turn->SetSprite(sprite);
      canvasContains->turn->SetNativeSize();
    }
  canvasContains->turn->GetNode().SetActive(show);
}

void BaCayCardOnHand::StartTimer(int seconds) {
  StopTimer();
  // The extra second makes up for truncation: StartTimer(10) begins at 11, drops to 10 as soon as
  // time moves and shows that for about a second. At the end 0.4 and -0.02 both show 0.
  timeCountDown = seconds + 1;
  realtime = GetEngine().Time().unscaledTime;
  clockTick_ = Engine::Schedule::EveryFrame(
      this,
      [this](float) {
        if (timeCountDown >= 0 && realtime >= 0) {
          const double now = GetEngine().Time().unscaledTime;
          // Subtracts the unscaled time since the last tick, so slow frames lose no time and a
          // changed time scale does not matter.
          timeCountDown -= now - realtime;
          UpdateNumberClock(static_cast<int>(std::trunc(timeCountDown)));
          realtime = now;
        } else {
          // One tick after the value falls below zero the schedule ends itself; the last number
          // stays on the clock.
          clockTick_.Reset();
        }
      },
      Engine::TimeKind::Unscaled);
}

void BaCayCardOnHand::StopTimer() {
  timeCountDown = -1;
  realtime = -1;
  clockTick_.Reset();
}

void BaCayCardOnHand::UpdateNumberClock(int value) {
  clockValue_ = value;
  if (canvasContains && canvasContains->clock)
    if (Engine::Text* text = CaptionOf(canvasContains->clock.Get())) text->SetText(std::to_string(value));
}

std::string BaCayCardOnHand::ClockText() const {
  if (!canvasContains || !canvasContains->clock) return "";
  Engine::Text* text = CaptionOf(canvasContains->clock.Get());
  return text != nullptr ? text->GetText() : "";
}

std::string BaCayCardOnHand::TurnSprite() const {
  if (!canvasContains || !canvasContains->turn || canvasContains->turn->GetSprite() == nullptr) return "";
  return canvasContains->turn->GetSprite()->name;
}

bool BaCayCardOnHand::ClockShown() const { return canvasContains && canvasContains->clock && canvasContains->clock->ActiveSelf(); }
bool BaCayCardOnHand::TurnShown() const {
  return canvasContains && canvasContains->turn && canvasContains->turn->GetNode().ActiveSelf();
}

// --- bet ---------------------------------------------------------------------------------

std::int64_t BaCayCardOnHand::GetCurrentMoney() const {
  const std::int64_t stake = Stake();
  const float value = slider ? slider->Value() : 0;
  // With a stake of 1,000 the slider positions 0, 1 and 5 give 1,000, 2,000 and 10,000. Position 0
  // needs its own case, since the formula would give 0.
  if (value == 0) return stake;
  return 2 * stake * static_cast<std::int64_t>(std::trunc(value));
}

void BaCayCardOnHand::OnSliderChange() {
  if (!canvasContains || !canvasContains->goldbet) return;
  const std::int64_t money = GetCurrentMoney();
  canvasContains->goldbet->SetText(Utils::NumberFormat::Format(money, "#,###").value_or(""));
}

void BaCayCardOnHand::ShowGroupSliderBet(bool show) {
  // Reset on opening and closing alike, so a new bet starts from one stake. The label is refreshed
  // explicitly, since the stake may have changed while the slider already stood at its minimum.
  if (slider) slider->SetValue(slider->MinValue());
  OnSliderChange();
  if (canvasContains && canvasContains->groupSliderBet) canvasContains->groupSliderBet->SetActive(show);
}

void BaCayCardOnHand::SetButton(const char* label, void (BaCayCardOnHand::*action)()) {
  if (!button) return;
  auto* control = button->GetComponent<Engine::Button>();
  if (control == nullptr) control = button->GetComponentInChildren<Engine::Button>(true);
  if (control == nullptr) return;
  // The one button plays several roles, so the old action has to go before the new one is added;
  // otherwise a click would run both.
  control->onClick.RemoveAll();
  if (Engine::Text* caption = control->Caption()) caption->SetText(label);
  button->SetActive(true);
  control->onClick.Add(this, [this, action] { (this->*action)(); });
}

void BaCayCardOnHand::ShowButtonBet1() { SetButton(kBet1, &BaCayCardOnHand::OpenSlider); }
void BaCayCardOnHand::ShowButtonBet2() { SetButton(kBet2, &BaCayCardOnHand::OnClickSendBet); }
void BaCayCardOnHand::ShowButtonDoneRaise() { SetButton(kDone, &BaCayCardOnHand::HideAttackBoder); }

// The button turns into the sending one while the slider is open, so a second click sends the
// amount shown.
void BaCayCardOnHand::OpenSlider() {
  ShowButtonBet2();
  ShowGroupSliderBet(true);
}

void BaCayCardOnHand::HideButton() {
  if (button) button->SetActive(false);
  if (canvasContains && canvasContains->groupSliderBet) canvasContains->groupSliderBet->SetActive(false);
}

std::string BaCayCardOnHand::ButtonLabel() const {
  Engine::Text* caption = button ? CaptionOf(button.Get()) : nullptr;
  if (caption == nullptr)
    if (auto* control = button ? button->GetComponentInChildren<Engine::Button>(true) : nullptr) caption = control->Caption();
  return caption != nullptr ? caption->GetText() : "";
}

bool BaCayCardOnHand::ButtonShown() const { return button && button->ActiveSelf(); }

void BaCayCardOnHand::OnClickSendBet() { APIBaCay::SendBet(GetCurrentMoney()); }

// --- chicken pot ---------------------------------------------------------------------------

void BaCayCardOnHand::ShowChicken(bool show) {
  if (!canvasContains || !canvasContains->chicken) return;
  Engine::Button* pot = canvasContains->chicken.Get();
  if (show) {
    // Showing the pot starts it at zero, so it has to come before the payments are added. Hiding
    // keeps the total and the handler.
    goldChicken = 0;
    UpdateGoldChicken(0);
    // One handler however often the pot is shown.
    pot->onClick.RemoveAll();
    pot->onClick.Add(this, [this] { OnClickChicken(); });
  }
  pot->GetNode().SetActive(show);
}

void BaCayCardOnHand::UpdateGoldChicken(std::int64_t gold) {
  // gold is an addition, not the new total: 500 and then 1,500 make 2,000. ShowChicken passes 0
  // just to redraw.
  goldChicken += gold;
  if (canvasContains && canvasContains->chicken)
    if (Engine::Text* text = canvasContains->chicken->Caption()) text->SetText(Util::Convert::ConvertShortcutMoney(goldChicken));
}

// The pot stays visible but no longer answers taps; ShowChicken(true) attaches the handler again.
void BaCayCardOnHand::RemoveActionChicken() {
  if (canvasContains && canvasContains->chicken) canvasContains->chicken->onClick.RemoveAll();
}

void BaCayCardOnHand::OnClickChicken() { APIBaCay::SendBetChiken(); }

void BaCayCardOnHand::AnimAction(Engine::Vector2 point) {
  if (!canvasContains || !canvasContains->canvasThrowCard || !canvasContains->chicken) return;
  Engine::Node* layer = canvasContains->canvasThrowCard.Get();
  const Engine::Vector3 pot = canvasContains->chicken->GetNode().LocalPosition();
  Engine::IRandom& random = GetEngine().Random();
  // The five coins are made once and fly again at every payment.
  while (coins_.size() < static_cast<std::size_t>(kCoins)) {
    Engine::Node* coin = layer->AddChild("Coin");
    coin->SetSize({28, 28});
    coin->AddComponent<Engine::Image>(GetEngine().Atlases().GetSprite("chips", "coin_red"))->SetRaycastTarget(false);
    coin->SetActive(false);
    coins_.emplace_back(coin);
  }
  // Payments share the same coins, so flights still under way are dropped before the coins start
  // again from the new point.
  coinMoves_.clear();
  for (int i = 0; i < kCoins; ++i) {
    Engine::Node* coin = coins_[static_cast<std::size_t>(i)].Get();
    if (coin == nullptr) continue;
    // Each coin gets its own scatter, up to 25 units at the start and up to 10 at the pot, so the
    // coins spread out instead of flying as one.
    const float a = static_cast<float>(random.Range(-25, 25));
    const float b = static_cast<float>(random.Range(-25, 25));
    const float c = static_cast<float>(random.Range(-10, 10));
    const float d = static_cast<float>(random.Range(-10, 10));
    coin->SetLocalPosition({point.x + a, point.y + b, 0});
    coin->SetLocalScale({1, 1, 1});
    coin->SetActive(true);
    Engine::Ref<Engine::Node> ref(coin);
    Engine::Tween fly = Engine::Tweens::Sequence(this);
    // Staggered starts: the first coin waits 0.075 s and the fifth 0.375 s. With 0.5 s of flight
    // the last lands after 0.875 s.
    fly.AppendInterval(0.075f * static_cast<float>(i + 1));
    fly.Append(Engine::Tweens::LocalMove(coin, {pot.x + c, pot.y + d, 0}, 0.5f));
    fly.AppendCallback([ref] {
      if (ref) ref->SetActive(false);
    });
    coinMoves_.push_back(std::move(fly));
  }
}

// --- side bets --------------------------------------------------------------------------------

void BaCayCardOnHand::ShowAttackBoder(bool show, const Table::GroupUser* chuong) {
  if (!canvasContains || !canvasContains->boder) return;
  Engine::Button* opener = canvasContains->boder.Get();
  // Clearing first keeps a single handler, bound to the candidates of the latest call.
  opener->onClick.RemoveAll();
  if (!show) {
    opener->GetNode().SetActive(false);
    return;
  }
  Table::GameplayView* view = handView ? handView->GetNode().GetComponentInParent<Table::GameplayView>() : nullptr;
  if (view == nullptr)
    if (Engine::Node* root = GetNode().Root())
      if (Engine::Node* viewer = root->FindDeep(Table::GameplayView::kNodeName)) view = viewer->GetComponent<Table::GameplayView>();
  if (view == nullptr) return;
  std::vector<Table::GroupUser> candidates;
  // The chuong's seat is left out, recognised by its object; a null chuong leaves nobody out.
  for (const Table::GroupUser& seat : view->GetPlayerNotMain())
    if (chuong == nullptr || seat.obj.Get() != chuong->obj.Get()) candidates.push_back(seat);
  if (candidates.empty()) return;
  // The list is captured by value, because the local one is gone by the time of the click.
  opener->onClick.Add(this, [this, candidates] { OnClickAttackBoder(candidates); });
  opener->GetNode().SetActive(true);
}

void BaCayCardOnHand::OnClickAttackBoder(const std::vector<Table::GroupUser>& users) {
  if (!canvasContains || !canvasContains->generaboder) return;
  // The slots are ready before the panel is shown, and the action button then becomes the way to
  // close it.
  canvasContains->generaboder->OpenAttackBoder(users);
  canvasContains->generaboder->GetNode().SetActive(true);
  ShowButtonDoneRaise();
}

void BaCayCardOnHand::HideAttackBoder() {
  if (canvasContains && canvasContains->generaboder) canvasContains->generaboder->GetNode().SetActive(false);
  // The Done role replaced whatever the button did before, so its next state is chosen from
  // isRaise: hidden when set, otherwise back to opening the slider.
  if (isRaise) {
    HideButton();
  } else {
    ShowButtonBet1();
  }
}

void BaCayCardOnHand::UpdateGenerateBoder(std::int32_t indexUser, bool invite) {
  if (canvasContains && canvasContains->generaboder) canvasContains->generaboder->UpdateInvieGroup(indexUser, invite);
}

// Removes the slots but does not hide the panel itself.
void BaCayCardOnHand::RestartGenerateBoder() {
  if (canvasContains && canvasContains->generaboder) canvasContains->generaboder->Restart();
}

}  // namespace Orvane::BaCay
