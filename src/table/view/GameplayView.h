#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "domain/gametype/GameType.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Schedule.h"
#include "network/model/TableEvents.h"
#include "table/view/GameplayPresenter.h"
#include "table/view/SeatAnchors.h"

namespace Orvane::Engine {
class Image;
class Node;
}  // namespace Orvane::Engine

namespace Orvane::Table {

class CardOnHands;
class GameplayView;
class PlayerView;

// The table controllers of the games, by game name. A game registers its
// controller from above; the table view adds it to its controller object
// 0.1 s after it starts:
//
//   TableControllers::Register(GameType::PHOM, [](Engine::Node& handler, GameplayView& view) {
//     return handler.AddComponent<PhomGameplayPlaymate>();
//   });
//
// The default controller serves every game without its own (Tien Len).
class TableControllers {
 public:
  using Factory = std::function<Engine::Component*(Engine::Node& scriptHandler, GameplayView& view)>;
  static void Register(const std::string& gameName, Factory factory);
  static void Register(const GameType& game, Factory factory) { Register(game.getGameName(), std::move(factory)); }
  static void RegisterDefault(Factory factory);
  static void Clear();
  static const Factory* Find(const std::string& gameName);
  TableControllers() = delete;
};

// The table-wide events a game's observer raises. A null event is one the
// game's own table controller handles.
struct TableEventSource {
  Engine::Event<const Core::Model::ResponseChat&>* onChatMessage = nullptr;
  Engine::Event<const Core::Model::ResponseMCommand&>* onMCommand = nullptr;
  Engine::Event<const Core::Model::ResponseStartGame&>* onStartGame = nullptr;
  Engine::Event<const Core::Model::ResponseCancelGame&>* onCancelGame = nullptr;
  Engine::Event<const Core::Model::ResponseJarBurn&>* onJarBurn = nullptr;
};

// The observers whose table-wide events the table view handles. Each game
// registers one, asked for its events whenever a table view becomes active
// (every registered observer is listened to; only the played game's raises
// anything):
//
//   TableObservers::Register("tlmn", [] {
//     auto& o = TLDLGameObserver::Instance();
//     return TableEventSource{&o.onChatMessage, &o.onMCommand, &o.onStartGame, &o.onCancelGame, &o.onJarBurn};
//   });
class TableObservers {
 public:
  using Source = std::function<TableEventSource()>;
  static void Register(const std::string& name, Source source);
  static void Clear();
  static std::vector<TableEventSource> All();
  TableObservers() = delete;
};

// The root of the table scene, shared by all games (on the node "Viewer
// Handler"): it starts the table, owns the seats every table controller
// fills, answers the controllers' seat and anchor queries, handles the
// table-wide events, shows the table's countdown and waiting dialogs and
// sends the quit request on leaving or pausing.
class GameplayView : public Engine::Component, public IGameplayView {
 public:
  static constexpr const char* kNodeName = "Viewer Handler";
  static constexpr const char* kPauseGame = "PauseGame";
  static constexpr const char* kUserQuit = "UserQuit";
  static constexpr double kOpeningDelay = 0.1;
  static constexpr double kDialogDelay = 0.2;

  explicit GameplayView(Engine::Node* node) : Component(node) {}

  // The named seat anchors of this table.
  PositionScriptableObject DataPosition;
  Engine::Ref<CardOnHands> cardOnHand;
  Engine::Ref<Engine::Node> scriptHandler;
  Engine::Ref<Engine::Image> table;
  Engine::ScopedTimer cancelDialogNewGame;
  Engine::ScopedTimer cancelDialogWaitGame;
  Engine::Ref<Engine::Node> canvasMCommand;
  std::unique_ptr<GameplayPresenter> presenter;
  std::vector<GroupUser> listUser;
  std::vector<GroupUser> listUserView;
  Engine::Ref<Engine::Node> oldCountDownPlayer;
  bool willQuit = false;
  std::optional<GroupUser> playerAnnoumceSam;

  // --- table events ---------------------------------------------------------
  void Instance_onStartGame(const Core::Model::ResponseStartGame& data);
  void ResetNewGame();
  void Instance_onCancelGame(const Core::Model::ResponseCancelGame& data);
  void Instance_onChatMessage(const Core::Model::ResponseChat& data);
  void Instance_onMCommand(const Core::Model::ResponseMCommand& data);
  void onMCommandView(int userID, std::int64_t gold, std::int64_t goldAmount);
  void Instance_onJarBurn(const Core::Model::ResponseJarBurn& obj);

  // --- services to the table controllers ----------------------------------------
  GroupUser* GetPlayerInGameWithPosition(int position);
  GroupUser* GetPlayerInGameWithID(int userId);
  GroupUser* MainPlayer();
  std::vector<GroupUser> GetPlayerNotMain() const;
  GroupUser* GetPlayerNotMainInGame(int position);
  bool isMainPlayerInGame(int position);
  void onCircleFinshView(bool isWillshow, Engine::Vector3 pos);
  void onWaitingView(bool active);
  void onHideAllGaveUpView();
  void ResetRoom();
  void ShowTable();
  void ShowError(const std::string& message) override;
  void ShowConfirm(const std::string& message, std::function<void(bool)> callback) override;

  // Seat anchors, in the given canvas.
  Engine::Vector2 GetPositionPlayer(location lc, const Engine::Node* canvas) const;
  Engine::Vector2 GetPositionChat(location lc, const Engine::Node* canvas) const;
  Engine::Vector2 GetPositionCardRemaning1(location lc, const Engine::Node* canvas) const;
  Engine::Vector2 GetPositionCardRemaning2(location lc, const Engine::Node* canvas) const;
  Engine::Vector2 GetPositionTakeCard(location lc, const Engine::Node* canvas) const;

  // The seat's PlayerView, or null.
  static PlayerView* ViewOf(const GroupUser& seat);
  // The jackpot dialog for a seat's prize: its name, avatar and the gold as
  // short text. `id`: the number the dialog shows beside the name.
  static void ShowJarBurn(const PlayerView& seat, std::int64_t gold, std::int32_t id = 0);

  void AttachScriptByGame();
  // The header's quit action: toggles the wish to leave.
  void OnClickQuitGame();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  static Engine::Routine Opening(Engine::Ref<GameplayView> self);
  static Engine::Routine RoomInformation(Engine::Ref<GameplayView> self);
  void showInfoGame();
  Engine::Vector2 Anchor(location lc, const Engine::Node* canvas, Engine::Vector2 top, Engine::Vector2 right,
                         Engine::Vector2 left, Engine::Vector2 bottom) const;

  std::vector<Engine::Subscription> observerSubscriptions_;
};

}  // namespace Orvane::Table
