/*
 * Keeps the command codes and parameter keys as lists of rows that are expanded more than once.
 * Here each row becomes a string constant in the namespace of its direction; in the source file
 * the same rows become the arrays behind the Table functions. A row added to a list therefore
 * shows up in both, and neither has to be edited by hand. The list macros stay defined after this
 * header, because the source file needs them again.
 */
#pragma once

#include <span>
#include <string_view>

// The vocabulary of the game server's extension requests and responses: the
// command codes in both directions and the parameter keys the framework
// shares. Each game keeps a command table of its own for its table play.
//
// Handlers compare the "cmd" text of a response with these codes exactly
// (case matters). Several names share one code ("bc", "th"), and a code can
// mean different things in the two directions ("3").

// X(name, code) rows, in table order.
#define ORVANE_CLIENT_TO_SERVER_CODES(X) \
  X(TAIXIU_JOIN, "j")                   \
  X(TAIXIU_LEAVE, "l")                  \
  X(TAIXIU_BET_TAI, "t")                \
  X(TAIXIU_BET_XIU, "x")                \
  X(TAIXIU_LOGS, "o")                   \
  X(TOPUP_CARD, "+c")                   \
  X(CANCEL_CASHOUT, "lrc")              \
  X(CASHOUT, "co")                      \
  X(JOIN_GAME_ROOM_COMMAND, "1")        \
  X(SELECT_GAME_COMMAND, "sg")          \
  X(UN_SELECT_GAME_COMMAND, "ug")       \
  X(TLMN_CREATE_ROOM_COMMAND, "cr")     \
  X(PHOM_CREATE_ROOM_COMMAND, "c2")     \
  X(BACAY_CREATE_ROOM_COMMAND, "c1")    \
  X(SAM_CREATE_ROOM_COMMAND, "c3")      \
  X(TLMNDL_CREATE_ROOM_COMMAND, "c4")   \
  X(JOIN_ROOM_COMMNAD, "jr")            \
  X(RELOAD_ROOM_COMMNAD, "f5")          \
  X(LEAVE_ROOM_COMMNAD, "lr")           \
  X(LEAVE_GAME_ROOM_COMMAND, "2")       \
  X(CONFIG_ROOM_COMMAND, "3")           \
  X(ADD_BUDDY_COMMAND, "ab")            \
  X(REMOVE_BUDDY_COMMAND, "rb")         \
  X(BUDDY_CHAT_COMMAND, "bc")           \
  X(CHAT_MESSAGE_COMMAND, "pm")         \
  X(PLAY_NOW, "pl")                     \
  X(CREATE_TABLE, "pls")                \
  X(LOBBY_USER, "gu")                   \
  X(INVI_LOBBY_USER, "iv")              \
  X(USER_READY, "ry")                   \
  X(USER_CANCEL_READY, "uy")            \
  X(USER_CONTINUE, "rd")                \
  X(SIT_DOWN, "sd")                     \
  X(JOIN_WITH_FRIEND, "jf")             \
  X(REQUEST_BUDDY_LIST, "bl")           \
  X(ADD_BUDDY_REQUEST, "ba")            \
  X(CONFIRM_BUDDY_REQUESST, "bc")       \
  X(REMOVE_BUDDY_REQUEST, "br")         \
  X(SEND_MESSAGE, "md")                 \
  X(READ_MESSAGE, "mn")                 \
  X(DELETE_MESSAGE, "me")               \
  X(CHANGE_PASS, "pp")                  \
  X(CHANGE_MOBILE, "pcm")               \
  X(DENIEL_ALL, "rgi")                  \
  X(KICK_USER, "kk")                    \
  X(COMMENT_MESSAGE, "cp")              \
  X(REQUEST_GOLD_LEADERBOAD, "-1")      \
  X(REQUEST_GAME_LEADERBOAD, "-2")      \
  X(REQUEST_TOPUP_HISTORY, "th")        \
  X(Z_FREECOIN_LIKE, "fcl")             \
  X(Z_FREECOIN_SHARE, "fcs")            \
  X(Z_FREECOIN_INVITE, "fci")           \
  X(Z_RATE_APP, "fcr")                  \
  X(TRANSFER_MONEY, "tg")               \
  X(JOIN_ARENA_LOBBY, "a1")             \
  X(JOIN_ARENA_GAME, "a2")              \
  X(LEAVE_ARENA_LOBBY, "a3")            \
  X(LEAVE_ARENA_GAME, "a4")             \
  X(GIFT_CODE, "gc")                    \
  X(JAR_HISTORIES, "jh")                \
  X(APPLE_CHARGE, "iapA")               \
  X(GOOGLE_CHARGE, "iapG")              \
  X(Z_FREECOIN_REWRD_VID, "frwdV")      \
  X(Z_FREECOIN_BANNER, "fbanner")

