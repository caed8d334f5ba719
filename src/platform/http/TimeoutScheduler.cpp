/*
 * Runs delayed actions at most once, on a thread that follows the steady clock or by hand-moved
 * time. After puts an entry on a heap and returns a handle to the same entry; the scheduler pops
 * due entries and calls Fire. Fire and Cancel compete for the entry's state under its own mutex,
 * and whichever moves it out of Pending wins. A cancelled entry normally stays on the heap until
 * it is due, when Fire finds nothing to do.
 */
#include "platform/http/TimeoutScheduler.h"

#include <algorithm>
#include <cstdlib>

namespace Orvane::Platform::Http {

namespace Detail {

// The action is moved out under the lock and run without it, so it may use its own handle without
// deadlock.
bool TimeoutEntry::Fire() {
  std::function<void()> run;
  {
    std::lock_guard lock(mutex);
    if (state != State::Pending) return false;
    state = State::Fired;
    run = std::move(action);
    action = nullptr;
  }
  if (run) run();
  return true;
}

}  // namespace Detail

// False for an empty handle and for an entry already fired or cancelled. The state becomes Fired
// before the action starts, so false can also mean that it is running right now.
bool TimeoutHandle::Cancel() {
  if (!entry_) return false;
  std::function<void()> dropped;
  {
    std::lock_guard lock(entry_->mutex);
    if (entry_->state != Detail::TimeoutEntry::State::Pending) return false;
    entry_->state = Detail::TimeoutEntry::State::Cancelled;
    dropped = std::move(entry_->action);
    entry_->action = nullptr;
  }
  // `dropped` dies here, outside the lock: what it holds may cancel others.
  return true;
}

bool TimeoutHandle::IsPending() const {
  if (!entry_) return false;
  std::lock_guard lock(entry_->mutex);
  return entry_->state == Detail::TimeoutEntry::State::Pending;
}

// ---- steady clock ------------------------------------------------------------

namespace {

// The standard heap functions keep the greatest item in front, so "greater" here means later and
// the earliest stays on top. Ties go by order: of two items due at 50 ms with orders 3 and 4,
// number 3 fires first.
template <class Item>
bool Later(const Item& a, const Item& b) {
  return a.due != b.due ? a.due > b.due : a.order > b.order;
}

}  // namespace

struct SteadyTimeoutScheduler::Queue {
  struct Item {
    std::chrono::steady_clock::time_point due;
    std::uint64_t order;
    std::shared_ptr<Detail::TimeoutEntry> entry;
  };

