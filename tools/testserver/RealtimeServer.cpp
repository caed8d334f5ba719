// The test server's real-time side.
//
// Sections:
//   SessionState, Connection: a session (kept for its resume window, with
//     what it is sent meanwhile) and the link that carries it
//   RealtimeServer::Impl: scripting (handlers, pushes, drops, cuts) ·
//     connections (accepting, handshakes, resumes) · liveness · frames
//   RealtimeServer: the public face, forwarding to its Impl

#include "testserver/RealtimeServer.h"

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <algorithm>
#include <cstdio>
#include <random>

#include "platform/realtime/FramedLink.h"
#include "platform/realtime/Link.h"
#include "platform/realtime/TlsContext.h"
#include "platform/realtime/WireCodec.h"
#include "transport/transport.pb.h"

namespace Orvane::TestServer {

using Realtime::FramedLink;
using Realtime::ILink;
using Realtime::LinkKind;
using Realtime::TimerHandle;

namespace {

// Builds 32 hex digits from four 32-bit random words, taking the lowest four bits first: the word
// 0x1234abcd becomes "dcba4321". The device is per thread, so callers on different threads need no
// lock.
std::string NewToken() {
  static thread_local std::random_device device;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (int i = 0; i < 4; ++i) {
    std::uint32_t word = device();
    for (int j = 0; j < 8; ++j) {
      token.push_back(kHex[word & 0xf]);
      word >>= 4;
    }
  }
  return token;
}

// Leaves the room field unset when no room is given, so a receiver can tell "no room" from room 0.
Transport::Frame ExtensionFrame(const std::string& cmd, const KvObject& params, std::optional<std::int32_t> room) {
  Transport::Frame frame;
  auto* response = frame.mutable_extension_response();
  response->set_cmd(cmd);
  Realtime::ToWire(params, *response->mutable_params());
  if (room) response->set_room_id(*room);
  return frame;
}

}  // namespace

struct Connection;

// Outlives its connections: a resume finds this same object again, so the login, the token and the
// held frames carry over from one link to the next.
struct SessionState {
  SessionId id = 0;
  std::string token;
  std::shared_ptr<Connection> connection;  // null while waiting for a resume
  // What carried the latest connection (guarded by the server's mutex).
  LinkKind transport = LinkKind::Tcp;
  // Set by AcceptLogin and cleared by a logout; losing the connection leaves it alone, so a
  // resumed session needs no second login.
  bool loggedIn = false;
  std::string userName;
  // Runs while connected and is restarted by the client's requests; when it expires the session is
  // dropped for good.
  TimerHandle idleTimer;
  // Runs while the session has no connection; when it expires the session ends and its token stops
  // working.
  TimerHandle keepTimer;
  // One check at a time: ArmLiveness cancels the old one before it starts the next.
  TimerHandle livenessTimer;
  // The id of the last ping sent. It counts on over resumes, and the first ping has id 1.
  std::uint64_t pings = 0;
  // What was sent while the session waited for its resume, in order: the
  // resume delivers it, so a client that comes back within the window
  // misses nothing. Past the bound the session can no longer resume whole,
  // and its resume is refused instead.
  std::vector<Transport::Frame> held;
  // Sum of the serialised sizes of the frames in held, kept up to date by Hold so that the bound
  // needs no recount.
  std::size_t heldBytes = 0;
  // Once set it stays set: frames are missing by then, so OnHandshake refuses the resume and ends
  // the session.
  bool heldOverflow = false;
};

// The session is null until the handshake is accepted, and again once the connection is closed.
// OnFrame takes a null session to mean that only a handshake may come.
struct Connection {
  std::shared_ptr<ILink> link;
  std::shared_ptr<SessionState> session;
  // Work that finishes late, such as a TLS handshake or a queued liveness check, tests this before
  // it touches the connection.
  bool closed = false;
  // Liveness: when the last complete frame came, and whether the quiet
  // since then has had its ping.
  Milliseconds lastHeard{0};
  // Limits each quiet spell to one ping; the next thing heard from the client clears it.
  bool pinged = false;
  // Set by Stall: the link stays open, but frames from the client are ignored and SendFrame and
  // SendRaw send nothing. It belongs to the connection, so a resume on a new link starts
  // unstalled.
  bool stalled = false;
};

// Sessions, connections and timers are worked on by the one thread that runs io; calls from other
// threads post their work there. What other threads read or set directly is kept under mutex_, and
// Changed() wakes WaitFor after a change. Handlers run on the io thread too, so one that blocks
// holds up the whole server.
class RealtimeServer::Impl : public std::enable_shared_from_this<RealtimeServer::Impl> {
 public:
  // The work guard keeps io.run() from returning while there is nothing to do; Stop releases it.
  explicit Impl(const ServerSettings& settings)
      : settings_(settings), workGuard_(asio::make_work_guard(io)), acceptor_(io) {
    // A test can pass its own timer source and move the clock by hand; otherwise real time is
    // used.
    timers_ = settings_.timers ? settings_.timers : std::make_shared<Realtime::AsioTimerSource>(io);
  }

  // Declared before the other data members so that it is destroyed last: the acceptor, the work
  // guard and the links all refer to it.
  asio::io_context io;

  // Once, right after construction: the hub needs the shared owner.
  void MakeTunnelHub() {
    HttpTunnelHub::Hooks hooks;
    // The hooks hold the Impl weakly, because the Impl owns the hub and a strong pointer back
    // would keep both alive for ever. A web server may also keep the hub longer than the Impl
    // lives; the hooks then do nothing. In the constructor weak_from_this() would still be empty.
    std::weak_ptr<Impl> weak = weak_from_this();
    // Posted, because OnTunnelAccepted changes pending_, which belongs to the server thread.
    hooks.accept = [weak](std::shared_ptr<ILink> link) {
      if (auto self = weak.lock()) asio::post(self->io, [self, link] { self->OnTunnelAccepted(link); });
    };
    hooks.post = [weak](std::function<void()> work) {
      if (auto self = weak.lock()) asio::post(self->io, std::move(work));
    };
    hooks.timers = timers_;
    hooks.log = [weak](const std::string& message) {
      if (auto self = weak.lock()) self->Log(message);
    };
    hooks.changed = [weak] {
      if (auto self = weak.lock()) self->Changed();
    };
    hooks.maxFrameBytes = settings_.maxFrameBytes;
    hooks.abandonAfter = settings_.tunnelAbandonAfter;
    tunnels_ = std::make_shared<HttpTunnelHub>(std::move(hooks));
  }

