/*
 * Pins down how ManualTimerSource fires, cancels and chains timers. Time stands still until a test
 * calls Advance, so each expectation is exact and nothing sleeps.
 */
#include "platform/realtime/Timers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orvane::Realtime {
namespace {

using namespace std::chrono_literals;

TEST(ManualTimerSourceTest, FiresDueTimersInDeadlineOrderAndNotBefore) {
  ManualTimerSource clock;
  std::vector<std::string> fired;
  TimerHandle late = clock.Start(10s, [&] { fired.push_back("late"); });
  TimerHandle early = clock.Start(1s, [&] { fired.push_back("early"); });
  // Shares its deadline with the timer before it; the two must fire in the order they were
  // started.
  TimerHandle sameAsEarly = clock.Start(1s, [&] { fired.push_back("second at 1s"); });
  EXPECT_EQ(clock.Pending(), 3u);

  clock.Advance(999ms);
  EXPECT_TRUE(fired.empty());
  // 999 ms + 1 ms lands exactly on the deadline, which already counts as due.
  clock.Advance(1ms);
  EXPECT_EQ(fired, (std::vector<std::string>{"early", "second at 1s"}));
  EXPECT_FALSE(early.IsActive());
  EXPECT_TRUE(late.IsActive());

  clock.Advance(9s);
  EXPECT_EQ(fired.size(), 3u);
  EXPECT_EQ(clock.Now(), 10s);
  EXPECT_EQ(clock.Pending(), 0u);
}

TEST(ManualTimerSourceTest, CancelledOrDroppedHandlesNeverFire) {
  ManualTimerSource clock;
  int calls = 0;
  TimerHandle cancelled = clock.Start(1s, [&] { ++calls; });
  cancelled.Cancel();
  { TimerHandle dropped = clock.Start(1s, [&] { ++calls; }); }
  TimerHandle replaced = clock.Start(1s, [&] { calls += 100; });
  // Assigning over a handle cancels the timer it held. Had the first one survived, calls would end
  // at 101 instead of 1.
  replaced = clock.Start(2s, [&] { ++calls; });
  EXPECT_EQ(clock.Pending(), 1u);
  clock.Advance(5s);
  EXPECT_EQ(calls, 1);
}

TEST(ManualTimerSourceTest, TimersStartedByCallbacksFireInTheSameAdvanceWhenDue) {
  ManualTimerSource clock;
  std::vector<int> seen;
  TimerHandle chained;
  TimerHandle first = clock.Start(1s, [&] {
    seen.push_back(1);
    // The handle is kept outside the callback, since a local one would cancel the new timer on
    // return. Now() counts milliseconds, hence 2000.
    chained = clock.Start(1s, [&] { seen.push_back(static_cast<int>(clock.Now().count())); });
  });
  clock.Advance(3s);
  // The chained timer fired at its own deadline (2 s), not at the end.
  EXPECT_EQ(seen, (std::vector<int>{1, 2000}));
}

TEST(ManualTimerSourceTest, CallbacksMayCancelOtherTimers) {
  ManualTimerSource clock;
  int calls = 0;
  TimerHandle second;
  // Captured by reference, so the callback sees the handle assigned on the next line.
  TimerHandle first = clock.Start(1s, [&] { second.Cancel(); });
  second = clock.Start(2s, [&] { ++calls; });
  clock.Advance(3s);
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace Orvane::Realtime
