#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/app/IAppSettings.h"
#include "core/events/EventDispatcher.h"
#include "core/flow/IGameplay.h"
#include "foundation/util/BaseSingleton.h"

namespace Orvane::Core::Model {
class DataRoomInfo;
}
namespace Orvane::Core::Network::Socket {
class SocketHandler;
}

namespace Orvane {

// The facade through which every layer reaches the settings, the socket
// handler, the two event hubs, the game logic of the table and of the mini
// game, and the current room. Main thread, except Setting() (any thread).
class OrvaneMain final : public BaseSingleton<OrvaneMain> {
 public:
  // The installed settings. Read before any are installed: plain settings
  // are built, initialised and kept, with a notice. Reading or installing
  // them also installs the socket layer's host.
  static std::shared_ptr<Core::IAppSettings> Setting();
  static void InstallSetting(std::shared_ptr<Core::IAppSettings> settings);
  static bool HasSetting();

  // The socket handler taken on first use, kept for the whole run. Taking
  // it installs the socket layer's host (the settings, the room, the
  // main-thread queue behind it) and makes the current scene its receiver
  // of server events.
  static Core::Network::Socket::SocketHandler& Socket();
  static Core::Manager::EventDispatcher& Dispatcher();
  static Core::Manager::ClientDispatcher& ClientDispatcher();

  static std::shared_ptr<Core::IGameplay> GameLogic();
  static void SetGameLogic(std::shared_ptr<Core::IGameplay> logic);
  static std::shared_ptr<Core::IGameplay> MiniGameLogic();
  static void SetMiniGameLogic(std::shared_ptr<Core::IGameplay> logic);

  // The room last joined (RoomHandler); null before the first join.
  std::shared_ptr<Core::Model::DataRoomInfo> RoomInfo() const;
  // Keeps the start-up loader alive for the run; ResetFacade lets it go.
  void KeepLoader(std::shared_ptr<void> loader);

  // Forgets everything above, for a fresh run in the same process.
  static void ResetFacade();

 protected:
  void Init() override;

 private:
  friend BaseSingleton<OrvaneMain>;
  OrvaneMain() = default;
};

}  // namespace Orvane
