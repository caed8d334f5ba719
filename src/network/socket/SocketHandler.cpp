/*
 * Holds the current socket and forwards the application's calls to it, while the socket's events
 * come back through OnResponse to the scene receiver. Init has to come first: without a socket,
 * calls do nothing, and only a dropped request is logged.
 */
#include "network/socket/SocketHandler.h"

#include "foundation/logging/Logger.h"
#include "network/socket/SocketHost.h"

namespace Orvane::Core::Network::Socket {

void SocketHandler::Init(std::shared_ptr<ISocket> yourSocket) {
  // The token belongs to the old socket, so it is removed before socket_ changes. The old socket
  // is not disconnected here, as it is in Release.
  if (socket_) socket_->RemoveListener(onResponse_);
  socket_ = std::move(yourSocket);
  SocketHost::Get().PublishSocket(socket_);
  if (socket_) {
    onResponse_ = socket_->AddListener(
        [this](const std::string& type, const ISocketResponse& response) { OnResponse(type, response); });
  }
}

void SocketHandler::Release() {
  if (!socket_) return;
  // Removed before the disconnect, so no event raised by it reaches the scene receiver.
  socket_->RemoveListener(onResponse_);
  socket_->Disconnect();
  socket_.reset();
}

void SocketHandler::InitSocket() {
  if (socket_) socket_->InitSocket();
}

void SocketHandler::Request(const ISocketRequest& request) {
  if (socket_) {
    socket_->Request(request);
  } else {
    Logger::LogError("No socket: request dropped");
  }
}

void SocketHandler::Request(const std::optional<ServerRequest>& request) {
  // Dereferencing selects the ISocketRequest overload; passing the optional itself would call this
  // one again.
  if (request) Request(*request);
}

void SocketHandler::Connect() {
  if (socket_) socket_->Connect();
}
void SocketHandler::Disconnect() {
  if (socket_) socket_->Disconnect();
}
void SocketHandler::Reconnect() {
  if (socket_) socket_->Reconnect();
}
void SocketHandler::Close() {
  if (socket_) socket_->Close();
}
bool SocketHandler::IsConnected() const { return socket_ && socket_->IsConnected(); }

Engine::ListenerToken SocketHandler::AddListener(SocketListener listener) {
  // The listener is not kept for a later Init; the caller gets an empty token.
  if (!socket_) return {};
  return socket_->AddListener(std::move(listener));
}
void SocketHandler::RemoveListener(Engine::ListenerToken& token) {
  if (socket_) socket_->RemoveListener(token);
}
void SocketHandler::AddPlugin(std::shared_ptr<ISocketAddOn> addOn) {
  if (socket_) socket_->AddPlugin(std::move(addOn));
}
void SocketHandler::RemovePlugin(const std::shared_ptr<ISocketAddOn>& addOn) {
  if (socket_) socket_->RemovePlugin(addOn);
}

void SocketHandler::OnResponse(const std::string& eventType, const ISocketResponse& response) {
  // A copy: the receiver may register another one while it handles this.
  SocketListener receiver = sceneReceiver_;
  if (receiver) receiver(eventType, response);
}

}  // namespace Orvane::Core::Network::Socket
