#pragma once

// The test server's web side: GET "/zq/meta" answers the start-up meta data
// as one serialised PB_ServerMetaData. Everything else is 404.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/web.pb.h"

namespace httplib {
class Server;
}

namespace Orvane::TestServer {

class MetaHttpServer {
 public:
  // The query keys of one meta request ("d" platform, "v" version, "i"
  // bundle id).
  struct MetaQuery {
    std::string platform;
    std::string version;
    std::string bundleId;
  };

  explicit MetaHttpServer(::game::message::protobuf::web::PB_ServerMetaData meta);
  ~MetaHttpServer();
  MetaHttpServer(const MetaHttpServer&) = delete;
  MetaHttpServer& operator=(const MetaHttpServer&) = delete;

  // Port 0: any free port. False, with the reason, when it cannot listen.
  bool Start(const std::string& host, int port, std::string* error = nullptr);
  void Stop();
  int Port() const { return port_; }

  // Swaps what later requests are answered with.
  void SetMeta(::game::message::protobuf::web::PB_ServerMetaData meta);
  std::vector<MetaQuery> Queries() const;

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::string body_;
  std::vector<MetaQuery> queries_;
};

}  // namespace Orvane::TestServer
