#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace Orvane::Table {

// The turn clock of one seat, in game time: started from the full turn and
// the seconds the server says are left, it answers the seconds left at any
// later time and shows them the way the game wants them shown (a bare
// number, "0:07" ...). Stopping it, or letting it run out, leaves no seat.
class TurnCountdown {
 public:
  using Formatter = std::function<std::string(int secondsLeft)>;

  explicit TurnCountdown(Formatter format = PlainSeconds) : format_(std::move(format)) {}

  // remaining <= 0 means the full turn.
  void Start(std::int32_t seat, double turnSeconds, double remaining, double now) {
    seat_ = seat;
    turnSeconds_ = turnSeconds;
    deadline_ = now + (remaining > 0 ? remaining : turnSeconds);
  }
  void Stop() { seat_ = -1; }

  // -1 when no clock runs.
  std::int32_t Seat(double now) const { return Running(now) ? seat_ : -1; }
  bool Running(double now) const { return seat_ >= 0 && now < deadline_; }
  double TurnSeconds() const { return turnSeconds_; }
  // Whole seconds left, rounded up (a clock with 0.2 s left shows 1); 0 when none runs.
  int SecondsLeft(double now) const {
    if (!Running(now)) return 0;
    return static_cast<int>(std::ceil(deadline_ - now - 1e-9));
  }
  std::string Text(double now) const { return Running(now) ? format_(SecondsLeft(now)) : std::string(); }

  static std::string PlainSeconds(int secondsLeft) { return std::to_string(secondsLeft); }

 private:
  Formatter format_;
  std::int32_t seat_ = -1;
  double turnSeconds_ = 0;
  double deadline_ = 0;
};

}  // namespace Orvane::Table