  std::shared_ptr<HttpTunnelHub> Tunnels() const { return tunnels_; }

  // Runs on the caller's thread before the server thread exists. False means nothing is being
  // served, with the reason in error when the caller gave one.
  bool Start(std::string* error) {
    // TLS needs both the certificate and the key; without the pair tls_ stays null and the links
    // are created with no TLS context.
    if (!settings_.tlsCertificatePem.empty() && !settings_.tlsKeyPem.empty()) {
      std::string problem;
      tls_ = Realtime::MakeServerTlsContext(settings_.tlsCertificatePem, settings_.tlsKeyPem, problem);
      if (!tls_) {
        if (error) *error = problem;
        return false;
      }
    }
    std::error_code ec;
    auto address = asio::ip::make_address(settings_.host, ec);
    if (ec) {
      if (error) *error = "bad listening address: " + ec.message();
      return false;
    }
    asio::ip::tcp::endpoint endpoint(address, static_cast<unsigned short>(settings_.port));
    // Each step runs only if the one before succeeded, so ec still holds the first failure when it
    // is reported. reuse_address lets a new server bind a port whose old connections are still
    // winding down.
    acceptor_.open(endpoint.protocol(), ec);
    if (!ec) acceptor_.set_option(asio::ip::tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor_.bind(endpoint, ec);
    if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
      if (error) *error = "cannot listen on " + settings_.host + ":" + std::to_string(settings_.port) + ": " +
                          ec.message();
      return false;
    }
    // Read back from the socket, because with port 0 the system picks the port. It is set before
    // the server thread starts.
    port_ = acceptor_.local_endpoint().port();
    // Only queued here; accepting begins when the server thread runs io.
    asio::post(io, [this] { AcceptNext(); });
    return true;
  }

  int Port() const { return port_; }

  // Ends the tunnels on the caller's thread, then queues the rest for the server thread, which the
  // caller joins afterwards.
  void Stop() {
    // Held receives return and later tunnel requests are refused.
    tunnels_->EndAll(true);
    asio::post(io, [this] {
      std::error_code ignored;
      // The pending accept now completes with an error and AcceptNext does not start another;
      // tunnels that arrive late see the closed acceptor and are refused.
      acceptor_.close(ignored);
      // The sessions are taken out under the lock and closed outside it, because CloseConnection
      // locks mutex_ itself. They do not go through EndSession, so the session-end handler is not
      // called for them.
      std::vector<std::shared_ptr<SessionState>> sessions;
      {
        std::lock_guard lock(mutex_);
        for (auto& [id, session] : sessions_) sessions.push_back(session);
        sessions_.clear();
      }
      for (auto& session : sessions) {
        CancelTimers(*session);
        if (auto connection = std::move(session->connection)) CloseConnection(connection, true);
      }
      // Moved out first: CloseConnection erases from pending_, which would upset a loop running
      // over it.
      auto pending = std::move(pending_);
      pending_.clear();
      for (auto& connection : pending) CloseConnection(connection, true);
      // After stop() run() returns without taking up further queued work, but the handler now
      // running finishes, so Changed() still wakes the waiters.
      workGuard_.reset();
      io.stop();
      Changed();
    });
  }

  // --- scripting -------------------------------------------------------------

  void OnLogin(const std::string& kind, RequestHandler handler) {
    // Kind "" is the fallback for logins whose kind has no handler of its own. An empty handler
    // removes the entry, which brings that fallback back into play.
    std::lock_guard lock(mutex_);
    if (handler) {
      loginHandlers_[kind] = std::move(handler);
    } else {
      loginHandlers_.erase(kind);
    }
  }
  // The latest handler for a command wins. An empty one is stored as it is and counts as no
  // handler when a request comes.
  void OnExtension(const std::string& cmd, RequestHandler handler) {
    std::lock_guard lock(mutex_);
    extensionHandlers_[cmd] = std::move(handler);
  }

  // There is one handler, and setting it again replaces it. It runs on the server thread with no
  // lock held, so it may call back into the server.
  void OnSessionEnd(std::function<void(SessionId)> handler) {
    std::lock_guard lock(mutex_);
    sessionEndHandler_ = std::move(handler);
  }
  std::shared_ptr<Realtime::ITimerSource> Timers() const { return timers_; }
  void OnLogout(std::function<void(SessionId)> handler) {
    std::lock_guard lock(mutex_);
    logoutHandler_ = std::move(handler);
  }

  // Returns at once; the action runs later on the server thread, or not at all if the id is
  // unknown by then. A session waiting for its resume is still found, so a push to it is held. The
  // Session lives only for the call, so the action must not keep the reference.
  void OnSession(SessionId id, std::function<void(Session&)> action) {
    asio::post(io, [this, id, action = std::move(action)] {
      std::shared_ptr<SessionState> session = Find(id);
      if (!session) return;
      Ref ref(*this, session);
      action(ref);
    });
  }

  // Passes over sessions waiting for a resume, unlike OnSession. It walks a copy of the list,
  // because an action may drop sessions and so erase from sessions_.
  void OnEverySession(std::function<void(Session&)> action) {
    asio::post(io, [this, action = std::move(action)] {
      for (auto& session : Snapshot()) {
        if (!session->connection) continue;
        Ref ref(*this, session);
        action(ref);
      }
    });
  }

