#pragma once

#include <string_view>

namespace Orvane::Phom::Utils {

// The command codes of the Phom table. The same text means different things
// in the two directions ("1a" is a draw request towards the server and a deal
// from it); the direction decides.
struct PhomCommand {
  struct ClientToServer {
    static constexpr std::string_view PHOM_PICK_CARD_CMD = "1a";
    static constexpr std::string_view PHOM_THROW_CARD_CMD = "1b";
    static constexpr std::string_view PHOM_TAKE_CARD_CMD = "1c";
    static constexpr std::string_view PHOM_REVEAL_PHOM_CMD = "1d";
    static constexpr std::string_view PHOM_SEND_CARDS_CMD = "1e";
  };
  struct ServerToClient {
    static constexpr std::string_view PH_ROOM_STATE_CMD = "10";
    static constexpr std::string_view PH_DEAL_CARDS = "1a";
    static constexpr std::string_view PH_PICK_CARD = "1d";
    static constexpr std::string_view PH_THROW_CARD = "1e";
    static constexpr std::string_view PH_TAKE_CARD = "1g";
    static constexpr std::string_view PH_REVEAL_PHOMS = "1i";
    static constexpr std::string_view PH_SEND_CARDS = "1j";
    static constexpr std::string_view PH_FINISHED = "1k";
    static constexpr std::string_view PH_RESTART = "1l";
  };
  // The key of the cards of every card request.
  static constexpr std::string_view CARDS_KEY = "c";
};

}  // namespace Orvane::Phom::Utils
