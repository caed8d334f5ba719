/*
 * Checks the event class: the order of calls, removal by token, one-shot listeners, and changes
 * made while a raise is running. A raise works on a snapshot of the listeners, so additions wait
 * for the next raise, but a cancelled listener is skipped even in the current one. Tokens and
 * subscriptions may outlive what they refer to.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace Orvane::Engine {
namespace {

TEST(Event, ListenersRunInAddOrderAndDuplicatesRunTwice) {
  Event<int> event;
  std::vector<std::string> calls;
  auto a = [&](int v) { calls.push_back("a" + std::to_string(v)); };
  event.Add(a);
  event.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
  // The same callable is added twice, and each addition has its own token, so removing the second
  // leaves the first in place.
  ListenerToken second = event.Add(a);
  event.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a1"}));
  // Removing by token takes out exactly that occurrence.
  EXPECT_TRUE(event.Remove(second));
  EXPECT_FALSE(event.Remove(second));
  calls.clear();
  event.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b2"}));
}

// The exception reaches the caller of Invoke and later listeners are not run. The event must not
// stay marked as being raised, or the following add and remove would be held back.
TEST(Event, AListenerThatThrowsLeavesTheEventUsable) {
  Event<> event;
  int before = 0, after = 0, added = 0;
  event.Add([&] { ++before; });
  ListenerToken thrower = event.Add([] { throw std::runtime_error("listener failed"); });
  event.Add([&] { ++after; });
  EXPECT_THROW(event.Invoke(), std::runtime_error);
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 0) << "the raise ends at the throw";
  // Listeners added and removed afterwards take effect at once.
  event.Add([&] { ++added; });
  EXPECT_TRUE(event.Remove(thrower));
  event.Invoke();
  EXPECT_EQ(before, 2);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(added, 1);
}

TEST(Event, AddDuringARaiseWaitsForTheNextRaise) {
  Event<> event;
  int late = 0;
  int early = 0;
  event.Add([&] {
    ++early;
    event.Add([&] { ++late; });
  });
  event.Invoke();
  EXPECT_EQ(early, 1);
  EXPECT_EQ(late, 0);
  event.Invoke();
  EXPECT_EQ(late, 1);
  // The first listener adds one more on each raise, so two raises leave 1 + 2 = 3. The one added
  // by the second raise has not run yet.
  EXPECT_EQ(event.Count(), 3u);
}

TEST(Event, RemovalDuringARaiseTakesEffectAtOnce) {
  Event<> event;
  std::vector<int> calls;
  // The token is declared ahead of the listener that captures it by reference, and is filled in
  // before the first raise.
  ListenerToken third;
  event.Add([&] {
    calls.push_back(1);
    third.Cancel();
  });
  ListenerToken self;
  self = event.Add([&] {
    calls.push_back(2);
    self.Cancel();  // removing itself while running is safe
  });
  third = event.Add([&] { calls.push_back(3); });
  event.Invoke();
  event.Invoke();
  // The first raise records 1 and 2, since the third is cancelled before its turn. The second
  // raise records only 1, and cancelling the third again does nothing.
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
}

TEST(Event, AListenerMayDestroyTheEvent) {
  auto event = std::make_unique<Event<>>();
  int after = 0;
  // The listener destroys the event from inside its own raise, so Invoke must not touch the
  // event's members afterwards.
  event->Add([&] { event.reset(); });
  event->Add([&] { ++after; });
  event->Invoke();
  EXPECT_EQ(event, nullptr);
  EXPECT_EQ(after, 1) << "the raise finishes on its snapshot";
}

TEST(Event, OneShotListenersAndInvokeAndClear) {
  Event<int> event;
  int once = 0, always = 0;
  event.AddOnce([&](int) { ++once; });
  event.Add([&](int) { ++always; });
  event.Invoke(0);
  event.Invoke(0);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(always, 2);

  // A re-entrant raise from a one-shot listener does not call it again.
  Event<> nested;
  int count = 0;
  // The one-shot has to be taken out before it is called; otherwise the inner raise would find it
  // again and recurse without end.
  nested.AddOnce([&] {
    ++count;
    nested.Invoke();
  });
  nested.Invoke();
  EXPECT_EQ(count, 1);

  Event<> clearing;
  int calls = 0;
  clearing.Add([&] { ++calls; });
  // The listeners run once and are then dropped, so the later Invoke finds none and the count
  // stays at 1.
  clearing.InvokeAndClear();
  clearing.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(clearing.Empty());
}

TEST(Event, SubscriptionOutlivingTheEventIsHarmless) {
  Subscription s;
  {
    Event<> event;
    s = event.Subscribe([] {});
    EXPECT_TRUE(s.IsActive());
  }
  // The subscription notices that its event is gone, and resetting it then must not reach into the
  // destroyed object.
  EXPECT_FALSE(s.IsActive());
  s.Reset();
}

}  // namespace
}  // namespace Orvane::Engine
