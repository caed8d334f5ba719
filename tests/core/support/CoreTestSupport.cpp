/*
 * Holds the recording doubles and the harness that run the whole client without a window. The
 * doubles keep what the client logged, showed or requested, and let a test feed answers back.
 * AppHarness starts a server on the loopback network, points the application's global
 * configuration and services at itself, and then moves time in frames, each running the engine and
 * advancing a manual clock shared with the server. RunUntil joins this stepped time to the real
 * threads by waiting briefly between frames. The application state is global, so only one harness
 * can exist at a time.
 */
#include "support/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "core/app/AppConfig.h"
#include "core/app/AppGlobal.h"
#include "core/app/OrvaneMain.h"
#include "core/flow/SceneHandler.h"
#include "core/shell/AppScenes.h"
#include "core/shell/OrvaneApp.h"
#include "foundation/engine/EngineMainThread.h"
#include "foundation/storage/CacheHandler.h"
#include "foundation/threading/ThreadHandler.h"
#include "network/model/MetaRecords.h"
#include "network/protocol/ProtoUtility.h"
#include "network/socket/RealtimeSocket.h"
#include "network/socket/SocketHandler.h"

namespace Orvane::Testing {

using namespace std::chrono_literals;

// ---- settings ------------------------------------------------------------------

void RecordingSettings::ActionPrintLog(Utils::Loggers::ELogType, std::string_view message) {
  std::lock_guard lock(mutex_);
  lines_.emplace_back(message);
}

// Returns a copy made under the lock, so the caller can walk it while other threads keep logging.
std::vector<std::string> RecordingSettings::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

// Searches the copy from Lines() and takes no lock of its own; the mutex is not recursive, so
// locking here as well would deadlock. The text may match any part of a line.
bool RecordingSettings::Logged(const std::string& text) const {
  for (const auto& line : Lines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

void RecordingSettings::ClearLines() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

// ---- dialogs ---------------------------------------------------------------------

Core::DialogTicket RecordingDialogs::Show(std::string kind, std::string title, std::string content,
                                          Core::ButtonCallback callback) {
  // A new shared object for each show, so the tickets of two shows differ even when their kind and
  // texts are equal.
  auto ticket = std::make_shared<int>(static_cast<int>(shown.size()));
  // The size before the push is the index of the record about to be added. This line has to come
  // first because kind is moved away below. An open view of the same kind is replaced here, which
  // is what makes its older ticket stop showing while its record stays in shown.
  open_[kind] = shown.size();
  shown.push_back({std::move(kind), std::move(title), std::move(content), std::move(callback), ticket});
  return ticket;
}

Core::DialogTicket RecordingDialogs::ShowMessage(const std::string& title, const std::string& content) {
  return Show("message", title, content, nullptr);
}
Core::DialogTicket RecordingDialogs::ShowMessageAdmin(const std::string& title, const std::string& content,
                                                      Core::ButtonCallback callback) {
  return Show("admin", title, content, std::move(callback));
}
Core::DialogTicket RecordingDialogs::ShowConfirm(const std::string& title, const std::string& content,
                                                 Core::ButtonCallback callback) {
  return Show("confirm", title, content, std::move(callback));
}
void RecordingDialogs::ShowDailyGift(std::shared_ptr<Core::Model::DataDailyGift>) { Show("gift", "", "", nullptr); }
void RecordingDialogs::ShowAnnouncement(std::shared_ptr<Core::Model::DataAnnouncements>) {
  Show("announcement", "", "", nullptr);
}

// Looks only at open views, so a ticket is not showing once its view was pressed, closed or
// refilled.
bool RecordingDialogs::IsShowing(const Core::DialogTicket& ticket) const {
  for (const auto& [kind, index] : open_)
    if (shown[index].ticket == ticket) return true;
  return false;
}

void RecordingDialogs::Press(const std::string& kind, std::optional<bool> answer) {
  auto it = open_.find(kind);
  if (it == open_.end()) return;
  // The callback is copied out and the view closed before the call, because the callback may show
  // another dialog. That could reallocate shown and leave a reference dangling, and erasing
  // afterwards would close the new view of the same kind.
  Core::ButtonCallback callback = shown[it->second].callback;
  open_.erase(it);
  if (callback) callback(answer);
}

// Drops only the open mark. The callback does not run, and the record remains for Count and Last.
void RecordingDialogs::Close(const std::string& kind) { open_.erase(kind); }

// Counts every show of the kind so far, including views that have since been closed.
int RecordingDialogs::Count(const std::string& kind) const {
  int n = 0;
  for (const auto& s : shown) n += s.kind == kind ? 1 : 0;
  return n;
}

// Searches from the newest record back. The pointer refers into shown, so it is valid only until
// the next dialog is shown; null means the kind was never shown.
const RecordingDialogs::Shown* RecordingDialogs::Last(const std::string& kind) const {
  for (auto it = shown.rbegin(); it != shown.rend(); ++it)
    if (it->kind == kind) return &*it;
  return nullptr;
}

// ---- socket ----------------------------------------------------------------------

void RecordingSocket::Request(const Core::Network::Socket::ISocketRequest& request) {
  // Only a ServerRequest carries something to record; a request of another class is passed over
  // silently.
  if (const auto* server = dynamic_cast<const Core::Network::Socket::ServerRequest*>(&request))
    requests.push_back(server->Resquest());
}

void RecordingSocket::Deliver(const std::string& type, Realtime::KvObject params) {
  Core::Network::Socket::ServerResponse response(Realtime::Event{type, std::move(params)});
  DispatchResponse(response.Type(), response);
}

// Wraps the payload the way an extension answer is laid out: the event's own parameters hold the
// command as text under "cmd" and the payload as a nested object under "params".
void RecordingSocket::DeliverExtension(const std::string& cmd, Realtime::KvObject payload) {
  Realtime::KvObject params;
  params.PutText("cmd", cmd).PutObject("params", std::move(payload));
  Deliver("extensionResponse", std::move(params));
}

std::vector<std::string> RecordingSocket::Commands() const {
  std::vector<std::string> out;
  for (const auto& request : requests) {
    if (const auto* ext = std::get_if<Realtime::ExtensionRequest>(&request)) {
      out.push_back(ext->cmd);
    } else if (std::holds_alternative<Realtime::LoginRequest>(request)) {
      out.push_back("login");
    } else {
      out.push_back("logout");
    }
  }
  return out;
}

// The running test's suite and name become part of the folder, so tests do not share data: "app"
// in test Foo.Bar gives core-data/app-Foo-Bar. Outside a running test only the given name is used.
std::filesystem::path FreshFolder(const std::string& name, bool keep) {
  const char* root = std::getenv("ORVANE_TEST_OUTPUT");
  std::filesystem::path base = root != nullptr ? std::filesystem::path(root) : std::filesystem::temp_directory_path();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string leaf = name;
  if (info != nullptr) leaf += std::string("-") + info->test_suite_name() + "-" + info->name();
  std::filesystem::path dir = base / "core-data" / leaf;
  std::error_code error;
  // Keeping the folder lets a second harness in the same test start on the data of the first. The
  // error-code overloads stop these calls from throwing.
  if (!keep) std::filesystem::remove_all(dir, error);
  std::filesystem::create_directories(dir, error);
  return dir;
}

// ---- the harness ------------------------------------------------------------------

namespace {

// Copies only the parts present in the wire message, so an absent part stays unset in the record
// and the client sees it as missing, not as empty.
std::shared_ptr<Core::Model::DataMetaInfo> MetaRecord(const ::game::message::protobuf::web::PB_ServerMetaData& wire) {
  auto meta = std::make_shared<Core::Model::DataMetaInfo>();
  if (wire.has_server()) {
    const auto ip = Utils::ProtoUtility::IntToBytes(wire.server().ip());
    meta->server = std::make_shared<Core::Model::DataServerInfo>(
        wire.server().id(), wire.server().name(), std::vector<std::uint8_t>(ip.begin(), ip.end()), std::nullopt,
        wire.server().port());
  }
  if (wire.has_mainternancemessage()) meta->mainternanceMessage = wire.mainternancemessage();
  if (wire.has_versionupdate()) {
    const auto& v = wire.versionupdate();
    meta->versionUpdate = std::make_shared<Core::Model::DataVersionUpdate>(v.versionstring(), v.versionupdatemessage(),
                                                                           v.updateurl(), v.forceupdate());
  }
  if (wire.has_supportinfo())
    meta->supportInfo = std::make_shared<Core::Model::DataSupportInfo>(wire.supportinfo().phone(),
                                                                       wire.supportinfo().fbsupport());
  return meta;
}

}  // namespace

AppHarness::AppHarness(TestServer::HallSettings hall, std::string dataFolder, bool keepData) {
  // Global state left by an earlier test is cleared before anything is set up. The main-thread
  // dispatch then goes to this engine, and the data path is set before the application can open
  // files there.
  Core::ResetApplicationState();
  Utils::Threading::InstallEngineMainThread(engine);
  dataDir = FreshFolder(dataFolder, keepData);
  Core::AppSetting::persistentDataPath = dataDir;

  // A frame moves the shared manual clock 20 ms without waiting for the
  // loopback network, so a ping's answer may come seconds of that clock
  // late. The link's liveness has its own suites (tests/platform/realtime);
  // here both sides leave it out.
  TestServer::ServerSettings serverSettings;
  serverSettings.timers = clock;
  serverSettings.log = [](const std::string&) {};
  serverSettings.pingAfter = Realtime::Milliseconds{0};
  serverSettings.linkTimeout = Realtime::Milliseconds{0};
  server = std::make_unique<TestServer::RealtimeServer>(serverSettings);
  // The constructor's parameter hides the member of the same name, hence this->. The service is
  // attached before the server starts, so no client can connect to a server without it.
  this->hall = std::make_unique<TestServer::HallService>(*server, std::move(hall));
  std::string error;
  if (!server->Start(&error)) ADD_FAILURE() << error;

  Core::AppConfig config;
  config.socketUrls = {"127.0.0.1"};
  config.socketPorts = {server->Port()};
  config.socketTls = {false};
  config.httpUrls = {"http://127.0.0.1"};
  config.httpPorts = {8080};
  config.bundleId = "com.orvane.test";
  Core::AppConfig::Set(config);

  auto* server127 = meta.mutable_server();
  server127->set_id(1);
  server127->set_name("local");
  server127->set_ip(0x7f000001);
  server127->set_port(server->Port());

  // Clients get the same clock object as the server, so one Advance moves the timers of both
  // sides. The factory holds its own shared pointer to it.
  settings->SetClientFactory([clock = clock] {
    Realtime::ClientOptions options;
    options.timers = clock;
    options.pingAfter = Realtime::Milliseconds{0};
    options.linkTimeout = Realtime::Milliseconds{0};
    return std::make_unique<Realtime::Client>(options);
  });

  Core::AppServices::SetDialogs(dialogs);
  Core::AppPlatform platform;
  // Reads the harness's field at each call, so a test can change reachability while the client is
  // running.
  platform.reachability = [this] { return reachability; };
  platform.openUrl = [this](const std::string& url) {
    openedUrls.push_back(url);
    return true;
  };
  Core::AppServices::SetPlatform(platform);
  Core::AppServices::SetMetaRequest([this](Core::AppServices::MetaCallback callback) {
    ++metaRequests;
    // The failure flag and the record are fixed when the request is made. Changing metaFails or
    // meta afterwards affects the next request, not one already queued.
    const bool fail = metaFails;
    auto record = MetaRecord(meta);
    // Answers arrive on the main thread, a turn later.
    Utils::ThreadHandler::QueueOnMainThread([fail, record, callback] {
      if (fail) {
        callback(false, "network unreachable");
        return;
      }
      // The metadata is stored before the callback runs, so the callback can already read it.
      AppGlobal::SetMetadata(record);
      callback(true, "");
    });
  });
  engine.Scenes().onSceneLoaded.Add([this](const std::string& name) { engineScenesLoaded.push_back(name); });
  // The scenes are registered with empty builders: loading one succeeds and is reported, but puts
  // no nodes into it.
  for (EScene scene : {EScene::LoginScene, EScene::WorldGameScene, EScene::LobbyScene, EScene::GameplayScene})
    engine.Scenes().Register(EngineSceneName(scene), [](Engine::SceneContext&) {});
}

AppHarness::~AppHarness() {
  // The application is reset first, while the engine, its main-thread dispatch and the server
  // still exist. The services hold functions that capture this harness, so nothing of the
  // application should run on after it.
  Core::ResetApplicationState();
  Core::AppConfig::Set(Core::AppConfig());
  Utils::Threading::ResetEngineMainThread();
  if (server) server->Stop();
}

void AppHarness::Start() {
  Core::OrvaneApp::Instance().StartApplication(
      [this](float value, const std::string& text) { progress.emplace_back(value, text); }, settings);
}

void AppHarness::Frame(double dt) {
  engine.Frame(dt);
  clock->Advance(std::chrono::milliseconds(static_cast<int>(dt * 1000)));
}

void AppHarness::Frames(int count, double dt) {
  for (int i = 0; i < count; ++i) Frame(dt);
}

// Null when there is no socket or it is of another class, such as a recording one. The pointer is
// not owned, so fetch it again after frames that may replace the socket.
Realtime::Client* AppHarness::Client() const {
  auto socket = std::dynamic_pointer_cast<Core::Network::Socket::RealtimeSocket>(
      Core::Network::Socket::SocketHandler::Instance().GetSocket());
  return socket ? socket->Client() : nullptr;
}

// Runs a frame before the first check, so at least one frame passes even when the predicate
// already holds. The default of 3000 frames is 60 s on the manual clock.
bool AppHarness::RunUntil(const std::function<bool()>& predicate, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    Frame();
    if (predicate()) return true;
    if (Utils::CacheHandler::HasInstance()) Utils::CacheHandler::Instance().WaitForPendingWork(5s);
    // Waits only when no event is queued, for at most 50 ms of real time; with events waiting, the
    // next frame can drain them at once.
    if (Realtime::Client* client = Client(); client != nullptr && client->QueuedEvents() == 0)
      client->WaitForEvents(1, 50ms);
  }
  // One last check, since the waits after the final frame may have changed the outcome.
  return predicate();
}

namespace {
// "login", "logout", or the extension request's command.
std::string NameOf(const TestServer::RequestRecord& record) {
  switch (record.kind) {
    case TestServer::RequestRecord::Kind::Login: return "login";
    case TestServer::RequestRecord::Kind::Logout: return "logout";
    case TestServer::RequestRecord::Kind::Extension: break;
  }
  return record.cmd;
}
}  // namespace

// Matches the names NameOf gives, so "login" and "logout" can be counted like any extension
// command.
std::size_t AppHarness::RequestsOf(const std::string& cmd) const {
  std::size_t n = 0;
  for (const auto& record : server->Requests()) {
    n += NameOf(record) == cmd ? 1 : 0;
  }
  return n;
}

std::optional<TestServer::RequestRecord> AppHarness::LastRequest(const std::string& cmd) const {
  std::optional<TestServer::RequestRecord> last;
  for (const auto& record : server->Requests()) {
    // Later matches overwrite earlier ones. The result is a copy, or empty when the server saw no
    // such request.
    if (NameOf(record) == cmd) last = record;
  }
  return last;
}

EScene AppHarness::Scene() const {
  const auto* current = Core::Flow::SceneHandler::Instance().Current();
  return current != nullptr ? current->SceneType() : EScene::None;
}

}  // namespace Orvane::Testing
