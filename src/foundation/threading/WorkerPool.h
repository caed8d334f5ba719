#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/threading/IThread.h"

namespace Orvane::Utils::Threading {

// Runs actions on worker threads, never more than `maxThreads` at once. A
// caller that finds all of them busy waits until one finishes: the action is
// held up, never dropped (so a caller on the main thread stalls its frame;
// only the cache's file work runs here). An action that throws is logged and
// its slot is freed all the same. Worker threads start on demand, up to the
// limit, and stay for later actions.
class WorkerPool {
 public:
  explicit WorkerPool(int maxThreads);
  // Lets the queued and running actions finish, then stops the threads.
  ~WorkerPool();

  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void Run(Action action);

  int MaxThreads() const { return maxThreads_; }
  // Actions handed over and not finished yet.
  int Running() const;
  // Callers held up in Run() now.
  int Waiting() const;

  // Blocks until at least `count` callers are held up in Run(), or `timeout`
  // has passed; whether they are. For tests and diagnostics.
  bool WaitForWaiting(int count, std::chrono::milliseconds timeout) const;
  // Blocks until no action is running, or `timeout` has passed.
  bool WaitForIdle(std::chrono::milliseconds timeout) const;

 private:
  void WorkerLoop();

  const int maxThreads_;
  mutable std::mutex mutex_;
  std::condition_variable slotFreed_;
  std::condition_variable workAvailable_;
  mutable std::condition_variable stateChanged_;
  std::deque<Action> queue_;
  std::vector<std::thread> threads_;
  int running_ = 0;
  int waiting_ = 0;
  bool stopping_ = false;
};

}  // namespace Orvane::Utils::Threading
