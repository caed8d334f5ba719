/*
 * Checks that work tied to an owner stops when the owner is destroyed. A table lists the ways to
 * start such work, and each entry is run against each way of dying, with a counter that must stay
 * at zero. A control suite runs the same table with a living owner, since a zero would prove
 * nothing if the work could not run at all. The single tests after that cover destruction in the
 * middle of a frame, handles that cancel when they leave scope, and handles that outlive their
 * engine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Engine.h"
#include "engine/controls/Image.h"

namespace Orvane::Engine {
namespace {

// Every kind of work a node can start. Each case starts one that would
// call `hit` within the next second, then the owner dies in one of three
// ways; the callback must never run.
struct Kind {
  const char* name;
  std::function<void(Engine&, Object* owner, int* hit)> start;
};

// Touches hit only after the wait, so a null pointer is fine as long as the routine is not
// resumed.
Routine CountAfterWait(int* hit) {
  co_await Wait::Seconds(0.1);
  ++*hit;
}

Routine CountAtEndOfFrame(int* hit) {
  co_await Wait::EndOfFrame();
  ++*hit;
}

// Lives for the whole program, beyond any single engine. A listener left on it would carry over
// into the next case with a pointer to a dead counter, which is why users call RemoveAll at the
// end.
Event<>& SharedEvent() {
  static Event<> event;
  return event;
}

const Kind kKinds[] = {
    {"After", [](Engine&, Object* o, int* hit) { Schedule::After(o, 0.1, [hit] { ++*hit; }); }},
    {"Every", [](Engine&, Object* o, int* hit) { Schedule::Every(o, 0.05, [hit] { ++*hit; }); }},
    {"EveryFrame", [](Engine&, Object* o, int* hit) { Schedule::EveryFrame(o, [hit](float) { ++*hit; }); }},
    {"EveryFrameUnscaled",
     [](Engine&, Object* o, int* hit) { Schedule::EveryFrame(o, [hit](float) { ++*hit; }, TimeKind::Unscaled); }},
    {"EveryFixedUpdate", [](Engine&, Object* o, int* hit) { Schedule::EveryFixedUpdate(o, [hit] { ++*hit; }); }},
    {"Routine", [](Engine&, Object* o, int* hit) { StartRoutine(o, CountAfterWait(hit)); }},
    {"EndOfFrameRoutine", [](Engine&, Object* o, int* hit) { StartRoutine(o, CountAtEndOfFrame(hit)); }},
    {"TweenUpdate",
     [](Engine&, Object* o, int* hit) { Tweens::To(o, [] { return 0.0f; }, [hit](float) { ++*hit; }, 1, 0.5f); }},
    {"TweenComplete",
     [](Engine&, Object* o, int* hit) {
       // The setter does nothing, so only the completion callback can count.
       Tweens::To(o, [] { return 0.0f; }, [](float) {}, 1, 0.05f).OnComplete([hit] { ++*hit; });
     }},
    {"SequenceCallback",
     [](Engine&, Object* o, int* hit) {
       Tweens::Sequence(o).AppendInterval(0.05f).AppendCallback([hit] { ++*hit; });
     }},
    {"EventListener", [](Engine&, Object* o, int* hit) { SharedEvent().Add(o, [hit] { ++*hit; }); }},
    {"PendingCallback",
     [](Engine& e, Object* o, int* hit) {
       // An answer that arrives later, through the application runner.
       auto answer = Schedule::Guard(o, [hit] { ++*hit; });
       // This timer belongs to the runner, which outlives the node, so it does fire. The guard
       // around the callback is the only thing that can hold the call back.
       Schedule::After(&e.Runner(), 0.1, [answer] { answer(); });
     }},
};

enum class Death { DeferredDestroy, DestroyImmediate, ParentDestroyed, ComponentDestroyed };

// 20 frames of 0.05 make one second, longer than every delay in the table. The shared event is
// raised after each frame because no engine step raises it.
void RunFrames(Engine& engine, int frames) {
  for (int i = 0; i < frames; ++i) {
    engine.Frame(0.05);
    SharedEvent().Invoke();
  }
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Kind, Death>>& info) {
  // Indexed by the enum value, so the names must keep the order of Death. Test names may hold only
  // letters, digits and underscores.
  static const char* deaths[] = {"Destroy", "DestroyImmediate", "ParentDestroyed", "ComponentDestroyed"};
  return std::string(std::get<0>(info.param).name) + "_" + deaths[static_cast<int>(std::get<1>(info.param))];
}

class OwnershipTest : public ::testing::TestWithParam<std::tuple<Kind, Death>> {};

TEST_P(OwnershipTest, WorkNeverRunsAfterItsOwnerIsDestroyed) {
  auto [kind, death] = GetParam();
  Engine engine;
  int hit = 0;
  Node* parent = engine.CreateNode("parent");
  Node* node = parent->AddChild("node");
  Object* owner = node;
  // Here the node itself lives on, so the work must be tied to the component and not merely to its
  // node.
  if (death == Death::ComponentDestroyed) owner = node->AddComponent<Image>();
  kind.start(engine, owner, &hit);

  // No frame runs between the start and the death. With a deferred Destroy, the owner still exists
  // during the first frame, and its work must be silent even then.
  switch (death) {
    case Death::DeferredDestroy: node->Destroy(); break;
    case Death::DestroyImmediate: node->DestroyImmediate(); break;
    case Death::ParentDestroyed: parent->Destroy(); break;
    case Death::ComponentDestroyed: static_cast<Component*>(owner)->Destroy(); break;
  }
  RunFrames(engine, 20);
  EXPECT_EQ(hit, 0) << kind.name;
  // Reached even if the check above fails, because EXPECT does not leave the function.
  SharedEvent().RemoveAll();
}

class OwnershipControl : public ::testing::TestWithParam<Kind> {};

TEST_P(OwnershipControl, TheSameWorkRunsWhileItsOwnerLives) {
  const Kind& kind = GetParam();
  Engine engine;
  int hit = 0;
  Node* node = engine.CreateNode("node");
  kind.start(engine, node, &hit);
  RunFrames(engine, 20);
  // Only more than zero is asked for, as the repeating kinds count many times and the others once.
  EXPECT_GT(hit, 0) << kind.name;
  SharedEvent().RemoveAll();
}

// 12 kinds times 4 deaths gives 48 cases.
INSTANTIATE_TEST_SUITE_P(AllKinds, OwnershipTest,
                         ::testing::Combine(::testing::ValuesIn(kKinds),
                                            ::testing::Values(Death::DeferredDestroy, Death::DestroyImmediate,
                                                              Death::ParentDestroyed, Death::ComponentDestroyed)),
                         CaseName);

INSTANTIATE_TEST_SUITE_P(AllKinds, OwnershipControl, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

TEST(Ownership, DestroyedMidFrameByAnEarlierCallbackStopsTheRestAtOnce) {
  Engine engine;
  Node* killer = engine.CreateNode("killer");
  Node* victim = engine.CreateNode("victim");
  int victimCalls = 0;
  // Both due in the same frame; the first destroys the second's owner.
  Schedule::After(killer, 0.1, [victim] { victim->Destroy(); });
  // Relies on timers due at the same moment running in the order they were made.
  Schedule::After(victim, 0.1, [&] { ++victimCalls; });
  engine.Frame(0.1);
  EXPECT_EQ(victimCalls, 0);
}

TEST(Ownership, ScopedHandlesCancelWhenTheyGoAway) {
  Engine engine;
  Node* node = engine.CreateNode("node");
  int hits = 0;
  {
    // An interval of 0 fires once per frame. Leaving the block cancels it, so the next frame must
    // not add a hit.
    ScopedTimer timer = Schedule::Every(node, 0, [&] { ++hits; });
    engine.Frame(0.016);
    EXPECT_EQ(hits, 1);
  }
  engine.Frame(0.016);
  EXPECT_EQ(hits, 1);

  ScopedTimer pending = Schedule::After(node, 0.2, [&] { hits += 10; });
  pending = Schedule::After(node, 0.2, [&] { hits += 100; });  // replacing cancels the first
  engine.Frame(0.3);
  // 1 + 100. Had the replaced timer still fired, this would be 111.
  EXPECT_EQ(hits, 101);

  Event<> event;
  {
    Subscription s = event.Subscribe([&] { ++hits; });
    event.Invoke();
  }
  event.Invoke();
  // Only the Invoke inside the block counted, because the subscription ended with it.
  EXPECT_EQ(hits, 102);
}

TEST(Ownership, HandlesOutlivingTheirEngineAreHarmless) {
  // Declared outside the block, so they are still there when the engine and its node are gone.
  TimerHandle timer;
  RoutineHandle routine;
  Tween tween;
  {
    Engine engine;
    Node* node = engine.CreateNode("n");
    timer = Schedule::Every(node, 1, [] {});
    // The null counter is never touched, since no frame runs and the routine stays at its first
    // wait.
    routine = StartRoutine(node, CountAfterWait(nullptr));
    tween = Tweens::Scale(node, 2.0f, 1);
  }
  EXPECT_FALSE(timer.IsActive());
  EXPECT_FALSE(routine.IsRunning());
  EXPECT_FALSE(tween.IsActive());
  // These calls must return quietly, with no engine left to look anything up in.
  timer.Cancel();
  routine.Stop();
  tween.Kill(true);
}

}  // namespace
}  // namespace Orvane::Engine
