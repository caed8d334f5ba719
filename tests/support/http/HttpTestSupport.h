#pragma once

// Fixtures for the HTTP tests: a main-thread queue drained by hand, a
// transport whose transfers finish when the test says, a test web server
// on 127.0.0.1, and small picture bytes.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/threading/GameClock.h"
#include "foundation/threading/MainThreadRunner.h"
#include "network/http/IHttp.h"
#include "platform/http/Transfer.h"
#include "testserver/MetaHttpServer.h"

namespace Orvane::Testing {

using namespace std::chrono_literals;

// Generous: only a broken build ever waits this long.
inline constexpr std::chrono::milliseconds kPatience{10'000};

// The test's main thread: a MainThreadRunner on a manual game clock. Any
// thread may queue; the test drains on its own thread, waking when work
// arrives instead of sleeping.
class MainQueue {
 public:
  MainQueue();

  // What the code under test queues with.
  std::function<void(std::function<void()>)> Queue() const;
  // Runs what is queued now.
  void RunPending();
  // Drains until `done` holds or the patience runs out; whether it holds.
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds patience = kPatience);
  // How many actions were queued so far.
  std::size_t QueuedCount() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// A transport that records what it is asked and finishes a transfer only
// when the test completes it.
class FakeTransport final : public Platform::Http::IHttpTransport {
 public:
  struct Transfer final : Platform::Http::ITransfer {
    void Abort() override { ++aborts; }
    int aborts = 0;
  };
  struct Started {
    Platform::Http::TransferRequest request;
    Completion done;
    std::shared_ptr<Transfer> transfer;
  };

  std::shared_ptr<Platform::Http::ITransfer> Start(Platform::Http::TransferRequest request, Completion done) override;
  // Calls the completion of the i-th transfer (once; later calls do nothing).
  void Complete(std::size_t index, Platform::Http::TransferResult result);

  std::vector<Started> started;
};

Platform::Http::TransferResult Answered(long status, std::string body = {});
Platform::Http::TransferResult Ended(Platform::Http::TransferOutcome outcome, std::string error, bool requestSent = true);

// An endpoint "http://127.0.0.1:<port>" whose paths follow the base
// directly, like the settings' web endpoint.
class LocalServerMode final : public Core::Network::Http::IServerMode {
 public:
  explicit LocalServerMode(int port, std::string domain = "http://127.0.0.1") : port_(port), domain_(std::move(domain)) {}
  std::string GetBaseUrl() const override { return domain_ + ":" + std::to_string(port_); }
  std::int32_t Port() const override { return port_; }
  std::string Domain() const override { return domain_; }
  std::string GetPath(const std::string& path) const override { return GetBaseUrl() + path; }

 private:
  int port_;
  std::string domain_;
};

// The test web server, started on an ephemeral port of 127.0.0.1.
class LocalWebServer {
 public:
  explicit LocalWebServer(::game::message::protobuf::web::PB_ServerMetaData meta = {});
  ~LocalWebServer();
  TestServer::MetaHttpServer& operator*() { return server_; }
  TestServer::MetaHttpServer* operator->() { return &server_; }
  int Port() const { return server_.Port(); }
  // "http://127.0.0.1:<port><path>"
  std::string Url(const std::string& path) const;

 private:
  TestServer::MetaHttpServer server_;
};

using WebAnswer = TestServer::MetaHttpServer::Answer;
WebAnswer Reply(int status, std::string body, std::string contentType = "application/octet-stream");
WebAnswer Redirect(std::string location, int status = 302);
// The same answer, given only once the test releases it.
WebAnswer Held(WebAnswer answer);

// The first bytes of a PNG file of the given size: enough for a picture
// decoder that reads the header only (the headless engine's).
std::vector<std::uint8_t> PngHeader(std::uint32_t width, std::uint32_t height);
std::string AsText(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> AsBytes(const std::string& text);

// A fresh directory for one test, under the test's output folder.
std::string FreshDirectory(const std::string& group);

}  // namespace Orvane::Testing
