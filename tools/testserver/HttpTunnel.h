#pragma once

// The server end of the client's HTTP tunnel (platform/realtime/TunnelWire.h).
// The web server hands each tunnel request to the hub; the hub turns a
// tunnel into a link the game server runs like a TCP connection (the same
// sessions, resumes, pings and idle cut). Requests are answered on the web
// server's threads; frames reach the game server on its own thread.
//
//   auto hub = realtime.Tunnels();      // owned with the game server
//   web.AttachTunnel(hub);              // routes the tunnel's paths to it
//
// A receive with nothing to answer is held for its wait (at most
// kMaxWait), measured on the game server's timer source. A tunnel with no
// request of its client for abandonAfter is closed as a broken link would
// be. Every member may be called from any thread.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/realtime/Link.h"
#include "platform/realtime/Timers.h"

namespace Orvane::TestServer {

namespace Detail {
class TunnelServerLink;
struct TunnelState;
}  // namespace Detail

class HttpTunnelHub : public std::enable_shared_from_this<HttpTunnelHub> {
 public:
  struct Hooks {
    // Takes a new tunnel's link, as an acceptor takes a connection.
    std::function<void(std::shared_ptr<Realtime::ILink>)> accept;
    // Runs work on the game server's thread.
    std::function<void(std::function<void()>)> post;
    std::shared_ptr<Realtime::ITimerSource> timers;
    std::function<void(const std::string&)> log;
    // After a tunnel opened or went (the game server's waiters re-test).
    std::function<void()> changed;
    std::size_t maxFrameBytes = 0;
    Realtime::Milliseconds abandonAfter{30'000};
    // Open tunnels at most; a further open answers 503.
    std::size_t maxTunnels = 256;
  };

  struct Reply {
    int status = 200;
    std::string body;
  };

  explicit HttpTunnelHub(Hooks hooks);
  ~HttpTunnelHub();
  HttpTunnelHub(const HttpTunnelHub&) = delete;
  HttpTunnelHub& operator=(const HttpTunnelHub&) = delete;

  Reply Open();
  Reply Send(std::string_view id, std::string_view body);
  Reply Receive(std::string_view id, Realtime::Milliseconds wait);
  Reply Close(std::string_view id);

  // Every tunnel ends as a broken link; held receives return at once.
  // permanent: later requests answer 503 (the game server is stopping).
  void EndAll(bool permanent);
  std::size_t OpenTunnels() const;
  // The game server's log.
  void Log(const std::string& message) const;

 private:
  friend class Detail::TunnelServerLink;
  using StatePtr = std::shared_ptr<Detail::TunnelState>;

  // From the link, on the game server's thread.
  bool Append(const std::string& id, std::string_view bytes);
  void EndFromServer(const std::string& id, bool dropUnsent);

  StatePtr Find(std::string_view id) const;
  void BeginRequest(Detail::TunnelState& tunnel);
  void EndRequest(const StatePtr& tunnel);
  void Abandon(const std::string& id, std::uint64_t generation);
  void Changed() const;

  Hooks hooks_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, StatePtr, std::less<>> tunnels_;
  bool stopped_ = false;
  // Receives inside Receive, held or not.
  int receiving_ = 0;
};

}  // namespace Orvane::TestServer
