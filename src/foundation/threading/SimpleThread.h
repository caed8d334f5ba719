#pragma once

#include <functional>
#include <mutex>

#include "foundation/threading/IThread.h"
#include "foundation/util/BaseSingleton.h"

namespace Orvane::Utils::Threading {

// The threading service outside the engine: there is no main-thread loop, so
// every action runs on a new thread of its own (a delayed one after
// sleeping). Exceptions are logged; none ends the process.
class SimpleThread final : public IThread, public BaseSingleton<SimpleThread> {
 public:
  // How a delayed action waits on its thread; the default really sleeps.
  using Sleep = std::function<void(float seconds)>;

  void QueueOnMainThread(Action action) override;
  void QueueOnMainThread(Action action, float time) override;
  std::optional<std::thread::id> RunAsync(Action action) override;

  void SetSleep(Sleep sleep);

 protected:
  void Init() override {}

 private:
  std::optional<std::thread::id> Start(Action action, float delay);

  std::mutex mutex_;
  Sleep sleep_;
};

}  // namespace Orvane::Utils::Threading
