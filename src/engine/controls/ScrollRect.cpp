/*
 * Scrolls by shifting the content node's anchored position while the viewport stays put. Drags,
 * the wheel and the glide after a drag all end in ScrollBy, which moves the content, lets Clamp
 * pull it back and raises onValueChanged if it ended up elsewhere. A drag leaves its speed in
 * velocity_, which LateUpdate spends and slows down once dragging_ is false.
 */
#include "engine/controls/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace Orvane::Engine {

Rect ScrollRect::ViewBounds() const { return GetNode().LocalRect(); }

Rect ScrollRect::ContentBounds() const {
  Node* c = content.Get();
  if (c == nullptr) return {};
  Rect r = c->LocalRect();
  Vector3 p = c->LocalPosition();
  Vector3 s = c->LocalScale();
  // The content's local position and scale carry its rectangle into the viewport's space, which
  // holds only for an unrotated direct child.
  return {p.x + r.x * s.x, p.y + r.y * s.y, r.width * s.x, r.height * s.y};
}

void ScrollRect::Clamp() {
  Node* c = content.Get();
  if (c == nullptr || movementType == MovementType::Unrestricted) return;
  Rect view = ViewBounds();
  Rect bounds = ContentBounds();
  Vector2 offset;
  // Content smaller than the view sticks to the top (and the left).
  if (bounds.width <= view.width) {
    offset.x = view.x - bounds.x;
  } else {
    if (bounds.x > view.x) offset.x = view.x - bounds.x;
    if (bounds.x + bounds.width < view.x + view.width) offset.x = view.x + view.width - (bounds.x + bounds.width);
  }
  if (bounds.height <= view.height) {
    offset.y = (view.y + view.height) - (bounds.y + bounds.height);
  } else {
    // Content larger than the view can leave a gap at one end only, so at most one of these two
    // tests applies. With a view from 0 to 100 and content from -150 to 50, the top gap gives an
    // offset of 50.
    if (bounds.y + bounds.height < view.y + view.height) offset.y = view.y + view.height - (bounds.y + bounds.height);
    if (bounds.y > view.y) offset.y = view.y - bounds.y;
  }
  if (!horizontal) offset.x = 0;
  if (!vertical) offset.y = 0;
  if (offset.x != 0 || offset.y != 0) {
    c->SetAnchoredPosition(c->AnchoredPosition() + offset);
    // An axis that had to be corrected has hit its edge, so its glide ends there while the other
    // axis goes on.
    if (offset.x != 0) velocity_.x = 0;
    if (offset.y != 0) velocity_.y = 0;
  }
}

Vector2 ScrollRect::NormalizedPosition() const {
  Rect view = ViewBounds();
  Rect bounds = ContentBounds();
  // An axis without overflow reports left or top, where Clamp puts small content, and this also
  // avoids dividing by zero.
  Vector2 n{0, 1};
  if (bounds.width > view.width) n.x = (view.x - bounds.x) / (bounds.width - view.width);
  if (bounds.height > view.height) n.y = (view.y - bounds.y) / (bounds.height - view.height);
  return {std::clamp(n.x, 0.0f, 1.0f), std::clamp(n.y, 0.0f, 1.0f)};
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
  Node* c = content.Get();
  if (c == nullptr) return;
  Rect view = ViewBounds();
  Rect bounds = ContentBounds();
  Vector2 delta;
  if (horizontal && bounds.width > view.width) {
    float targetX = view.x - std::clamp(position.x, 0.0f, 1.0f) * (bounds.width - view.width);
    delta.x = targetX - bounds.x;
  }
  if (vertical && bounds.height > view.height) {
    // The inverse of NormalizedPosition: a view at 0 of height 100 and content 300 high overflow
    // by 200, so 0.25 puts the content's bottom at -50 and 1 puts it at -200, showing the top.
    float targetY = view.y - std::clamp(position.y, 0.0f, 1.0f) * (bounds.height - view.height);
    delta.y = targetY - bounds.y;
  }
  if (delta.x == 0 && delta.y == 0) return;
  c->SetAnchoredPosition(c->AnchoredPosition() + delta);
  onValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::ScrollBy(Vector2 delta) {
  Node* c = content.Get();
  if (c == nullptr) return;
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  if (delta.x == 0 && delta.y == 0) return;
  Vector2 before = c->AnchoredPosition();
  c->SetAnchoredPosition(before + delta);
  Clamp();
  // Compared after clamping, so pushing against an edge raises no event.
  if (c->AnchoredPosition() != before) onValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEventData&) {
  dragging_ = true;
  velocity_ = {};
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_) return;
  Vector3 scale = GetNode().LossyScale();
  // Turns the pointer's movement into viewport units: at a scale of 2, a move of 10 shifts the
  // content by 5. A zero scale can't be divided by, so the raw delta is used.
  Vector2 delta{scale.x != 0 ? e.delta.x / scale.x : e.delta.x, scale.y != 0 ? e.delta.y / scale.y : e.delta.y};
  lastDragDelta_ = delta;
  ScrollBy(delta);
  float dt = GetEngine().Time().unscaledDeltaTime;
  if (dt > 0) velocity_ = delta / dt;
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  dragging_ = false;
  if (!inertia) velocity_ = {};
}

void ScrollRect::OnScroll(PointerEventData& e) {
  // The wheel's positive y scrolls towards the top.
  ScrollBy({-e.scrollDelta.x * scrollSensitivity, -e.scrollDelta.y * scrollSensitivity});
}

void ScrollRect::LateUpdate() {
  if (dragging_ || !inertia) return;
  // The decay below only approaches zero, so speeds under one unit per second on both axes count
  // as stopped.
  if (std::fabs(velocity_.x) < 1 && std::fabs(velocity_.y) < 1) {
    velocity_ = {};
    return;
  }
  float dt = GetEngine().Time().unscaledDeltaTime;
  if (dt <= 0) return;
  // The power makes the slowing independent of the frame rate: at a rate of 0.135, a speed of 1000
  // is 135 after one second, however many frames that took.
  velocity_ = velocity_ * std::pow(decelerationRate, dt);
  ScrollBy(velocity_ * dt);
}

}  // namespace Orvane::Engine
