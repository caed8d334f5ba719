// The real-time client.
//
// Sections:
//   ClientCore: the state behind a Client, shared with its network thread
//     listeners · settings · connect / disconnect · requests · delivery ·
//     queue · timers · network thread (attempts over TCP, TLS or the HTTP
//     tunnel) · liveness · failed attempts, resume and loss · frames and
//     replies (handshake, login, extension responses)
//   Client: the public face, forwarding to its core

#include "platform/realtime/Client.h"

#include <asio/connect.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <condition_variable>
#include <deque>
#include <future>
#include <limits>
#include <map>
#include <mutex>
#include <optional>

#include "platform/realtime/FramedLink.h"
#include "platform/realtime/TlsContext.h"
#include "platform/realtime/TunnelLink.h"
#include "platform/realtime/WireCodec.h"
#include "transport/transport.pb.h"

namespace Orvane::Realtime {

namespace Detail {

namespace {

// The listener lists and the copies Deliver takes share a slot. Removal clears alive under the
// mutex, but Deliver reads it without the mutex, which is why it is atomic: a listener removed in
// the middle of a delivery is skipped even though the copied list still holds it.
struct ListenerSlot {
  Client::ListenerId id = 0;
  Client::Listener fn;
  std::atomic<bool> alive{true};
};
using SlotPtr = std::shared_ptr<ListenerSlot>;

// The epoch names the connection that produced the item and decides whether it may still be queued
// or delivered. For a log item the level picks the listeners; for any other item event.type does,
// and level is just a filler.
struct Queued {
  std::uint64_t epoch = 0;
  bool isLog = false;
  LogLevel level = LogLevel::Info;
  Event event;
};

// Connect leaves Idle for Connecting. An accepted handshake leads to Connected, a broken link with
// a resumable session to Retrying, and from there either back to Connected or to Idle. Closing
// from this side goes to Idle from any phase.
enum class Phase : std::uint8_t { Idle, Connecting, Connected, Retrying };

// Server texts go into log lines: keep them on one line and short.
std::string Printable(std::string_view text) {
  static constexpr std::size_t kMax = 64;
  std::string out;
  // Works on bytes: control bytes become '?', and the unsigned cast keeps bytes from 0x80 up from
  // comparing as negative, so they pass unchanged. "a\nb" gives "a?b"; a text of 70 bytes gives
  // its first 64 plus "...".
  for (char c : text.substr(0, kMax)) {
    auto byte = static_cast<unsigned char>(c);
    out.push_back(byte < 0x20 || byte == 0x7f ? '?' : c);
  }
  if (text.size() > kMax) out += "...";
  return out;
}

// The text goes into log lines, so a login is named without its user name or password. Whatever is
// neither login nor logout is taken to be an extension request, and its command is passed through
// Printable.
std::string Describe(const Request& request) {
  if (std::holds_alternative<LoginRequest>(request)) return "login";
  if (std::holds_alternative<LogoutRequest>(request)) return "logout";
  return "extension request \"" + Printable(std::get<ExtensionRequest>(request).cmd) + "\"";
}

Event MakeEvent(std::string_view type) { return Event{std::string(type), {}}; }

// Whole seconds are shown as seconds and the rest as milliseconds: 3000 gives "3 s", 1500 gives
// "1500 ms", 0 gives "0 s".
std::string FormatDuration(Milliseconds duration) {
  if (duration.count() % 1000 == 0) return std::to_string(duration.count() / 1000) + " s";
  return std::to_string(duration.count()) + " ms";
}

}  // namespace

// Calls from any thread change the state under mutex_ and post the rest to io; the link, the TLS
// context and the liveness fields are touched by handlers on the network thread. Those handlers
// capture a bare this, which holds because they run inside io.run(), and the thread running it
// owns a shared_ptr to the core.
class ClientCore : public std::enable_shared_from_this<ClientCore> {
 public:
  // io is declared ahead of the other members, so it exists when the work guard and the resolver
  // are built on it. The guard keeps io.run() from returning while there is nothing to do, such as
  // before the first Connect. Without a timer source in the options, the timers run on the same
  // io.
  explicit ClientCore(ClientOptions options)
      : options_(std::move(options)), workGuard_(asio::make_work_guard(io)), resolver_(io) {
    if (!options_.timers) options_.timers = std::make_shared<AsioTimerSource>(io);
  }

  asio::io_context io;

  // --- listeners -----------------------------------------------------------

  Client::ListenerId AddListener(std::string_view type, std::optional<LogLevel> level, Client::Listener fn) {
    // Event and log listeners draw their ids from one counter that starts at 1, so an id is unique
    // across both kinds and 0 is not handed out. When a level is given the type is ignored.
    auto slot = std::make_shared<ListenerSlot>();
    slot->fn = std::move(fn);
    std::lock_guard lock(mutex_);
    slot->id = ++lastListenerId_;
    if (level) {
      logListeners_[static_cast<std::size_t>(*level)].push_back(slot);
    } else {
      // The map compares with std::less<>, so the lookup takes the string_view as it is; a
      // std::string is built just for the first listener of a type.
      auto it = eventListeners_.find(type);
      if (it == eventListeners_.end()) it = eventListeners_.emplace(std::string(type), std::vector<SlotPtr>{}).first;
      it->second.push_back(slot);
    }
    return slot->id;
  }

  // Searches one family of listeners, so the id of a log listener is not found when log is false.
  // The slot is marked dead before it is erased, for deliveries that already copied the list. A
  // call that is already running is not waited for.
  bool RemoveListener(Client::ListenerId id, bool log) {
    std::lock_guard lock(mutex_);
    auto removeFrom = [id](std::vector<SlotPtr>& slots) {
      for (auto it = slots.begin(); it != slots.end(); ++it) {
        if ((*it)->id == id) {
          (*it)->alive = false;
          slots.erase(it);
          return true;
        }
      }
      return false;
    };
    if (log) {
      for (auto& slots : logListeners_) {
        if (removeFrom(slots)) return true;
      }
      return false;
    }
    for (auto& [type, slots] : eventListeners_) {
      if (removeFrom(slots)) return true;
    }
    return false;
  }

