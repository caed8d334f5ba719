/*
 * Puts the Xoc Dia canvas over the shared table and drives its clock, phase caption, chips and
 * action buttons. LoadCanvas binds canvasContains and uiController; the display methods test these
 * references first and do nothing while they are unset. Button clicks go straight out as game
 * requests and change no widget here. The countdown runs as a frame callback held in cancelTime_,
 * and timeCountDown and realtime carry its state from frame to frame.
 */
#include "games/dice/views/OECardOnHand.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/controls/CanvasGroup.h"
#include "engine/controls/Image.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "foundation/logging/Logger.h"
#include "games/dice/logic/APIXocDiaGame.h"
#include "table/hand/CardOnHands.h"

namespace Orvane::Xocdia {

namespace {

Engine::Text* LabelOf(Engine::Node* node) {
  return node != nullptr ? node->GetComponentInChildren<Engine::Text>(true) : nullptr;
}

// The table's root: the canvas goes over every layer of the shared table.
Engine::Node* TableRoot(Engine::Node& from) {
  // Climbs to the node directly below the topmost one: in scene > table > seat > hand, starting at
  // the hand gives the table. A node without a parent is returned as it is.
  Engine::Node* node = &from;
  while (node->Parent() != nullptr && node->Parent()->Parent() != nullptr) node = node->Parent();
  return node;
}

}  // namespace

void OECardOnHand::LoadCanvas() {
  // Makes repeated calls harmless: Start calls this too, and a second canvas must not be laid over
  // the first.
  if (canvasContains) return;
  Engine::Engine& engine = GetEngine();
  RegisterXocDiaTemplates(engine.Templates());
  Engine::Node* parent = handView ? TableRoot(handView->GetNode()) : TableRoot(GetNode());
  Engine::Node* root = engine.Templates().Instantiate(CanvasOE::kTemplate, parent);
  if (root == nullptr) {
    Logger::LogError("The Xoc Dia canvas could not be made");
    return;
  }
  root->StretchToParent();
  // Kept for OnDestroy, since the canvas hangs below the table root rather than below this
  // component's own node.
  loaded_ = root;
  canvasContains = root->GetComponent<CanvasOE>();
  uiController = canvasContains->UIView;
  if (uiController) uiController->xengGroup = canvasContains->canvasThrowChip;
}

void OECardOnHand::OnDestroy() {
  cancelTime_.Reset();
  if (loaded_) loaded_->Destroy();
}

Engine::Node* OECardOnHand::Button(int index) const {
  // Indices 0 to 2 stand for btn1 to btn3. Any other index gives null, which the callers treat as
  // a missing button.
  const Engine::Ref<Engine::Node>* all[] = {&btn1, &btn2, &btn3};
  return index >= 0 && index < 3 ? all[index]->Get() : nullptr;
}

void OECardOnHand::SetDataButon(Engine::Node* b1, Engine::Node* b2, Engine::Node* b3) {
  btn1 = b1;
  btn2 = b2;
  btn3 = b3;
  for (int i = 0; i < 3; ++i)
    if (Engine::Node* b = Button(i)) b->SetName(kButtonNames[i]);
  HideAllButton();
}

void OECardOnHand::HideAllButton() {
  for (int i = 0; i < 3; ++i)
    if (Engine::Node* b = Button(i)) b->SetActive(false);
}

void OECardOnHand::Arm(Engine::Node* button, const char* caption, void (OECardOnHand::*action)()) {
  // A button that was not supplied is skipped, so the sets below also work with fewer than three.
  if (button == nullptr) return;
  if (auto* label = LabelOf(button)) label->SetText(caption);
  if (auto* control = button->GetComponent<Engine::Button>()) {
    // The first button serves both the reset and the sell-odd action. Without clearing, one click
    // would also send the request of the earlier role.
    control->onClick.RemoveAll();
    Engine::Ref<OECardOnHand> self(this);
    control->onClick.Add(this, [self, action] {
      if (self) ((*self.Get()).*action)();
    });
  }
  button->SetActive(true);
}

void OECardOnHand::ShowButtonUserOE() { Arm(Button(0), kResetText, &OECardOnHand::OnClickBetReset); }

void OECardOnHand::ShowButtonMasterOE() {
  Arm(Button(0), kSellOddText, &OECardOnHand::OnClickSellOdd);
  Arm(Button(1), kSellEvenText, &OECardOnHand::OnClickSellEven);
  Arm(Button(2), kGatherAllText, &OECardOnHand::OnClickSellGatherAll);
}

void OECardOnHand::ShowButtonChip(bool show) {
  if (canvasContains && canvasContains->groupButtonChip) canvasContains->groupButtonChip->SetActive(show);
  if (uiController) uiController->ChipsView(show);
}

// True lets the widgets receive input and false shuts them off, matching what InputOn reports.
void OECardOnHand::BlockRaycats(bool on) {
  if (!uiController) return;
  if (auto* group = uiController->GetNode().GetComponent<Engine::CanvasGroup>()) group->blocksRaycasts = on;
}

bool OECardOnHand::InputOn() const {
  if (!uiController) return false;
  auto* group = uiController->GetNode().GetComponent<Engine::CanvasGroup>();
  // With no CanvasGroup nothing can switch the input off, so it counts as on.
  return group == nullptr || group->blocksRaycasts;
}

void OECardOnHand::ShowClock(bool show) {
  if (canvasContains && canvasContains->clock) canvasContains->clock->SetActive(show);
}

void OECardOnHand::UpdateNumberClock(int seconds) {
  if (!canvasContains || !canvasContains->clock) return;
  // Zero is shown as a blank label, not as "0".
  if (auto* label = LabelOf(canvasContains->clock.Get())) label->SetText(seconds == 0 ? "" : std::to_string(seconds));
}

void OECardOnHand::ShowTurn(bool show, const std::string& name) {
  if (!canvasContains || !canvasContains->turn) return;
  // A name the atlas does not have leaves the previous sprite in place; the name is still recorded
  // below.
  if (const Engine::Sprite* sprite = GetEngine().Atlases().GetSprite(CanvasOE::kTurnAtlas, name)) {
    canvasContains->turn->SetSprite(sprite);
    canvasContains->turn->SetNativeSize();
  }
  // An empty name keeps the last one, so hiding the caption does not forget it.
  if (!name.empty()) turnName_ = name;
  canvasContains->turn->GetNode().SetActive(show);
}

void OECardOnHand::StartTimer(int seconds) {
  StopTimer();
  // The extra second gives the first number its full time. StartTimer(10) counts from 11: the
  // label shows 10 until the value drops below 10, then 9, and turns blank below 1.
  timeCountDown = static_cast<float>(seconds) + 1;
  realtime = GetEngine().Time().unscaledTime;
  UpdateNumberClock(seconds);
  // Real time: a slow or paused frame loop does not stretch the count.
  cancelTime_ = Engine::Schedule::EveryFrame(this, [this](float) {
    // Negative values mean stopped, so a count that ran below zero is ended on the following
    // frame.
    if (timeCountDown < 0 || realtime < 0) return StopTimer();
    const double now = GetEngine().Time().unscaledTime;
    // The difference is taken in double before narrowing, so a large clock value does not cost
    // precision.
    timeCountDown -= static_cast<float>(now - realtime) * speed;
    realtime = now;
    UpdateNumberClock(static_cast<int>(std::trunc(timeCountDown)));
  });
}

// The label keeps its last text; hiding the clock is up to ShowClock.
void OECardOnHand::StopTimer() {
  timeCountDown = -1;
  realtime = -1;
  cancelTime_.Reset();
}

void OECardOnHand::SetDataButtonChips(const std::vector<std::string>& values) {
  if (uiController) uiController->GoldViewChip(values);
}

void OECardOnHand::OnClickBetReset() { APIs::APIXocDiaGame::BetResetXocDia(); }
void OECardOnHand::OnClickBetX2() { APIs::APIXocDiaGame::BetX2XocDia(); }
void OECardOnHand::OnClickSellOdd() { APIs::APIXocDiaGame::TheBankSellOddXocDia(); }
void OECardOnHand::OnClickSellEven() { APIs::APIXocDiaGame::TheBankSellEvenXocDia(); }
void OECardOnHand::OnClickSellGatherAll() { APIs::APIXocDiaGame::TheBankSellGatherAllXocDia(); }

bool OECardOnHand::ClockShown() const {
  return canvasContains && canvasContains->clock && canvasContains->clock->ActiveSelf();
}

// Reads the label even while the clock is hidden, unlike ButtonText, which returns "" for a hidden
// button.
std::string OECardOnHand::ClockText() const {
  auto* label = canvasContains ? LabelOf(canvasContains->clock.Get()) : nullptr;
  return label != nullptr ? label->GetText() : "";
}

bool OECardOnHand::TurnShown() const {
  return canvasContains && canvasContains->turn && canvasContains->turn->GetNode().ActiveSelf();
}

std::string OECardOnHand::TurnName() const { return turnName_; }

std::string OECardOnHand::ButtonText(int index) const {
  Engine::Node* b = Button(index);
  if (b == nullptr || !b->ActiveSelf()) return "";
  auto* label = LabelOf(b);
  return label != nullptr ? label->GetText() : "";
}

}  // namespace Orvane::Xocdia
