#pragma once

// The Tai Xiu window: the dialog pair DialogTaiXiuGame / DialogTaiXiuGameView,
// the controller TaiXiuGameplayPlaymate on the same object, the presenter
// that opens the other dialogs, and the bowl that reveals the dice. It
// floats over any scene (the lobby, a table while its game goes on) and
// reads the mini game's datagrams through TaiXiuGameObserver.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/dialogs/AbstractDialogData.h"
#include "core/dialogs/BaseDialog.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Schedule.h"
#include "engine/Tween.h"
#include "games/dice/logic/TaiXiuDatagram.h"

namespace Orvane::Engine {
class Button;
class Image;
class Node;
class Text;
class CanvasGroup;
}  // namespace Orvane::Engine

namespace Orvane::TaiXiu {

class TaiXiuGameObserver;
class TaiXiuMiniature;

// Opens the other dialogs; the requests go through the facade.
class TaiXiuGameplayPresenter {
 public:
  static constexpr const char* kMinBet = "Tiền cược tối thiểu là 20 vàng!";
  static constexpr const char* kNotEnoughForTable = "Số tiền sau khi cược không đủ để hoàn thành ván chơi!";
  static constexpr const char* kMoreThanGold = "Số tiền cược lớn hơn số tiền hiện có của bạn!";
  void OnClickGuide();
  void OnClickHistory(const std::vector<Models::HistoryInfo>& historyData);
  void ShowMessenger(const std::string& text);
  void OnClickSoiCau();
};

// A quick-bet button or keypad key, known by its name.
struct ButtonTaiXiu {
  std::string name;
  Engine::Ref<Engine::Button> button;
};

// The bowl over the dice: its animation ends by showing the dice group and
// hiding the bowl.
class BowlAnim final : public Engine::Component {
 public:
  static constexpr float kShakeSeconds = 0.8f;
  static constexpr float kLiftSeconds = 0.4f;
  explicit BowlAnim(Engine::Node* node) : Component(node) {}
  Engine::Ref<Engine::Node> groupXucXac;
  void ShowXucXac();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Engine::Tween animation_;
  Engine::Vector3 rest_{};
  bool restKnown_ = false;
};

class DialogTaiXiuGame final : public Service::AbstractDialogData {
 public:
  explicit DialogTaiXiuGame(Engine::Node* parent) : parent(parent) {}
  // The icon that opened the window, or none.
  Engine::Ref<Engine::Node> parent;
  void ShowDialog() override;
};

class DialogTaiXiuGameView final : public Service::BaseDialog<DialogTaiXiuGame, DialogTaiXiuGameView> {
 public:
  static constexpr const char* kTemplate = "Dialog/DialogTaiXiuView";
  explicit DialogTaiXiuGameView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {kTemplate, 2, true}; }

  Engine::Ref<Engine::Button> btnClose;
  Engine::Ref<TaiXiuMiniature> dragIcon;

  void ShowDialog(std::shared_ptr<DialogTaiXiuGame> shown, bool isSound) override;
  void OnClickClose();

 protected:
  void BindFields() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Engine::ListenerToken closeToken_;
};

// The window's controller (see the header of this file).
class TaiXiuGameplayPlaymate final : public Engine::Component {
 public:
  static constexpr const char* kBetTai = "Đặt Tài";
  static constexpr const char* kBetXiu = "Đặt Xỉu";
  static constexpr float kBalancingSeconds = 1.5f;
  static constexpr float kFinishDelay = 0.2f;
  explicit TaiXiuGameplayPlaymate(Engine::Node* node) : Component(node) {}

  // --- widgets (bound by child name) -----------------------------------------------
  Engine::Ref<Engine::Image> tensTime, unitTime;
  Engine::Ref<Engine::Text> id, totalTai, totalXiu, taiUserCount, xiuUserCount, tai, xiu, balance1, balance2;
  Engine::Ref<Engine::Button> btnTai, btnXiu, btnChonNhanh, btnSoKhac, btnHuy01, btnHuy02, btnDongY01, btnDongY02,
      btnGuide, btnHistory, btnSoiCau;
  Engine::Ref<Engine::Node> groupBet, chonNhanh, soKhac, goldUserGroup, groupXucXac, bowl, DiemSo, cankeo, ketqua,
      hsGroup, clockGroup;
  std::vector<ButtonTaiXiu> buttons;
  std::vector<Engine::Ref<Engine::Image>> xucXac;
  // The icon that opened the window (the view hands it over when shown):
  // it takes the countdown over when the window goes.
  Engine::Ref<TaiXiuMiniature> dragIcon;
  Engine::Ref<Engine::Image> iconTai, iconXiu;

