#pragma once

// One framed connection over TCP, optionally TLS: reads frames, writes
// frames, closes. Shared by the client and the test server. Every member is
// called on the thread that runs the io_context; callbacks run there too and
// never after Close.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ssl/context.hpp>
#include <asio/ssl/stream.hpp>
#include <asio/steady_timer.hpp>

#include "platform/realtime/FrameCodec.h"
#include "platform/realtime/Link.h"
#include "platform/realtime/Timers.h"
#include "transport/transport.pb.h"

namespace Orvane::Realtime {

class FramedLink final : public ILink, public std::enable_shared_from_this<FramedLink> {
 public:

  // tls null: plain TCP.
  static std::shared_ptr<FramedLink> Create(asio::io_context& io, std::shared_ptr<asio::ssl::context> tls,
                                            std::size_t maxFrameBytes = kMaxFrameBytes);
  ~FramedLink() override;

  LinkKind Kind() const override { return LinkKind::Tcp; }

  asio::ip::tcp::socket& Socket();
  bool UsesTls() const { return tls_.has_value(); }

  // The TLS handshake (client side checks serverName); with plain TCP it
  // completes at once.
  void Handshake(bool asServer, const std::string& serverName, std::function<void(std::error_code)> done);

  void Start(Callbacks callbacks) override;
  bool Send(const Transport::Frame& frame) override;
  void SendEncoded(std::string_view bytes) override;
  void Close() override;
  void CloseAfterFlush(Milliseconds grace = Milliseconds{2000}) override;
  bool IsOpen() const override { return !closed_; }
  bool IsMidFrame() const override { return decoder_.IsMidFrame(); }

 private:
  FramedLink(asio::io_context& io, std::shared_ptr<asio::ssl::context> tls, std::size_t maxFrameBytes);

  template <typename F>
  void WithStream(F&& f) {
    if (tls_) {
      f(*tls_);
    } else {
      f(*plain_);
    }
  }

  void ReadMore();
  void OnRead(const std::error_code& error, std::size_t bytes);
  void WriteMore();
  void End(EndReason reason, const std::string& detail);

  asio::io_context& io_;
  std::shared_ptr<asio::ssl::context> tlsContext_;
  std::optional<asio::ip::tcp::socket> plain_;
  std::optional<asio::ssl::stream<asio::ip::tcp::socket>> tls_;
  Callbacks callbacks_;
  FrameDecoder decoder_;
  Transport::Frame frame_;
  std::array<std::uint8_t, 64 * 1024> readBuffer_{};
  std::string pending_;
  std::string writing_;
  bool writeInFlight_ = false;
  bool started_ = false;
  bool closed_ = false;
  bool closeAfterFlush_ = false;
  bool ignoreInput_ = false;
  bool dispatching_ = false;
  std::size_t maxFrameBytes_;
  std::optional<asio::steady_timer> graceTimer_;
};

}  // namespace Orvane::Realtime