  void RemoveAll(bool log) {
    std::lock_guard lock(mutex_);
    auto kill = [](std::vector<SlotPtr>& slots) {
      // Clearing the lists alone would not stop a delivery in progress on another thread, which
      // works on its own copy; the flag does. The id counter runs on, so old ids do not come back.
      for (auto& slot : slots) slot->alive = false;
      slots.clear();
    };
    if (log) {
      for (auto& slots : logListeners_) kill(slots);
    } else {
      for (auto& [type, slots] : eventListeners_) kill(slots);
      eventListeners_.clear();
    }
  }

  // --- settings ------------------------------------------------------------

  void SetReconnectionSeconds(int seconds) {
    std::lock_guard lock(mutex_);
    // Negative values count as 0, which turns resuming off. ResumeOrLose reads the value when a
    // link breaks, so a change also counts for a connection that is already up.
    reconnectionSeconds_ = std::max(seconds, 0);
  }
  int ReconnectionSeconds() const {
    std::lock_guard lock(mutex_);
    return reconnectionSeconds_;
  }
  void SetQueuedDelivery(bool queued) {
    std::lock_guard lock(mutex_);
    // Switching to direct delivery leaves what is already in the queue there until the next Drain;
    // just later events are handed straight to the listeners.
    queued_ = queued;
  }
  bool QueuedDelivery() const {
    std::lock_guard lock(mutex_);
    return queued_;
  }
  void SetUseHttpTunnel(bool on) {
    std::lock_guard lock(mutex_);
    httpTunnel_ = on;
  }
  bool UseHttpTunnel() const {
    std::lock_guard lock(mutex_);
    return httpTunnel_;
  }
  void SetEventsPendingCallback(std::function<void()> callback) {
    std::lock_guard lock(mutex_);
    pendingCallback_ = std::move(callback);
  }

  // Reads the atomic copy of the state without taking the lock. It is false while a broken
  // connection is being retried.
  bool IsConnected() const { return connected_.load(std::memory_order_acquire); }

  std::size_t QueuedEvents() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
  }

  bool WaitForEvents(std::size_t count, Milliseconds timeout) {
    // The deadline is fixed once, so a wake-up that finds too few events does not lengthen the
    // wait. A count of 0 returns true at once. Log items count as well, and with direct delivery
    // the queue does not grow, so the wait then usually runs to its end.
    auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(mutex_);
    while (queue_.size() < count) {
      // Producers wake waiters only once the smallest wanted size is
      // reached, not on every event.
      wakeAt_ = std::min(wakeAt_, count);
      ++waiters_;
      // With waiters for 3 and 10 events, wakeAt_ is 3. The third event wakes both and sets
      // wakeAt_ back to its maximum; the second waiter finds 3 of 10, loops and registers 10.
      // After a time-out the size is checked once more, as the last event may have come just then.
      bool timedOut = queueGrew_.wait_until(lock, deadline) == std::cv_status::timeout;
      --waiters_;
      if (timedOut) return queue_.size() >= count;
    }
    return true;
  }

  // --- connect / disconnect (any thread) -----------------------------------

  void Connect(const ConnectConfig& config) {
    std::uint64_t epoch = 0;
    bool ignored = false;
    bool tunnelWanted = false;
    // A web port outside 1 to 65535 counts as unknown; with the tunnel switched on the connection
    // then goes over TCP with a warning instead of failing.
    bool haveWebPort = config.webPort > 0 && config.webPort <= 65535;
    {
      std::lock_guard lock(mutex_);
      // Retrying is not Idle either, so a Connect during a resume is ignored too. The warning
      // takes the current epoch, because EnqueueAll would discard it under any other.
      if (phase_ != Phase::Idle) {
        epoch = epoch_;
        ignored = true;
      } else {
        epoch = ++epoch_;
        phase_ = Phase::Connecting;
        config_ = config;
        // Fixed for the whole connection, resumes included: a switch of
        // the flag counts from the next Connect.
        tunnelWanted = httpTunnel_;
        linkKind_ = tunnelWanted && haveWebPort ? LinkKind::HttpTunnel : LinkKind::Tcp;
        sessionToken_.clear();
        // A new number makes a time-out that an earlier attempt has already posted harmless:
        // OnAttemptTimeout compares the numbers and returns.
        std::uint64_t attempt = ++attemptId_;
        // Armed here, not on the network thread, so that the time-out counts
        // from the call (and a test's clock can be moved right after it).
        attemptTimer_ = StartTimer(options_.connectTimeout,
                                   [this, epoch, attempt] { OnAttemptTimeout(epoch, attempt); });
      }
    }
    // Logging waits until the lock is released: Log ends in EnqueueAll, which takes the same
    // non-recursive mutex, and with direct delivery it would also call listeners.
    if (ignored) {
      Log(epoch, LogLevel::Warning, "connect ignored: already connected or connecting");
      return;
    }
    Log(epoch, LogLevel::Debug,
        "connecting to " + Printable(config.host) + ":" + std::to_string(config.port) +
            (config.tls.enabled ? " over TLS" : ""));
    if (tunnelWanted && haveWebPort) {
      Log(epoch, LogLevel::Info,
          std::string("tunnelling over ") + (config.tls.enabled ? "HTTPS" : "HTTP") + " through the web port " +
              Printable(config.host) + ":" + std::to_string(config.webPort));
    } else if (tunnelWanted) {
      Log(epoch, LogLevel::Warning, "HTTP tunnel requested but no web port is known; connecting directly over TCP");
    }
    asio::post(io, [this, epoch] { StartAttempt(epoch, false); });
  }

  void Disconnect() { CloseFromThisSide(false); }

  // From the facade's destructor: like Disconnect, and nothing is called
  // any more, not even a log listener.
  void Shutdown() {
    CloseFromThisSide(true);
    RemoveAll(false);
    RemoveAll(true);
    SetEventsPendingCallback(nullptr);
  }

  // --- requests ------------------------------------------------------------

