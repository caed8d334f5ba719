#include "testserver/HttpTunnel.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "platform/realtime/FrameCodec.h"
#include "platform/realtime/TunnelWire.h"
#include "transport/transport.pb.h"

namespace Orvane::TestServer {

namespace Tunnel = Realtime::Tunnel;
using Realtime::ILink;
using Realtime::Milliseconds;

namespace {

// What the server may have sent and the client not yet collected; past it
// the client is not reading and the tunnel is ended as broken.
constexpr std::size_t kMaxUnsent = 16 * Realtime::kMaxFrameBytes;

// 128 random bits: the id is all a request shows to reach its tunnel.
std::string NewTunnelId() {
  static thread_local std::random_device device;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  while (id.size() < Tunnel::kIdLength) {
    std::uint32_t word = device();
    for (int j = 0; j < 8; ++j) {
      id.push_back(kHex[word & 0xf]);
      word >>= 4;
    }
  }
  return id;
}

std::string Short(std::string_view id) {
  return std::string(id.substr(0, 8));
}

}  // namespace

namespace Detail {

// A tunnel as the game server sees it: a link whose bytes go to the hub and
// whose frames come from it. Game server's thread only.
class TunnelServerLink final : public ILink, public std::enable_shared_from_this<TunnelServerLink> {
 public:
  TunnelServerLink(std::weak_ptr<HttpTunnelHub> hub, std::string id, std::size_t maxFrameBytes)
      : hub_(std::move(hub)), id_(std::move(id)), maxFrameBytes_(maxFrameBytes) {}

  Realtime::LinkKind Kind() const override { return Realtime::LinkKind::HttpTunnel; }

  void Start(Callbacks callbacks) override {
    callbacks_ = std::move(callbacks);
    started_ = true;
    auto held = std::move(held_);
    held_.clear();
    for (auto& frames : held) Deliver(frames);
  }

  bool Send(const Transport::Frame& frame) override {
    if (closed_) return true;
    std::string bytes;
    if (!Realtime::EncodeFrame(frame, bytes, maxFrameBytes_)) return false;
    if (auto hub = hub_.lock()) hub->Append(id_, bytes);
    return true;
  }

  void SendEncoded(std::string_view bytes) override {
    if (closed_) return;
    if (auto hub = hub_.lock()) hub->Append(id_, bytes);
  }

  void Close() override { Finish(true); }
  // What is queued stays for the client's next receive, then it learns of
  // the close; an abandoned tunnel is reaped by the hub.
  void CloseAfterFlush(Milliseconds) override { Finish(false); }
  bool IsOpen() const override { return !closed_; }
  // A send carries whole frames only.
  bool IsMidFrame() const override { return false; }

  void Deliver(const std::shared_ptr<std::vector<Transport::Frame>>& frames) {
    if (closed_) return;
    if (!started_) {
      held_.push_back(frames);
      return;
    }
    dispatching_ = true;
    for (const Transport::Frame& frame : *frames) {
      if (closed_) break;
      if (callbacks_.onFrame) callbacks_.onFrame(frame);
    }
    dispatching_ = false;
    if (closed_) callbacks_ = {};
  }

  // The client closed the tunnel, or it was dropped: the end of stream.
  void Gone(EndReason reason, const std::string& detail) {
    if (closed_) return;
    closed_ = true;
    auto onEnd = std::move(callbacks_.onEnd);
    if (!dispatching_) callbacks_ = {};
    if (onEnd) onEnd(reason, detail, false);
  }

 private:
  void Finish(bool dropUnsent) {
    if (closed_) return;
    closed_ = true;
    if (!dispatching_) callbacks_ = {};
    if (auto hub = hub_.lock()) hub->EndFromServer(id_, dropUnsent);
  }

