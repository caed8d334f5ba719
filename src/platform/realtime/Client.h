#pragma once

// The real-time game-server client: one connection with its own network
// thread, speaking the framed envelope of proto/transport.
//
//   Client client;                                   // debug output on
//   for (const std::string& type : Client::EventTypes())
//     client.AddEventListener(type, [](const Event& e) { ... });
//   client.AddLogListener(LogLevel::Warning, ...);   // {"message": text}
//   client.SetReconnectionSeconds(10);
//   client.Connect({.host = "127.0.0.1", .port = 9933, .zone = "1w", .tls = {.enabled = false}});
//   ... every tick, on the main thread:
//   client.ProcessEvents();                          // queued events, oldest first
//   client.Send(ExtensionRequest{"jr", params, std::nullopt});
//   client.Disconnect();                             // no event follows
//
// Delivery. With queued delivery (the default) events wait until
// ProcessEvents drains them on the caller's thread, in arrival order; without
// it they are delivered on the network thread as they arrive. A listener may
// add or remove listeners, Connect, Disconnect or even destroy the client
// while a drain runs: the client's state stays alive until the drain ends,
// a removed listener is not called again, and events of a connection that
// was closed from this side are dropped.
//
// Connection. "connection" {"success": false} follows a refused connection,
// a failed TLS or protocol handshake, and a connect that takes longer than
// the connect time-out (10 s). Once connected, a transport lost without a
// word from the server starts the reconnection window (when it is above
// zero): "connectionRetry", resume attempts with the session token, then
// "connectionResume" (the session goes on) or, when the window ends,
// "connectionLost" {"reason": "unknown"}. A server that says why it closes
// ("idle", "kick" ...) gives "connectionLost" with that reason and no retry.
// A frame over 1 MiB closes the connection with "unknown"; a frame that does
// not decode is logged and dropped.
//
// Transport. One TCP (or TLS) connection to host:port; with the HTTP tunnel
// switched on at Connect and a web port given, the same frames go by HTTP
// requests to host:webPort instead (HTTPS when TLS is on, verified alike),
// with the same events, resumes and liveness. See TunnelLink.h.
//
// Liveness. A link that brings no complete frame for pingAfter (5 s) gets a
// ping; one that brings none for linkTimeout (10 s) is broken, whatever
// half of a frame may have come: the same resume or "connectionLost"
// "unknown" as a transport that ended. The server answers pings and pings a
// quiet client in the same way.
//
// Thread safety: every member may be called from any thread. IsConnected is
// lock-free.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/realtime/ClientSettings.h"
#include "platform/realtime/Events.h"
#include "platform/realtime/Requests.h"

namespace Orvane::Realtime {

namespace Detail {
class ClientCore;
}

class Client {
 public:
  using Listener = std::function<void(const Event& event)>;
  using ListenerId = std::uint64_t;

  explicit Client(ClientOptions options = {});
  // Closes the connection silently: no event reaches a listener afterwards.
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Listeners of one event type, called in the order they were added. The
  // same function may be added twice and is then called twice.
  ListenerId AddEventListener(std::string_view type, Listener listener);
  bool RemoveEventListener(ListenerId id);
  void RemoveAllEventListeners();
  // Every event type the client delivers.
  static const std::vector<std::string>& EventTypes() { return EventType::All(); }

  ListenerId AddLogListener(LogLevel level, Listener listener);
  bool RemoveLogListener(ListenerId id);
  void RemoveAllLogListeners();

  // How long, after an unexpected loss, the client tries to resume its
  // session. 0 (the default) gives up at once.
  void SetReconnectionSeconds(int seconds);
  int ReconnectionSeconds() const;

  void SetQueuedDelivery(bool queued);
  bool QueuedDelivery() const;

  // Tunnelling over HTTP: the next Connect carries the same frames by HTTP
  // requests to the web port (ConnectConfig::webPort) instead of one TCP
  // connection, over HTTPS when TLS is on. A switch while connected counts
  // from the next Connect; without a web port the connection goes over TCP.
  void SetUseHttpTunnel(bool useTunnel);
  bool UseHttpTunnel() const;

  // Called, on the thread that queues it, when an event arrives in an empty
  // queue: a hint to drain soon (tests wait on it instead of sleeping).
  void SetEventsPendingCallback(std::function<void()> callback);

  // Ignored, with a warning, while connected or connecting.
  void Connect(const ConnectConfig& config);
  // True from the answered handshake until the connection ends; false while
  // a lost connection is being resumed.
  bool IsConnected() const;
  // Closes the connection (telling the server, so it ends the session) and
  // drops every queued event; no event of this connection follows.
  void Disconnect();

  // Dropped with a warning while not connected.
  void Send(const Request& request);

  void ProcessEvents();
  std::size_t QueuedEvents() const;
  // Blocks until at least count events are queued, at most timeout (real
  // time). For headless loops and tests; a frame loop just drains each tick.
  bool WaitForEvents(std::size_t count, Milliseconds timeout) const;

 private:
  std::shared_ptr<Detail::ClientCore> core_;
  std::thread thread_;
  std::future<void> finished_;
};

}  // namespace Orvane::Realtime
