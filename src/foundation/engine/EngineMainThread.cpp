#include "foundation/engine/EngineMainThread.h"

#include <memory>
#include <mutex>

#include "engine/Engine.h"
#include "foundation/threading/MainThreadRunner.h"

namespace Orvane::Utils::Threading {
namespace {

// The dispatcher may be made again from any thread (the first queue after a
// reset), while the main thread drains it; both go through this lock.
struct Binding {
  std::mutex mutex;
  Engine::Engine* engine = nullptr;
  std::shared_ptr<MainThreadRunner> runner;
};

Binding& TheBinding() {
  static auto* binding = new Binding;  // workers may queue while the process exits
  return *binding;
}

void CreateRunner() {
  auto& binding = TheBinding();
  std::lock_guard lock(binding.mutex);
  if (binding.engine == nullptr || binding.runner) return;
  Engine::Engine* engine = binding.engine;
  binding.runner = std::make_shared<MainThreadRunner>(
      std::make_shared<FunctionGameClock>([engine] { return engine->GameTimeNow(); }));
}

void DrainStep(double) {
  std::shared_ptr<MainThreadRunner> runner;
  {
    auto& binding = TheBinding();
    std::lock_guard lock(binding.mutex);
    runner = binding.runner;
  }
  if (runner) runner->Update();
}

}  // namespace

void InstallEngineMainThread(Engine::Engine& engine) {
  ResetEngineMainThread();
  {
    auto& binding = TheBinding();
    std::lock_guard lock(binding.mutex);
    binding.engine = &engine;
  }
  engine.SetMainThreadQueueStep(DrainStep);
  MainThreadRunner::SetInitializer(CreateRunner);
  MainThreadRunner::Initialize();
}

void ResetEngineMainThread() {
  MainThreadRunner::SetInitializer(nullptr);
  std::shared_ptr<MainThreadRunner> dropped;
  auto& binding = TheBinding();
  std::lock_guard lock(binding.mutex);
  if (binding.engine != nullptr) binding.engine->SetMainThreadQueueStep(nullptr);
  binding.engine = nullptr;
  dropped = std::move(binding.runner);
}

}  // namespace Orvane::Utils::Threading
