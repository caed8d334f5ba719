// The command tables, row by row, against the protocol's vocabulary.

#include "network/commands/Fields.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Orvane::Fields {
namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// Copies each row's name and code into strings, so two tables compare by text and order and a
// failed check prints readable pairs.
Rows RowsOf(std::span<const NamedCode> table) {
  Rows rows;
  for (const NamedCode& row : table) rows.emplace_back(row.name, row.code);
  return rows;
}

// Pins the complete table of codes the client sends. A row that is added, dropped, moved, renamed
// or given another code fails the comparison, so a deliberate change to the table needs the same
// change here.
TEST(FieldsTest, ClientToServerHoldsTheSixtyFourCodesInOrder) {
  // Spellings such as COMMNAD, REQUESST and DENIEL are the names the table really uses and must
  // stay as they are. Codes are not unique: "bc" stands for both BUDDY_CHAT_COMMAND and
  // CONFIRM_BUDDY_REQUESST, so a code alone cannot be turned back into one name.
  const Rows expected{
      {"TAIXIU_JOIN", "j"}, {"TAIXIU_LEAVE", "l"}, {"TAIXIU_BET_TAI", "t"}, {"TAIXIU_BET_XIU", "x"},
      {"TAIXIU_LOGS", "o"}, {"TOPUP_CARD", "+c"}, {"CANCEL_CASHOUT", "lrc"}, {"CASHOUT", "co"},
      {"JOIN_GAME_ROOM_COMMAND", "1"}, {"SELECT_GAME_COMMAND", "sg"}, {"UN_SELECT_GAME_COMMAND", "ug"},
      {"TLMN_CREATE_ROOM_COMMAND", "cr"}, {"PHOM_CREATE_ROOM_COMMAND", "c2"}, {"BACAY_CREATE_ROOM_COMMAND", "c1"},
      {"SAM_CREATE_ROOM_COMMAND", "c3"}, {"TLMNDL_CREATE_ROOM_COMMAND", "c4"}, {"JOIN_ROOM_COMMNAD", "jr"},
      {"RELOAD_ROOM_COMMNAD", "f5"}, {"LEAVE_ROOM_COMMNAD", "lr"}, {"LEAVE_GAME_ROOM_COMMAND", "2"},
      {"CONFIG_ROOM_COMMAND", "3"}, {"ADD_BUDDY_COMMAND", "ab"}, {"REMOVE_BUDDY_COMMAND", "rb"},
      {"BUDDY_CHAT_COMMAND", "bc"}, {"CHAT_MESSAGE_COMMAND", "pm"}, {"PLAY_NOW", "pl"}, {"CREATE_TABLE", "pls"},
      {"LOBBY_USER", "gu"}, {"INVI_LOBBY_USER", "iv"}, {"USER_READY", "ry"}, {"USER_CANCEL_READY", "uy"},
      {"USER_CONTINUE", "rd"}, {"SIT_DOWN", "sd"}, {"JOIN_WITH_FRIEND", "jf"}, {"REQUEST_BUDDY_LIST", "bl"},
      {"ADD_BUDDY_REQUEST", "ba"}, {"CONFIRM_BUDDY_REQUESST", "bc"}, {"REMOVE_BUDDY_REQUEST", "br"},
      {"SEND_MESSAGE", "md"}, {"READ_MESSAGE", "mn"}, {"DELETE_MESSAGE", "me"}, {"CHANGE_PASS", "pp"},
      {"CHANGE_MOBILE", "pcm"}, {"DENIEL_ALL", "rgi"}, {"KICK_USER", "kk"}, {"COMMENT_MESSAGE", "cp"},
      {"REQUEST_GOLD_LEADERBOAD", "-1"}, {"REQUEST_GAME_LEADERBOAD", "-2"}, {"REQUEST_TOPUP_HISTORY", "th"},
      {"Z_FREECOIN_LIKE", "fcl"}, {"Z_FREECOIN_SHARE", "fcs"}, {"Z_FREECOIN_INVITE", "fci"}, {"Z_RATE_APP", "fcr"},
      {"TRANSFER_MONEY", "tg"}, {"JOIN_ARENA_LOBBY", "a1"}, {"JOIN_ARENA_GAME", "a2"}, {"LEAVE_ARENA_LOBBY", "a3"},
      {"LEAVE_ARENA_GAME", "a4"}, {"GIFT_CODE", "gc"}, {"JAR_HISTORIES", "jh"}, {"APPLE_CHARGE", "iapA"},
      {"GOOGLE_CHARGE", "iapG"}, {"Z_FREECOIN_REWRD_VID", "frwdV"}, {"Z_FREECOIN_BANNER", "fbanner"}};
  // Compares the lists whole, so the order of the rows counts as well as their content.
  EXPECT_EQ(RowsOf(ClientToServer::Table()), expected);
}

