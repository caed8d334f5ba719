/*
 * Builds a complete client inside the test process, connects it to a game server and a web server
 * on the loopback address, and steps it frame by frame. The constructor starts both servers before
 * it composes the client, because the configuration needs their ports; Start then launches the
 * application. Presses and typing are injected as input and take effect in a Frame, while RunUntil
 * alternates frames with bounded waits for real network and cache work. Application state,
 * configuration, preferences and the main thread are process-wide, so only one client may live at
 * a time.
 */
#include "support/e2e/E2eClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "app/DesktopClient.h"
#include "core/app/AppConfig.h"
#include "core/shell/AppScenes.h"
#include "core/app/AppServices.h"
#include "core/shell/AppSetting.h"
#include "core/shell/CoreUiBridge.h"
#include "core/shell/OrvaneApp.h"
#include "core/app/WebBridge.h"
#include "core/flow/SceneHandler.h"
#include "engine/Preferences.h"
#include "engine/controls/InputField.h"
#include "engine/controls/Text.h"
#include "engine/sdl/FontLocator.h"
#include "engine/sdl/GeneratedArt.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/SdlRuntime.h"
#include "engine/sdl/SdlTextMeasurer.h"
#include "engine/sdl/SdlTexture.h"
#include "engine/sdl/TextRenderer.h"
#include "foundation/engine/EngineMainThread.h"
#include "foundation/storage/CacheHandler.h"
#include "network/socket/RealtimeSocket.h"
#include "network/socket/SocketHandler.h"
#include "platform/http/CurlTransport.h"
#include "screens/hall/HallConfig.h"
#include "table/view/GameplayTable.h"
#include "game/zone.pb.h"
#include "testserver/Scenario.h"

namespace Orvane::Testing {

using namespace std::chrono_literals;

// An empty ORVANE_TEST_OUTPUT counts as unset and falls back to the system's temporary folder.
// Nothing is created here; the path is only put together.
std::filesystem::path E2eOutputPath(const std::string& name) {
  const char* dir = std::getenv("ORVANE_TEST_OUTPUT");
  const std::filesystem::path base =
      dir != nullptr && *dir != '\0' ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
  return base / name;
}

Realtime::KvObject ErrorReply(const std::string& message, int code) {
  ::game::message::protobuf::zone::PB_Error error;
  error.set_errormessage(message);
  error.set_errorcode(code);
  Realtime::KvObject params;
  params.PutByteArray("m", BytesOf(error));
  return params;
}

// The SDL runtime, fonts and painted art, made once per test program.
struct E2eClient::Drawing {
  static Engine::Sdl::SdlRuntime& Runtime() {
    static std::unique_ptr<Engine::Sdl::SdlRuntime> runtime = [] {
      // Has to come before the runtime is made, because SDL chooses its drivers when it
      // initializes.
      Engine::Sdl::SdlRuntime::PreferHeadlessDrivers();
      return std::make_unique<Engine::Sdl::SdlRuntime>(Engine::Sdl::SdlRuntime::Options{.video = true, .audio = false});
    }();
    return *runtime;
  }
  // One renderer serves the screen, the text measurer and the painted art, so measured text agrees
  // with drawn text.
  static std::shared_ptr<Engine::Sdl::TextRenderer> Text() {
    static auto text = std::make_shared<Engine::Sdl::TextRenderer>(Engine::Sdl::FontLocator::FindDejaVuSans());
    return text;
  }
  static const Engine::Sdl::ArtSet& Art() {
    static const Engine::Sdl::ArtSet art = Engine::Sdl::GeneratedArt::Build(*Text());
    return art;
  }

