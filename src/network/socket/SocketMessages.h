#pragma once

#include <string>
#include <utility>

#include "platform/realtime/Events.h"
#include "platform/realtime/KvObject.h"
#include "platform/realtime/Requests.h"

namespace Orvane::Core::Network::Socket {

using Realtime::KvObject;

// One outgoing request.
class ISocketRequest {
 public:
  virtual ~ISocketRequest() = default;
};

// A request of the game-server client: a login, the logout or an extension
// request (command, parameters, optional target room).
class ServerRequest final : public ISocketRequest {
 public:
  explicit ServerRequest(Realtime::Request request) : request_(std::move(request)) {}
  const Realtime::Request& Resquest() const { return request_; }

 private:
  Realtime::Request request_;
};

// One server event: its type name and its parameters.
class ISocketResponse {
 public:
  virtual ~ISocketResponse() = default;
  virtual const KvObject& Params() const = 0;
  virtual const std::string& Type() const = 0;
};

// Wraps one event of the client; both members read the event each time.
class ServerResponse final : public ISocketResponse {
 public:
  explicit ServerResponse(Realtime::Event event) : event_(std::move(event)) {}
  const KvObject& Params() const override { return event_.params; }
  const std::string& Type() const override { return event_.type; }

 private:
  Realtime::Event event_;
};

}  // namespace Orvane::Core::Network::Socket