  // Encodes the frame once and sends the copies as a single block: 1000 copies of a 40-byte frame
  // go out as one write of 40,000 bytes. A frame that cannot be encoded within the size limit
  // sends nothing, and a session without a connection gets nothing held for it.
  void PushRepeated(SessionId id, const std::string& cmd, const KvObject& params, std::size_t count) {
    std::string one;
    if (!Realtime::EncodeFrame(ExtensionFrame(cmd, params, std::nullopt), one, settings_.maxFrameBytes)) return;
    asio::post(io, [this, id, one = std::move(one), count] {
      std::shared_ptr<SessionState> session = Find(id);
      if (!session || !session->connection) return;
      std::string all;
      all.reserve(one.size() * count);
      for (std::size_t i = 0; i < count; ++i) all += one;
      session->connection->link->SendEncoded(all);
    });
  }

  // The bytes go to the link as given, neither encoded nor checked, so a test can send half a
  // frame or a broken one. They are not held for a session waiting for its resume.
  void SendRaw(SessionId id, std::string bytes) {
    asio::post(io, [this, id, bytes = std::move(bytes)] {
      std::shared_ptr<SessionState> session = Find(id);
      if (session && session->connection && !session->connection->stalled)
        session->connection->link->SendEncoded(bytes);
    });
  }

  // Makes the server fall silent while the link stays open. The two timers are cancelled so that
  // the server does not end the silence itself by a ping, a cut or an idle drop.
  void Stall(SessionId id) {
    asio::post(io, [this, id] {
      std::shared_ptr<SessionState> session = Find(id);
      if (!session || !session->connection) return;
      session->connection->stalled = true;
      session->livenessTimer.Cancel();
      session->idleTimer.Cancel();
      Changed();
    });
  }

  // Affects connections that arrive from now on, over TCP or a tunnel; those already open carry
  // on.
  void SetRefuse(bool refuse) {
    std::lock_guard lock(mutex_);
    refuse_ = refuse;
  }

  std::vector<RequestRecord> Requests() const {
    std::lock_guard lock(mutex_);
    return records_;
  }
  void ClearRequests() {
    std::lock_guard lock(mutex_);
    records_.clear();
  }
  // Counts connections from the moment they are accepted, so it includes those that have not
  // finished their handshake.
  std::size_t LiveConnections() const {
    std::lock_guard lock(mutex_);
    return liveConnections_;
  }
  std::vector<SessionId> LiveSessions() const {
    std::lock_guard lock(mutex_);
    std::vector<SessionId> ids;
    for (const auto& [id, session] : sessions_) {
      if (session->connection) ids.push_back(id);
    }
    return ids;
  }
  // Still answers while the session waits for a resume, with the transport of its latest
  // connection; empty once the session has ended.
  std::optional<LinkKind> TransportOf(SessionId id) const {
    std::lock_guard lock(mutex_);
    auto it = sessions_.find(id);
    if (it == sessions_.end()) return std::nullopt;
    return it->second->transport;
  }
  // Includes sessions that wait for a resume, which LiveSessions leaves out.
  std::size_t KnownSessions() const {
    std::lock_guard lock(mutex_);
    return sessions_.size();
  }
  std::size_t ResumedSessions() const {
    std::lock_guard lock(mutex_);
    return resumed_;
  }
  std::size_t Pongs() const {
    std::lock_guard lock(mutex_);
    return pongs_;
  }
  std::size_t PingsSent() const {
    std::lock_guard lock(mutex_);
    return pingsSent_;
  }
  std::size_t PingsReceived() const {
    std::lock_guard lock(mutex_);
    return pingsReceived_;
  }

  // The predicate runs on the caller's thread with waitMutex_ held, first at once and then after
  // each wake-up, with a last look when the time is up. Calling this from a handler would block
  // the very thread that makes the changes.
  bool WaitFor(const std::function<bool()>& predicate, Milliseconds timeout) const {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(waitMutex_);
    while (!predicate()) {
      if (changed_.wait_until(lock, deadline) == std::cv_status::timeout) return predicate();
    }
    return true;
  }

 private:
  // The Session a handler sees.
  class Ref final : public Session {
   public:
    // Shares ownership of the session, so the state outlives a Drop() made in the middle of a
    // handler.
    Ref(Impl& server, std::shared_ptr<SessionState> state) : server_(server), state_(std::move(state)) {}
    SessionId Id() const override { return state_->id; }
    const std::string& UserName() const override { return state_->userName; }
    bool LoggedIn() const override { return state_->loggedIn; }
    void Send(const std::string& cmd, const KvObject& params, std::optional<std::int32_t> roomId) override {
      server_.SendFrame(*state_, ExtensionFrame(cmd, params, roomId));
    }
    // Marks the session as logged in before the reply goes out, so the server already agrees when
    // the client sees it.
    void AcceptLogin(const std::string& userName, const KvObject& data, std::int32_t userId) override {
      state_->loggedIn = true;
      state_->userName = userName;
      Transport::Frame frame;
      auto* reply = frame.mutable_login_reply();
      reply->set_success(true);
      reply->set_user_name(userName);
      reply->set_user_id(userId);
      reply->set_zone(server_.settings_.zone);
      Realtime::ToWire(data, *reply->mutable_data());
      server_.SendFrame(*state_, frame);
    }
    // Sends the refusal and leaves session and connection open, so the client can try again on the
    // same link.
    void RejectLogin(const std::string& message, std::int32_t code) override {
      Transport::Frame frame;
      auto* reply = frame.mutable_login_reply();
      reply->set_success(false);
      reply->set_error_message(message);
      reply->set_error_code(code);
      server_.SendFrame(*state_, frame);
    }
    // Drop says goodbye and ends the session for good; Cut closes without a word and leaves the
    // session to wait for a resume.
    void Drop(const std::string& reason) override { server_.DropSession(state_, reason); }
    void Cut() override { server_.CutSession(state_); }

