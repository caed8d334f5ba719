#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "domain/cards/Card.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Schedule.h"
#include "engine/Tween.h"
#include "games/lieng_bacay/views/BaCayCanvas.h"
#include "table/hand/CardSelect.h"
#include "table/view/SeatAnchors.h"

namespace Orvane::Table {
class CardOnHands;
}  // namespace Orvane::Table

namespace Orvane::BaCay {

// One card on a seat: face up once a reveal turned it.
struct BaCayCard {
  bool flip = false;
  Engine::Ref<Table::CardSelect> card;
  const Core::Model::Card* data = nullptr;  // null for a back dealt without data
  BaCayCard() = default;
  BaCayCard(bool flipped, Table::CardSelect* image, const Core::Model::Card* card_)
      : flip(flipped), card(image), data(card_) {}
};

struct BaCayCardHand {
  Table::location location = Table::location::none;
  std::vector<BaCayCard> cards;  // left to right
};

// The Ba Cay hand script: the cards of every seat, the phase clock and
// image, the action button with its bet slider, the chicken pot, the
// side-bet opener and panel. The table controller drives it from the
// server's events; its controls send the bets, offers and pot payments.
//
// A seat holds one hand: placing a hand where one lies returns the old
// cards to the pool first, so a room state never stacks a second set.
class BaCayCardOnHand : public Engine::Component {
 public:
  using Card = Core::Model::Card;
  using CardList = Core::Model::CardList;

  static constexpr const char* kActionButton = "Button Bet";
  static constexpr const char* kBet1 = "Cược";
  static constexpr const char* kBet2 = "Đặt cược";
  static constexpr const char* kDone = "Xong";
  static constexpr float kCardStep = 35;
  static constexpr double kThrowGap = 0.02;
  static constexpr int kCoins = 5;

  explicit BaCayCardOnHand(Engine::Node* node) : Component(node) {}

  Engine::Ref<Table::CardOnHands> handView;
  Engine::Ref<CanvasBayCayGame> canvasContains;
  Engine::Ref<BaCayUIView> uiView;
  std::vector<BaCayCardHand> contains;
  bool isRaise = false;
  Engine::Ref<Engine::Node> button;
  Engine::Ref<Engine::Slider> slider;
  std::int64_t goldChicken = 0;
  double timeCountDown = -1;
  double realtime = -1;

  void SetCardOnHands(Table::CardOnHands* hand) { handView = hand; }

  // --- cards -------------------------------------------------------------------
  void DealCard(bool isChuong, const CardList& cards, Table::location location, Engine::Vector2 point);
  void DealCardRoomState(bool isChuong, const CardList& cards, Table::location location, Engine::Vector2 point);
  void RevealCard(Table::location location, const CardList& cards);
  CardList GetCardOnHandUser(Table::location location) const;
  void OnDestroyCard();
  const BaCayCardHand* HandAt(Table::location location) const;

  // --- phase -------------------------------------------------------------------
  void ShowClock(bool show);
  void ShowTurn(bool show, const std::string& nameSprite);
  void StartTimer(int seconds);
  void StopTimer();
  void UpdateNumberClock(int value);
  // What the clock and the phase image show now.
  std::string ClockText() const;
  std::string TurnSprite() const;
  bool ClockShown() const;
  bool TurnShown() const;

  // --- bet -----------------------------------------------------------------------
  void ShowButtonBet1();
  void ShowButtonBet2();
  void ShowButtonDoneRaise();
  void HideButton();
  void ShowGroupSliderBet(bool show);
  // The stake the slider chooses: the table stake at 0, else 2 x stake x the
  // value's whole part; in 64 bits (the request refuses what does not fit).
  std::int64_t GetCurrentMoney() const;
  void OnSliderChange();
  std::string ButtonLabel() const;
  bool ButtonShown() const;
  void OnClickSendBet();

  // --- chicken pot -----------------------------------------------------------------
  void ShowChicken(bool show);
  void UpdateGoldChicken(std::int64_t gold);
  void RemoveActionChicken();
  void AnimAction(Engine::Vector2 point);
  void OnClickChicken();

  // --- side bets -------------------------------------------------------------------
  void ShowAttackBoder(bool show, const Table::GroupUser* chuong);
  void OnClickAttackBoder(const std::vector<Table::GroupUser>& users);
  void HideAttackBoder();
  void UpdateGenerateBoder(std::int32_t indexUser, bool invite);
  void RestartGenerateBoder();

 protected:
  void Start() override;
  void OnDisable() override { goldChicken = 0; }

 private:
  void PlaceHand(bool isChuong, const CardList& cards, Table::location location, Engine::Vector2 point, bool thrown);
  void ReturnHand(BaCayCardHand& hand);
  Table::CardSelect* MakeCard(const Card* face, Engine::Vector2 at);
  void SetButton(const char* label, void (BaCayCardOnHand::*action)());
  std::int32_t Stake() const;
  void OpenSlider();

  Engine::ScopedTimer clockTick_;
  std::vector<Engine::ScopedTimer> throws_;
  std::vector<Engine::Tween> flips_;
  std::vector<Engine::Ref<Engine::Node>> coins_;
  std::vector<Engine::Tween> coinMoves_;
  int clockValue_ = 0;
};

}  // namespace Orvane::BaCay
