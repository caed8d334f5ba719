#include "platform/realtime/FramedLink.h"

#include <asio/buffer.hpp>
#include <asio/error.hpp>
#include <asio/post.hpp>
#include <asio/ssl/error.hpp>
#include <asio/ssl/host_name_verification.hpp>
#include <asio/write.hpp>

namespace Orvane::Realtime {

namespace {

// asio's error categories are function-local statics, destroyed in the
// reverse order of their making. Made here, while static objects are still
// being initialised, they outlive everything made from main() on, so an error
// formatted by a network thread that is still being stopped at exit never
// meets a destroyed category.
[[maybe_unused]] const bool errorCategoriesMade = [] {
  (void)asio::error::get_misc_category();
  (void)asio::error::get_ssl_category();
  (void)asio::ssl::error::get_stream_category();
  return true;
}();

}  // namespace

std::shared_ptr<FramedLink> FramedLink::Create(asio::io_context& io, std::shared_ptr<asio::ssl::context> tls,
                                               std::size_t maxFrameBytes) {
  return std::shared_ptr<FramedLink>(new FramedLink(io, std::move(tls), maxFrameBytes));
}

FramedLink::FramedLink(asio::io_context& io, std::shared_ptr<asio::ssl::context> tls, std::size_t maxFrameBytes)
    : io_(io), tlsContext_(std::move(tls)), decoder_(maxFrameBytes), maxFrameBytes_(maxFrameBytes) {
  if (tlsContext_) {
    tls_.emplace(io_, *tlsContext_);
  } else {
    plain_.emplace(io_);
  }
}

FramedLink::~FramedLink() = default;

asio::ip::tcp::socket& FramedLink::Socket() { return tls_ ? tls_->next_layer() : *plain_; }

void FramedLink::Handshake(bool asServer, const std::string& serverName,
                           std::function<void(std::error_code)> done) {
  if (!tls_) {
    asio::post(io_, [self = shared_from_this(), done = std::move(done)] {
      if (!self->closed_) done({});
    });
    return;
  }
  if (!asServer) {
    tls_->set_verify_mode(asio::ssl::verify_peer);
    tls_->set_verify_callback(asio::ssl::host_name_verification(serverName));
    // Server name indication, for hosts that serve several names.
    SSL_set_tlsext_host_name(tls_->native_handle(), serverName.c_str());
  }
  tls_->async_handshake(asServer ? asio::ssl::stream_base::server : asio::ssl::stream_base::client,
                        [self = shared_from_this(), done = std::move(done)](const std::error_code& error) {
                          if (self->closed_) return;
                          done(error);
                        });
}

void FramedLink::Start(Callbacks callbacks) {
  callbacks_ = std::move(callbacks);
  started_ = true;
  ReadMore();
  if (!pending_.empty()) WriteMore();
}

void FramedLink::ReadMore() {
  WithStream([this](auto& stream) {
    stream.async_read_some(asio::buffer(readBuffer_),
                           [self = shared_from_this()](const std::error_code& error, std::size_t bytes) {
                             self->OnRead(error, bytes);
                           });
  });
}

void FramedLink::OnRead(const std::error_code& error, std::size_t bytes) {
  if (closed_) return;
  // Frames completed by these bytes go out before any end of stream.
  if (bytes > 0) {
    // A callback may close the link; its callbacks (which may own the very
    // lambda being run) are released only once the loop is done.
    dispatching_ = true;
    auto result = decoder_.Feed(std::span<const std::uint8_t>(readBuffer_.data(), bytes),
                                [this](std::span<const std::uint8_t> payload) {
                                  if (closed_ || ignoreInput_) return;
                                  frame_.Clear();
                                  if (!frame_.ParseFromArray(payload.data(), static_cast<int>(payload.size()))) {
                                    if (callbacks_.onBadFrame) callbacks_.onBadFrame("frame does not decode");
                                    return;
                                  }
                                  if (callbacks_.onFrame) callbacks_.onFrame(frame_);
                                });
    dispatching_ = false;
    if (closed_) {
      callbacks_ = {};
      return;
    }
    // Closing after the flush reports nothing more: the callbacks (which
    // may hold their owner, and so the link) go now, not at the close,
    // which a stopped io_context may never run.
    if (ignoreInput_) callbacks_ = {};
    if (result == FrameDecoder::Result::FrameTooLarge) {
      End(EndReason::FrameTooLarge, "frame over " + std::to_string(maxFrameBytes_) + " bytes");
      return;
    }
  }
  if (error) {
    bool orderly = error == asio::error::eof || error == asio::ssl::error::stream_truncated;
    End(orderly ? EndReason::PeerClosed : EndReason::Error, error.message());
    return;
  }
  ReadMore();
}

bool FramedLink::Send(const Transport::Frame& frame) {
  if (closed_) return true;
  if (!EncodeFrame(frame, pending_, maxFrameBytes_)) return false;
  if (started_ && !writeInFlight_) WriteMore();
  return true;
}

void FramedLink::SendEncoded(std::string_view bytes) {
  if (closed_) return;
  pending_.append(bytes);
  if (started_ && !writeInFlight_) WriteMore();
}

void FramedLink::WriteMore() {
  if (closed_ || writeInFlight_) return;
  if (pending_.empty()) {
    if (closeAfterFlush_) Close();
    return;
  }
  // Everything queued so far goes out in one write.
  writing_.clear();
  writing_.swap(pending_);
  writeInFlight_ = true;
  WithStream([this](auto& stream) {
    asio::async_write(stream, asio::buffer(writing_),
                      [self = shared_from_this()](const std::error_code& error, std::size_t) {
                        self->writeInFlight_ = false;
                        if (self->closed_) return;
                        if (error) {
                          self->End(EndReason::Error, error.message());
                          return;
                        }
                        self->WriteMore();
                      });
  });
}

void FramedLink::End(EndReason reason, const std::string& detail) {
  if (closed_) return;
  bool midFrame = decoder_.IsMidFrame();
  auto onEnd = ignoreInput_ ? nullptr : std::move(callbacks_.onEnd);
  Close();
  if (onEnd) onEnd(reason, detail, midFrame);
}

void FramedLink::Close() {
  if (closed_) return;
  closed_ = true;
  pending_.clear();
  if (!dispatching_) callbacks_ = {};
  if (graceTimer_) graceTimer_->cancel();
  std::error_code ignored;
  Socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  Socket().close(ignored);
}

void FramedLink::CloseAfterFlush(Milliseconds grace) {
  if (closed_) return;
  closeAfterFlush_ = true;
  // Reading goes on until the close, but nothing more is reported.
  ignoreInput_ = true;
  if (!dispatching_) callbacks_ = {};
  if (!started_ || (!writeInFlight_ && pending_.empty())) {
    if (started_) {
      Close();
      return;
    }
    // Not reading yet: start writing what is queued.
    started_ = true;
    WriteMore();
    if (closed_) return;
  }
  graceTimer_.emplace(io_, grace);
  graceTimer_->async_wait([self = shared_from_this()](const std::error_code& error) {
    if (!error) self->Close();
  });
}

}  // namespace Orvane::Realtime
