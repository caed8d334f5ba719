#pragma once

// What the client delivers to its listeners: an event type name and a
// parameter object.
//
//   "handshake"          {}                       the server answered the handshake
//   "connection"         {"success": bool, "errorMessage": text when false}
//   "connectionLost"     {"reason": text}         "idle", "kick", ... from the server;
//                                                 "unknown" for a lost transport once
//                                                 the reconnection window is over
//   "connectionRetry"    {}                       transport lost; resuming within the window
//   "connectionResume"   {}                       resumed: the session goes on
//   "login"              {"user": text, "id": int, "zone": text, "data": object}
//   "loginError"         {"errorMessage": text, "errorCode": int}
//   "logout"             {"zone": text}
//   "extensionResponse"  {"cmd": text, "params": object, "room": int (only when set)}
//
// Log events carry {"message": text}; their type is the level's name.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/realtime/KvObject.h"

namespace Orvane::Realtime {

namespace EventType {
inline constexpr std::string_view Handshake = "handshake";
inline constexpr std::string_view Connection = "connection";
inline constexpr std::string_view ConnectionLost = "connectionLost";
inline constexpr std::string_view ConnectionRetry = "connectionRetry";
inline constexpr std::string_view ConnectionResume = "connectionResume";
inline constexpr std::string_view Login = "login";
inline constexpr std::string_view LoginError = "loginError";
inline constexpr std::string_view Logout = "logout";
inline constexpr std::string_view ExtensionResponse = "extensionResponse";

// Every event type above, in that order.
const std::vector<std::string>& All();
}  // namespace EventType

// Connection-lost reasons the client itself gives.
namespace LostReason {
inline constexpr std::string_view Unknown = "unknown";
inline constexpr std::string_view Idle = "idle";
}  // namespace LostReason

struct Event {
  std::string type;
  KvObject params;
};

enum class LogLevel : std::uint8_t { Debug, Info, Warning, Error };

inline constexpr std::array<LogLevel, 4> kAllLogLevels = {LogLevel::Debug, LogLevel::Info, LogLevel::Warning,
                                                          LogLevel::Error};

// "DEBUG", "INFO", "WARN", "ERROR": the type of a log event.
std::string_view LogLevelName(LogLevel level);

}  // namespace Orvane::Realtime
