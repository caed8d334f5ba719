#pragma once

// A game server that speaks the client's framed envelope, for tests and
// local play. Listens on 127.0.0.1 (an ephemeral port unless told), serves
// the zone "1w", and is scripted from the test:
//
//   RealtimeServer server({.timers = clock});
//   server.Start();
//   server.OnLogin("1", [](Session& s, const RequestRecord& login) {
//     s.AcceptLogin(login.userName);
//     s.Send("auth", KvObject().PutByteArray("m", bytes));
//   });
//   server.OnExtension("jr", [](Session& s, const RequestRecord& r) { ... });
//   server.PushToAll("p4", params);              // any command, any values
//   server.DropAll("kick");                      // Disconnect{reason}, then close
//   server.CutAll();                             // abrupt close: the session waits for a resume
//   server.Stall(id);                            // open but silent, as a hung peer
//   server.WaitFor([&] { return server.Requests().size() == 2; });
//
// Connections come over TCP (TLS when set) or, through the web server that
// attaches Tunnels(), over the client's HTTP tunnel; both are run alike.
//
// Sessions: a handshake opens one and answers its token. A connection that
// ends without the client's goodbye (or is cut) leaves the session kept for
// sessionKeep; a handshake with its token within that time resumes it, user
// and all, and then gets what the session was sent meanwhile, in order (a
// session sent more than it can hold meanwhile is refused its resume). The idle time-out drops a session that sent no request for that
// long, with the reason "idle". A client that sends no complete frame for
// linkTimeout (pings answered by it count) is cut like a broken link.
//
// Handlers run on the server's thread; every other member may be called
// from any thread.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/realtime/FrameCodec.h"
#include "platform/realtime/KvObject.h"
#include "platform/realtime/Link.h"
#include "platform/realtime/Timers.h"
#include "testserver/HttpTunnel.h"

