#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/threading/GameClock.h"
#include "foundation/threading/IThread.h"
#include "foundation/threading/WorkerPool.h"

namespace Orvane::Utils::Threading {

// The main-thread dispatcher. Whoever owns the frame loop creates one (it
// then becomes Current()) and calls Update() once a frame, on the main
// thread; the engine does it at the main-thread-queue step of its frame.
// Any thread may queue work.
//
// Each Update() first runs, in queue order, the immediate actions queued
// before it (one queued while they run waits for the next frame), then the
// delayed actions whose due time has come, in the order they were queued
// (not by due time). An action that throws is logged and the rest of the
// batch still runs.
class MainThreadRunner {
 public:
  struct DelayedQueueItem {
    double time = 0;  // game time at which the action becomes due
    Action action;
  };

  // Most worker actions running at once (RunAsync).
  static constexpr int maxThreads = 8;

  explicit MainThreadRunner(std::shared_ptr<const IGameClock> clock);
  // Stops being Current(); actions still queued are dropped.
  ~MainThreadRunner();

  MainThreadRunner(const MainThreadRunner&) = delete;
  MainThreadRunner& operator=(const MainThreadRunner&) = delete;

  // The frame step. Call it on the main thread only.
  void Update();

  // Queues on this dispatcher: immediately when `time` is 0, else (negative
  // values too) as a delayed item due at the game time now plus `time`.
  void Enqueue(Action action, float time = 0);

  const IGameClock& Clock() const { return *clock_; }

  // The live dispatcher (after Initialize()), or null.
  static MainThreadRunner* Current();
  // When there is no live dispatcher, runs the initializer (if one is set)
  // that makes one.
  static void Initialize();
  // How Initialize() makes a dispatcher: the engine sets one that creates
  // its dispatcher object. Null clears it.
  static void SetInitializer(std::function<void()> initializer);

  // Queue on the current dispatcher. With none (outside a running
  // application) the action is dropped with an error line; false then.
  static bool QueueOnMainThread(Action action);
  static bool QueueOnMainThread(Action action, float time);

  // Runs `action` on the shared worker pool, never more than maxThreads at
  // once; a caller finding them all busy waits for one to finish.
  static void RunAsync(Action action);
  static WorkerPool& Workers();

 private:
  static bool QueueOnCurrent(Action action, float time);

  const std::shared_ptr<const IGameClock> clock_;
  std::mutex actionsLock_;
  std::vector<Action> actions_;
  std::vector<Action> currentActions_;
  std::mutex delayedLock_;
  std::vector<DelayedQueueItem> delayed_;
  std::vector<DelayedQueueItem> currentDelayed_;
  bool updating_ = false;
};

}  // namespace Orvane::Utils::Threading
