/*
 * Checks the loading overlay's time-out, spinner, scene lifetime and capture of input. The fixture
 * counts time-outs through a static hook, and the tests move engine time by hand with Advance and
 * Step. They then compare that count with whether the overlay shows and how many time-outs are
 * still pending.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "core/dialogs/LoadingView.h"

namespace Orvane::Testing {
namespace {

using Service::LoadingView;
using Utils::ENetworkReachability;

class LoadingViewTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The hook is static, so it is set again for each test to count into the current fixture
    // object.
    LoadingView::SetTimeOutAction([this] { ++timeOuts; });
  }
  int timeOuts = 0;
};

TEST_F(LoadingViewTest, TimeOutIsLongerOnlyInTheLoginSceneOverCarrierData) {
  struct Case {
    const char* scene;
    ENetworkReachability network;
    double seconds;
  };
  const Case cases[] = {
      {"LoginScene", ENetworkReachability::ReachableViaCarrierDataNetwork, 120},
      {"LoginScene", ENetworkReachability::ReachableViaLocalAreaNetwork, 15},
      {"TestScene", ENetworkReachability::ReachableViaCarrierDataNetwork, 15},
      {"TestScene", ENetworkReachability::NotReachable, 15},
  };
  for (const Case& c : cases) {
    // The scene is loaded before the overlay is fetched, because a scene change takes the old
    // overlay away.
    ASSERT_TRUE(engine->Scenes().LoadScene(c.scene));
    LoadingView::SetReachabilityQuery([&c] { return c.network; });
    EXPECT_EQ(LoadingView::Instance()->TimeOutSeconds(), c.seconds) << c.scene;
  }
}

TEST_F(LoadingViewTest, TimeOutGivesUpTheRequestOnceAndHides) {
  LoadingView* loading = LoadingView::Instance();
  ASSERT_NE(loading, nullptr);
  EXPECT_FALSE(loading->IsShowing());
  loading->Show(true);
  EXPECT_TRUE(loading->IsShowing());
  // 14.9 s stays just under the 15 s limit, and the next 0.3 s brings the total to 15.2 s and past
  // it.
  Advance(14.9, 0.1);
  EXPECT_EQ(timeOuts, 0);
  Advance(0.3, 0.1);
  EXPECT_EQ(timeOuts, 1);
  EXPECT_FALSE(loading->IsShowing());
  // Two more full periods pass here, which would expose a timer that repeats.
  Advance(30, 0.5);
  EXPECT_EQ(timeOuts, 1);
}

TEST_F(LoadingViewTest, OneHideCancelsEveryArmedTimeOut) {
  LoadingView* loading = LoadingView::Instance();
  loading->Show(true);
  Advance(5, 0.1);
  loading->Show(true);
  EXPECT_EQ(loading->PendingTimeOuts(), 2u);
  // Shows are not counted in pairs: two shows are undone by a single hide, which drops both
  // timers.
  loading->Show(false);
  EXPECT_EQ(loading->PendingTimeOuts(), 0u);
  Advance(30, 0.5);
  EXPECT_EQ(timeOuts, 0);
}

TEST_F(LoadingViewTest, EachShowArmsItsOwnTimeOut) {
  LoadingView* loading = LoadingView::Instance();
  loading->Show(true);
  Advance(10, 0.1);
  loading->Show(true);
  // The total is now 15.2 s since the first show but 5.2 s since the second, so just the first
  // timer is due.
  Advance(5.2, 0.1);
  EXPECT_EQ(timeOuts, 1) << "the first show's time-out fires and hides the overlay";
  EXPECT_EQ(loading->PendingTimeOuts(), 0u) << "hiding cancelled the second";
}

TEST_F(LoadingViewTest, SpinnerTurnsClockwiseWhileShown) {
  LoadingView* loading = LoadingView::Instance();
  Engine::Node* spinner = loading->spinner.Get();
  ASSERT_NE(spinner, nullptr);
  Step(10, 0.1);
  EXPECT_EQ(spinner->LocalRotation(), 0) << "hidden: still";
  loading->Show(true);
  Step(10, 0.1);
  // Ten steps of 0.1 s make one second, so the spinner turns 250 degrees a second, with negative
  // angles for clockwise.
  EXPECT_NEAR(spinner->LocalRotation(), -250, 1e-2);
}

TEST_F(LoadingViewTest, SceneChangeTakesTheOverlayAndItsTimeOutsAway) {
  LoadingView::Instance()->Show(true);
  ASSERT_TRUE(engine->Scenes().LoadScene("OtherScene"));
  EXPECT_FALSE(LoadingView::IsAwake());
  // 20 s is past the 15 s limit, so a time-out that outlived its view would be counted.
  Advance(20, 0.5);
  EXPECT_EQ(timeOuts, 0);
}

TEST_F(LoadingViewTest, ShownOverlayTakesEveryPress) {
  LoadingView* loading = LoadingView::Instance();
  loading->Show(true);
  EXPECT_TRUE(engine->GetInput().Raycast({10, 10})->IsChildOf(&loading->GetNode()));
  loading->Show(false);
  Engine::Node* hit = engine->GetInput().Raycast({10, 10});
  // The press may hit nothing or some other node; what matters is that the hidden overlay no
  // longer catches it.
  EXPECT_TRUE(hit == nullptr || !hit->IsChildOf(&loading->GetNode()));
}

}  // namespace
}  // namespace Orvane::Testing
