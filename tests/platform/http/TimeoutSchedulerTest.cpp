/*
 * Tests a manual scheduler, whose time moves only when a test calls Advance, and a steady one that
 * fires on a thread of its own. After arms an action and returns a handle that can cancel it. The
 * manual tests step the time and check order, nested arming and the release of captures. The
 * steady ones close, cancel or let go of the scheduler, and wait at most ten seconds where an
 * action has to fire.
 */
#include "platform/http/TimeoutScheduler.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

namespace Orvane::Platform::Http {
namespace {

using namespace std::chrono_literals;

TEST(ManualTimeoutSchedulerTest, FiresWhatFallsDueInDueOrderAndNothingEarly) {
  ManualTimeoutScheduler scheduler;
  std::vector<std::string> fired;
  scheduler.After(300ms, [&] { fired.push_back("c"); });
  scheduler.After(100ms, [&] { fired.push_back("a"); });
  scheduler.After(100ms, [&] { fired.push_back("b"); });  // same time: in the order scheduled

  // 99ms leaves "a" and "b" one millisecond short; the next step lands exactly on 100ms, which
  // already counts as due.
  scheduler.Advance(99ms);
  EXPECT_TRUE(fired.empty());
  scheduler.Advance(1ms);
  EXPECT_EQ(fired, (std::vector<std::string>{"a", "b"}));
  scheduler.Advance(1h);
  EXPECT_EQ(fired, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(scheduler.Pending(), 0u);
}

TEST(ManualTimeoutSchedulerTest, ATimeOutScheduledByAnotherFiresInTheSameAdvanceWhenDue) {
  ManualTimeoutScheduler scheduler;
  std::vector<std::chrono::milliseconds> firedAt;
  scheduler.After(10ms, [&] {
    // Inside an action Now() is that action's due time, not the target of Advance: 10ms, then 10 +
    // 5 = 15ms. The one due at 60ms stays pending.
    firedAt.push_back(scheduler.Now());
    scheduler.After(5ms, [&] { firedAt.push_back(scheduler.Now()); });
    scheduler.After(50ms, [&] { firedAt.push_back(scheduler.Now()); });
  });
  scheduler.Advance(20ms);
  EXPECT_EQ(firedAt, (std::vector<std::chrono::milliseconds>{10ms, 15ms}));
  EXPECT_EQ(scheduler.Now(), 20ms);
  EXPECT_EQ(scheduler.Pending(), 1u);
}

TEST(ManualTimeoutSchedulerTest, CancelStopsTheActionAndReleasesWhatItHolds) {
  ManualTimeoutScheduler scheduler;
  auto held = std::make_shared<int>(7);
  bool fired = false;
  TimeoutHandle handle = scheduler.After(1s, [&fired, held] { fired = true; });
  // Once held is reset, the action's capture is the only owner, so expiry shows that the action
  // itself was destroyed.
  std::weak_ptr<int> watch = held;
  held.reset();

  EXPECT_TRUE(handle.IsPending());
  EXPECT_TRUE(handle.Cancel());
  EXPECT_FALSE(handle.Cancel());  // only once
  EXPECT_TRUE(watch.expired());   // the action's captures are gone at once
  scheduler.Advance(2s);
  EXPECT_FALSE(fired);

  TimeoutHandle late = scheduler.After(1s, [] {});
  scheduler.Advance(1s);
  EXPECT_FALSE(late.Cancel());  // already fired
  EXPECT_FALSE(TimeoutHandle().Cancel());
}

TEST(SteadyTimeoutSchedulerTest, CloseJoinsDropsWhatIsPendingAndArmsNothingMore) {
  SteadyTimeoutScheduler scheduler;
  auto held = std::make_shared<int>(1);
  std::weak_ptr<int> watch = held;
  TimeoutHandle pending = scheduler.After(1h, [held] { ADD_FAILURE() << "a dropped time-out fired"; });
  held.reset();
  scheduler.Close();
  EXPECT_TRUE(watch.expired());
  TimeoutHandle late = scheduler.After(0ms, [] { ADD_FAILURE() << "a time-out armed after Close fired"; });
  EXPECT_FALSE(late.IsPending());
  scheduler.Close();
}

TEST(SteadyTimeoutSchedulerTest, FiresOnItsThreadAndACancelledOneNever) {
  SteadyTimeoutScheduler scheduler;
  TimeoutHandle never = scheduler.After(1h, [] { ADD_FAILURE() << "a cancelled time-out fired"; });
  EXPECT_TRUE(never.Cancel());

  std::promise<std::thread::id> fired;
  scheduler.After(0ms, [&fired] { fired.set_value(std::this_thread::get_id()); });
  // The action may have run already; the promise keeps its value, so taking the future afterwards
  // loses nothing.
  std::future<std::thread::id> done = fired.get_future();
  ASSERT_EQ(done.wait_for(10s), std::future_status::ready);
  EXPECT_NE(done.get(), std::this_thread::get_id());
}

TEST(SteadyTimeoutSchedulerTest, TheLastOwnerMayLetGoInsideAnAction) {
  auto scheduler = std::make_shared<SteadyTimeoutScheduler>();
  std::promise<void> done;
  // If the reset below comes first, this capture is the last owner and the scheduler is destroyed
  // from inside its own action. The action must outlive that, since it still uses done.
  scheduler->After(0ms, [keep = scheduler, &done]() mutable {
    keep.reset();  // the scheduler ends on its own thread
    done.set_value();
  });
  scheduler.reset();
  EXPECT_EQ(done.get_future().wait_for(10s), std::future_status::ready);
}

}  // namespace
}  // namespace Orvane::Platform::Http
