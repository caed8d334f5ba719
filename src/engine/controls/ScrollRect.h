#pragma once

#include "engine/controls/Selectable.h"

namespace Orvane::Engine {

enum class MovementType : std::uint8_t { Unrestricted, Clamped };

// Scrolls its `content` (a child) inside its own rectangle, the viewport,
// by dragging or with the wheel. Add a RectMask to clip. With inertia the
// content glides on after a drag, slowing by decelerationRate per second.
class ScrollRect : public Component, public IPointerHandler {
 public:
  explicit ScrollRect(Node* node) : Component(node) {}

  Ref<Node> content;
  bool horizontal = false;
  bool vertical = true;
  MovementType movementType = MovementType::Clamped;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 30;
  Event<Vector2> onValueChanged;  // the normalized position

  // 0 at the left/bottom, 1 at the right/top.
  Vector2 NormalizedPosition() const;
  void SetNormalizedPosition(Vector2 position);
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({NormalizedPosition().x, v}); }
  void SetHorizontalNormalizedPosition(float h) { SetNormalizedPosition({h, NormalizedPosition().y}); }
  // Moves the content by a delta in viewport units, clamped.
  void ScrollBy(Vector2 delta);
  Vector2 Velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }
  bool IsDragging() const { return dragging_; }

  std::uint32_t PointerEventMask() const override {
    return kInitializePotentialDrag | kBeginDrag | kDrag | kEndDrag | kScroll;
  }
  void OnInitializePotentialDrag(PointerEventData&) override { velocity_ = {}; }
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

 protected:
  void LateUpdate() override;

 private:
  // Content bounds and viewport bounds in the viewport's space.
  Rect ContentBounds() const;
  Rect ViewBounds() const;
  void Clamp();

  Vector2 velocity_;
  Vector2 lastDragDelta_;
  bool dragging_ = false;
};

}  // namespace Orvane::Engine
