/*
 * Builds the Tien Len table's play and pass requests, pairing command codes from TLDLCommand with
 * their parameters for the shared room request builder.
 */
#include "games/tienlen_sam/logic/TLDLDatagram.h"

#include <string>

#include "games/tienlen_sam/logic/TLDLCommand.h"
#include "domain/cards/CardEncryptors.h"

namespace Orvane::TLDL::Datagram {

using Utils::TLDLCommand;

RequestPool::Request RequestPool::GetThrowCardsRequest(const CardList& cards) {
  Realtime::KvObject params;
  params.PutText(std::string(TLDLCommand::THROW_CARDS_KEY), Orvane::Utils::CardEncryptors::getCharCardEncryptor().encode(cards));
  // The parameters are moved into the request, so the cards must be stored before this call.
  return Core::Network::Socket::RequestPool::RoomRequest(std::string(TLDLCommand::ClientToServer::USER_THROW_CARD_COMMAND),
                                                         std::move(params));
}

// A pass names no seat or cards, so its parameters stay empty.
RequestPool::Request RequestPool::GetGiveUpRequest() {
  return Core::Network::Socket::RequestPool::RoomRequest(std::string(TLDLCommand::ClientToServer::USER_GIVE_UP_COMMAND),
                                                         {});
}

}  // namespace Orvane::TLDL::Datagram
