/*
 * Serves the client's web requests over HTTP, or HTTPS after EnableTls, and carries the game's
 * tunnel on the same port. A web request is first recorded, then looked up by path in a table of
 * set answers, which may hold it back, and only then reaches the built-in handler. Tunnel requests
 * skip both steps and go to the attached hub. Handlers run on the HTTP library's threads, so state
 * shared with the setters and getters is kept under one mutex and copied out before slower work.
 * EnableTls must come before Start, and Stop wakes whatever is held before it joins the thread.
 */
#include "testserver/MetaHttpServer.h"

#include <httplib.h>
#include <openssl/pem.h>

#include <nlohmann/json.hpp>

#include <charconv>
#include <optional>

#include "platform/realtime/TunnelWire.h"
#include "testserver/HttpTunnel.h"

namespace Orvane::TestServer {

namespace {

// The value of one cookie in a Cookie header ("a=1; JSESSIONID=x"), or none.
std::optional<std::string> CookieValue(const std::string& header, const std::string& name) {
  std::size_t start = 0;
  // For JSESSIONID in "a=1; JSESSIONID=x" the first pair ends at 3 and does not match. The next
  // starts at 4, loses its leading space, matches on 11 characters including the "=", and gives
  // "x". The last pair leaves start past the header's size, which ends the loop.
  while (start <= header.size()) {
    std::size_t end = header.find(';', start);
    if (end == std::string::npos) end = header.size();
    std::string pair = header.substr(start, end - start);
    const std::size_t first = pair.find_first_not_of(' ');
    pair = first == std::string::npos ? std::string() : pair.substr(first);
    // Comparing with the "=" included keeps a longer cookie name that merely begins the same from
    // matching. The first match wins, and an empty value is returned as an empty string, not as
    // none.
    if (pair.compare(0, name.size() + 1, name + "=") == 0) return pair.substr(name.size() + 1);
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace

MetaHttpServer::MetaHttpServer(::game::message::protobuf::web::PB_ServerMetaData meta)
    : server_(std::make_unique<httplib::Server>()) {
  SetMeta(std::move(meta));
  InstallRoutes();
}

// Destroying a std::thread that is still joinable would terminate the process.
MetaHttpServer::~MetaHttpServer() { Stop(); }

void MetaHttpServer::SetSocialTokenSource(SocialTokenSource source) {
  std::lock_guard lock(mutex_);
  socialTokens_ = std::move(source);
}

// Handlers belong to one server object, so this runs in the constructor and again when EnableTls
// replaces that object.
void MetaHttpServer::InstallRoutes() {
  server_->Get("/zq/meta", [this](const httplib::Request& request, httplib::Response& response) {
    Record(request);
    {
      // Noted before the table is asked, so Queries also lists requests that a set answer served.
      // A missing parameter is stored as an empty string.
      std::lock_guard lock(mutex_);
      queries_.push_back(MetaQuery{request.get_param_value("d"), request.get_param_value("v"),
                                   request.get_param_value("i")});
    }
    if (AnswerFromTable(request, response)) return;
    std::string body;
    {
      std::lock_guard lock(mutex_);
      body = body_;
    }
    response.set_content(body, "application/x-protobuf");
  });
  server_->Post(kUploadPath, [this](const httplib::Request& request, httplib::Response& response) {
    Record(request);
    if (AnswerFromTable(request, response)) return;
    HandleUpload(request, response);
  });
  server_->Get(kSocialTokenPath, [this](const httplib::Request& request, httplib::Response& response) {
    Record(request);
    if (AnswerFromTable(request, response)) return;
    // The source is copied out and called without the mutex, so a slow one does not block other
    // requests and it may itself call this object.
    SocialTokenSource source;
    {
      std::lock_guard lock(mutex_);
      source = socialTokens_;
    }
    if (!source) {
      response.status = 404;
      return;
    }
    const auto [id, token] = source();
    nlohmann::json body = {{"id", id}, {"token", token}};
    response.set_content(body.dump(), "application/json");
  });
  InstallTunnelRoutes();
  auto other = [this](const httplib::Request& request, httplib::Response& response) {
    Record(request);
    if (AnswerFromTable(request, response)) return;
    response.status = 404;
  };
  // The library tries patterns in the order they were registered, so these catch-all routes must
  // come after every other route, or they would swallow its requests.
  server_->Get(".*", other);
  server_->Post(".*", other);
  server_->Delete(".*", other);
  // Room for an avatar picture; nothing else sends a body.
  server_->set_payload_max_length(8 * 1024 * 1024);
  // One request per connection: a client that keeps its connections open
  // would otherwise hold Stop up until its idle time-out.
  server_->set_keep_alive_max_count(1);
  // Address reuse only: with port sharing a second server on the same port
  // would start silently and take half the requests.
  server_->set_socket_options([](int sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
}

void MetaHttpServer::AttachTunnel(std::shared_ptr<HttpTunnelHub> hub) {
  std::lock_guard lock(mutex_);
  tunnel_ = std::move(hub);
}

// The tunnel's requests are neither recorded nor answered from the table:
// they are the game connection, not web traffic.
void MetaHttpServer::InstallTunnelRoutes() {
  namespace Tunnel = Realtime::Tunnel;
  using Reply = HttpTunnelHub::Reply;
  // Runs one tunnel request against the attached hub; 404 without one.
  auto serve = [this](httplib::Response& response, const std::function<Reply(HttpTunnelHub&)>& call) {
    // The hub is called without the mutex: a receive may be held for its whole wait, and recording
    // any other request would stall behind it. The shared pointer keeps the hub alive if another
    // is attached meanwhile.
    std::shared_ptr<HttpTunnelHub> hub;
    {
      std::lock_guard lock(mutex_);
      hub = tunnel_;
    }
    Reply reply = hub ? call(*hub) : Reply{404, "no tunnel here"};
    response.status = reply.status;
    // A 204 from a send or close goes out without content. A 200 gets its content type even when
    // empty, as when a receive's wait ran out with nothing to collect.
    if (!reply.body.empty() || reply.status == 200) {
      response.set_content(reply.body, reply.status == 200 ? "application/octet-stream" : "text/plain");
    }
  };
  const std::string prefix(Tunnel::kPrefix);
  // The hub's ids are lower-case hexadecimal, so they fit this pattern. A path with other
  // characters in the id falls through to the catch-all routes, where it is recorded like web
  // traffic.
  const std::string id = "([0-9a-z]+)";
  server_->Post(std::string(Tunnel::kOpenPath), [serve](const httplib::Request&, httplib::Response& response) {
    serve(response, [](HttpTunnelHub& hub) { return hub.Open(); });
  });
  server_->Post(prefix + id + std::string(Tunnel::kSendSuffix),
                [serve](const httplib::Request& request, httplib::Response& response) {
                  std::string tunnelId = request.matches[1];
                  serve(response, [&](HttpTunnelHub& hub) { return hub.Send(tunnelId, request.body); });
                });
  server_->Get(prefix + id + std::string(Tunnel::kReceiveSuffix),
               [serve](const httplib::Request& request, httplib::Response& response) {
                 std::string tunnelId = request.matches[1];
                 std::string text = request.get_param_value("wait");
                 long long wait = -1;
                 auto parsed = std::from_chars(text.data(), text.data() + text.size(), wait);
                 // The whole text must be one non-negative number: "1500" passes, while "",
                 // "12ms", "-5" and a value too large for long long are refused. No upper limit is
                 // needed here because the hub clamps the wait.
                 bool bad = text.empty() || parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() ||
                            wait < 0;
                 // The bad wait is judged inside the call so that the refusal reaches the hub's
                 // log, and so that a server without a hub still answers 404, not 400.
                 serve(response, [&](HttpTunnelHub& hub) {
                   if (bad) {
                     hub.Log("tunnel receive with a bad wait refused");
                     return Reply{400, "bad wait"};
                   }
                   return hub.Receive(tunnelId, std::chrono::milliseconds(wait));
                 });
               });
  server_->Delete(prefix + id, [serve](const httplib::Request& request, httplib::Response& response) {
    std::string tunnelId = request.matches[1];
    serve(response, [&](HttpTunnelHub& hub) { return hub.Close(tunnelId); });
  });
}

// Swaps the plain server for a TLS one, which is why it is refused while the listening thread
// exists. On failure server_ is left as it was, and the reason is written only if error is not
// null.
bool MetaHttpServer::EnableTls(const std::string& certificatePem, const std::string& keyPem, std::string* error) {
  auto fail = [error](const char* why) {
    if (error) *error = why;
    return false;
  };
  if (thread_.joinable()) return fail("the server is already running");
  // The memory BIO reads the PEM text in place, and the parsed certificate and key do not depend
  // on it, so each BIO can go right after its read. OpenSSL's free functions accept null, which
  // lets the failed cases share this path.
  BIO* certBio = BIO_new_mem_buf(certificatePem.data(), static_cast<int>(certificatePem.size()));
  X509* cert = certBio ? PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr) : nullptr;
  BIO_free(certBio);
  BIO* keyBio = BIO_new_mem_buf(keyPem.data(), static_cast<int>(keyPem.size()));
  EVP_PKEY* key = keyBio ? PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr) : nullptr;
  BIO_free(keyBio);
  std::unique_ptr<httplib::SSLServer> tls;
  if (cert != nullptr && key != nullptr) tls = std::make_unique<httplib::SSLServer>(cert, key);
  // The TLS context keeps its own references.
  X509_free(cert);
  EVP_PKEY_free(key);
  if (!tls || !tls->is_valid()) return fail("the certificate or key cannot be used");
  server_ = std::move(tls);
  InstallRoutes();
  return true;
}

// Port 0 lets the system pick a port. Binding happens before the thread starts, so a port in use
// is reported to the caller and port_ is known on return. If the server already runs, host and
// port are ignored and the answer is true.
bool MetaHttpServer::Start(const std::string& host, int port, std::string* error) {
  if (thread_.joinable()) return true;
  int bound = port == 0 ? server_->bind_to_any_port(host) : (server_->bind_to_port(host, port) ? port : -1);
  if (bound <= 0) {
    if (error) *error = "cannot listen on " + host + ":" + std::to_string(port);
    return false;
  }
  port_ = bound;
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // Stop only reaches a loop that runs; the wait is a few instructions long.
  while (!server_->is_running()) std::this_thread::yield();
  return true;
}

void MetaHttpServer::Stop() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so that a held request cannot miss the change between testing its
    // condition and going to sleep. Nothing sets it back, so later answers marked hold return at
    // once.
    stopping_ = true;
  }
  heldChanged_.notify_all();
  if (!thread_.joinable()) return;
  // Held receives must return before the server's threads can be joined;
  // the tunnels end with the port that carries them.
  std::shared_ptr<HttpTunnelHub> hub;
  {
    std::lock_guard lock(mutex_);
    hub = tunnel_;
  }
  // Called without the mutex, since the hub may wait up to five seconds here for its receives to
  // leave. Being permanent, it makes the hub answer 503 to later requests.
  if (hub) hub->EndAll(true);
  server_->stop();
  thread_.join();
}

void MetaHttpServer::SetMeta(::game::message::protobuf::web::PB_ServerMetaData meta) {
  std::string body = meta.SerializeAsString();
  std::lock_guard lock(mutex_);
  body_ = std::move(body);
}

// Returns a copy, so the caller can walk it while new requests arrive; Requests and Uploads do the
// same.
std::vector<MetaHttpServer::MetaQuery> MetaHttpServer::Queries() const {
  std::lock_guard lock(mutex_);
  return queries_;
}

// The key is the path without its query string and applies to every method. A second answer for a
// path replaces the first, and ClearAnswer brings the built-in handler back.
void MetaHttpServer::SetAnswer(const std::string& path, Answer answer) {
  std::lock_guard lock(mutex_);
  answers_[path] = std::move(answer);
}

void MetaHttpServer::ClearAnswer(const std::string& path) {
  std::lock_guard lock(mutex_);
  answers_.erase(path);
}

std::vector<MetaHttpServer::SeenRequest> MetaHttpServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::size_t MetaHttpServer::CountRequests(const std::string& path) const {
  std::lock_guard lock(mutex_);
  std::size_t count = 0;
  for (const SeenRequest& seen : requests_) count += seen.path == path ? 1 : 0;
  return count;
}

// True as soon as at least count requests are held at the same moment, false if the timeout passes
// first. Requests already released no longer count.
bool MetaHttpServer::WaitForHeld(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return heldChanged_.wait_for(lock, timeout, [&] { return held_ >= count; });
}

void MetaHttpServer::ReleaseHeld() {
  {
    std::lock_guard lock(mutex_);
    // A counter, not a flag, so one call frees just the requests held now. One held at 3 leaves
    // when this becomes 4; one arriving afterwards remembers 4 and waits for the next release.
    ++releases_;
  }
  heldChanged_.notify_all();
}

void MetaHttpServer::SetSessionId(std::string sessionId) {
  std::lock_guard lock(mutex_);
  sessionId_ = std::move(sessionId);
}

void MetaHttpServer::SetUploadAnswer(std::string body) {
  std::lock_guard lock(mutex_);
  uploadAnswer_ = std::move(body);
}

std::vector<MetaHttpServer::Upload> MetaHttpServer::Uploads() const {
  std::lock_guard lock(mutex_);
  return uploads_;
}

// Runs before any answer is chosen, so a request that is still held already shows in Requests and
// CountRequests.
void MetaHttpServer::Record(const httplib::Request& request) {
  SeenRequest seen{request.method,
                   request.path,
                   request.body,
                   request.get_header_value("Content-Type"),
                   request.get_header_value("Cookie"),
                   request.get_header_value("User-Agent")};
  std::lock_guard lock(mutex_);
  requests_.push_back(std::move(seen));
}

bool MetaHttpServer::AnswerFromTable(const httplib::Request& request, httplib::Response& response) {
  std::unique_lock lock(mutex_);
  auto found = answers_.find(request.path);
  if (found == answers_.end()) return false;
  // A copy, because the wait below gives up the mutex and SetAnswer or ClearAnswer may change or
  // remove the entry meanwhile. A held request thus gets the answer that was set when it arrived.
  const Answer answer = found->second;
  if (answer.hold) {
    const std::uint64_t released = releases_;
    ++held_;
    heldChanged_.notify_all();
    // Waiting frees the mutex for other requests but keeps one of the library's worker threads
    // busy. When Stop ends the wait, the answer is still filled in as usual.
    heldChanged_.wait(lock, [&] { return releases_ != released || stopping_; });
    --held_;
  }
  lock.unlock();
  response.status = answer.status;
  if (!answer.location.empty()) response.set_header("Location", answer.location);
  response.set_content(answer.body, answer.contentType.c_str());
  return true;
}

void MetaHttpServer::HandleUpload(const httplib::Request& request, httplib::Response& response) {
  std::string expected;
  {
    std::lock_guard lock(mutex_);
    expected = sessionId_;
  }
  const std::optional<std::string> session = CookieValue(request.get_header_value("Cookie"), "JSESSIONID");
  // With no session id set, every upload is refused, even one with an empty cookie. This comes
  // before the file check, so a request lacking both gets 401, not 400.
  if (expected.empty() || !session || *session != expected) {
    response.status = 401;
    response.set_content("Phiên đăng nhập không hợp lệ", "text/plain; charset=utf-8");
    return;
  }
  if (!request.has_file("file")) {
    response.status = 400;
    response.set_content("Không có ảnh", "text/plain; charset=utf-8");
    return;
  }
  const httplib::MultipartFormData file = request.get_file_value("file");
  std::string answer;
  {
    std::lock_guard lock(mutex_);
    // Only uploads that passed both checks are kept. The answer is read under the same lock, so it
    // is the one in force when the upload was stored.
    uploads_.push_back(Upload{file.filename, file.content_type, file.content});
    answer = uploadAnswer_;
  }
  response.set_content(answer, "text/plain; charset=utf-8");
}

}  // namespace Orvane::TestServer
