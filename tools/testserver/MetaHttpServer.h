#pragma once

// The test server's web side: GET "/zq/meta" answers the start-up meta data
// as one serialised PB_ServerMetaData, and POST "/zq/account/upload-avatar"
// takes an avatar picture from a signed-in session (its "JSESSIONID"
// cookie). GET "/zq/social/token" gives the desktop social kit a social
// login, {"id": "...", "token": "..."} as JSON, from the token source (the
// hall's, which then accepts it); 404 without one. Tests can make any path answer what they need (pictures, error
// statuses, redirects, undecodable bodies), hold answers back until they
// release them, and serve over TLS. With a tunnel hub attached it also
// carries the game client's HTTP tunnel under "/zq/tunnel/" (see
// platform/realtime/TunnelWire.h); stopping the web server ends those
// tunnels for good. Everything else is 404.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/web.pb.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace Orvane::TestServer {

class HttpTunnelHub;

class MetaHttpServer {
 public:
  // The query keys of one meta request ("d" platform, "v" version, "i"
  // bundle id).
  struct MetaQuery {
    std::string platform;
    std::string version;
    std::string bundleId;
  };

  // What a path answers, for any method, in place of its route (the meta
  // and upload routes too) or of 404.
  struct Answer {
    int status = 200;
    std::string body;
    std::string contentType = "application/octet-stream";
    std::string location;  // sent as the Location header when not empty
    bool hold = false;     // answered only after ReleaseHeld() (or Stop)
  };

  // One request as the server saw it.
  struct SeenRequest {
    std::string method;
    std::string path;
    std::string body;
    std::string contentType;
    std::string cookie;
    std::string userAgent;
  };

  // One accepted avatar upload.
  struct Upload {
    std::string fileName;
    std::string contentType;
    std::string bytes;
  };

  static constexpr const char* kUploadPath = "/zq/account/upload-avatar";
  static constexpr const char* kSocialTokenPath = "/zq/social/token";

  // The social-network user id and its token for one social login.
  using SocialTokenSource = std::function<std::pair<std::string, std::string>()>;

  explicit MetaHttpServer(::game::message::protobuf::web::PB_ServerMetaData meta);
  ~MetaHttpServer();
  MetaHttpServer(const MetaHttpServer&) = delete;
  MetaHttpServer& operator=(const MetaHttpServer&) = delete;

  // Serves over TLS with this certificate and key (PEM). Call before Start;
  // false, with the reason, when they cannot be used.
  bool EnableTls(const std::string& certificatePem, const std::string& keyPem, std::string* error = nullptr);

  // Port 0: any free port. False, with the reason, when it cannot listen.
  bool Start(const std::string& host, int port, std::string* error = nullptr);
  // Releases held answers first.
  void Stop();
  int Port() const { return port_; }

  // Swaps what later requests are answered with.
  void SetMeta(::game::message::protobuf::web::PB_ServerMetaData meta);
  std::vector<MetaQuery> Queries() const;

  void SetAnswer(const std::string& path, Answer answer);
  void ClearAnswer(const std::string& path);

  // Every request so far, in arrival order.
  std::vector<SeenRequest> Requests() const;
  std::size_t CountRequests(const std::string& path) const;

  // Blocks until `count` requests are being held, or `timeout` has passed;
  // whether they are.
  bool WaitForHeld(std::size_t count, std::chrono::milliseconds timeout) const;
  // Lets every held request answer.
  void ReleaseHeld();

  // The session the upload route accepts (empty: none) and the text it
  // answers a good upload with.
  void SetSessionId(std::string sessionId);
  void SetUploadAnswer(std::string body);
  std::vector<Upload> Uploads() const;

  // Serves the HTTP tunnel's paths from this hub (a game server's
  // Tunnels()); null: they answer 404.
  void AttachTunnel(std::shared_ptr<HttpTunnelHub> hub);

  // Where "/zq/social/token" takes its answers; empty: it answers 404.
  void SetSocialTokenSource(SocialTokenSource source);

 private:
  void InstallRoutes();
  void InstallTunnelRoutes();
  // Answers from the table when the path has an answer there; false when
  // it has none.
  bool AnswerFromTable(const httplib::Request& request, httplib::Response& response);
  void Record(const httplib::Request& request);
  void HandleUpload(const httplib::Request& request, httplib::Response& response);

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  mutable std::condition_variable heldChanged_;
  std::string body_;
  std::vector<MetaQuery> queries_;
  std::map<std::string, Answer> answers_;
  std::vector<SeenRequest> requests_;
  std::size_t held_ = 0;
  std::uint64_t releases_ = 0;
  bool stopping_ = false;
  std::string sessionId_;
  std::string uploadAnswer_ = "avatar/uploaded.png";
  std::vector<Upload> uploads_;
  SocialTokenSource socialTokens_;
  std::shared_ptr<HttpTunnelHub> tunnel_;
};

}  // namespace Orvane::TestServer