  void Send(const Request& request) {
    std::uint64_t epoch = 0;
    bool connected = false;
    std::string zone;
    {
      // A snapshot taken on the caller's thread. The connection may change as soon as the lock is
      // gone, so the posted handler tests the epoch and the link again before it writes.
      std::lock_guard lock(mutex_);
      epoch = epoch_;
      connected = phase_ == Phase::Connected;
      zone = config_.zone;
    }
    if (!connected) {
      Log(epoch, LogLevel::Warning, Describe(request) + " dropped: not connected");
      return;
    }
    Transport::Frame frame;
    if (const auto* login = std::get_if<LoginRequest>(&request)) {
      auto* out = frame.mutable_login_request();
      out->set_user_name(login->userName);
      out->set_password(login->password);
      // A login without a zone of its own uses the one given to Connect.
      out->set_zone(login->zone.empty() ? zone : login->zone);
      ToWire(login->params, *out->mutable_params());
    } else if (std::holds_alternative<LogoutRequest>(request)) {
      frame.mutable_logout_request();
    } else {
      const auto& extension = std::get<ExtensionRequest>(request);
      auto* out = frame.mutable_extension_request();
      out->set_cmd(extension.cmd);
      ToWire(extension.params, *out->mutable_params());
      if (extension.roomId) out->set_room_id(*extension.roomId);
    }
    std::string bytes;
    // Encoding happens on the caller's thread, so a request that does not fit is reported before
    // Send returns and the network thread is left with finished bytes.
    if (!EncodeFrame(frame, bytes, options_.maxFrameBytes)) {
      Log(epoch, LogLevel::Error, Describe(request) + " dropped: larger than a frame may be");
      return;
    }
    // A request accepted under epoch 5 is not written to the connection of epoch 6. If the link
    // breaks before this runs, the request is dropped without a log line, since handshakeDone_ is
    // false until a resume succeeds; after the resume the epoch is the same and the bytes go out
    // on the new link.
    asio::post(io, [this, epoch, bytes = std::move(bytes)] {
      if (Stale(epoch) || !link_ || !handshakeDone_) return;
      link_->SendEncoded(bytes);
    });
  }

  // --- delivery ------------------------------------------------------------

  void Drain() {
    // A listener that drains again from inside a drain would reorder events.
    if (drainingThread_.load() == std::this_thread::get_id()) return;
    drainingThread_ = std::this_thread::get_id();
    std::deque<Queued> batch;
    {
      // Taking the whole queue in one swap lets the listeners run without the lock. What they
      // cause to be queued lands in the now empty queue and waits for the next Drain, and the
      // pending callback fires for it again.
      std::lock_guard lock(mutex_);
      batch.swap(queue_);
    }
    for (Queued& item : batch) {
      // Tested per item because a listener may disconnect in the middle of the batch. With epoch 5
      // running, Disconnect raises both counters to 6 and the remaining items of 5 are skipped.
      // Had connection 5 ended by itself and a new Connect made it 6, minLiveEpoch_ would be
      // unchanged and those items would still arrive.
      if (item.epoch < minLiveEpoch_.load()) continue;
      Deliver(item);
    }
    drainingThread_ = std::thread::id();
  }

 private:
  // --- queue ---------------------------------------------------------------

  void Enqueue(Queued item) {
    std::vector<Queued> items;
    items.push_back(std::move(item));
    // With direct delivery the listeners run on the producing thread: the network thread for
    // events from the server, the caller's own thread for log lines from Connect and Send.
    for (const Queued& direct : EnqueueAll(std::move(items))) Deliver(direct);
  }

  // Queues the items of one connection in order. `underLock` runs in the
  // same locked step, so a state change it makes (the connection being up)
  // is never seen before the events that announce it are queued. Without
  // queued delivery nothing is queued: the items come back, for the caller
  // to Deliver.
  [[nodiscard]] std::vector<Queued> EnqueueAll(std::vector<Queued> items,
                                               const std::function<void()>& underLock = {}) {
    // Decisions are made under the lock and carried out after it. The callback is copied out so
    // that it can call back into this client, for example to drain, without blocking on mutex_.
    std::function<void()> notify;
    bool direct = false;
    bool wake = false;
    {
      std::lock_guard lock(mutex_);
      if (underLock) underLock();
      // Producers of a connection that has since been replaced or closed
      // from this side add nothing.
      std::erase_if(items, [this](const Queued& item) { return item.epoch != epoch_; });
      if (items.empty()) return {};
      if (queued_) {
        // The pending callback marks the step from empty to non-empty: ten events in a row cause
        // one call, and the next comes after a Drain or a close has emptied the queue.
        bool wasEmpty = queue_.empty();
        for (Queued& item : items) queue_.push_back(std::move(item));
        if (wasEmpty) notify = pendingCallback_;
        if (waiters_ > 0 && queue_.size() >= wakeAt_) {
          wake = true;
          // Woken waiters that still need more set their own mark again, so a raised limit here
          // means that nobody is waiting for a size.
          wakeAt_ = std::numeric_limits<std::size_t>::max();
        }
      } else {
        direct = true;
      }
    }
    if (direct) return items;
    if (wake) queueGrew_.notify_all();
    if (notify) notify();
    return {};
  }

  // Marks the connection up and queues its events in one locked step; the
  // attempt's timers are taken in that step and cancelled, and the liveness
  // watch started, before any listener runs here.
  void ConnectionUp(std::uint64_t epoch, std::vector<Event> events, const std::string* sessionToken) {
    std::vector<Queued> items;
    for (Event& event : events) items.push_back(Queued{epoch, false, LogLevel::Info, std::move(event)});
    TimerHandle attempt, window, retry;
    std::vector<Queued> direct = EnqueueAll(std::move(items), [&] {
      phase_ = Phase::Connected;
      connected_ = true;
      // A null pointer means the server sent no new token with a resume; the old one stays and
      // serves the next resume.
      if (sessionToken != nullptr) sessionToken_ = *sessionToken;
      attempt = std::move(attemptTimer_);
      window = std::move(windowTimer_);
      retry = std::move(retryTimer_);
    });
    attempt.Cancel();
    window.Cancel();
    retry.Cancel();
    StartLiveness(epoch);
    for (const Queued& item : direct) Deliver(item);
  }

  void Emit(std::uint64_t epoch, Event event) { Enqueue(Queued{epoch, false, LogLevel::Info, std::move(event)}); }

  void Log(std::uint64_t epoch, LogLevel level, std::string message) {
    // Debug lines are dropped before an event is built unless the debug option is on. No caller
    // may hold mutex_ here, as the line is queued or delivered at once.
    if (level == LogLevel::Debug && !options_.debug) return;
    Event event = MakeEvent(LogLevelName(level));
    event.params.PutText("message", std::move(message));
    Enqueue(Queued{epoch, true, level, std::move(event)});
  }

