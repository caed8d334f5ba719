/*
 * Checks coroutines that the engine resumes from its frames. Starting a routine runs it up to its
 * first wait, and later frames carry it on when the wait is over: a frame, scaled or real time, a
 * condition, or the end of the frame. The tests also cover one routine awaiting another, stopping
 * from outside and from within, exceptions, and the difference between a node and the application
 * runner as owner.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace Orvane::Engine {
namespace {

using Trace = std::vector<std::string>;

Routine Steps(Trace* t) {
  t->push_back("first");
  co_await Wait::NextFrame();
  t->push_back("next frame");
  co_await Wait::Seconds(0.5);
  t->push_back("after 0.5s");
  co_await Wait::RealSeconds(0.5);
  t->push_back("after 0.5 real s");
}

TEST(Routine, FirstStepRunsInsideStartThenWaitsResumeOnLaterFrames) {
  Engine engine;
  Trace t;
  Node* n = engine.CreateNode("n");
  RoutineHandle h = StartRoutine(n, Steps(&t));
  EXPECT_EQ(t, (Trace{"first"}));
  engine.Frame(0.1);
  EXPECT_EQ(t.back(), "next frame");
  engine.Frame(0.3);  // 0.3 of 0.5
  EXPECT_EQ(t.back(), "next frame");
  // The wait began in the 0.1 frame, so only 0.3 + 0.2 count towards it.
  engine.Frame(0.2);  // reaches 0.5
  EXPECT_EQ(t.back(), "after 0.5s");
  // Scaled time stops; the real-time wait still ends.
  engine.SetTimeScale(0);
  engine.Frame(0.25);
  // 0.25 + 0.25 reaches the half second of real time, although no scaled time passes.
  engine.Frame(0.25);
  EXPECT_EQ(t.back(), "after 0.5 real s");
  EXPECT_FALSE(h.IsRunning());
}

// The counter tells how far the routine got: 1 after the first condition, 2 after the second.
Routine WaitFlag(const bool* flag, int* resumed) {
  co_await Wait::Until([flag] { return *flag; });
  ++*resumed;
  co_await Wait::While([flag] { return *flag; });
  ++*resumed;
}

TEST(Routine, UntilAndWhileTestEachFrame) {
  Engine engine;
  Node* n = engine.CreateNode("n");
  bool flag = false;
  int resumed = 0;
  StartRoutine(n, WaitFlag(&flag, &resumed));
  engine.Frame(0.1);
  engine.Frame(0.1);
  EXPECT_EQ(resumed, 0);
  flag = true;
  engine.Frame(0.1);
  // Stays at 1 because the flag that ended the first wait is the very thing that holds the second
  // one.
  EXPECT_EQ(resumed, 1);
  flag = false;
  engine.Frame(0.1);
  EXPECT_EQ(resumed, 2);
}

Routine Child(Trace* t) {
  t->push_back("child start");
  co_await Wait::NextFrame();
  t->push_back("child end");
}

Routine Parent(Trace* t) {
  // The child runs as part of this routine: its first step happens inside StartRoutine, and the
  // parent goes on only when it is done.
  co_await Child(t);
  t->push_back("parent after child");
  co_await Wait::EndOfFrame();
  t->push_back("end of frame");
}

TEST(Routine, AwaitingARoutineRunsItFirst) {
  Engine engine;
  Trace t;
  Node* n = engine.CreateNode("n");
  StartRoutine(n, Parent(&t));
  EXPECT_EQ(t, (Trace{"child start"}));
  engine.Frame(0.1);
  // One frame ends the child, resumes the parent and still reaches the end-of-frame wait.
  EXPECT_EQ(t, (Trace{"child start", "child end", "parent after child", "end of frame"}));
}

Routine Forever(int* ticks) {
  while (true) {
    co_await Wait::NextFrame();
    ++*ticks;
  }
}

// Takes a pointer to the handle because the handle does not exist yet when the routine is created.
// The first wait gives the caller time to store it.
Routine StopsItself(RoutineHandle* self, int* after) {
  co_await Wait::NextFrame();
  // The body runs on after this call until the next wait, and is not resumed from there.
  self->Stop();
  co_await Wait::NextFrame();
  ++*after;
}

TEST(Routine, StopOneStopAllAndStopFromInside) {
  Engine engine;
  Node* n = engine.CreateNode("n");
  int a = 0, b = 0, c = 0;
  RoutineHandle ha = StartRoutine(n, Forever(&a));
  StartRoutine(n, Forever(&b));
  Node* other = engine.CreateNode("other");
  StartRoutine(other, Forever(&c));
  engine.Frame(0.1);
  // a stops after one tick, while b, on the same node, gets its second in the next frame.
  ha.Stop();
  engine.Frame(0.1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  StopAllRoutines(n);
  engine.Frame(0.1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 3) << "another node's routine runs on";

  RoutineHandle self;
  int after = 0;
  self = StartRoutine(n, StopsItself(&self, &after));
  engine.Frame(0.1);
  engine.Frame(0.1);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(self.IsRunning());
}

Routine Throws(int* before) {
  ++*before;
  co_await Wait::NextFrame();
  throw std::runtime_error("routine failure");
}

TEST(Routine, AnExceptionEndsOnlyThatRoutine) {
  Engine engine;
  // Swallows the message that the thrown exception is expected to log.
  SetLogSink([](LogLevel, std::string_view) {});
  Node* n = engine.CreateNode("n");
  int before = 0, ticks = 0;
  RoutineHandle bad = StartRoutine(n, Throws(&before));
  StartRoutine(n, Forever(&ticks));
  engine.Frame(0.1);
  engine.Frame(0.1);
  SetLogSink({});
  EXPECT_FALSE(bad.IsRunning());
  // One tick per frame, also in the frame where the other routine on the node threw.
  EXPECT_EQ(ticks, 2);
}

Routine LongLived(Ref<Node> view, int* touched) {
  co_await Wait::Seconds(1);
  if (view) ++*touched;  // work on the application runner checks its handles
}

TEST(Routine, RunnerRoutinesOutliveViews) {
  Engine engine;
  Node* view = engine.CreateNode("view");
  int touched = 0;
  // Owned by the runner, so destroying the view does not stop it. The view is passed as a Ref,
  // since a plain pointer would dangle after the wait.
  RoutineHandle h = StartRoutine(&engine.Runner(), LongLived(view, &touched));
  view->Destroy();
  engine.Frame(0.5);
  EXPECT_TRUE(h.IsRunning());
  engine.Frame(0.5);
  EXPECT_FALSE(h.IsRunning());
  // The routine did finish its one second, 0.5 + 0.5, but found the reference null and left the
  // counter alone.
  EXPECT_EQ(touched, 0);
}

}  // namespace
}  // namespace Orvane::Engine
