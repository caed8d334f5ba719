/*
 * Loads scenes, advances the engine by hand and checks which nodes can be found along the way. A
 * scene is registered under a name with a callback that fills the context's canvas, either in one
 * go or through a routine that spreads the work over frames. An async load hands back an
 * operation, which the tests poll between calls to Frame. Lookups of templates and sprites by name
 * are checked too, both hits and misses.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/controls/Image.h"

namespace Orvane::Engine {
namespace {

class Marker : public Component {
 public:
  Marker(Node* node, int* destroyed) : Component(node), destroyed_(destroyed) {}
  void OnDestroy() override { ++*destroyed_; }
  int* destroyed_;
};

// Reports 0.25, 0.5, 0.75 and 1 with a wait after each, so full progress is reported one resume
// before the routine ends. ctx is used again after a wait, so the context must outlive the
// routine.
Routine BuildInSteps(SceneContext* ctx) {
  for (int i = 1; i <= 4; ++i) {
    ctx->Canvas()->AddChild("part" + std::to_string(i));
    ctx->ReportProgress(i / 4.0f);
    co_await Wait::NextFrame();
  }
}

TEST(Scenes, AsyncLoadReportsProgressAndReplacesTheScene) {
  Engine engine;
  int destroyed = 0;
  engine.Scenes().Register("Login", [&](SceneContext& ctx) { ctx.Canvas()->AddChild("login")->AddComponent<Marker>(&destroyed); });
  engine.Scenes().RegisterAsync("Lobby", [](SceneContext& ctx) { return BuildInSteps(&ctx); });
  ASSERT_TRUE(engine.Scenes().LoadScene("Login"));
  Node* survivor = engine.CreateNode("survivor");
  survivor->DontDestroyOnLoad();
  ASSERT_NE(engine.FindWithTag("Canvas"), nullptr);
  ASSERT_NE(engine.Find("Canvas/login"), nullptr);

  auto op = engine.Scenes().LoadSceneAsync("Lobby");
  std::vector<float> progress;
  bool completed = false;
  op->onCompleted.Add([&] { completed = true; });
  // The cap of ten frames turns a load that never finishes into a failed assertion below instead
  // of a hang.
  for (int i = 0; i < 10 && !op->IsDone(); ++i) {
    engine.Frame(0.016);
    progress.push_back(op->Progress());
    if (!op->IsDone()) {
      EXPECT_NE(engine.Find("Canvas/login"), nullptr) << "the old scene stays until the new one is ready";
    }
  }
  ASSERT_TRUE(op->IsDone());
  EXPECT_TRUE(op->Succeeded());
  EXPECT_TRUE(completed);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_GT(progress.size(), 3u);
  EXPECT_FLOAT_EQ(progress.back(), 1);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(engine.Find("Canvas/login"), nullptr);
  EXPECT_NE(engine.Find("Canvas/part4"), nullptr);
  EXPECT_EQ(engine.FindWithTag("Canvas")->Name(), "Canvas");
  EXPECT_NE(engine.Find("survivor"), nullptr);
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Lobby");
}

TEST(Scenes, UnknownScenesTemplatesAndSprites) {
  Engine engine;
  // Drops the log messages of the lookups that are meant to fail. The sink is not set on this
  // engine object, so it is replaced again right after them.
  SetLogSink([](LogLevel, std::string_view) {});
  // An unknown scene still yields an operation, already done and failed, so the caller can inspect
  // it without a null check.
  auto op = engine.Scenes().LoadSceneAsync("Nowhere");
  EXPECT_TRUE(op->IsDone());
  EXPECT_FALSE(op->Succeeded());
  EXPECT_EQ(engine.Templates().Instantiate("Dialog/Missing"), nullptr);
  SetLogSink({});

  engine.Templates().Register("Dialog/DialogMessage", [](Node& root) {
    root.AddChild("labelTitle");
    root.AddChild("buttonTrue")->AddChild("Text");
  });
  Node* parent = engine.CreateNode("Canvas");
  Node* dialog = engine.Templates().Instantiate("Dialog/DialogMessage", parent);
  ASSERT_NE(dialog, nullptr);
  // The instance takes its name from the last part of the template's path.
  EXPECT_EQ(dialog->Name(), "DialogMessage");
  EXPECT_EQ(dialog->Parent(), parent);
  EXPECT_NE(dialog->Find("buttonTrue/Text"), nullptr);

  auto atlas = std::make_shared<SpriteAtlas>("Cards");
  atlas->AddSprite("back_card", {90, 130});
  engine.Atlases().Register(atlas);
  EXPECT_NE(engine.Atlases().GetSprite("Cards", "back_card"), nullptr);
  EXPECT_EQ(engine.Atlases().GetSprite("Cards", "../../etc/passwd"), nullptr);
  EXPECT_EQ(engine.Atlases().GetSprite("Nope", "back_card"), nullptr);
  auto* image = engine.CreateNode("img")->AddComponent<Image>(atlas->GetSprite("back_card"));
  image->SetNativeSize();
  EXPECT_EQ(image->GetNode().Size(), (Vector2{90, 130}));
}

TEST(Scenes, ANewerLoadSupersedesAnUnfinishedOne) {
  Engine engine;
  engine.Scenes().RegisterAsync("Slow", [](SceneContext& ctx) { return BuildInSteps(&ctx); });
  engine.Scenes().Register("Fast", [](SceneContext& ctx) { ctx.Canvas()->AddChild("fast"); });
  auto slow = engine.Scenes().LoadSceneAsync("Slow");
  // Two frames cannot finish four steps, so the slow load is half built when the next one starts.
  engine.Frame(0.016);
  engine.Frame(0.016);
  auto fast = engine.Scenes().LoadSceneAsync("Fast");
  for (int i = 0; i < 10; ++i) engine.Frame(0.016);
  EXPECT_TRUE(fast->IsDone());
  EXPECT_FALSE(slow->IsDone());
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Fast");
  EXPECT_EQ(engine.Find("Canvas/part1"), nullptr);
}

}  // namespace
}  // namespace Orvane::Engine
