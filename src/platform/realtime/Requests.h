#pragma once

// The requests a client sends: a login, a logout or an extension request.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "platform/realtime/KvObject.h"

namespace Orvane::Realtime {

struct LoginRequest {
  std::string userName;
  std::string password;
  // Empty: the zone the client connected with.
  std::string zone;
  KvObject params;
};

struct LogoutRequest {};

struct ExtensionRequest {
  std::string cmd;
  KvObject params;
  // The target room; none addresses the zone.
  std::optional<std::int32_t> roomId;
};

using Request = std::variant<LoginRequest, LogoutRequest, ExtensionRequest>;

}  // namespace Orvane::Realtime
