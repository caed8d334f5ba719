#pragma once

#include <functional>

#include "domain/cards/Card.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace Orvane::Engine {
class CanvasGroup;
class Image;
class Node;
struct Sprite;
}  // namespace Orvane::Engine

namespace Orvane::Table {

class CardDraggable;
class CardOnHands;

// The view of one card object (pool "Card"): its face and back, its marks,
// its moves and its selection state. Hand and table views place, move,
// reveal and select cards only through it and CardDraggable.
//
// Child names of the card template: "Reveal" (image), "Take" (image),
// "Arrow".
class CardSelect : public Engine::Component {
 public:
  using Card = Core::Model::Card;
  using CardList = Core::Model::CardList;

  static constexpr const char* kPool = "Card";
  static constexpr const char* kReveal = "Reveal";
  static constexpr const char* kTake = "Take";
  static constexpr const char* kArrow = "Arrow";

  explicit CardSelect(Engine::Node* node) : Component(node) {}

  // What a tap on a takeable card sends (the Phom take request with the one
  // card); the Phom game installs it.
  static void SetTakeCardHandler(std::function<void(const CardList&)> handler);

  Engine::Ref<CardDraggable> myCardDraggable;
  Engine::Ref<Engine::CanvasGroup> canvasGroup;
  Engine::Ref<Engine::Image> myImage;
  Engine::Ref<Engine::Image> Reveal;
  Engine::Ref<Engine::Image> Take;
  Engine::Ref<Engine::Node> Arrow;

  float Yoffset = 25;
  bool isTake = false;
  float animationDurationToggleCard = 0.35f;
  float animationDurationDelCard = 0.8f;
  float animationDurationThrowCard = 0.7f;
  float animationDurationSortCard = 0.75f;
  const Card* card = nullptr;
  // The completion callback of the running full move.
  std::function<void()> callback;
  const Engine::Sprite* spBackCard = nullptr;
  const Engine::Sprite* spCard = nullptr;
  Engine::Tween mySequence;
  Engine::Tween mySequenceY;
  Engine::Tween mySequenceX;
  // The card's target height while lifted or lowered.
  float Y = 0;
  // The resting point: the end of the last full or horizontal move.
  Engine::Vector2 pPosition;
  bool isDoneMove = true;

  // The own hand the card belongs to, null outside it.
  CardOnHands* Hand() const;
  void SetHand(CardOnHands* hand);

  // --- pictures and marks ---------------------------------------------------
  // Stores both pictures and shows the face.
  void UpdateUI(const Engine::Sprite* back, const Engine::Sprite* face);
  // Binds the card and both pictures; the shown picture stays (the back,
  // until the card is thrown or dealt).
  void SetDataCard(const Card* data, const Engine::Sprite* back, const Engine::Sprite* face);
  const Card* GetDataCard() const { return card; }
  void ShowArrow(bool willShow);
  // Red (0), green (1) or cyan (2) reveal frame; other values do nothing.
  void RevealColor(int value);
  // Input on (also resetting the tint to white) or off.
  void BlockRayCast(bool v);
  // Whether the card may start a drag now.
  bool ClearAction() const;
  // Back to the pool when active.
  void OnChangeScene();

  // --- selection --------------------------------------------------------------
  void ActiveToggle();
  void UnToggle();
  // UnToggle without telling the hand.
  void UnToggle02();
  // Lowered at once, without a move and without telling the hand.
  void ResetAction();
  void StartRevealTurn();
  // Lifted without telling the hand; the input state stays.
  void SuggestCard();
  void StartCanTakenCard();
  void StopCanTakenCard();
  void TakeCard();

  // --- moves (local position and scale; each ends with isDoneMove true) ---------
  // The full move: an interrupted move's callback runs at once.
  void Move(Engine::Vector3 endValue, int typeScale, float duration, std::function<void()> call);
  void MoveX(float endValue, int typeScale, float duration, std::function<void()> call);
  void MoveY(float endValue, int typeScale, float duration, std::function<void()> call);
  void AnimThrowCard(Engine::Vector3 endValue, int typeScale, std::function<void()> call);
  void AnimDealCard(Engine::Vector3 endValue, int typeScale, std::function<void()> call);
  void AnimSortCard(Engine::Vector3 endValue, int typeScale, std::function<void()> call);
  // Stops every move where it is (a pending callback runs first) and puts
  // the card at the world position at once.
  void SetPositon(Engine::Vector3 pos);

  // Tweens with the default ease, for other views.
  static Engine::Tween LocalMoveTween(Engine::Node* target, Engine::Vector3 endValue, float duration);
  static Engine::Tween LocalMoveXTween(Engine::Node* target, float endValue, float duration);
  static Engine::Tween LocalMoveYTween(Engine::Node* target, float endValue, float duration);
  static Engine::Tween ScaleTween(Engine::Node* target, Engine::Vector3 endValue, float duration);
  static Engine::Tween ColorTween(Engine::Image* target, Engine::Color color, float duration);

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void RunPendingCallback();
  void KillMoves();
  Engine::Ref<CardOnHands> hand_;
};

}  // namespace Orvane::Table
