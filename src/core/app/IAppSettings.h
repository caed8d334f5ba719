#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/app/ServerMode.h"
#include "foundation/settings/FoundationSettings.h"
#include "foundation/threading/IThread.h"
#include "foundation/storage/IStorage.h"
#include "foundation/util/NetworkDataType.h"
#include "platform/realtime/ClientSettings.h"

namespace Orvane::Core::Model {
class DataClientDetails;
}
namespace Orvane::Core::Network::Socket {
class ISocket;
}

namespace Orvane::Core {

enum class EPlatform : std::int32_t { Editor = 0, iOS = 1, Android = 2, WebPlayer = 3 };
enum class ServerEnvironment : std::int32_t { Dev = 0, QA = 1, Production = 2 };

// The settings every layer reads its environment from (OrvaneMain::Setting):
// where the servers are, which zone, platform and client identity to report,
// the socket and its per-tick update action, threading, storage and the
// cache path, and what to do on every tick, on pause and at quit. The
// foundation services see the same object through IFoundationSettings.
//
// The endpoints, the socket and the update action are read and written on
// the main thread; logging and the foundation members from any thread.
class IAppSettings : public Utils::IFoundationSettings {
 public:
  using Action = std::function<void()>;

  virtual void SetIsDebug(bool value) = 0;
  virtual std::string ZoneName() const = 0;
  virtual void SetZoneName(std::string zone) = 0;
  virtual EPlatform Platform() const = 0;
  virtual void SetPlatform(EPlatform platform) = 0;
  virtual ServerEnvironment Environment() const = 0;
  virtual void SetEnvironment(ServerEnvironment environment) = 0;

  virtual std::shared_ptr<IServerMode> ServerModeHttp() const = 0;
  virtual void SetServerModeHttp(std::shared_ptr<IServerMode> mode) = 0;
  // The bundle server; nothing reads it.
  virtual std::shared_ptr<IServerMode> ServerModeBundle() const = 0;
  virtual void SetServerModeBundle(std::shared_ptr<IServerMode> mode) = 0;
  // The game server: its domain and port are the connection's host and port.
  virtual std::shared_ptr<IServerMode> ServerModeSocket() const = 0;
  virtual void SetServerModeSocket(std::shared_ptr<IServerMode> mode) = 0;
  // TLS of the game connection: on for real servers, off for the local row.
  virtual Realtime::TlsOptions SocketTls() const = 0;

  virtual std::shared_ptr<Network::Socket::ISocket> Socket() const = 0;
  virtual void SetSocket(std::shared_ptr<Network::Socket::ISocket> socket) = 0;
  // Run on every fixed-update tick; the socket sets it to its event drain.
  virtual Action ActionUpdate() const = 0;
  virtual void SetActionUpdate(Action action) = 0;

  virtual std::shared_ptr<Model::DataClientDetails> ClientDetails() = 0;
  virtual std::string UniqueDeviceIdentification() = 0;
  virtual Utils::Storage::IStorage* PlayerPref() = 0;
  virtual Utils::ENetworkDataType NetworkDataType() = 0;

  // The next connection goes to this host and port.
  virtual void ChangeRealtimeServer(const std::string& server, int port) = 0;

  // Default endpoints, the socket, the client identity.
  virtual void Init() = 0;
  virtual void OnApplicationPause(bool pauseStatus) = 0;
  virtual void OnApplicationQuit() = 0;
  virtual void OnUpdate() = 0;
  // Builds the socket again.
  virtual void Reset() = 0;
};

}  // namespace Orvane::Core