   private:
    Impl& server_;
    std::shared_ptr<SessionState> state_;
  };

  // The tunnel hub's hook calls this directly instead of posting it to io, so it uses nothing but
  // the settings.
  void Log(const std::string& message) const {
    if (settings_.log) {
      settings_.log(message);
    } else {
      std::fprintf(stderr, "testserver: %s\n", message.c_str());
    }
  }

  // Taking the lock for a moment closes a gap: a waiter that has just found its predicate false is
  // either still holding the lock or already waiting, so the notice cannot fall in between. Call
  // it without mutex_ held: a waiter holds waitMutex_ while its predicate may lock mutex_, and the
  // opposite order could deadlock.
  void Changed() const {
    { std::lock_guard lock(waitMutex_); }
    changed_.notify_all();
  }

  // Gives shared ownership, so the session stays valid after the lock is released even if it ends
  // meanwhile.
  std::shared_ptr<SessionState> Find(SessionId id) const {
    std::lock_guard lock(mutex_);
    auto it = sessions_.find(id);
    return it == sessions_.end() ? nullptr : it->second;
  }

  std::vector<std::shared_ptr<SessionState>> Snapshot() const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<SessionState>> all;
    for (const auto& [id, session] : sessions_) all.push_back(session);
    return all;
  }

  // Runs fn on the server thread after delay, while the server lives.
  TimerHandle StartTimer(Milliseconds delay, std::function<void()> fn) {
    // The timer source may fire on another thread, so the work is posted to io. Once it is posted,
    // Cancel() can no longer take it back; that is why the keep and liveness callbacks check the
    // session's connection again before they act.
    return timers_->Start(delay, [weak = weak_from_this(), fn = std::move(fn)]() mutable {
      if (auto self = weak.lock()) asio::post(self->io, std::move(fn));
    });
  }

  static void CancelTimers(SessionState& session) {
    session.idleTimer.Cancel();
    session.keepTimer.Cancel();
    session.livenessTimer.Cancel();
  }

  // Whichever bound is reached first counts. With frames of 2048 bytes both are met together: 4096
  // of them make exactly 8,388,608 bytes, and the next frame is too much.
  static constexpr std::size_t kHeldFramesMax = 4096;
  static constexpr std::size_t kHeldBytesMax = 8u << 20;

  // Three outcomes: without a connection the frame is held for the resume, on a stalled one it is
  // discarded, otherwise it goes to the link.
  void SendFrame(SessionState& session, const Transport::Frame& frame) {
    if (!session.connection) {
      Hold(session, frame);
      return;
    }
    if (session.connection->stalled) return;
    if (!session.connection->link->Send(frame)) Log("a frame over the size limit was not sent");
  }

  // Keeps the frame for the resume. Past a bound it gives up everything held, since handing over a
  // part would leave the client with a gap it cannot notice. The session itself stays known until
  // its keep timer runs out or a resume is refused.
  void Hold(SessionState& session, const Transport::Frame& frame) {
    if (session.heldOverflow) return;
    const std::size_t bytes = frame.ByteSizeLong();
    if (session.held.size() >= kHeldFramesMax || session.heldBytes + bytes > kHeldBytesMax) {
      Log("session " + std::to_string(session.id) + " was sent too much while it waited for its resume; it cannot resume");
      session.heldOverflow = true;
      session.held.clear();
      session.heldBytes = 0;
      return;
    }
    session.held.push_back(frame);
    session.heldBytes += bytes;
  }

  // --- connections -----------------------------------------------------------

  void AcceptNext() {
    // The link is made first because the connection is accepted straight into its socket. Each
    // completion starts the next accept, so one is pending at a time.
    auto link = FramedLink::Create(io, tls_, settings_.maxFrameBytes);
    acceptor_.async_accept(link->Socket(), [this, link](const std::error_code& error) {
      // The is_open() test covers an accept that had already succeeded and was queued when Stop
      // closed the acceptor. Other errors spoil one connection, and accepting goes on.
      if (error == asio::error::operation_aborted || !acceptor_.is_open()) return;
      if (!error) OnAccepted(link);
      AcceptNext();
    });
  }

  // A new connection of either transport, or null when refused.
  std::shared_ptr<Connection> AddConnection(const std::shared_ptr<ILink>& link) {
    // The refusal is read and the connection counted under one lock, so SetRefuse takes effect
    // cleanly between two connections.
    bool refuse = false;
    {
      std::lock_guard lock(mutex_);
      refuse = refuse_;
      if (!refuse) ++liveConnections_;
    }
    if (refuse) {
      link->Close();
      return nullptr;
    }
    auto connection = std::make_shared<Connection>();
    connection->link = link;
    // Until the handshake no session points at the connection; this list is how Stop finds it.
    pending_.push_back(connection);
    Changed();
    return connection;
  }

  void OnAccepted(const std::shared_ptr<FramedLink>& link) {
    auto connection = AddConnection(link);
    if (!connection) return;
    std::error_code ignored;
    // Sends small frames at once instead of gathering them. Failing to set it costs only speed, so
    // the error is ignored.
    link->Socket().set_option(asio::ip::tcp::no_delay(true), ignored);
    link->Handshake(true, {}, [this, connection](const std::error_code& error) {
      // Stop may have closed the connection while the handshake was still running.
      if (connection->closed) return;
      if (error) {
        Log("TLS handshake failed: " + error.message());
        CloseConnection(connection, true);
        return;
      }
      StartConnection(connection);
    });
  }

  // A tunnel opened on the web port: a connection like any other, minus
  // the socket.
  void OnTunnelAccepted(const std::shared_ptr<ILink>& link) {
    // The acceptor stands for "the server is running": a tunnel can be posted here before Start or
    // after Stop.
    if (!acceptor_.is_open()) {
      link->Close();
      return;
    }
    if (auto connection = AddConnection(link)) StartConnection(connection);
  }