  // The slots are copied under the lock and called outside it, so a listener may add or remove
  // listeners, connect or send. A listener added while an event is being delivered does not get
  // that event. An event type without listeners leaves the list empty and the event is gone.
  void Deliver(const Queued& item) {
    std::vector<SlotPtr> slots;
    {
      std::lock_guard lock(mutex_);
      if (item.isLog) {
        slots = logListeners_[static_cast<std::size_t>(item.level)];
      } else if (auto it = eventListeners_.find(item.event.type); it != eventListeners_.end()) {
        slots = it->second;
      }
    }
    for (const SlotPtr& slot : slots) {
      // Removed while this event was being delivered: not called again.
      if (!slot->alive.load()) continue;
      // One failing listener does not keep the others from being called. A failure in a log
      // listener is swallowed, since reporting it as another log line could call the same listener
      // again without end. The report uses the current epoch, as the item's own may be outdated
      // and would be filtered out.
      try {
        slot->fn(item.event);
      } catch (const std::exception& error) {
        if (!item.isLog) {
          Log(epoch_, LogLevel::Error,
              "a listener of \"" + item.event.type + "\" failed: " + Printable(error.what()));
        }
      } catch (...) {
        if (!item.isLog) Log(epoch_, LogLevel::Error, "a listener of \"" + item.event.type + "\" failed");
      }
    }
  }

  // --- timers --------------------------------------------------------------

  // fn runs on the network thread, while this client is alive.
  TimerHandle StartTimer(Milliseconds delay, std::function<void()> fn) {
    // The timer holds a weak pointer, so a running timer does not keep a destroyed client's core
    // alive. On expiry it just posts, without taking mutex_, which lets callers start timers while
    // they hold it. A cancelled timer may already have posted its handler, so handlers check
    // epoch, attempt or phase again.
    return options_.timers->Start(delay, [weak = weak_from_this(), fn = std::move(fn)]() mutable {
      if (auto self = weak.lock()) asio::post(self->io, std::move(fn));
    });
  }

  void CancelTimers() {
    // The liveness timer is not among these: it belongs to the network thread and goes with the
    // link in CloseLink.
    TimerHandle attempt, window, retry;
    {
      std::lock_guard lock(mutex_);
      attempt = std::move(attemptTimer_);
      window = std::move(windowTimer_);
      retry = std::move(retryTimer_);
    }
    // The handles cancel as they go out of scope, outside the lock.
  }

  // --- network thread ------------------------------------------------------

  bool Stale(std::uint64_t epoch) const { return epoch != epoch_.load(); }

  Phase CurrentPhase() const {
    std::lock_guard lock(mutex_);
    return phase_;
  }

  // Resetting link_ also silences the old link, because its handlers compare the link they
  // captured with link_ and return when they differ. Without a link this just resets the flags.
  void CloseLink() {
    if (link_) link_->Close();
    link_.reset();
    handshakeDone_ = false;
    livenessTimer_ = TimerHandle();
  }

  // The visible state changes on the calling thread, so IsConnected() is false and the queue empty
  // of the old connection when this returns. The socket work follows on the network thread, where
  // the raised epoch already makes older handlers return.
  void CloseFromThisSide(bool shuttingDown) {
    bool wasConnected = false;
    TimerHandle attempt, window, retry;
    {
      std::lock_guard lock(mutex_);
      wasConnected = phase_ == Phase::Connected;
      // Everything of the old connection, queued or still to come, is dead.
      minLiveEpoch_ = ++epoch_;
      phase_ = Phase::Idle;
      connected_ = false;
      queue_.clear();
      sessionToken_.clear();
      attempt = std::move(attemptTimer_);
      window = std::move(windowTimer_);
      retry = std::move(retryTimer_);
    }
    asio::post(io, [this, wasConnected, shuttingDown] {
      // An unfinished name lookup completes with an error; its handler sees the stale epoch and
      // reports nothing.
      resolver_.cancel();
      livenessTimer_ = TimerHandle();
      // wasConnected was saved before the phase became Idle. The goodbye needs a link whose
      // handshake is still in force: during a retry there is none, and the link is closed
      // outright.
      if (link_ && wasConnected && handshakeDone_) {
        // Tells the server to end the session now rather than keep it for a
        // resume that will not come.
        Transport::Frame frame;
        frame.mutable_disconnect()->set_reason("client");
        link_->Send(frame);
        link_->CloseAfterFlush();
        link_.reset();
        handshakeDone_ = false;
      } else {
        CloseLink();
      }
      // With the guard gone io.run() returns as soon as the remaining work is done, which is what
      // the Client destructor waits for.
      if (shuttingDown) workGuard_.reset();
    });
  }

  // Runs the first attempt of a connection as well as each resume. A link left from before is
  // closed first, so no two attempts are current at the same time.
  void StartAttempt(std::uint64_t epoch, bool resume) {
    if (Stale(epoch)) return;
    CloseLink();
    ConnectConfig config;
    std::string token;
    std::uint64_t attempt = 0;
    LinkKind kind = LinkKind::Tcp;
    {
      std::lock_guard lock(mutex_);
      config = config_;
      token = sessionToken_;
      kind = linkKind_;
      // A first attempt had its timer armed in Connect; a resume arms its own here. The time-out
      // covers the whole way from the lookup to the answered handshake.
      if (resume) {
        attempt = ++attemptId_;
        attemptTimer_ = StartTimer(options_.connectTimeout,
                                   [this, epoch, attempt] { OnAttemptTimeout(epoch, attempt); });
      }
    }
    // Resumes of one connection share the TLS context. A new Connect may bring other TLS settings,
    // so it starts without one.
    if (!resume) tlsContext_.reset();
    // Bad settings end as an ordinary failed connection, with an event, instead of an error from
    // Connect. Ports 0 and 65536 both fail here.
    if (config.host.empty() || config.port < 1 || config.port > 65535) {
      AttemptFailed(epoch, "no valid host and port to connect to");
      return;
    }
    if (config.tls.enabled && !tlsContext_) {
      std::string error;
      tlsContext_ = MakeClientTlsContext(config.tls, error);
      if (!tlsContext_) {
        AttemptFailed(epoch, "TLS set-up failed: " + error);
        return;
      }
    }
    handshakeDone_ = false;
    resumeAttempt_ = resume;
    if (kind == LinkKind::HttpTunnel) {
      StartTunnelAttempt(epoch, config, resume ? token : std::string());
      return;
    }
    auto link = FramedLink::Create(io, config.tls.enabled ? tlsContext_ : nullptr, options_.maxFrameBytes);
    // Set before any asynchronous step, because each handler below checks its captured link
    // against it. The epoch alone would not do: two resume attempts of one connection share it,
    // and a late answer to the first must not disturb the second.
    link_ = link;
    // The host stands in for the TLS server name when none is configured.
    std::string serverName = config.tls.serverName.empty() ? config.host : config.tls.serverName;
    resolver_.async_resolve(
        config.host, std::to_string(config.port),
        [this, epoch, link, serverName, token, resume](const std::error_code& error,
                                                       asio::ip::tcp::resolver::results_type results) {
          if (link != link_ || Stale(epoch)) return;
          if (error) {
            AttemptFailed(epoch, "cannot resolve the host: " + error.message());
            return;
          }
          // async_connect tries the resolved addresses one after another and fails when none
          // accepts.
          asio::async_connect(
              link->Socket(), results,
              [this, epoch, link, serverName, token, resume](const std::error_code& error,
                                                             const asio::ip::tcp::endpoint&) {
                if (link != link_ || Stale(epoch)) return;
                if (error) {
                  AttemptFailed(epoch, "cannot connect: " + error.message());
                  return;
                }
                std::error_code ignored;
                // Small frames go out at once instead of being held back to be merged. A failure
                // to set the option is ignored, since the connection works without it.
                link->Socket().set_option(asio::ip::tcp::no_delay(true), ignored);
                link->Handshake(false, serverName, [this, epoch, link, token, resume](const std::error_code& error) {
                  if (link != link_ || Stale(epoch)) return;
                  if (error) {
                    AttemptFailed(epoch, "TLS handshake failed: " + error.message());
                    return;
                  }
                  OnTransportUp(epoch, link, resume ? token : std::string());
                });
              });
        });
  }