  std::weak_ptr<HttpTunnelHub> hub_;
  std::string id_;
  std::size_t maxFrameBytes_;
  Callbacks callbacks_;
  std::vector<std::shared_ptr<std::vector<Transport::Frame>>> held_;
  bool started_ = false;
  bool closed_ = false;
  bool dispatching_ = false;
};

struct TunnelState {
  std::string id;
  std::shared_ptr<TunnelServerLink> link;
  // Sent by the server, not yet collected by a receive.
  std::string unsent;
  // The server closed its end: once unsent is collected, receives answer 410.
  bool ended = false;
  // No longer in the hub.
  bool gone = false;
  int inFlight = 0;
  // The newest receive; an older one still held answers at once.
  std::uint64_t receive = 0;
  std::uint64_t expiredReceive = 0;
  std::uint64_t quietSince = 0;
  Realtime::TimerHandle abandonTimer;
};

}  // namespace Detail

using Detail::TunnelServerLink;
using Detail::TunnelState;

HttpTunnelHub::HttpTunnelHub(Hooks hooks) : hooks_(std::move(hooks)) {
  if (hooks_.maxFrameBytes == 0) hooks_.maxFrameBytes = Realtime::kMaxFrameBytes;
}

HttpTunnelHub::~HttpTunnelHub() = default;

void HttpTunnelHub::Log(const std::string& message) const {
  if (hooks_.log) {
    hooks_.log(message);
  } else {
    std::fprintf(stderr, "testserver: %s\n", message.c_str());
  }
}

void HttpTunnelHub::Changed() const {
  if (hooks_.changed) hooks_.changed();
}

HttpTunnelHub::StatePtr HttpTunnelHub::Find(std::string_view id) const {
  auto it = tunnels_.find(id);
  return it == tunnels_.end() ? nullptr : it->second;
}

void HttpTunnelHub::BeginRequest(TunnelState& tunnel) {
  ++tunnel.inFlight;
  ++tunnel.quietSince;
  tunnel.abandonTimer.Cancel();
}

void HttpTunnelHub::EndRequest(const StatePtr& tunnel) {
  if (--tunnel->inFlight > 0 || tunnel->gone || hooks_.abandonAfter.count() <= 0) return;
  std::uint64_t quiet = ++tunnel->quietSince;
  tunnel->abandonTimer =
      hooks_.timers->Start(hooks_.abandonAfter, [weak = weak_from_this(), id = tunnel->id, quiet] {
        if (auto hub = weak.lock()) hub->Abandon(id, quiet);
      });
}

HttpTunnelHub::Reply HttpTunnelHub::Open() {
  std::shared_ptr<TunnelServerLink> link;
  std::string id;
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return {503, "stopped"};
    if (tunnels_.size() >= hooks_.maxTunnels) {
      Log("tunnel open refused: " + std::to_string(tunnels_.size()) + " tunnels are open already");
      return {503, "too many tunnels"};
    }
    do {
      id = NewTunnelId();
    } while (tunnels_.count(id) > 0);
    auto tunnel = std::make_shared<TunnelState>();
    tunnel->id = id;
    link = std::make_shared<TunnelServerLink>(weak_from_this(), id, hooks_.maxFrameBytes);
    tunnel->link = link;
    tunnels_[id] = tunnel;
    // Counted as a request that just ended: a tunnel opened and never used
    // is abandoned like any other.
    ++tunnel->inFlight;
    EndRequest(tunnel);
  }
  hooks_.accept(link);
  Changed();
  return {200, id};
}

HttpTunnelHub::Reply HttpTunnelHub::Send(std::string_view id, std::string_view body) {
  std::lock_guard lock(mutex_);
  if (stopped_) return {503, "stopped"};
  StatePtr tunnel = Find(id);
  if (!tunnel) {
    Log("tunnel send to an unknown tunnel refused");
    return {404, "unknown tunnel"};
  }
  if (body.size() > Tunnel::kMaxBody) {
    Log("tunnel " + Short(id) + ": send of " + std::to_string(body.size()) + " bytes refused, over " +
        std::to_string(Tunnel::kMaxBody));
    return {413, "body too large"};
  }
  BeginRequest(*tunnel);
  // All or nothing: a body that is not whole, valid frames delivers none.
  auto frames = std::make_shared<std::vector<Transport::Frame>>();
  Realtime::FrameDecoder decoder(hooks_.maxFrameBytes);
  bool undecodable = false;
  auto result = decoder.Feed(body, [&](std::span<const std::uint8_t> payload) {
    Transport::Frame frame;
    if (!frame.ParseFromArray(payload.data(), static_cast<int>(payload.size()))) {
      undecodable = true;
      return;
    }
    frames->push_back(std::move(frame));
  });
  std::string problem;
  if (body.empty()) {
    problem = "an empty body";
  } else if (result == Realtime::FrameDecoder::Result::FrameTooLarge) {
    problem = "a frame over " + std::to_string(hooks_.maxFrameBytes) + " bytes";
  } else if (decoder.IsMidFrame()) {
    problem = "the body ends inside a frame";
  } else if (undecodable) {
    problem = "a frame that does not decode";
  }
  Reply reply{204, {}};
  if (!problem.empty()) {
    Log("tunnel " + Short(id) + ": send refused: " + problem);
    reply = {400, "bad framing"};
  } else if (tunnel->ended) {
    reply = {410, "closed"};
  } else {
    hooks_.post([link = tunnel->link, frames] { link->Deliver(frames); });
  }
  EndRequest(tunnel);
  return reply;
}

