/*
 * Builds the outgoing room requests of the Phom table without sending them; the caller hands the
 * result to the socket. Requests with cards all go through CardsRequest and differ only in their
 * command code, while a draw carries empty parameters.
 */
#include "games/phom/logic/PhomDatagram.h"

#include <string>

#include "domain/cards/CardEncryptors.h"
#include "games/phom/logic/PhomCommand.h"

namespace Orvane::Phom::Datagram {

namespace {

using Utils::PhomCommand;
using SocketPool = Core::Network::Socket::RequestPool;

// Encodes the whole list into one text under the shared key. The cards are not checked against the
// rules here, so any check must come before the call.
RequestPool::Request CardsRequest(std::string_view cmd, const CardList& cards) {
  Realtime::KvObject params;
  params.PutText(std::string(PhomCommand::CARDS_KEY),
                 Orvane::Utils::CardEncryptors::getCharCardEncryptor().encode(cards));
  return SocketPool::RoomRequest(std::string(cmd), std::move(params));
}

using C2S = PhomCommand::ClientToServer;

}  // namespace


RequestPool::Request RequestPool::GetPickCardsRequest() { return SocketPool::RoomRequest(std::string(C2S::PHOM_PICK_CARD_CMD), {}); }
RequestPool::Request RequestPool::GetThrowCardsRequest(const CardList& cards) {
  return CardsRequest(C2S::PHOM_THROW_CARD_CMD, cards);
}
RequestPool::Request RequestPool::GetTakeCardRequest(const CardList& cards) {
  return CardsRequest(C2S::PHOM_TAKE_CARD_CMD, cards);
}
RequestPool::Request RequestPool::GetRevealRequest(const CardList& cards) {
  return CardsRequest(C2S::PHOM_REVEAL_PHOM_CMD, cards);
}
RequestPool::Request RequestPool::GetSendCardRequest(const CardList& cards) {
  return CardsRequest(C2S::PHOM_SEND_CARDS_CMD, cards);
}

}  // namespace Orvane::Phom::Datagram
