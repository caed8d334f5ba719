/*
 * Provides settings that work without the engine: server endpoints, log output to the console, the
 * game socket, and saving on pause and quit. Init fills the endpoints, builds the socket and calls
 * AfterInit; from then on OnUpdate runs whatever update action is installed. The last game server
 * given to ChangeRealtimeServer is shared by all instances under a mutex, so an object initialised
 * later starts from that host.
 */
#include "core/app/DefaultSetting.h"

#include <chrono>
#include <cstdio>
#include <random>

#include "core/app/AppSession.h"
#include "core/app/OrvaneMain.h"
#include "foundation/logging/Logger.h"
#include "foundation/storage/CacheHandler.h"
#include "foundation/threading/SimpleThread.h"
#include "network/model/MetaRecords.h"
#include "network/socket/SocketHandler.h"

namespace Orvane::Core {

namespace {

struct ClassWide {
  std::mutex mutex;
  std::string socketServer;
  int socketPort = 0;
};
// Allocated once and never freed, so the mutex stays usable by code that runs during static
// destruction.
ClassWide& Shared() {
  static auto* shared = new ClassWide;
  return *shared;
}

// How long quitting waits for the cache file to be written.
constexpr std::chrono::milliseconds kQuitSaveWait{2000};

}  // namespace

DefaultSetting::DefaultSetting(Utils::FoundationConfig config) : config_(std::move(config)) {}
DefaultSetting::~DefaultSetting() = default;

std::string DefaultSetting::socketServer() {
  std::lock_guard lock(Shared().mutex);
  return Shared().socketServer;
}
int DefaultSetting::socketPort() {
  std::lock_guard lock(Shared().mutex);
  return Shared().socketPort;
}

void DefaultSetting::ActionPrintLog(Utils::Loggers::ELogType type, std::string_view message) {
  if (!IsDebug()) return;
  const std::string line = Utils::PlainSettings::PlainLine(type, message);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

Utils::Threading::IThread& DefaultSetting::Threading() { return Utils::Threading::SimpleThread::Instance(); }

std::string DefaultSetting::PathCache() const {
  static const Utils::PlainSettings plain;
  return plain.PathCache();
}

std::string DefaultSetting::PathAssets() const {
  static const Utils::PlainSettings plain;
  return plain.PathAssets();
}

std::shared_ptr<Model::DataClientDetails> DefaultSetting::ClientDetails() {
  return std::make_shared<Model::DataClientDetails>();
}

std::string DefaultSetting::UniqueDeviceIdentification() {
  std::random_device random;
  // Each digit is drawn from 0 to 15. Dashes go in before digits 8, 12, 16 and 20, which groups
  // the 32 digits as 8-4-4-4-12, 36 characters in total.
  std::uniform_int_distribution<int> hex(0, 15);
  std::string id;
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
    id += "0123456789abcdef"[hex(random)];
  }
  return id;
}

void DefaultSetting::ChangeRealtimeServer(const std::string& serverHost, int port) {
  {
    std::lock_guard lock(Shared().mutex);
    Shared().socketServer = serverHost;
    Shared().socketPort = port;
  }
  // A new object replaces the old one, so whoever still holds the earlier server mode keeps
  // reading the earlier address.
  server = std::make_shared<ServerMode>(serverHost, port);
}

void DefaultSetting::Init() {
  platform_ = EPlatform::Editor;
  env_ = ServerEnvironment::Dev;
  server = std::make_shared<ServerMode>(socketServer());
  serverBundle = std::make_shared<WebServerMode>("");
  serverWebHttp = std::make_shared<WebServerMode>("");
  InitSocket();
  AfterInit();
}

void DefaultSetting::InitSocket() {
  // The client factory is read here, so a factory set later takes effect only when Reset builds
  // another socket.
  auto socket = std::make_shared<Network::Socket::RealtimeSocket>(clientFactory_);
  auto& handler = Network::Socket::SocketHandler::Instance();
  handler.Init(socket);
  handler.InitSocket();
}

void DefaultSetting::OnUpdate() {
  // The action is empty until one is installed, and calling an empty std::function throws.
  if (actionUpdate_) {
    // A copy: the action may replace itself (a new connection).
    Action action = actionUpdate_;
    action();
  }
}

void DefaultSetting::SaveCache() {
  // The hooks and the session go first because they fill the cache that SaveFile then writes.
  AppLifecycle::RunBeforeSave();
  AppSession::Instance().SaveSession();
  Utils::CacheHandler::Instance().SaveFile();
}

void DefaultSetting::OnApplicationPause(bool pauseStatus) {
  Logger::LogWarning(std::string("OnApplicationPause: ") + (pauseStatus ? "True" : "False"));
  if (pauseStatus) SaveCache();
}

void DefaultSetting::OnApplicationQuit() {
  Logger::LogWarning("OnApplicationQuit");
  SaveCache();
  // The process ends after this: wait, bounded, for the file to be written.
  if (!Utils::CacheHandler::Instance().WaitForPendingWork(kQuitSaveWait))
    Logger::LogWarning("The cache file was still being written at quit");
  // Disconnecting comes after the wait, so a slow write can delay it by up to two seconds; a
  // timeout is logged and quitting goes on.
  OrvaneMain::Socket().Disconnect();
}

}  // namespace Orvane::Core
