#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "network/socket/SocketMessages.h"

namespace Orvane::Core::Network::Socket {

class ISocket;

// Listeners of every server event: the type name and the event.
using SocketListener = std::function<void(const std::string& eventType, const ISocketResponse& response)>;
using SocketEvent = Engine::Event<const std::string&, const ISocketResponse&>;

// An extension of the socket that sees every event after the listeners.
class ISocketAddOn {
 public:
  virtual ~ISocketAddOn() = default;
  virtual bool Initialized() const = 0;
  virtual void InitSocket(ISocket& socket) = 0;
  virtual void Begin() = 0;
  virtual void ProcessMessage(const std::string& type, const ISocketResponse& response) = 0;
  virtual void End() = 0;
};

// The application's side of the game connection: connect, disconnect, send
// one request, and listeners that receive every server event on the main
// thread.
class ISocket {
 public:
  virtual ~ISocket() = default;
  virtual SocketEvent& onResponse() = 0;
  virtual void InitSocket() = 0;
  // The token removes exactly this listener.
  virtual Engine::ListenerToken AddListener(SocketListener listener) = 0;
  virtual void RemoveListener(Engine::ListenerToken& token) = 0;
  virtual bool IsConnected() const = 0;
  virtual void Connect() = 0;
  virtual void Reconnect() = 0;
  virtual void Disconnect() = 0;
  virtual void Request(const ISocketRequest& request) = 0;
  virtual void Close() = 0;
  virtual void AddPlugin(std::shared_ptr<ISocketAddOn> addOn) = 0;
  virtual void RemovePlugin(const std::shared_ptr<ISocketAddOn>& addOn) = 0;
};

// What every socket shares: the listener list and the add-ons.
class SocketAbstract : public ISocket {
 public:
  SocketEvent& onResponse() override { return onResponse_; }
  void InitSocket() override;
  Engine::ListenerToken AddListener(SocketListener listener) override;
  void RemoveListener(Engine::ListenerToken& token) override;
  void Connect() override;
  void Disconnect() override;
  void AddPlugin(std::shared_ptr<ISocketAddOn> addOn) override;
  void RemovePlugin(const std::shared_ptr<ISocketAddOn>& addOn) override;

 protected:
  // The listeners in the order they were added, then every add-on.
  virtual void DispatchResponse(const std::string& type, const ISocketResponse& response);

  std::vector<std::shared_ptr<ISocketAddOn>> listAddOn;

 private:
  SocketEvent onResponse_;
};

}  // namespace Orvane::Core::Network::Socket
