#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/flow/Delegates.h"
#include "core/flow/IScene.h"
#include "domain/gametype/GameType.h"
#include "foundation/util/BaseSingleton.h"
#include "network/model/UserInfo.h"

// The four logical scenes. Each sends the requests of its scene and keeps
// the callback of each until the answer arrives (the common handler,
// SceneGeneric, recognises the answers and calls and clears these). A new
// request replaces an unanswered callback. Main thread.
namespace Orvane::Core::Flow {

using Model::IScene;
using Network::Socket::ISocketResponse;

class SceneLogin final : public IScene, public BaseSingleton<SceneLogin> {
 public:
  std::string ServerScene() const override { return ""; }
  std::string SceneName() const override { return "Login"; }
  EScene SceneType() const override { return EScene::LoginScene; }
  IScene* NextScene() const override;
  IScene* PrevScene() const override { return nullptr; }
  void BeginScene() override {}
  void EndScene() override {}
  void ProcessEvents(const std::string&, const ISocketResponse&) override {}

  // Each saves the login, keeps the callback and connects (the connection
  // event sends the login) or, already connected, sends it at once.
  void Login(const std::string& username, const std::string& password, DelegateAPICallback onLoginCallback);
  void LoginFacebook(const std::string& fbId, const std::string& fbToken, DelegateAPICallback onLoginCallback);
  void Register(const std::string& username, const std::string& password, const std::string& phone,
                DelegateAPICallback onLoginCallback);
  // Logs in again with the saved login (social first); nothing without one.
  void Reconnect(DelegateAPICallback onLoginCallback);
  // Sends the login of the kind the global state holds (AppGlobal::loginType
  // with its user name, password, token, phone); nothing for LoginKind::None.
  static void SendLogin();

  DelegateAPICallback onLoginCallback;

 protected:
  void Init() override {}

 private:
  friend BaseSingleton<SceneLogin>;
  SceneLogin() = default;
  void ConnectOrSend();
};

class SceneWorldGame final : public IScene, public BaseSingleton<SceneWorldGame> {
 public:
  std::string ServerScene() const override { return "games"; }
  std::string SceneName() const override { return "WorldGameScene"; }
  EScene SceneType() const override { return EScene::WorldGameScene; }
  IScene* NextScene() const override;
  IScene* PrevScene() const override;
  void BeginScene() override {}
  void EndScene() override {}
  void ProcessEvents(const std::string&, const ISocketResponse&) override {}

  void PlayGame(const GameType& game, DelegateAPICallback onPlayGameCallback);

  DelegateAPICallback onPlayGameCallback;

 protected:
  void Init() override {}

 private:
  friend BaseSingleton<SceneWorldGame>;
  SceneWorldGame() = default;
};

class SceneLobby final : public IScene, public BaseSingleton<SceneLobby> {
 public:
  using RoomList = std::vector<std::shared_ptr<Model::DataRoomInfo>>;

  std::string ServerScene() const override { return "lobby"; }
  std::string SceneName() const override { return "Lobby"; }
  EScene SceneType() const override { return EScene::LobbyScene; }
  IScene* NextScene() const override;
  IScene* PrevScene() const override;
  void BeginScene() override {}
  // Drops the pending room-list callback.
  void EndScene() override { onGetAllRoom = nullptr; }
  // Reads the room list "rs".
  void ProcessEvents(const std::string& eventType, const ISocketResponse& response) override;

  // Answers at once from the cached list when it has rooms; waits for the
  // next list otherwise (nothing is sent).
  void GetAllRoom(DelegateAPICallbackDataRoom onGetAllRoom);
  void RefreshTable(DelegateAPICallbackDataRoom onGetAllRoom);
  void JoinRoom(const Model::DataRoomInfo& room, DelegateAPICallbackInt onJoinRoomCallback,
                DelegateAPICallbackDataRoom unused);
  void QuickJoinRoom(DelegateAPICallbackInt onQuickJoinRoomCallback);
  // Only the stake index goes on the wire.
  void CreateRoom(int bet, const std::string& pass, int size, int game, DelegateAPICallbackInt onCreateRoomCallback);
  void UnSelectGame();

  RoomList listCacheDataRoom;
  DelegateAPICallbackDataRoom onGetAllRoom;
  DelegateAPICallbackInt onJoinRoomCallback;
  DelegateAPICallbackInt onQuickJoinRoomCallback;
  DelegateAPICallbackInt onCreateRoomCallback;

 protected:
  void Init() override {}

 private:
  friend BaseSingleton<SceneLobby>;
  SceneLobby() = default;
};

class SceneGameplay final : public IScene, public BaseSingleton<SceneGameplay> {
 public:
  std::string ServerScene() const override { return "game"; }
  std::string SceneName() const override { return "Gameplay"; }
  EScene SceneType() const override { return EScene::GameplayScene; }
  IScene* NextScene() const override;
  IScene* PrevScene() const override;
  // Enters / exits the installed game logic, when there is one.
  void BeginScene() override;
  void EndScene() override;
  // Hands the table-common commands to the game logic as view events, then
  // every event.
  void ProcessEvents(const std::string& eventType, const ISocketResponse& response) override;

  // Asks to leave the current table; "rlo" or "rlc" answers.
  void QuitGame(DelegateAPICallback onQuitGameCallback);

  DelegateAPICallback onQuitGameCallback;

 protected:
  void Init() override {}

 private:
  friend BaseSingleton<SceneGameplay>;
  SceneGameplay() = default;
};

}  // namespace Orvane::Core::Flow
