#pragma once

// The time source of the real-time library. Every time-out, retry and window
// (connect time-out, reconnection window, liveness pings and the silent-link
// limit, the test server's idle time-out) runs on an ITimerSource, so tests drive time by hand with a
// ManualTimerSource instead of waiting real seconds.
//
//   TimerHandle timeout = timers.Start(10s, [] { ... });
//   timeout.Cancel();   // or let the handle go out of scope
//
// A callback may run on any thread (the manual source calls it on the thread
// that advances time); users hand the work on to their own thread.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace asio {
class io_context;
}

namespace Orvane::Realtime {

using Milliseconds = std::chrono::milliseconds;

namespace Detail {
struct TimerState;
}

// Move-only. Cancel (or destruction) guarantees that the callback does not
// start afterwards; a callback already running on another thread may finish.
class TimerHandle {
 public:
  TimerHandle() = default;
  explicit TimerHandle(std::shared_ptr<Detail::TimerState> state) : state_(std::move(state)) {}
  TimerHandle(TimerHandle&&) noexcept = default;
  TimerHandle& operator=(TimerHandle&& other) noexcept;
  TimerHandle(const TimerHandle&) = delete;
  TimerHandle& operator=(const TimerHandle&) = delete;
  ~TimerHandle() { Cancel(); }

  void Cancel();
  bool IsActive() const;  // started, not yet fired nor cancelled

 private:
  std::shared_ptr<Detail::TimerState> state_;
};

class ITimerSource {
 public:
  virtual ~ITimerSource() = default;
  // Calls fn once, after delay, unless the handle is cancelled first.
  virtual TimerHandle Start(Milliseconds delay, std::function<void()> fn) = 0;
  // The source's current time, from an arbitrary origin: what its deadlines
  // are measured on (the link's silence is measured with it).
  virtual Milliseconds Now() const = 0;
};

// Time that moves only when the test says so.
class ManualTimerSource final : public ITimerSource {
 public:
  TimerHandle Start(Milliseconds delay, std::function<void()> fn) override;

  // Moves time forward and fires, on this thread and in deadline order, every
  // timer that falls due, including ones started by the callbacks themselves.
  void Advance(Milliseconds by);
  Milliseconds Now() const override;
  // Timers started and neither fired nor cancelled.
  std::size_t Pending() const;

 private:
  struct Entry {
    Milliseconds deadline;
    std::uint64_t order;
    std::shared_ptr<Detail::TimerState> state;
  };
  void Prune();

  mutable std::mutex mutex_;
  Milliseconds now_{0};
  std::uint64_t nextOrder_ = 0;
  std::vector<Entry> entries_;
};

// Real steady-clock timers on an io_context; callbacks run on its thread.
class AsioTimerSource final : public ITimerSource {
 public:
  explicit AsioTimerSource(asio::io_context& io) : io_(io) {}
  TimerHandle Start(Milliseconds delay, std::function<void()> fn) override;
  Milliseconds Now() const override;

 private:
  asio::io_context& io_;
};

}  // namespace Orvane::Realtime
