/*
 * Runs three countdowns drawn as digit sprites: before a new game, while getting ready, and
 * between a game's end and the next start. A data object's ShowDialog opens its view, and the view
 * starts its timer before handing over to the base class. Each tick takes 1 from timeCountDown and
 * redraws, so 0 still gets its own step; the tick that falls below 0 closes the view through
 * DestroyMe. The static DestroyUI functions take the same way out early. In all three views the
 * timer is stopped before the dialog is closed.
 */
#include "table/dialogs/CountdownDialogs.h"

#include "engine/Node.h"
#include "engine/controls/Image.h"
#include "table/logic/TableServices.h"
#include "table/view/SeatWidgets.h"

namespace Orvane::Service {

namespace {

// Gives null both when the name is not found and when the node has no Image; ShowDigit accepts
// that null.
Engine::Image* ImageAt(Engine::Node& root, const char* name) {
  Engine::Node* node = root.FindDeep(name);
  return node != nullptr ? node->GetComponent<Engine::Image>() : nullptr;
}

// A digit image: the number's sprite at its native size; hidden when there
// is no sprite for that number.
void ShowDigit(Engine::Image* image, int n) {
  // With no image the drawing is skipped, but the caller's count goes on and still closes the
  // view.
  if (image == nullptr) return;
  const Engine::Sprite* sprite = Table::NumberSprite::GetSpriteNumber(n);
  image->SetSprite(sprite);
  image->SetEnabled(sprite != nullptr);
  if (sprite != nullptr) image->SetNativeSize();
}

}  // namespace

// --- new game ------------------------------------------------------------------

void DialogNewGame::ShowDialog() { OpenView<DialogNewGameView>(*this, true); }

void DialogNewGame::DestroyUI() {
  if (DialogNewGameView* view = DialogNewGameView::Existing()) view->DestroyMe();
}

void DialogNewGameView::BindFields() {
  BaseDialog::BindFields();
  if (!parentNumber) parentNumber = GetNode().FindDeep("parentNumber");
  if (!number) number = GetNode().FindDeep("number");
}

void DialogNewGameView::ShowDialog(std::shared_ptr<DialogNewGame> shown, bool isSound) {
  StartTimer();
  BaseDialog::ShowDialog(std::move(shown), isSound);
}

void DialogNewGameView::StartTimer() {
  // A second show restarts the count instead of running two at once.
  cancel.Reset();
  auto config = Table::TableServices::Current().GameConfig();
  // Without the server's configuration there is nothing to count down.
  const int seconds = config != nullptr ? config->startGameCountdownSeconds : 0;
  // With 0 seconds, a 0 is drawn at once and the first tick closes the view.
  timeCountDown = static_cast<float>(seconds);
  SetNumberView(seconds);
  // From 12, the ticks draw 11, 10, 9 and so on down to 0, and the thirteenth tick closes the
  // view.
  cancel = Engine::Schedule::Every(this, kStepSeconds, [this] {
    timeCountDown -= 1;
    if (timeCountDown >= 0) {
      SetNumberView(static_cast<int>(timeCountDown));
    } else {
      DestroyMe();
    }
  });
}

void DialogNewGameView::StopTimer() {
  timeCountDown = -1;
  cancel.Reset();
}

void DialogNewGameView::DestroyMe() {
  StopTimer();
  OnClickButton(nullptr);
}

// Builds the digit nodes afresh for one or two digits, using the template's size.
void DialogNewGameView::CreateNumber(bool twoDigits) {
  Engine::Node* parent = parentNumber ? parentNumber.Get() : &GetNode();
  // Walks backwards because destroying a child shortens the list. The template digit is spared:
  // its size is read below and again on later rebuilds.
  for (std::size_t i = parent->ChildCount(); i-- > 0;) {
    Engine::Node* child = parent->Child(i);
    if (child != number.Get()) child->DestroyImmediate();
  }
  // After a one-digit build tens stays null, which is how SetNumberView tells the two layouts
  // apart.
  tens.Reset();
  unit.Reset();
  const float width = number ? number->Size().x : 0;
  // Half the width in whole units: a template 60 wide puts tens at -30 and unit at 30, so the pair
  // meets at the centre.
  const float half = static_cast<float>(static_cast<int>(width) / 2);
  auto make = [&](const char* name, float x) {
    Engine::Node* digit = parent->AddChild(name);
    digit->SetSize(number ? number->Size() : Engine::Vector2{60, 88});
    digit->SetLocalPosition({x, 0, 0});
    digit->SetLocalScale({1, 1, 1});
    auto* image = digit->AddComponent<Engine::Image>();
    image->SetRaycastTarget(false);
    return image;
  };
  if (twoDigits) {
    tens = make("tens", -half);
    unit = make("unit", half);
  } else {
    unit = make("unit", 0);
  }
}

// Nodes are rebuilt when the number of digits changes; otherwise just the sprites are swapped. 12
// draws 1 and 2.
void DialogNewGameView::SetNumberView(int n) {
  if (n >= 10) {
    if (!tens || !unit) CreateNumber(true);
    ShowDigit(tens.Get(), n / 10);
    ShowDigit(unit.Get(), n % 10);
  } else {
    // Going from 10 to 9, tens is still set, so the pair is replaced by one centred digit.
    if (tens || !unit) CreateNumber(false);
    ShowDigit(unit.Get(), n);
  }
}

// --- ready ---------------------------------------------------------------------

void DialogReady::ShowDialog() { OpenView<DialogReadyView>(*this, true); }

void DialogReady::DestroyUI() {
  if (DialogReadyView* view = DialogReadyView::Existing()) view->DestroyMe();
}

void DialogReadyView::BindFields() {
  BaseDialog::BindFields();
  if (!number) number = ImageAt(GetNode(), "number");
}

void DialogReadyView::ShowDialog(std::shared_ptr<DialogReady> shown, bool isSound) {
  StartTimer();
  BaseDialog::ShowDialog(std::move(shown), isSound);
}

void DialogReadyView::StartTimer() {
  cancel.Reset();
  // The 6 is drawn at once, six ticks draw 5 to 0, and the seventh closes the view.
  timeCountDown = kCount;
  ShowDigit(number.Get(), kCount);
  cancel = Engine::Schedule::Every(this, kStepSeconds, [this] {
    timeCountDown -= 1;
    if (timeCountDown >= 0) {
      ShowDigit(number.Get(), static_cast<int>(timeCountDown));
    } else {
      DestroyMe();
    }
  });
}

void DialogReadyView::StopTimer() {
  timeCountDown = -1;
  cancel.Reset();
}

void DialogReadyView::DestroyMe() {
  StopTimer();
  OnClickButton(nullptr);
}

// --- finish ----------------------------------------------------------------------

void DialogFinish::ShowDialog() { OpenView<DialogFinishView>(*this, true); }

void DialogFinish::DestroyUI() {
  if (DialogFinishView* view = DialogFinishView::Existing()) view->DestroyMe();
}

void DialogFinishView::BindFields() {
  BaseDialog::BindFields();
  if (!bg) bg = GetNode().FindDeep("bg");
  if (!unit) unit = ImageAt(GetNode(), "unit");
  // Replaces the field's default of 5 whenever the fields are bound.
  time = static_cast<float>(Table::TableServices::Current().FinishToRestartSeconds());
}

void DialogFinishView::ShowDialog(std::shared_ptr<DialogFinish> shown, bool isSound) {
  // The position has to be read before shown is moved into the base call, which leaves the pointer
  // empty.
  if (bg && shown) bg->SetLocalPosition(shown->position);
  StartTimer();
  BaseDialog::ShowDialog(std::move(shown), isSound);
}

void DialogFinishView::StartTimer() {
  cancel.Reset();
  if (!(time > 0)) return;  // nothing to count: the view stays until closed
  timeCountDown = time;
  // The cast drops any fraction. A time of 3 draws 3, 2, 1, 0 and closes on the fourth tick.
  ShowDigit(unit.Get(), static_cast<int>(timeCountDown));
  cancel = Engine::Schedule::Every(this, kStepSeconds, [this] {
    timeCountDown -= 1;
    if (timeCountDown >= 0) {
      ShowDigit(unit.Get(), static_cast<int>(timeCountDown));
    } else {
      DestroyMe();
    }
  });
}

void DialogFinishView::StopTimer() {
  timeCountDown = -1;
  cancel.Reset();
}

void DialogFinishView::DestroyMe() {
  StopTimer();
  OnClickButton(nullptr);
}

}  // namespace Orvane::Service
