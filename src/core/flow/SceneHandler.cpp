/*
 * Keeps the one current logical scene, hands it the socket's events and switches scenes in two
 * steps. Init registers the receivers, makes the login scene current and collects the scenes that
 * Scene_GoTo can reach. Scene_GoTo changes the logical scene at once through SetCurrent, while the
 * dispatcher's SetChangeScene follows as work queued on the main thread.
 */
#include "core/flow/SceneHandler.h"

#include <algorithm>
#include <thread>

#include "core/app/OrvaneMain.h"
#include "core/flow/SceneGeneric.h"
#include "core/flow/Scenes.h"
#include "foundation/logging/Logger.h"
#include "foundation/threading/ThreadHandler.h"
#include "network/socket/SocketHandler.h"

namespace Orvane {

std::string EngineSceneName(EScene scene) {
  switch (scene) {
    case EScene::SplashScene: return "SplashScene";
    case EScene::LoginScene: return "LoginScene";
    case EScene::WorldGameScene: return "WorldGameScene";
    case EScene::LobbyScene: return "LobbyScene";
    case EScene::GameplayScene: return "GameplayScene";
    default: return "";
  }
}

}  // namespace Orvane

namespace Orvane::Core::Flow {

void SceneHandler::RegisterSceneReceiver(Network::Socket::SocketHandler& socket) {
  socket.SetSceneReceiver([](const std::string& type, const Network::Socket::ISocketResponse& response) {
    if (Model::IScene* current = Instance().Current()) current->ProcessEvents(type, response);
  });
}

void SceneHandler::Init() {
  RegisterSceneReceiver(OrvaneMain::Socket());
  SceneGeneric::StartListenerEvent();
  SetCurrent(&SceneLogin::Instance());
  // The walk along NextScene stops at a null or at a scene already listed, so a ring A, B, C, A
  // ends after three entries.
  for (Model::IScene* scene = currentScene_;
       scene != nullptr && std::find(allSceneInGame_.begin(), allSceneInGame_.end(), scene) == allSceneInGame_.end();
       scene = scene->NextScene()) {
    allSceneInGame_.push_back(scene);
  }
}

void SceneHandler::SetCurrent(Model::IScene* scene) {
  if (scene == nullptr) return;
  OrvaneMain::Dispatcher().SetPreChangeScene(lastScene_, scene->SceneType());
  // Going to the scene that is already current ends it and begins it again. On the first call
  // there is nothing to end.
  if (currentScene_ != nullptr) {
    lastScene_ = currentScene_->SceneType();
    Logger::Log(ELogColor::GREEN, "EndScene - {0}", {currentScene_->SceneName()});
    currentScene_->EndScene();
  }
  // Set before BeginScene, so Current() already gives the new scene when that runs.
  currentScene_ = scene;
  Logger::Log(ELogColor::GREEN, "BeginScene - {0}", {scene->SceneName()});
  scene->BeginScene();
}

void SceneHandler::Scene_GoTo(EScene sceneType, const std::string& serverSceneName) {
  auto found = std::find_if(allSceneInGame_.begin(), allSceneInGame_.end(),
                            [sceneType](Model::IScene* scene) { return scene->SceneType() == sceneType; });
  if (found == allSceneInGame_.end()) {
    Logger::LogError("Did not find scene fit :2");
    return;
  }
  SetCurrent(*found);
  ChangeScene(*found, serverSceneName);
}

void SceneHandler::ChangeScene(Model::IScene* scene, const std::string& serverSceneName) {
  if (serverSceneName.empty()) {
    Logger::Log(ELogColor::GREEN, "Server don't want going to anywhere - So client change to: " + scene->SceneName());
  } else {
    Logger::Log(ELogColor::GREEN, "Server want going to scene: " + serverSceneName);
  }
  const EScene target = scene->SceneType();
  // The target is copied here, while lastScene_ is read when the queued work runs.
  Utils::ThreadHandler::QueueOnMainThread([this, target] { OrvaneMain::Dispatcher().SetChangeScene(lastScene_, target); });
}

}  // namespace Orvane::Core::Flow
