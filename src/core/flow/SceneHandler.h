#pragma once

#include <string>
#include <vector>

#include "core/flow/IScene.h"
#include "foundation/util/BaseSingleton.h"

namespace Orvane::Core::Network::Socket {
class SocketHandler;
}

namespace Orvane::Core::Flow {

// The scene registry and the current scene. A change ends the old scene,
// begins the new one and raises the change events; the engine scene follows
// one main-thread turn later (onChangeScene). Main thread: a change asked
// for on another thread is moved there.
class SceneHandler final : public BaseSingleton<SceneHandler> {
 public:
  Model::IScene* Current() const { return currentScene_; }
  // Runs the change protocol (no engine scene is loaded).
  void SetCurrent(Model::IScene* scene);
  // The one way the flow changes scene. A type without a scene object logs
  // "Did not find scene fit :2" and changes nothing.
  void Scene_GoTo(EScene sceneType, const std::string& serverSceneName);
  // Asks for the engine scene of `scene`, one main-thread turn later.
  void ChangeScene(Model::IScene* scene, const std::string& serverSceneName);

  // Makes the current scene, whichever it is when an event arrives, the
  // socket's receiver of server events.
  static void RegisterSceneReceiver(Network::Socket::SocketHandler& socket);

  EScene LastScene() const { return lastScene_; }
  const std::vector<Model::IScene*>& Registry() const { return allSceneInGame_; }

 protected:
  // Attaches the common handler to the socket, makes the login scene
  // current and builds the registry.
  void Init() override;

 private:
  friend BaseSingleton<SceneHandler>;
  SceneHandler() = default;

  Model::IScene* currentScene_ = nullptr;
  EScene lastScene_ = EScene::LoginScene;
  std::vector<Model::IScene*> allSceneInGame_;
};

}  // namespace Orvane::Core::Flow
