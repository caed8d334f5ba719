/*
 * Builds the four requests of the Sam table as room requests, each from a client-to-server code
 * and its parameters. Only the throw request carries data.
 */
#include "games/tienlen_sam/logic/SamDatagram.h"

#include <string>

#include "domain/cards/CardEncryptors.h"
#include "games/tienlen_sam/logic/SamCommand.h"

namespace Orvane::Sam::Datagram {

using Utils::SamCommand;
using Pool = Core::Network::Socket::RequestPool;

SamRequestPool::Request SamRequestPool::GetThrowCardsRequest(const CardList& cards) {
  Realtime::KvObject params;
  // The whole list becomes one encoded text under a single key, not one entry per card. The text
  // must use the char card encryptor's format.
  params.PutText(std::string(SamCommand::THROW_CARDS_KEY), Orvane::Utils::CardEncryptors::getCharCardEncryptor().encode(cards));
  return Pool::RoomRequest(std::string(SamCommand::ClientToServer::SAM_THROW_CARD_CMD), std::move(params));
}

SamRequestPool::Request SamRequestPool::GetGiveUpRequest() {
  return Pool::RoomRequest(std::string(SamCommand::ClientToServer::SAM_GIVE_UP_CMD), {});
}

SamRequestPool::Request SamRequestPool::GetAnounceRequest() {
  return Pool::RoomRequest(std::string(SamCommand::ClientToServer::SAM_ANOUNCE_SAM_CMD), {});
}

SamRequestPool::Request SamRequestPool::GetCancelAnounceRequest() {
  return Pool::RoomRequest(std::string(SamCommand::ClientToServer::SAM_CANCEL_ANOUNCE_SAM_CMD), {});
}

}  // namespace Orvane::Sam::Datagram
