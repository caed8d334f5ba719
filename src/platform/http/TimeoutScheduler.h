#pragma once

// One-shot time-outs for transfers. The application uses the steady clock
// on a thread of its own; tests move a manual clock by hand instead of
// waiting real seconds.
//
//   TimeoutHandle timeout = scheduler.After(60s, [request] { request->OnTimeOut(); });
//   ...
//   timeout.Cancel();   // the answer came first
//
// An action runs on the scheduler's thread (the manual scheduler: on the
// thread that advances it); users hand the work on to their own thread.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Orvane::Platform::Http {

namespace Detail {
struct TimeoutEntry;
}

// Copyable; Cancel guarantees the action does not start afterwards (one
// already running on another thread may finish). Cancelling also drops the
// action, so what it holds is released at once.
class TimeoutHandle {
 public:
  TimeoutHandle() = default;
  explicit TimeoutHandle(std::shared_ptr<Detail::TimeoutEntry> entry) : entry_(std::move(entry)) {}

  // True when the time-out was still pending and now never fires.
  bool Cancel();
  // Scheduled, neither fired nor cancelled.
  bool IsPending() const;

 private:
  std::shared_ptr<Detail::TimeoutEntry> entry_;
};

class ITimeoutScheduler {
 public:
  virtual ~ITimeoutScheduler() = default;
  // Calls `action` once when `delay` has passed, unless cancelled first.
  virtual TimeoutHandle After(std::chrono::milliseconds delay, std::function<void()> action) = 0;
};

namespace Detail {

struct TimeoutEntry {
  enum class State : std::uint8_t { Pending, Fired, Cancelled };

  explicit TimeoutEntry(std::function<void()> action) : action(std::move(action)) {}
  // Runs the action unless it was cancelled; true when it ran.
  bool Fire();

  std::mutex mutex;
  State state = State::Pending;
  std::function<void()> action;
};

}  // namespace Detail

// Real time: a thread that waits on the steady clock.
class SteadyTimeoutScheduler final : public ITimeoutScheduler {
 public:
  SteadyTimeoutScheduler();
  // Close.
  ~SteadyTimeoutScheduler() override;
  SteadyTimeoutScheduler(const SteadyTimeoutScheduler&) = delete;
  SteadyTimeoutScheduler& operator=(const SteadyTimeoutScheduler&) = delete;

  // Once closed, the action is dropped and the handle is not pending.
  TimeoutHandle After(std::chrono::milliseconds delay, std::function<void()> action) override;

  // Stops and joins the thread (unless called from inside an action);
  // pending time-outs are dropped without firing. Later calls do nothing.
  void Close();

 private:
  struct Queue;  // shared with the thread, which may outlive the scheduler

  std::shared_ptr<Queue> queue_;
  std::mutex threadMutex_;
  std::thread thread_;
};

// Time that moves only when the test says so.
class ManualTimeoutScheduler final : public ITimeoutScheduler {
 public:
  TimeoutHandle After(std::chrono::milliseconds delay, std::function<void()> action) override;

  // Moves time forward and fires, on this thread and in due order, every
  // time-out that falls due, including ones scheduled by the actions.
  void Advance(std::chrono::milliseconds by);
  std::chrono::milliseconds Now() const;
  // Scheduled and neither fired nor cancelled.
  std::size_t Pending() const;

 private:
  struct Item {
    std::chrono::milliseconds due;
    std::uint64_t order;
    std::shared_ptr<Detail::TimeoutEntry> entry;
  };

  mutable std::mutex mutex_;
  std::chrono::milliseconds now_{0};
  std::uint64_t nextOrder_ = 0;
  std::vector<Item> items_;
};

// The application's scheduler, made on first use and kept for the run.
std::shared_ptr<ITimeoutScheduler> SharedTimeoutScheduler();
// Closes it when it was made (see CloseSharedHttp); also run from atexit.
void CloseSharedTimeoutScheduler();

}  // namespace Orvane::Platform::Http