  void StartConnection(const std::shared_ptr<Connection>& connection) {
    ILink::Callbacks callbacks;
    callbacks.onFrame = [this, connection](const Transport::Frame& frame) { OnFrame(connection, frame); };
    // A frame that cannot be read still proves the client is there, so it counts as heard; it is
    // logged and the connection stays open.
    callbacks.onBadFrame = [this, connection](std::string_view problem) {
      if (connection->stalled) return;
      Heard(*connection);
      Log("dropped a frame: " + std::string(problem));
    };
    // The reason makes no difference: an end without a goodbye frame leaves the session waiting
    // for a resume.
    callbacks.onEnd = [this, connection](ILink::EndReason, const std::string&, bool) {
      OnConnectionEnd(connection);
    };
    connection->link->Start(std::move(callbacks));
  }

  // Taken by value so that the connection lives to the end of the call although pending_ and the
  // session let go of it. It does not clear the session's own pointer; callers detach or replace
  // that themselves. Abrupt drops what is queued, otherwise the queue is sent first. A second call
  // changes nothing more.
  void CloseConnection(std::shared_ptr<Connection> connection, bool abrupt) {
    // Connection and session point at each other; the pair must not outlive
    // the connection.
    connection->session.reset();
    if (connection->closed) return;
    connection->closed = true;
    if (abrupt) {
      connection->link->Close();
    } else {
      connection->link->CloseAfterFlush();
    }
    std::erase(pending_, connection);
    {
      std::lock_guard lock(mutex_);
      --liveConnections_;
    }
    Changed();
  }

  // Called when the link ends by itself rather than through CloseConnection.
  void OnConnectionEnd(const std::shared_ptr<Connection>& connection) {
    connection->closed = true;
    std::erase(pending_, connection);
    {
      std::lock_guard lock(mutex_);
      --liveConnections_;
    }
    // The move breaks the cycle between the two. The comparison makes sure that an old link ending
    // late does not detach a session which a newer connection has taken over.
    if (auto session = std::move(connection->session); session && session->connection == connection) {
      Detach(session);
    }
    Changed();
  }

  // The session lost its connection without a goodbye: it waits for a resume.
  void Detach(const std::shared_ptr<SessionState>& session) {
    // From here until a resume, SendFrame holds what is sent to the session.
    session->connection.reset();
    session->idleTimer.Cancel();
    session->livenessTimer.Cancel();
    // Without a keep time there is no resume window, so losing the link ends the session at once.
    if (settings_.sessionKeep.count() <= 0) {
      EndSession(session);
      return;
    }
    std::weak_ptr<SessionState> weak = session;
    // Weak, because the session owns this timer and a strong pointer would keep it alive. The
    // connection is checked because a resume may have come in after the callback was queued.
    session->keepTimer = StartTimer(settings_.sessionKeep, [this, weak] {
      if (auto expired = weak.lock(); expired && !expired->connection) EndSession(expired);
    });
  }

  // May be called more than once for a session; the result of the erase lets the end handler run
  // only the first time. The handler is copied and called outside the lock, since it may use
  // methods that take mutex_.
  void EndSession(const std::shared_ptr<SessionState>& session) {
    CancelTimers(*session);
    std::function<void(SessionId)> onEnd;
    bool erased = false;
    {
      std::lock_guard lock(mutex_);
      erased = sessions_.erase(session->id) > 0;
      onEnd = sessionEndHandler_;
    }
    if (erased && onEnd) onEnd(session->id);
    Changed();
  }

  // The goodbye is queued first and the link closes after its queue is sent, so the client learns
  // the reason. The session is then erased, so its token is answered with "unknown session". A
  // session waiting for a resume is simply ended.
  void DropSession(const std::shared_ptr<SessionState>& session, const std::string& reason) {
    if (auto connection = session->connection) {
      Transport::Frame frame;
      frame.mutable_disconnect()->set_reason(reason);
      connection->link->Send(frame);
      session->connection.reset();
      CloseConnection(connection, false);
    }
    EndSession(session);
  }

  // What was already queued still goes out (a test may queue half a frame
  // and then cut); then the connection closes without a goodbye.
  void CutSession(const std::shared_ptr<SessionState>& session) {
    // Copies the pointer, because Detach clears the session's own. A session already waiting for a
    // resume is left as it is.
    if (auto connection = session->connection) {
      // The keep timer is armed before the client can see the close.
      Detach(session);
      CloseConnection(connection, false);
    }
  }

  // Called after the handshake and for logins, logouts and extension requests, but not for pings
  // or pongs: a client that only keeps its link alive still goes idle. A timeout of zero or less
  // turns this off.
  void RestartIdle(const std::shared_ptr<SessionState>& session) {
    if (settings_.idleTimeout.count() <= 0) return;
    std::weak_ptr<SessionState> weak = session;
    session->idleTimer = StartTimer(settings_.idleTimeout, [this, weak] {
      if (auto idle = weak.lock(); idle && idle->connection) DropSession(idle, "idle");
    });
  }

  // --- liveness --------------------------------------------------------------
  //
  // The client's rule mirrored: silence is measured from the last complete
  // frame of the client, one check timer per session wakes for the next
  // ping or the limit.

  void StartLiveness(const std::shared_ptr<SessionState>& session) {
    // Sets the start of the silence first; lastHeard begins at zero, and the limit would otherwise
    // be measured from there.
    Heard(*session->connection);
    ArmLiveness(session);
  }

  // Leaves the running check as it is; it finds the new time when it wakes and arms itself again.
  // With a ping after 10,000 ms and frames at 0 and 4,000, the check at 10,000 sees 6,000 ms of
  // quiet, sends nothing and wakes again at 14,000.
  void Heard(Connection& connection) {
    connection.lastHeard = timers_->Now();
    connection.pinged = false;
  }

