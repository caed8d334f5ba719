#pragma once

#include <cstdint>
#include <string_view>

namespace Orvane::Lieng::Utils {

// The command codes of the Lieng table. The same text means different things
// in the two directions ("4a" is a raise towards the server and a deal from
// it); the direction decides.
struct LiengCommand {
  struct ClientToServer {
    static constexpr std::string_view LIENG_FOLD_COMMAND = "4c";
    static constexpr std::string_view LIENG_CALL_COMMAND = "4b";
    static constexpr std::string_view LIENG_RAISE_COMMAND = "4a";
  };
  struct ServerToClient {
    static constexpr std::string_view LIENG_ROOM_STATE_COMMAND = "40";
    static constexpr std::string_view LIENG_DEAL_CARDS_COMMAND = "4a";
    static constexpr std::string_view LIENG_RAISE_COMMAND = "4b";
    static constexpr std::string_view LIENG_CALL_COMMAND = "4c";
    static constexpr std::string_view LIENG_FOLD_COMMAND = "4d";
    static constexpr std::string_view LIENG_RESTART_COMMAND = "4z";
  };
  // The key of the raise amount.
  static constexpr std::string_view RAISE_KEY = "b";
};

// A seat's last betting action. A room state passes the server's number
// through (low eight bits), so a value outside these can reach the views.
enum class LiengAction : std::uint8_t { Raise = 1, Call = 2, Call_AllIn = 3, Fold = 4, Null = 5 };

// The server's table states (there is no state 2).
enum class LiengRoomState : std::uint8_t { STARTING = 0, WAITING = 1, PLAYING = 3, ENDED = 4, RESTARTING = 5 };

}  // namespace Orvane::Lieng::Utils