  void Run() {
    std::unique_lock lock(mutex);
    while (!stopping) {
      if (items.empty()) {
        changed.wait(lock);
        continue;
      }
      const auto due = items.front().due;
      if (std::chrono::steady_clock::now() < due) {
        // The wait can end early and the loop then looks at the front again: while it waits for an
        // entry 60 s away, a new one due in 5 s notifies it and becomes the next target.
        changed.wait_until(lock, due);
        continue;
      }
      std::pop_heap(items.begin(), items.end(), Later<Item>);
      std::shared_ptr<Detail::TimeoutEntry> entry = std::move(items.back().entry);
      items.pop_back();
      // Unlocked so that the action may call After or Close, which take this mutex.
      lock.unlock();
      entry->Fire();
      entry.reset();
      lock.lock();
    }
  }

  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Item> items;  // a heap: the earliest due first
  std::uint64_t nextOrder = 0;
  bool stopping = false;
};

// The thread gets its own reference to the queue. queue_ is declared before thread_, so it is
// ready when that copy is made.
SteadyTimeoutScheduler::SteadyTimeoutScheduler()
    : queue_(std::make_shared<Queue>()), thread_([queue = queue_] { queue->Run(); }) {}

SteadyTimeoutScheduler::~SteadyTimeoutScheduler() { Close(); }

void SteadyTimeoutScheduler::Close() {
  std::vector<Queue::Item> dropped;
  {
    std::lock_guard lock(queue_->mutex);
    queue_->stopping = true;
    // Empties the heap under the lock, so the thread finds nothing further to fire.
    dropped.swap(queue_->items);
  }
  queue_->changed.notify_all();
  // What the dropped actions hold is released here, outside the lock.
  for (Queue::Item& item : dropped) TimeoutHandle(std::move(item.entry)).Cancel();
  dropped.clear();
  std::lock_guard lock(threadMutex_);
  if (!thread_.joinable()) return;
  if (thread_.get_id() == std::this_thread::get_id()) {
    // Closed inside an action: the thread ends by itself once the action
    // returns.
    thread_.detach();
  } else {
    thread_.join();
  }
}

TimeoutHandle SteadyTimeoutScheduler::After(std::chrono::milliseconds delay, std::function<void()> action) {
  auto entry = std::make_shared<Detail::TimeoutEntry>(std::move(action));
  bool queued = false;
  {
    std::lock_guard lock(queue_->mutex);
    if (!queue_->stopping) {
      queue_->items.push_back(Queue::Item{std::chrono::steady_clock::now() + delay, queue_->nextOrder++, entry});
      std::push_heap(queue_->items.begin(), queue_->items.end(), Later<Queue::Item>);
      queued = true;
    }
  }
  TimeoutHandle handle(entry);
  if (!queued) {
    // Closed: nothing will ever run it.
    handle.Cancel();
    return handle;
  }
  queue_->changed.notify_all();
  return handle;
}

// ---- manual clock ------------------------------------------------------------

TimeoutHandle ManualTimeoutScheduler::After(std::chrono::milliseconds delay, std::function<void()> action) {
  auto entry = std::make_shared<Detail::TimeoutEntry>(std::move(action));
  std::lock_guard lock(mutex_);
  items_.push_back(Item{now_ + delay, nextOrder_++, entry});
  std::push_heap(items_.begin(), items_.end(), Later<Item>);
  return TimeoutHandle(entry);
}

// Time steps to each due moment before its action runs. An action fired at 20 ms that asks for 10
// ms more is due at 30, and still fires in this call when the target is 30 or later. max keeps an
// entry with a past due time from moving the clock back.
void ManualTimeoutScheduler::Advance(std::chrono::milliseconds by) {
  std::unique_lock lock(mutex_);
  const auto target = now_ + by;
  while (!items_.empty() && items_.front().due <= target) {
    std::pop_heap(items_.begin(), items_.end(), Later<Item>);
    Item item = std::move(items_.back());
    items_.pop_back();
    now_ = std::max(now_, item.due);
    lock.unlock();
    item.entry->Fire();
    lock.lock();
  }
  now_ = target;
}

std::chrono::milliseconds ManualTimeoutScheduler::Now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

std::size_t ManualTimeoutScheduler::Pending() const {
  std::lock_guard lock(mutex_);
  std::size_t count = 0;
  // Cancelled entries remain in items_ until they are due, so the size alone would count too many.
  for (const Item& item : items_) count += TimeoutHandle(item.entry).IsPending() ? 1 : 0;
  return count;
}

namespace {

// Never destroyed: a time-out may still be armed while the process exits.
struct SharedScheduler {
  std::mutex mutex;
  std::shared_ptr<SteadyTimeoutScheduler> scheduler;
  // Closed before it was made: made closed.
  bool closed = false;
};

SharedScheduler& Shared() {
  static auto* shared = new SharedScheduler();
  return *shared;
}

}  // namespace

// Creation happens under the lock, so there is one scheduler and one atexit registration.
std::shared_ptr<ITimeoutScheduler> SharedTimeoutScheduler() {
  SharedScheduler& shared = Shared();
  std::lock_guard lock(shared.mutex);
  if (!shared.scheduler) {
    shared.scheduler = std::make_shared<SteadyTimeoutScheduler>();
    std::atexit(CloseSharedTimeoutScheduler);
    if (shared.closed) shared.scheduler->Close();  // nothing of it runs yet
  }
  return shared.scheduler;
}

// Close runs outside the lock: it may join a thread whose action is itself calling
// SharedTimeoutScheduler.
void CloseSharedTimeoutScheduler() {
  std::shared_ptr<SteadyTimeoutScheduler> scheduler;
  {
    std::lock_guard lock(Shared().mutex);
    Shared().closed = true;
    scheduler = Shared().scheduler;
  }
  if (scheduler) scheduler->Close();
}

}  // namespace Orvane::Platform::Http
