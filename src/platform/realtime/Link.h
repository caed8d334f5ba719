#pragma once

// What a connection carrying frames looks like to the client and to the
// test server, whatever carries it: a TCP (or TLS) stream, or the HTTP
// tunnel. Every member is called on the thread that runs the link's
// io_context; callbacks run there too and never after Close.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/realtime/Timers.h"
#include "transport/transport.pb.h"

namespace Orvane::Realtime {

enum class LinkKind : std::uint8_t {
  Tcp,         // one TCP connection, optionally TLS
  HttpTunnel,  // frames carried by HTTP requests to the web port
};

constexpr std::string_view LinkKindName(LinkKind kind) {
  return kind == LinkKind::Tcp ? "TCP" : "HTTP tunnel";
}

class ILink {
 public:
  enum class EndReason {
    PeerClosed,     // orderly end of stream
    Error,          // transport error
    FrameTooLarge,  // the peer announced a frame over the limit
  };

  struct Callbacks {
    std::function<void(const Transport::Frame& frame)> onFrame;
    // A frame whose bytes are not a valid Frame: it is dropped, the stream
    // goes on (the length framing keeps it in step).
    std::function<void(std::string_view problem)> onBadFrame;
    // Once, when the link ends by itself. midFrame: the peer stopped inside
    // a frame.
    std::function<void(EndReason reason, const std::string& detail, bool midFrame)> onEnd;
  };

  virtual ~ILink() = default;

  virtual LinkKind Kind() const = 0;
  virtual void Start(Callbacks callbacks) = 0;
  // False when the frame is over the size limit (nothing is sent).
  virtual bool Send(const Transport::Frame& frame) = 0;
  // Bytes as they are: whole frames, or garbage a test wants on the wire.
  virtual void SendEncoded(std::string_view bytes) = 0;
  // At once: pending writes are dropped and no callback follows.
  virtual void Close() = 0;
  // Writes what is queued, then closes; gives up after a real-time grace
  // period so that a peer that stops reading cannot hold a shutdown.
  virtual void CloseAfterFlush(Milliseconds grace = Milliseconds{2000}) = 0;
  virtual bool IsOpen() const = 0;
  // Part of a frame has come in and the rest has not.
  virtual bool IsMidFrame() const = 0;
};

}  // namespace Orvane::Realtime
