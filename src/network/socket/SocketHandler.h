#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/util/BaseSingleton.h"
#include "network/socket/ISocket.h"

namespace Orvane::Core::Network::Socket {

// The single road to the game server: everything sends through it, and
// every server event leaves the socket through it to the scene receiver
// (its first listener) and then to the common handler (the second). Lives
// for the whole run; the application reaches it through its facade. Main
// thread.
class SocketHandler final : public BaseSingleton<SocketHandler> {
 public:
  // Stores the socket, publishes it to the host and becomes its first
  // listener.
  void Init(std::shared_ptr<ISocket> yourSocket);
  void InitSocket();

  void Request(const ISocketRequest& request);
  // None: nothing to send (the builder said why).
  void Request(const std::optional<ServerRequest>& request);
  void Connect();
  void Disconnect();
  void Reconnect();
  void Close();
  bool IsConnected() const;

  Engine::ListenerToken AddListener(SocketListener listener);
  void RemoveListener(Engine::ListenerToken& token);
  void AddPlugin(std::shared_ptr<ISocketAddOn> addOn);
  void RemovePlugin(const std::shared_ptr<ISocketAddOn>& addOn);

  // Where every server event goes first: the application's current scene
  // registers here. Without a receiver an event only reaches the later
  // listeners.
  void SetSceneReceiver(SocketListener receiver) { sceneReceiver_ = std::move(receiver); }
  void OnResponse(const std::string& eventType, const ISocketResponse& response);

  const std::shared_ptr<ISocket>& GetSocket() const { return socket_; }
  // Closes and lets go of the socket (the end of a run).
  void Release();

 protected:
  void Init() override {}

 private:
  friend BaseSingleton<SocketHandler>;
  SocketHandler() = default;
  std::shared_ptr<ISocket> socket_;
  Engine::ListenerToken onResponse_;
  SocketListener sceneReceiver_;
};

}  // namespace Orvane::Core::Network::Socket