  // Wakes at the earlier of the next ping and the limit. With a ping after 10,000 ms, a limit of
  // 30,000 and the last frame at 5,000, the check is due at 15,000; once the ping is sent, at
  // 35,000. With both settings off no timer runs.
  void ArmLiveness(const std::shared_ptr<SessionState>& session) {
    session->livenessTimer.Cancel();
    std::shared_ptr<Connection> connection = session->connection;
    if (!connection || connection->stalled) return;
    std::optional<Milliseconds> due;
    // A ping already sent must not count here: its time has passed, so the check would be due
    // again at once, over and over.
    if (settings_.pingAfter.count() > 0 && !connection->pinged) due = connection->lastHeard + settings_.pingAfter;
    if (settings_.linkTimeout.count() > 0) {
      Milliseconds limit = connection->lastHeard + settings_.linkTimeout;
      due = due ? std::min(*due, limit) : limit;
    }
    if (!due) return;
    // A moment already past becomes a delay of zero, not a negative one.
    Milliseconds delay = std::max(*due - timers_->Now(), Milliseconds{0});
    std::weak_ptr<SessionState> weakSession = session;
    std::weak_ptr<Connection> weakConnection = connection;
    session->livenessTimer = StartTimer(delay, [this, weakSession, weakConnection] {
      auto live = weakSession.lock();
      auto connection = weakConnection.lock();
      // A resume may have brought a new connection, which has a check of its own; this one then
      // does nothing.
      if (!live || !connection || live->connection != connection || connection->closed || connection->stalled) return;
      CheckLiveness(live);
    });
  }

  // Needs a session with a connection, which the timer callback has checked. The limit is tested
  // before the ping, so a link that is out of time is cut and not pinged.
  void CheckLiveness(const std::shared_ptr<SessionState>& session) {
    Connection& connection = *session->connection;
    Milliseconds quiet = timers_->Now() - connection.lastHeard;
    if (settings_.linkTimeout.count() > 0 && quiet >= settings_.linkTimeout) {
      Log("session " + std::to_string(session->id) + " sent no complete frame for " +
          std::to_string(settings_.linkTimeout.count()) + " ms; cut");
      // A cut, not a drop: the client may only have lost its network and can still resume.
      CutSession(session);
      return;
    }
    bool ping = settings_.pingAfter.count() > 0 && !connection.pinged && quiet >= settings_.pingAfter;
    if (ping) connection.pinged = true;
    // The next check is armed before anyone can see the ping: a test that
    // moves the clock on at once must find it.
    ArmLiveness(session);
    if (ping) {
      Transport::Frame frame;
      frame.mutable_ping()->set_id(++session->pings);
      SendFrame(*session, frame);
      {
        std::lock_guard lock(mutex_);
        ++pingsSent_;
      }
      Changed();
    }
  }

  // --- frames ----------------------------------------------------------------

  void OnFrame(const std::shared_ptr<Connection>& connection, const Transport::Frame& frame) {
    // Before the handshake there is no session, so the first frame has to be one; anything else
    // closes the connection at once.
    if (!connection->session) {
      if (frame.body_case() != Transport::Frame::kHandshake) {
        Log("a connection spoke before its handshake; closed");
        CloseConnection(connection, true);
        return;
      }
      OnHandshake(connection, frame.handshake());
      return;
    }
    // Comes before Heard, so a stalled connection takes no notice of the client at all.
    if (connection->stalled) return;
    Heard(*connection);
    // An own copy: a handler that drops or cuts the session clears connection->session while this
    // frame is still being handled.
    std::shared_ptr<SessionState> session = connection->session;
    switch (frame.body_case()) {
      case Transport::Frame::kLoginRequest: OnLogin(session, frame.login_request()); return;
      case Transport::Frame::kLogoutRequest: {
        RequestRecord record;
        record.kind = RequestRecord::Kind::Logout;
        record.session = session->id;
        Record(std::move(record));
        RestartIdle(session);
        // A logout ends the login, not the session: the link stays open and the client can log in
        // again.
        session->loggedIn = false;
        session->userName.clear();
        std::function<void(SessionId)> onLogout;
        {
          std::lock_guard lock(mutex_);
          onLogout = logoutHandler_;
        }
        // Runs before the reply, so whatever the handler did is done when the client learns that
        // it is logged out.
        if (onLogout) {
          onLogout(session->id);
          Changed();
        }
        Transport::Frame reply;
        reply.mutable_logout_reply()->set_zone(settings_.zone);
        SendFrame(*session, reply);
        return;
      }
      case Transport::Frame::kExtensionRequest: OnExtension(session, frame.extension_request()); return;
      // Just counted; the id is not compared with the ping, and Heard above has already ended the
      // quiet spell.
      case Transport::Frame::kPong: {
        {
          std::lock_guard lock(mutex_);
          ++pongs_;
        }
        Changed();
        return;
      }
      case Transport::Frame::kPing: {
        Transport::Frame pong;
        // Echoes the client's id, so the client can match the answer to its ping.
        pong.mutable_pong()->set_id(frame.ping().id());
        SendFrame(*session, pong);
        {
          std::lock_guard lock(mutex_);
          ++pingsReceived_;
        }
        Changed();
        return;
      }
      case Transport::Frame::kDisconnect:
        // The client's goodbye: no resume will come.
        session->connection.reset();
        CloseConnection(connection, false);
        EndSession(session);
        return;
      // This takes in a second handshake on a connection that already has its session.
      default: Log("dropped a frame a client does not send"); return;
    }
  }

