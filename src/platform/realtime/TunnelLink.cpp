/*
 * Carries a two-way stream of frames over separate HTTP/1.1 requests. Open resolves the host and
 * gets a tunnel id; Start then begins two independent loops, one GET at a time whose body goes
 * through the decoder to the callbacks, and one POST at a time that empties outbox_. An
 * HttpExchange takes a single request from connecting to the parsed answer and reports once to the
 * link. Closing sets closed_, cancels the requests under way and sends a DELETE; handlers that
 * complete later see the flag or their emptied callback and stop.
 */
#include "platform/realtime/TunnelLink.h"

#include <array>
#include <asio/buffer.hpp>
#include <asio/connect.hpp>
#include <asio/error.hpp>
#include <asio/read.hpp>
#include <asio/ssl/error.hpp>
#include <asio/ssl/host_name_verification.hpp>
#include <asio/ssl/stream.hpp>
#include <asio/write.hpp>
#include <cctype>
#include <charconv>

#include "platform/realtime/TunnelWire.h"

namespace Orvane::Realtime {

namespace Detail {

namespace {

constexpr std::size_t kMaxHeadBytes = 16 * 1024;

// Compares without regard to case, as HTTP header names need. The casts keep bytes above 127 from
// reaching tolower as negative values, which would be undefined.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// The result points into the caller's text, so it must be copied to outlive it, as Open does with
// the tunnel id.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

}  // namespace

// One HTTP/1.1 request on a connection of its own, answered once: the
// status and body, or what went wrong. Keeps itself alive while it runs;
// after Cancel nothing is called.
class HttpExchange : public std::enable_shared_from_this<HttpExchange> {
 public:
  using Done = std::function<void(const std::string& error, int status, std::string body)>;

  // Exactly one of plain_ and tls_ is set here and stays set; Socket and WithStream rely on that
  // when they pick the stream.
  HttpExchange(asio::io_context& io, const std::shared_ptr<asio::ssl::context>& tls, std::size_t maxBody)
      : maxBody_(maxBody) {
    if (tls) {
      tls_.emplace(io, *tls);
    } else {
      plain_.emplace(io);
    }
  }

  void Run(const asio::ip::tcp::resolver::results_type& endpoints, const std::string& serverName,
           std::string request, Done done) {
    request_ = std::move(request);
    done_ = std::move(done);
    asio::async_connect(Socket(), endpoints,
                        [self = shared_from_this(), serverName](const std::error_code& error,
                                                                const asio::ip::tcp::endpoint&) {
                          // An empty done_ means the exchange was finished or cancelled while this
                          // step was pending. Closing the socket completes the step with an error,
                          // which must not be handled as a new failure. The later steps make the
                          // same test.
                          if (!self->done_) return;
                          if (error) {
                            self->Fail("cannot connect: " + error.message());
                            return;
                          }
                          std::error_code ignored;
                          self->Socket().set_option(asio::ip::tcp::no_delay(true), ignored);
                          self->Handshake(serverName);
                        });
  }

  void SetTimer(TimerHandle timer) { timer_ = std::move(timer); }

  void Fail(const std::string& error) { Finish(error, 0, {}); }

  void Cancel() {
    done_ = nullptr;
    timer_.Cancel();
    CloseSocket();
  }

 private:
  asio::ip::tcp::socket& Socket() { return tls_ ? tls_->next_layer() : *plain_; }

  template <typename F>
  void WithStream(F&& f) {
    if (tls_) {
      f(*tls_);
    } else {
      f(*plain_);
    }
  }

  void Handshake(const std::string& serverName) {
    if (!tls_) {
      Write();
      return;
    }
    // The same checks as the game connection: chain and name.
    tls_->set_verify_mode(asio::ssl::verify_peer);
    // The expected name belongs to this request, so it is set on the stream and not on the shared
    // context, and before the handshake that uses it. The call after it sends the same name to the
    // server (SNI), so that a host serving several names can choose its certificate.
    tls_->set_verify_callback(asio::ssl::host_name_verification(serverName));
    SSL_set_tlsext_host_name(tls_->native_handle(), serverName.c_str());
    tls_->async_handshake(asio::ssl::stream_base::client,
                          [self = shared_from_this()](const std::error_code& error) {
                            if (!self->done_) return;
                            if (error) {
                              self->Fail("TLS handshake failed: " + error.message());
                              return;
                            }
                            self->Write();
                          });
  }

