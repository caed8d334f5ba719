#include "testserver/MetaHttpServer.h"

#include <httplib.h>

namespace Orvane::TestServer {

MetaHttpServer::MetaHttpServer(::game::message::protobuf::web::PB_ServerMetaData meta)
    : server_(std::make_unique<httplib::Server>()) {
  SetMeta(std::move(meta));
  server_->Get("/zq/meta", [this](const httplib::Request& request, httplib::Response& response) {
    std::string body;
    {
      std::lock_guard lock(mutex_);
      queries_.push_back(MetaQuery{request.get_param_value("d"), request.get_param_value("v"),
                                   request.get_param_value("i")});
      body = body_;
    }
    response.set_content(body, "application/x-protobuf");
  });
  // The only route is a GET without a body; nothing larger is ever needed.
  server_->set_payload_max_length(64 * 1024);
  // Address reuse only: with port sharing a second server on the same port
  // would start silently and take half the requests.
  server_->set_socket_options([](int sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
}

MetaHttpServer::~MetaHttpServer() { Stop(); }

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
  if (!thread_.joinable()) return;
  server_->stop();
  thread_.join();
}

void MetaHttpServer::SetMeta(::game::message::protobuf::web::PB_ServerMetaData meta) {
  std::string body = meta.SerializeAsString();
  std::lock_guard lock(mutex_);
  body_ = std::move(body);
}

std::vector<MetaHttpServer::MetaQuery> MetaHttpServer::Queries() const {
  std::lock_guard lock(mutex_);
  return queries_;
}

}  // namespace Orvane::TestServer
