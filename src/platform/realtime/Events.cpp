/*
 * Supplies the event type constants as one shared list of strings, and the names that log events
 * use as their type.
 */
#include "platform/realtime/Events.h"

namespace Orvane::Realtime {

const std::vector<std::string>& EventType::All() {
  // Built on the first call, thread-safely; a new event type constant must be added here by hand
  // too.
  static const std::vector<std::string> all = {
      std::string(Handshake),        std::string(Connection), std::string(ConnectionLost),
      std::string(ConnectionRetry),  std::string(ConnectionResume), std::string(Login),
      std::string(LoginError),       std::string(Logout),     std::string(ExtensionResponse),
  };
  return all;
}

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "DEBUG";
    case LogLevel::Info: return "INFO";
    case LogLevel::Warning: return "WARN";
    case LogLevel::Error: return "ERROR";
  }
  return "?";
}

}  // namespace Orvane::Realtime
