#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "network/model/ContentRecords.h"
#include "network/model/DataGameConfig.h"
#include "network/model/UserInfo.h"

namespace Orvane::Engine {
class Node;
class Object;
struct Sprite;
class Texture;
}  // namespace Orvane::Engine

namespace Orvane::Utils::Storage {
class IStorage;
}

namespace Orvane::Core::Model {
class IGameplay;
}

namespace Orvane::Table {

// What the shared table uses of the global state, the network layer and
// the screens, in one place. AppTableServices answers from the application;
// tests install their own (TableServices::Install). The defaults below keep
// a table usable headless and do nothing visible.
//
// Every member runs on the main thread.
class ITableServices {
 public:
  using Texture = std::shared_ptr<Engine::Texture>;
  using QuitCallback = std::function<void(bool status, const std::string& message)>;

  virtual ~ITableServices() = default;

  // --- the selected game and the global state ---------------------------------
  // The lower-case name of the selected game ("phom", "tlmn" ...), "" when none.
  virtual std::string SelectedGameName() const { return ""; }
  // Its numeric code, 0 when none.
  virtual std::int32_t SelectedGameCode() const { return 0; }
  // The lower-case name of the game with this code, "" when unknown.
  virtual std::string GameNameOfCode(std::int32_t /*code*/) const { return ""; }
  // The own user, null before login.
  virtual std::shared_ptr<Core::Model::UserInfo> MainUser() const { return nullptr; }
  // The per-game configuration last pushed by the server, null before it.
  virtual std::shared_ptr<const Core::Model::DataGameConfig> GameConfig() const { return nullptr; }
  // Seconds from a game's end to the next start for the selected game.
  virtual int FinishToRestartSeconds() const { return 10; }
  // Seconds of one turn for the selected game.
  virtual int TurnSeconds() const { return 10; }
  // The server's preset chat texts, null before they arrive.
  virtual std::shared_ptr<Core::Model::DataChatMessage> ChatMessages() const { return nullptr; }
  // The table's chat history (none while it is empty), its growth and its end.
  virtual std::optional<std::vector<std::shared_ptr<Core::Model::DataChat>>> ChatHistory() const;
  virtual void AddDataChat(std::shared_ptr<Core::Model::DataChat> line);
  virtual void ClearChatHistory();
  virtual std::shared_ptr<Core::Model::DataAnnouncements> Announcements() const { return nullptr; }

  // The game logic of the table being played, null before one is installed.
  virtual Core::Model::IGameplay* GameLogic() const { return nullptr; }
  // The owner of work that runs on the application's routine host (the game
  // logics' delivery routine): the engine's runner by default.
  virtual Engine::Object* RoutineHost() const;

  // The application's chat-line event: raised for each chat line of the
  // table while someone listens (the open chat dialog).
  virtual void SetChatMessage(std::shared_ptr<Core::Model::DataChat> line);
  virtual Engine::ListenerToken AddChatMessageListener(
      const Engine::Object* owner, std::function<void(const std::shared_ptr<Core::Model::DataChat>&)> listener);

  // --- the application core ----------------------------------------------------
  // The maintenance and update poll outside the splash scene.
  virtual void CheckVersionAndMainT() {}
  // Fetches a picture through the download cache; null for an empty address
  // or a failed download. The callback may come frames later.
  virtual void GetImage(const std::string& /*url*/, std::function<void(Texture)> callback) {
    if (callback) callback(nullptr);
  }

  // --- engine preferences ("PauseGame", "UserQuit") ----------------------------
  virtual Utils::Storage::IStorage& Preferences() const;

  // --- network -----------------------------------------------------------------
  // The room being joined or played, or null.
  virtual std::shared_ptr<Core::Model::DataRoomInfo> SelectedRoomJoin() const { return nullptr; }
  // The leave-room request for the current room; the callback (may be empty)
  // replaces the one kept before and hears the server's confirmation.
  virtual void QuitGame(QuitCallback /*callback*/) {}
  // The line as the room's public chat message.
  virtual void SendChat(const Core::Model::DataChat& /*line*/) {}

  // --- screens -----------------------------------------------------------------
  virtual void ShowInGameplay(std::function<void()> /*onClickQuit*/) {}
  virtual void ShowFooterMenuInGame() {}
  virtual void ShowRoomInfo(const std::string& /*gameName*/, std::int32_t /*roomNumber*/, std::int32_t /*gold*/) {}
  virtual void ShowBanner1() {}
  virtual void HideBanner1() {}
  virtual void ShowBanner2() {}
  virtual void HideBanner2() {}
  virtual void ShowShortProfile(std::shared_ptr<Core::Model::DataPlayerController> /*player*/,
                                const Engine::Sprite* /*avatar*/, bool /*main*/) {}
  virtual void ShowAnnouncements(std::shared_ptr<Core::Model::DataAnnouncements> /*announcements*/) {}
  virtual void ShowSetup() {}

 private:
  std::optional<std::vector<std::shared_ptr<Core::Model::DataChat>>> chatHistory_;
  Engine::Event<const std::shared_ptr<Core::Model::DataChat>&> onChatMessage_;
};

// The installed services.
class TableServices {
 public:
  // The installed services, or those over the application (AppTableServices).
  static ITableServices& Current();
  // Null restores the defaults. The caller keeps the object alive.
  static void Install(ITableServices* services);

  TableServices() = delete;
};

}  // namespace Orvane::Table
