/*
 * Builds the shared table as a node tree and hooks that build into the gameplay scene. Installing
 * registers the templates and stores a scene builder; nothing is built until that builder runs
 * with a scene context. The build then prepares the shared atlas and pools, instantiates the
 * registered layout under the canvas and returns the view found in it.
 */
#include "table/view/GameplayTable.h"

#include "core/pools/PoolManager.h"
#include "core/shell/AppScenes.h"
#include "engine/Engine.h"
#include "engine/controls/Image.h"
#include "foundation/logging/Logger.h"
#include "table/dialogs/TableDialogTemplates.h"
#include "table/hand/CardOnHands.h"
#include "table/hand/TableWidgets.h"
#include "table/view/GameplayView.h"
#include "table/view/TableTemplates.h"

namespace Orvane::Table {

namespace {

constexpr const char* kTableTemplate = "Prefabs/GamePlay/CanvasGameplay";

// The seat anchors of the shared table, in half-canvas units.
PositionScriptableObject SharedAnchors() {
  // Positions count from the canvas centre: x = -0.84 on a canvas 1000 wide lies 420 to the left
  // of it.
  auto entry = [](const char* name, float x, float y) { return BasePosition{name, x, y, 1, 1}; };
  return PositionScriptableObject{{
      entry("Top player", 0, 0.6f),
      entry("Right player", 0.84f, 0.08f),
      entry("Left player", -0.84f, 0.08f),
      entry("Bot player", 0, -0.62f),
      entry("Main player", -0.72f, -0.6f),
      entry("Start Card", -0.52f, -0.72f),
      entry("End Card", 0.64f, -0.72f),
      entry("Throw Card", 0, 0.05f),
  }};
}

// The layers must exist before the hand is wired, because the lookups below go by name and their
// results are used unchecked. Renaming a layer means changing its lookup too.
void BuildTable(Engine::Node& root) {
  root.StretchToParent();
  Engine::Node* background = root.AddChild("Table");
  background->StretchToParent();
  auto* image = background->AddComponent<Engine::Image>(root.GetEngine().Atlases().GetSprite("table", "table_bg"));
  image->SetAlpha(0);
  image->SetRaycastTarget(false);
  for (const char* layer : {"canvasPlayer", "canvasThrowCard", "canvasThrowCardTemp", "canvasCardReanming",
                            "canvasBackCard", "canvasTakeCard", "groupHutsPhom", "canvasCardMain",
                            "canvasButtonGame", "canvasMCommand"}) {
    root.AddChild(layer)->StretchToParent();
  }
  // Starts hidden, unlike the other layers.
  root.Find("groupHutsPhom")->SetActive(false);
  Engine::Node* handNode = root.Find("canvasCardMain")->AddChild("CardOnHands");
  handNode->StretchToParent();
  auto* hand = handNode->AddComponent<CardOnHands>();
  hand->canvasBackCard = root.Find("canvasBackCard");
  auto* layers = root.AddComponent<CanvasGameCard>();
  (void)layers;
  Engine::Node* scripts = root.AddChild("Script Handler");
  Engine::Node* viewer = root.AddChild(GameplayView::kNodeName);
  auto* view = viewer->AddComponent<GameplayView>();
  view->DataPosition = SharedAnchors();
  // The hand points into the view's own copy of the anchors, so later changes to them reach the
  // hand, and the view must live as long as the hand uses them.
  hand->DataPosition = &view->DataPosition;
  view->cardOnHand = hand;
  view->scriptHandler = scripts;
  view->table = image;
}

}  // namespace

void RegisterTableTemplates(Engine::TemplateRegistry& templates) {
  RegisterTablePieceTemplates(templates);
  Service::RegisterTableDialogTemplates(templates);
  templates.Register(kTableTemplate, BuildTable);
}

GameplayView* BuildGameplayTable(Engine::Node& canvas) {
  Engine::Engine& engine = canvas.GetEngine();
  EnsureEmoticonAtlas(engine);
  // An existing pool manager is reused, so building a second table adds no second one.
  if (Pool::PoolManager::Instance() == nullptr) {
    canvas.AddChild("PoolManager")->AddComponent<Pool::PoolManager>(TablePoolAsset());
  }
  // Runs BuildTable through the registry, so RegisterTableTemplates must have been called on this
  // engine's templates first; otherwise the result is null.
  Engine::Node* root = engine.Templates().Instantiate(kTableTemplate, &canvas);
  if (root == nullptr) return nullptr;
  root->StretchToParent();
  // Uses the same name constant as BuildTable, which keeps the lookup and the layout in step.
  Engine::Node* viewer = root->Find(GameplayView::kNodeName);
  return viewer != nullptr ? viewer->GetComponent<GameplayView>() : nullptr;
}

void InstallGameplayScene(Engine::TemplateRegistry& templates) {
  RegisterTableTemplates(templates);
  // A failed build is only logged, and the scene goes on without a table.
  Core::AppScenes::SetBuilder(EScene::GameplayScene, [](Engine::SceneContext& context) {
    if (BuildGameplayTable(*context.Canvas()) == nullptr) Logger::LogError("The table could not be built");
  });
}

}  // namespace Orvane::Table
