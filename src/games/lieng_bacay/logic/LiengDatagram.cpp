/*
 * Builds the table's three betting requests, each a room request under a client-to-server code;
 * only the raise carries a parameter.
 */
#include "games/lieng_bacay/logic/LiengDatagram.h"

#include <string>

namespace Orvane::Lieng::Datagram {

namespace {
using C2S = Utils::LiengCommand::ClientToServer;
using SocketPool = Core::Network::Socket::RequestPool;
}  // namespace

RequestPool::Request RequestPool::GetRaiseLiengRequest(std::int32_t gold) {
  Realtime::KvObject params;
  params.PutInt(std::string(Utils::LiengCommand::RAISE_KEY), gold);
  return SocketPool::RoomRequest(std::string(C2S::LIENG_RAISE_COMMAND), std::move(params));
}
RequestPool::Request RequestPool::GetFollowLiengRequest() {
  // Goes out as "4b", the text that means a raise when the server sends it.
  return SocketPool::RoomRequest(std::string(C2S::LIENG_CALL_COMMAND), {});
}
RequestPool::Request RequestPool::GetFoldLiengRequest() {
  return SocketPool::RoomRequest(std::string(C2S::LIENG_FOLD_COMMAND), {});
}

}  // namespace Orvane::Lieng::Datagram
