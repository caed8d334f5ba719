/*
 * Checks that work queued on the engine thread singleton runs inside an engine's frame, at its
 * queue step and by its game time. The fixture ties the singleton to a fresh engine before each
 * test and unties it afterwards. Tests queue closures, step frames by hand and look in ran to see
 * which closures have run.
 */
#include "foundation/engine/EngineMainThread.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "foundation/threading/EngineThread.h"

namespace Orvane::Utils::Threading {
namespace {

using Engine::FrameStep;

class EngineMainThreadTest : public testing::Test {
 protected:
  void SetUp() override { InstallEngineMainThread(engine); }
  void TearDown() override { ResetEngineMainThread(); }

  Engine::Engine engine;
  EngineThread& thread = EngineThread::Instance();
  std::vector<std::string> ran;
};

TEST_F(EngineMainThreadTest, WorkQueuedFromAWorkerRunsAtTheQueueStepOfTheNextFrame) {
  FrameStep step = FrameStep::Idle;
  std::thread worker([&] {
    thread.QueueOnMainThread([&] {
      step = engine.CurrentStep();
      ran.push_back("worker");
    });
  });
  // The join puts the queueing before the frame, so the frame has to find the work.
  worker.join();
  EXPECT_TRUE(ran.empty());
  engine.Frame(0.02);
  EXPECT_EQ(ran, std::vector<std::string>{"worker"});
  EXPECT_EQ(step, FrameStep::MainThreadQueue);
}

TEST_F(EngineMainThreadTest, DelaysCountInTheEnginesGameTime) {
  // Binary fractions keep the sums exact.
  engine.Frame(0.25);
  thread.QueueOnMainThread([&] { ran.push_back("half"); }, 0.5f);
  engine.Frame(0.25);
  engine.Frame(0.125);
  EXPECT_TRUE(ran.empty());  // due at 0.75 s of game time, now 0.625 s
  engine.Frame(0.125);
  EXPECT_EQ(ran, std::vector<std::string>{"half"});

  // A slower game clock delays the work in real time too.
  engine.SetTimeScale(0.5f);
  thread.QueueOnMainThread([&] { ran.push_back("scaled"); }, 0.25f);
  // At half speed this frame adds 0.125 s, taking game time from 0.75 s to 0.875 s, short of the
  // 1.0 s due time.
  engine.Frame(0.25);
  EXPECT_EQ(ran.size(), 1u);
  engine.Frame(0.25);
  EXPECT_EQ(ran.back(), "scaled");
}

TEST_F(EngineMainThreadTest, ADispatcherDroppedWithItsEngineIsMadeAgainForTheNextEngine) {
  thread.QueueOnMainThread([&] { ran.push_back("lost"); });
  ResetEngineMainThread();  // queued work goes with the dispatcher

  Engine::Engine next;
  InstallEngineMainThread(next);
  thread.QueueOnMainThread([&] { ran.push_back("next"); });
  engine.Frame(0.02);
  EXPECT_TRUE(ran.empty());
  next.Frame(0.02);
  EXPECT_EQ(ran, std::vector<std::string>{"next"});
  // next dies at the end of this body, before TearDown runs, so it has to be untied here.
  ResetEngineMainThread();
}

}  // namespace
}  // namespace Orvane::Utils::Threading
