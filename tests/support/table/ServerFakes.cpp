/*
 * Builds a fake response in layers: the message's bytes go into a payload, the payload goes beside
 * its command, and the pair becomes the event of a ServerResponse. ServerEvent passes through
 * ServerEventRaw, so both give the same envelope.
 */
#include "support/table/ServerFakes.h"

#include <string>

namespace Orvane::Testing {

Realtime::KvObject ExtensionParams(std::string_view cmd, Realtime::KvObject payload, std::optional<std::int32_t> room) {
  Realtime::KvObject params;
  params.PutText("cmd", std::string(cmd)).PutObject("params", std::move(payload));
  // Without a room the key is left out altogether, not written as 0.
  if (room) params.PutInt("room", *room);
  return params;
}

Realtime::KvObject MessagePayload(const google::protobuf::Message& message) {
  std::string bytes;
  message.SerializeToString(&bytes);
  Realtime::KvObject payload;
  // The key is present even when the message serializes to zero bytes.
  payload.PutByteArray("m", Realtime::KvBytes(bytes.begin(), bytes.end()));
  return payload;
}

Core::Network::Socket::ServerResponse ServerEvent(std::string_view cmd, const google::protobuf::Message& message,
                                                  std::optional<std::int32_t> room) {
  return ServerEventRaw(cmd, MessagePayload(message), room);
}

Core::Network::Socket::ServerResponse ServerEventRaw(std::string_view cmd, Realtime::KvObject payload,
                                                     std::optional<std::int32_t> room) {
  return Core::Network::Socket::ServerResponse(
      Realtime::Event{"extensionResponse", ExtensionParams(cmd, std::move(payload), room)});
}

}  // namespace Orvane::Testing
