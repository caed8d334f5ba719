/*
 * Checks how work passes between threads: the dispatcher that runs queued actions on Update, the
 * capped worker pool, the two threading services and the handler that takes its service from the
 * settings. The dispatcher tests move a clock by hand and call Update themselves, so delays pass
 * without real waiting. Tests on real threads wait on promises, futures or a latch with a time
 * limit, so lost work shows as a failed check. Logged failures are read back from the test
 * settings.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "TestSettings.h"
#include "foundation/threading/EngineThread.h"
#include "foundation/threading/MainThreadRunner.h"
#include "foundation/threading/SimpleThread.h"
#include "foundation/threading/ThreadHandler.h"
#include "foundation/threading/WorkerPool.h"

namespace Orvane::Utils::Threading {
namespace {

using Loggers::ELogType;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A safety net for waits on real threads; a passing run never reaches it.
constexpr auto kTimeout = std::chrono::seconds(20);

// Counts down once per arrival; Wait() returns when the count has reached zero.
class Latch {
 public:
  // With a count of zero or less, Wait returns at once.
  explicit Latch(int count) : count_(count) {}
  // Extra arrivals take the count below zero, which the <= tests allow. Notifying under the lock
  // means a waiter cannot return and destroy the latch in the middle of the notify call.
  void CountDown() {
    std::lock_guard lock(mutex_);
    if (--count_ <= 0) changed_.notify_all();
  }
  // Returns false when the time limit passes. The predicate covers arrivals that came before the
  // wait as well as spurious wake-ups.
  bool Wait() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kTimeout, [&] { return count_ <= 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int count_;
};

// Member order matters: the runner is built from the clock, and it is destroyed before the
// settings are put back. The clock starts at 10, so a delay of 0.5 is due at 10.5.
class MainThreadRunnerTest : public ::testing::Test {
 protected:
  std::shared_ptr<ManualGameClock> clock = std::make_shared<ManualGameClock>(10.0);
  Testing::ScopedTestSettings settings;
  MainThreadRunner runner{clock};
  std::vector<std::string> ran;

  // The action holds the fixture's address, so it must run while the fixture is alive. The list
  // has no lock, because these actions run on the thread that calls Update.
  Action Record(std::string name) {
    return [this, name] { ran.push_back(name); };
  }
};

TEST_F(MainThreadRunnerTest, AnActionQueuedFromAWorkerRunsInTheNextFrameOnTheMainThread) {
  std::thread::id ranOn;
  std::thread worker(
      [&] { MainThreadRunner::QueueOnMainThread([&] { ranOn = std::this_thread::get_id(); }); });
  // Joining first makes sure the action is queued before Update, and that the check below would
  // notice if it had already run on the worker.
  worker.join();
  EXPECT_EQ(ranOn, std::thread::id());
  runner.Update();
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// Queued at 10.0 with a delay of 0.5, the action is due at 10.5: the frame at 10.25 is too early,
// and the one at exactly 10.5 counts. These times are exact in binary, so the equal case is
// dependable. The last Update shows that it runs once.
TEST_F(MainThreadRunnerTest, ADelayedActionRunsInTheFirstFrameAtOrAfterItsTime) {
  MainThreadRunner::QueueOnMainThread(Record("half"), 0.5f);
  clock->Set(10.25);
  runner.Update();
  EXPECT_THAT(ran, IsEmpty());
  clock->Set(10.5);
  runner.Update();
  EXPECT_THAT(ran, ElementsAre("half"));
  runner.Update();
  EXPECT_THAT(ran, ElementsAre("half"));
}

// A due time in the past does not turn the action into an immediate one: "negative" is queued
// first and still runs second.
TEST_F(MainThreadRunnerTest, ANegativeDelayIsDelayedAndRunsInTheNextFrame) {
  MainThreadRunner::QueueOnMainThread(Record("negative"), -1.0f);
  MainThreadRunner::QueueOnMainThread(Record("immediate"));
  runner.Update();
  // Immediate actions run before the delayed ones of the same frame.
  EXPECT_THAT(ran, ElementsAre("immediate", "negative"));
}

// B is due at 10.25 and A at 10.125, so both are ready at 10.5; sorting by due time would put A
// first. "later" is due at 12.0 and runs in the frame at 12.5.
TEST_F(MainThreadRunnerTest, DelayedActionsDueTogetherRunInQueueOrderNotByDueTime) {
  MainThreadRunner::QueueOnMainThread(Record("B"), 0.25f);
  MainThreadRunner::QueueOnMainThread(Record("A"), 0.125f);
  MainThreadRunner::QueueOnMainThread(Record("later"), 2.0f);
  clock->Advance(0.5);
  runner.Update();
  EXPECT_THAT(ran, ElementsAre("B", "A"));
  clock->Advance(2.0);
  runner.Update();
  EXPECT_THAT(ran, ElementsAre("B", "A", "later"));
}

// If the same drain picked up new work, an action that queues itself again would keep the frame
// from ending. The test also needs queueing from inside a running action not to block.
TEST_F(MainThreadRunnerTest, AnActionQueuedDuringTheDrainWaitsForTheNextFrame) {
  MainThreadRunner::QueueOnMainThread([&] {
    ran.push_back("first");
    MainThreadRunner::QueueOnMainThread(Record("queued while draining"));
  });
  runner.Update();
  EXPECT_THAT(ran, ElementsAre("first"));
  runner.Update();
  EXPECT_THAT(ran, ElementsAre("first", "queued while draining"));
}

TEST_F(MainThreadRunnerTest, AThrowingActionIsLoggedAndTheRestOfTheBatchRuns) {
  MainThreadRunner::QueueOnMainThread(Record("1"));
  MainThreadRunner::QueueOnMainThread([] { throw std::runtime_error("immediate failure"); });
  MainThreadRunner::QueueOnMainThread(Record("2"));
  // Throws an int, which is not a std::exception, so a handler for that type alone would miss it.
  // It accounts for the second logged exception, whose text is not checked.
  MainThreadRunner::QueueOnMainThread([] { throw 7; }, -1.0f);
  MainThreadRunner::QueueOnMainThread(Record("3"), -1.0f);
  runner.Update();
  EXPECT_THAT(ran, ElementsAre("1", "2", "3"));
  const auto exceptions = settings->LinesOf(ELogType::Exception);
  ASSERT_EQ(exceptions.size(), 2u);
  EXPECT_EQ(exceptions[0].text, "std::runtime_error: immediate failure");
}

TEST_F(MainThreadRunnerTest, ManyThreadsQueueWhileFramesAreDrained) {
  constexpr int kThreads = 6;
  constexpr int kActions = 500;
  // A plain int is enough because the actions run inside Update, which only this thread calls.
  int count = 0;  // touched on this thread only
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kActions; ++i) MainThreadRunner::QueueOnMainThread([&] { ++count; });
    });
  }
  for (int frame = 0; frame < 100; ++frame) runner.Update();
  for (auto& thread : threads) thread.join();
  // The hundred frames overlap with the queueing and may miss late actions. After the joins
  // nothing more can arrive, so this frame takes the rest and the total must be 6 * 500 = 3000.
  runner.Update();
  EXPECT_EQ(count, kThreads * kActions);
}

// Follows the current dispatcher through its life: set by construction, cleared by destruction,
// then made on demand by the initializer.
TEST(MainThreadRunnerLifeTest, DestroyingTheDispatcherAndQueueingAgainUsesANewOne) {
  Testing::ScopedTestSettings settings;
  auto clock = std::make_shared<ManualGameClock>();
  {
    MainThreadRunner first(clock);
    EXPECT_EQ(MainThreadRunner::Current(), &first);
  }
  EXPECT_EQ(MainThreadRunner::Current(), nullptr);
  // With no dispatcher and no way to make one, queued work is dropped with an error.
  EXPECT_FALSE(MainThreadRunner::QueueOnMainThread([] {}));
  EXPECT_EQ(settings->LinesOf(ELogType::Error).size(), 1u);

  // The frame loop's owner can make its dispatcher on demand, on its own clock.
  std::atomic<double> frameTime{3.0};
  auto frameClock = std::make_shared<FunctionGameClock>([&] { return frameTime.load(); });
  std::unique_ptr<MainThreadRunner> made;
  // The initializer refers to local variables, so it is cleared below before they go out of scope.
  MainThreadRunner::SetInitializer([&] { made = std::make_unique<MainThreadRunner>(frameClock); });
  std::vector<int> ran;
  // No dispatcher exists at this point, so this call triggers the initializer; the next one finds
  // the dispatcher already made.
  EXPECT_TRUE(MainThreadRunner::QueueOnMainThread([&] { ran.push_back(1); }));
  EXPECT_TRUE(MainThreadRunner::QueueOnMainThread([&] { ran.push_back(2); }, 1.0f));
  MainThreadRunner::SetInitializer(nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(MainThreadRunner::Current(), made.get());
  made->Update();
  EXPECT_THAT(ran, ElementsAre(1));
  // The second action was queued at 3.0 with a delay of 1.0, so it becomes due exactly now.
  frameTime = 4.0;
  made->Update();
  EXPECT_THAT(ran, ElementsAre(1, 2));
}

// Eight jobs hold every slot until the promise is set, which makes the full pool a steady state
// that can be checked.
TEST(WorkerPoolTest, TheNinthCallerWaitsUntilOneOfEightFinishes) {
  Testing::ScopedTestSettings settings;
  WorkerPool pool(8);
  Latch started(8);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  for (int i = 0; i < 8; ++i) {
    // Each job gets its own copy of the shared future, so all eight can wait for the same release.
    pool.Run([&, released] {
      started.CountDown();
      released.wait();
    });
  }
  ASSERT_TRUE(started.Wait());
  EXPECT_EQ(pool.Running(), 8);

  std::promise<void> ninthRan;
  // Run holds up its caller when the pool is full, so the ninth call needs a thread of its own.
  // The launch policy forces one; a deferred call would not start until someone waited for it.
  auto ninthReturned = std::async(std::launch::async, [&] { pool.Run([&] { ninthRan.set_value(); }); });
  // Waits until the ninth caller is counted as waiting. Otherwise the next check could pass merely
  // because its thread had not started yet.
  ASSERT_TRUE(pool.WaitForWaiting(1, kTimeout));
  // Held up: it cannot return before a slot frees, and none can free yet.
  EXPECT_EQ(ninthReturned.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
  EXPECT_EQ(pool.Running(), 8);

  release.set_value();
  ASSERT_EQ(ninthReturned.wait_for(kTimeout), std::future_status::ready);
  // Run may return before its action has finished, so the action's own signal is awaited
  // separately.
  ASSERT_EQ(ninthRan.get_future().wait_for(kTimeout), std::future_status::ready);
  EXPECT_TRUE(pool.WaitForIdle(kTimeout));
  EXPECT_EQ(pool.Waiting(), 0);
}

// With a single slot, the second action can run only if the throwing one gave its slot back.
TEST(WorkerPoolTest, AThrowingActionIsLoggedAndFreesItsSlot) {
  Testing::ScopedTestSettings settings;
  WorkerPool pool(1);
  pool.Run([] { throw std::runtime_error("worker failure"); });
  Latch second(1);
  pool.Run([&] { second.CountDown(); });  // gets the only slot back
  ASSERT_TRUE(second.Wait());
  // The latch opens inside the second action, while that action still holds the slot, so the pool
  // must be idle before Running is read.
  ASSERT_TRUE(pool.WaitForIdle(kTimeout));
  EXPECT_EQ(pool.Running(), 0);
  EXPECT_THAT(settings->LinesOf(ELogType::Exception),
              ElementsAre(Testing::LogLine{ELogType::Exception, "std::runtime_error: worker failure"}));
}

TEST(WorkerPoolTest, TheSharedPoolIsCappedAtEight) {
  EXPECT_EQ(MainThreadRunner::Workers().MaxThreads(), 8);
  EXPECT_EQ(MainThreadRunner::maxThreads, 8);
}

// Uses the service through its interface. The queued actions land on the dispatcher made just
// above, which is why its Update runs them.
TEST(EngineThreadTest, QueuesOnTheDispatcherAndRunsWorkOnThePool) {
  Testing::ScopedTestSettings settings;
  auto clock = std::make_shared<ManualGameClock>();
  MainThreadRunner runner(clock);
  IThread& thread = EngineThread::Instance();
  std::vector<int> ran;
  thread.QueueOnMainThread([&] { ran.push_back(1); });
  thread.QueueOnMainThread([&] { ran.push_back(2); }, 1.0f);
  runner.Update();
  EXPECT_THAT(ran, ElementsAre(1));
  clock->Advance(1.0);
  runner.Update();
  EXPECT_THAT(ran, ElementsAre(1, 2));

  std::promise<std::thread::id> worker;
  // The pool service reports no thread id, unlike the simple one.
  EXPECT_EQ(thread.RunAsync([&] { worker.set_value(std::this_thread::get_id()); }), std::nullopt);
  auto id = worker.get_future();
  ASSERT_EQ(id.wait_for(kTimeout), std::future_status::ready);
  EXPECT_NE(id.get(), std::this_thread::get_id());
}

TEST(SimpleThreadTest, RunsEveryActionOnANewThreadAndLogsItsFailures) {
  Testing::ScopedTestSettings settings;
  SimpleThread& thread = SimpleThread::Instance();
  std::vector<float> slept;
  std::mutex sleptMutex;
  // Replaces the real sleep, so the 1.5 second delay takes no time. The lock is needed because the
  // function is called on the new threads while the test reads the list.
  thread.SetSleep([&](float seconds) {
    std::lock_guard lock(sleptMutex);
    slept.push_back(seconds);
  });

  std::promise<std::thread::id> queued;
  thread.QueueOnMainThread([&] { queued.set_value(std::this_thread::get_id()); });
  auto queuedOn = queued.get_future();
  ASSERT_EQ(queuedOn.wait_for(kTimeout), std::future_status::ready);
  EXPECT_NE(queuedOn.get(), std::this_thread::get_id());

  std::promise<void> delayed;
  thread.QueueOnMainThread([&] { delayed.set_value(); }, 1.5f);
  ASSERT_EQ(delayed.get_future().wait_for(kTimeout), std::future_status::ready);
  {
    std::lock_guard lock(sleptMutex);
    // Exactly one entry: the action queued earlier without a delay did not sleep.
    EXPECT_THAT(slept, ElementsAre(1.5f));
  }

  std::promise<std::thread::id> async;
  const auto started = thread.RunAsync([&] { async.set_value(std::this_thread::get_id()); });
  auto asyncOn = async.get_future();
  ASSERT_EQ(asyncOn.wait_for(kTimeout), std::future_status::ready);
  // The returned id must be that of the thread the action really ran on.
  EXPECT_EQ(started, asyncOn.get());

  Latch logged(1);
  // The callback runs on the logging thread once the line is stored, so it can signal a failure
  // that this thread cannot otherwise see.
  settings->onPrint = [&](ELogType type, std::string_view) {
    if (type == ELogType::Exception) logged.CountDown();
  };
  thread.RunAsync([] { throw std::runtime_error("thread failure"); });  // must not end the process
  ASSERT_TRUE(logged.Wait());
  // The shared instance outlives this test, while the replacement sleep refers to locals of it.
  thread.SetSleep(nullptr);
}

// A threading service that only records what it is handed.
class RecordingThread : public IThread {
 public:
  int queued = 0;
  int delayed = 0;
  int async = 0;
  // Drops the action after counting it, so nothing handed to this service ever runs.
  void QueueOnMainThread(Action) override { ++queued; }
  void QueueOnMainThread(Action, float) override { ++delayed; }
  std::optional<std::thread::id> RunAsync(Action) override {
    ++async;
    return std::nullopt;
  }
};

TEST(ThreadHandlerTest, ReadsTheSettingsThreadingOnceUntilReset) {
  RecordingThread first;
  RecordingThread second;
  Testing::ScopedTestSettings settings;
  settings->thread = &first;
  // Drops any service kept from an earlier test, so the first use below reads these settings.
  ThreadHandler::ResetSingleton();
  ThreadHandler::QueueOnMainThread([] {});
  ThreadHandler::QueueOnMainThread([] {}, 0.5f);
  ThreadHandler::RunAsync([] {});
  EXPECT_EQ(first.queued, 1);
  EXPECT_EQ(first.delayed, 1);
  EXPECT_EQ(first.async, 1);

  // Changing the setting alone has no effect: the handler keeps the service it has until it is
  // reset.
  settings->thread = &second;
  ThreadHandler::QueueOnMainThread([] {});
  EXPECT_EQ(first.queued, 2);  // still the service read at first use
  ThreadHandler::ResetSingleton();
  ThreadHandler::QueueOnMainThread([] {});
  EXPECT_EQ(second.queued, 1);
  // The handler would otherwise still refer to a local object after the test ends.
  ThreadHandler::ResetSingleton();
}

}  // namespace
}  // namespace Orvane::Utils::Threading
