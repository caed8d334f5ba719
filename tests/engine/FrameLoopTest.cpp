/*
 * Checks the order of the steps inside one engine frame by giving each step something that appends
 * a word to a shared trace, then comparing the whole trace after a single Frame call. A component
 * supplies the hook words, while a timer, a tween, a routine, the main thread queue and a key
 * listener supply the rest. An earlier frame gets the first-time hooks out of the way, so the
 * trace that is compared holds only the repeating steps and one destruction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace Orvane::Engine {
namespace {

using Trace = std::vector<std::string>;

// Records each hook it receives.
class Recorder : public Component {
 public:
  Recorder(Node* node, Trace* trace, std::string name) : Component(node), trace_(trace), name_(std::move(name)) {}

 protected:
  void Awake() override { Add("Awake"); }
  void OnEnable() override { Add("OnEnable"); }
  void Start() override { Add("Start"); }
  void FixedUpdate() override { Add("FixedUpdate"); }
  void Update() override { Add("Update"); }
  void LateUpdate() override { Add("LateUpdate"); }
  void OnDisable() override { Add("OnDisable"); }
  void OnDestroy() override { Add("OnDestroy"); }

 private:
  void Add(const char* hook) { trace_->push_back(name_ + "." + hook); }
  Trace* trace_;
  std::string name_;
};

// Waits before it pushes, because StartRoutine runs the body up to the first wait at once.
Routine TraceEachStep(Trace* trace) {
  while (true) {
    co_await Wait::NextFrame();
    trace->push_back("routine");
    co_await Wait::EndOfFrame();
    trace->push_back("endOfFrame");
  }
}

class RecordingNode : public Component {
 public:
  RecordingNode(Node* node, Trace* trace) : Component(node), trace_(trace) {}
  void OnDestroy() override { trace_->push_back("destroyed"); }
  Trace* trace_;
};

TEST(FrameLoop, StepsRunInTheDocumentedOrder) {
  Trace trace;  // outlives the engine, whose shutdown still calls hooks
  Engine engine;
  Node* node = engine.CreateNode("n");
  node->AddComponent<Recorder>(&trace, "c");
  // Fixed ticks happen only once 20 ms of game time have built up.
  engine.Frame(0.01);
  trace.clear();

  Node* doomed = engine.CreateNode("doomed");
  doomed->AddComponent<RecordingNode>(&trace);
  engine.SetMainThreadQueueStep([&](double) { trace.push_back("mainThreadQueue"); });
  Schedule::EveryFrame(node, [&](float) { trace.push_back("everyFrame"); });
  Schedule::Every(node, 0, [&] { trace.push_back("timer"); });
  // A duration of 10 keeps the tween running well past the tested frame.
  Tweens::To(node, [] { return 0.0f; }, [&](float) { trace.push_back("tween"); }, 1, 10);
  StartRoutine(node, TraceEachStep(&trace));
  engine.GetInput().onKey.Add([&](const KeyEvent&) { trace.push_back("input"); });
  KeyEvent escape;
  escape.key = Key::Escape;
  engine.GetInput().InjectKey(escape);
  // The destruction is asked for in the timer step, yet "destroyed" is expected last, because
  // Destroy only takes effect at the end of the frame.
  Schedule::After(node, 0, [doomed] { doomed->Destroy(); });
  trace.clear();

  // 0.01 + 0.01 reaches the 20 ms tick, so exactly one FixedUpdate is expected.
  engine.Frame(0.01);
  Trace expected = {"input",     "c.FixedUpdate", "c.Update", "everyFrame", "mainThreadQueue", "timer",
                    "routine",   "tween",         "c.LateUpdate", "endOfFrame", "destroyed"};
  EXPECT_EQ(trace, expected);
}

}  // namespace
}  // namespace Orvane::Engine
