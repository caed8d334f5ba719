#include <gtest/gtest.h>

#include "engine/sdl/FramePacer.h"

namespace Orvane::Engine::Sdl {
namespace {

constexpr double Frame = 1.0 / 60.0;

// Runs frames of `work` seconds whose presents take `present` seconds,
// starting at time 0; returns the pacer's last sleep.
double RunFrames(FramePacer& pacer, int frames, double work, double present, bool presented = true) {
  double now = 0;
  double sleep = 0;
  for (int i = 0; i < frames; ++i) {
    const double start = now;
    now += work + (presented ? present : 0);
    sleep = pacer.AfterFrame(start, now, presented, present);
    now += sleep;
  }
  return sleep;
}

TEST(FramePacerTest, TrustsPresentsThatWaitForTheDisplay) {
  FramePacer pacer(true);
  EXPECT_DOUBLE_EQ(RunFrames(pacer, 100, 0.002, Frame - 0.002), 0.0);
  EXPECT_TRUE(pacer.VsyncTrusted());
}

TEST(FramePacerTest, FallsBackToTheClockWhenClaimedVsyncDoesNotWait) {
  FramePacer pacer(true);
  // Before the verdict it trusts the claim; after one sample window it sleeps.
  RunFrames(pacer, static_cast<int>(FramePacer::SampleCount), 0.001, 0.0001);
  EXPECT_FALSE(pacer.VsyncTrusted());
  const double sleep = RunFrames(pacer, 10, 0.001, 0.0001);
  EXPECT_NEAR(sleep, Frame - 0.0011, 1e-9);
}

TEST(FramePacerTest, TrustsVsyncAgainWhenPresentsStartWaiting) {
  FramePacer pacer(true);
  RunFrames(pacer, 2 * static_cast<int>(FramePacer::SampleCount), 0.001, 0.0001);
  ASSERT_FALSE(pacer.VsyncTrusted());
  RunFrames(pacer, 2 * static_cast<int>(FramePacer::SampleCount), 0.001, Frame * 0.6);
  EXPECT_TRUE(pacer.VsyncTrusted());
}

TEST(FramePacerTest, SleepsOnFramesThatPresentNothingEvenWithVsync) {
  FramePacer pacer(true);
  EXPECT_NEAR(RunFrames(pacer, 5, 0.0005, 0, false), Frame - 0.0005, 1e-9);
  EXPECT_TRUE(pacer.VsyncTrusted());  // no present, no evidence against it
}

TEST(FramePacerTest, WithoutVsyncPacesByTheClockAndNeverSleepsPastAFrame) {
  FramePacer pacer(false, 30.0);
  EXPECT_NEAR(RunFrames(pacer, 3, 0.010, 0.001), 1.0 / 30.0 - 0.011, 1e-9);
  // A frame that overran its slot does not sleep at all.
  EXPECT_DOUBLE_EQ(RunFrames(pacer, 1, 0.050, 0.001), 0.0);
}

}  // namespace
}  // namespace Orvane::Engine::Sdl
