/*
 * Turns requests and parameter objects into log text. DescribeRequest picks the wording by request
 * type and sends parameters through Dump, which asks MaskedKeys what to hide for that command.
 */
#include "network/socket/SocketLog.h"

#include <variant>

namespace Orvane::Core::Network::Socket::SocketLog {

// Matches the command exactly: "jr" gives 7, 6, o, n and p, an unlisted command just the first
// four. A command with a new secret key needs a line here, or that key is not masked.
std::vector<std::string> MaskedKeys(std::string_view command) {
  std::vector<std::string> keys{"7", "6", "o", "n"};
  if (command == "jr") keys.push_back("p");
  if (command == "+c") keys.insert(keys.end(), {"c", "s"});
  if (command == "iapA" || command == "iapG") keys.insert(keys.end(), {"r", "s"});
  return keys;
}

std::string Dump(const Realtime::KvObject& params, std::string_view command) {
  return params.Dump({.maskedKeys = MaskedKeys(command)});
}

std::string DescribeRequest(const Realtime::Request& request) {
  return std::visit(
      [](const auto& r) -> std::string {
        using T = std::decay_t<decltype(r)>;
        if constexpr (std::is_same_v<T, Realtime::LoginRequest>) {
          return "Sending request: login " + r.userName + "\n" + Dump(r.params, "");
        } else if constexpr (std::is_same_v<T, Realtime::LogoutRequest>) {
          return "Sending request: logout";
        } else {
          std::string room = r.roomId ? " room " + std::to_string(*r.roomId) : std::string();
          return "Sending request: " + r.cmd + room + "\n" + Dump(r.params, r.cmd);
        }
      },
      request);
}

}  // namespace Orvane::Core::Network::Socket::SocketLog