  // The same session over HTTP requests to the web port; from the opened
  // tunnel on, everything is as with a TCP link.
  void StartTunnelAttempt(std::uint64_t epoch, const ConnectConfig& config, const std::string& token) {
    TunnelLink::Options tunnel;
    tunnel.host = config.host;
    tunnel.port = config.webPort;
    tunnel.tls = config.tls.enabled ? tlsContext_ : nullptr;
    tunnel.serverName = config.tls.serverName;
    tunnel.pollWait = options_.tunnelPollWait;
    tunnel.requestTimeout = options_.tunnelRequestTimeout;
    tunnel.maxFrameBytes = options_.maxFrameBytes;
    // The link keeps this function, so a strong pointer to the core would close a circle of
    // owners: core, link, function, core. Once the core is gone an empty handle is returned.
    tunnel.startTimer = [weak = weak_from_this()](Milliseconds delay, std::function<void()> fn) {
      auto self = weak.lock();
      return self ? self->StartTimer(delay, std::move(fn)) : TimerHandle();
    };
    auto link = TunnelLink::Create(io, std::move(tunnel));
    link_ = link;
    link->Open([this, epoch, link, token](const std::string& error) {
      if (link != link_ || Stale(epoch)) return;
      if (!error.empty()) {
        AttemptFailed(epoch, error);
        return;
      }
      OnTransportUp(epoch, link, token);
    });
  }

  void OnTransportUp(std::uint64_t epoch, const std::shared_ptr<ILink>& link, const std::string& token) {
    ILink::Callbacks callbacks;
    callbacks.onFrame = [this, epoch, link](const Transport::Frame& frame) {
      if (link != link_ || Stale(epoch)) return;
      // Counted before the frame is handled, so every complete frame of the current link resets
      // the silence, whatever it carries.
      Heard();
      OnFrame(epoch, frame);
    };
    callbacks.onBadFrame = [this, epoch, link](std::string_view problem) {
      // An unusable frame still shows that the server is alive, so it resets the silence too. It
      // costs that one frame; the connection stays up.
      if (link == link_) Heard();
      Log(epoch, LogLevel::Error, "dropped a frame from the server: " + std::string(problem));
    };
    callbacks.onEnd = [this, epoch, link](ILink::EndReason reason, const std::string& detail, bool midFrame) {
      if (link != link_ || Stale(epoch)) return;
      OnLinkEnd(epoch, reason, detail, midFrame);
    };
    // The callbacks are in place before the handshake is sent, so the answer cannot arrive without
    // a receiver. OnHandshakeReply carries on from there.
    link->Start(std::move(callbacks));
    Transport::Frame frame;
    frame.mutable_handshake()->set_client_version(options_.clientVersion);
    // The token makes the handshake a request to resume. A first attempt passes an empty one and
    // the field stays unset.
    if (!token.empty()) frame.mutable_handshake()->set_session_token(token);
    link->Send(frame);
  }

  // --- liveness (network thread) ----------------------------------------------
  //
  // A dead peer, a half-open TCP connection or a server stuck half-way
  // through a frame all look the same from here: no complete frame arrives.
  // The silence is measured on the timer source, from the last complete
  // frame; one check timer at a time wakes for the next ping or the limit.

  void StartLiveness(std::uint64_t epoch) {
    lastHeard_ = options_.timers->Now();
    pinged_ = false;
    ArmLiveness(epoch);
  }

  void Heard() {
    // The check timer is left as it is. Say pingAfter is 10 s, linkTimeout 30 s, and frames came
    // at 0 s and 8 s: the timer wakes at 10 s, finds 2 s of silence and is armed again for 18 s.
    // This avoids restarting a timer for each frame.
    lastHeard_ = options_.timers->Now();
    pinged_ = false;
  }

  void ArmLiveness(std::uint64_t epoch) {
    livenessTimer_ = TimerHandle();
    std::optional<Milliseconds> due;
    // A setting of 0 turns that part off; with both at 0 there is no watch. After a ping just the
    // limit counts: last heard at 8 s and pinged at 18 s, the next check is at 38 s.
    if (options_.pingAfter.count() > 0 && !pinged_) due = lastHeard_ + options_.pingAfter;
    if (options_.linkTimeout.count() > 0) {
      Milliseconds limit = lastHeard_ + options_.linkTimeout;
      due = due ? std::min(*due, limit) : limit;
    }
    if (!due) return;
    // A moment that has already passed gives a delay of 0 rather than a negative one.
    Milliseconds delay = std::max(*due - options_.timers->Now(), Milliseconds{0});
    // The weak pointer does not hold the link open, and comparing it with link_ turns away a check
    // that was posted for the link before a resume, when the epoch is still the same.
    livenessTimer_ = StartTimer(delay, [this, epoch, link = std::weak_ptr<ILink>(link_)] {
      if (Stale(epoch) || !handshakeDone_ || !link_ || link.lock() != link_) return;
      CheckLiveness(epoch);
    });
  }