  // An empty token opens a new session, a known one resumes its session and any other is refused.
  // Refusals are sent before the link closes, so the client sees the reason.
  void OnHandshake(const std::shared_ptr<Connection>& connection, const Transport::Handshake& handshake) {
    Transport::Frame reply;
    std::shared_ptr<SessionState> session;
    if (handshake.session_token().empty()) {
      session = std::make_shared<SessionState>();
      session->token = NewToken();
      // The lock lasts to the end of this branch; as soon as the session is in the map, other
      // threads can find it. Ids start at 1 and are not reused.
      std::lock_guard lock(mutex_);
      session->id = ++lastSessionId_;
      sessions_[session->id] = session;
    } else {
      {
        std::lock_guard lock(mutex_);
        // The map is keyed by id, so finding a token means looking through all the sessions.
        for (auto& [id, known] : sessions_) {
          if (known->token == handshake.session_token()) session = known;
        }
        // Counts only resumes that will go ahead, and before the answer is sent, so a client that
        // has its answer is already included.
        if (session && !session->heldOverflow) ++resumed_;
      }
      if (session && session->heldOverflow) {
        reply.mutable_handshake_reply()->set_error("session lost what it was sent");
        connection->link->Send(reply);
        CloseConnection(connection, false);
        // The session is no use any more, so it ends now instead of waiting for its keep timer.
        EndSession(session);
        return;
      }
      if (!session) {
        reply.mutable_handshake_reply()->set_error("unknown session");
        connection->link->Send(reply);
        CloseConnection(connection, false);
        return;
      }
      // A resume while the old connection still looks alive takes over.
      if (auto old = session->connection) {
        // Unlinked first, so that nothing the old link still reports can reach the session. Its
        // place in the session is filled by the new connection below.
        old->session.reset();
        CloseConnection(old, true);
      }
      session->keepTimer.Cancel();
      reply.mutable_handshake_reply()->set_resumed(true);
    }
    // From here Stop finds the connection through its session and no longer through this list.
    std::erase(pending_, connection);
    connection->session = session;
    // Has to be set before the reply is sent: without a connection SendFrame would hold the reply
    // instead.
    session->connection = connection;
    {
      // TransportOf reads this from other threads.
      std::lock_guard lock(mutex_);
      session->transport = connection->link->Kind();
    }
    // A resume gets the same token back, so the client can use it again after the next loss.
    reply.mutable_handshake_reply()->set_session_token(session->token);
    // Timers first: a client that sees the answer may move the clock at once.
    RestartIdle(session);
    StartLiveness(session);
    SendFrame(*session, reply);
    // What the session was sent while it waited, after the resume's answer.
    std::vector<Transport::Frame> held = std::move(session->held);
    session->held.clear();
    session->heldBytes = 0;
    for (const Transport::Frame& frame : held) SendFrame(*session, frame);
    Changed();
  }

  void Record(RequestRecord record) {
    {
      std::lock_guard lock(mutex_);
      records_.push_back(std::move(record));
    }
    Changed();
  }

  // Parameters that cannot be decoded drop the login with no reply and no record. Other logins are
  // recorded, one for the wrong zone included, which is then rejected with code 1.
  void OnLogin(const std::shared_ptr<SessionState>& session, const Transport::LoginRequest& login) {
    RequestRecord record;
    record.kind = RequestRecord::Kind::Login;
    record.session = session->id;
    record.userName = login.user_name();
    record.password = login.password();
    record.zone = login.zone();
    std::string error;
    if (!Realtime::FromWire(login.params(), record.params, error)) {
      Log("dropped a login: " + error);
      return;
    }
    RestartIdle(session);
    Ref ref(*this, session);
    if (record.zone != settings_.zone) {
      Record(record);
      ref.RejectLogin("unknown zone", 1);
      return;
    }
    // The login kind comes from the "$" parameter and is empty when that is missing. A kind
    // without its own handler goes to the one registered for "".
    std::string kind = record.params.GetText("$").ValueOr("");
    RequestHandler handler;
    {
      std::lock_guard lock(mutex_);
      auto it = loginHandlers_.find(kind);
      if (it == loginHandlers_.end()) it = loginHandlers_.find("");
      if (it != loginHandlers_.end()) handler = it->second;
    }
    // Recorded before the handler runs, so a test that sees the client's answer also finds the
    // request in Requests().
    Record(record);
    if (handler) {
      handler(ref, record);
    } else {
      // With no handler at all, any name and password are accepted in the right zone, with user id
      // 0.
      ref.AcceptLogin(record.userName, {}, 0);
    }
  }

  // Does not ask for a login: before one, the record just has an empty user name. A command
  // without a handler is recorded and gets no answer.
  void OnExtension(const std::shared_ptr<SessionState>& session, const Transport::ExtensionRequest& request) {
    RequestRecord record;
    record.kind = RequestRecord::Kind::Extension;
    record.session = session->id;
    record.cmd = request.cmd();
    record.userName = session->userName;
    if (request.has_room_id()) record.roomId = request.room_id();
    std::string error;
    if (!Realtime::FromWire(request.params(), record.params, error)) {
      Log("dropped an extension request: " + error);
      return;
    }
    RestartIdle(session);
    RequestHandler handler;
    {
      std::lock_guard lock(mutex_);
      // Copied so that it runs outside the lock; a handler may register or replace handlers
      // itself.
      if (auto it = extensionHandlers_.find(record.cmd); it != extensionHandlers_.end()) handler = it->second;
    }
    Record(record);
    if (handler) {
      Ref ref(*this, session);
      handler(ref, record);
    }
  }

  // Not changed after construction, so any thread reads it without a lock.
  ServerSettings settings_;
  std::shared_ptr<Realtime::ITimerSource> timers_;
  std::shared_ptr<asio::ssl::context> tls_;
  std::shared_ptr<HttpTunnelHub> tunnels_;
  asio::executor_work_guard<asio::io_context::executor_type> workGuard_;
  asio::ip::tcp::acceptor acceptor_;
  int port_ = 0;
  // Server thread only: connections that have not finished their handshake.
  std::vector<std::shared_ptr<Connection>> pending_;

