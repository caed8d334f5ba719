/*
 * Names the command codes of the Xoc Dia table for both directions. The request builders of
 * XocdiaRequestPool send the client codes, and XocDiaGameplay::ProcessEvents matches incoming
 * commands against the server codes. The codes are compile-time string views, so they can stand in
 * a constexpr route table; a caller that needs a std::string makes its own copy.
 */
#pragma once

#include <string_view>

namespace Orvane::Xocdia::Utils {

// The command codes of the Xoc Dia table. The two directions are separate
// code spaces: "5a" from the client is a bet, from the server a game start.
struct XocDiaCommand {
  // A name found in both structs can have a different code in each: BET_RESET_XOCDIA is "5b" here
  // and "5e" from the server. Pick the struct by direction, not by name.
  struct ClientToServer {
    static constexpr std::string_view BET_XOCDIA = "5a";
    static constexpr std::string_view BET_RESET_XOCDIA = "5b";
    static constexpr std::string_view BET_X2_XOCDIA = "5c";
    static constexpr std::string_view BET_PREVIOUS_XOCDIA = "5d";
    static constexpr std::string_view THEBANK_SELL_ODD_XOCDIA = "5e";
    static constexpr std::string_view THEBANK_SELL_EVEN_XOCDIA = "5f";
    static constexpr std::string_view THEBANK_GATHERALL_XOCDIA = "5g";
    static constexpr std::string_view REQUEST_THEBANK_XOCDIA = "5h";
    // Same code in both directions, as is BET_PREVIOUS_XOCDIA with "5d"; the other shared names
    // differ.
    static constexpr std::string_view SITDOWN_XOCDIA = "sd";
    static constexpr std::string_view INVITE_BIENGIOI_ODD_XOCDIA = "5i";
    static constexpr std::string_view INVITE_BIENGIOI_EVEN_XOCDIA = "5j";
    static constexpr std::string_view ACCEPT_BIENGIOI_XOCDIA = "5k";
    static constexpr std::string_view REFUSE_BIENGIOI_XOCDIA = "5l";
    static constexpr std::string_view GET_VIEWER_XOCDIA = "5m";
    static constexpr std::string_view OE_MASTER_CANCEL = "5n";
  };
  // Codes must stay distinct within this struct: the route search stops at the first match, so a
  // duplicate would hide the later route. They are not listed in code order, so check the whole
  // list before adding one.
  struct ServerToClient {
    static constexpr std::string_view ROOMSTATE_XOCDIA = "50";
    static constexpr std::string_view GAMESTART_XOCDIA = "5a";
    static constexpr std::string_view BETSTART_XOCDIA = "5b";
    static constexpr std::string_view BET_XOCDIA = "5c";
    static constexpr std::string_view BET_PREVIOUS_XOCDIA = "5d";
    static constexpr std::string_view BET_RESET_XOCDIA = "5e";
    static constexpr std::string_view BET_X2_XOCDIA = "5f";
    static constexpr std::string_view UPDATE_XOCDIA = "5u";
    static constexpr std::string_view BET_STOP_XOCDIA = "5g";
    static constexpr std::string_view THEBANK_SELL_ODD_XOCDIA = "5h";
    static constexpr std::string_view THEBANK_SELL_EVEN_XOCDIA = "5i";
    static constexpr std::string_view RESULT_XOCDIA = "5j";
    static constexpr std::string_view OE_BALANCE_XOCDIA = "5x";
    static constexpr std::string_view SITDOWN_XOCDIA = "sd";
    static constexpr std::string_view RESTART_XOCDIA = "5k";
    static constexpr std::string_view ENDGAME_XOCDIA = "5l";
    static constexpr std::string_view ASK_THEBANK_XOCDIA = "5m";
    static constexpr std::string_view INVITE_BIENGIOI_XOCDIA = "5n";
    static constexpr std::string_view REPLY_BIENGIOI_XOCDIA = "5o";
    static constexpr std::string_view VIEWERS_XOCDIA = "5p";
    static constexpr std::string_view NO_THEBANK_XOCDIA = "5t";
    static constexpr std::string_view THEBANK_CANCEL_XOCDIA = "5s";
    static constexpr std::string_view THEBANK_NEW_XOCDIA = "5q";
    static constexpr std::string_view THEBANK_REQUEST_XOCDIA = "5r";
    static constexpr std::string_view THEBANK_ALLIN_XOCDIA = "5v";
  };
  // Every request and push carries its one value under the empty key.
  static constexpr std::string_view VALUE_KEY = "";
};

}  // namespace Orvane::Xocdia::Utils