  void CheckLiveness(std::uint64_t epoch) {
    Milliseconds quiet = options_.timers->Now() - lastHeard_;
    if (options_.linkTimeout.count() > 0 && quiet >= options_.linkTimeout) {
      // Asked before CloseLink, which drops the link that knows the answer.
      bool midFrame = link_->IsMidFrame();
      CloseLink();
      Log(epoch, LogLevel::Warning,
          "connection lost: no complete frame from the server for " + FormatDuration(options_.linkTimeout) +
              (midFrame ? ", stopped in the middle of a frame" : ""));
      ResumeOrLose(epoch);
      return;
    }
    bool ping = options_.pingAfter.count() > 0 && !pinged_ && quiet >= options_.pingAfter;
    // Set before ArmLiveness, which would otherwise take the ping as due again at once. It allows
    // one ping per silence; Heard clears it.
    if (ping) pinged_ = true;
    // Armed before the ping can be answered or seen in the log: a test that
    // moves the clock on at once must find the next check.
    ArmLiveness(epoch);
    if (ping) {
      Transport::Frame frame;
      frame.mutable_ping()->set_id(++lastPingId_);
      link_->Send(frame);
      Log(epoch, LogLevel::Debug, "the link is quiet: ping " + std::to_string(lastPingId_) + " sent");
    }
  }

  void OnAttemptTimeout(std::uint64_t epoch, std::uint64_t attempt) {
    // The time-out may already be posted when the handshake is answered, so cancelling the timer
    // is not enough. The attempt number below catches the same case for an attempt that has been
    // replaced.
    if (Stale(epoch) || handshakeDone_) return;
    {
      std::lock_guard lock(mutex_);
      if (attempt != attemptId_) return;
    }
    AttemptFailed(epoch, "no answer from the server within " + FormatDuration(options_.connectTimeout));
  }

  // An attempt that did not get as far as an answered handshake.
  void AttemptFailed(std::uint64_t epoch, const std::string& message) {
    // The phase decides what a failure means. While connecting it ends the connection with a
    // Connection event whose success is false; while retrying it plans another attempt and tells
    // the listeners nothing but a debug line. In any other phase just the link is closed.
    CloseLink();
    Phase phase = CurrentPhase();
    if (phase == Phase::Connecting) {
      {
        std::lock_guard lock(mutex_);
        // The phase is Idle before the event goes out, so a listener may call Connect from inside
        // it.
        phase_ = Phase::Idle;
        ++attemptId_;
      }
      CancelTimers();
      Log(epoch, LogLevel::Warning, "connection failed: " + message);
      Event event = MakeEvent(EventType::Connection);
      event.params.PutBool("success", false).PutText("errorMessage", message);
      Emit(epoch, std::move(event));
    } else if (phase == Phase::Retrying) {
      {
        std::lock_guard lock(mutex_);
        ++attemptId_;
        attemptTimer_ = TimerHandle();
        // The window timer keeps running beside this one. If it ends first the phase is no longer
        // Retrying and the posted attempt does nothing.
        retryTimer_ = StartTimer(options_.retryInterval, [this, epoch] {
          if (!Stale(epoch) && CurrentPhase() == Phase::Retrying) StartAttempt(epoch, true);
        });
      }
      // Logged once the next attempt is due, so whoever reads the line may
      // count on that attempt coming.
      Log(epoch, LogLevel::Debug, "resume attempt failed: " + message);
    }
  }

  void OnLinkEnd(std::uint64_t epoch, ILink::EndReason reason, const std::string& detail, bool midFrame) {
    // Read before the flag is cleared: it separates a lost connection from an attempt that did not
    // get through. The link has ended by itself, so it is dropped without a Close.
    bool wasUp = handshakeDone_;
    link_.reset();
    handshakeDone_ = false;
    livenessTimer_ = TimerHandle();
    std::string why = reason == ILink::EndReason::PeerClosed ? "closed by the server" : detail;
    if (midFrame) why += " in the middle of a frame";
    if (!wasUp) {
      AttemptFailed(epoch, "the connection ended before the handshake: " + why);
      return;
    }
    // A frame over the size limit ends the connection for good, even when a reconnection window is
    // set and the session has a token.
    if (reason == ILink::EndReason::FrameTooLarge) {
      Log(epoch, LogLevel::Error, "closed the connection: " + why);
      Lost(epoch, std::string(LostReason::Unknown));
      return;
    }
    Log(epoch, LogLevel::Warning, "connection lost: " + why);
    ResumeOrLose(epoch);
  }

  // An established link that broke without a word from the server.
  void ResumeOrLose(std::uint64_t epoch) {
    int window = 0;
    bool haveSession = false;
    {
      std::lock_guard lock(mutex_);
      // Resuming needs both a window above 0 and a token from the server. If either is missing the
      // connection is lost at once.
      window = reconnectionSeconds_;
      haveSession = !sessionToken_.empty();
    }
    if (window > 0 && haveSession) {
      BeginRetry(epoch, window);
    } else {
      Lost(epoch, std::string(LostReason::Unknown));
    }
  }

  void BeginRetry(std::uint64_t epoch, int windowSeconds) {
    {
      std::lock_guard lock(mutex_);
      // Set before StartAttempt, since AttemptFailed reads the phase to choose between another try
      // and giving up. The window counts from the loss and spans all attempts: with 10 s, retries
      // go on until 10 s after the break, and then Lost follows.
      phase_ = Phase::Retrying;
      connected_ = false;
      windowTimer_ = StartTimer(std::chrono::seconds(windowSeconds), [this, epoch] {
        if (Stale(epoch) || CurrentPhase() != Phase::Retrying) return;
        Log(epoch, LogLevel::Warning, "the reconnection window ended");
        Lost(epoch, std::string(LostReason::Unknown));
      });
    }
    // With direct delivery a listener may disconnect right here; StartAttempt then finds the epoch
    // stale and returns.
    Emit(epoch, MakeEvent(EventType::ConnectionRetry));
    StartAttempt(epoch, true);
  }

