#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Schedule.h"
#include "games/dice/views/XocDiaWidgets.h"

namespace Orvane::Table {
class CardOnHands;
}

namespace Orvane::Xocdia {

// The Xoc Dia hand script: on its first frame it loads the Xoc Dia canvas
// over the table; from then on it is the table controller's one way to the
// canvas. It owns the three action buttons (captions and requests), the
// phase caption, the clock and the widgets' input switch, and passes
// everything else to the widget panel.
class OECardOnHand : public Engine::Component {
 public:
  static constexpr const char* kResetText = "Đặt lại";
  static constexpr const char* kSellOddText = "Bán lẻ";
  static constexpr const char* kSellEvenText = "Bán chẵn";
  static constexpr const char* kGatherAllText = "Cái cân";
  static constexpr const char* kButtonNames[3] = {"Button 1", "Button 2", "Button 3"};

  explicit OECardOnHand(Engine::Node* node) : Component(node) {}

  Engine::Ref<Table::CardOnHands> handView;
  Engine::Ref<CanvasOE> canvasContains;
  Engine::Ref<XD_UI> uiController;
  Engine::Ref<Engine::Node> btn1, btn2, btn3;
  float speed = 1;
  float timeCountDown = -1;
  double realtime = -1;

  void SetCardOnHands(Table::CardOnHands* container) { handView = container; }
  // Loads the canvas now when it is not loaded yet (the first frame does it otherwise).
  void LoadCanvas();
  void SetDataButon(Engine::Node* b1, Engine::Node* b2, Engine::Node* b3);
  void HideAllButton();
  void ShowButtonUserOE();
  void ShowButtonMasterOE();
  void ShowButtonChip(bool show);
  void BlockRaycats(bool on);
  void ShowClock(bool show);
  void UpdateNumberClock(int seconds);
  void ShowTurn(bool show, const std::string& name);
  void StartTimer(int seconds);
  void StopTimer();
  void SetDataButtonChips(const std::vector<std::string>& values);

  void OnClickBetReset();
  void OnClickBetX2();
  void OnClickSellOdd();
  void OnClickSellEven();
  void OnClickSellGatherAll();

  // --- what the hand shows ---
  bool ClockShown() const;
  std::string ClockText() const;
  bool TurnShown() const;
  std::string TurnName() const;
  bool InputOn() const;
  // The caption of a shown action button, "" when hidden.
  std::string ButtonText(int index) const;

 protected:
  void Start() override { LoadCanvas(); }
  void OnDestroy() override;

 private:
  Engine::Node* Button(int index) const;
  void Arm(Engine::Node* button, const char* caption, void (OECardOnHand::*action)());

  Engine::ScopedTimer cancelTime_;
  // The caption last asked for (the art may lack it, or have no pixels).
  std::string turnName_;
  Engine::Ref<Engine::Node> loaded_;
};

}  // namespace Orvane::Xocdia
