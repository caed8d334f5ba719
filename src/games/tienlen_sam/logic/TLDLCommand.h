#pragma once

#include <string_view>

namespace Orvane::TLDL::Utils {

// The command codes of the Tien Len table (TLMN and TLDL alike).
struct TLDLCommand {
  struct ClientToServer {
    static constexpr std::string_view USER_GIVE_UP_COMMAND = "gu";
    static constexpr std::string_view USER_THROW_CARD_COMMAND = "tc";
  };
  struct ServerToClient {
    static constexpr std::string_view ROOM_STATE_COMMAND = "0";
    static constexpr std::string_view TL_DEAL_CARDS_CMD = "0d";
    static constexpr std::string_view TL_FINISHED_CMD = "0f";
    static constexpr std::string_view TL_GAVE_UP_CMD = "0g";
    static constexpr std::string_view TL_RESTART = "2";
    static constexpr std::string_view TL_THROWN_CARDS_CMD = "0t";
  };
  // The key of the cards of a throw request.
  static constexpr std::string_view THROW_CARDS_KEY = "c";
};

}  // namespace Orvane::TLDL::Utils
