/*
 * Sets Tai Xiu up for a newly composed client: resets the shared state, registers the templates,
 * then listens for scene loads and puts the floating icon on the canvas of the scenes listed here.
 */
#include "games/dice/views/TaiXiuModule.h"

#include <string_view>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "games/dice/logic/TaiXiuGameObserver.h"
#include "games/dice/logic/TaiXiuMain.h"
#include "games/dice/views/TaiXiuMiniature.h"
#include "games/dice/views/TaiXiuTemplates.h"

namespace Orvane::TaiXiu {

namespace {
constexpr std::string_view kScenes[] = {"WorldGameScene", "LobbyScene", "GameplayScene"};

void PlaceIcon(Engine::Engine& engine) {
  Engine::Node* canvas = engine.FindWithTag("Canvas");
  // A canvas that already holds an icon keeps it, so a repeated load event adds no second one. The
  // name set below is what this search looks for.
  if (canvas == nullptr || canvas->FindDeep("IconTaiXiu") != nullptr) return;
  Engine::Node* icon = engine.Templates().Instantiate(TaiXiuMiniature::kTemplate, canvas);
  if (icon == nullptr) return;
  icon->SetName("IconTaiXiu");
  icon->SetAsLastSibling();
}
}  // namespace

bool SceneHasTaiXiuIcon(const char* sceneName) {
  for (std::string_view scene : kScenes) {
    if (scene == sceneName) return true;
  }
  return false;
}

void RegisterTaiXiu(Engine::Engine& engine) {
  // A freshly composed client starts without the mini game: its module and
  // hub are made by the first window.
  TaiXiuGameObserver::Reset();
  // Done before any scene can load, because the listener added below is what first brings the icon
  // in.
  TaiXiuMain::ResetSingleton();
  RegisterTaiXiuTemplates(engine.Templates());
  Engine::Engine* target = &engine;
  engine.Scenes().onSceneLoaded.Add([target](const std::string& name) {
    if (SceneHasTaiXiuIcon(name.c_str())) PlaceIcon(*target);
  });
}

}  // namespace Orvane::TaiXiu
