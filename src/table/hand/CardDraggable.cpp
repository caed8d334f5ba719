/*
 * Turns pointer events on a card into taps and drags and passes the results to its CardSelect and
 * the hand. A tap takes the card or flips its lifted state. A drag leaves a zero-size placeholder
 * in the card's slot, dims and blocks the neighbours, and reports movements to the hand, which may
 * shift that placeholder. Ending the drag puts the card where the placeholder stands and restores
 * the neighbours. A non-null placeholder marks a drag whose clean-up is still due, so UnToggle02,
 * ResetAction and OnDisable go through OnEndDrag too.
 */
#include "table/hand/CardDraggable.h"

#include <vector>

#include "engine/Node.h"
#include "engine/controls/CanvasGroup.h"
#include "engine/controls/Image.h"
#include "engine/controls/Selectable.h"
#include "table/hand/CardOnHands.h"
#include "table/hand/CardSelect.h"

namespace Orvane::Table {

namespace {
constexpr Engine::Color kGrey = Engine::Color::FromBytes(190, 190, 190, 255);
}

void CardDraggable::Awake() {
  if (!target) target = &GetNode();
  if (!cardSelectComponent) cardSelectComponent = GetComponent<CardSelect>();
  // Subscribed at once: a card dealt and tapped within one frame (input
  // comes before the first update) still takes the tap.
  Engine::Node* rect = target ? target.Get() : &GetNode();
  trigger_ = rect->GetOrAddComponent<Engine::PointerEvents>();
  trigger_->onBeginDrag.Add(this, [this](Engine::PointerEventData& e) { OnBeginDrag(e); });
  trigger_->onDrag.Add(this, [this](Engine::PointerEventData& e) { OnDrag(e); });
  trigger_->onEndDrag.Add(this, [this](Engine::PointerEventData&) { OnEndDrag(); });
  trigger_->onClick.Add(this, [this](Engine::PointerEventData&) {
    if (!isDrag) Toggle();
  });
}

void CardDraggable::Start() {
  if (!cardSelectComponent) cardSelectComponent = GetComponent<CardSelect>();
}

CardSelect* CardDraggable::Select() {
  if (!cardSelectComponent) cardSelectComponent = GetComponent<CardSelect>();
  return cardSelectComponent.Get();
}

Engine::Image* CardDraggable::Graphic() {
  if (!graphic_) graphic_ = GetComponent<Engine::Image>();
  return graphic_.Get();
}

bool CardDraggable::interactable() const {
  // Looked up afresh because this const method cannot fill the graphic_ cache; a card without an
  // image counts as not interactable.
  auto* image = GetComponent<Engine::Image>();
  return image != nullptr && image->RaycastTarget();
}

void CardDraggable::SetInteractable(bool value) {
  if (Engine::Image* image = Graphic()) image->SetRaycastTarget(value);
}

Engine::Canvas* CardDraggable::canvas() {
  if (!canvas_) canvas_ = GetNode().GetComponentInParent<Engine::Canvas>();
  return canvas_.Get();
}

void CardDraggable::Toggle() {
  CardSelect* select = Select();
  if (select == nullptr) return;
  // Taking wins over lifting and leaves isToggle alone. In the other branches the flag flips
  // before CardSelect is called, because that call notifies the hand script, which then sees the
  // new state.
  if (select->isTake) {
    TakeCard();
  } else if (isToggle) {
    isToggle = false;
    select->UnToggle();
  } else {
    isToggle = true;
    select->ActiveToggle();
  }
}

void CardDraggable::TakeCard() {
  if (CardSelect* select = Select()) select->TakeCard();
}
void CardDraggable::UnToggle() {
  if (CardSelect* select = Select()) select->UnToggle();
}
void CardDraggable::ActiveToggle() {
  if (CardSelect* select = Select()) select->ActiveToggle();
}

void CardDraggable::UnToggle02() {
  isToggle = false;
  OnEndDrag();
  if (CardSelect* select = Select()) select->UnToggle02();
}

void CardDraggable::ResetAction() {
  isToggle = false;
  // Must come before ResetAction, or the slot's position would overwrite the lowered height.
  OnEndDrag();
  if (CardSelect* select = Select()) select->ResetAction();
}

void CardDraggable::OnBeginDrag(Engine::PointerEventData& /*eventData*/) {
  CardSelect* select = Select();
  // Refused while a move runs, a move callback waits or the hand forbids drags; isDrag then stays
  // false and OnDrag ignores the gesture.
  if (select == nullptr || !select->ClearAction() || select->Hand() == nullptr) return;
  if (placeholder) return;  // one drag at a time
  Engine::Node& card = GetNode();
  Engine::Node* parent = card.Parent();
  if (parent == nullptr) return;
  select->Hand()->DragNotification(&card);
  Engine::Node* slot = parent->AddChild(kPlaceholder);
  slot->SetSize({0, 0});
  slot->SetLocalPosition(card.LocalPosition());
  placeholder = slot;
  for (const auto& child : parent->Children()) {
    if (child.get() == slot || child.get() == &card) continue;
    if (auto* other = child->GetComponent<CardSelect>()) {
      if (other->canvasGroup) other->canvasGroup->blocksRaycasts = false;
      if (other->myImage) other->myImage->SetColor(kGrey);
    }
  }
  isDrag = true;
}

void CardDraggable::OnDrag(Engine::PointerEventData& eventData) {
  if (!isDrag) return;
  Engine::Node& card = GetNode();
  // The pointer's x and y are used as world coordinates directly; z is kept so the card's depth
  // does not change.
  card.SetPosition({eventData.position.x, eventData.position.y, card.Position().z});
  CardSelect* select = Select();
  if (select != nullptr && select->Hand() != nullptr) select->Hand()->CheckCardOnHand(&card, placeholder.Get());
}

void CardDraggable::OnEndDrag() {
  isDrag = false;
  Engine::Node* slot = placeholder.Get();
  // Without a placeholder there is nothing to restore, so callers may run this with no drag in
  // progress.
  if (slot == nullptr) return;
  CardSelect* select = Select();
  if (select != nullptr && select->Hand() != nullptr) select->Hand()->DragNotification(nullptr);
  Engine::Node& card = GetNode();
  card.SetLocalPosition(slot->LocalPosition());
  // The placeholder is known by identity: a hand script may have moved it
  // anywhere among the cards.
  if (Engine::Node* parent = slot->Parent()) {
    for (const auto& child : parent->Children()) {
      if (child.get() == slot) continue;
      if (auto* other = child->GetComponent<CardSelect>()) other->BlockRayCast(true);
    }
  }
  if (select != nullptr) select->BlockRayCast(true);
  // Cleared before the node is destroyed, so a nested call finds no drag to end.
  placeholder.Reset();
  slot->DestroyImmediate();
}

void CardDraggable::OnDisable() {
  isToggle = false;
  // A card handed back mid-drag still restores its neighbours.
  if (placeholder) OnEndDrag();
  isDrag = false;
}

}  // namespace Orvane::Table
