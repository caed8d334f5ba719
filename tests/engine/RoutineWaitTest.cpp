// When a routine's wait ends, for every place in the frame where the wait can
// begin. A wait begun in frame F is first tested in the routines step of
// F + 1, so a routine that steps once per frame never takes two steps in one
// frame; end-of-frame waits end in the end-of-frame step of F.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace Orvane::Engine {
namespace {

// Every frame is one fixed tick long, so FixedUpdate runs once per frame.
constexpr double kDt = 0.02;

struct Mark {
  std::uint64_t frame = 0;
  FrameStep step = FrameStep::Idle;
  bool operator==(const Mark&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Mark& m) {
  return os << "{frame " << m.frame << ", step " << static_cast<int>(m.step) << "}";
}

enum class WaitKind { NextFrame, ZeroSeconds, OneFrameOfSeconds, ZeroRealSeconds, Until, While, EndOfFrame };

const char* Name(WaitKind k) {
  switch (k) {
    case WaitKind::NextFrame: return "NextFrame";
    case WaitKind::ZeroSeconds: return "Seconds(0)";
    case WaitKind::OneFrameOfSeconds: return "Seconds(dt)";
    case WaitKind::ZeroRealSeconds: return "RealSeconds(0)";
    case WaitKind::Until: return "Until";
    case WaitKind::While: return "While";
    case WaitKind::EndOfFrame: return "EndOfFrame";
  }
  return "?";
}

struct Probe {
  Engine* engine = nullptr;
  std::optional<Mark> began;
  std::vector<Mark> resumed;
  Mark Now() const { return {engine->Time().frameCount, engine->CurrentStep()}; }
};

// Begins one wait of the given kind and notes where it began and ended. The
// predicates fail when first tested (at the co_await) and pass on every test
// after that, so they end at the first test the scheduler makes.
Routine WaitOnce(Probe* probe, WaitKind kind, bool nextFrameFirst) {
  if (nextFrameFirst) co_await Wait::NextFrame();
  probe->began = probe->Now();
  int tests = 0;
  switch (kind) {
    case WaitKind::NextFrame: co_await Wait::NextFrame(); break;
    case WaitKind::ZeroSeconds: co_await Wait::Seconds(0); break;
    case WaitKind::OneFrameOfSeconds: co_await Wait::Seconds(kDt); break;
    case WaitKind::ZeroRealSeconds: co_await Wait::RealSeconds(0); break;
    case WaitKind::Until: co_await Wait::Until([&tests] { return ++tests > 1; }); break;
    case WaitKind::While: co_await Wait::While([&tests] { return ++tests == 1; }); break;
    case WaitKind::EndOfFrame: co_await Wait::EndOfFrame(); break;
  }
  probe->resumed.push_back(probe->Now());
}

// A component that runs the given work in one of its hooks, once.
class Hooks : public Component {
 public:
  explicit Hooks(Node* node) : Component(node) {}
  std::function<void()> onStart, onFixedUpdate, onUpdate, onLateUpdate;

 protected:
  void Start() override { Fire(onStart); }
  void FixedUpdate() override { Fire(onFixedUpdate); }
  void Update() override { Fire(onUpdate); }
  void LateUpdate() override { Fire(onLateUpdate); }

 private:
  static void Fire(std::function<void()>& fn) {
    if (fn) std::exchange(fn, nullptr)();
  }
};

struct Fixture {
  Engine engine;
  Node* node = engine.CreateNode("host");
  Probe probe;
  WaitKind kind = WaitKind::NextFrame;
  bool begun = false;