// The same check for the codes the server sends. The two tables are kept apart because a code can
// mean different things by direction: "a4" leaves an arena game on the way out and updates the
// arena lobby on the way in.
TEST(FieldsTest, ServerToClientHoldsTheEightyOneCodesInOrder) {
  // A name found in both tables need not share its code either: USER_CONTINUE is "ur" here but
  // "rd" from the client. Digits and signs such as "0", "-1", "$" and "(" are codes as text, not
  // numbers, so "1" and "10" are unrelated.
  const Rows expected{
      {"TAIXIU_JOIN", "j"}, {"TAIXIU_BET", "b"}, {"TAIXIU_UPDATE", "u"}, {"TAIXIU_FINISH", "f"},
      {"TAIXIU_NEWGAME", "n"}, {"TAIXIU_LOGS", "o"}, {"CASHOUT_HISTORY", "lrh"}, {"CASHOUT_CONFIG", "lr1"},
      {"CANCEL_CASHOUT", "lrc"}, {"CASHOUT", "co"}, {"GAME_START_COMMAND", "3n"}, {"CANCEL_START_COMMAND", "3m"},
      {"ROOM_LEAVE_OK", "rlo"}, {"ROOM_LEAVE_CANCEL", "rlc"}, {"STARTED_GAME_COMMAND", "3a"}, {"AUTH_CMD", "auth"},
      {"GAME_CONFIG", "cfg"}, {"GET_ROOMS", "rs"}, {"LOBBY_USERS", "lu"}, {"USER_CONTINUE", "ur"},
      {"USER_READY", "ry"}, {"USER_UN_READY", "uy"}, {"GAME_INVITATION", "gi"}, {"BUDDY_INVITATION", "bi"},
      {"USER_GAME_STATS", "p1"}, {"BUDDY", "p2"}, {"TOPUP_CONFIG", "p3"}, {"ANNOUNCEMENTS", "p4"},
      {"FREECOIN_INFO", "p5"}, {"CHAT_MESSAGES", "p6"}, {"DAILY_GIFT", "p7"}, {"AGENCY_LIST", "ag"},
      {"JOIN_LOBBY_ROOM", "lj"}, {"JOIN_ROOM", "rj"}, {"LEAVE_LOBBY_ROOM", "ll"}, {"ROOM_ADD", "ra"},
      {"CHANGE_PASS", "pp"}, {"CHANGE_MOBILE", "pcm"}, {"ROOM_ADD_REMOVE", "rr"}, {"ROOM_REMOVE", "rm"},
      {"ROOM_UPDATE", "ru"}, {"ZONE_CONFIG_COMMAND", "zc"}, {"USER_ENTER_COMMAND", "1"},
      {"NEW_ROOMOWNER_COMMAND", "5"}, {"USER_ENTER_COMMAND_WHEN_PLAYING", "3"},
      {"USER_LEAVE_COMMAND_WHEN_PLAYING", "4"}, {"USER_EXIT_COMMAND", "pe"}, {"PUBLIC_MESSAGE_COMMAND", "pm"},
      {"OWNER_CHANGE_COMMAND", "8"}, {"M_COMMAND", "$"}, {"ROOM_STATE_COMMAND", "0"},
      {"PHOM_ROOM_STATE_COMMAND", "10"}, {"SAM_ROOM_STATE_COMMAND", "20"}, {"BACAY_ROOM_STATE_COMMAND", "30"},
      {"LIENG_ROOM_STATE_COMMAND", "40"}, {"OUT_OF_MONEY_COMMAND", "("}, {"ERROR_COMMAND", "er"},
      {"GOLD_LEADERBOAD", "-1"}, {"GAME_LEADERBOAD", "-2"}, {"BUDDY_LIST", "bl"}, {"BUDDY_ADD_RESPONSE", "ba"},
      {"BUDDY_CONFIRM_RESPONSE", "bc"}, {"BUDDY_REMOVE_RESPONSE", "br"}, {"ADMIN_MESSAGE", "am"},
      {"GOOGLE_CHARGE", "iapG"}, {"APPLE_CHARGE", "iapA"}, {"REQUEST_TOPUP_HISTORY", "th"}, {"TOPUP_HISTORY", "th"},
      {"MESSAGES", "mm"}, {"NEW_MESSAGE", "mw"}, {"MESSAGE_SEND", "md"}, {"MESSAGE_SEEN", "mn"},
      {"MESSAGE_DELETE", "me"}, {"TRANSFER_MONEY", "tg"}, {"LEAVE_ROOM", "lr"}, {"JOIN_ARENA_LOBBY", "a1"},
      {"LEAVE_ARENA_LOBBY", "a3"}, {"UPDATE_ARENA_LOBBY", "a4"}, {"Z_TOPUP_HISTORY", "t1"}, {"JAR_HISTORIES", "jh"},
      {"JAR_BURN", "je"}};
  EXPECT_EQ(RowsOf(ServerToClient::Table()), expected);
}

