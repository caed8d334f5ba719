#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "core/app/IAppSettings.h"
#include "network/socket/RealtimeSocket.h"

namespace Orvane::Core {

// The plain settings, usable without the engine: default endpoints, the
// socket, printing to the standard output. The engine settings
// (AppSetting::CurrentSetting) derive from it.
class DefaultSetting : public IAppSettings {
 public:
  explicit DefaultSetting(Utils::FoundationConfig config = {});
  ~DefaultSetting() override;

  // Class-wide: the last game server given to ChangeRealtimeServer.
  static std::string socketServer();
  static int socketPort();

  // How the socket makes its clients (tests give them a manual clock); set
  // before Init.
  void SetClientFactory(Network::Socket::RealtimeSocket::ClientFactory factory) { clientFactory_ = std::move(factory); }

  // --- IFoundationSettings
  bool UseEngine() const override { return false; }
  bool IsDebug() const override { return isDebug_.load(std::memory_order_relaxed); }
  void ActionPrintLog(Utils::Loggers::ELogType type, std::string_view message) override;
  Utils::Threading::IThread& Threading() override;
  std::string PathCache() const override;
  std::string PathAssets() const override;
  std::string HttpUrl() const override { return config_.httpUrl; }
  std::string SocialPictureHost() const override { return config_.socialPictureHost; }
  std::string CipherPassPhrase() const override { return config_.cipherPassPhrase; }
  std::string LoginScramblerKeyText() const override { return config_.loginScramblerKeyText; }

  // --- IAppSettings
  void SetIsDebug(bool value) override { isDebug_.store(value, std::memory_order_relaxed); }
  std::string ZoneName() const override { return zoneName_; }
  void SetZoneName(std::string zone) override { zoneName_ = std::move(zone); }
  EPlatform Platform() const override { return platform_; }
  void SetPlatform(EPlatform platform) override { platform_ = platform; }
  ServerEnvironment Environment() const override { return env_; }
  void SetEnvironment(ServerEnvironment environment) override { env_ = environment; }
  std::shared_ptr<IServerMode> ServerModeHttp() const override { return serverWebHttp; }
  void SetServerModeHttp(std::shared_ptr<IServerMode> mode) override { serverWebHttp = std::move(mode); }
  std::shared_ptr<IServerMode> ServerModeBundle() const override { return serverBundle; }
  void SetServerModeBundle(std::shared_ptr<IServerMode> mode) override { serverBundle = std::move(mode); }
  std::shared_ptr<IServerMode> ServerModeSocket() const override { return server; }
  void SetServerModeSocket(std::shared_ptr<IServerMode> mode) override { server = std::move(mode); }
  // On: real servers are reached over TLS.
  Realtime::TlsOptions SocketTls() const override { return {}; }
  std::shared_ptr<Network::Socket::ISocket> Socket() const override { return socket_; }
  void SetSocket(std::shared_ptr<Network::Socket::ISocket> socket) override { socket_ = std::move(socket); }
  Action ActionUpdate() const override { return actionUpdate_; }
  void SetActionUpdate(Action action) override { actionUpdate_ = std::move(action); }
  // A new record with its defaults at every read.
  std::shared_ptr<Model::DataClientDetails> ClientDetails() override;
  // A new random id at every read.
  std::string UniqueDeviceIdentification() override;
  Utils::Storage::IStorage* PlayerPref() override { return nullptr; }
  Utils::ENetworkDataType NetworkDataType() override { return Utils::ENetworkDataType::Cable; }

  void ChangeRealtimeServer(const std::string& serverHost, int port) override;
  void Init() override;
  void OnApplicationPause(bool pauseStatus) override;
  void OnApplicationQuit() override;
  void OnUpdate() override;
  void Reset() override { InitSocket(); }

 protected:
  virtual void AfterInit() {}
  // A new socket, handed to the socket handler.
  void InitSocket();
  // The download index, the saved session, then the cache file (written on
  // the cache's worker; refused until a load of the cache has finished, so
  // an unloaded cache never overwrites the stored one).
  void SaveCache();

  std::shared_ptr<IServerMode> server;
  std::shared_ptr<IServerMode> serverWebHttp;
  std::shared_ptr<IServerMode> serverBundle;

 private:
  const Utils::FoundationConfig config_;
  std::atomic<bool> isDebug_{true};
  EPlatform platform_ = EPlatform::Editor;
  ServerEnvironment env_ = ServerEnvironment::Dev;
  std::string zoneName_ = "1w";
  Action actionUpdate_;
  std::shared_ptr<Network::Socket::ISocket> socket_;
  Network::Socket::RealtimeSocket::ClientFactory clientFactory_;
};

}  // namespace Orvane::Core
