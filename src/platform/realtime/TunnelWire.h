#pragma once

// The HTTP tunnel's own wire, shared by the client and the test server.
// It carries exactly the bytes a TCP link carries (length-framed Frames),
// over plain HTTP/1.1 requests to the web port, one request per connection:
//
//   POST   /zq/tunnel/open             -> 200, the tunnel id (32 hex digits)
//   POST   /zq/tunnel/<id>/send        whole frames, client to server -> 204
//   GET    /zq/tunnel/<id>/recv?wait=MS
//          -> 200 with what the server has sent since (empty once the wait
//             is over), 410 once the server has closed and all is collected
//   DELETE /zq/tunnel/<id>             the client closes -> 204
//
// An unknown id answers 404, a body over kTunnelMaxBody 413, a body that is
// not whole valid frames 400; none of them changes the tunnel. A tunnel
// that sees no request for a while is dropped as abandoned.

#include <chrono>
#include <cstddef>
#include <string_view>

#include "platform/realtime/FrameCodec.h"

namespace Orvane::Realtime::Tunnel {

inline constexpr std::string_view kOpenPath = "/zq/tunnel/open";
inline constexpr std::string_view kPrefix = "/zq/tunnel/";
inline constexpr std::string_view kSendSuffix = "/send";
inline constexpr std::string_view kReceiveSuffix = "/recv";
inline constexpr std::size_t kIdLength = 32;
// Room for two frames of the largest size; the client cuts its batches on
// frame boundaries to stay under it.
inline constexpr std::size_t kMaxBody = 2 * (kMaxFrameBytes + kFrameHeaderBytes);
// What one receive answers at most; the rest waits for the next one.
inline constexpr std::size_t kMaxReply = 4 * kMaxFrameBytes;
// The longest wait a receive is held for, whatever it asks.
inline constexpr std::chrono::milliseconds kMaxWait{30'000};

constexpr bool IsId(std::string_view id) {
  if (id.size() != kIdLength) return false;
  for (char c : id) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace Orvane::Realtime::Tunnel
