/*
 * Holds the process-wide objects that the application reaches through OrvaneMain: settings, socket
 * handler, dispatchers and the running game logic. Settings, socket and dispatchers are set up on
 * first use under one lock, and CoreSocketHost lets the socket layer read them back through the
 * same accessors. InstallSetting and ResetFacade retire replaced objects instead of destroying
 * them, so references handed out earlier stay valid. Installing the settings before the first call
 * to Setting avoids the default configuration.
 */
#include "core/app/OrvaneMain.h"

#include <mutex>

#include "core/app/AppConfig.h"
#include "core/app/DefaultSetting.h"
#include "core/events/DataHandlers.h"
#include "core/flow/IScene.h"
#include "core/flow/SceneHandler.h"
#include "foundation/logging/Logger.h"
#include "network/model/UserInfo.h"
#include "network/socket/SocketHandler.h"
#include "network/socket/SocketHost.h"

namespace Orvane {

namespace {

struct Facade {
  // Recursive, so that code called while the lock is held, such as the scene receiver registration
  // in Socket, can use these accessors again on the same thread.
  std::recursive_mutex mutex;
  std::shared_ptr<Core::IAppSettings> settings;
  Core::Network::Socket::SocketHandler* socket = nullptr;
  std::unique_ptr<Core::Manager::EventDispatcher> dispatcher;
  std::unique_ptr<Core::Manager::ClientDispatcher> clientDispatcher;
  std::shared_ptr<Core::IGameplay> gameLogic;
  std::shared_ptr<Core::IGameplay> miniGameLogic;
  std::shared_ptr<void> loader;
  // Replaced objects live on: listeners and pending work may still hold them.
  std::vector<std::shared_ptr<void>> retired;
};

// Never freed, so the accessors still work while other static objects are being destroyed.
Facade& TheFacade() {
  static auto* facade = new Facade;
  return *facade;
}

// The socket layer's view of the application: always the settings and the
// room of the moment, so one host serves every run in the process.
class CoreSocketHost final : public Core::Network::Socket::ISocketHost {
 public:
  bool IsDebug() const override { return OrvaneMain::Setting()->IsDebug(); }
  Utils::ENetworkDataType NetworkType() const override { return OrvaneMain::Setting()->NetworkDataType(); }
  NetworkChange& OnNetworkChange() override { return OrvaneMain::ClientDispatcher().onNetworkConnectChange; }
  void QueueOnMainThread(std::function<void()> work) override {
    OrvaneMain::Setting()->Threading().QueueOnMainThread(std::move(work));
  }
  std::shared_ptr<Core::Model::DataClientDetails> ClientDetails() const override {
    return OrvaneMain::Setting()->ClientDetails();
  }
  std::optional<std::int32_t> CurrentRoomId() const override {
    // The local pointer keeps the room alive while its id is read, even if the current room is
    // replaced meanwhile.
    auto room = OrvaneMain::Instance().RoomInfo();
    if (!room) return std::nullopt;
    return room->roomId;
  }
  Core::Network::Socket::SocketEndpoint Endpoint() const override {
    // Settings and server are each fetched once, so host and port come from the same server object
    // even if another is installed during the call. Without a server the host is empty and the
    // port is 0.
    auto settings = OrvaneMain::Setting();
    auto server = settings->ServerModeSocket();
    return {.host = server ? server->Domain() : std::string(),
            .port = server ? server->Port() : 0,
            // The selected row's web server: where a tunnelled connection goes.
            .webPort = Core::AppConfig::HttPort(),
            .zone = settings->ZoneName(),
            .tls = settings->SocketTls()};
  }
  void SetFrameAction(std::function<void()> action) override {
    OrvaneMain::Setting()->SetActionUpdate(std::move(action));
  }
  void PublishSocket(std::shared_ptr<Core::Network::Socket::ISocket> socket) override {
    OrvaneMain::Setting()->SetSocket(std::move(socket));
  }
};

// Once per process: the host holds no state of a run.
void InstallSocketHost() {
  // Initialising a local static runs the lambda exactly once, even when several threads arrive
  // together. The host is static too, because its address is handed to Install and must outlive
  // this call.
  static const bool installed = [] {
    static CoreSocketHost host;
    Core::Network::Socket::SocketHost::Install(&host);
    return true;
  }();
  (void)installed;
}

}  // namespace

void OrvaneMain::Init() { Logger::Log(ELogColor::GREY, "Game has been initialized"); }

std::shared_ptr<Core::IAppSettings> OrvaneMain::Setting() {
  InstallSocketHost();
  Facade& f = TheFacade();
  std::unique_lock lock(f.mutex);
  if (f.settings) return f.settings;
  auto plain = std::make_shared<Core::DefaultSetting>();
  // Stored before Init runs, since Init builds a socket and that work may ask for the settings
  // again; it then finds this object instead of creating a second default one.
  f.settings = plain;
  Utils::FoundationSettings::Install(plain);
  // Released before logging and Init, so that neither runs with the facade locked.
  lock.unlock();
  Logger::Log(ELogColor::GREEN,
              "you did not initialized the Settings for application. Used the default configuration!");
  plain->Init();
  return plain;
}

// Only swaps the object in, here and in the foundation layer; Init is not called on it, so that is
// left to the caller.
void OrvaneMain::InstallSetting(std::shared_ptr<Core::IAppSettings> settings) {
  InstallSocketHost();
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
  if (f.socket == nullptr) {
    InstallSocketHost();
    f.socket = &Core::Network::Socket::SocketHandler::Instance();
    // Runs when the pointer is first filled, and again on the first call after ResetFacade has
    // cleared it.
    Core::Flow::SceneHandler::RegisterSceneReceiver(*f.socket);
  }
  return *f.socket;
}

// The reference outlives ResetFacade, but listeners added through an old one are not on the
// dispatcher that later calls return.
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

// The game logic accessors take no lock, so their callers must stay on one thread.
std::shared_ptr<Core::IGameplay> OrvaneMain::GameLogic() { return TheFacade().gameLogic; }
void OrvaneMain::SetGameLogic(std::shared_ptr<Core::IGameplay> logic) { TheFacade().gameLogic = std::move(logic); }
std::shared_ptr<Core::IGameplay> OrvaneMain::MiniGameLogic() { return TheFacade().miniGameLogic; }
void OrvaneMain::SetMiniGameLogic(std::shared_ptr<Core::IGameplay> logic) {
  TheFacade().miniGameLogic = std::move(logic);
}

std::shared_ptr<Core::Model::DataRoomInfo> OrvaneMain::RoomInfo() const {
  return Core::RoomHandler::Instance().Current();
}

// Holds the loader only to keep it alive, until another replaces it or ResetFacade lets it go.
void OrvaneMain::KeepLoader(std::shared_ptr<void> loader) { TheFacade().loader = std::move(loader); }

// Returns the facade to its unused state: the next accessor call builds a fresh object, and
// Setting falls back to the defaults unless new settings are installed first. The socket host
// stays installed because it looks up the settings at each call.
void OrvaneMain::ResetFacade() {
  Facade& f = TheFacade();
  std::lock_guard lock(f.mutex);
  if (f.settings) f.retired.push_back(f.settings);
  f.settings.reset();
  f.socket = nullptr;
  // Ownership moves into a typed shared_ptr first, which remembers how to destroy the dispatcher
  // after it is stored as a void pointer.
  if (f.dispatcher) f.retired.push_back(std::shared_ptr<Core::Manager::EventDispatcher>(std::move(f.dispatcher)));
  if (f.clientDispatcher)
    f.retired.push_back(std::shared_ptr<Core::Manager::ClientDispatcher>(std::move(f.clientDispatcher)));
  // Game logic and loader are released, not retired, so they are destroyed here unless someone
  // else still holds them.
  f.gameLogic.reset();
  f.miniGameLogic.reset();
  f.loader.reset();
  ResetSingleton();
}

}  // namespace Orvane
