#pragma once

#include <string_view>

namespace Orvane::TaiXiu::Utils {

// The Tai Xiu command codes. The same letter means different things in the
// two directions ("j" asks to join and answers with the full state).
struct TaiXiuCommand {
  struct ClientToServer {
    static constexpr std::string_view JOIN_TAIXIU = "j";
    static constexpr std::string_view LEAVE_TAIXIU = "l";
    static constexpr std::string_view BET_TAI = "t";
    static constexpr std::string_view BET_XIU = "x";
    static constexpr std::string_view LOGS_TAIXIU = "o";
    static constexpr std::string_view SOI_CAU = "s";
  };
  struct ServerToClient {
    static constexpr std::string_view JOIN_TAIXIU = "j";
    static constexpr std::string_view BET_TAIXIU = "b";
    static constexpr std::string_view UPDATE_TAIXIU = "u";
    static constexpr std::string_view FINISH_TAIXIU = "f";
    static constexpr std::string_view NEWGAME_TAIXIU = "n";
    static constexpr std::string_view LOGS_TAIXIU = "o";
    static constexpr std::string_view SOI_CAU = "s";
  };
  // Every Tai Xiu payload, both ways, lies under the empty key.
  static constexpr std::string_view PAYLOAD_KEY = "";
};

}  // namespace Orvane::TaiXiu::Utils
