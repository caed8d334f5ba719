#pragma once

#include <memory>
#include <string>

namespace Orvane::Core::Model {
class DataModel;
}
namespace Orvane::Core::Network::Socket {
class ISocketResponse;
}

namespace Orvane::Core {

// The game logic of a table (OrvaneMain::GameLogic) or of the mini game
// (OrvaneMain::MiniGameLogic). The framework only stores it and calls these.
class IGameplay {
 public:
  virtual ~IGameplay() = default;
  // The table scene begins.
  virtual void EnterGameplay() = 0;
  // The flow leaves the table scene.
  virtual void ExitGameplay() = 0;
  // Every server event while the table scene is current (after the
  // table-common commands were handed over as view events); the mini game's
  // logic gets every extension response in every scene.
  virtual void ProcessEvents(const std::string& eventType, const Network::Socket::ISocketResponse& response) = 0;
  // One view event for the table's observer, with its server command code.
  virtual void DispathToClient(const std::string& command, std::shared_ptr<Model::DataModel> data) = 0;
  // The own user plays in the current game.
  virtual bool IsMainPlayerInGame() const = 0;
};

}  // namespace Orvane::Core
