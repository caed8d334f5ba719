/*
 * Collects actions from any thread and runs them from Update(). The static calls find the
 * dispatcher through one shared registry, running the initializer if there is none, and Enqueue
 * picks the immediate or the delayed queue. Locks nest in a fixed order: initializerMutex, the
 * registry's mutex, then a queue lock. Update() holds a queue lock only while moving a batch out,
 * so running actions may queue more work.
 */
#include "foundation/threading/MainThreadRunner.h"

#include <cassert>

#include "foundation/logging/Logger.h"

namespace Orvane::Utils::Threading {
namespace {

struct Registry {
  std::mutex mutex;  // guards `current` against a dispatcher dying while work is queued on it
  MainThreadRunner* current = nullptr;
  std::mutex initializerMutex;
  std::function<void()> initializer;
};

Registry& TheRegistry() {
  static auto* registry = new Registry;  // never destroyed: workers may queue while the process exits
  return *registry;
}

void RunGuarded(Action& action) noexcept {
  try {
    if (action) action();
  } catch (...) {
    Logger::LogException(std::current_exception());
  }
}

}  // namespace

MainThreadRunner::MainThreadRunner(std::shared_ptr<const IGameClock> clock) : clock_(std::move(clock)) {
  assert(clock_ && "MainThreadRunner needs a game clock");
  auto& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  registry.current = this;
}

MainThreadRunner::~MainThreadRunner() {
  auto& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  // An older dispatcher may be destroyed after a newer one took over; the test keeps the newer one
  // current.
  if (registry.current == this) registry.current = nullptr;
}

void MainThreadRunner::Enqueue(Action action, float time) {
  if (time != 0) {
    // The due time is fixed at queueing: at game time 10.0 a time of 2.5 gives 12.5, and updates
    // before then leave the item queued.
    DelayedQueueItem item{clock_->GameTime() + static_cast<double>(time), std::move(action)};
    std::lock_guard lock(delayedLock_);
    delayed_.push_back(std::move(item));
  } else {
    std::lock_guard lock(actionsLock_);
    actions_.push_back(std::move(action));
  }
}

void MainThreadRunner::Update() {
  if (updating_) {
    Logger::LogError("MainThreadRunner.Update called from one of its own actions; ignored");
    return;
  }
  updating_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{updating_};
  {
    // Swap rather than copy: the queue keeps the batch's capacity for the
    // next frame, so a steady frame allocates nothing.
    std::lock_guard lock(actionsLock_);
    currentActions_.clear();
    currentActions_.swap(actions_);
  }
  for (auto& action : currentActions_) RunGuarded(action);
  currentActions_.clear();

  // Read after the immediate actions have run, so a delayed item that one of them queued with a
  // negative time can already be due in this same pass.
  const double now = clock_->GameTime();
  {
    std::lock_guard lock(delayedLock_);
    currentDelayed_.clear();
    // Takes due items out and closes the gaps in one pass. With now at 3 and due times 1, 5, 2,
    // the items for 1 and 2 leave in that order, 5 moves to slot 0, kept ends at 1 and the tail is
    // erased.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < delayed_.size(); ++i) {
      if (delayed_[i].time <= now) {
        currentDelayed_.push_back(std::move(delayed_[i]));
      } else {
        if (kept != i) delayed_[kept] = std::move(delayed_[i]);
        ++kept;
      }
    }
    delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(kept), delayed_.end());
  }
  for (auto& item : currentDelayed_) RunGuarded(item.action);
  currentDelayed_.clear();
}

MainThreadRunner* MainThreadRunner::Current() {
  Initialize();
  auto& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  return registry.current;
}

void MainThreadRunner::Initialize() {
  auto& registry = TheRegistry();
  {
    std::lock_guard lock(registry.mutex);
    if (registry.current != nullptr) return;
  }
  // The initializer constructs a dispatcher, which takes registry.mutex.
  std::lock_guard initLock(registry.initializerMutex);
  {
    std::lock_guard lock(registry.mutex);
    // Another thread may have made the dispatcher while this one waited for initializerMutex;
    // without this second look the initializer would run again.
    if (registry.current != nullptr) return;
  }
  if (registry.initializer) {
    try {
      // The initializer must build its dispatcher before it queues anything: a call back into
      // Initialize() while none exists would lock initializerMutex twice on this thread.
      registry.initializer();
    } catch (...) {
      Logger::LogException(std::current_exception());
    }
  }
}

void MainThreadRunner::SetInitializer(std::function<void()> initializer) {
  auto& registry = TheRegistry();
  std::lock_guard initLock(registry.initializerMutex);
  registry.initializer = std::move(initializer);
}

bool MainThreadRunner::QueueOnCurrent(Action action, float time) {
  Initialize();
  {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    if (registry.current != nullptr) {
      registry.current->Enqueue(std::move(action), time);
      return true;
    }
  }
  Logger::LogError("MainThreadRunner: no main-thread dispatcher is running; the queued action is dropped");
  return false;
}

bool MainThreadRunner::QueueOnMainThread(Action action) {
  return QueueOnCurrent(std::move(action), 0);
}

bool MainThreadRunner::QueueOnMainThread(Action action, float time) {
  return QueueOnCurrent(std::move(action), time);
}

void MainThreadRunner::RunAsync(Action action) {
  // A dispatcher is not required here: the action goes to the pool even when none could be made.
  Initialize();
  Workers().Run(std::move(action));
}

WorkerPool& MainThreadRunner::Workers() {
  static auto* pool = new WorkerPool(maxThreads);  // class-wide for the whole run
  return *pool;
}

}  // namespace Orvane::Utils::Threading
