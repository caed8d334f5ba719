/*
 * Passes a Ba Cay player's actions to the server: each sender has BaCayRequestPool build the
 * request and hands the result straight to the socket, keeping no state here.
 */
#include "games/lieng_bacay/logic/APIBaCay.h"

#include "core/app/OrvaneMain.h"
#include "games/lieng_bacay/logic/BaCayDatagram.h"
#include "network/socket/SocketHandler.h"
#include "table/logic/TableServices.h"

namespace Orvane::BaCay::API {

using Datagram::BaCayRequestPool;

// Looked up and type-checked on each call, so the answer follows a change of table logic.
BaCayGameplay* APIBaCay::GetBaCayGameplay() {
  return dynamic_cast<BaCayGameplay*>(Table::TableServices::Current().GameLogic());
}

void APIBaCay::SendBet(std::int64_t gold) { OrvaneMain::Socket().Request(BaCayRequestPool::GetSendBet(gold)); }
// A seat or amount the builder refuses reaches the socket call as an empty request; the caller
// gets no sign of it.
void APIBaCay::SendInviteBoder(std::int32_t index, std::int64_t gold) {
  OrvaneMain::Socket().Request(BaCayRequestPool::GetSendInviteBoder(index, gold));
}
void APIBaCay::ReplyBoder(std::int32_t index, bool accept) {
  OrvaneMain::Socket().Request(BaCayRequestPool::GetReplyBoder(index, accept));
}
void APIBaCay::SendBetChiken() { OrvaneMain::Socket().Request(BaCayRequestPool::GetSendBetChiken()); }
void APIBaCay::SendRevealAll() { OrvaneMain::Socket().Request(BaCayRequestPool::GetSendRevealAll()); }
void APIBaCay::SendRevealOne(const CardList& cards) {
  OrvaneMain::Socket().Request(BaCayRequestPool::GetSendRevealOne(cards));
}

}  // namespace Orvane::BaCay::API
