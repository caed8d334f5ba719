#pragma once

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Object.h"

namespace Orvane::Engine {
class Canvas;
class Image;
class Node;
class PointerEvents;
}  // namespace Orvane::Engine

namespace Orvane::Table {

class CardSelect;

// The pointer handling of a card object: a tap lifts or lowers it (or takes
// it, when takeable), a drag reorders it within the own hand.
class CardDraggable : public Engine::Component {
 public:
  static constexpr const char* kPlaceholder = "Placeholder";

  explicit CardDraggable(Engine::Node* node) : Component(node) {}

  // The card's rectangle (its own node unless the template says otherwise).
  Engine::Ref<Engine::Node> target;
  Engine::Ref<CardSelect> cardSelectComponent;
  bool isDrag = false;
  // The empty object that keeps the dragged card's slot.
  Engine::Ref<Engine::Node> placeholder;
  // The card is lifted (selected).
  bool isToggle = false;

  // Whether the card's graphic takes pointer hits.
  bool interactable() const;
  void SetInteractable(bool value);
  // The nearest canvas above the card.
  Engine::Canvas* canvas();

  void Toggle();
  void TakeCard();
  void UnToggle();
  void ActiveToggle();
  void UnToggle02();
  void ResetAction();

  void OnBeginDrag(Engine::PointerEventData& eventData);
  void OnDrag(Engine::PointerEventData& eventData);
  void OnEndDrag();

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override;

 private:
  CardSelect* Select();
  Engine::Image* Graphic();

  Engine::Ref<Engine::PointerEvents> trigger_;
  Engine::Ref<Engine::Image> graphic_;
  Engine::Ref<Engine::Canvas> canvas_;
};

}  // namespace Orvane::Table