// A separate list, because the directions do not mirror each other. USER_CONTINUE is "rd" when
// sent but "ur" when received, and "a4" leaves an arena game in one direction and updates the
// arena lobby in the other. A name may appear once per list, since a second row would define the
// constant twice and fail to compile; a repeated code compiles without complaint. Each row but the
// last needs its backslash, and a // comment between rows would swallow the rows after it.
#define ORVANE_SERVER_TO_CLIENT_CODES(X)      \
  X(TAIXIU_JOIN, "j")                         \
  X(TAIXIU_BET, "b")                          \
  X(TAIXIU_UPDATE, "u")                       \
  X(TAIXIU_FINISH, "f")                       \
  X(TAIXIU_NEWGAME, "n")                      \
  X(TAIXIU_LOGS, "o")                         \
  X(CASHOUT_HISTORY, "lrh")                   \
  X(CASHOUT_CONFIG, "lr1")                    \
  X(CANCEL_CASHOUT, "lrc")                    \
  X(CASHOUT, "co")                            \
  X(GAME_START_COMMAND, "3n")                 \
  X(CANCEL_START_COMMAND, "3m")               \
  X(ROOM_LEAVE_OK, "rlo")                     \
  X(ROOM_LEAVE_CANCEL, "rlc")                 \
  X(STARTED_GAME_COMMAND, "3a")               \
  X(AUTH_CMD, "auth")                         \
  X(GAME_CONFIG, "cfg")                       \
  X(GET_ROOMS, "rs")                          \
  X(LOBBY_USERS, "lu")                        \
  X(USER_CONTINUE, "ur")                      \
  X(USER_READY, "ry")                         \
  X(USER_UN_READY, "uy")                      \
  X(GAME_INVITATION, "gi")                    \
  X(BUDDY_INVITATION, "bi")                   \
  X(USER_GAME_STATS, "p1")                    \
  X(BUDDY, "p2")                              \
  X(TOPUP_CONFIG, "p3")                       \
  X(ANNOUNCEMENTS, "p4")                      \
  X(FREECOIN_INFO, "p5")                      \
  X(CHAT_MESSAGES, "p6")                      \
  X(DAILY_GIFT, "p7")                         \
  X(AGENCY_LIST, "ag")                        \
  X(JOIN_LOBBY_ROOM, "lj")                    \
  X(JOIN_ROOM, "rj")                          \
  X(LEAVE_LOBBY_ROOM, "ll")                   \
  X(ROOM_ADD, "ra")                           \
  X(CHANGE_PASS, "pp")                        \
  X(CHANGE_MOBILE, "pcm")                     \
  X(ROOM_ADD_REMOVE, "rr")                    \
  X(ROOM_REMOVE, "rm")                        \
  X(ROOM_UPDATE, "ru")                        \
  X(ZONE_CONFIG_COMMAND, "zc")                \
  X(USER_ENTER_COMMAND, "1")                  \
  X(NEW_ROOMOWNER_COMMAND, "5")               \
  X(USER_ENTER_COMMAND_WHEN_PLAYING, "3")     \
  X(USER_LEAVE_COMMAND_WHEN_PLAYING, "4")     \
  X(USER_EXIT_COMMAND, "pe")                  \
  X(PUBLIC_MESSAGE_COMMAND, "pm")             \
  X(OWNER_CHANGE_COMMAND, "8")                \
  X(M_COMMAND, "$")                           \
  X(ROOM_STATE_COMMAND, "0")                  \
  X(PHOM_ROOM_STATE_COMMAND, "10")            \
  X(SAM_ROOM_STATE_COMMAND, "20")             \
  X(BACAY_ROOM_STATE_COMMAND, "30")           \
  X(LIENG_ROOM_STATE_COMMAND, "40")           \
  X(OUT_OF_MONEY_COMMAND, "(")                \
  X(ERROR_COMMAND, "er")                      \
  X(GOLD_LEADERBOAD, "-1")                    \
  X(GAME_LEADERBOAD, "-2")                    \
  X(BUDDY_LIST, "bl")                         \
  X(BUDDY_ADD_RESPONSE, "ba")                 \
  X(BUDDY_CONFIRM_RESPONSE, "bc")             \
  X(BUDDY_REMOVE_RESPONSE, "br")              \
  X(ADMIN_MESSAGE, "am")                      \
  X(GOOGLE_CHARGE, "iapG")                    \
  X(APPLE_CHARGE, "iapA")                     \
  X(REQUEST_TOPUP_HISTORY, "th")              \
  X(TOPUP_HISTORY, "th")                      \
  X(MESSAGES, "mm")                           \
  X(NEW_MESSAGE, "mw")                        \
  X(MESSAGE_SEND, "md")                       \
  X(MESSAGE_SEEN, "mn")                       \
  X(MESSAGE_DELETE, "me")                     \
  X(TRANSFER_MONEY, "tg")                     \
  X(LEAVE_ROOM, "lr")                         \
  X(JOIN_ARENA_LOBBY, "a1")                   \
  X(LEAVE_ARENA_LOBBY, "a3")                  \
  X(UPDATE_ARENA_LOBBY, "a4")                 \
  X(Z_TOPUP_HISTORY, "t1")                    \
  X(JAR_HISTORIES, "jh")                      \
  X(JAR_BURN, "je")