// Covers the names of the fields inside a message, as opposed to the command codes above.
TEST(FieldsTest, KeysAndPayloadNames) {
  // The short forms are easy to mix up: the user name travels as "n", the game name as "g" and the
  // user id as "uid".
  const Rows expected{{"VERSION_KEY", "version"}, {"SESSION_ID", "sid"}, {"USER_ID_KEY", "uid"},
                      {"USERNAME_KEY", "n"}, {"GAME_NAME", "g"}};
  // The four names that follow are separate constants outside the Keys table, so this comparison
  // does not reach them and each is checked by itself.
  EXPECT_EQ(RowsOf(Keys::Table()), expected);
  EXPECT_EQ(SUCCESS, "success");
  EXPECT_EQ(PARAMS, "params");
  EXPECT_EQ(CMD, "cmd");
  EXPECT_EQ(COMMAND, "command");
}

// Guards the assumptions that code looking up commands may lean on: letter case counts, the
// direction must be known, and one code may have two names.
TEST(FieldsTest, CodesAreCaseSensitiveAndDirectional) {
  // "3" is a room configuration one way and a late arrival the other.
  EXPECT_EQ(ClientToServer::CONFIG_ROOM_COMMAND, ServerToClient::USER_ENTER_COMMAND_WHEN_PLAYING);
  // The real code is "iapA"; only the case of the last letter differs. Lower-casing codes before a
  // lookup would therefore break it.
  EXPECT_NE(ClientToServer::APPLE_CHARGE, std::string_view("iapa"));
  // Both names give "th", so a handler chosen by code cannot tell them apart, and registering one
  // for each name would address the same command twice.
  EXPECT_EQ(ServerToClient::REQUEST_TOPUP_HISTORY, ServerToClient::TOPUP_HISTORY);
}

}  // namespace
}  // namespace Orvane::Fields
