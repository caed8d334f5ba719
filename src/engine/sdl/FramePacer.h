#pragma once

#include <cstddef>
#include <cstdint>

namespace Orvane::Engine::Sdl {

// Decides how long the window's loop sleeps after a frame.
//
// A renderer that reports vsync does not always wait in its present (the
// dummy driver, some software and remote renderers): trusting the flag then
// spins a whole core at thousands of frames a second. The pacer times the
// presents and trusts vsync only while they really take a good part of a
// frame; otherwise, and on frames where nothing was presented at all, it
// sleeps until the next frame is due by the clock. Pure logic on times in
// seconds, so that it can be tested without a display.
class FramePacer {
 public:
  explicit FramePacer(bool vsyncClaimed, double frameRate = 60.0);

  // A frame began at `frameStart`; it presented (and the present took
  // `presentSeconds`) or drew nothing. Returns how long to sleep, in seconds,
  // measured from `now`.
  double AfterFrame(double frameStart, double now, bool presented, double presentSeconds);

  // Whether presents are currently believed to wait for the display.
  bool VsyncTrusted() const { return trusted; }
  double FrameSeconds() const { return period; }

  // Presents measured before the verdict on vsync is first given, and again
  // after that between reviews.
  static constexpr std::size_t SampleCount = 30;

 private:
  double period;
  bool claimed;
  bool trusted;
  std::size_t samples = 0;
  std::size_t waitingSamples = 0;
};

}  // namespace Orvane::Engine::Sdl