namespace Orvane::TestServer {

using Realtime::KvObject;
using Realtime::Milliseconds;
using SessionId = std::uint64_t;

struct ServerSettings {
  std::string host = "127.0.0.1";
  int port = 0;  // 0: any free port (see Port())
  std::string zone = "1w";
  // 0: never.
  Milliseconds idleTimeout{0};
  // How long a session lost without a goodbye waits for its resume.
  Milliseconds sessionKeep{10'000};
  // Liveness of each connection, as the client has it: a ping after
  // pingAfter without a complete frame from the client, and a cut (the
  // session kept for a resume) after linkTimeout without one. 0: off.
  Milliseconds pingAfter{5'000};
  Milliseconds linkTimeout{10'000};
  // Null: real steady-clock timers.
  std::shared_ptr<Realtime::ITimerSource> timers{};
  // Both set: connections speak TLS with this certificate.
  std::string tlsCertificatePem{};
  std::string tlsKeyPem{};
  std::size_t maxFrameBytes = Realtime::kMaxFrameBytes;
  // An HTTP tunnel whose client makes no request for this long is ended
  // as a broken link. 0: never.
  Milliseconds tunnelAbandonAfter{30'000};
  // Where the server's own warnings go; null: standard error.
  std::function<void(const std::string&)> log{};
};

// One request as the server received it.
struct RequestRecord {
  enum class Kind { Login, Logout, Extension };
  Kind kind = Kind::Extension;
  SessionId session = 0;
  std::string cmd;  // extension requests
  std::string userName;
  std::string password;
  std::string zone;
  KvObject params;
  std::optional<std::int32_t> roomId;
};

class RealtimeServer;

// The session a handler acts on. Valid during the handler call only.
class Session {
 public:
  virtual ~Session() = default;
  virtual SessionId Id() const = 0;
  virtual const std::string& UserName() const = 0;
  virtual bool LoggedIn() const = 0;
  // An extension response to this session.
  virtual void Send(const std::string& cmd, const KvObject& params, std::optional<std::int32_t> roomId = {}) = 0;
  virtual void AcceptLogin(const std::string& userName, const KvObject& data = {}, std::int32_t userId = 0) = 0;
  virtual void RejectLogin(const std::string& message, std::int32_t code = 0) = 0;
  virtual void Drop(const std::string& reason) = 0;
  virtual void Cut() = 0;
};

using RequestHandler = std::function<void(Session& session, const RequestRecord& request)>;

class RealtimeServer {
 public:
  explicit RealtimeServer(ServerSettings settings = {});
  ~RealtimeServer();
  RealtimeServer(const RealtimeServer&) = delete;
  RealtimeServer& operator=(const RealtimeServer&) = delete;

  // Binds and starts listening. False, with the reason, when it cannot.
  bool Start(std::string* error = nullptr);
  void Stop();
  int Port() const;
  const ServerSettings& Settings() const { return settings_; }

  // Login handlers by login kind (the "$" text of the parameters); "" serves
  // every kind without its own handler. With none at all a login is
  // accepted under its user name. A login for another zone is refused. A
  // null handler removes the kind's own one.
  void OnLogin(const std::string& kind, RequestHandler handler);
  void OnExtension(const std::string& cmd, RequestHandler handler);
  // Called on the server's thread when a session ends for good: the
  // client's goodbye, a drop, or a lost connection whose resume window
  // passed.
  void OnSessionEnd(std::function<void(SessionId)> handler);
  // Called on the server's thread when a session logs out (it stays open).
  void OnLogout(std::function<void(SessionId)> handler);
  // The timer source the server runs on: the settings' one, or its own
  // steady-clock timers.
  std::shared_ptr<Realtime::ITimerSource> Timers() const;

  void Push(SessionId session, const std::string& cmd, const KvObject& params,
            std::optional<std::int32_t> roomId = {});
  void PushToAll(const std::string& cmd, const KvObject& params, std::optional<std::int32_t> roomId = {});
  // The same response count times, encoded once (load tests).
  void PushRepeated(SessionId session, const std::string& cmd, const KvObject& params, std::size_t count);
  // Bytes straight onto the wire: garbage, broken headers, half frames.
  void SendRaw(SessionId session, std::string bytes);
  // The server's goodbye with a reason ("kick", "idle" ...); the session ends.
  void Drop(SessionId session, const std::string& reason);
  void DropAll(const std::string& reason);
  // Closes the connection without a word, as a broken link would (bytes
  // already queued are still written first); the session is kept for a
  // resume.
  void Cut(SessionId session);
  void CutAll();
  // The connection stays open and the server falls silent on it, as a hung
  // peer would: what the client sends is ignored, nothing more is sent (no
  // ping either) and its liveness limit no longer applies. Bytes queued
  // before (say half a frame from SendRaw) still go out.
  void Stall(SessionId session);
  // Accepts and at once closes new connections while set.
  void SetRefuseConnections(bool refuse);

  std::vector<RequestRecord> Requests() const;
  void ClearRequests();
  std::size_t LiveConnections() const;
  // Sessions with a live connection, oldest first.
  std::vector<SessionId> LiveSessions() const;
  // What carried the session's latest connection; none for a session the
  // server does not know.
  std::optional<Realtime::LinkKind> TransportOf(SessionId session) const;
  // The server end of the client's HTTP tunnel, for the web server to
  // attach (MetaHttpServer::AttachTunnel); it feeds this server's sessions.
  std::shared_ptr<HttpTunnelHub> Tunnels() const;
  // Every session the server still knows: live or waiting for a resume.
  std::size_t KnownSessions() const;
  std::size_t ResumedSessions() const;
  // Answers to the server's pings.
  std::size_t PongsReceived() const;
  // The server's pings to quiet clients, and the clients' pings it answered.
  std::size_t PingsSent() const;
  std::size_t PingsReceived() const;

  // Blocks until predicate holds, re-testing it after every change of the
  // server's state (connections, sessions, requests), at most timeout.
  bool WaitFor(const std::function<bool()>& predicate, Milliseconds timeout = Milliseconds{5000}) const;

 private:
  class Impl;
  ServerSettings settings_;
  std::shared_ptr<Impl> impl_;
  std::thread thread_;
};

}  // namespace Orvane::TestServer