  // --- state ---------------------------------------------------------------------------
  TaiXiuGameplayPresenter presenter;
  std::vector<Models::HistoryInfo> historyData;
  std::int64_t bet = 0;
  bool isTai = false;
  std::int32_t idTable = -1;
  std::int32_t betTai = 0, betXiu = 0;
  std::int32_t totalBetTai = 0, totalBetXiu = 0;
  Engine::Ref<Engine::Text> betRealTime;
  std::int64_t goldUser = 0;
  Engine::Ref<Engine::Node> hshold;
  Engine::Tween mySequence;
  float timeCountDown = -1;
  double realtime = -1;
  float speed = 1;
  // The quick-bet stakes on the five buttons.
  std::vector<std::int32_t> quickStakes;
  // Whether the window takes input now (off from the result to the next round).
  bool InputOpen() const;
  // The whole seconds left, truncated toward zero; -1 without a countdown.
  int SecondsLeft() const;

  // --- actions -----------------------------------------------------------------------
  void OnClickBetTai();
  void OnClickBetXiu();
  void CancelBet();
  void OnClickBet();
  void OnClickButtonChonSo(const std::string& name);
  void OnClickQuickBet(std::size_t index);
  void ShowChonNhanh();
  void ShowSoKhac();
  void StartCountDown(float seconds);

  // --- hub handlers --------------------------------------------------------------------
  void Instance_StateTaiXiu(const Datagrams::ResponseStateTaiXiu& data);
  void Instance_FinishTaiXiu(const Datagrams::ResponseFinishTaiXiu& data);
  void Instance_BetTaiXiu(const Datagrams::ResponseBetTaiXiu& data);
  void Instance_NewTaiXiu(const Datagrams::ResponseNewTaiXiu& data);
  void Instance_LogTaiXiu(const Datagrams::ResponseLogTaiXiu& data);
  void Intance_SoiCau(const Datagrams::ResponseSoiCau& data);

  // The text of the own result, "" when there is nothing to show.
  static std::string ResultText(const Datagrams::ResponseFinishTaiXiu& data, std::int64_t betTai,
                                std::int64_t betXiu);
  // Below 100,001 gold the quick bets start at the first stake, else the fifth.
  static std::vector<std::int32_t> QuickStakesFor(std::int64_t gold);
  // "+20", "+1K" ...
  static std::string QuickLabel(std::int32_t stake);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  friend Engine::Routine FinishRoutine(Engine::Ref<TaiXiuGameplayPlaymate> self,
                                       Datagrams::ResponseFinishTaiXiu data);
  friend Engine::Routine BalanceRoutine(Engine::Ref<TaiXiuGameplayPlaymate> self);
  void BindFields();
  void BindButtons();
  void Bind(const Engine::Ref<Engine::Button>& button, std::function<void()> action);
  void ActiveBet();
  void SetInput(bool open);
  void ShowDice(const Datagrams::Dices& dices);
  void AnimateWinner(bool taiWon);
  void StopWinnerAnimation();
  void ShowGold(std::int64_t gold);
  // A new outcome icon at the end of the row (before nothing: the placeholder
  // is hidden while the result shows).
  Engine::Node* AddOutcome(bool xiu);
  void Tick();

  std::shared_ptr<TaiXiuGameObserver> hub_;
  std::vector<Engine::ListenerToken> hubTokens_;
  std::vector<std::pair<Engine::Ref<Engine::Button>, Engine::ListenerToken>> clickTokens_;
  Engine::TimerHandle countdown_;
  Engine::TimerHandle cankeoTimer_;
  Engine::Tween winnerPulse_;
  bool inputOpen_ = true;
};

}  // namespace Orvane::TaiXiu
