#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/singletons/SingletonPrefab.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "screens/menus/HeaderMenuPresenter.h"

namespace Orvane::Engine {
class Button;
class Image;
class Node;
class Text;
struct Sprite;
}  // namespace Orvane::Engine

namespace Orvane::Screens {

// The top bar over the login, game-chooser, lobby and table screens: the
// own user's name, id, gold and avatar, the inbox badge, the lobby's game
// name or the table's game and stake, back navigation by scene and the
// dialog openers. Made from "GameManager/HeaderMenu" under the scene's
// canvas, so each screen has a fresh bar that ends with it.
//
// The screens call one layout (ShowInLogin, ShowInWorldGame, ShowInLobby,
// ShowInGameplay) after asking for the bar; each switches on only the
// objects it names.
class HeaderMenuView final : public SingletonPrefab<HeaderMenuView>, public IHeaderMenuView {
 public:
  static constexpr const char* kTemplate = "GameManager/HeaderMenu";

  explicit HeaderMenuView(Engine::Node* node) : SingletonPrefab(node) {}
  static constexpr PrefabAttribute Prefab() { return {kTemplate, 3, true}; }

  Engine::Ref<Engine::Node> btnBack, btnUserInfo, btnTopup, btnInbox, btnSound, btnSupport, btnJar;
  Engine::Ref<Engine::Node> UserInfo, roomInfo;
  Engine::Ref<Engine::Image> imgAvatar;
  Engine::Ref<Engine::Text> lbUserName, lbUserId, lbGold, lbNameGame, lblGameType, lblBetAmount;

  std::unique_ptr<HeaderMenuPresenter> presenter;
  std::function<void()> onGameplayQuitCallback;
  std::shared_ptr<Engine::Sprite> avatar;
  const std::string rickNameGame = "<color=white>{0}</color>";
  const std::string rickBetGame = "Bet: <color=orange>{0}</color> || Id: <color=teal>{1}</color>";

  // --- IHeaderMenuView ---------------------------------------------------------
  // Not supported by the bar: logged, nothing shown.
  void ShowError(const std::string& message) override;
  void ShowConfirm(const std::string& message, ConfirmAnswer answer) override;
  void ShowUserName(const std::string& name) override;
  void ShowUserId(const std::string& id) override;
  void ShowGold(const std::string& gold) override;
  void ShowAvatar(std::shared_ptr<Engine::Texture> picture) override;

  // --- layouts -----------------------------------------------------------------
  void ShowInLogin();
  void ShowInWorldGame();
  void ShowInLobby();
  void ShowInGameplay(std::function<void()> onClickQuit);
  void ShowJarButton();
  void ShowRoomInfo(const std::string& gameName, std::int32_t roomNumber, std::int32_t gold);

  // The followed user's gold; 0 before the bar started or without a user.
  std::int64_t GetGold() const;
  // The gold of the current screen's bar, 0 without one.
  static std::int64_t CurrentGold();

  // --- handlers a template may bind --------------------------------------------
  void OnBackClickCallBack(Engine::Node* pressed);
  void OnClickProfileCallBack(Engine::Node* pressed);
  void OnRechargeClickCallBack(Engine::Node* pressed);
  void OnInboxClickCallBack(Engine::Node* pressed);
  void OnSupportClickCallBack(Engine::Node* pressed);
  void OnSettingsClickCallBack(Engine::Node* pressed);
  void OnSettingClickCallBack(Engine::Node* pressed);
  void OnChatClickCallBack(Engine::Node* pressed);
  void OnRegisterCallBack(Engine::Node* pressed);
  void OnLeaderBoardCallBack(Engine::Node* pressed);
  void onFreeCoinCallBack(Engine::Node* pressed);
  void OnCommonClickCallBack(Engine::Node*) {}
  void OnMessageClickCallBack(Engine::Node*) {}
  void OnLeagueClickCallBack(Engine::Node*) {}
  // The jackpot history: the interstitial rule, then the server's histories.
  void OnJarClickCallBack(Engine::Node* pressed);

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void BindFields();
  void Bind(const Engine::Ref<Engine::Node>& node, std::function<void()> action);
  void ShowInboxBadge();
  static void SetShown(const Engine::Ref<Engine::Node>& node, bool shown);
  friend Engine::Routine ShowSupportButton(Engine::Ref<HeaderMenuView> bar);

  std::vector<Engine::ListenerToken> buttonTokens_;
  Engine::ListenerToken jarToken_;
  Engine::ListenerToken inboxListener_;
};

}  // namespace Orvane::Screens
