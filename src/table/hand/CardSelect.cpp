/*
 * Holds the state and animation of one pooled card: its pictures, marks, lift and moves. Lifting
 * and lowering work out a target height in Y and animate it with MoveY, while pPosition keeps the
 * resting point that lifts are measured from. Move replaces the other moves and keeps its
 * completion in callback, whereas MoveX and MoveY keep theirs inside the tween and can run side by
 * side. isDoneMove and callback help ClearAction decide whether a drag may start. OnDisable clears
 * this state so that the pooled card can be used again.
 */
#include "table/hand/CardSelect.h"

#include <utility>

#include "core/pools/PoolManager.h"
#include "engine/Node.h"
#include "engine/controls/CanvasGroup.h"
#include "engine/controls/Image.h"
#include "foundation/logging/Logger.h"
#include "table/hand/CardDraggable.h"
#include "table/hand/CardOnHands.h"
#include "core/app/GameUtil.h"

namespace Orvane::Table {

namespace {
// One handler shared by all cards; setting an empty function removes it, and TakeCard then just
// logs.
std::function<void(const Core::Model::CardList&)>& TakeCardHandler() {
  static std::function<void(const Core::Model::CardList&)> handler;
  return handler;
}
}  // namespace

void CardSelect::SetTakeCardHandler(std::function<void(const CardList&)> handler) {
  TakeCardHandler() = std::move(handler);
}

void CardSelect::Awake() {
  Engine::Node& node = GetNode();
  if (!myImage) myImage = node.GetComponent<Engine::Image>();
  if (!canvasGroup) canvasGroup = node.GetComponent<Engine::CanvasGroup>();
  if (!myCardDraggable) myCardDraggable = node.GetComponent<CardDraggable>();
  auto image = [&](const char* name) -> Engine::Image* {
    Engine::Node* child = node.Find(name);
    return child != nullptr ? child->GetComponent<Engine::Image>() : nullptr;
  };
  if (!Reveal) Reveal = image(kReveal);
  if (!Take) Take = image(kTake);
  if (!Arrow) Arrow = node.Find(kArrow);
  if (myImage && spBackCard == nullptr) spBackCard = myImage->GetSprite();
}

CardOnHands* CardSelect::Hand() const { return hand_.Get(); }
void CardSelect::SetHand(CardOnHands* hand) { hand_ = hand; }

// --- pictures and marks ------------------------------------------------------

void CardSelect::UpdateUI(const Engine::Sprite* back, const Engine::Sprite* face) {
  spBackCard = back;
  spCard = face;
  if (myImage) myImage->SetSprite(face);
}

void CardSelect::SetDataCard(const Card* data, const Engine::Sprite* back, const Engine::Sprite* face) {
  card = data;
  spBackCard = back;
  spCard = face;
}

void CardSelect::ShowArrow(bool willShow) {
  if (Arrow) Arrow->SetActive(willShow);
}

void CardSelect::RevealColor(int value) {
  Engine::Color color;
  switch (value) {
    case 0: color = Engine::Color(1, 0, 0, 1); break;
    case 1: color = Engine::Color(0, 1, 0, 1); break;
    case 2: color = Engine::Color(0, 1, 1, 1); break;
    default: return;
  }
  if (!Reveal) return;
  Reveal->SetColor(color);
  Reveal->GetNode().SetActive(true);
}

void CardSelect::BlockRayCast(bool v) {
  if (canvasGroup) canvasGroup->blocksRaycasts = v;
  if (v && myImage) myImage->SetColor(Engine::Color::White());
}

bool CardSelect::ClearAction() const {
  CardOnHands* hand = Hand();
  // A MoveY that ends during a full move already sets isDoneMove, so a waiting callback is tested
  // too.
  return (hand == nullptr || !hand->notAuthorizeDrag) && isDoneMove && !callback;
}

void CardSelect::OnChangeScene() {
  if (GetNode().ActiveInHierarchy()) Pool::GameObjectExtension::DestroyAndReturnToPool(&GetNode(), kPool);
}

// --- selection ---------------------------------------------------------------

void CardSelect::ActiveToggle() {
  // Measured from the resting point, so repeated calls do not stack: with pPosition.y at 0 and
  // Yoffset at 25, Y is 25 each time. UnToggle then steps from Y back to 0.
  Y = pPosition.y + Yoffset;
  ShowArrow(false);
  BlockRayCast(true);
  if (CardOnHands* hand = Hand()) hand->SelectCard(&GetNode());
  MoveY(Y, 1, animationDurationToggleCard, nullptr);
}

void CardSelect::UnToggle() {
  Y = Y - Yoffset;
  ShowArrow(false);
  BlockRayCast(true);
  if (CardOnHands* hand = Hand()) hand->UnselectCard(&GetNode());
  MoveY(Y, 1, animationDurationToggleCard, nullptr);
}

void CardSelect::UnToggle02() {
  Y = Y - Yoffset;
  ShowArrow(false);
  BlockRayCast(true);
  MoveY(Y, 1, animationDurationToggleCard, nullptr);
}

void CardSelect::ResetAction() {
  Y = Y - Yoffset;
  Engine::Vector3 p = GetNode().LocalPosition();
  p.y = Y;
  GetNode().SetLocalPosition(p);
}

void CardSelect::StartRevealTurn() {
  if (myCardDraggable) myCardDraggable->isToggle = true;
  Y = pPosition.y + Yoffset;
  ShowArrow(false);
  BlockRayCast(true);
  Engine::Ref<CardSelect> self(this);
  // Unlike ActiveToggle, the hand hears of the selection once the lift is finished. The card may
  // be gone by then, hence the self check.
  MoveY(Y, 1, animationDurationToggleCard, [self] {
    if (!self) return;
    if (CardOnHands* hand = self->Hand()) hand->SelectCard(&self->GetNode());
  });
}

void CardSelect::SuggestCard() {
  if (myCardDraggable) myCardDraggable->isToggle = true;
  Y = pPosition.y + Yoffset;
  MoveY(Y, 1, animationDurationToggleCard, nullptr);
  ShowArrow(false);
}

void CardSelect::StartCanTakenCard() {
  BlockRayCast(true);
  isTake = true;
  ShowArrow(true);
}

void CardSelect::StopCanTakenCard() {
  // Dropped without being run; left in place, it would keep ClearAction false.
  callback = nullptr;
  BlockRayCast(false);
  ShowArrow(false);
  isTake = false;
}

void CardSelect::TakeCard() {
  if (card == nullptr) {
    Logger::LogWarning("A card without a face cannot be taken");
    return;
  }
  if (auto& handler = TakeCardHandler()) {
    handler(CardList{card});
  } else {
    Logger::LogWarning("No game takes cards at this table");
  }
}

// --- moves --------------------------------------------------------------------

void CardSelect::RunPendingCallback() {
  // NOTE: moved out first, since the callback may start a new move or hand
  // the card back to its pool.
  if (!callback) return;
  std::function<void()> pending = std::move(callback);
  // A moved-from std::function may still hold a target, so it is emptied explicitly; ClearAction
  // and the next RunPendingCallback rely on that.
  callback = nullptr;
  pending();
}

void CardSelect::KillMoves() {
  // Killed without completing, so no OnComplete runs and isDoneMove stays as it was; the caller
  // has to set it.
  mySequence.Kill(false);
  mySequenceX.Kill(false);
  mySequenceY.Kill(false);
}

void CardSelect::Move(Engine::Vector3 endValue, int typeScale, float duration, std::function<void()> call) {
  pPosition = {endValue.x, endValue.y};
  Engine::Ref<CardSelect> self(this);
  // The interrupted move's callback runs before the new one is stored, or it would be overwritten.
  // It may destroy this card, so self is checked before any further member is touched.
  RunPendingCallback();
  if (!self) return;
  callback = std::move(call);
  KillMoves();
  isDoneMove = false;
  Engine::Node* node = &GetNode();
  mySequence = Engine::Tweens::Sequence(this);
  mySequence.Append(Engine::Tweens::LocalMove(node, endValue, duration).SetEase(Engine::Ease::OutFlash))
      .Join(Engine::Tweens::Scale(node, Util::GetScale(typeScale), duration).SetEase(Engine::Ease::OutFlash))
      .OnComplete([this] {
        // Set before the callback, because a callback that starts another move sets the flag to
        // false and that must stand.
        isDoneMove = true;
        RunPendingCallback();
      });
}

void CardSelect::MoveX(float endValue, int typeScale, float duration, std::function<void()> call) {
  // Just x of the resting point changes, so a lifted card keeps its height. A killed MoveX drops
  // its call, since that lives in the tween rather than in callback.
  pPosition.x = endValue;
  mySequenceX.Kill(false);
  isDoneMove = false;
  Engine::Node* node = &GetNode();
  mySequenceX = Engine::Tweens::Sequence(this);
  mySequenceX.Append(Engine::Tweens::LocalMoveX(node, endValue, duration).SetEase(Engine::Ease::OutFlash))
      .Join(Engine::Tweens::Scale(node, Util::GetScale(typeScale), duration).SetEase(Engine::Ease::OutFlash))
      .OnComplete([this, call = std::move(call)] {
        isDoneMove = true;
        if (call) call();
      });
}

void CardSelect::MoveY(float endValue, int typeScale, float duration, std::function<void()> call) {
  // pPosition is left alone: a lift is an offset from the resting point, not a new one.
  mySequenceY.Kill(false);
  isDoneMove = false;
  Engine::Node* node = &GetNode();
  mySequenceY = Engine::Tweens::Sequence(this);
  mySequenceY.Append(Engine::Tweens::LocalMoveY(node, endValue, duration).SetEase(Engine::Ease::OutFlash))
      .Join(Engine::Tweens::Scale(node, Util::GetScale(typeScale), duration).SetEase(Engine::Ease::OutFlash))
      .OnComplete([this, call = std::move(call)] {
        isDoneMove = true;
        if (call) call();
      });
}

void CardSelect::AnimThrowCard(Engine::Vector3 endValue, int typeScale, std::function<void()> call) {
  // Turns the card face up as the flight begins; with no face set, as for backs dealt to other
  // seats, the picture stays.
  if (spCard != nullptr && myImage && myImage->GetSprite() != spCard) myImage->SetSprite(spCard);
  Move(endValue, typeScale, animationDurationThrowCard, std::move(call));
}

void CardSelect::AnimDealCard(Engine::Vector3 endValue, int typeScale, std::function<void()> call) {
  if (spCard != nullptr && myImage && myImage->GetSprite() != spCard) myImage->SetSprite(spCard);
  Move(endValue, typeScale, animationDurationDelCard, std::move(call));
}

void CardSelect::AnimSortCard(Engine::Vector3 endValue, int typeScale, std::function<void()> call) {
  // The y and z of endValue are ignored, so sorting leaves a lifted card lifted.
  MoveX(endValue.x, typeScale, animationDurationSortCard, std::move(call));
}

void CardSelect::SetPositon(Engine::Vector3 pos) {
  Engine::Ref<CardSelect> self(this);
  // Run before KillMoves, so a move started by the callback is stopped too.
  RunPendingCallback();
  if (!self) return;
  KillMoves();
  // The killed moves never complete, so the card is at rest from now on;
  // without this it could never be dragged again.
  isDoneMove = true;
  GetNode().SetPosition(pos);
}

// These tweens are not stored in the card's sequences, so KillMoves does not stop them; the caller
// has to manage them.
Engine::Tween CardSelect::LocalMoveTween(Engine::Node* target, Engine::Vector3 endValue, float duration) {
  return Engine::Tweens::LocalMove(target, endValue, duration);
}
Engine::Tween CardSelect::LocalMoveXTween(Engine::Node* target, float endValue, float duration) {
  return Engine::Tweens::LocalMoveX(target, endValue, duration);
}
Engine::Tween CardSelect::LocalMoveYTween(Engine::Node* target, float endValue, float duration) {
  return Engine::Tweens::LocalMoveY(target, endValue, duration);
}
Engine::Tween CardSelect::ScaleTween(Engine::Node* target, Engine::Vector3 endValue, float duration) {
  return Engine::Tweens::Scale(target, endValue, duration);
}
Engine::Tween CardSelect::ColorTween(Engine::Image* target, Engine::Color color, float duration) {
  return Engine::Tweens::Color(target, color, duration);
}

// --- back to the pool -------------------------------------------------------------

void CardSelect::OnDisable() {
  if (myImage) {
    // spBackCard is kept while the face, card and hand are cleared, so a reused card shows its
    // back and carries nothing over from its last use.
    if (spBackCard != nullptr) myImage->SetSprite(spBackCard);
    myImage->SetColor(Engine::Color::White());
  }
  isTake = false;
  if (Take) Take->GetNode().SetActive(false);
  if (Reveal) Reveal->GetNode().SetActive(false);
  ShowArrow(false);
  hand_.Reset();
  card = nullptr;
  callback = nullptr;
  spCard = nullptr;
  // An idle card does not go on moving under its pool's holder.
  KillMoves();
  GetNode().SetLocalRotation(0);
  if (canvasGroup) canvasGroup->blocksRaycasts = false;
  // The kill above skipped OnComplete, so the flag is set here; otherwise ClearAction would refuse
  // drags on the reused card.
  isDoneMove = true;
}

}  // namespace Orvane::Table
