/*
 * Builds the requests the application sends to the game server, each a command name with a small
 * key-value payload, and leaves the sending to the caller. The builders funnel into a few helpers:
 * Extension wraps a command and its payload, RoomRequest adds the current room, LoginOf fills the
 * payload the logins share and FreeCoin packs a protobuf body. The short keys are what travels in
 * the message, so changing a key or the type stored under it changes what the server receives.
 * Nothing is kept between calls: the room id and client details are read from SocketHost while a
 * request is being built.
 */
#include "network/socket/RequestPool.h"

#include "foundation/logging/Logger.h"
#include "game/freecoin.pb.h"
#include "network/commands/Fields.h"
#include "network/model/MetaRecords.h"
#include "network/model/UserInfo.h"
#include "network/payload/PayloadUtility.h"
#include "network/socket/SocketHost.h"

namespace Orvane::Core::Network::Socket {

namespace C2S = Fields::ClientToServer;

namespace {

std::string Text(const std::optional<std::string>& value) { return value.value_or(""); }

// With no room given the request goes to the zone; RoomRequest is the one caller here that passes
// a room. The command is copied, so a view of the caller's local string is enough.
std::optional<ServerRequest> Extension(std::string_view cmd, KvObject params, std::optional<std::int32_t> room = {}) {
  return ServerRequest(Realtime::ExtensionRequest{std::string(cmd), std::move(params), room});
}

}  // namespace

// Needs no current room, so unlike RoomRequest it gives a request on every call.
RequestPool::Request RequestPool::ZoneRequest(std::string cmd, KvObject params) {
  return Extension(cmd, std::move(params));
}

// The room id is fixed when the request is built, not when it is sent: one kept across a room
// change still names the earlier room.
RequestPool::Request RequestPool::RoomRequest(std::string cmd, KvObject params) {
  std::optional<std::int32_t> room = SocketHost::Get().CurrentRoomId();
  if (!room) {
    // Before the first room join, or after the logout forgot the room.
    Logger::LogError("Request {0} needs a current room: not sent", {cmd});
    return std::nullopt;
  }
  return Extension(cmd, std::move(params), *room);
}

// The three logins differ in the kind under "$", the key that carries the secret, and whether a
// mobile is present. For example, GetLoginFacebookRequest("abc", "42") gives the user name "42",
// "$" = "2" and "6" = "abc", and no "8".
RequestPool::Request RequestPool::LoginOf(std::string loginKind, std::string userName, const std::string& secretKey,
                                          const std::string& secret, const std::optional<std::string>& mobile) {
  auto details = SocketHost::Get().ClientDetails();
  // Stands in when the host has no client details, so a login can still be built. It is a named
  // local because d may refer to it until the payload is filled.
  Model::DataClientDetails empty;
  const Model::DataClientDetails& d = details ? *details : empty;
  // Stays 0 both when no version is known and when the version does not convert; only the second
  // case is logged.
  std::int32_t version = 0;
  if (d.version) {
    if (auto number = d.version->ToInt32()) {
      version = *number;
    } else {
      Logger::LogError("Client version {0} is not a number: sent as 0", {d.version->ToString()});
    }
  }
  KvObject params;
  params.PutText("$", std::move(loginKind));
  params.PutText("1", Text(d.platform));
  params.PutText(secretKey, secret);
  // Tests for presence, not content: a registration with an empty mobile still sends "8", while
  // the other two logins leave the key out.
  if (mobile) params.PutText("8", *mobile);
  params.PutInt("3", version);
  params.PutText("2", Text(d.bundleId));
  params.PutText("4", Text(d.uniqueId));
  params.PutText("5", Text(d.device));
  params.PutText("9", Text(d.distributor));
  return ServerRequest(Realtime::LoginRequest{std::move(userName), "", "1w", std::move(params)});
}

RequestPool::Request RequestPool::GetLoginRequest(const std::string& username, const std::string& password) {
  return LoginOf("1", username, "7", password, std::nullopt);
}

RequestPool::Request RequestPool::GetLoginFacebookRequest(const std::string& token, const std::string& fbId) {
  return LoginOf("2", fbId, "6", token, std::nullopt);
}

RequestPool::Request RequestPool::GetRegisterPasswordRequest(const std::string& username, const std::string& pass,
                                                             const std::string& mobile) {
  return LoginOf("3", username, "7", pass, mobile);
}

RequestPool::Request RequestPool::GetLogout() { return ServerRequest(Realtime::LogoutRequest{}); }

// Leaving is addressed to the current room, so this gives none when there is no room to leave.
RequestPool::Request RequestPool::GetQuitGameRequest() {
  return RoomRequest(std::string(C2S::LEAVE_ROOM_COMMNAD), {});
}

RequestPool::Request RequestPool::GetPublicMessageRequest(const std::string& message) {
  KvObject params;
  params.PutText("m", message);
  return RoomRequest(std::string(C2S::CHAT_MESSAGE_COMMAND), std::move(params));
}

RequestPool::Request RequestPool::GetPlayGameRequest(const GameType& game) {
  KvObject params;
  // The value travels as one byte, so it has to lie in 0 to 255; the cast keeps the low eight
  // bits, and 258 would arrive as 2.
  params.PutByte(std::string(Fields::Keys::GAME_NAME), static_cast<std::uint8_t>(game.getIntValue()));
  return Extension(C2S::SELECT_GAME_COMMAND, std::move(params));
}

// This and the refresh below are zone requests with an empty payload, so they can be built without
// a current room.
RequestPool::Request RequestPool::GetUnSelectGameRequest() { return Extension(C2S::UN_SELECT_GAME_COMMAND, {}); }
RequestPool::Request RequestPool::GetRefreshTableRequest() { return Extension(C2S::RELOAD_ROOM_COMMNAD, {}); }

RequestPool::Request RequestPool::GetQuickJoinRoomRequest() {
  KvObject params;
  // The same fixed byte under "t" goes out with GetJoinRoomRequest; here no room id is sent with
  // it.
  params.PutByte("t", 3);
  return Extension(C2S::PLAY_NOW, std::move(params));
}

RequestPool::Request RequestPool::GetJoinRoomRequest(std::int32_t roomId, const std::optional<std::string>& pass) {
  KvObject params;
  params.PutInt("r", roomId);
  // An absent and an empty password are treated alike: "p" is left out. Room 7 with "12" sends r,
  // p and t; without a password it sends r and t.
  if (pass && !pass->empty()) params.PutText("p", *pass);
  params.PutByte("t", 3);
  return Extension(C2S::JOIN_ROOM_COMMNAD, std::move(params));
}

RequestPool::Request RequestPool::GetRequestCreateRoom(std::int32_t index, const std::string&, std::int32_t,
                                                       std::int32_t) {
  KvObject params;
  // Sent as a byte, with the same 0 to 255 range as the game value in GetPlayGameRequest.
  params.PutByte("i", static_cast<std::uint8_t>(index));
  return Extension(C2S::CREATE_TABLE, std::move(params));
}

RequestPool::Request RequestPool::GetGiftCode(const std::string& giftcode) {
  KvObject params;
  params.PutText("", giftcode);
  return Extension(C2S::GIFT_CODE, std::move(params));
}

// The like, share and rate requests share this body and differ only in the command. If serialising
// yields no bytes, the request is still returned, without "m".
RequestPool::Request RequestPool::FreeCoin(std::string cmd, const std::string& fbtoken) {
  ::game::message::protobuf::freecoin::PB_FreeCoin_Request body;
  body.set_fbtoken(fbtoken);
  KvObject params;
  if (auto bytes = Utils::Utility::ProtoSerialize(&body)) params.PutByteArray("m", std::move(*bytes));
  return Extension(cmd, std::move(params));
}

RequestPool::Request RequestPool::GetLikeFacebookRequest(const std::string& fbtoken) {
  return FreeCoin(std::string(C2S::Z_FREECOIN_LIKE), fbtoken);
}
RequestPool::Request RequestPool::GetShareFacebookRequest(const std::string& fbtoken) {
  return FreeCoin(std::string(C2S::Z_FREECOIN_SHARE), fbtoken);
}
RequestPool::Request RequestPool::GetRateAppRequest(const std::string& fbtoken) {
  return FreeCoin(std::string(C2S::Z_RATE_APP), fbtoken);
}

// Unlike the requests built by FreeCoin, this one and the banner request carry no token.
RequestPool::Request RequestPool::GetWatchVideoRequest() { return Extension(C2S::Z_FREECOIN_REWRD_VID, {}); }
RequestPool::Request RequestPool::GetClickedBannerRequest() { return Extension(C2S::Z_FREECOIN_BANNER, {}); }

RequestPool::Request RequestPool::ChangePassword(const std::string& oldPassword, const std::string& newPassword) {
  KvObject params;
  params.PutText("o", oldPassword).PutText("n", newPassword);
  return Extension(C2S::CHANGE_PASS, std::move(params));
}

RequestPool::Request RequestPool::GetReadMessagerRequest(std::int32_t id) {
  KvObject params;
  // What "m" holds depends on the command: an int id here, text in a chat message, protobuf bytes
  // in FreeCoin.
  params.PutInt("m", id);
  return Extension(C2S::READ_MESSAGE, std::move(params));
}

RequestPool::Request RequestPool::GetDeleteMessagerRequest(std::int32_t id) {
  KvObject params;
  params.PutInt("m", id);
  return Extension(C2S::DELETE_MESSAGE, std::move(params));
}

RequestPool::Request RequestPool::TopupByApple(const std::string& receipt) {
  KvObject params;
  params.PutText("r", receipt);
  return Extension(C2S::APPLE_CHARGE, std::move(params));
}

RequestPool::Request RequestPool::TopupByGoogle(const std::string& receipt, const std::string& sign) {
  KvObject params;
  // Here "s" is the signature, while TopUpCard uses the same key for the card's serial.
  params.PutText("s", sign).PutText("r", receipt);
  return Extension(C2S::GOOGLE_CHARGE, std::move(params));
}

RequestPool::Request RequestPool::TopUpCard(std::int32_t telcos, const std::string& code, const std::string& serial) {
  KvObject params;
  params.PutByte("t", static_cast<std::uint8_t>(telcos)).PutText("c", code).PutText("s", serial);
  return Extension(C2S::TOPUP_CARD, std::move(params));
}

RequestPool::Request RequestPool::GetCardLucky(std::int32_t tel, std::int32_t cardValue) {
  KvObject params;
  // The first value is narrowed to a byte, but the card value stays a full int, so 50000 goes out
  // unchanged.
  params.PutByte("t", static_cast<std::uint8_t>(tel)).PutInt("v", cardValue);
  return Extension(C2S::CASHOUT, std::move(params));
}

RequestPool::Request RequestPool::CancelCashout(const std::string& code) {
  KvObject params;
  params.PutText("c", code);
  return Extension(C2S::CANCEL_CASHOUT, std::move(params));
}

RequestPool::Request RequestPool::TransferGold(std::int32_t gold, const std::string& name, const std::string& reason) {
  KvObject params;
  // The amount is an int under "$", the key that holds the login kind as text in LoginOf.
  params.PutInt("$", gold).PutText("n", name).PutText("m", reason);
  return Extension(C2S::TRANSFER_MONEY, std::move(params));
}

RequestPool::Request RequestPool::GetJarHistories() { return Extension(C2S::JAR_HISTORIES, {}); }

}  // namespace Orvane::Core::Network::Socket
