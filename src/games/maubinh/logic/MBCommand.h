#pragma once

#include <string_view>

namespace Orvane::MB::Utils {

// The command codes of the Mau Binh table. The same text means different
// things in the two directions: towards the server "6a" is a finished
// arrangement, from it a deal; "6c" is an announcement towards the server
// and a finished arrangement from it.
struct MBCommand {
  struct ClientToServer {
    static constexpr std::string_view MB_DONE_COMMAND = "6a";
    static constexpr std::string_view MB_UNDONE_COMMAND = "6b";
    static constexpr std::string_view MB_ANNOUNCE_COMMAND = "6c";
    static constexpr std::string_view USER_READY = "ry";
    static constexpr std::string_view USER_CANCEL_READY = "uy";
  };
  struct ServerToClient {
    static constexpr std::string_view MB_ROOMSTATE_COMMAND = "60";
    static constexpr std::string_view MB_DEALCARDS_COMMAND = "6a";
    static constexpr std::string_view MB_UNDONE_COMMAND = "6b";
    static constexpr std::string_view MB_DONE_COMMAND = "6c";
    static constexpr std::string_view MB_RESULT_COMMAND = "6d";
    static constexpr std::string_view MB_END_COMMAND = "6e";
    static constexpr std::string_view MB_RESTART_COMMAND = "6f";
  };
  // Every Mau Binh payload of its own sits under the empty key; the shared
  // seat messages sit under "m".
  static constexpr std::string_view PAYLOAD_KEY = "";
};

}  // namespace Orvane::MB::Utils
