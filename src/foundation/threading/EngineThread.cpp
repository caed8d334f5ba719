/*
 * Hands each call to MainThreadRunner's static functions and adds no queue or thread of its own;
 * the false they return for a dropped action is not passed on.
 */
#include "foundation/threading/EngineThread.h"

#include "foundation/threading/MainThreadRunner.h"

namespace Orvane::Utils::Threading {

void EngineThread::QueueOnMainThread(Action action) {
  MainThreadRunner::QueueOnMainThread(std::move(action));
}

void EngineThread::QueueOnMainThread(Action action, float time) {
  MainThreadRunner::QueueOnMainThread(std::move(action), time);
}

std::optional<std::thread::id> EngineThread::RunAsync(Action action) {
  MainThreadRunner::RunAsync(std::move(action));
  return std::nullopt;
}

}  // namespace Orvane::Utils::Threading
