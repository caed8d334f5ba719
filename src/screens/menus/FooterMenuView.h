#pragma once

#include <memory>
#include <vector>

#include "core/singletons/SingletonPrefab.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "screens/menus/FooterMenuPresenter.h"

namespace Orvane::Engine {
class Button;
class Node;
}  // namespace Orvane::Engine

namespace Orvane::Screens {

class HeaderMenuView;

class IFooterMenuView {
 public:
  virtual ~IFooterMenuView() = default;
};

// The bottom bar of the game-chooser, lobby and table screens: out of a
// game the lucky-card, support, free-gold, settings, Tai Xiu and
// mini-poker buttons and the free-chips video offer; at a table the chat
// button once the own player plays. Its new-card badge follows the
// reward-exchange history and survives restarts in the preference
// "newCard". Made from "GameManager/FooterMenu" under the scene's canvas.
class FooterMenuView final : public SingletonPrefab<FooterMenuView>, public IFooterMenuView {
 public:
  static constexpr const char* kTemplate = "GameManager/FooterMenu";
  static constexpr const char* kNewCardKey = "newCard";
  static constexpr const char* kVideoTitle = "THÔNG BÁO";
  static constexpr const char* kVideoQuestion = "Xem Video để nhận chip miễn phí";
  static constexpr const char* kMiniPokerMessage = "Chức năng đang được hoàn thiện.";
  static constexpr const char* kComingSoon = "Comming soon!";

  explicit FooterMenuView(Engine::Node* node) : SingletonPrefab(node) {}
  static constexpr PrefabAttribute Prefab() { return {kTemplate, 3, true}; }

  Engine::Ref<Engine::Node> btnLucky, btnSupport, btnTransferGold, btnFreeCoin, btnSetup, btnTaiXiu, btnMiniPoker,
      btnChat, btnGuideGame, circleNew;
  // The reward exchange's opener (OnBtnStore); may be absent.
  Engine::Ref<Engine::Node> btnStore;
  Engine::Ref<Engine::Button> lucky, minipoker;

  std::unique_ptr<FooterMenuPresenter> presenter;
  Engine::Ref<HeaderMenuView> headerMenu;

  void ShowFooterMenuOutGame(bool IsShowLucky, bool IsShowSupport);
  void ShowFooterMenuInGame();

  void OnBtnTransfer();
  void OnBtnFreeCoin();
  void OnBtnSetting();
  void OnBtnSupport();
  void OnBtnChat();
  void OnBtnRecharge();
  void OnBtnStore();
  void OnBtnGuideGame() {}

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void BindFields();
  // Adds the handler unless this control already has this bar's handler:
  // a layout called twice still runs each press once.
  void BindOnce(Engine::Button* button, std::function<void()> action);
  void NewCardLucky();
  static void SetShown(const Engine::Ref<Engine::Node>& node, bool shown);
  friend Engine::Routine ShowButtonChat(Engine::Ref<FooterMenuView> bar);

  struct Bound {
    Engine::Ref<Engine::Button> button;
    Engine::ListenerToken token;
  };
  std::vector<Bound> bound_;
  Engine::ListenerToken historyListener_;
  bool chatWaiting_ = false;
};

}  // namespace Orvane::Screens
