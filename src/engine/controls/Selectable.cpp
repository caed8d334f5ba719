/*
 * Decides when controls accept input and turns pointer events into button clicks, toggle switches
 * and slider values. Handlers check IsInteractable themselves, since the event masks of these
 * controls don't depend on it. Toggle and ToggleGroup call each other: a toggle going on notifies
 * its group, which switches the others off through the same SetIsOn. Slider funnels range changes,
 * presses and drags into SetValue, which also places the fill and the handle.
 */
#include "engine/controls/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/SafeCall.h"
#include "engine/controls/CanvasGroup.h"
#include "engine/controls/Text.h"

namespace Orvane::Engine {

bool Selectable::IsInteractable() const {
  if (!interactable || !IsActiveAndEnabled()) return false;
  for (const Node* n = &GetNode(); n != nullptr; n = n->Parent()) {
    auto* group = n->GetComponent<CanvasGroup>();
    if (group == nullptr || !group->Enabled()) continue;
    if (!group->interactable) return false;
    // Tested after the group's own flag, so a group that ignores its parents can still block its
    // subtree.
    if (group->ignoreParentGroups) break;
  }
  return true;
}

std::uint32_t PointerEvents::PointerEventMask() const {
  std::uint32_t mask = 0;
  if (!onPointerDown.Empty()) mask |= kPointerDown;
  if (!onPointerUp.Empty()) mask |= kPointerUp;
  if (!onClick.Empty()) mask |= kPointerClick;
  // One drag listener claims all three kinds, so the begin, the moves and the end of a drag go to
  // the same node.
  if (!onBeginDrag.Empty() || !onDrag.Empty() || !onEndDrag.Empty()) mask |= kBeginDrag | kDrag | kEndDrag;
  return mask;
}

Text* Button::Caption() const { return GetNode().GetComponentInChildren<Text>(true); }

void Button::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

// --- toggles ------------------------------------------------------------------

void Toggle::SetIsOn(bool on, bool notify) {
  if (on == isOn_) return;
  isOn_ = on;
  if (Node* g = graphic.Get()) g->SetActive(on);
  if (on) {
    // The others go off before this toggle's own event: turning B on while A is on raises A's
    // onValueChanged with false, then B's with true. A's event is raised even when notify is false
    // here.
    if (ToggleGroup* g = group_.Get()) g->NotifyToggleOn(this);
  }
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.Get()) old->Unregister(this);
  group_ = group;
  if (group != nullptr) {
    group->Register(this);
    // A toggle that joins while on wins over the one already on in the group.
    if (isOn_) group->NotifyToggleOn(this);
  }
}

ToggleGroup* Toggle::Group() const { return group_.Get(); }

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) return;
  ToggleGroup* g = group_.Get();
  // Only clicks are refused here; SetIsOn(false) from code can still leave the group with none on.
  if (isOn_ && g != nullptr && !g->allowSwitchOff) return;
  SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  // Brings a graphic assigned after the last change into line, since SetIsOn does nothing for an
  // equal value.
  if (Node* g = graphic.Get()) g->SetActive(isOn_);
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.Get()) g->Unregister(this);
}

void ToggleGroup::Register(Toggle* toggle) {
  if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(toggle)) == toggles_.end()) toggles_.emplace_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) { std::erase(toggles_, Ref<Toggle>(toggle)); }

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
  // Switching a toggle off runs its listeners, which may register or unregister toggles; the copy
  // keeps the loop's iterators valid.
  std::vector<Ref<Toggle>> copy = toggles_;
  for (auto& ref : copy) {
    Toggle* t = ref.Get();
    if (t != nullptr && t != toggle && t->IsOn()) t->SetIsOn(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  for (auto& ref : toggles_)
    if (Toggle* t = ref.Get(); t != nullptr && t->IsOn()) return true;
  return false;
}

// --- slider -------------------------------------------------------------------

void Slider::SetMinValue(float v) {
  min_ = v;
  // Pulls the value into the new range, raising the event if it moves. From 0..1 at 0, a minimum
  // of 5 gives the range 1..5 and the value 1; a maximum of 10 then makes it 5.
  SetValue(value_);
}
void Slider::SetMaxValue(float v) {
  max_ = v;
  SetValue(value_);
}
void Slider::SetWholeNumbers(bool on) {
  wholeNumbers_ = on;
  SetValue(value_);
}

void Slider::SetValue(float v, bool notify) {
  // The ends may be given in reverse, but std::clamp requires the lower bound first.
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers_) v = std::round(v);
  bool changed = v != value_;
  value_ = v;
  // Runs even for an unchanged value, because a new range moves the handle: 5 is halfway along
  // 0..10 but a quarter along 0..20.
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

float Slider::NormalizedValue() const {
  if (max_ == min_) return 0;
  return (value_ - min_) / (max_ - min_);
}

void Slider::SetNormalizedValue(float v) { SetValue(min_ + (max_ - min_) * std::clamp(v, 0.0f, 1.0f)); }

void Slider::SetFromPointer(const PointerEventData& e) {
  if (!IsInteractable()) return;
  Rect r = GetNode().LocalRect();
  if (r.width <= 0) return;
  Vector2 local = e.LocalPosition(GetNode());
  // Subtracting r.x makes the result independent of the pivot: with a left edge at -100 and a
  // width of 200, a press at 50 gives 0.75.
  SetNormalizedValue((local.x - r.x) / r.width);
}

void Slider::OnPointerDown(PointerEventData& e) { SetFromPointer(e); }
void Slider::OnDrag(PointerEventData& e) { SetFromPointer(e); }

void Slider::UpdateVisuals() {
  float n = NormalizedValue();
  if (Node* fill = fillRect.Get()) {
    // The anchors are fractions of the parent, so with no extra size or offset the fill spans
    // exactly 0 to n of its width.
    fill->SetAnchors({0, 0}, {n, 1});
    fill->SetSizeDelta({0, 0});
    fill->SetAnchoredPosition({0, 0});
  }
  if (Node* handle = handleRect.Get()) {
    handle->SetAnchors({n, 0}, {n, 1});
    handle->SetAnchoredPosition({0, handle->AnchoredPosition().y});
  }
}

}  // namespace Orvane::Engine