  Fixture() {
    probe.engine = &engine;
    engine.Frame(kDt);  // frame 1: nothing pending
  }
  // Starts the waiting routine, once, wherever this is called.
  void Begin() {
    if (begun) return;
    begun = true;
    StartRoutine(node, WaitOnce(&probe, kind, false));
  }
  std::function<void()> BeginFn() {
    return [this] { Begin(); };
  }
};

Routine StartAnotherNextFrame(Fixture* f) {
  co_await Wait::NextFrame();
  f->Begin();
}

// Each place arranges, between frames, for the wait to begin during the
// next frame, and names the step it begins in.
struct Place {
  const char* name;
  FrameStep step;
  void (*arrange)(Fixture&);
};

const Place kPlaces[] = {
    {"Start", FrameStep::Update, [](Fixture& f) { f.node->AddComponent<Hooks>()->onStart = f.BeginFn(); }},
    {"FixedUpdate", FrameStep::FixedUpdate,
     [](Fixture& f) {
       // A component's first FixedUpdate comes after its Start, a frame later.
       auto* hooks = f.node->AddComponent<Hooks>();
       f.engine.Frame(kDt);
       hooks->onFixedUpdate = f.BeginFn();
     }},
    {"Update", FrameStep::Update, [](Fixture& f) { f.node->AddComponent<Hooks>()->onUpdate = f.BeginFn(); }},
    {"LateUpdate", FrameStep::LateUpdate,
     [](Fixture& f) { f.node->AddComponent<Hooks>()->onLateUpdate = f.BeginFn(); }},
    {"key listener", FrameStep::Input,
     [](Fixture& f) {
       f.engine.GetInput().onKey.Add(f.node, [&f](const KeyEvent&) { f.Begin(); });
       KeyEvent key;
       key.key = Key::Escape;
       f.engine.GetInput().InjectKey(key);
     }},
    {"application listener", FrameStep::Input,
     [](Fixture& f) {
       f.engine.onApplicationPause.Add(f.node, [&f](bool) { f.Begin(); });
       f.engine.InjectApplicationPause(true);
     }},
    {"per-frame callback", FrameStep::Update,
     [](Fixture& f) { Schedule::EveryFrame(f.node, [&f](float) { f.Begin(); }); }},
    {"fixed callback", FrameStep::FixedUpdate,
     [](Fixture& f) { Schedule::EveryFixedUpdate(f.node, [&f] { f.Begin(); }); }},
    {"main-thread queue", FrameStep::MainThreadQueue,
     [](Fixture& f) { f.engine.SetMainThreadQueueStep([&f](double) { f.Begin(); }); }},
    {"timer", FrameStep::Routines, [](Fixture& f) { Schedule::After(f.node, 0, f.BeginFn()); }},
    {"tween callback", FrameStep::Tweens,
     [](Fixture& f) {
       Tweens::To(f.node, [] { return 0.0f; }, [](float) {}, 1, 0).OnComplete(f.BeginFn());
     }},
    {"another routine", FrameStep::Routines, [](Fixture& f) { StartRoutine(f.node, StartAnotherNextFrame(&f)); }},
    {"the same routine", FrameStep::Routines,
     [](Fixture& f) {
       f.begun = true;
       StartRoutine(f.node, WaitOnce(&f.probe, f.kind, true));
     }},
};

const WaitKind kKinds[] = {WaitKind::NextFrame, WaitKind::ZeroSeconds, WaitKind::OneFrameOfSeconds,
                           WaitKind::ZeroRealSeconds, WaitKind::Until, WaitKind::While, WaitKind::EndOfFrame};

TEST(RoutineWait, EndsInTheFrameAfterItBeganWhereverItBegan) {
  for (const Place& place : kPlaces) {
    for (WaitKind kind : kKinds) {
      SCOPED_TRACE(std::string(place.name) + " x " + Name(kind));
      Fixture f;
      f.kind = kind;
      place.arrange(f);
      const std::uint64_t began = f.engine.Time().frameCount + 1;
      f.engine.Frame(kDt);  // the wait begins in this frame
      ASSERT_TRUE(f.probe.began.has_value());
      EXPECT_EQ(*f.probe.began, (Mark{began, place.step}));
      for (int i = 0; i < 3; ++i) f.engine.Frame(kDt);
      Mark expected = kind == WaitKind::EndOfFrame ? Mark{began, FrameStep::EndOfFrame}
                                                   : Mark{began + 1, FrameStep::Routines};
      EXPECT_EQ(f.probe.resumed, std::vector<Mark>{expected});
    }
  }
}

// A routine that waits for the next frame in a loop steps once per frame,
// from the frame after the one that started it, wherever it was started.
Routine CountSteps(Probe* probe) {
  while (true) {
    probe->resumed.push_back(probe->Now());
    co_await Wait::NextFrame();
  }
}

TEST(RoutineWait, ALoopStartedInUpdateStepsOncePerFrame) {
  Fixture f;
  auto* hooks = f.node->AddComponent<Hooks>();
  hooks->onUpdate = [&f] { StartRoutine(f.node, CountSteps(&f.probe)); };
  f.engine.Frame(kDt);  // frame 2
  f.engine.Frame(kDt);
  f.engine.Frame(kDt);
  std::vector<Mark> expected = {{2, FrameStep::Update}, {3, FrameStep::Routines}, {4, FrameStep::Routines}};
  EXPECT_EQ(f.probe.resumed, expected);
}

}  // namespace
}  // namespace Orvane::Engine
