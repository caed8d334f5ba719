/*
 * Builds the requests a player's actions at the Xoc Dia table send. Each builder joins a client
 * command code with no parameters, through Bare, or with a single value in a KvObject, and returns
 * what RoomRequest makes of them; sending is left to the caller. The width of the value is part of
 * the message: a byte for bets and seats, a long for invitations, an int for user ids.
 */
#include "games/dice/logic/XocDiaDatagram.h"

#include <string>

#include "games/dice/logic/XocDiaCommand.h"

namespace Orvane::Xocdia::Models {

namespace {

using Pool = Core::Network::Socket::RequestPool;
using C2S = Utils::XocDiaCommand::ClientToServer;
const std::string kKey(Utils::XocDiaCommand::VALUE_KEY);

XocdiaRequestPool::Request Bare(std::string_view cmd) { return Pool::RoomRequest(std::string(cmd), {}); }

}  // namespace

// The parameter is a single byte, 0 to 255. A larger number is cut before it gets here: 300 would
// arrive as 44.
XocdiaRequestPool::Request XocdiaRequestPool::BetXocDia(std::uint8_t value) {
  Realtime::KvObject params;
  params.PutByte(kKey, value);
  return Pool::RoomRequest(std::string(C2S::BET_XOCDIA), std::move(params));
}

XocdiaRequestPool::Request XocdiaRequestPool::SitDownXocDia(std::uint8_t position) {
  Realtime::KvObject params;
  params.PutByte(kKey, position);
  return Pool::RoomRequest(std::string(C2S::SITDOWN_XOCDIA), std::move(params));
}

// The value travels as a 64-bit long. Odd and even invitations have the same parameters, so the
// command code alone tells them apart.
XocdiaRequestPool::Request XocdiaRequestPool::InviteBienGioiOddXocDia(std::int64_t value) {
  Realtime::KvObject params;
  params.PutLong(kKey, value);
  return Pool::RoomRequest(std::string(C2S::INVITE_BIENGIOI_ODD_XOCDIA), std::move(params));
}

XocdiaRequestPool::Request XocdiaRequestPool::InviteBienGioiEvenXocDia(std::int64_t value) {
  Realtime::KvObject params;
  params.PutLong(kKey, value);
  return Pool::RoomRequest(std::string(C2S::INVITE_BIENGIOI_EVEN_XOCDIA), std::move(params));
}

// Accepting and refusing both name the user by id and differ only in the command code.
XocdiaRequestPool::Request XocdiaRequestPool::AcceptBienGioiXocDia(std::int32_t userID) {
  Realtime::KvObject params;
  params.PutInt(kKey, userID);
  return Pool::RoomRequest(std::string(C2S::ACCEPT_BIENGIOI_XOCDIA), std::move(params));
}

XocdiaRequestPool::Request XocdiaRequestPool::RefuseBienGioiXocDia(std::int32_t userID) {
  Realtime::KvObject params;
  params.PutInt(kKey, userID);
  return Pool::RoomRequest(std::string(C2S::REFUSE_BIENGIOI_XOCDIA), std::move(params));
}

// For the builders from here on the command code is the whole message.
XocdiaRequestPool::Request XocdiaRequestPool::BetResetXocDia() { return Bare(C2S::BET_RESET_XOCDIA); }
XocdiaRequestPool::Request XocdiaRequestPool::BetX2XocDia() { return Bare(C2S::BET_X2_XOCDIA); }
XocdiaRequestPool::Request XocdiaRequestPool::BetPreviousXocDia() { return Bare(C2S::BET_PREVIOUS_XOCDIA); }
XocdiaRequestPool::Request XocdiaRequestPool::TheBankSellOddXocDia() { return Bare(C2S::THEBANK_SELL_ODD_XOCDIA); }
XocdiaRequestPool::Request XocdiaRequestPool::TheBankSellEvenXocDia() { return Bare(C2S::THEBANK_SELL_EVEN_XOCDIA); }
XocdiaRequestPool::Request XocdiaRequestPool::TheBankSellGatherAllXocDia() {
  return Bare(C2S::THEBANK_GATHERALL_XOCDIA);
}
XocdiaRequestPool::Request XocdiaRequestPool::RequestTheBankXocDia() { return Bare(C2S::REQUEST_THEBANK_XOCDIA); }
XocdiaRequestPool::Request XocdiaRequestPool::GetViewersXocDia() { return Bare(C2S::GET_VIEWER_XOCDIA); }
// Uses the client's "5n"; the server's THEBANK_CANCEL_XOCDIA is "5s" and belongs to the other
// direction.
XocdiaRequestPool::Request XocdiaRequestPool::CancelTheBankXocDia() { return Bare(C2S::OE_MASTER_CANCEL); }

}  // namespace Orvane::Xocdia::Models
