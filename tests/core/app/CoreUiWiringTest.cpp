// The shell over the real dialog framework, headless.

#include <gtest/gtest.h>

#include "core/api/Facades.h"
#include "core/app/AppGlobal.h"
#include "core/dialogs/DialogService.h"
#include "core/dialogs/LoadingView.h"
#include "core/dialogs/StandardDialogs.h"
#include "core/shell/CoreUiBridge.h"
#include "core/shell/OrvaneApp.h"
#include "support/CoreTestSupport.h"

namespace Orvane::Testing {
namespace {

// Two messages compete for the one admin view. The maintenance text is set before the start, the
// check raises the notice, and a second dialog then pushes it off for a moment.
TEST(CoreUiWiringTest, TheMaintenanceNoticeTakesItsViewBackFromAnotherAdminMessage) {
  AppHarness app;
  Core::InstallCoreUi(app.engine);
  app.meta.set_mainternancemessage("Bảo trì");
  app.Start();
  ASSERT_TRUE(app.RunUntil([&] {
    return !app.engineScenesLoaded.empty() && app.engineScenesLoaded.back() == "LoginScene";
  }));
  Core::OrvaneApp::Instance().CheckVersionAndMainT();
  app.Frames(3);
  ASSERT_TRUE(Core::OrvaneApp::Instance().isMainTer);

  // Held in a shared pointer so the test can still ask the dialog whether it shows after it has
  // lost the view.
  auto other = std::make_shared<Service::DialogMessageAdmin>("", "other");
  Service::DialogService::Show(other);
  EXPECT_TRUE(other->IsShowing());  // it took the admin view
  app.Frames(2);
  EXPECT_FALSE(other->IsShowing());  // and the maintenance notice took it back
  EXPECT_TRUE(Core::OrvaneApp::Instance().isMainTer);
}

TEST(CoreUiWiringTest, ALoadingWaitThatTimesOutSendsTheLogoutRequest) {
  AppHarness app;
  Core::InstallCoreUi(app.engine);
  app.Start();
  ASSERT_TRUE(app.RunUntil([&] {
    return !app.engineScenesLoaded.empty() && app.engineScenesLoaded.back() == "LoginScene";
  }));
  API::Client::APILogin::Login("alice", "alice123", {});
  ASSERT_TRUE(app.RunUntil([&] { return app.Scene() == EScene::WorldGameScene; }));
  // The flow's scene and the engine's loaded scene are separate records, so both are awaited
  // before the loading view is used.
  ASSERT_TRUE(app.RunUntil([&] {
    return !app.engineScenesLoaded.empty() && app.engineScenesLoaded.back() == "WorldGameScene";
  }));

  Service::LoadingView* loading = Service::LoadingView::Instance();
  ASSERT_NE(loading, nullptr);
  loading->Show(true);
  // At 50 frames a second this makes 700 frames; the 100 that follow carry the wait to 16 s, past
  // the limit.
  app.Frames(14 * 50);  // 14 s: still waiting
  EXPECT_EQ(app.RequestsOf("logout"), 0u);
  app.Frames(2 * 50);
  ASSERT_TRUE(app.RunUntil([&] { return app.RequestsOf("logout") == 1; }));
}

}  // namespace
}  // namespace Orvane::Testing
