#pragma once

// The real client, composed as the executable composes it, run headless
// against the in-process test server (game server and web server). Tests
// drive it as a person would: they find controls by their names, press
// them and type into input fields through injected input, step frames
// until a condition holds (with a bound), and, when drawing is on, write
// what the screen shows to a PNG.
//
//   Testing::E2eClient app;                       // server, web server, client
//   app.Start();                                  // the start-up load
//   ASSERT_TRUE(app.WaitForScreen("LoginScene"));
//   app.Type("txtUsername", "alice");
//   app.Type("txtPassword", "alice123");
//   app.Press("btnLogin");
//   ASSERT_TRUE(app.RunUntil([&] { return app.Scene() == EScene::WorldGameScene; }));

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/sdl/Pixmap.h"
#include "platform/realtime/Timers.h"
#include "screens/install/HallScreens.h"
#include "support/CoreTestSupport.h"
#include "testserver/HallService.h"
#include "testserver/MetaHttpServer.h"
#include "testserver/RealtimeServer.h"

namespace Orvane::Engine::Sdl {
class OffscreenRenderer;
}

namespace Orvane::Testing {

struct E2eOptions {
  TestServer::HallSettings hall = TestServer::HallService::LocalPlay();
  // Draw every frame off screen with the generated art (PNGs, pixels).
  bool render = false;
  // The client's data folder under the test output (kept across two
  // clients of one test when keepData is set).
  std::string dataFolder = "e2e";
  bool keepData = false;
  // Kits in place of the desktop ones (each may be left null).
  Screens::HallKits kits;
  // Called after the composition and before the start (openers, bars ...).
  std::function<void()> beforeStart;
};

class E2eClient {
 public:
  explicit E2eClient(E2eOptions options = {});
  ~E2eClient();
  E2eClient(const E2eClient&) = delete;
  E2eClient& operator=(const E2eClient&) = delete;

  // The application's start (what the splash starts): meta data, cache,
  // saved session, then the login screen or the automatic login.
  void Start();

  // --- frames -------------------------------------------------------------------
  // One frame of dt seconds; the manual clock of the client's and the
  // server's timers moves with it.
  void Frame(double dt = 0.02);
  void Frames(int count, double dt = 0.02);
  // Frames until the predicate holds, at most maxFrames; between frames it
  // waits (bounded) for the client's next network event or HTTP answer.
  bool RunUntil(const std::function<bool()>& predicate, int maxFrames = 1500);
  // Until the engine scene `name` is active and its screen has started.
  bool WaitForScreen(const std::string& name, int maxFrames = 1500);
  // Until a node of that name path is active (see Find).
  bool WaitForNode(std::string_view path, int maxFrames = 1500);

  // --- controls -------------------------------------------------------------------
  // An active node by name path: "btnLogin" is searched anywhere, and
  // "LobbyRow/lbBetAmount" finds the first "LobbyRow" and then its
  // descendant "lbBetAmount".
  Engine::Node* Find(std::string_view path) const;
  // Every active node with that name.
  std::vector<Engine::Node*> FindAll(std::string_view name) const;
  // A press and release on the middle of the node, then one frame. False
  // (with a test failure message) when the node is missing or another node
  // covers it.
  bool Press(std::string_view path);
  bool PressNode(Engine::Node& node);
  // Presses the field, erases what it holds, types the text and ends the
  // edit with Tab.
  bool Type(std::string_view path, const std::string& text);
  // The text of the node's Text (or of its input field, or its first Text
  // below); "" when it has none.
  std::string TextOf(std::string_view path) const;

  // --- roads ------------------------------------------------------------------------
  // From the login screen to the game chooser with that account.
  bool LogInAs(const std::string& user, const std::string& password);
  // From the chooser, the game's button, to its lobby with its rows drawn.
  bool EnterLobby(const std::string& gameButton);

  // --- state ------------------------------------------------------------------------
  EScene Scene() const;
  std::string ActiveScreen() const;
  std::size_t RequestsOf(const std::string& cmd) const;
  std::optional<TestServer::RequestRecord> LastRequest(const std::string& cmd) const;
  bool Logged(const std::string& text) const { return settings->Logged(text); }

  // --- drawing (render on) --------------------------------------------------------------
  Engine::Sdl::Pixmap Capture();
  // Under the test's output folder; the path written, "" on failure.
  std::string WritePng(const std::string& name);
  // The pixel at a point of the node (local units from its middle).
  Engine::Sdl::Rgba PixelOf(const Engine::Sdl::Pixmap& frame, std::string_view path, Engine::Vector2 local = {}) const;

  E2eOptions options;
  Engine::Engine engine;
  std::shared_ptr<Realtime::ManualTimerSource> clock = std::make_shared<Realtime::ManualTimerSource>();
  std::unique_ptr<TestServer::RealtimeServer> server;
  std::unique_ptr<TestServer::HallService> hall;
  std::unique_ptr<TestServer::MetaHttpServer> web;
  std::shared_ptr<RecordingSettings> settings = std::make_shared<RecordingSettings>();
  std::filesystem::path dataDir;
  std::vector<std::string> openedUrls;
  // What the client put on the clipboard, in order.
  std::vector<std::string> copiedTexts;

 private:
  struct Drawing;
  Realtime::Client* Client() const;
  std::unique_ptr<Drawing> drawing_;
  std::unique_ptr<Engine::Preferences> preferences_;
};

// The parameters of the server's error reply "er" (PB_Error under "m").
Realtime::KvObject ErrorReply(const std::string& message, int code);

// Where a test leaves files for people to look at.
std::filesystem::path E2eOutputPath(const std::string& name);

}  // namespace Orvane::Testing
