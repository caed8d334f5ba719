/*
 * Checks when component hooks run and how nodes behave as a tree. Most tests attach a recording
 * component, run frames and compare the full trace, so an extra hook fails a test just as a lost
 * one does. Creation and activation call their hooks directly, while Start and Update wait for a
 * frame and Destroy takes effect at the end of one. The others cover weak references, reparenting,
 * lookups, layout sizes and a hook that throws.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace Orvane::Engine {
namespace {

using Trace = std::vector<std::string>;

// Records each hook under its own name, so that several instances can share one trace. The two
// callbacks let a test run code from inside Start or Update.
class Hooks : public Component {
 public:
  Hooks(Node* node, Trace* trace, std::string name) : Component(node), trace_(trace), name_(std::move(name)) {}
  std::function<void()> onUpdate;
  std::function<void()> onStart;

 protected:
  void Awake() override { Add("Awake"); }
  void OnEnable() override { Add("OnEnable"); }
  void Start() override {
    Add("Start");
    if (onStart) onStart();
  }
  void Update() override {
    // Recorded before the callback, so the hook is in the trace ahead of whatever the callback
    // sets off, and even if it throws.
    Add("Update");
    if (onUpdate) onUpdate();
  }
  void OnDisable() override { Add("OnDisable"); }
  void OnDestroy() override { Add("OnDestroy"); }

 private:
  void Add(const char* hook) { trace_->push_back(name_ + "." + hook); }
  Trace* trace_;
  std::string name_;
};

// The trace is declared before the engine and so is destroyed after it, because hooks may still
// write to it while the engine shuts down.
struct LifecycleTest : ::testing::Test {
  Trace trace;
  Engine engine;
};

TEST_F(LifecycleTest, HooksRunInOrderOverAComponentsLife) {
  Node* n = engine.CreateNode("n");
  auto* h = n->AddComponent<Hooks>(&trace, "a");
  // Both have run before AddComponent returns, without any frame.
  EXPECT_EQ(trace, (Trace{"a.Awake", "a.OnEnable"}));
  engine.Frame(0.016);
  engine.Frame(0.016);
  h->SetEnabled(false);
  // Enabling again gives a second OnEnable, but the expected trace holds only one Awake and one
  // Start.
  h->SetEnabled(true);
  engine.Frame(0.016);
  n->Destroy();
  EXPECT_EQ(trace.back(), "a.Update") << "Destroy is deferred";
  // The frame after Destroy: no Update any more, then the end.
  engine.Frame(0.016);
  EXPECT_EQ(trace, (Trace{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update", "a.OnDisable", "a.OnEnable",
                          "a.Update", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveNodeDefersAwakeUntilActivated) {
  Node* n = engine.CreateNode("n");
  n->SetActive(false);
  n->AddComponent<Hooks>(&trace, "a");
  engine.Frame(0.016);
  EXPECT_TRUE(trace.empty());
  n->SetActive(true);
  // Awake and OnEnable come from the activation above, and this frame adds Start and Update.
  engine.Frame(0.016);
  EXPECT_EQ(trace, (Trace{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
  // A node destroyed without ever being active gets no OnDestroy.
  trace.clear();
  Node* never = engine.CreateNode("never");
  never->SetActive(false);
  never->AddComponent<Hooks>(&trace, "b");
  // Awake never ran for this component, so there is nothing for OnDestroy to pair with.
  never->DestroyImmediate();
  EXPECT_TRUE(trace.empty());
}

TEST_F(LifecycleTest, ObjectsMadeDuringUpdateStartNextFrameAndDestroyedOnesStopAtOnce) {
  Node* n = engine.CreateNode("n");
  auto* a = n->AddComponent<Hooks>(&trace, "a");
  Node* victim = engine.CreateNode("victim");
  // Made after a, so its Update would come later in the same frame. That is what lets a's callback
  // cut it off.
  victim->AddComponent<Hooks>(&trace, "v");
  bool once = true;
  a->onUpdate = [&] {
    // Without this guard each later frame would add another component and use victim after it is
    // gone.
    if (!once) return;
    once = false;
    n->AddComponent<Hooks>(&trace, "late");
    victim->Destroy();
  };
  engine.Frame(0.016);
  // a and v started; the late one woke at once but starts next frame; the
  // victim got no Update after Destroy in the same frame, and ended at the
  // destruction step.
  EXPECT_EQ(trace, (Trace{"a.Awake", "a.OnEnable", "v.Awake", "v.OnEnable", "a.Start", "v.Start", "a.Update",
                          "late.Awake", "late.OnEnable", "v.OnDisable", "v.OnDestroy"}));
  trace.clear();
  engine.Frame(0.016);
  // The pending Start runs ahead of all the updates, even that of the older component a.
  EXPECT_EQ(trace, (Trace{"late.Start", "a.Update", "late.Update"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtree) {
  Node* parent = engine.CreateNode("p");
  Node* child = parent->AddChild("c");
  child->AddComponent<Hooks>(&trace, "c");
  engine.Frame(0.016);
  trace.clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->ActiveInHierarchy());
  // The child's own flag is untouched; only the parent's state makes it inactive, so it comes back
  // by itself when the parent does.
  EXPECT_TRUE(child->ActiveSelf());
  engine.Frame(0.016);
  parent->SetActive(true);
  engine.Frame(0.016);
  // The frame run while inactive adds nothing, and coming back does not repeat Start.
  EXPECT_EQ(trace, (Trace{"c.OnDisable", "c.OnEnable", "c.Update"}));
}

TEST_F(LifecycleTest, RefsReadNullAfterDestructionAndNeverAnswerForAReusedSlot) {
  Node* a = engine.CreateNode("a");
  Ref<Node> ref(a);
  auto* comp = a->AddComponent<Hooks>(&trace, "x");
  Ref<Hooks> compRef(comp);
  a->Destroy();
  // Destroy only marks the node, so the reference still resolves until the frame below finishes.
  EXPECT_TRUE(ref) << "still there until the end of the frame";
  engine.Frame(0.016);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(compRef);
  // New objects reuse freed slots; the old handles stay null.
  for (int i = 0; i < 4; ++i) engine.CreateNode("fresh");
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(compRef.Get(), nullptr);
}

TEST_F(LifecycleTest, ReparentingKeepsWorldOrLocalPosition) {
  Node* a = engine.CreateNode("a");
  a->SetLocalPosition({100, 100});
  a->SetLocalScale({2, 2, 1});
  Node* b = engine.CreateNode("b");
  b->SetLocalPosition({300, 200});

  // Keeps the world position, so the local values are worked out anew. The scale becomes 1 / 2 =
  // 0.5 to cancel the parent's scale of 2.
  b->SetParent(a, true);
  EXPECT_FLOAT_EQ(b->Position().x, 300);
  EXPECT_FLOAT_EQ(b->Position().y, 200);
  EXPECT_FLOAT_EQ(b->LocalPosition().x, 100);  // (300 - 100) / 2
  EXPECT_FLOAT_EQ(b->LocalScale().x, 0.5f);

  Node* c = engine.CreateNode("c");
  c->SetLocalPosition({10, 20});
  // Keeps the local values, so the node moves in the world: 100 + 10 * 2 = 120 and 100 + 20 * 2 =
  // 140.
  c->SetParent(a, false);
  EXPECT_FLOAT_EQ(c->LocalPosition().x, 10);
  EXPECT_FLOAT_EQ(c->Position().x, 120);
  EXPECT_FLOAT_EQ(c->Position().y, 140);

  // A node cannot move under its own descendant.
  a->SetParent(c);
  // c is a child of a, so the call is refused and a stays a root; accepting it would close a loop
  // in the tree.
  EXPECT_EQ(a->Parent(), nullptr);
}

TEST_F(LifecycleTest, SiblingOrderTagsAndFinding) {
  Node* root = engine.CreateNode("Root");
  Node* x = root->AddChild("x");
  Node* y = root->AddChild("y");
  Node* z = root->AddChild("z");
  // The order is now z, x, y, which puts y at index 2.
  z->SetAsFirstSibling();
  EXPECT_EQ(root->Child(0), z);
  EXPECT_EQ(y->GetSiblingIndex(), 2);
  x->AddChild("deep")->SetTag("Marker");
  // The engine's path begins with the root's own name, while a node's path begins below that node.
  EXPECT_EQ(engine.Find("Root/x/deep"), root->Find("x/deep"));
  EXPECT_NE(engine.FindWithTag("Marker"), nullptr);
  EXPECT_EQ(root->FindDeep("deep"), engine.FindWithTag("Marker"));
  // The tagged node's own flag stays on; it drops out of the search because its parent is
  // inactive.
  x->SetActive(false);
  EXPECT_EQ(engine.FindWithTag("Marker"), nullptr) << "lookups see active nodes only";
  EXPECT_NE(root->Find("x/deep"), nullptr) << "a path below a node sees inactive ones";
  auto* hooks = y->AddComponent<Hooks>(&trace, "h");
  EXPECT_EQ(engine.FindObjectOfType<Hooks>(), hooks);
}

TEST_F(LifecycleTest, StretchedChildFollowsItsParentsSize) {
  Node* panel = engine.CreateNode("panel");
  panel->SetSize({400, 200});
  Node* fill = panel->AddChild("fill");
  fill->StretchToParent();
  // The offsets move the two corners inward by 10 each, so every side loses 20: 400 - 20 = 380 and
  // 200 - 20 = 180.
  fill->SetOffsetMin({10, 10});
  fill->SetOffsetMax({-10, -10});
  EXPECT_EQ(fill->Size(), (Vector2{380, 180}));
  panel->SetSize({600, 300});
  // Nothing was set on the child again; its size follows from the new parent size, 600 - 20 and
  // 300 - 20.
  EXPECT_EQ(fill->Size(), (Vector2{580, 280}));
  // The root's parent is the screen: a root at the centre.
  panel->SetAnchoredPosition({0, 0});
  // Half of a 1280 by 720 screen.
  EXPECT_FLOAT_EQ(panel->Position().x, 640);
  EXPECT_FLOAT_EQ(panel->Position().y, 360);
}

TEST_F(LifecycleTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  std::vector<std::string> lines;
  SetLogSink([&](LogLevel, std::string_view text) { lines.emplace_back(text); });
  Node* n = engine.CreateNode("n");
  auto* bad = n->AddComponent<Hooks>(&trace, "bad");
  n->AddComponent<Hooks>(&trace, "good");
  bad->onUpdate = [] { throw std::runtime_error("boom"); };
  engine.Frame(0.016);
  // Reset before the checks, because the sink holds a reference to lines and a failed ASSERT would
  // leave the function with it still installed.
  SetLogSink({});
  // The second component on the same node still gets its Update in the frame where the first one
  // threw.
  EXPECT_EQ(trace.back(), "good.Update");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("boom"), std::string::npos);
}

}  // namespace
}  // namespace Orvane::Engine