  void Write() {
    WithStream([this](auto& stream) {
      // The buffer just points at request_, which is a member so that it stays in place until the
      // whole write is done.
      asio::async_write(stream, asio::buffer(request_),
                        [self = shared_from_this()](const std::error_code& error, std::size_t) {
                          if (!self->done_) return;
                          if (error) {
                            self->Fail("cannot send: " + error.message());
                            return;
                          }
                          self->Read();
                        });
    });
  }

  void Read() {
    WithStream([this](auto& stream) {
      stream.async_read_some(asio::buffer(chunk_),
                             [self = shared_from_this()](const std::error_code& error, std::size_t bytes) {
                               self->OnRead(error, bytes);
                             });
    });
  }

  void OnRead(const std::error_code& error, std::size_t bytes) {
    if (!done_) return;
    received_.append(chunk_.data(), bytes);
    if (!headParsed_ && !ParseHead()) return;
    if (headParsed_) {
      // The subtraction cannot wrap: bodyStart_ lies just past a terminator already found in
      // received_. Bytes beyond the stated length are cut off.
      if (contentLength_ && received_.size() - bodyStart_ >= *contentLength_) {
        Finish({}, status_, received_.substr(bodyStart_, *contentLength_));
        return;
      }
      // Matters for an answer without a length, whose size is not known up front; ParseHead has
      // already refused a stated length over the limit.
      if (received_.size() - bodyStart_ > maxBody_) {
        Fail("the answer is over " + std::to_string(maxBody_) + " bytes");
        return;
      }
    }
    if (error) {
      // Over TLS, a peer that drops the connection without a closing alert shows up as
      // stream_truncated and not as eof.
      bool atEnd = error == asio::error::eof || error == asio::ssl::error::stream_truncated;
      // Without a length the body runs to the end of the connection.
      if (atEnd && headParsed_ && !contentLength_) {
        Finish({}, status_, received_.substr(bodyStart_));
        return;
      }
      Fail(atEnd ? "the server closed the connection before answering in full" : error.message());
      return;
    }
    Read();
  }

  // False when the exchange is over (failed).
  bool ParseHead() {
    std::size_t end = received_.find("\r\n\r\n");
    // Not an error yet: returning true with headParsed_ still false makes OnRead go on reading.
    // The search restarts from the front, so a terminator split over two reads is found.
    if (end == std::string::npos) {
      if (received_.size() > kMaxHeadBytes) {
        Fail("the answer's header is too long");
        return false;
      }
      return true;
    }
    std::string_view head(received_.data(), end);
    std::size_t lineEnd = head.find("\r\n");
    std::string_view statusLine = head.substr(0, lineEnd);
    int status = 0;
    // In "HTTP/1.1 204 No Content" the code sits at offsets 9 to 11. Twelve characters are the
    // shortest line that holds it, so a missing reason text is accepted.
    if (statusLine.size() < 12 || statusLine.substr(0, 7) != "HTTP/1." ||
        std::from_chars(statusLine.data() + 9, statusLine.data() + 12, status).ec != std::errc() ||
        status < 100) {
      Fail("the answer is not HTTP");
      return false;
    }
    while (lineEnd != std::string_view::npos) {
      head.remove_prefix(lineEnd + 2);
      lineEnd = head.find("\r\n");
      std::string_view line = head.substr(0, lineEnd);
      std::size_t colon = line.find(':');
      if (colon == std::string_view::npos) continue;
      std::string_view name = Trim(line.substr(0, colon));
      std::string_view value = Trim(line.substr(colon + 1));
      if (SameName(name, "content-length")) {
        std::size_t length = 0;
        if (std::from_chars(value.data(), value.data() + value.size(), length).ec != std::errc()) {
          Fail("the answer's length is not a number");
          return false;
        }
        if (length > maxBody_) {
          Fail("the answer is over " + std::to_string(maxBody_) + " bytes");
          return false;
        }
        contentLength_ = length;
      } else if (SameName(name, "transfer-encoding") && !SameName(value, "identity")) {
        // Nothing here decodes chunks, so their size lines would otherwise be taken for body
        // bytes.
        Fail("the answer uses a transfer encoding");
        return false;
      }
    }
    status_ = status;
    bodyStart_ = end + 4;
    headParsed_ = true;
    // These answers carry no body whatever their headers say; a zero length lets OnRead finish
    // without waiting for the connection to close.
    if (status_ == 204 || status_ == 304 || status_ < 200) contentLength_ = 0;
    return true;
  }

