#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "network/socket/ISocket.h"
#include "platform/realtime/Client.h"

namespace Orvane::Core::Network::Socket {

// The socket over the real-time game-server client.
//
// - Server events never arrive on a network thread: the client queues them
//   and the settings' update action (run on every fixed-update tick) drains
//   the queue on the main thread.
// - Every connection attempt made while not connected builds a fresh client
//   with its listeners. The client it replaces is closed silently, so no
//   stale connection lives on beside the new one. The socket's own listener
//   list survives every reconnect and disconnect.
// - Connection attempts are queued onto the main thread.
//
// Make it with std::make_shared: queued attempts hold it weakly.
class RealtimeSocket final : public SocketAbstract, public std::enable_shared_from_this<RealtimeSocket> {
 public:
  using ClientFactory = std::function<std::unique_ptr<Realtime::Client>()>;

  struct ConfigData {
    std::string host;
    int port = 0;
    std::string zone;
  };

  // The factory makes each client (tests give it a manual clock); none makes
  // one with its debug output on.
  explicit RealtimeSocket(ClientFactory factory = {});
  ~RealtimeSocket() override;

  void InitSocket() override;
  // Queues an attempt onto the main thread and returns at once.
  void Connect() override;
  void Reconnect() override;
  // No event of this connection reaches a listener afterwards.
  void Disconnect() override;
  bool IsConnected() const override;
  void Request(const ISocketRequest& request) override;
  void Close() override;

  Realtime::Client* Client() const { return client_.get(); }
  const ConfigData& configData() const { return configData_; }

 private:
  void ConnectNow();
  void DropClientListeners();
  void ListenerDelegate(const Realtime::Event& event);
  void OnDebugMessage(const Realtime::Event& event);

  ClientFactory factory_;
  std::unique_ptr<Realtime::Client> client_;
  ConfigData configData_;
  Engine::ListenerToken networkChange_;
};

}  // namespace Orvane::Core::Network::Socket
