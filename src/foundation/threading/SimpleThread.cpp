/*
 * Starts one detached thread per action, so nothing orders actions against each other and no call
 * waits for one to finish. The sleep function is the shared state; a delayed action's thread works
 * on its own copy.
 */
#include "foundation/threading/SimpleThread.h"

#include <chrono>
#include <system_error>

#include "foundation/logging/Logger.h"

namespace Orvane::Utils::Threading {
namespace {

void SleepFor(float seconds) {
  // A negative delay counts as a delay in Start but does not sleep here, so the action runs at
  // once.
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<float>(seconds));
}

}  // namespace

void SimpleThread::QueueOnMainThread(Action action) {
  Start(std::move(action), 0);
}

void SimpleThread::QueueOnMainThread(Action action, float time) {
  Start(std::move(action), time);
}

std::optional<std::thread::id> SimpleThread::RunAsync(Action action) {
  return Start(std::move(action), 0);
}

void SimpleThread::SetSleep(Sleep sleep) {
  std::lock_guard lock(mutex_);
  sleep_ = std::move(sleep);
}

std::optional<std::thread::id> SimpleThread::Start(Action action, float delay) {
  Sleep sleep;
  // The copy is taken before the thread starts, so a later SetSleep affects only later calls.
  // Without a delay, sleep stays empty and the body skips it.
  if (delay != 0) {
    std::lock_guard lock(mutex_);
    sleep = sleep_ ? sleep_ : Sleep(SleepFor);
  }
  auto body = [action = std::move(action), sleep = std::move(sleep), delay]() mutable noexcept {
    try {
      if (sleep) sleep(delay);
      if (action) action();
    } catch (...) {
      Logger::LogException(std::current_exception());
    }
  };
  try {
    std::thread thread(std::move(body));
    // The id is read before detach(), after which the object no longer names a thread.
    const auto id = thread.get_id();
    thread.detach();
    return id;
  } catch (const std::system_error& error) {
    Logger::LogError("SimpleThread: cannot start a thread ({0}); the action is dropped", {error.what()});
    return std::nullopt;
  }
}

}  // namespace Orvane::Utils::Threading
