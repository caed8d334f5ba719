#pragma once

#include <string_view>

namespace Orvane::Sam::Utils {

// The command codes of the Sam table. The same code means different things
// in the two directions: "2a" is the pass request but the deal message, "2b"
// the play request but the announcement, "2c" the announce request but the
// end of the announcement phase.
struct SamCommand {
  struct ClientToServer {
    static constexpr std::string_view SAM_GIVE_UP_CMD = "2a";
    static constexpr std::string_view SAM_THROW_CARD_CMD = "2b";
    static constexpr std::string_view SAM_ANOUNCE_SAM_CMD = "2c";
    static constexpr std::string_view SAM_CANCEL_ANOUNCE_SAM_CMD = "2d";
  };
  struct ServerToClient {
    static constexpr std::string_view SAM_ROOM_STATE_CMD = "20";
    static constexpr std::string_view SAM_DEAL_CARDS = "2a";
    static constexpr std::string_view SAM_ANNOUNCE_CMD = "2b";
    static constexpr std::string_view SAM_NEXT_CMD = "2c";
    static constexpr std::string_view SAM_GIVEUP_CMD = "2e";
    static constexpr std::string_view SAM_THROWCARD_CMD = "2f";
    static constexpr std::string_view SAM_FINISHED_CMD = "2g";
    static constexpr std::string_view SAM_RESTART = "2h";
    static constexpr std::string_view SAM_CANCEL = "2i";
  };
  // The key of the cards of a throw request.
  static constexpr std::string_view THROW_CARDS_KEY = "c";
};

}  // namespace Orvane::Sam::Utils
