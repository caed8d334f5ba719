#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "domain/cards/Card.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "table/view/SeatAnchors.h"

namespace Orvane::Engine {
class Node;
class Text;
}  // namespace Orvane::Engine

namespace Orvane::Table {
class CanvasGameCard;
class CardOnHands;
class CardSelect;
}  // namespace Orvane::Table

namespace Orvane::Lieng {

class SliderBetLieng;

// One seat's cards on the table, in card order.
struct liengCardOnHand {
  Table::location location = Table::location::none;
  std::vector<Engine::Ref<Table::CardSelect>> card;
  // What each card shows: its face, or null for a back.
  std::vector<const Core::Model::Card*> faces;
};

// The flight of one coin from a seat towards the pot. Without a callback the
// coin stays where it lands; with one it is removed, then the callback runs.
class CoinAnimation : public Engine::Component {
 public:
  static constexpr const char* kName = "Coin";
  explicit CoinAnimation(Engine::Node* node) : Component(node) {}
  float animationDuration = 0.85f;
  Engine::Tween mySequence;
  void StartThrowCoinAnimation(Engine::Vector2 point, std::function<void()> callback) { Move(point, std::move(callback)); }
  void Move(Engine::Vector2 endValue, std::function<void()> callback);
};

// The Lieng hand script: it draws every seat's three cards (dealt with an
// animation or placed at once from a room state), turns them face up at the
// showdown and gives them back to the pool, shows the pot, the three action
// buttons and the raise slider, and throws coins from a seat to the pot.
//
// It draws on the table's own layers (cards on canvasCardMain, coins on
// canvasThrowCard, buttons and the slider on canvasButtonGame, the pot on
// canvasMCommand). Main thread only.
class LiengCardOnHand : public Engine::Component {
 public:
  using Card = Core::Model::Card;
  using CardList = Core::Model::CardList;

  static constexpr const char* kRaiseText = "Tố";
  static constexpr const char* kCallText = "Theo";
  static constexpr const char* kFoldText = "Úp bỏ";
  static constexpr const char* kRaiseButton = "Button Raise";
  static constexpr const char* kCallButton = "Button Call";
  static constexpr const char* kFoldButton = "Button Fold";
  static constexpr const char* kPotNode = "Lieng Pot";
  static constexpr float kCardStep = 35;
  static constexpr double kDealStep = 0.02;
  static constexpr double kCoinStep = 0.1;
  static constexpr int kCoins = 5;
  // Where the coins land on their layer.
  static constexpr float kPotX = -30, kPotY = 0;

  explicit LiengCardOnHand(Engine::Node* node) : Component(node) {}

  Engine::Ref<Table::CardOnHands> handView;
  Engine::Ref<Table::CanvasGameCard> canvasContains;
  std::vector<liengCardOnHand> cardOnHand;
  Engine::Ref<Engine::Node> button1, button2, button3;
  Engine::Ref<Engine::Node> totalBet;
  Engine::Ref<SliderBetLieng> sliderBet;

  void SetCardOnHands(Table::CardOnHands* hand) { handView = hand; }

  void ShowTotalGoldBet(bool willShow, const std::string& totalgold);
  std::string TotalGoldText() const;
  bool TotalGoldShown() const;
  // Labels, binds and hides the three buttons.
  void CreateButton(Engine::Node* b1, Engine::Node* b2, Engine::Node* b3);
  // Raise exactly when isRaise; call and fold exactly when willShow.
  void ShowAllButton(bool willShow, bool isRaise);
  void ShowSliderBetGold(bool willShow);
  bool SliderShown() const;
  void OnButtonRaise();
  void OnButtonCall();
  void OnButtonFold();

  // One seat's hand, dealt: three backs when cards is empty. The callback
  // runs when the first card lands.
  void DealCard(const CardList& cards, Table::location location, Engine::Vector2 point, std::function<void()> callback);
  // One seat's hand at once.
  void DealCardRoomState(const CardList& cards, Table::location location, Engine::Vector2 point);
  // Turns the seat's hand face up; a seat without a hand shows nothing.
  void FinishCard(const CardList& cards, Table::location location);
  // Five coins from around point to the pot.
  void AnimAction(Engine::Vector2 point);
  // Every card back to the pool.
  void OnDestroyCard();

  // The seat's hand record, or null.
  const liengCardOnHand* HandAt(Table::location location) const;
  // The faces the seat's cards show (null for a back).
  CardList ShownCards(Table::location location) const;
  int FlyingCoins() const;

 protected:
  void Start() override;

 private:
  liengCardOnHand& PlaceHand(const CardList& cards, Table::location location, Engine::Vector2 point, bool dealt);
  void BindButton(Engine::Node* button, const char* name, const char* text, void (LiengCardOnHand::*action)());
  static Engine::Routine IEAnimCard(std::vector<Engine::Ref<Table::CardSelect>> cards, std::vector<Engine::Vector3> points,
                                    std::function<void()> callback);
  static Engine::Routine ieCoin(std::vector<Engine::Ref<CoinAnimation>> coins, Engine::Vector2 point, std::uint32_t seed);
  void BuildOverlay();

  std::uint32_t coinSeed_ = 1;
};

}  // namespace Orvane::Lieng