// These name parameters, not commands, so an overlap with a command code does no harm: "n" is the
// user name here and a new game among the server's commands.
#define ORVANE_PARAMETER_KEYS(X) \
  X(VERSION_KEY, "version")      \
  X(SESSION_ID, "sid")           \
  X(USER_ID_KEY, "uid")          \
  X(USERNAME_KEY, "n")           \
  X(GAME_NAME, "g")

namespace Orvane::Fields {

// Keys of the client interface's payloads.
inline constexpr std::string_view SUCCESS = "success";
inline constexpr std::string_view TOKEN = "token";
inline constexpr std::string_view DATA = "data";
inline constexpr std::string_view PARAMS = "params";
inline constexpr std::string_view MESSAGE = "message";
inline constexpr std::string_view CMD = "cmd";
// A different key from CMD; a value stored under "cmd" is not found under this one.
inline constexpr std::string_view COMMAND = "command";

// One named code of a table.
struct NamedCode {
  // The constant's own spelling, such as "CASHOUT". Both views point at string literals, so a row
  // can be copied freely and stays valid for the whole run.
  std::string_view name;
  // Not unique within a table. A search by code for "th" in the server's table meets
  // REQUEST_TOPUP_HISTORY first and TOPUP_HISTORY after it. Codes have to be matched whole, as
  // some begin with another one: "3" and "3n", or "pl" and "pls".
  std::string_view code;
};

// Turns the row X(CASHOUT, "co") into a string_view constant CASHOUT with the value "co". The
// constants are inline so that many source files can include this header and still share one
// definition. The semicolon belongs to the macro, because the lists put nothing between their
// rows.
#define ORVANE_DECLARE_CODE(name, code) inline constexpr std::string_view name = code;

// Commands of outgoing extension requests.
namespace ClientToServer {
// Many names, such as CASHOUT and TAIXIU_JOIN, exist in both directions, so the constants are best
// written with their namespace. Pulling both namespaces into one scope would make those names
// ambiguous.
ORVANE_CLIENT_TO_SERVER_CODES(ORVANE_DECLARE_CODE)
// Every row, in table order.
std::span<const NamedCode> Table();
}  // namespace ClientToServer

// Commands of incoming extension responses.
namespace ServerToClient {
// A switch cannot work on these constants, as they are string views; they are compared as text, so
// "-1" and "10" are strings here and not numbers.
ORVANE_SERVER_TO_CLIENT_CODES(ORVANE_DECLARE_CODE)
std::span<const NamedCode> Table();
}  // namespace ServerToClient

// Parameter keys shared by the builders.
namespace Keys {
// Expanded after the two command lists with the same macro, which is undefined right below so that
// it does not leak into files that include this header.
ORVANE_PARAMETER_KEYS(ORVANE_DECLARE_CODE)
std::span<const NamedCode> Table();
}  // namespace Keys

#undef ORVANE_DECLARE_CODE

}  // namespace Orvane::Fields
