#pragma once

#include <atomic>

namespace Orvane::Utils::Threading {

// The game time in seconds, readable from any thread. The engine provides
// its own; tests drive a ManualGameClock by hand.
class IGameClock {
 public:
  virtual ~IGameClock() = default;
  virtual double GameTime() const = 0;
};

class ManualGameClock final : public IGameClock {
 public:
  explicit ManualGameClock(double start = 0) : time_(start) {}
  double GameTime() const override { return time_.load(std::memory_order_acquire); }
  void Set(double seconds) { time_.store(seconds, std::memory_order_release); }
  void Advance(double seconds) { Set(GameTime() + seconds); }

 private:
  std::atomic<double> time_;
};

}  // namespace Orvane::Utils::Threading
