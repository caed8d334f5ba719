#pragma once

#include <functional>
#include <optional>
#include <thread>

namespace Orvane::Utils::Threading {

using Action = std::function<void()>;

// Hands work between the main thread and the others.
class IThread {
 public:
  virtual ~IThread() = default;

  // Runs `action` on the main thread as soon as possible.
  virtual void QueueOnMainThread(Action action) = 0;
  // Runs `action` on the main thread `time` seconds (of game time) from now.
  virtual void QueueOnMainThread(Action action, float time) = 0;
  // Runs `action` on a worker; the id of the thread started for it, or
  // nothing when the implementation does not start one of its own.
  virtual std::optional<std::thread::id> RunAsync(Action action) = 0;
};

}  // namespace Orvane::Utils::Threading
