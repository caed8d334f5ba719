#include "games/HeadlessTable.h"

#include "core/app/GameModules.h"
#include "core/dialogs/DialogTemplates.h"
#include "core/pools/PoolManager.h"
#include "foundation/TestSettings.h"
#include "foundation/settings/FoundationSettings.h"
#include "table/hand/CardOnHands.h"
#include "table/logic/TableServices.h"
#include "table/view/GameplayTable.h"
#include "table/view/TableTemplates.h"

namespace Orvane::Bench {

std::unique_ptr<Engine::Engine> OpenHeadlessTableScene() {
  Utils::FoundationSettings::Install(std::make_shared<Testing::TestSettings>());
  auto engine = std::make_unique<Engine::Engine>();
  Testing::RegisterHeadlessTableArt(engine->Atlases());
  Table::EnsureEmoticonAtlas(*engine);
  Service::RegisterCoreUiTemplates(engine->Templates());
  Table::RegisterTableTemplates(engine->Templates());
  engine->Scenes().Register("TableScene", [](Engine::SceneContext&) {});
  engine->Scenes().LoadScene("TableScene");
  engine->CreateNode("Pools")->AddComponent<Pool::PoolManager>(Table::TablePoolAsset());
  return engine;
}

Table::GameplayView* BuildHeadlessTable(Engine::Engine& engine, Testing::FrameStepper& step) {
  Table::GameplayView* view = Table::BuildGameplayTable(*engine.FindWithTag("Canvas"));
  step.Advance(0.3);
  return view;
}

void CloseHeadlessTable(std::unique_ptr<Engine::Engine>& engine) {
  Table::TableServices::Install(nullptr);
  engine.reset();
  Core::GameModules::Clear();
  Table::TableObservers::Clear();
  Table::TableControllers::Clear();
  Table::HandScripts::Clear();
  Utils::FoundationSettings::Install(nullptr);
}

}  // namespace Orvane::Bench
