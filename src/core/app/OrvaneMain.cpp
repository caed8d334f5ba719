#include "core/app/OrvaneMain.h"

#include <mutex>

#include "core/app/DefaultSetting.h"
#include "core/app/LoadConfig.h"
#include "core/events/DataHandlers.h"
#include "foundation/logging/Logger.h"
#include "network/socket/SocketHandler.h"

namespace Orvane {

namespace {

struct Facade {
  std::recursive_mutex mutex;
  std::shared_ptr<Core::IAppSettings> settings;
  Core::Network::Socket::SocketHandler* socket = nullptr;
  std::unique_ptr<Core::Manager::EventDispatcher> dispatcher;
  std::unique_ptr<Core::Manager::ClientDispatcher> clientDispatcher;
  std::shared_ptr<Core::IGameplay> gameLogic;
  std::shared_ptr<Core::IGameplay> miniGameLogic;
  std::shared_ptr<Core::Manager::LoadConfig> loader;
  // Replaced objects live on: listeners and pending work may still hold them.
  std::vector<std::shared_ptr<void>> retired;
};

Facade& TheFacade() {
  static auto* facade = new Facade;
  return *facade;
}

}  // namespace

void OrvaneMain::Init() { Logger::Log(ELogColor::GREY, "Game has been initialized"); }

std::shared_ptr<Core::IAppSettings> OrvaneMain::Setting() {
  Facade& f = TheFacade();
  std::unique_lock lock(f.mutex);
  if (f.settings) return f.settings;
  auto plain = std::make_shared<Core::DefaultSetting>();
  f.settings = plain;
  Utils::FoundationSettings::Install(plain);
  lock.unlock();
  Logger::Log(ELogColor::GREEN,
              "you did not initialized the Settings for application. Used the default configuration!");
  plain->Init();
  return plain;
}

void OrvaneMain::InstallSetting(std::shared_ptr<Core::IAppSettings> settings) {
  Facade& f = TheFacade();
  std::lock_guard lock(f.mutex);
  if (f.settings) f.retired.push_back(f.settings);
  f.settings = settings;
  Utils::FoundationSettings::Install(std::move(settings));
}

bool OrvaneMain::HasSetting() {
  Facade& f = TheFacade();
  std::lock_guard lock(f.mutex);
  return f.settings != nullptr;
}

Core::Network::Socket::SocketHandler& OrvaneMain::Socket() {
  Facade& f = TheFacade();
  std::lock_guard lock(f.mutex);
  if (f.socket == nullptr) f.socket = &Core::Network::Socket::SocketHandler::Instance();
  return *f.socket;
}

Core::Manager::EventDispatcher& OrvaneMain::Dispatcher() {
  Facade& f = TheFacade();
  std::lock_guard lock(f.mutex);
  if (!f.dispatcher) f.dispatcher = std::make_unique<Core::Manager::EventDispatcher>();
  return *f.dispatcher;
}

Core::Manager::ClientDispatcher& OrvaneMain::ClientDispatcher() {
  Facade& f = TheFacade();
  std::lock_guard lock(f.mutex);
  if (!f.clientDispatcher) f.clientDispatcher = std::make_unique<Core::Manager::ClientDispatcher>();
  return *f.clientDispatcher;
}

std::shared_ptr<Core::IGameplay> OrvaneMain::GameLogic() { return TheFacade().gameLogic; }
void OrvaneMain::SetGameLogic(std::shared_ptr<Core::IGameplay> logic) { TheFacade().gameLogic = std::move(logic); }
std::shared_ptr<Core::IGameplay> OrvaneMain::MiniGameLogic() { return TheFacade().miniGameLogic; }
void OrvaneMain::SetMiniGameLogic(std::shared_ptr<Core::IGameplay> logic) {
  TheFacade().miniGameLogic = std::move(logic);
}

std::shared_ptr<Core::Model::DataRoomInfo> OrvaneMain::RoomInfo() const {
  return Core::RoomHandler::Instance().Current();
}

void OrvaneMain::Load(LoadCallback onLoadCallback) {
  auto loader = std::make_shared<Core::Manager::LoadConfig>(std::move(onLoadCallback));
  TheFacade().loader = loader;
  loader->Start();
}

void OrvaneMain::ResetFacade() {
  Facade& f = TheFacade();
  std::lock_guard lock(f.mutex);
  if (f.settings) f.retired.push_back(f.settings);
  f.settings.reset();
  f.socket = nullptr;
  if (f.dispatcher) f.retired.push_back(std::shared_ptr<Core::Manager::EventDispatcher>(std::move(f.dispatcher)));
  if (f.clientDispatcher)
    f.retired.push_back(std::shared_ptr<Core::Manager::ClientDispatcher>(std::move(f.clientDispatcher)));
  f.gameLogic.reset();
  f.miniGameLogic.reset();
  f.loader.reset();
  ResetSingleton();
}

}  // namespace Orvane
