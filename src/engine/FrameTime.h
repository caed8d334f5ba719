#pragma once

#include <cstdint>

namespace Orvane::Engine {

enum class TimeKind { Scaled, Unscaled };

// The clocks of the frame loop. All times are in seconds. `time` and
// `unscaledTime` are the values at the start of the current frame.
struct FrameTime {
  double time = 0;
  double unscaledTime = 0;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double fixedTime = 0;
  float fixedDeltaTime = 0.02f;  // 50 Hz
  float timeScale = 1;
  std::uint64_t frameCount = 0;

  double Now(TimeKind kind) const { return kind == TimeKind::Scaled ? time : unscaledTime; }
  float Delta(TimeKind kind) const { return kind == TimeKind::Scaled ? deltaTime : unscaledDeltaTime; }
};

// Due times compare with this slack so that ten frames of 0.1 s reach 1 s.
inline constexpr double kTimeEpsilon = 1e-7;

}  // namespace Orvane::Engine
