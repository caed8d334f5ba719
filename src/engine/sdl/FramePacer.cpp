#include "engine/sdl/FramePacer.h"

#include <algorithm>

#include "engine/EngineLog.h"

namespace Orvane::Engine::Sdl {

FramePacer::FramePacer(bool vsyncClaimed, double frameRate)
    : period(1.0 / std::max(frameRate, 1.0)), claimed(vsyncClaimed), trusted(vsyncClaimed) {}

double FramePacer::AfterFrame(double frameStart, double now, bool presented, double presentSeconds) {
  if (presented && claimed) {
    // A present that waits for the display takes a fair part of a frame on
    // most frames; one that never does is not synchronised.
    ++samples;
    if (presentSeconds >= period * 0.25) ++waitingSamples;
    if (samples >= SampleCount) {
      const bool waits = waitingSamples * 2 >= samples;
      if (waits != trusted) {
        if (waits) {
          LogInfo("Presents wait for the display again: pacing by vsync");
        } else {
          LogInfo("The renderer reports vsync but its presents do not wait: pacing by the clock");
        }
      }
      trusted = waits;
      samples = 0;
      waitingSamples = 0;
    }
  }
  if (presented && trusted) return 0.0;
  const double due = frameStart + period;
  return std::clamp(due - now, 0.0, period);
}

}  // namespace Orvane::Engine::Sdl