  void Finish(const std::string& error, int status, std::string body) {
    // done_ is emptied before anything else, so a second Finish, say from the timer, reports
    // nothing. The callback comes last, when the socket is closed, and may start the next request
    // or drop its pointer to this exchange.
    Done done = std::move(done_);
    done_ = nullptr;
    timer_.Cancel();
    CloseSocket();
    if (done) done(error, status, std::move(body));
  }

  void CloseSocket() {
    // Errors do not matter here: the socket may not be open or connected yet.
    std::error_code ignored;
    Socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    Socket().close(ignored);
  }

  std::size_t maxBody_;
  std::optional<asio::ip::tcp::socket> plain_;
  std::optional<asio::ssl::stream<asio::ip::tcp::socket>> tls_;
  std::string request_;
  Done done_;
  TimerHandle timer_;
  std::array<char, 16 * 1024> chunk_{};
  std::string received_;
  bool headParsed_ = false;
  int status_ = 0;
  std::size_t bodyStart_ = 0;
  std::optional<std::size_t> contentLength_;
};

}  // namespace Detail

using Detail::HttpExchange;

namespace {

std::string StatusText(int status) {
  return "HTTP " + std::to_string(status);
}

}  // namespace

std::shared_ptr<TunnelLink> TunnelLink::Create(asio::io_context& io, Options options) {
  return std::shared_ptr<TunnelLink>(new TunnelLink(io, std::move(options)));
}

TunnelLink::TunnelLink(asio::io_context& io, Options options)
    : io_(io), options_(std::move(options)), resolver_(io), decoder_(options_.maxFrameBytes) {}

TunnelLink::~TunnelLink() {
  if (opening_) opening_->Cancel();
  if (posting_) posting_->Cancel();
  if (polling_) polling_->Cancel();
}

std::shared_ptr<HttpExchange> TunnelLink::Request(
    std::string method, std::string target, std::string body, Milliseconds timeout,
    std::function<void(const std::string& error, int status, std::string body)> done) {
  // An IPv6 address needs brackets to keep its colons apart from the port: ::1 with port 8080
  // becomes [::1]:8080.
  std::string host = options_.host.find(':') != std::string::npos ? "[" + options_.host + "]" : options_.host;
  std::string request = method + " " + target + " HTTP/1.1\r\nHost: " + host + ":" +
                        std::to_string(options_.port) +
                        "\r\nConnection: close\r\nUser-Agent: orvane-realtime\r\n";
  if (method != "GET") {
    request +=
        "Content-Type: application/octet-stream\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
  }
  request += "\r\n";
  request += body;
  auto exchange = std::make_shared<HttpExchange>(io_, options_.tls, Tunnel::kMaxReply);
  if (options_.startTimer) {
    // Weak, because the exchange owns the timer whose callback this is; a strong pointer would
    // make a cycle.
    std::weak_ptr<HttpExchange> weak = exchange;
    exchange->SetTimer(options_.startTimer(timeout, [weak, timeout] {
      if (auto late = weak.lock()) {
        late->Fail("no answer within " + std::to_string(timeout.count()) + " ms");
      }
    }));
  }
  std::string serverName = options_.serverName.empty() ? options_.host : options_.serverName;
  exchange->Run(endpoints_, serverName, std::move(request), std::move(done));
  return exchange;
}

void TunnelLink::Open(std::function<void(const std::string& error)> done) {
  resolver_.async_resolve(options_.host, std::to_string(options_.port),
                          [self = shared_from_this(), done = std::move(done)](
                              const std::error_code& error, asio::ip::tcp::resolver::results_type results) {
                            if (self->closed_) return;
                            if (error) {
                              done("cannot resolve the web host: " + error.message());
                              return;
                            }
                            // Kept for the life of the link: later requests connect to these
                            // addresses without resolving again.
                            self->endpoints_ = std::move(results);
                            self->opening_ = self->Request(
                                "POST", std::string(Tunnel::kOpenPath), {}, self->options_.requestTimeout,
                                [self, done](const std::string& error, int status, std::string body) {
                                  self->opening_.reset();
                                  if (self->closed_) return;
                                  if (!error.empty()) {
                                    done("cannot open the HTTP tunnel: " + error);
                                    return;
                                  }
                                  std::string_view id = Detail::Trim(body);
                                  if (status != 200 || !Tunnel::IsId(id)) {
                                    done("the web server did not open a tunnel (" + StatusText(status) + ")");
                                    return;
                                  }
                                  self->id_ = std::string(id);
                                  done({});
                                });
                          });
}

// Call it after Open has succeeded: Poll builds its target from id_ without testing it. PostMore
// takes up frames that were queued before the tunnel had an id.
void TunnelLink::Start(Callbacks callbacks) {
  callbacks_ = std::move(callbacks);
  started_ = true;
  Poll();
  PostMore();
}

bool TunnelLink::Send(const Transport::Frame& frame) {
  // False is kept for the size limit, so a closed link drops the frame and still answers true.
  if (closed_) return true;
  std::string encoded;
  if (!EncodeFrame(frame, encoded, options_.maxFrameBytes)) return false;
  outbox_.push_back(std::move(encoded));
  PostMore();
  return true;
}

void TunnelLink::SendEncoded(std::string_view bytes) {
  if (closed_) return;
  outbox_.emplace_back(bytes);
  PostMore();
}

void TunnelLink::PostMore() {
  // One POST at a time keeps the frames in order, since requests on separate connections could
  // overtake each other. Until there is an id, frames wait in outbox_.
  if (closed_ || posting_ || id_.empty()) return;
  // This is where a CloseAfterFlush completes: the queue is empty and no POST is running.
  if (outbox_.empty()) {
    if (closeAfterFlush_) Close();
    return;
  }
  // Whole frames only, as many as fit in one body.
  std::string body;
  // The first frame is taken whatever its size, or one over kMaxBody would block the queue for
  // good. If the limit were 100, frames of 60, 30 and 20 bytes would leave as a POST of 90 and one
  // of 20.
  while (!outbox_.empty() && (body.empty() || body.size() + outbox_.front().size() <= Tunnel::kMaxBody)) {
    body += outbox_.front();
    outbox_.pop_front();
  }
  std::string target = std::string(Tunnel::kPrefix) + id_ + std::string(Tunnel::kSendSuffix);
  posting_ =
      Request("POST", std::move(target), std::move(body), options_.requestTimeout,
              [self = shared_from_this()](const std::string& error, int status, std::string) {
                // Released first, as PostMore does nothing while posting_ is set.
                self->posting_.reset();
                if (self->closed_) return;
                if (!error.empty()) {
                  self->End(EndReason::Error, "sending through the HTTP tunnel failed: " + error);
                } else if (status == 410) {
                  self->End(EndReason::PeerClosed, "the tunnel is closed");
                } else if (status != 204 && status != 200) {
                  self->End(EndReason::Error, "the HTTP tunnel refused data (" + StatusText(status) + ")");
                } else {
                  self->PostMore();
                }
              });
}

void TunnelLink::Poll() {
  if (closed_ || closeAfterFlush_ || !started_ || polling_) return;
  std::string target = std::string(Tunnel::kPrefix) + id_ + std::string(Tunnel::kReceiveSuffix) +
                       "?wait=" + std::to_string(options_.pollWait.count());
  // The time limit covers the server's wait too: 15000 + 20000 = 35000 ms with the defaults. The
  // callback holds the link, so polling keeps it alive until it is closed.
  polling_ = Request("GET", std::move(target), {}, options_.pollWait + options_.requestTimeout,
                     [self = shared_from_this()](const std::string& error, int status, std::string body) {
                       self->polling_.reset();
                       if (self->closed_ || self->closeAfterFlush_) return;
                       if (!error.empty()) {
                         self->End(EndReason::Error, "receiving through the HTTP tunnel failed: " + error);
                         return;
                       }
                       if (status == 410) {
                         self->End(EndReason::PeerClosed, "the tunnel is closed");
                         return;
                       }
                       if (status != 200) {
                         self->End(EndReason::Error,
                                   "the HTTP tunnel refused to answer (" + StatusText(status) + ")");
                         return;
                       }
                       self->Feed(body);
                       self->Poll();
                     });
}

void TunnelLink::Feed(const std::string& bytes) {
  // A poll that brought no data: the caller simply polls again.
  if (bytes.empty()) return;
  // A callback may close the link; its callbacks (which may own the very
  // lambda being run) are released only once the loop is done.
  dispatching_ = true;
  auto result = decoder_.Feed(std::string_view(bytes), [this](std::span<const std::uint8_t> payload) {
    // Once a callback has closed the link, the remaining frames of the same body are skipped.
    if (closed_ || closeAfterFlush_) return;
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
  if (result == FrameDecoder::Result::FrameTooLarge) {
    End(EndReason::FrameTooLarge, "frame over " + std::to_string(options_.maxFrameBytes) + " bytes");
  }
}

void TunnelLink::End(EndReason reason, const std::string& detail) {
  if (closed_) return;
  bool midFrame = decoder_.IsMidFrame();
  // onEnd is taken out before Close, which may empty callbacks_, and called after it, so the
  // callback finds IsOpen false. After CloseAfterFlush the end is not reported.
  auto onEnd = closeAfterFlush_ ? nullptr : std::move(callbacks_.onEnd);
  Close();
  if (onEnd) onEnd(reason, detail, midFrame);
}

void TunnelLink::Close() {
  if (closed_) return;
  // The requests being cancelled may hold the last reference.
  auto keep = shared_from_this();
  closed_ = true;
  outbox_.clear();
  if (!dispatching_) callbacks_ = {};
  if (graceTimer_) graceTimer_->cancel();
  resolver_.cancel();
  for (auto* exchange : {&opening_, &posting_, &polling_}) {
    if (*exchange) (*exchange)->Cancel();
    exchange->reset();
  }
  SayGoodbye();
}

// The tunnel's end of stream: the server learns at once that this side is
// gone, as it would from a closed TCP connection. Nobody waits for the
// answer; the request ends by itself within its time limit.
void TunnelLink::SayGoodbye() {
  // Without an id no tunnel was opened, so there is nothing to end.
  if (id_.empty() || endpoints_.empty()) return;
  // The result is not stored and the callback captures nothing, so this request can outlive the
  // link; its own pending handlers keep it alive.
  Request("DELETE", std::string(Tunnel::kPrefix) + id_, {}, options_.requestTimeout,
          [](const std::string&, int, std::string) {});
}

void TunnelLink::CloseAfterFlush(Milliseconds grace) {
  if (closed_) return;
  closeAfterFlush_ = true;
  // Nothing more is reported.
  if (!dispatching_) callbacks_ = {};
  // Receiving stops at once; what remains is the sending side.
  if (polling_) {
    polling_->Cancel();
    polling_.reset();
  }
  // Before the tunnel is open nothing can be sent, so frames still queued are dropped.
  if (id_.empty() || (!posting_ && outbox_.empty())) {
    Close();
    return;
  }
  PostMore();
  if (closed_) return;
  // If the flush ends sooner, PostMore calls Close, which cancels this timer; the wait then
  // completes with an error and does nothing.
  graceTimer_.emplace(io_, grace);
  graceTimer_->async_wait([self = shared_from_this()](const std::error_code& error) {
    if (!error) self->Close();
  });
}

}  // namespace Orvane::Realtime
