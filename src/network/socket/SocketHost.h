#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Event.h"
#include "foundation/util/NetworkDataType.h"
#include "platform/realtime/ClientSettings.h"

namespace Orvane::Core::Model {
class DataClientDetails;
}

namespace Orvane::Core::Network::Socket {

class ISocket;

// Where the next connection goes.
struct SocketEndpoint {
  std::string host;
  int port = 0;
  // The web port on the same host, where the connection tunnels over HTTP
  // on mobile data; 0: none, and it goes directly over TCP.
  int webPort = 0;
  std::string zone;
  Realtime::TlsOptions tls;
};

// What the socket layer needs of the application it runs in. The
// application installs one at start-up (SocketHost::Install); the socket
// layer never reaches above itself otherwise. Main thread, except IsDebug.
class ISocketHost {
 public:
  using NetworkChange = Engine::Event<Utils::ENetworkDataType, Utils::ENetworkDataType>;

  virtual ~ISocketHost() = default;
  // Debug output of every request and event.
  virtual bool IsDebug() const = 0;
  virtual Utils::ENetworkDataType NetworkType() const = 0;
  virtual NetworkChange& OnNetworkChange() = 0;
  virtual void QueueOnMainThread(std::function<void()> work) = 0;
  // Null when the application has none yet.
  virtual std::shared_ptr<Model::DataClientDetails> ClientDetails() const = 0;
  // The room last joined; none before the first join.
  virtual std::optional<std::int32_t> CurrentRoomId() const = 0;
  virtual SocketEndpoint Endpoint() const = 0;
  // Run on every fixed-update tick: the socket sets its event drain here.
  virtual void SetFrameAction(std::function<void()> action) = 0;
  // The socket the application now uses (the handler's).
  virtual void PublishSocket(std::shared_ptr<ISocket> socket) = 0;
};

// The installed host. Before one is installed, a host that is never in
// debug, has no network, no details, no room and no endpoint, and runs
// queued work at once; it logs once that it stands in.
class SocketHost {
 public:
  static ISocketHost& Get();
  // Not owned; it outlives every socket. Null reinstates the stand-in.
  static void Install(ISocketHost* host);
};

}  // namespace Orvane::Core::Network::Socket
