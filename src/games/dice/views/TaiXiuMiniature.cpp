/*
 * Runs the icon that follows a Tai Xiu round outside its window and opens the window when tapped.
 * StartTimer starts the countdown, subscribes to the finish message and starts a routine that
 * leaves the game once the count is at zero or below. A finish stops the count, which also
 * releases that routine, and shows the result for a while. A second component drags the icon, lets
 * it glide to the nearer side and turns a plain tap into ShowTaiXiuView.
 */
#include "games/dice/views/TaiXiuMiniature.h"

#include <algorithm>

#include "core/api/Facades.h"
#include "core/dialogs/DialogService.h"
#include "core/dialogs/StandardDialogs.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/controls/Text.h"
#include "foundation/util/CompositeFormat.h"
#include "games/dice/logic/APITaiXiuGame.h"
#include "games/dice/logic/TaiXiuGameObserver.h"
#include "games/dice/views/TaiXiuWindow.h"

namespace Orvane::TaiXiu {

namespace {
void SetShown(const Engine::Ref<Engine::Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}
}  // namespace

// --- TaiXiuMiniature --------------------------------------------------------------------

void TaiXiuMiniature::Awake() {
  Engine::Node& root = GetNode();
  for (auto [field, name] : {std::pair{&iconAll, "iconAll"}, std::pair{&iconTai, "iconTai"},
                             std::pair{&iconXiu, "iconXiu"}}) {
    if (!*field) *field = root.FindDeep(name);
  }
  if (!timeText) {
    if (Engine::Node* node = root.FindDeep("timeText")) timeText = node->GetComponent<Engine::Text>();
  }
  ShowIconAll();
}

Engine::Routine LeaveTaiXiu(Engine::Ref<TaiXiuMiniature> self) {
  // StopTimer sets the count to -1, so a finish or a tap ends this wait as surely as the time
  // running out.
  co_await Engine::Wait::Until([self] { return !self || self->timeCountDown <= 0; });
  if (!self) co_return;
  APIs::APITaiXiuGame::LeaveTaiXiu();
  // Also clears hub_, which tells OnDestroy that the game has been left already.
  self->DropFinishHandler();
  TaiXiuGameObserver::Instance().EndGame();
}

void TaiXiuMiniature::StartTimer(float seconds) {
  timeCountDown = seconds;
  realtime = GetNode().GetEngine().Time().unscaledTime;
  Engine::Ref<TaiXiuMiniature> self(this);
  cancel_ = Engine::Schedule::EveryFrame(this, [self](float) {
    if (self) self->Tick();
  });
  // Without this a second StartTimer would leave the old subscription active beside the new one.
  DropFinishHandler();
  // A set hub_ also marks the icon as watching a round.
  hub_ = TaiXiuGameObserver::Shared();
  finishToken_ = hub_->onFinish.Add([self](const Datagrams::ResponseFinishTaiXiu& data) {
    if (self) self->Instance_FinishTaiXiu(data);
  });
  // An older wait would watch the same count and send a second leave request.
  Engine::StopRoutine(leave_);
  leave_ = Engine::StartRoutine(this, LeaveTaiXiu(self));
}

void TaiXiuMiniature::Tick() {
  if (timeCountDown >= 0 && realtime >= 0) {
    const double now = GetNode().GetEngine().Time().unscaledTime;
    timeCountDown -= static_cast<float>(now - realtime) * speed;
    realtime = now;
    if (timeCountDown >= 0) {
      // The cast drops the fraction: 9.7 seconds left reads "00:09".
      if (timeText) timeText->SetText(Utils::StringFormat("00:{0:D2}", {std::int64_t{static_cast<int>(timeCountDown)}}));
      return;
    }
  }
  // Reached when the count has just gone below zero or was already stopped; the label is cleared
  // and the callback ends itself.
  if (timeText) timeText->SetText("");
  cancel_.Cancel();
}

void TaiXiuMiniature::StopTimer() {
  timeCountDown = -1;
  if (timeText) timeText->SetText("");
  cancel_.Cancel();
}

void TaiXiuMiniature::ShowIconAll() {
  SetShown(iconAll, true);
  SetShown(iconTai, false);
  SetShown(iconXiu, false);
}

void TaiXiuMiniature::DropFinishHandler() {
  // The subscription is cancelled while the hub is still held.
  finishToken_.Cancel();
  hub_.reset();
}

void TaiXiuMiniature::Instance_FinishTaiXiu(const Datagrams::ResponseFinishTaiXiu& data) {
  // Comes first so the clock is blank before the result appears; it also lets the waiting leave
  // routine go on.
  StopTimer();
  const std::string text = TaiXiuGameplayPlaymate::ResultText(data, betTai, betXiu);
  if (!text.empty()) Service::DialogService::Show(std::make_shared<Service::DialogMessage>("", text));
  // A negative balance is not applied, while zero is a valid one.
  if (data.balance >= 0) API::Client::APIUser::UpdateAssetInfo(data.balance);
  const bool tai = APIs::APITaiXiuGame::IsTai(data.Sum());
  SetShown(iconAll, false);
  SetShown(tai ? iconTai : iconXiu, true);
  Engine::Ref<TaiXiuMiniature> self(this);
  iconTimer_ = Engine::Schedule::After(this, kResultSeconds, [self] {
    if (self) self->ShowIconAll();
  });
}

Engine::Routine OpenTaiXiu(Engine::Ref<TaiXiuMiniature> self) {
  if (!self) co_return;
  // This routine does its own leaving below, so the pending one must not send a second request.
  Engine::StopRoutine(self->leave_);
  // Sets the count to -1; otherwise the leave awaited below would wait for the rest of the
  // countdown.
  self->StopTimer();
  // Leaving first: every opening is a leave followed by a fresh join.
  co_await LeaveTaiXiu(self);
  // The icon may have been destroyed during the wait.
  if (!self) co_return;
  self->ShowIconAll();
  Service::DialogService::Show(std::make_shared<DialogTaiXiuGame>(&self->GetNode()));
}

void TaiXiuMiniature::ShowTaiXiuView() {
  // A second tap drops an opening still under way, so the window is not opened twice.
  Engine::StopAllRoutines(this);
  Engine::StartRoutine(this, OpenTaiXiu(Engine::Ref<TaiXiuMiniature>(this)));
}

void TaiXiuMiniature::OnDestroy() {
  // Only an icon that watches a round leaves for it; one at rest has left already.
  if (hub_) {
    APIs::APITaiXiuGame::LeaveTaiXiu();
    DropFinishHandler();
    TaiXiuGameObserver::Instance().EndGame();
  }
  cancel_.Cancel();
}

// --- DragTaiXiu ---------------------------------------------------------------------------

void DragTaiXiu::Awake() {
  if (!txMiniature) txMiniature = GetNode().GetComponent<TaiXiuMiniature>();
}

void DragTaiXiu::OnDrag(Engine::PointerEventData& data) {
  Engine::Node* space = canvasDrag ? canvasDrag.Get() : GetNode().Parent();
  if (space == nullptr) return;
  const Engine::Vector2 local = data.LocalPosition(*space);
  const Engine::Vector3 position = GetNode().LocalPosition();
  // Only x and y follow the pointer; the depth is kept.
  GetNode().SetLocalPosition({local.x, local.y, position.z});
}

void DragTaiXiu::OnEndDrag(Engine::PointerEventData&) {
  isDrag = false;
  // Remembered so that a click delivered in the same frame as the release is ignored.
  dragEndFrame_ = GetNode().GetEngine().Time().frameCount;
}

void DragTaiXiu::OnPointerClick(Engine::PointerEventData& data) {
  // The release that ends a drag is no tap.
  if (isDrag || data.dragging || GetNode().GetEngine().Time().frameCount == dragEndFrame_) return;
  if (txMiniature) txMiniature->ShowTaiXiuView();
}

void DragTaiXiu::Update() {
  // A negative size means not measured yet; it becomes half the node's width, with the fraction
  // dropped, so 75 gives 37.
  if (size < 0) size = static_cast<int>(GetNode().Size().x) / 2;
  if (isDrag) return;
  Engine::Node* bounds = canvas ? canvas.Get() : GetNode().Parent();
  if (bounds == nullptr) return;
  const float width = bounds->Size().x;
  const Engine::Vector3 position = GetNode().LocalPosition();
  // Takes x = 0 as the middle, which counts as right. With width 800 and size 40, x = 100 heads
  // for 360 and x = -1 for -360.
  const float target = position.x >= 0 ? width / 2 - static_cast<float>(size) : -width / 2 + static_cast<float>(size);
  // Each frame covers a share of the remaining way, so the glide slows near the edge. The cap
  // keeps a long frame from overshooting.
  const float t = std::min(GetNode().GetEngine().Time().deltaTime * kGlide, 1.0f);
  GetNode().SetLocalPosition({position.x + (target - position.x) * t, position.y, position.z});
}

}  // namespace Orvane::TaiXiu
