/*
 * Collects scene builders by scene type, hands them to the engine under their engine names, and
 * tears down the application's process-wide objects for a fresh run. Builders must be set before
 * RegisterAll, which passes on only what the map holds at that moment.
 */
#include "core/shell/AppScenes.h"

#include <map>

#include "core/app/AppGlobal.h"
#include "core/app/AppServices.h"
#include "core/app/AppSession.h"
#include "core/app/GameModules.h"
#include "core/app/OrvaneMain.h"
#include "core/app/UserHandler.h"
#include "core/download/AppDLCache.h"
#include "core/events/DataHandlers.h"
#include "core/flow/SceneGeneric.h"
#include "core/flow/SceneHandler.h"
#include "core/flow/Scenes.h"
#include "core/shell/SplashScene.h"
#include "engine/Engine.h"
#include "foundation/storage/CacheHandler.h"
#include "foundation/threading/ThreadHandler.h"
#include "network/http/WebContext.h"
#include "network/socket/SocketHandler.h"

namespace Orvane::Core {

namespace {
// Allocated once and never deleted, so the map stays usable while other static objects are being
// destroyed at exit.
std::map<EScene, Engine::SceneBuilder>& Builders() {
  static auto* builders = new std::map<EScene, Engine::SceneBuilder>;
  return *builders;
}
}  // namespace

void AppScenes::SetBuilder(EScene scene, Engine::SceneBuilder builder) { Builders()[scene] = std::move(builder); }

void AppScenes::RegisterAll(Engine::Engine& engine) {
  engine.Scenes().Register(EngineSceneName(EScene::SplashScene), SplashScene::Build);
  for (const auto& [scene, builder] : Builders()) {
    // An empty builder, or a scene type without an engine name, is passed over.
    if (builder && !EngineSceneName(scene).empty()) engine.Scenes().Register(EngineSceneName(scene), builder);
  }
}

// ResetApplicationState does not call this, so builders that were set once remain for the next
// run.
void AppScenes::Clear() { Builders().clear(); }

void ResetApplicationState() {
  // HasInstance avoids creating a socket handler only to close it. The release comes first, while
  // the listeners and scenes still exist.
  if (Network::Socket::SocketHandler::HasInstance()) Network::Socket::SocketHandler::Instance().Release();
  Flow::SceneGeneric::StopListenerEvent();
  GameModules::Clear();
  OrvaneMain::ResetFacade();
  Network::Socket::SocketHandler::ResetSingleton();
  Flow::SceneHandler::ResetSingleton();
  Flow::SceneGeneric::ResetSingleton();
  Flow::SceneLogin::ResetSingleton();
  Flow::SceneWorldGame::ResetSingleton();
  Flow::SceneLobby::ResetSingleton();
  Flow::SceneGameplay::ResetSingleton();
  AppGlobal::ResetSingleton();
  UserHandler::ResetSingleton();
  RoomHandler::ResetSingleton();
  InboxHandler::ResetSingleton();
  JarHandler::ResetSingleton();
  HistoryLuckRollHandler::ResetSingleton();
  AppSession::ResetSingleton();
  AppLifecycle::Clear();
  Network::Http::WebContext::Install(nullptr);
  Manager::AppDLCache::ResetSingleton();
  AppServices::Reset();
  Utils::ThreadHandler::ResetSingleton();
  // The cache goes last and gets up to five seconds to finish pending work before its object is
  // dropped.
  if (Utils::CacheHandler::HasInstance()) Utils::CacheHandler::Instance().WaitForPendingWork(std::chrono::seconds(5));
  Utils::CacheHandler::ResetSingleton();
}

}  // namespace Orvane::Core
