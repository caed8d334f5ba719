#pragma once

// A web context and services wired to the test web server: the requests
// run on a real libcurl transport, time-outs on a manual clock, answers on
// a main-thread queue the test drains.

#include <memory>
#include <string>

#include "network/http/BaseHttp.h"
#include "network/http/HttpServices.h"
#include "network/http/WebContext.h"
#include "platform/http/CurlTransport.h"
#include "support/http/HttpTestSupport.h"

namespace Orvane::Core::Network::Http::Testing {

using namespace Orvane::Testing;

class TestWebContext final : public IWebContext {
 public:
  std::shared_ptr<IHttp> WWWHandler() override { return handler; }
  std::shared_ptr<const Model::DataClientDetails> ClientDetails() override { return details; }
  void SetMetadata(std::shared_ptr<Model::DataMetaInfo> value) override {
    metadata = std::move(value);
    ++metadataWrites;
  }
  std::string HttpUrl() override { return httpUrl; }
  std::string SessionId() override { return sessionId; }

  std::shared_ptr<IHttp> handler;
  std::shared_ptr<Model::DataClientDetails> details = std::make_shared<Model::DataClientDetails>();
  std::shared_ptr<Model::DataMetaInfo> metadata;
  int metadataWrites = 0;
  std::string httpUrl;
  std::string sessionId;
};

class WebCallsTest : public ::testing::Test {
 protected:
  WebCallsTest() {
    services->transport = transport;
    services->timeouts = clock;
    services->queueOnMainThread = main.Queue();
    HttpServices::Install(services);
    context->handler = std::make_shared<HttpHandler>(std::make_shared<LocalServerMode>(server.Port()));
    context->httpUrl = "http://127.0.0.1:" + std::to_string(server.Port());
    WebContext::Install(context);
  }
  ~WebCallsTest() override {
    WebContext::Install(nullptr);
    HttpServices::Install(nullptr);
    transport->WaitForIdle(kPatience);
  }

  // Declared first: the queue outlives everything that may still queue.
  MainQueue main;
  LocalWebServer server;
  std::shared_ptr<Platform::Http::CurlTransport> transport = std::make_shared<Platform::Http::CurlTransport>();
  std::shared_ptr<Platform::Http::ManualTimeoutScheduler> clock =
      std::make_shared<Platform::Http::ManualTimeoutScheduler>();
  std::shared_ptr<HttpServices> services = std::make_shared<HttpServices>();
  std::shared_ptr<TestWebContext> context = std::make_shared<TestWebContext>();
};

}  // namespace Orvane::Core::Network::Http::Testing
