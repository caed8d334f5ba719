/*
 * Run() claims a slot under the mutex, waiting while the limit is reached, then queues the action
 * and adds a thread when there are fewer threads than claimed slots. WorkerLoop() takes actions in
 * queue order, runs them with the mutex released and gives each slot back. The destructor lets the
 * workers drain the queue before it joins them.
 */
#include "foundation/threading/WorkerPool.h"

#include <system_error>

#include "foundation/logging/Logger.h"

namespace Orvane::Utils::Threading {
namespace {

// An exception that left a worker thread would end the process, so it is caught and logged here.
// An empty action is skipped.
void RunGuarded(Action& action) noexcept {
  try {
    if (action) action();
  } catch (...) {
    Logger::LogException(std::current_exception());
  }
}

}  // namespace

WorkerPool::WorkerPool(int maxThreads) : maxThreads_(maxThreads > 0 ? maxThreads : 1) {}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  workAvailable_.notify_all();
  // Joined with the mutex released, since each worker needs it to take its last actions and leave.
  for (auto& thread : threads_) thread.join();
}

void WorkerPool::Run(Action action) {
  std::unique_lock lock(mutex_);
  if (running_ >= maxThreads_) {
    ++waiting_;
    stateChanged_.notify_all();
    // The condition is tested again after each wake-up, because another caller may have taken the
    // freed slot first.
    slotFreed_.wait(lock, [&] { return running_ < maxThreads_; });
    --waiting_;
  }
  // Claimed before a worker picks the action up, so queued actions count too: with a limit of 2, a
  // third caller waits even if both earlier actions are still queued.
  ++running_;
  queue_.push_back(std::move(action));
  if (static_cast<int>(threads_.size()) < running_) {
    try {
      threads_.emplace_back([this] { WorkerLoop(); });
    } catch (const std::system_error& error) {
      // If other workers exist, the action simply stays queued for one of them.
      if (threads_.empty()) {
        // No thread at all could be started: run the work here rather than lose it.
        Action inline_ = std::move(queue_.back());
        // The mutex has been held since the push, so the last entry is still this action.
        queue_.pop_back();
        lock.unlock();
        Logger::LogError("WorkerPool: cannot start a worker thread ({0}); running the action on the caller",
                         {error.what()});
        RunGuarded(inline_);
        lock.lock();
        --running_;
        slotFreed_.notify_one();
        stateChanged_.notify_all();
        return;
      }
    }
  }
  stateChanged_.notify_all();
  lock.unlock();
  workAvailable_.notify_one();
}

void WorkerPool::WorkerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    workAvailable_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and nothing is left to run
    Action action = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    RunGuarded(action);
    action = nullptr;  // release what it holds before the slot is reused
    lock.lock();
    --running_;
    slotFreed_.notify_one();
    stateChanged_.notify_all();
  }
}

int WorkerPool::Running() const {
  std::lock_guard lock(mutex_);
  return running_;
}

int WorkerPool::Waiting() const {
  std::lock_guard lock(mutex_);
  return waiting_;
}

bool WorkerPool::WaitForWaiting(int count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return stateChanged_.wait_for(lock, timeout, [&] { return waiting_ >= count; });
}

bool WorkerPool::WaitForIdle(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return stateChanged_.wait_for(lock, timeout, [&] { return running_ == 0; });
}

}  // namespace Orvane::Utils::Threading