  // The epoch is not raised, or EnqueueAll would filter out the ConnectionLost event itself. The
  // attempt number is, so a time-out already posted finds no match. As with a failed attempt, the
  // phase is Idle before the listeners hear of it.
  void Lost(std::uint64_t epoch, std::string reason) {
    CloseLink();
    {
      std::lock_guard lock(mutex_);
      phase_ = Phase::Idle;
      connected_ = false;
      sessionToken_.clear();
      ++attemptId_;
    }
    CancelTimers();
    Event event = MakeEvent(EventType::ConnectionLost);
    event.params.PutText("reason", std::move(reason));
    Emit(epoch, std::move(event));
  }

  void OnFrame(std::uint64_t epoch, const Transport::Frame& frame) {
    using F = Transport::Frame;
    // The frames are split over two switches: those in the first are handled before the handshake
    // is answered as well, those in the second just after it.
    switch (frame.body_case()) {
      case F::kHandshakeReply: OnHandshakeReply(epoch, frame.handshake_reply()); return;
      case F::kPing: {
        Transport::Frame pong;
        // The id is sent back unchanged, so the server can match the answer to its ping.
        pong.mutable_pong()->set_id(frame.ping().id());
        link_->Send(pong);
        return;
      }
      case F::kPong:
        // Just logged: onFrame has already counted the frame as a sign of life.
        Log(epoch, LogLevel::Debug, "ping " + std::to_string(frame.pong().id()) + " answered");
        return;
      case F::kDisconnect: {
        std::string reason = frame.disconnect().reason();
        if (reason.empty()) reason = std::string(LostReason::Unknown);
        // A goodbye from the server is final, so there is no resume after it, not even when it
        // comes in answer to a resume attempt. Before the handshake of a first attempt it counts
        // as a failed connection instead.
        if (!handshakeDone_ && !resumeAttempt_) {
          AttemptFailed(epoch, "the server closed the connection (" + Printable(reason) + ")");
        } else {
          Log(epoch, LogLevel::Debug, "the server closed the connection: " + Printable(reason));
          Lost(epoch, std::move(reason));
        }
        return;
      }
      default: break;
    }
    if (!handshakeDone_) {
      Log(epoch, LogLevel::Warning, "dropped a frame that came before the handshake answer");
      return;
    }
    switch (frame.body_case()) {
      case F::kLoginReply: OnLoginReply(epoch, frame.login_reply()); return;
      case F::kLogoutReply: {
        Event event = MakeEvent(EventType::Logout);
        event.params.PutText("zone", frame.logout_reply().zone());
        Emit(epoch, std::move(event));
        return;
      }
      case F::kExtensionResponse: OnExtensionResponse(epoch, frame.extension_response()); return;
      default:
        Log(epoch, LogLevel::Warning,
            "dropped a frame the server does not send (kind " + std::to_string(frame.body_case()) + ")");
        return;
    }
  }

  void OnHandshakeReply(std::uint64_t epoch, const Transport::HandshakeReply& reply) {
    if (handshakeDone_) {
      Log(epoch, LogLevel::Warning, "dropped a second handshake answer");
      return;
    }
    if (resumeAttempt_) {
      // A refused resume does not fall back to a new session: the connection is lost, and starting
      // over is left to whoever calls Connect.
      if (!reply.error().empty() || !reply.resumed()) {
        Log(epoch, LogLevel::Warning, "the server no longer knows the session");
        Lost(epoch, std::string(LostReason::Unknown));
        return;
      }
      // Set before ConnectionUp, because the liveness check and requests posted by listeners are
      // dropped while it is false.
      handshakeDone_ = true;
      std::vector<Event> resumed;
      resumed.push_back(MakeEvent(EventType::ConnectionResume));
      ConnectionUp(epoch, std::move(resumed), reply.session_token().empty() ? nullptr : &reply.session_token());
      return;
    }
    if (!reply.error().empty()) {
      AttemptFailed(epoch, "the server refused the handshake (" + Printable(reply.error()) + ")");
      return;
    }
    handshakeDone_ = true;
    Event connection = MakeEvent(EventType::Connection);
    connection.params.PutBool("success", true);
    std::vector<Event> up;
    // Listeners get Handshake first and then Connection; both are queued in the same locked step.
    up.push_back(MakeEvent(EventType::Handshake));
    up.push_back(std::move(connection));
    // Whoever sees IsConnected() finds the connection's events queued.
    ConnectionUp(epoch, std::move(up), &reply.session_token());
  }

  void OnLoginReply(std::uint64_t epoch, const Transport::LoginReply& reply) {
    // A refused login is a normal answer: the server's text and code go to the listeners as
    // LoginError, and the connection stays up.
    if (!reply.success()) {
      Event event = MakeEvent(EventType::LoginError);
      event.params.PutText("errorMessage", reply.error_message()).PutInt("errorCode", reply.error_code());
      Emit(epoch, std::move(event));
      return;
    }
    KvObject data;
    std::string error;
    // Data that cannot be decoded drops the whole answer, so neither Login nor LoginError follows,
    // just the log line.
    if (!FromWire(reply.data(), data, error)) {
      Log(epoch, LogLevel::Error, "dropped a login answer: " + error);
      return;
    }
    Event event = MakeEvent(EventType::Login);
    event.params.PutText("user", reply.user_name())
        .PutInt("id", reply.user_id())
        .PutText("zone", reply.zone())
        .PutObject("data", std::move(data));
    Emit(epoch, std::move(event));
  }

  void OnExtensionResponse(std::uint64_t epoch, const Transport::ExtensionResponse& response) {
    KvObject params;
    std::string error;
    if (!FromWire(response.params(), params, error)) {
      Log(epoch, LogLevel::Error, "dropped extension response \"" + Printable(response.cmd()) + "\": " + error);
      return;
    }
    Event event = MakeEvent(EventType::ExtensionResponse);
    event.params.PutText("cmd", response.cmd()).PutObject("params", std::move(params));
    // Set just when the server named a room, so room 0 and no room remain distinguishable.
    if (response.has_room_id()) event.params.PutInt("room", response.room_id());
    Emit(epoch, std::move(event));
  }

  // Not changed after the constructor, so it is read on any thread without the lock.
  ClientOptions options_;

