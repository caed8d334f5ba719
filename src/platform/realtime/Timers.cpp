/*
 * Runs one-shot timers for the real-time code, either on a clock moved by hand or on asio's steady
 * clock. Both sources keep the callback in a mutex-guarded TimerState shared with the caller's
 * TimerHandle, and its done flag settles the race between firing and cancelling: whoever sets it
 * first wins. Callbacks and cancel hooks run after the locks are released, so they may start or
 * cancel timers themselves.
 */
#include "platform/realtime/Timers.h"

#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <algorithm>

namespace Orvane::Realtime {

namespace Detail {

struct TimerState {
  std::mutex mutex;
  std::function<void()> fn;        // emptied once fired or cancelled
  std::function<void()> onCancel;  // lets a source release what it holds
  bool done = false;

  // Takes the callback when the timer may still fire.
  std::function<void()> TakeForFiring() {
    std::lock_guard lock(mutex);
    if (done) return {};
    // Set before the callback runs, so a handle already reads as inactive inside its own callback
    // and cancelling it there does nothing.
    done = true;
    onCancel = nullptr;
    return std::move(fn);
  }
};

}  // namespace Detail

using Detail::TimerState;

TimerHandle& TimerHandle::operator=(TimerHandle&& other) noexcept {
  if (this != &other) {
    // The timer held until now is stopped before its state is replaced. Without the self check,
    // assigning a handle to itself would cancel its own timer.
    Cancel();
    state_ = std::move(other.state_);
  }
  return *this;
}

void TimerHandle::Cancel() {
  if (!state_) return;
  std::function<void()> fn;
  std::function<void()> onCancel;
  {
    std::lock_guard lock(state_->mutex);
    if (!state_->done) {
      state_->done = true;
      fn = std::move(state_->fn);
      onCancel = std::move(state_->onCancel);
    }
  }
  state_.reset();
  // Destroyed outside the lock: the callback's captures may be heavy.
  fn = nullptr;
  if (onCancel) onCancel();
}

bool TimerHandle::IsActive() const {
  if (!state_) return false;
  std::lock_guard lock(state_->mutex);
  return !state_->done;
}

// --- ManualTimerSource -------------------------------------------------------

TimerHandle ManualTimerSource::Start(Milliseconds delay, std::function<void()> fn) {
  auto state = std::make_shared<TimerState>();
  state->fn = std::move(fn);
  {
    std::lock_guard lock(mutex_);
    // A negative delay counts as zero: at 100 ms, a delay of -50 gives a deadline of 100. Such a
    // timer still waits for the next Advance, even one by zero.
    entries_.push_back(Entry{now_ + std::max(delay, Milliseconds{0}), nextOrder_++, state});
  }
  return TimerHandle(state);
}

void ManualTimerSource::Prune() {
  std::erase_if(entries_, [](const Entry& entry) {
    std::lock_guard lock(entry.state->mutex);
    return entry.state->done;
  });
}

void ManualTimerSource::Advance(Milliseconds by) {
  Milliseconds target;
  {
    std::lock_guard lock(mutex_);
    target = now_ + by;
  }
  for (;;) {
    std::shared_ptr<TimerState> due;
    {
      std::lock_guard lock(mutex_);
      Prune();
      auto next = std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.deadline != b.deadline ? a.deadline < b.deadline : a.order < b.order;
      });
      if (next == entries_.end() || next->deadline > target) {
        now_ = target;
        break;
      }
      // The clock stops at the deadline, so the callback reads the time it was due. From 0,
      // Advance(20) with a timer at 10 whose callback starts one of 5 fires at 10 and 15, then
      // ends at 20.
      now_ = std::max(now_, next->deadline);
      due = next->state;
      entries_.erase(next);
    }
    if (auto fn = due->TakeForFiring()) fn();
  }
}

Milliseconds ManualTimerSource::Now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

std::size_t ManualTimerSource::Pending() const {
  std::lock_guard lock(mutex_);
  std::size_t count = 0;
  for (const Entry& entry : entries_) {
    std::lock_guard stateLock(entry.state->mutex);
    if (!entry.state->done) ++count;
  }
  return count;
}

// --- AsioTimerSource ---------------------------------------------------------

TimerHandle AsioTimerSource::Start(Milliseconds delay, std::function<void()> fn) {
  auto state = std::make_shared<TimerState>();
  auto timer = std::make_shared<asio::steady_timer>(io_, delay);
  state->fn = std::move(fn);
  // A cancelled timer must not keep the io_context busy until it would have
  // expired, or shutting down would wait for it.
  // The pending wait owns the timer; the cancel hook only looks it up.
  state->onCancel = [weak = std::weak_ptr(timer), &io = io_] {
    // Cancel may come from any thread, but a steady_timer must not be used from two at once, so
    // the cancelling is handed to the io_context.
    asio::post(io, [weak] {
      if (auto live = weak.lock()) live->cancel();
    });
  };
  timer->async_wait([state, timer](const std::error_code& error) {
    if (error) return;
    if (auto callback = state->TakeForFiring()) callback();
  });
  return TimerHandle(state);
}

Milliseconds AsioTimerSource::Now() const {
  return std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace Orvane::Realtime