HttpTunnelHub::Reply HttpTunnelHub::Receive(std::string_view id, Milliseconds wait) {
  std::unique_lock lock(mutex_);
  if (stopped_) return {503, "stopped"};
  StatePtr tunnel = Find(id);
  if (!tunnel) {
    Log("tunnel receive from an unknown tunnel refused");
    return {404, "unknown tunnel"};
  }
  BeginRequest(*tunnel);
  ++receiving_;
  const std::uint64_t receive = ++tunnel->receive;
  // An older receive of this tunnel answers now.
  changed_.notify_all();
  wait = std::clamp(wait, Milliseconds{0}, Milliseconds{Tunnel::kMaxWait});
  Realtime::TimerHandle expiry;
  if (wait.count() > 0 && tunnel->unsent.empty() && !tunnel->ended) {
    expiry = hooks_.timers->Start(wait, [weak = weak_from_this(), state = std::weak_ptr(tunnel), receive] {
      auto hub = weak.lock();
      auto live = state.lock();
      if (!hub || !live) return;
      {
        std::lock_guard lock(hub->mutex_);
        live->expiredReceive = std::max(live->expiredReceive, receive);
      }
      hub->changed_.notify_all();
    });
  }
  changed_.wait(lock, [&] {
    return wait.count() == 0 || stopped_ || tunnel->gone || tunnel->ended || !tunnel->unsent.empty() ||
           tunnel->receive != receive || tunnel->expiredReceive >= receive;
  });
  Reply reply{200, {}};
  if (!tunnel->unsent.empty() && !tunnel->gone) {
    std::size_t take = std::min(tunnel->unsent.size(), Tunnel::kMaxReply);
    reply.body = tunnel->unsent.substr(0, take);
    tunnel->unsent.erase(0, take);
  } else if (tunnel->gone || tunnel->ended) {
    // The client has now seen the end: the tunnel is done with.
    reply = {410, "closed"};
    if (!tunnel->gone) {
      tunnel->gone = true;
      tunnels_.erase(tunnel->id);
      lock.unlock();
      Changed();
      lock.lock();
    }
  }
  EndRequest(tunnel);
  // Its timer goes before the hub may let the game server (and its timer
  // source) go.
  expiry.Cancel();
  if (--receiving_ == 0) changed_.notify_all();
  return reply;
}

HttpTunnelHub::Reply HttpTunnelHub::Close(std::string_view id) {
  std::shared_ptr<TunnelServerLink> link;
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return {503, "stopped"};
    StatePtr tunnel = Find(id);
    if (!tunnel) {
      Log("tunnel close of an unknown tunnel refused");
      return {404, "unknown tunnel"};
    }
    tunnel->gone = true;
    tunnel->abandonTimer.Cancel();
    tunnels_.erase(tunnel->id);
    link = tunnel->link;
  }
  changed_.notify_all();
  Changed();
  hooks_.post([link] { link->Gone(ILink::EndReason::PeerClosed, "the client closed the tunnel"); });
  return {204, {}};
}

void HttpTunnelHub::Abandon(const std::string& id, std::uint64_t quiet) {
  std::shared_ptr<TunnelServerLink> link;
  {
    std::lock_guard lock(mutex_);
    StatePtr tunnel = Find(id);
    if (!tunnel || tunnel->inFlight > 0 || tunnel->quietSince != quiet) return;
    tunnel->gone = true;
    tunnels_.erase(tunnel->id);
    link = tunnel->link;
  }
  changed_.notify_all();
  Changed();
  Log("tunnel " + Short(id) + " abandoned: no request for " + std::to_string(hooks_.abandonAfter.count()) +
      " ms");
  hooks_.post([link] { link->Gone(ILink::EndReason::Error, "the tunnel was abandoned"); });
}

bool HttpTunnelHub::Append(const std::string& id, std::string_view bytes) {
  std::shared_ptr<TunnelServerLink> broken;
  {
    std::lock_guard lock(mutex_);
    StatePtr tunnel = Find(id);
    if (!tunnel || tunnel->ended) return false;
    if (tunnel->unsent.size() + bytes.size() > kMaxUnsent) {
      Log("tunnel " + Short(id) + ": the client collects nothing; ended");
      tunnel->ended = true;
      tunnel->unsent.clear();
      broken = tunnel->link;
    } else {
      tunnel->unsent.append(bytes);
    }
  }
  changed_.notify_all();
  if (broken) {
    hooks_.post([broken] { broken->Gone(ILink::EndReason::Error, "the client collects nothing"); });
    return false;
  }
  return true;
}

void HttpTunnelHub::EndFromServer(const std::string& id, bool dropUnsent) {
  {
    std::lock_guard lock(mutex_);
    StatePtr tunnel = Find(id);
    if (!tunnel) return;
    tunnel->ended = true;
    if (dropUnsent) tunnel->unsent.clear();
  }
  changed_.notify_all();
}

void HttpTunnelHub::EndAll(bool permanent) {
  std::vector<std::shared_ptr<TunnelServerLink>> links;
  {
    std::unique_lock lock(mutex_);
    if (permanent) stopped_ = true;
    for (auto& [id, tunnel] : tunnels_) {
      tunnel->gone = true;
      tunnel->abandonTimer.Cancel();
      links.push_back(tunnel->link);
    }
    tunnels_.clear();
    changed_.notify_all();
    // Released receives are on their way out; once stopped, none may
    // outlive this call (their timers run on the game server's source).
    if (permanent && !changed_.wait_for(lock, std::chrono::seconds(5), [this] { return receiving_ == 0; })) {
      Log("tunnel receives still running after the stop");
    }
  }
  Changed();
  for (auto& link : links) {
    hooks_.post([link] { link->Gone(ILink::EndReason::Error, "the web server stopped"); });
  }
}

std::size_t HttpTunnelHub::OpenTunnels() const {
  std::lock_guard lock(mutex_);
  return tunnels_.size();
}

}  // namespace Orvane::TestServer
