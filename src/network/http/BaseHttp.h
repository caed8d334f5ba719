#pragma once

#include <memory>

#include "network/http/IHttp.h"

namespace Orvane::Core::Network::Http {

// Starts requests on an endpoint: its own, or the one given with the call.
class BaseHttp : public IHttp {
 public:
  explicit BaseHttp(std::shared_ptr<const IServerMode> server) : serverMode(std::move(server)) {}

  void Request(std::shared_ptr<IHttpRequest> request) override;
  void Request(std::shared_ptr<IHttpRequest> request, std::shared_ptr<const IServerMode> serverMode) override;

  std::shared_ptr<const IServerMode> serverMode;
};

// The handler the application keeps for its web server (OrvaneMain's
// WWWHandler): built once over the settings' HTTP endpoint.
class HttpHandler : public IHttp {
 public:
  explicit HttpHandler(std::shared_ptr<const IServerMode> server);

  void Request(std::shared_ptr<IHttpRequest> request) override;
  // Goes through a new BaseHttp over `serverMode`.
  void Request(std::shared_ptr<IHttpRequest> request, std::shared_ptr<const IServerMode> serverMode) override;

 private:
  std::shared_ptr<IHttp> _http;
};

}  // namespace Orvane::Core::Network::Http
