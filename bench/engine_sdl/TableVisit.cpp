// orvane-table-visit: the desktop client, started exactly as `orvane`
// starts it, that walks itself to a table of a running local test server:
// it logs in, opens a game's lobby, presses "play now" and stays at the
// table. scripts/measure-client --table runs it to measure what the client
// costs at a table (start-up, idle CPU, peak memory).
//
//   orvane-table-visit [--assets DIR] [--user NAME] [--password WORD] [--game BUTTON]
//
// Controls are found by name and pressed through the engine's injected
// input, as a person would press them. Each step is logged
// ("Table visit: ..."); a step that does not happen within its time is
// logged and the visit stays where it is.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/DesktopClient.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/controls/InputField.h"

#ifndef ORVANE_ASSETS_DIR
#define ORVANE_ASSETS_DIR "assets"
#endif

namespace {

using namespace Orvane;

struct VisitOptions {
  std::string user = "alice";
  std::string password = "alice123";
  std::string gameButton = "btnTlmn";
};

Engine::Node* FindActive(Engine::Node& node, std::string_view name) {
  if (!node.ActiveInHierarchy() || node.IsDestroying()) return nullptr;
  if (node.Name() == name) return &node;
  for (const auto& child : node.Children()) {
    if (Engine::Node* found = FindActive(*child, name)) return found;
  }
  return nullptr;
}

// Runs on the engine's runner node: one step of the walk per frame.
class TableVisit final : public Engine::Component {
 public:
  TableVisit(Engine::Node* node, Engine::Engine& engine_, VisitOptions options_)
      : Component(node), engine(engine_), options(std::move(options_)) {}

 protected:
  void Update() override {
    if (stage == Stage::Done) return;
    const double now = engine.Time().unscaledTime;
    if (stageStart < 0) stageStart = now;
    if (now - stageStart > TimeLimitSeconds) {
      Engine::LogError("Table visit: gave up waiting at step {0} on {1}", static_cast<int>(stage), Scene());
      stage = Stage::Done;
      return;
    }
    // A press lands at the next frame's input: let the screen answer first.
    if (now < nextActionAt) return;
    switch (stage) {
      case Stage::Login:
        if (Scene() != "LoginScene") return;
        if (Type("txtUsername", options.user) && Type("txtPassword", options.password) && Press("btnLogin")) {
          Next(Stage::Hall);
        }
        break;
      case Stage::Hall:
        if (Scene() == "WorldGameScene" && Press(options.gameButton)) Next(Stage::Lobby);
        break;
      case Stage::Lobby:
        if (Scene() == "LobbyScene" && Find("lbRoomNumber") != nullptr && Press("btnPlayNow"))
          Next(Stage::Table);
        break;
      case Stage::Table:
        if (Scene() == "GameplayScene") {
          Engine::LogInfo("Table visit: seated at a table of {0}", options.gameButton);
          stage = Stage::Done;
        }
        break;
      case Stage::Done:
        break;
    }
  }

 private:
  enum class Stage : std::uint8_t { Login, Hall, Lobby, Table, Done };
  static constexpr double TimeLimitSeconds = 30.0;

  std::string Scene() const { return engine.Scenes().ActiveSceneName(); }

  void Next(Stage next) {
    Engine::LogInfo("Table visit: step {0} done on {1}", static_cast<int>(stage), Scene());
    stage = next;
    stageStart = -1;
    nextActionAt = engine.Time().unscaledTime + 0.3;
  }

  Engine::Node* Find(std::string_view name) const {
    std::vector<Engine::Node*> roots;
    engine.GetRoots(roots);
    for (Engine::Node* root : roots) {
      if (Engine::Node* found = FindActive(*root, name)) return found;
    }
    return nullptr;
  }

  // Clicks the middle of the control when nothing lies over it.
  bool Press(std::string_view name) {
    Engine::Node* node = Find(name);
    if (node == nullptr) return false;
    const Engine::Vector2 middle = node->LocalToWorld(node->LocalRect().Center());
    Engine::Node* top = engine.GetInput().Raycast(middle);
    if (top != nullptr && !top->IsChildOf(node)) {
      // A dialog the hall opened on its own (the day's notices): close it.
      for (Engine::Node* n = top; n != nullptr; n = n->Parent()) {
        Engine::Node* close = FindActive(*n, "btnClose");
        if (close == nullptr) continue;
        const Engine::Vector2 at = close->LocalToWorld(close->LocalRect().Center());
        Engine::Node* over = engine.GetInput().Raycast(at);
        if (over != nullptr && over->IsChildOf(close)) {
          Engine::LogInfo("Table visit: closing {0} over {1}", n->Name(), name);
          engine.GetInput().InjectClick(at);
          nextActionAt = engine.Time().unscaledTime + 0.3;
          return false;
        }
        break;
      }
    }
    if (top == nullptr || !top->IsChildOf(node)) {
      if (!coverLogged) {
        std::string chain;
        for (Engine::Node* n = top; n != nullptr; n = n->Parent()) chain += "/" + n->Name();
        Engine::LogInfo("Table visit: {0} is covered by {1}", name, chain);
      }
      coverLogged = true;
      return false;
    }
    coverLogged = false;
    engine.GetInput().InjectClick(middle);
    return true;
  }

  bool Type(std::string_view name, const std::string& text) {
    Engine::Node* node = Find(name);
    auto* field = node != nullptr ? node->GetComponent<Engine::InputField>() : nullptr;
    if (field == nullptr) return false;
    field->SetText(text);
    return true;
  }

  Engine::Engine& engine;
  VisitOptions options;
  Stage stage = Stage::Login;
  double stageStart = -1;
  double nextActionAt = 0;
  bool coverLogged = false;
};

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path assets = ORVANE_ASSETS_DIR;
  VisitOptions options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const std::string value = argv[i + 1];
    if (flag == "--assets") assets = value;
    if (flag == "--user") options.user = value;
    if (flag == "--password") options.password = value;
    if (flag == "--game") options.gameButton = value;
  }
  return App::RunDesktopClient(assets, [&options](Engine::Engine& engine) {
    engine.Runner().AddComponent<TableVisit>(engine, options);
  });
}
