#pragma once

namespace Orvane::Engine {
class Node;
}

namespace Orvane::Table {

// What a game's hand script takes of the own hand's cards (taps and drags).
// The hand container relays its cards' events to the script registered as
// its controller.
class ICardOnHand {
 public:
  virtual ~ICardOnHand() = default;
  // A dragged card has moved: reorder the cards around it and move the
  // placeholder that keeps its slot.
  virtual void CheckCardOnHand(Engine::Node* obj, Engine::Node* placeholder) = 0;
  // A card was lifted (selected) / put down (deselected).
  virtual void SelectCard(Engine::Node* obj) = 0;
  virtual void UnselectCard(Engine::Node* obj) = 0;
  // Put every selected card down.
  virtual void Unselect() = 0;
  // Disable the hand's play button.
  virtual void DeactiveButtonDanh() = 0;
  // The card now being dragged, or null when the drag has ended.
  virtual void DragNotification(Engine::Node* go) = 0;
};

}  // namespace Orvane::Table