  // Guards the members from here to refuse_ and each session's transport. It is not recursive:
  // release it before calling a handler, CloseConnection or Changed().
  mutable std::mutex mutex_;
  std::map<SessionId, std::shared_ptr<SessionState>> sessions_;
  SessionId lastSessionId_ = 0;
  std::size_t liveConnections_ = 0;
  std::size_t resumed_ = 0;
  std::size_t pongs_ = 0;
  std::size_t pingsSent_ = 0;
  std::size_t pingsReceived_ = 0;
  std::vector<RequestRecord> records_;
  std::map<std::string, RequestHandler> loginHandlers_;
  std::map<std::string, RequestHandler> extensionHandlers_;
  std::function<void(SessionId)> sessionEndHandler_;
  std::function<void(SessionId)> logoutHandler_;
  bool refuse_ = false;

  // Separate from mutex_ because a WaitFor predicate usually calls getters that lock mutex_; with
  // a single mutex the waiter would block itself.
  mutable std::mutex waitMutex_;
  mutable std::condition_variable changed_;
};

// --- RealtimeServer ----------------------------------------------------------

RealtimeServer::RealtimeServer(ServerSettings settings)
    : settings_(std::move(settings)), impl_(std::make_shared<Impl>(settings_)) {
  impl_->MakeTunnelHub();
}

RealtimeServer::~RealtimeServer() {
  Stop();
  // Never started, or stopped: a web server that still holds the hub finds
  // it closed, not pointing at a gone server.
  impl_->Tunnels()->EndAll(true);
}

bool RealtimeServer::Start(std::string* error) {
  // Already running: reports success and changes nothing.
  if (thread_.joinable()) return true;
  if (!impl_->Start(error)) return false;
  // The thread shares ownership of the Impl, so it exists for as long as run() does. An exception
  // from a handler ends the serving but not the test process, which an uncaught one would
  // terminate.
  thread_ = std::thread([impl = impl_] {
    try {
      impl->io.run();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "testserver: thread stopped: %s\n", e.what());
    }
  });
  return true;
}

// Does nothing when the server was never started or has already stopped. It waits for the server
// thread, so it must not be called from a handler, which would be joining its own thread.
void RealtimeServer::Stop() {
  if (!thread_.joinable()) return;
  impl_->Stop();
  thread_.join();
}

int RealtimeServer::Port() const { return impl_->Port(); }

void RealtimeServer::OnLogin(const std::string& kind, RequestHandler handler) {
  impl_->OnLogin(kind, std::move(handler));
}
void RealtimeServer::OnExtension(const std::string& cmd, RequestHandler handler) {
  impl_->OnExtension(cmd, std::move(handler));
}

void RealtimeServer::OnSessionEnd(std::function<void(SessionId)> handler) {
  impl_->OnSessionEnd(std::move(handler));
}
void RealtimeServer::OnLogout(std::function<void(SessionId)> handler) { impl_->OnLogout(std::move(handler)); }
std::shared_ptr<Realtime::ITimerSource> RealtimeServer::Timers() const { return impl_->Timers(); }

// Copies its arguments and returns before anything is sent. If the session is waiting for a
// resume, the push is held and delivered with it.
void RealtimeServer::Push(SessionId session, const std::string& cmd, const KvObject& params,
                          std::optional<std::int32_t> roomId) {
  impl_->OnSession(session, [cmd, params, roomId](Session& s) { s.Send(cmd, params, roomId); });
}
// Reaches only sessions connected when the action runs; one waiting for a resume does not get this
// push later either.
void RealtimeServer::PushToAll(const std::string& cmd, const KvObject& params, std::optional<std::int32_t> roomId) {
  impl_->OnEverySession([cmd, params, roomId](Session& s) { s.Send(cmd, params, roomId); });
}
void RealtimeServer::PushRepeated(SessionId session, const std::string& cmd, const KvObject& params,
                                  std::size_t count) {
  impl_->PushRepeated(session, cmd, params, count);
}
void RealtimeServer::SendRaw(SessionId session, std::string bytes) { impl_->SendRaw(session, std::move(bytes)); }
void RealtimeServer::Drop(SessionId session, const std::string& reason) {
  impl_->OnSession(session, [reason](Session& s) { s.Drop(reason); });
}
// Sessions waiting for a resume are passed over and can still come back; Drop with their id ends
// them.
void RealtimeServer::DropAll(const std::string& reason) {
  impl_->OnEverySession([reason](Session& s) { s.Drop(reason); });
}
void RealtimeServer::Cut(SessionId session) {
  impl_->OnSession(session, [](Session& s) { s.Cut(); });
}
void RealtimeServer::CutAll() {
  impl_->OnEverySession([](Session& s) { s.Cut(); });
}
void RealtimeServer::Stall(SessionId session) { impl_->Stall(session); }
void RealtimeServer::SetRefuseConnections(bool refuse) { impl_->SetRefuse(refuse); }

std::vector<RequestRecord> RealtimeServer::Requests() const { return impl_->Requests(); }
void RealtimeServer::ClearRequests() { impl_->ClearRequests(); }
std::size_t RealtimeServer::LiveConnections() const { return impl_->LiveConnections(); }
std::vector<SessionId> RealtimeServer::LiveSessions() const { return impl_->LiveSessions(); }
std::optional<Realtime::LinkKind> RealtimeServer::TransportOf(SessionId session) const {
  return impl_->TransportOf(session);
}
std::shared_ptr<HttpTunnelHub> RealtimeServer::Tunnels() const { return impl_->Tunnels(); }
std::size_t RealtimeServer::KnownSessions() const { return impl_->KnownSessions(); }
std::size_t RealtimeServer::ResumedSessions() const { return impl_->ResumedSessions(); }
std::size_t RealtimeServer::PongsReceived() const { return impl_->Pongs(); }
std::size_t RealtimeServer::PingsSent() const { return impl_->PingsSent(); }
std::size_t RealtimeServer::PingsReceived() const { return impl_->PingsReceived(); }

// The predicate is checked again only when the server reports a change or the time is up, so it
// should test the server's own state, such as its counters or Requests().
bool RealtimeServer::WaitFor(const std::function<bool()>& predicate, Milliseconds timeout) const {
  return impl_->WaitFor(predicate, timeout);
}

}  // namespace Orvane::TestServer