  mutable std::mutex mutex_;
  // Guarded by mutex_ (epoch_ is also read without it).
  std::map<std::string, std::vector<SlotPtr>, std::less<>> eventListeners_;
  std::array<std::vector<SlotPtr>, kAllLogLevels.size()> logListeners_;
  Client::ListenerId lastListenerId_ = 0;
  std::deque<Queued> queue_;
  std::condition_variable queueGrew_;
  int waiters_ = 0;
  // The smallest queue size a waiter asked for; the maximum means that no wake-up is wanted. It is
  // lowered in WaitForEvents and raised again by the producer that wakes the waiters.
  std::size_t wakeAt_ = std::numeric_limits<std::size_t>::max();
  std::function<void()> pendingCallback_;
  // Bumped by every Connect and by closing from this side: work and events
  // of an older connection are stale.
  std::atomic<std::uint64_t> epoch_{0};
  // Queued events older than this are dropped: set by closing from this
  // side only, so a new Connect still lets the last events of a finished
  // connection through.
  std::atomic<std::uint64_t> minLiveEpoch_{0};
  // Numbers the attempts within and across connections. It also moves on when an attempt fails or
  // the connection is lost, so a time-out acts just on the attempt it was started for.
  std::uint64_t attemptId_ = 0;
  Phase phase_ = Phase::Idle;
  ConnectConfig config_;
  // Empty means there is nothing to resume. It is filled from the handshake answer and cleared by
  // Connect, by closing from this side and by Lost.
  std::string sessionToken_;
  int reconnectionSeconds_ = 0;
  bool queued_ = true;
  bool httpTunnel_ = false;
  LinkKind linkKind_ = LinkKind::Tcp;
  TimerHandle attemptTimer_;
  TimerHandle windowTimer_;
  TimerHandle retryTimer_;

  // Follows phase_ == Phase::Connected and is written under mutex_ together with it; it is atomic
  // for IsConnected, which takes no lock.
  std::atomic<bool> connected_{false};
  // A default thread id means that nobody is draining.
  std::atomic<std::thread::id> drainingThread_{};

  // Network thread only.
  asio::executor_work_guard<asio::io_context::executor_type> workGuard_;
  asio::ip::tcp::resolver resolver_;
  std::shared_ptr<asio::ssl::context> tlsContext_;
  std::shared_ptr<ILink> link_;
  // True from the accepted handshake answer until the link is dropped. Requests, liveness checks
  // and the goodbye depend on it.
  bool handshakeDone_ = false;
  bool resumeAttempt_ = false;
  TimerHandle livenessTimer_;
  // A reading of the timer source's clock, not of the system clock, so it is comparable just with
  // options_.timers->Now().
  Milliseconds lastHeard_{0};
  bool pinged_ = false;
  // Not reset for a new link, so the ids in the log keep rising across resumes.
  std::uint64_t lastPingId_ = 0;
};

}  // namespace Detail

// --- Client --------------------------------------------------------------------

Client::Client(ClientOptions options) : core_(std::make_shared<Detail::ClientCore>(std::move(options))) {
  // A thread cannot be joined with a time limit, so this promise reports the end of the loop and
  // lets the destructor wait for a limited time.
  std::promise<void> finished;
  finished_ = finished.get_future();
  // The thread keeps the core alive until its loop ends, so a client
  // destroyed from its own network thread can let the thread finish alone.
  thread_ = std::thread([core = core_, finished = std::move(finished)]() mutable {
    try {
      core->io.run();
    } catch (const std::exception& error) {
      // An exception that leaves a handler ends the loop for good. The promise is still fulfilled
      // afterwards, so the destructor does not sit out its grace period.
      std::fprintf(stderr, "realtime client network thread stopped: %s\n", error.what());
    }
    finished.set_value();
  });
}

Client::~Client() {
  // Has to come first: it releases the work guard, without which the loop would go on waiting for
  // work.
  core_->Shutdown();
  // A thread cannot join itself. This case arises when a listener called directly on the network
  // thread destroys the client.
  if (std::this_thread::get_id() == thread_.get_id()) {
    thread_.detach();
    return;
  }
  // The loop ends once the goodbye is written. A peer that stops reading or
  // a name lookup that hangs must not hold the caller: past a grace period
  // the loop is stopped and what is left is dropped with the core.
  if (finished_.wait_for(std::chrono::seconds(3)) != std::future_status::ready) core_->io.stop();
  // Reached with the loop ended or told to stop; stopping does not interrupt a handler that is
  // already running, so the join waits for that one.
  thread_.join();
}

Client::ListenerId Client::AddEventListener(std::string_view type, Listener listener) {
  return core_->AddListener(type, std::nullopt, std::move(listener));
}
bool Client::RemoveEventListener(ListenerId id) { return core_->RemoveListener(id, false); }
void Client::RemoveAllEventListeners() { core_->RemoveAll(false); }
Client::ListenerId Client::AddLogListener(LogLevel level, Listener listener) {
  return core_->AddListener({}, level, std::move(listener));
}
bool Client::RemoveLogListener(ListenerId id) { return core_->RemoveListener(id, true); }
void Client::RemoveAllLogListeners() { core_->RemoveAll(true); }
void Client::SetReconnectionSeconds(int seconds) { core_->SetReconnectionSeconds(seconds); }
int Client::ReconnectionSeconds() const { return core_->ReconnectionSeconds(); }
void Client::SetQueuedDelivery(bool queued) { core_->SetQueuedDelivery(queued); }
bool Client::QueuedDelivery() const { return core_->QueuedDelivery(); }
void Client::SetUseHttpTunnel(bool useTunnel) { core_->SetUseHttpTunnel(useTunnel); }
bool Client::UseHttpTunnel() const { return core_->UseHttpTunnel(); }
void Client::SetEventsPendingCallback(std::function<void()> callback) {
  core_->SetEventsPendingCallback(std::move(callback));
}
void Client::Connect(const ConnectConfig& config) { core_->Connect(config); }
bool Client::IsConnected() const { return core_->IsConnected(); }
void Client::Disconnect() { core_->Disconnect(); }
void Client::Send(const Request& request) { core_->Send(request); }
std::size_t Client::QueuedEvents() const { return core_->QueuedEvents(); }
bool Client::WaitForEvents(std::size_t count, Milliseconds timeout) const {
  return core_->WaitForEvents(count, timeout);
}

void Client::ProcessEvents() {
  // A listener may destroy this client; the core lives until the drain ends.
  std::shared_ptr<Detail::ClientCore> core = core_;
  core->Drain();
}

}  // namespace Orvane::Realtime
