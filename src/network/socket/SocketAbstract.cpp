/*
 * Implements what the sockets share: each event goes to the listeners and then to the add-ons,
 * which are begun on connect and ended on disconnect.
 */
#include <algorithm>

#include "network/socket/ISocket.h"

namespace Orvane::Core::Network::Socket {

void SocketAbstract::InitSocket() {
  for (auto& addOn : listAddOn) addOn->InitSocket(*this);
}

Engine::ListenerToken SocketAbstract::AddListener(SocketListener listener) {
  return onResponse_.Add(std::move(listener));
}

void SocketAbstract::RemoveListener(Engine::ListenerToken& token) { onResponse_.Remove(token); }

void SocketAbstract::DispatchResponse(const std::string& type, const ISocketResponse& response) {
  onResponse_.Invoke(type, response);
  // The copied pointers also keep a removed add-on alive until the loop ends.
  const auto addOns = listAddOn;  // an add-on may remove itself
  for (auto& addOn : addOns) addOn->ProcessMessage(type, response);
}

void SocketAbstract::Connect() {
  // An add-on that already reports itself initialized is not begun again, so repeated connects are
  // fine.
  for (auto& addOn : listAddOn)
    if (!addOn->Initialized()) addOn->Begin();
}

void SocketAbstract::Disconnect() {
  for (auto& addOn : listAddOn)
    if (addOn->Initialized()) addOn->End();
}

void SocketAbstract::AddPlugin(std::shared_ptr<ISocketAddOn> addOn) {
  // Refusing duplicates means an add-on handles an event once.
  if (!addOn || std::find(listAddOn.begin(), listAddOn.end(), addOn) != listAddOn.end()) return;
  listAddOn.push_back(std::move(addOn));
}

void SocketAbstract::RemovePlugin(const std::shared_ptr<ISocketAddOn>& addOn) {
  std::erase(listAddOn, addOn);
}

}  // namespace Orvane::Core::Network::Socket
