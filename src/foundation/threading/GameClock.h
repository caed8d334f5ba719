#pragma once

#include <atomic>
#include <functional>
#include <utility>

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

// Reads the game time through a function, e.g. one the frame loop's owner
// supplies. The function must be safe to call from any thread.
class FunctionGameClock final : public IGameClock {
 public:
  explicit FunctionGameClock(std::function<double()> read) : read_(std::move(read)) {}
  double GameTime() const override { return read_ ? read_() : 0.0; }

 private:
  std::function<double()> read_;
};

}  // namespace Orvane::Utils::Threading
