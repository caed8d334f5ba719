#pragma once

#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Schedule.h"
#include "engine/Tween.h"
#include "foundation/util/FormatArg.h"
#include "network/model/UserInfo.h"
#include "table/view/SeatAnchors.h"

namespace Orvane::Engine {
class Button;
class CanvasGroup;
class Image;
class Node;
class Text;
struct Sprite;
}  // namespace Orvane::Engine

namespace Orvane::Table {

class GameplayPlayerPoint;
class MBonus;

// One seat at any table (pool "Player"): the seated player's name, gold,
// avatar or initial, turn ring, highlight, badges, cards left, chat, gold
// changes and point badge, plus the bet badges of the betting games. What
// only one game keeps per seat lives in the seat's game-data slot.
//
// Child names of the seat template are the field names without their
// leading underscore ("countdown", "avatar", "name" ...); the initial label
// is "initial", beside the avatar.
class PlayerView : public Engine::Component {
 public:
  using DataPlayerController = Core::Model::DataPlayerController;

  static constexpr const char* kPool = "Player";
  static constexpr const char* ITEM_INTERACTION_PREFIX = "icon";
  static constexpr float kFloatingGoldFirstDelay = 0.05f;
  static constexpr float kFloatingGoldStep = 1.2f;

  explicit PlayerView(Engine::Node* node) : Component(node) {}

  // What a side-bet answer sends (the Ba Cay reply for the offering seat);
  // the Ba Cay game installs it.
  static void SetReplyBoderHandler(std::function<void(int position, bool accept)> handler);

  // --- template fields -------------------------------------------------------
  Engine::Ref<Engine::Node> canvasMCommand;
  Engine::Ref<Engine::CanvasGroup> _groupRaycast;
  Engine::Ref<Engine::Node> _acceptBoder;
  Engine::Ref<Engine::Image> _rank, _countdown, _avatar, _hightlight, _master, _chicken, _backcard, _action,
      _placebet, _placebetboder;
  Engine::Ref<Engine::Text> _name, _gold, _numbercard, _betgold, _betgoldboder, _initial;
  Engine::Ref<Engine::Node> mau_binh, toi_trang, branch;
  Engine::Ref<Engine::Button> yesb, nob;

  // --- state -------------------------------------------------------------------
  // The avatar picture once loaded.
  std::shared_ptr<Engine::Sprite> spAvatarProfile;
  std::shared_ptr<DataPlayerController> _dataPlayer;
  bool _inviteBoder = false;
  int _numberCardHand = 13;
  int betgold = 0;
  int betgoldboder = 0;
  std::int64_t goldOE = 0;
  Engine::Ref<GameplayPlayerPoint> mark;
  std::deque<std::string> MEvent;
  Engine::RoutineHandle ieM;
  Engine::Ref<MBonus> m_money;
  float timeCountDown = -1;
  Engine::Tween mySequence;
  Engine::ScopedTimer cancelSound;
  float START_COUNTDOWN_SOUND_FROM = 0;
  std::shared_ptr<Core::Model::UserInfo> userInfo;

  // --- binding and identity -------------------------------------------------------
  void SetDataPlayerController(std::shared_ptr<DataPlayerController> data);
  void UpdateDataPlayerController(std::shared_ptr<DataPlayerController> data);
  void UpdateInformationPlayer();
  void LoadAvatar(const std::string& path, const std::string& nameUser);
  void UpdateDateGold(const Core::Model::IDataModel& obj);

  std::int32_t UserId() const;
  std::int32_t positionUser() const;
  std::string username() const;
  // The full name, or the user name when the full name is empty.
  std::string namePlayer() const;
  std::int64_t golUser() const;
  bool InviteBoder() const { return _inviteBoder; }
  void SetInviteBoder(bool value) { _inviteBoder = value; }
  // Back to the pool when active.
  void OnChangeScene();

  // --- gold ----------------------------------------------------------------------
  void RaiseDecreaseMoneyGold(int gold);
  void ShowMCommand(const std::string& gold, const std::string& goldAmount, Engine::Vector2 position,
                    Engine::Node* parent);
  void ShowMCommandJAR(const std::string& gold, Engine::Vector2 position, Engine::Node* parent);
  void ShowMCommandMB(const std::string& goldAmount, Engine::Vector2 position, Engine::Node* parent);
  void UpdateUIGoldOE(int gold);
  std::int64_t GetGoldOEReset() const;

  // --- turn ring -------------------------------------------------------------------
  void StartTimer(float time, float remainingTime);
  void StopTimer();

  // --- badges and texts --------------------------------------------------------------
  void ShowHighlight(bool willShow);
  void ShowMaster(bool willShow);
  void ShowRank(bool willShow, const Engine::Sprite* sprite);
  void ShowActionPlayer(bool willShow, const std::string& nameSprite);
  void ShowBackCard(bool willShow, bool isRight);
  void UpdateNumberCard(int numberThrowCard);
  void ShowPoint(int point, Engine::Vector2 position, Engine::Node* parent);
  void ShowPoint(int point);
  void ShowChat(Engine::Vector2 position, Engine::Vector2 pivot, const std::string& sms, Engine::Node* parent);

  // --- bets, side bets, pot, Xoc Dia hand bets -------------------------------------
  void ShowPlaceBet(bool willShow, location lc);
  void UpdateGoldPlaceBet(int gold);
  void ShowPlaceBetBoder(bool willShow, location lc);
  void UpdateGoldPlaceBetBoder(int gold);
  // The side-bet text: thousands from 1,000 (not 10,000 as the seat's gold).
  static std::string ConvertShortcutMoney(const Utils::FormatArg& chip);
  void ShowAcceptBoder(bool willShow, location lc);
  void YesBoder();
  void NoBoder();
  void ShowChicken(bool willShow, location lc);

  // --- the game's own data -------------------------------------------------------
  // The seat's data of the game at the table, made on first use; a game
  // keeps one type here. ResetPlayer clears it. A different type replaces it.
  template <class T>
  T& GameData() {
    if (T* data = std::any_cast<T>(&gameData_)) return *data;
    return gameData_.emplace<T>();
  }
  template <class T>
  const T* FindGameData() const {
    return std::any_cast<T>(&gameData_);
  }

  // Clears what a game put on the seat; the binding stays.
  void ResetPlayer();

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override;

 private:
  static Engine::Routine FloatingGold(Engine::Ref<PlayerView> self, Engine::Vector2 position);
  void QueueFloatingGold(const std::string& text, Engine::Vector2 position);
  void StopListeningOwnRecord();
  void ShowGoldText(std::int64_t gold);
  void ReplyBoder(bool accept);

  Engine::Subscription ownRecord_;
  // Tells a late picture for an earlier binding from the current one.
  std::uint64_t avatarRequest_ = 0;
  std::any gameData_;
};

}  // namespace Orvane::Table
