#pragma once

#include <string>

#include "core/flow/EScene.h"

namespace Orvane::Core::Network::Socket {
class ISocketResponse;
}

namespace Orvane::Core::Model {

// A logical scene: it receives every server event while it is current.
class IScene {
 public:
  virtual ~IScene() = default;
  virtual std::string ServerScene() const = 0;
  virtual std::string SceneName() const = 0;
  virtual EScene SceneType() const = 0;
  virtual IScene* NextScene() const = 0;
  virtual IScene* PrevScene() const = 0;
  virtual void BeginScene() = 0;
  virtual void EndScene() = 0;
  virtual void ProcessEvents(const std::string& eventType, const Network::Socket::ISocketResponse& response) = 0;
};

}  // namespace Orvane::Core::Model