  // The comma operator runs Runtime() first and passes on only Text(), so SDL is up before the
  // font renderer and the screen are made.
  Drawing() : screen(1280, 720, (Runtime(), Text())) {}
  Engine::Sdl::OffscreenRenderer screen;
};

namespace {

// Walks depth first, a node before its children. An inactive node hides its whole subtree, while a
// node being destroyed is skipped but its children are still searched. With firstOnly, out must
// come in empty, because anything already in it would end the search after the first child.
void CollectNamed(Engine::Node& node, std::string_view name, std::vector<Engine::Node*>& out, bool firstOnly) {
  if (!node.ActiveInHierarchy()) return;
  if (node.Name() == name && !node.IsDestroying()) {
    out.push_back(&node);
    if (firstOnly) return;
  }
  for (const auto& child : node.Children()) {
    CollectNamed(*child, name, out, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

}  // namespace

E2eClient::E2eClient(E2eOptions givenOptions) : options(std::move(givenOptions)) {
  // Clears what an earlier client in the same process may have left, before anything new is
  // registered.
  Core::ResetApplicationState();
  Screens::ResetHallScreens();
  Utils::Threading::InstallEngineMainThread(engine);
  // Settings and preferences share this folder, so with keepData a second client starts from what
  // the first one saved.
  dataDir = FreshFolder(options.dataFolder, options.keepData);
  Core::AppSetting::persistentDataPath = dataDir;
  preferences_ = std::make_unique<Engine::Preferences>(dataDir);
  // Shares a plain pointer to an object this client owns, so the destructor has to take it back.
  Engine::Preferences::SetShared(preferences_.get());

  if (options.render) {
    EXPECT_TRUE(Drawing::Runtime().Ok());
    drawing_ = std::make_unique<Drawing>();
    Engine::Sdl::RegisterAtlases(engine.Atlases(), Drawing::Art());
    engine.SetTextMeasurer(std::make_shared<Engine::Sdl::SdlTextMeasurer>(Drawing::Text()));
    if (drawing_->screen.Ok()) engine.SetRenderBackend(&drawing_->screen.Backend());
  }

  // The local hall: the game server and the web server, on free ports.
  // A frame moves the shared manual clock without waiting for the loopback
  // network, so a ping's answer may come seconds of that clock late: the
  // link's liveness (tested on its own) is left out on both sides.
  TestServer::ServerSettings serverSettings;
  serverSettings.timers = clock;
  serverSettings.log = [](const std::string&) {};
  serverSettings.pingAfter = Realtime::Milliseconds{0};
  serverSettings.linkTimeout = Realtime::Milliseconds{0};
  server = std::make_unique<TestServer::RealtimeServer>(serverSettings);
  // The hall works on the server by reference: it is made after the server, and as the later
  // member it is destroyed before it.
  hall = std::make_unique<TestServer::HallService>(*server, options.hall);
  std::string error;
  // ADD_FAILURE instead of an ASSERT, because gtest's fatal assertions return from the function
  // and cannot be used in a constructor.
  if (!server->Start(&error)) ADD_FAILURE() << error;
  // Made only after the game server has started, since the meta data carries the port that server
  // received.
  web = std::make_unique<TestServer::MetaHttpServer>(TestServer::MetaFor(TestServer::Scenario{}, server->Port()));
  // The desktop social kit's token, as the local server issues it.
  web->SetSocialTokenSource([hall = hall.get()] {
    // The lambda holds a plain pointer to the hall; web is declared after hall, so it is destroyed
    // first.
    TestServer::SocialToken issued = hall->IssueSocialToken();
    return std::make_pair(issued.id, issued.token);
  });
  // Port 0 lets the system pick a free one, so web->Port() is read for the configuration only
  // after this call.
  if (!web->Start("127.0.0.1", 0, &error)) ADD_FAILURE() << error;

  Core::AppConfig config;
  config.socketUrls = {"127.0.0.1"};
  config.socketPorts = {server->Port()};
  config.socketTls = {false};
  config.httpUrls = {"http://127.0.0.1"};
  config.httpPorts = {web->Port()};
  config.bundleId = "com.orvane.test";
  Core::AppConfig::Set(config);

  // Copies the shared pointer to the clock instead of capturing this: the settings are handed to
  // the application, and the factory keeps the clock alive by itself.
  settings->SetClientFactory([clock = clock] {
    Realtime::ClientOptions clientOptions;
    clientOptions.timers = clock;
    clientOptions.pingAfter = Realtime::Milliseconds{0};
    clientOptions.linkTimeout = Realtime::Milliseconds{0};
    return std::make_unique<Realtime::Client>(clientOptions);
  });

  // What the executable composes, with the device's URL opener recorded.
  Core::AppPlatform platform;
  platform.reachability = [] { return Utils::ENetworkReachability::ReachableViaLocalAreaNetwork; };
  // Records the address and reports success, so the client carries on as if a browser had opened
  // and a test can inspect openedUrls.
  platform.openUrl = [this](const std::string& url) {
    openedUrls.push_back(url);
    return true;
  };
  platform.deviceModel = [] { return std::string("Linux desktop"); };
  platform.copyText = [this](const std::string& text) {
    copiedTexts.push_back(text);
    return true;
  };
  App::ClientParts parts;
  parts.platform = platform;
  parts.kits = options.kits;
  // The configuration was filled in above with the local servers' ports, so the composition is
  // told not to read one.
  parts.readAppConfig = false;
  App::ComposeClient(engine, std::filesystem::path(ORVANE_SOURCE_DIR) / "assets", std::move(parts));
  if (options.beforeStart) options.beforeStart();
}

E2eClient::~E2eClient() {
  // The backend belongs to drawing_, which is declared after engine and so is destroyed before it.
  // Without this line the engine would hold a dangling pointer for that time.
  engine.SetRenderBackend(nullptr);
  Core::ResetApplicationState();
  Screens::ResetHallScreens();
  // Leaves no ports of the stopped servers behind for the next test.
  Core::AppConfig::Set(Core::AppConfig());
  Utils::Threading::ResetEngineMainThread();
  Engine::Preferences::SetShared(nullptr);
  if (server) server->Stop();
  if (web) web->Stop();
}

void E2eClient::Start() {
  Core::OrvaneApp::Instance().StartApplication([](float, const std::string&) {}, settings);
}

void E2eClient::Frame(double dt) {
  engine.Frame(dt);
  // Whole milliseconds only, rounded down: 0.02 moves the clock by 20, 0.0165 by 16, and a dt
  // below 0.001 not at all.
  clock->Advance(std::chrono::milliseconds(static_cast<int>(dt * 1000)));
}

void E2eClient::Frames(int count, double dt) {
  for (int i = 0; i < count; ++i) Frame(dt);
}

// Null without a socket handler, without a socket, or with a socket of another type. The socket
// owns the client, so the pointer should not be kept; RunUntil asks for it again in each round.
Realtime::Client* E2eClient::Client() const {
  if (!Core::Network::Socket::SocketHandler::HasInstance()) return nullptr;
  auto socket = std::dynamic_pointer_cast<Core::Network::Socket::RealtimeSocket>(
      Core::Network::Socket::SocketHandler::Instance().GetSocket());
  return socket ? socket->Client() : nullptr;
}

// A frame runs before the first check, so even a condition that already holds costs one frame. The
// default of 1500 frames is 30 seconds on the manual clock; real time depends on the waits.
bool E2eClient::RunUntil(const std::function<bool()>& predicate, int maxFrames) {
  auto* curl = dynamic_cast<Platform::Http::CurlTransport*>(Platform::Http::SharedCurlTransport().get());
  for (int i = 0; i < maxFrames; ++i) {
    Frame();
    if (predicate()) return true;
    // Wait for what the next frame needs, never a fixed time: the cache's
    // work, an HTTP answer, the game server's next event.
    if (Utils::CacheHandler::HasInstance()) Utils::CacheHandler::Instance().WaitForPendingWork(5s);
    if (curl != nullptr && curl->ActiveCount() > 0) curl->WaitForIdle(50ms);
    // Waits only when no event is queued, as a queued one needs the next frame and not more time.
    if (Realtime::Client* client = Client(); client != nullptr && client->QueuedEvents() == 0)
      client->WaitForEvents(1, 5ms);
  }
  // One last look, since the final round's waits came after its check. With maxFrames of 0 this is
  // the only check.
  return predicate();
}

bool E2eClient::WaitForScreen(const std::string& name, int maxFrames) {
  // Two more frames let the new screen's components start.
  const bool active = RunUntil([&] { return engine.Scenes().ActiveSceneName() == name; }, maxFrames);
  // These run after a timeout as well; the result was taken before them.
  Frames(2);
  return active;
}

bool E2eClient::WaitForNode(std::string_view path, int maxFrames) {
  return RunUntil([&] { return Find(path) != nullptr; }, maxFrames);
}

// Nodes come root by root, parents before children. The pointers stay good only until a frame
// destroys their nodes.
std::vector<Engine::Node*> E2eClient::FindAll(std::string_view name) const {
  std::vector<Engine::Node*> roots;
  engine.GetRoots(roots);
  std::vector<Engine::Node*> out;
  for (Engine::Node* root : roots) CollectNamed(*root, name, out, false);
  return out;
}

// Takes the path one name at a time. For "DialogMessageView/Content" the slash is at 17, so the
// first 17 characters are searched from the roots, and "Content" is then searched below that node.
// There is no going back: if the first match lacks the next part, the result is null even when a
// later node of the same name has it. An empty path gives null.
Engine::Node* E2eClient::Find(std::string_view path) const {
  std::vector<Engine::Node*> roots;
  engine.GetRoots(roots);
  Engine::Node* found = nullptr;
  bool first = true;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    std::vector<Engine::Node*> hit;
    if (first) {
      for (Engine::Node* root : roots) {
        CollectNamed(*root, part, hit, true);
        if (!hit.empty()) break;
      }
    } else {
      // Starts at the children, so a part can never match the node found before it; "A/A" needs a
      // second A further down.
      for (const auto& child : found->Children()) {
        CollectNamed(*child, part, hit, true);
        if (!hit.empty()) break;
      }
    }
    if (hit.empty()) return nullptr;
    found = hit.front();
    first = false;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return found;
}

bool E2eClient::PressNode(Engine::Node& node) {
  const Engine::Vector2 middle = node.LocalToWorld(node.LocalRect().Center());
  Engine::Node* top = engine.GetInput().Raycast(middle);
  // The hit may be a descendant, such as a label on a button. Anything else means that a person
  // could not reach the node at its middle, so the click is not sent.
  if (top == nullptr || !top->IsChildOf(&node)) {
    ADD_FAILURE() << "\"" << node.Name() << "\" is covered by \"" << (top != nullptr ? top->Name() : "nothing") << "\"";
    return false;
  }
  engine.GetInput().InjectClick(middle);
  // The click is handled in this frame. It may destroy the node, so look it up again before using
  // it afterwards.
  Frame();
  return true;
}

bool E2eClient::Press(std::string_view path) {
  Engine::Node* node = Find(path);
  if (node == nullptr) {
    ADD_FAILURE() << "no active node \"" << path << "\" on the screen " << ActiveScreen();
    return false;
  }
  return PressNode(*node);
}

bool E2eClient::Type(std::string_view path, const std::string& text) {
  if (!Press(path)) return false;
  auto* field = Find(path)->GetComponent<Engine::InputField>();
  if (field == nullptr || !field->IsFocused()) {
    ADD_FAILURE() << "\"" << path << "\" does not take typing";
    return false;
  }
  Engine::Input& input = engine.GetInput();
  auto key = [](Engine::Key k) {
    Engine::KeyEvent event;
    event.key = k;
    return event;
  };
  // One Backspace per byte, which is at least one per character: a two-byte letter gets two. The
  // loop relies on the keys waiting for the next Frame; if they acted at once, the size would
  // shrink as i grows, and "abcd" would keep two letters.
  for (std::size_t i = 0; i < field->GetText().size(); ++i) input.InjectKey(key(Engine::Key::Backspace));
  input.InjectText(text);
  input.InjectKey(key(Engine::Key::Tab));
  Frame();
  return true;
}

// A missing node and an empty text look the same here; use Find to tell them apart. The input
// field is asked first, so a field reports what it holds and not the text of some label below it.
std::string E2eClient::TextOf(std::string_view path) const {
  Engine::Node* node = Find(path);
  if (node == nullptr) return "";
  if (auto* field = node->GetComponent<Engine::InputField>()) return field->GetText();
  if (auto* text = node->GetComponent<Engine::Text>()) return text->GetText();
  if (auto* text = node->GetComponentInChildren<Engine::Text>()) return text->GetText();
  return "";
}

// Needs Start before it. If a saved session logs in by itself, the login screen may not appear,
// and this returns false at the frame limit.
bool E2eClient::LogInAs(const std::string& user, const std::string& password) {
  if (!WaitForScreen("LoginScene")) return false;
  if (!Type("txtUsername", user) || !Type("txtPassword", password) || !Press("btnLogin")) return false;
  return WaitForScreen("WorldGameScene");
}

bool E2eClient::EnterLobby(const std::string& gameButton) {
  if (!Press(gameButton) || !WaitForScreen("LobbyScene")) return false;
  // The scene becomes active before its rows are there. A lobby that shows no room therefore ends
  // in false after the full frame limit.
  return RunUntil([&] { return !FindAll("lbRoomNumber").empty(); });
}

// Asks the client's scene handler, while ActiveScreen asks the engine, so the two can differ
// during a change of scene.
EScene E2eClient::Scene() const {
  const auto* current = Core::Flow::SceneHandler::Instance().Current();
  return current != nullptr ? current->SceneType() : EScene::None;
}

std::string E2eClient::ActiveScreen() const {
  return const_cast<Engine::Engine&>(engine).Scenes().ActiveSceneName();
}

// Counts over everything the server has recorded so far. Logins and logouts have no command of
// their own and are counted under "login" and "logout"; a record that is neither an extension nor
// a login counts as a logout.
std::size_t E2eClient::RequestsOf(const std::string& cmd) const {
  std::size_t n = 0;
  for (const auto& record : server->Requests()) {
    const bool extension = record.kind == TestServer::RequestRecord::Kind::Extension;
    const std::string name = extension ? record.cmd
                             : record.kind == TestServer::RequestRecord::Kind::Login ? "login"
                                                                                       : "logout";
    n += name == cmd ? 1 : 0;
  }
  return n;
}

// Names requests as RequestsOf does. The loop runs to the end so that the latest match wins, and
// the copy stays valid when the server records more. Empty if there was none.
std::optional<TestServer::RequestRecord> E2eClient::LastRequest(const std::string& cmd) const {
  std::optional<TestServer::RequestRecord> last;
  for (const auto& record : server->Requests())
    if (record.kind == TestServer::RequestRecord::Kind::Extension ? record.cmd == cmd
        : record.kind == TestServer::RequestRecord::Kind::Login   ? cmd == "login"
                                                                  : cmd == "logout")
      last = record;
  return last;
}

Engine::Sdl::Pixmap E2eClient::Capture() {
  if (!drawing_) {
    ADD_FAILURE() << "drawing is off (E2eOptions::render)";
    return {};
  }
  // Draws the current state first, which also moves the clock by one frame.
  Frame();
  return drawing_->screen.Capture();
}

std::string E2eClient::WritePng(const std::string& name) {
  if (!drawing_) {
    ADD_FAILURE() << "drawing is off (E2eOptions::render)";
    return "";
  }
  // Runs no frame of its own, so the file shows what the last frame drew.
  const std::string path = E2eOutputPath(name).string();
  return drawing_->screen.WritePng(path) ? path : "";
}

Engine::Sdl::Rgba E2eClient::PixelOf(const Engine::Sdl::Pixmap& frame, std::string_view path,
                                     Engine::Vector2 local) const {
  Engine::Node* node = Find(path);
  if (node == nullptr) {
    ADD_FAILURE() << "no active node \"" << path << "\"";
    return {};
  }
  // World y grows upwards and picture rows grow downwards, hence the flip. With a picture 720 high
  // and a screen 1440 high the scale is 0.5, and world (200, 1040) becomes column 100, row 720 -
  // 520 = 200. The height's scale serves both axes, so the two must have the same proportions. The
  // node is located now, so it must not have moved since the capture.
  const Engine::Vector2 world = node->LocalToWorld(node->LocalRect().Center() + local);
  const float scale = static_cast<float>(frame.Height()) / engine.ScreenSize().y;
  return frame.At(static_cast<int>(world.x * scale), static_cast<int>(static_cast<float>(frame.Height()) - world.y * scale));
}

}  // namespace Orvane::Testing
