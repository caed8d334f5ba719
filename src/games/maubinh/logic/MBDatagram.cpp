/*
 * Turns the player's table actions into room requests. The two that carry cards share one helper,
 * which encodes the list as a single text under the payload key; the others send a command code
 * with empty parameters.
 */
#include "games/maubinh/logic/MBDatagram.h"

#include <string>

#include "domain/cards/CardEncryptors.h"
#include "games/maubinh/logic/MBCommand.h"

namespace Orvane::MB::Datagram {

namespace {

using Cmd = Utils::MBCommand::ClientToServer;
using Pool = Core::Network::Socket::RequestPool;

// Neither sorts nor counts the cards, so the caller's list must already suit the command. The code
// arrives as a view and is copied into an owned string.
RequestPool::Request WithCards(std::string_view cmd, const CardList& cards) {
  Realtime::KvObject params;
  params.PutText(std::string(Utils::MBCommand::PAYLOAD_KEY), Orvane::Utils::CardEncryptors::getCharCardEncryptor().encode(cards));
  return Pool::RoomRequest(std::string(cmd), std::move(params));
}

}  // namespace

RequestPool::Request RequestPool::GetSortDoneRequest(const CardList& cards) { return WithCards(Cmd::MB_DONE_COMMAND, cards); }
RequestPool::Request RequestPool::GetSortUnDoneRequest() { return Pool::RoomRequest(std::string(Cmd::MB_UNDONE_COMMAND), {}); }
RequestPool::Request RequestPool::GetAnounceRequest(const CardList& cards) {
  return WithCards(Cmd::MB_ANNOUNCE_COMMAND, cards);
}
RequestPool::Request RequestPool::GetReadyRequest() { return Pool::RoomRequest(std::string(Cmd::USER_READY), {}); }
RequestPool::Request RequestPool::GetCancelReadyRequest() {
  return Pool::RoomRequest(std::string(Cmd::USER_CANCEL_READY), {});
}

}  // namespace Orvane::MB::Datagram
