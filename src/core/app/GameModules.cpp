/*
 * Keeps a factory for each game type and at most one started module. StartListen drops the
 * previous module, builds a new one and subscribes it to scene changes; entering the gameplay
 * scene then creates the game logic and installs it in OrvaneMain. Factories are keyed by the
 * address of the GameType object, so a copy of a type would not be found.
 */
#include "core/app/GameModules.h"

#include "core/app/OrvaneMain.h"
#include "foundation/logging/Logger.h"

namespace Orvane::Core {

namespace {

struct Registry {
  std::map<const GameType*, GameModules::Factory> factories;
  std::shared_ptr<GameModule> current;
  Engine::ListenerToken subscription;
};

Registry& TheRegistry() {
  static auto* registry = new Registry;
  return *registry;
}

}  // namespace

void GameModules::Register(const GameType& type, Factory factory) { TheRegistry().factories[&type] = std::move(factory); }
void GameModules::Unregister(const GameType& type) { TheRegistry().factories.erase(&type); }
bool GameModules::Has(const GameType& type) { return TheRegistry().factories.count(&type) != 0; }

void GameModules::Clear() {
  ResetGame();
  TheRegistry().factories.clear();
}

void GameModules::ResetGame() {
  Registry& registry = TheRegistry();
  // The listener holds its own reference to the module, so resetting current alone would leave the
  // old module reacting to scene changes.
  registry.subscription.Cancel();
  registry.current.reset();
}

void GameModules::StartListen(const GameType* gameType) {
  ResetGame();
  Registry& registry = TheRegistry();
  auto found = gameType != nullptr ? registry.factories.find(gameType) : registry.factories.end();
  if (found == registry.factories.end()) found = registry.factories.find(&GameType::TLDL);
  if (found == registry.factories.end() || !found->second) {
    Logger::LogError("No game module serves {0}", {gameType != nullptr ? gameType->getGameName() : std::string("none")});
    return;
  }
  std::shared_ptr<GameModule> module = found->second();
  // ResetGame has already run, so a factory that returns null leaves no current module.
  if (!module) return;
  registry.current = module;
  // The listener owns its module, so a module dropped by a later reset can
  // never be called through a dangling pointer.
  registry.subscription = OrvaneMain::Dispatcher().onPreChangeScene.Add([module](EScene, EScene toScene) {
    if (toScene != EScene::GameplayScene) return;
    module->game = module->CreateGameplay();
    OrvaneMain::SetGameLogic(module->game);
  });
  // Called last, when the module is already current and subscribed.
  module->StartListen();
}

std::shared_ptr<GameModule> GameModules::Current() { return TheRegistry().current; }

}  // namespace Orvane::Core
