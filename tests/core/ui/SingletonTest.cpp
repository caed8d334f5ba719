/*
 * Pins down the lifetimes of four kinds of singleton: a component made on demand, a behaviour that
 * can be purged, a view built from a template, and a plain object without a node. Small classes
 * declared here serve as subjects, and the fixture registers templates for two of the three views.
 * The tests follow one pattern: get the instance, end it by destruction, purge, scene load or a
 * new engine, then ask again. The kinds differ in that last answer, which is the same object, a
 * fresh one or null.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "core/singletons/ApiSingleton.h"
#include "core/singletons/BehaviourSingleton.h"
#include "core/singletons/Singleton.h"
#include "core/singletons/SingletonPrefab.h"
#include "engine/controls/Text.h"

namespace Orvane::Testing {
namespace {

// Counts Init calls, which separates an instance the singleton made itself from one it merely
// found.
class Probe final : public Singleton<Probe> {
 public:
  explicit Probe(Engine::Node* node) : Singleton(node) {}
  int inits = 0;

 protected:
  void Init() override { ++inits; }
};

class Model final : public BehaviourSingleton<Model> {
 public:
  explicit Model(Engine::Node* node) : BehaviourSingleton(node) {}
};

class PanelView final : public SingletonPrefab<PanelView> {
 public:
  explicit PanelView(Engine::Node* node) : SingletonPrefab(node) {}
  // The last value chooses the parent: true puts the view under the canvas, false leaves it at the
  // root, where it survives scene loads.
  static constexpr PrefabAttribute Prefab() { return {"Test/Panel", 1, true}; }
};

class RootView final : public SingletonPrefab<RootView> {
 public:
  explicit RootView(Engine::Node* node) : SingletonPrefab(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Test/Root", 1, false}; }
};

// Its template path is left out of SetUp on purpose, to reach the case where no template is found.
class MissingView final : public SingletonPrefab<MissingView> {
 public:
  explicit MissingView(Engine::Node* node) : SingletonPrefab(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Test/NotRegistered", 1, true}; }
};

class SingletonTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    engine->Templates().Register("Test/Panel", [](Engine::Node& root) {
      root.StretchToParent();
      // The Label child marks a view that was built from the template; a view on a node that
      // already existed lacks it.
      root.AddChild("Label")->AddComponent<Engine::Text>("panel");
    });
    engine->Templates().Register("Test/Root", [](Engine::Node& root) { root.AddChild("Inside"); });
  }
};

TEST_F(SingletonTest, ComponentSingletonIsMadeOnceOnASurvivingNode) {
  Probe* probe = Probe::Instance();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(Probe::Instance(), probe);
  EXPECT_EQ(probe->inits, 1);
  // The name holds the full type name with its namespaces, so renaming or moving Probe changes the
  // expected text.
  EXPECT_EQ(probe->GetNode().Name(), "(Singleton) Orvane::Testing::(anonymous namespace)::Probe");
  EXPECT_TRUE(Logged("[Singleton] Using instance already created: (Singleton) "));

  ASSERT_TRUE(engine->Scenes().LoadScene("OtherScene"));
  EXPECT_EQ(Probe::Instance(), probe) << "it survives scene loads";
  EXPECT_EQ(probe->inits, 1);
}

TEST_F(SingletonTest, ComponentSingletonUsesTheFirstOneFoundWithoutInit) {
  // Both components are added by hand before the first Instance call, so the singleton must search
  // and choose between them.
  Probe* first = Canvas()->AddChild("a")->AddComponent<Probe>();
  Canvas()->AddChild("b")->AddComponent<Probe>();
  EXPECT_EQ(Probe::Instance(), first);
  EXPECT_EQ(first->inits, 0) << "Init runs only for an instance made by the singleton";
  EXPECT_TRUE(Logged("Info: [Singleton] Something went really wrong - there should never be more than 1 singleton!"));
}

TEST_F(SingletonTest, ComponentSingletonIsNoneAfterItsDestructionUntilANewEngine) {
  Probe* probe = Probe::Instance();
  probe->GetNode().Destroy();
  Step();
  // A usable Probe is in the scene again, yet Instance must still return null: once the instance
  // was destroyed, none is searched for or made.
  Canvas()->AddChild("another")->AddComponent<Probe>();
  EXPECT_EQ(Probe::Instance(), nullptr);
  EXPECT_TRUE(Probe::ApplicationIsQuitting());

  // The old engine is destroyed before the new one is built; a plain assignment would construct
  // the second while the first was still alive.
  engine.reset();
  engine = std::make_unique<Engine::Engine>();
  EXPECT_FALSE(Probe::ApplicationIsQuitting());
  EXPECT_NE(Probe::Instance(), nullptr);
}

TEST_F(SingletonTest, BehaviourSingletonPurgeMakesAFreshOneAndDestructionEndsIt) {
  Model* model = Model::Api();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->GetNode().Name(), "[Model]");
  EXPECT_EQ(Model::ApiMVC(), model);

  // A Ref is kept because a fresh object may be allocated at the old address, where comparing raw
  // pointers would prove nothing.
  const Engine::Ref<Model> old(model);
  // Purging removes this object but allows a successor, whereas destroying the node, as done
  // further down, ends the singleton.
  model->Purged();
  Step();
  Model* fresh = Model::Api();
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(old);
  EXPECT_NE(Engine::Ref<Model>(fresh), old);

  fresh->GetNode().Destroy();
  Step();
  EXPECT_EQ(Model::Api(), nullptr);
}

TEST_F(SingletonTest, PrefabViewGoesUnderTheCanvasAndEndsWithTheScene) {
  PanelView* view = PanelView::Instance();
  ASSERT_NE(view, nullptr);
  Engine::Node& node = view->GetNode();
  EXPECT_EQ(node.Name(), "PanelView");
  EXPECT_EQ(node.Parent(), Canvas());
  // Zero offsets on both corners mean the stretched view fills the canvas exactly, so placing it
  // there added no margin.
  EXPECT_EQ(node.OffsetMin(), (Engine::Vector2{0, 0}));
  EXPECT_EQ(node.OffsetMax(), (Engine::Vector2{0, 0}));
  EXPECT_NE(node.Find("Label"), nullptr);
  EXPECT_EQ(PanelView::Instance(), view);

  ASSERT_TRUE(engine->Scenes().LoadScene("OtherScene"));
  // IsAwake asks without creating anything; calling Instance here would already have rebuilt the
  // view.
  EXPECT_FALSE(PanelView::IsAwake());
  PanelView* rebuilt = PanelView::Instance();
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(rebuilt->GetNode().Parent(), Canvas());
}

TEST_F(SingletonTest, PrefabViewWithoutCanvasSurvivesSceneLoads) {
  RootView* view = RootView::Instance();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetNode().Parent(), nullptr);
  ASSERT_TRUE(engine->Scenes().LoadScene("OtherScene"));
  EXPECT_EQ(RootView::Instance(), view);
}

TEST_F(SingletonTest, ExistingNodeNamedAfterTheViewIsUsedAsItIs) {
  // The node sits one level below the canvas, so the search by class name must look deeper than
  // direct children.
  Engine::Node* holder = Canvas()->AddChild("Holder");
  Engine::Node* existing = holder->AddChild("PanelView");
  PanelView* view = PanelView::Instance();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(&view->GetNode(), existing);
  EXPECT_EQ(existing->Parent(), holder);
  EXPECT_EQ(existing->Find("Label"), nullptr) << "no template was instantiated";
}

TEST_F(SingletonTest, MissingTemplateGivesABareViewAndADestroyedViewIsRebuilt) {
  MissingView* view = MissingView::Instance();
  ASSERT_NE(view, nullptr);
  const Engine::Ref<MissingView> old(view);
  // The view still works as a component, but its node is empty because there was nothing to copy.
  EXPECT_EQ(view->GetNode().ChildCount(), 0u);
  view->GetNode().Destroy();
  // No step has run since Destroy, so the view must be disowned before the node is really gone.
  EXPECT_FALSE(MissingView::IsAwake()) << "a view being destroyed counts as none at once";
  MissingView* again = MissingView::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(Engine::Ref<MissingView>(again), old);
}

// A plain TEST suffices, since this kind needs no engine. Writing 7 through one call and reading
// it through another shows that both reach the same object.
TEST(ApiSingletonTest, MadeOnceOnFirstUse) {
  struct Counter {
    int value = 0;
  };
  ApiSingleton<Counter>::Api().value = 7;
  EXPECT_EQ(ApiSingleton<Counter>::Api().value, 7);
}

}  // namespace
}  // namespace Orvane::Testing
