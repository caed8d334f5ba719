#pragma once

// How a client connects, and its time-outs.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/realtime/FrameCodec.h"
#include "platform/realtime/Timers.h"

namespace Orvane::Realtime {

// TLS over the game connection. The server certificate is always verified
// (chain and name); there is deliberately no switch to skip that.
struct TlsOptions {
  bool enabled = true;
  // Trusted authorities as PEM text; with both empty, the system's store.
  std::string caPem;
  std::string caFile;
  // Name the certificate must carry; empty: the host connected to.
  std::string serverName;
};

struct ConnectConfig {
  std::string host;
  int port = 0;
  // The server's web port on the same host, where the HTTP tunnel goes;
  // 0: unknown, and a connection asked to tunnel goes directly over TCP.
  int webPort = 0;
  std::string zone;
  // On by default; the local test server is reached with tls.enabled false.
  TlsOptions tls;
};

struct ClientOptions {
  // Debug-level log events (connection steps, frames dropped ...).
  bool debug = true;
  // Null: real steady-clock timers on the client's network thread.
  std::shared_ptr<ITimerSource> timers{};
  // From the start of a connect until the handshake is answered.
  Milliseconds connectTimeout{10'000};
  // Between two resume attempts inside the reconnection window.
  Milliseconds retryInterval{1'000};
  // Liveness of an established link. After pingAfter without a complete
  // frame from the server a ping goes out; after linkTimeout without one
  // the link counts as broken, exactly like a transport that ended: a resume
  // inside the reconnection window, else "connectionLost" "unknown". Bytes
  // of an unfinished frame do not count, so a peer stuck half-way through a
  // frame is noticed too. 0 switches either off.
  Milliseconds pingAfter{5'000};
  Milliseconds linkTimeout{10'000};
  // The HTTP tunnel: how long the server may hold a receive that has
  // nothing to answer, and how long any one of its requests may take beyond
  // that (both on the timer source). The request limit is a backstop above
  // linkTimeout: a tunnel that falls silent is noticed by liveness first,
  // exactly as a TCP link is; the limit catches a send that hangs while
  // frames still come in.
  Milliseconds tunnelPollWait{15'000};
  Milliseconds tunnelRequestTimeout{20'000};
  std::size_t maxFrameBytes = kMaxFrameBytes;
  std::string clientVersion = "orvane-realtime/1";
};

}  // namespace Orvane::Realtime
