#pragma once

// Test support for the application core: settings that record log lines,
// dialogs that record what was shown, a socket that records requests and
// delivers scripted events, and a harness that runs the whole client
// headless against the in-process test server (engine frames with a manual
// clock; the socket drained in the fixed tick).

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/app/AppServices.h"
#include "core/shell/AppSetting.h"
#include "engine/Engine.h"
#include "game/web.pb.h"
#include "network/socket/ISocket.h"
#include "platform/realtime/Timers.h"
#include "testserver/HallService.h"
#include "testserver/RealtimeServer.h"

namespace Orvane::Testing {

// The engine settings, with every log line recorded (and nothing printed).
class RecordingSettings : public Core::AppSetting::CurrentSetting {
 public:
  void ActionPrintLog(Utils::Loggers::ELogType type, std::string_view message) override;
  std::vector<std::string> Lines() const;
  bool Logged(const std::string& text) const;
  void ClearLines();

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// One view per kind, as the dialog framework keeps one view per class: a
// second show of a kind refills the view, and the earlier ticket stops
// showing.
class RecordingDialogs final : public Core::IAppDialogs {
 public:
  struct Shown {
    std::string kind;  // "message", "admin", "confirm", "gift", "announcement"
    std::string title;
    std::string content;
    Core::ButtonCallback callback;
    Core::DialogTicket ticket;
  };

  Core::DialogTicket ShowMessage(const std::string& title, const std::string& content) override;
  Core::DialogTicket ShowMessageAdmin(const std::string& title, const std::string& content,
                                      Core::ButtonCallback callback) override;
  Core::DialogTicket ShowConfirm(const std::string& title, const std::string& content,
                                 Core::ButtonCallback callback) override;
  void ShowDailyGift(std::shared_ptr<Core::Model::DataDailyGift> gift) override;
  void ShowAnnouncement(std::shared_ptr<Core::Model::DataAnnouncements> announcements) override;
  bool IsShowing(const Core::DialogTicket& ticket) const override;

  // Presses a button of the view of that kind (which closes it).
  void Press(const std::string& kind, std::optional<bool> answer);
  // Closes the view of that kind without an answer (the dimmed area).
  void Close(const std::string& kind);
  int Count(const std::string& kind) const;
  const Shown* Last(const std::string& kind) const;

  std::vector<Shown> shown;

 private:
  Core::DialogTicket Show(std::string kind, std::string title, std::string content, Core::ButtonCallback callback);
  std::map<std::string, std::size_t> open_;  // kind → index in shown
};

// A socket without a network: requests are recorded, events are delivered
// by the test (as the drain would deliver them).
class RecordingSocket final : public Core::Network::Socket::SocketAbstract {
 public:
  void InitSocket() override { SocketAbstract::InitSocket(); }
  void Connect() override { ++connects; }
  void Reconnect() override { ++connects; }
  void Disconnect() override {
    ++disconnects;
    connected = false;
  }
  bool IsConnected() const override { return connected; }
  void Request(const Core::Network::Socket::ISocketRequest& request) override;
  void Close() override {}

  void Deliver(const std::string& type, Realtime::KvObject params);
  void DeliverExtension(const std::string& cmd, Realtime::KvObject payload);

  // The extension requests' commands, in order ("login" and "logout" for the
  // other kinds).
  std::vector<std::string> Commands() const;

  std::vector<Realtime::Request> requests;
  bool connected = false;
  int connects = 0;
  int disconnects = 0;
};

template <class Message>
Realtime::KvBytes BytesOf(const Message& message) {
  std::string text;
  message.SerializeToString(&text);
  return Realtime::KvBytes(text.begin(), text.end());
}

// A folder under the test's output folder, emptied unless kept.
std::filesystem::path FreshFolder(const std::string& name, bool keep = false);

// The headless client against the in-process test server.
class AppHarness {
 public:
  explicit AppHarness(TestServer::HallSettings hall = TestServer::HallService::LocalPlay(),
                      std::string dataFolder = "app", bool keepData = false);
  ~AppHarness();
  AppHarness(const AppHarness&) = delete;
  AppHarness& operator=(const AppHarness&) = delete;

  // StartApplication through the shell, with the recorded progress.
  void Start();
  // One frame of 20 ms; the engine's fixed tick drains the socket.
  void Frame(double dt = 0.02);
  void Frames(int count, double dt = 0.02);
  // Frames until the predicate holds; between frames it waits (bounded) for
  // the client's next event or the cache's pending work, never a fixed time.
  bool RunUntil(const std::function<bool()>& predicate, int maxFrames = 3000);
  std::size_t RequestsOf(const std::string& cmd) const;
  std::optional<TestServer::RequestRecord> LastRequest(const std::string& cmd) const;

  EScene Scene() const;
  Realtime::Client* Client() const;

  Engine::Engine engine;
  std::shared_ptr<Realtime::ManualTimerSource> clock = std::make_shared<Realtime::ManualTimerSource>();
  std::unique_ptr<TestServer::RealtimeServer> server;
  std::unique_ptr<TestServer::HallService> hall;
  std::shared_ptr<RecordingSettings> settings = std::make_shared<RecordingSettings>();
  std::shared_ptr<RecordingDialogs> dialogs = std::make_shared<RecordingDialogs>();
  std::filesystem::path dataDir;
  // What the meta request answers; metaFails: a network failure instead.
  ::game::message::protobuf::web::PB_ServerMetaData meta;
  bool metaFails = false;
  int metaRequests = 0;
  std::vector<std::pair<float, std::string>> progress;
  Utils::ENetworkReachability reachability = Utils::ENetworkReachability::ReachableViaLocalAreaNetwork;
  std::vector<std::string> openedUrls;
  std::vector<std::string> engineScenesLoaded;
};

}  // namespace Orvane::Testing
