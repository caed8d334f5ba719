#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Input.h"

namespace Orvane::Engine {

// Base of the controls that take input: they take it only while
// `interactable` and every canvas group above lets them.
class Selectable : public Component, public IPointerHandler {
 public:
  bool interactable = true;
  bool IsInteractable() const;

 protected:
  explicit Selectable(Node* node) : Component(node) {}
};

// Pointer events of a node as events, for views that listen from outside
// (a card's press, drag and click).
class PointerEvents : public Component, public IPointerHandler {
 public:
  explicit PointerEvents(Node* node) : Component(node) {}
  Event<PointerEventData&> onPointerDown;
  Event<PointerEventData&> onPointerUp;
  Event<PointerEventData&> onClick;
  Event<PointerEventData&> onBeginDrag;
  Event<PointerEventData&> onDrag;
  Event<PointerEventData&> onEndDrag;

  // Only the kinds that have listeners: a node with click listeners alone
  // leaves drags to a scroll area above it.
  std::uint32_t PointerEventMask() const override;
  void OnPointerDown(PointerEventData& e) override { onPointerDown.Invoke(e); }
  void OnPointerUp(PointerEventData& e) override { onPointerUp.Invoke(e); }
  void OnPointerClick(PointerEventData& e) override { onClick.Invoke(e); }
  void OnBeginDrag(PointerEventData& e) override { onBeginDrag.Invoke(e); }
  void OnDrag(PointerEventData& e) override { onDrag.Invoke(e); }
  void OnEndDrag(PointerEventData& e) override { onEndDrag.Invoke(e); }
};

class Text;

// A clickable control; its caption is the first Text below it.
class Button : public Selectable {
 public:
  explicit Button(Node* node) : Selectable(node) {}
  Event<> onClick;
  Text* Caption() const;
  std::uint32_t PointerEventMask() const override { return kPointerDown | kPointerUp | kPointerClick; }
  void OnPointerClick(PointerEventData&) override;
};

class ToggleGroup;

// An on/off control. `graphic` (the check mark) is shown while on.
class Toggle : public Selectable {
 public:
  explicit Toggle(Node* node) : Selectable(node) {}
  Event<bool> onValueChanged;
  Ref<Node> graphic;

  bool IsOn() const { return isOn_; }
  // Raises onValueChanged when the value changes and `notify` is set.
  void SetIsOn(bool on, bool notify = true);
  void SetGroup(ToggleGroup* group);
  ToggleGroup* Group() const;

  std::uint32_t PointerEventMask() const override { return kPointerDown | kPointerUp | kPointerClick; }
  void OnPointerClick(PointerEventData&) override;

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

// At most one of its toggles is on.
class ToggleGroup : public Component {
 public:
  explicit ToggleGroup(Node* node) : Component(node) {}
  bool allowSwitchOff = false;
  void NotifyToggleOn(Toggle* toggle);
  bool AnyTogglesOn() const;
  void Register(Toggle* toggle);
  void Unregister(Toggle* toggle);

 private:
  std::vector<Ref<Toggle>> toggles_;
};

// A value between min and max, set by pressing or dragging along its width.
// `fillRect` is stretched to the value, `handleRect` placed at it.
class Slider : public Selectable {
 public:
  explicit Slider(Node* node) : Selectable(node) {}
  Event<float> onValueChanged;
  Ref<Node> fillRect;
  Ref<Node> handleRect;

  float MinValue() const { return min_; }
  float MaxValue() const { return max_; }
  bool WholeNumbers() const { return wholeNumbers_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool on);
  float Value() const { return value_; }
  void SetValue(float v, bool notify = true);
  float NormalizedValue() const;
  void SetNormalizedValue(float v);

  std::uint32_t PointerEventMask() const override {
    return kPointerDown | kPointerUp | kInitializePotentialDrag | kBeginDrag | kDrag | kEndDrag;
  }
  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

 private:
  void SetFromPointer(const PointerEventData& e);
  void UpdateVisuals();
  float min_ = 0, max_ = 1, value_ = 0;
  bool wholeNumbers_ = false;
};

}  // namespace Orvane::Engine
