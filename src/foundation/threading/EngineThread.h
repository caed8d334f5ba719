#pragma once

#include "foundation/threading/IThread.h"
#include "foundation/util/BaseSingleton.h"

namespace Orvane::Utils::Threading {

// The threading service inside the engine: the main-thread dispatcher
// (MainThreadRunner) and its worker pool of at most 8.
class EngineThread final : public IThread, public BaseSingleton<EngineThread> {
 public:
  void QueueOnMainThread(Action action) override;
  void QueueOnMainThread(Action action, float time) override;
  // Always nothing: the worker belongs to the pool.
  std::optional<std::thread::id> RunAsync(Action action) override;

 protected:
  void Init() override {}
};

}  // namespace Orvane::Utils::Threading
