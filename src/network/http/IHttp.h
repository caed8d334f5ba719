#pragma once

// The small HTTP layer of the client: a request builds its address from a
// server endpoint, sends itself, collects the whole answer as bytes and
// hands the result to its caller on the main thread.
//
//   auto request = std::make_shared<SimpleHttpRequest>("/zq/meta?d=a");
//   request->SetOnResponse([](IHttpRequest&, IHttpResponse& response) { ... });
//   handler.Request(request);   // handler: an IHttp over the web endpoint

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Orvane::Core::Network::Http {

enum class HttpMethod : std::int32_t { Get = 0, Post = 1 };

// A server endpoint: a domain and a port, giving a base address and the
// full address of a path. The application's settings provide them.
class IServerMode {
 public:
  virtual ~IServerMode() = default;
  virtual std::string GetBaseUrl() const = 0;
  virtual std::int32_t Port() const = 0;
  virtual std::string Domain() const = 0;
  virtual std::string GetPath(const std::string& path) const = 0;
};

class IHttpResponse {
 public:
  virtual ~IHttpResponse() = default;
  // An HTTP status code, or the layer's own (400 failure, 408 time-out,
  // 503 body not sent).
  virtual std::int32_t State() const = 0;
  virtual void SetState(std::int32_t state) = 0;
  virtual const std::string& Error() const = 0;
  virtual void SetError(std::string error) = 0;
  virtual const std::string& Data() const = 0;
  virtual void SetData(std::string data) = 0;
  virtual const std::vector<std::uint8_t>& Bytes() const = 0;
  virtual void SetBytes(std::vector<std::uint8_t> bytes) = 0;
};

class IHttpRequest {
 public:
  using ProgressHandler = std::function<void(IHttpRequest& request, float progress)>;
  using ResponseHandler = std::function<void(IHttpRequest& request, IHttpResponse& response)>;

  virtual ~IHttpRequest() = default;
  // Sends the request to `server`. The answer reaches OnResponse once, on
  // the main thread, never inside Start.
  virtual void Start(std::shared_ptr<const IServerMode> server) = 0;
  // Seconds the request waits for its answer.
  virtual float TimeOut() const = 0;
  virtual void SetTimeOut(float seconds) = 0;
  virtual HttpMethod Method() const = 0;
  virtual void SetMethod(HttpMethod method) = 0;
  virtual const ProgressHandler& OnProgress() const = 0;
  virtual void SetOnProgress(ProgressHandler handler) = 0;
  virtual const ResponseHandler& OnResponse() const = 0;
  virtual void SetOnResponse(ResponseHandler handler) = 0;
};

class IHttp {
 public:
  virtual ~IHttp() = default;
  virtual void Request(std::shared_ptr<IHttpRequest> request) = 0;
  virtual void Request(std::shared_ptr<IHttpRequest> request, std::shared_ptr<const IServerMode> serverMode) = 0;
};

}  // namespace Orvane::Core::Network::Http
