#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/realtime/KvObject.h"
#include "platform/realtime/Requests.h"

namespace Orvane::Core::Network::Socket {

// The debug dumps of the socket. Byte arrays show as their length only, and
// the values of secret keys are masked: the login password "7" and token
// "6", the change-password keys "o" and "n" of every request, and per
// command the room password of "jr", the card code and serial of "+c", the
// store receipt and signature of "iapA" and "iapG".
namespace SocketLog {

std::vector<std::string> MaskedKeys(std::string_view command);
// "Sending request:" and the masked dump of the request.
std::string DescribeRequest(const Realtime::Request& request);
std::string Dump(const Realtime::KvObject& params, std::string_view command);

}  // namespace SocketLog

}  // namespace Orvane::Core::Network::Socket
