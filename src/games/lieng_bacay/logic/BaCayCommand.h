#pragma once

#include <cstdint>
#include <string_view>

namespace Orvane::BaCay::Utils {

// The command codes of the Ba Cay table. The same code means different
// things in the two directions: "3a" from the server starts a game (the
// client does not read it) but asks to reveal all cards when sent; "3c" is a
// stake placed but the reveal of one card; "3b" the start of betting but a
// stake.
struct BaCayCommand {
  struct ServerToClient {
    static constexpr std::string_view BaCay_RoomState = "30";
    static constexpr std::string_view BaCay_StartGame = "3a";
    static constexpr std::string_view BaCay_StartBet = "3b";
    static constexpr std::string_view BaCay_UserBet = "3c";
    static constexpr std::string_view BaCay_SelectMater = "3f";
    static constexpr std::string_view BaCay_NewMater = "3d";
    static constexpr std::string_view BaCay_DealCard = "3e";
    static constexpr std::string_view BaCay_RevealAllCard = "3g";
    static constexpr std::string_view BaCay_RevealOneCard = "3j";
    static constexpr std::string_view BaCay_Finish = "3h";
    static constexpr std::string_view BaCay_RestartGame = "3i";
    static constexpr std::string_view BaCay_InviteBoder = "3k";
    static constexpr std::string_view BaCay_ReplyBoder = "3l";
    static constexpr std::string_view BaCay_Chicken = "3p";
  };
  struct ClientToServer {
    static constexpr std::string_view BaCay_SendRevealAll = "3a";
    static constexpr std::string_view BaCay_SendRevealOne = "3c";
    static constexpr std::string_view BaCay_SendBet = "3b";
    static constexpr std::string_view BaCay_SendInviteBoder = "3k";
    static constexpr std::string_view BaCay_ReplyBoder = "3l";
    static constexpr std::string_view BaCay_SendBetChicken = "3m";
  };
  // Request parameter keys.
  static constexpr std::string_view CARDS_KEY = "c";
  static constexpr std::string_view GOLD_KEY = "$";
  static constexpr std::string_view INDEX_KEY = "i";
  static constexpr std::string_view ACCEPT_KEY = "a";
  // The key of the one-byte payloads ("3b" seconds, "3p" seat).
  static constexpr std::string_view BYTE_KEY = "";
};

// The server's table states in a room state (no member 2).
enum class BaCayRoomState : std::uint8_t { STARTING = 0, WAITING = 1, PLAYING = 3, ENDED = 4, RESTARTING = 5 };

}  // namespace Orvane::BaCay::Utils
