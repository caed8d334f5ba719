/*
 * Hands requests to an endpoint by calling their Start. A null request is dropped silently, and
 * the handler's two-argument form uses a temporary BaseHttp for that one call, so the endpoint it
 * was built with stays in place.
 */
#include "network/http/BaseHttp.h"

namespace Orvane::Core::Network::Http {

void BaseHttp::Request(std::shared_ptr<IHttpRequest> request) {
  if (request) request->Start(serverMode);
}

void BaseHttp::Request(std::shared_ptr<IHttpRequest> request, std::shared_ptr<const IServerMode> server) {
  if (request) request->Start(std::move(server));
}

HttpHandler::HttpHandler(std::shared_ptr<const IServerMode> server)
    : _http(std::make_shared<BaseHttp>(std::move(server))) {}

void HttpHandler::Request(std::shared_ptr<IHttpRequest> request) { _http->Request(std::move(request)); }

void HttpHandler::Request(std::shared_ptr<IHttpRequest> request, std::shared_ptr<const IServerMode> serverMode) {
  BaseHttp(serverMode).Request(std::move(request));
}

}  // namespace Orvane::Core::Network::Http
