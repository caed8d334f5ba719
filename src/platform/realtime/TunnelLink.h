#pragma once

// The client end of the HTTP tunnel (see TunnelWire.h): the same frames a
// FramedLink carries, sent by POST and collected by long-polling GET from
// the server's web port, over TLS when the game connection would be (same
// verification of chain and name). Every HTTP request has its own
// connection and a time limit; any request that fails ends the link, as a
// broken TCP stream would, and the client's resume takes over.
//
// Every member is called on the io_context's thread; callbacks run there
// too and never after Close.

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ssl/context.hpp>
#include <asio/steady_timer.hpp>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/realtime/FrameCodec.h"
#include "platform/realtime/Link.h"
#include "platform/realtime/Timers.h"

namespace Orvane::Realtime {

namespace Detail {
class HttpExchange;
}

class TunnelLink final : public ILink, public std::enable_shared_from_this<TunnelLink> {
 public:
  // Starts a timer whose callback runs on the io_context's thread.
  using StartTimerFn = std::function<TimerHandle(Milliseconds delay, std::function<void()> fn)>;

  struct Options {
    std::string host;
    int port = 0;
    // Null: plain HTTP.
    std::shared_ptr<asio::ssl::context> tls;
    std::string serverName;
    // How long the server may hold a receive open when it has nothing.
    Milliseconds pollWait{15'000};
    // Beyond the poll wait: how long any one request may take.
    Milliseconds requestTimeout{20'000};
    std::size_t maxFrameBytes = kMaxFrameBytes;
    StartTimerFn startTimer;
  };

  static std::shared_ptr<TunnelLink> Create(asio::io_context& io, Options options);
  ~TunnelLink() override;

  // Resolves the web host and opens a tunnel; done gets an empty text on
  // success, else what went wrong. Not called after Close.
  void Open(std::function<void(const std::string& error)> done);
  const std::string& Id() const { return id_; }

  LinkKind Kind() const override { return LinkKind::HttpTunnel; }
  void Start(Callbacks callbacks) override;
  bool Send(const Transport::Frame& frame) override;
  void SendEncoded(std::string_view bytes) override;
  // Tells the server (without waiting for its answer) and drops the rest.
  void Close() override;
  void CloseAfterFlush(Milliseconds grace = Milliseconds{2000}) override;
  bool IsOpen() const override { return !closed_; }
  bool IsMidFrame() const override { return decoder_.IsMidFrame(); }

 private:
  TunnelLink(asio::io_context& io, Options options);

  std::shared_ptr<Detail::HttpExchange> Request(
      std::string method, std::string target, std::string body, Milliseconds timeout,
      std::function<void(const std::string& error, int status, std::string body)> done);
  void PostMore();
  void Poll();
  void Feed(const std::string& bytes);
  void End(EndReason reason, const std::string& detail);
  void SayGoodbye();

  asio::io_context& io_;
  Options options_;
  asio::ip::tcp::resolver resolver_;
  asio::ip::tcp::resolver::results_type endpoints_;
  std::string id_;
  Callbacks callbacks_;
  FrameDecoder decoder_;
  Transport::Frame frame_;
  // Encoded frames waiting for a POST, one string each.
  std::deque<std::string> outbox_;
  std::shared_ptr<Detail::HttpExchange> posting_;
  std::shared_ptr<Detail::HttpExchange> polling_;
  std::shared_ptr<Detail::HttpExchange> opening_;
  bool started_ = false;
  bool closed_ = false;
  bool closeAfterFlush_ = false;
  bool dispatching_ = false;
  std::optional<asio::steady_timer> graceTimer_;
};

}  // namespace Orvane::Realtime
