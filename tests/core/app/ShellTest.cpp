// The application shell: the network watch, the maintenance and version
// notices (which come back when another dialog took their view), the
// application pop-ups, and the early roads of the start-up loader.

#include <gtest/gtest.h>

#include <atomic>

#include "core/api/Facades.h"
#include "core/app/AppGlobal.h"
#include "core/app/AppSession.h"
#include "core/app/OrvaneMain.h"
#include "core/flow/SceneHandler.h"
#include "core/shell/AppScenes.h"
#include "core/shell/LoadConfig.h"
#include "core/shell/OrvaneApp.h"
#include "core/shell/SplashScene.h"
#include "foundation/storage/CacheHandler.h"
#include "network/model/ContentRecords.h"
#include "support/CoreTestSupport.h"

namespace Orvane::Testing {
namespace {

using Core::OrvaneApp;
using Core::Flow::SceneHandler;

// Every test gets its own harness and moves the application on by frames, so a notice can only be
// expected after enough of them have run.
class ShellTest : public ::testing::Test {
 protected:
  // Up to the loader's last step: the login scene is current from the
  // start, but the loader ends by opening it (again) once the cache has
  // loaded on its worker, and a test that went on before would see its
  // scene taken back to login at a moment it does not control.
  void StartToLogin() {
    app.Start();
    ASSERT_TRUE(app.RunUntil(
        [&] { return app.progress.size() == static_cast<std::size_t>(Core::Manager::LoadConfig::TOTAL_STEP_LOAD); }));
    // A fatal assertion in a helper leaves only the helper; the calling test still goes on with
    // its next line.
    ASSERT_EQ(app.Scene(), EScene::LoginScene);
  }
  // Replaces the whole record instead of changing the current one, so whatever the edit leaves
  // alone has its default value and not what the start-up received.
  void SetMeta(const std::function<void(Core::Model::DataMetaInfo&)>& edit) {
    auto meta = std::make_shared<Core::Model::DataMetaInfo>();
    edit(*meta);
    AppGlobal::SetMetadata(meta);
  }

  AppHarness app;
};

// The lobby comes first because the login scene is where the watch leads back to; starting there
// would show no change of scene.
TEST_F(ShellTest, OfflineOutsideTheLoginSceneDisconnectsAndKeepsOfferingAReconnect) {
  StartToLogin();
  SceneHandler::Instance().Scene_GoTo(EScene::LobbyScene, "");
  app.reachability = Utils::ENetworkReachability::NotReachable;
  app.Frames(3);
  EXPECT_EQ(app.Scene(), EScene::LoginScene);
  app.Frames(12);  // 0.2 s after the first ticks
  // The exact number of offers is left open. The test only compares counts: more while offline, no
  // more once the network is back.
  const int offers = app.dialogs->Count("confirm");
  EXPECT_GT(offers, 0);
  EXPECT_EQ(app.dialogs->Last("confirm")->content, OrvaneApp::kNoServerText);
  app.Frames(5);
  EXPECT_GT(app.dialogs->Count("confirm"), offers);  // re-opened while offline
  app.reachability = Utils::ENetworkReachability::ReachableViaLocalAreaNetwork;
  // These frames let an offer that was already under way appear before the count is taken; the
  // next 15 must then add nothing.
  app.Frames(15);
  const int settled = app.dialogs->Count("confirm");
  app.Frames(15);
  EXPECT_EQ(app.dialogs->Count("confirm"), settled);
}

// The admin count tells the story: 1 for the first notice, 2 for the foreign message shown
// directly by the test, 3 when the notice takes the view back, and 4 when it returns after OK.
TEST_F(ShellTest, TheMaintenanceNoticeComesBackAfterOkAndAfterAnotherAdminMessageTookItsView) {
  StartToLogin();
  SetMeta([](auto& meta) { meta.mainternanceMessage = "Bảo trì"; });
  auto& shell = OrvaneApp::Instance();
  shell.CheckVersionAndMainT();
  shell.CheckVersionAndMainT();  // a second call adds no polls
  app.Frames(2);
  ASSERT_EQ(app.dialogs->Count("admin"), 1);
  app.Frames(5);
  // Five quiet frames show that the poll looks at what is on screen and does not simply show the
  // notice at each tick.
  EXPECT_EQ(app.dialogs->Count("admin"), 1);  // while it is on screen it is not repeated

  app.dialogs->ShowMessageAdmin("THÔNG BÁO", "other", nullptr);  // refills the admin view
  app.Frames(2);
  ASSERT_EQ(app.dialogs->Count("admin"), 3);
  EXPECT_EQ(app.dialogs->Last("admin")->content, "Bảo trì");

  app.dialogs->Press("admin", true);
  app.Frames(2);
  EXPECT_EQ(app.dialogs->Count("admin"), 4);
}

// A cancelled notice keeps its poll alive, an accepted one ends it. The confirm count runs 1 at
// first, 2 after the cancel, 3 for the reconnect pop-up and 4 when the notice replaces that.
TEST_F(ShellTest, AForcedUpdateReturnsUntilAcceptedThenOpensTheStoreOnce) {
  StartToLogin();
  SetMeta([](auto& meta) {
    // The third value is a store id, not a link: on acceptance it is placed into the market
    // address expected at the end of the test.
    meta.versionUpdate = std::make_shared<Core::Model::DataVersionUpdate>("2", "Cập nhật", "com.orvane.client", true);
  });
  OrvaneApp::Instance().CheckVersionAndMainT();
  app.Frames(2);
  ASSERT_EQ(app.dialogs->Count("confirm"), 1);
  app.dialogs->Press("confirm", false);
  app.Frames(2);
  EXPECT_EQ(app.dialogs->Count("confirm"), 2);  // cancelled: back on the next tick

  OrvaneApp::Instance().ShowReconnectPopup();  // another confirmation takes the view
  app.Frames(2);
  EXPECT_EQ(app.dialogs->Count("confirm"), 4);
  EXPECT_EQ(app.dialogs->Last("confirm")->content, "Cập nhật");

  app.dialogs->Press("confirm", true);
  // More frames than a return took above, so an unchanged count means that the poll has ended and
  // the store was opened a single time.
  app.Frames(5);
  EXPECT_EQ(app.dialogs->Count("confirm"), 4);
  EXPECT_EQ(app.openedUrls, (std::vector<std::string>{"market://details?id=com.orvane.client"}));
}

// A refused address still lets the dialog be accepted; it just opens nothing. The last case opens
// a plain https link, which shows that the empty lists before it come from the check and not from
// a button without effect.
TEST_F(ShellTest, StoreIdsAndLinksFromTheServerAreCheckedBeforeOpening) {
  StartToLogin();
  SetMeta([](auto& meta) {
    meta.versionUpdate = std::make_shared<Core::Model::DataVersionUpdate>("2", "x", "evil&id=1; rm -rf", true);
  });
  OrvaneApp::Instance().CheckVersionAndMainT();
  app.Frames(2);
  app.dialogs->Press("confirm", true);
  EXPECT_TRUE(app.openedUrls.empty());

  // This road takes a complete link from the event instead of a store id, so here it is the scheme
  // that decides: the file link is dropped, the https one further down is opened.
  OrvaneMain::Dispatcher().SetWarningUpgrade(Core::Manager::EUpgrade::ForceUpdate, "m", "file:///etc/passwd");
  app.Frames(2);
  app.dialogs->Press("confirm", true);
  EXPECT_TRUE(app.openedUrls.empty());
  OrvaneMain::Dispatcher().SetWarningUpgrade(Core::Manager::EUpgrade::MaybeUpdate, "m", "https://store.example/app");
  app.Frames(2);
  // Checked before the press, to be sure that the optional notice is the one being accepted and
  // not a forced one from above.
  EXPECT_EQ(app.dialogs->Last("confirm")->title, "Kiểm tra phiên bản");
  app.dialogs->Press("confirm", true);
  EXPECT_EQ(app.openedUrls, (std::vector<std::string>{"https://store.example/app"}));
}

// The kind of message picks the view: just one of the three notices reaches the admin view, and
// the error goes to the message view with an empty title. A gift depends on the scene and on its
// delay.
TEST_F(ShellTest, NoticesAndGiftsAreShownWhereTheyBelong) {
  StartToLogin();
  auto& events = OrvaneMain::Dispatcher();
  events.SetNoticeMessage(Core::Manager::EMessage::Critical, "c");
  events.SetNoticeMessage(Core::Manager::EMessage::Warning, "w");
  events.SetNoticeMessage(Core::Manager::EMessage::Error, "e");
  events.SetDailyGift(std::make_shared<Core::Model::DataDailyGift>());  // in the login scene: dropped
  app.Frames(80);  // past the gift's 1.5 s, so it falls due here and not in the lobby
  EXPECT_EQ(app.dialogs->Count("admin"), 1);
  EXPECT_EQ(app.dialogs->Last("admin")->title, "THÔNG BÁO");
  EXPECT_EQ(app.dialogs->Last("message")->content, "e");
  EXPECT_EQ(app.dialogs->Last("message")->title, "");
  EXPECT_EQ(app.dialogs->Count("gift"), 0);
  // The record is kept even though no pop-up was shown for it.
  EXPECT_NE(OrvaneApp::Instance().dailyGift, nullptr);

  SceneHandler::Instance().Scene_GoTo(EScene::LobbyScene, "");
  events.SetDailyGift(std::make_shared<Core::Model::DataDailyGift>());
  // 70 frames must fall short of 1.5 s and 80 must reach it, so the two checks hold only while a
  // frame lasts between about 18.8 and 21.4 ms. A change of the harness's frame time needs new
  // counts here.
  app.Frames(70);
  EXPECT_EQ(app.dialogs->Count("gift"), 0);  // due 1.5 s after it came
  app.Frames(10);
  EXPECT_EQ(app.dialogs->Count("gift"), 1);
}

// The loader waits at its second step until the offer is answered. Progress reports of both
// attempts go into the same list: two before the failure, five in total when the retry has got
// through.
TEST_F(ShellTest, AFailedMetaRequestOffersARetry) {
  app.metaFails = true;
  app.Start();
  ASSERT_TRUE(app.RunUntil([&] { return app.dialogs->Count("confirm") == 1; }, 50));
  EXPECT_EQ(app.progress.size(), 2u);  // 20 and 40 %
  // Cleared before the press, because accepting is what sends the second request.
  app.metaFails = false;
  app.dialogs->Press("confirm", true);
  ASSERT_TRUE(app.RunUntil([&] { return app.progress.size() == 5; }));
  EXPECT_EQ(app.metaRequests, 2);
  EXPECT_EQ(app.Scene(), EScene::LoginScene);
}

// Three runs share the data folder "maintenance", and the later two keep what they find there. The
// inner blocks end one harness before the next begins, since they all work on the same application
// and cache singletons.
TEST(StartupRoadsTest, AMaintenanceStartLoadsButNeverLosesTheSavedLogin) {
  {
    AppHarness first(TestServer::HallService::LocalPlay(), "maintenance");
    first.Start();
    ASSERT_TRUE(first.RunUntil([&] { return first.progress.size() == 5; }));
    API::Client::APILogin::Login("alice", "alice123", {});
    ASSERT_TRUE(first.RunUntil([&] { return first.Scene() == EScene::WorldGameScene; }));
    // Puts alice's login on disk; the two runs below have nothing else to read it from.
    OrvaneApp::Instance().Setting()->OnApplicationQuit();  // saved, bounded wait at quit
  }
  {
    AppHarness second(TestServer::HallService::LocalPlay(), "maintenance", true);
    // Set before the start, so that the loader's own meta request already receives the message.
    second.meta.set_mainternancemessage("Bảo trì");
    second.Start();
    ASSERT_TRUE(second.RunUntil([&] { return second.Scene() == EScene::LoginScene; }));
    EXPECT_EQ(second.progress.size(), 2u);  // stops at 40 %
    // The scene is there before the record has been read, so the record needs a wait of its own.
    ASSERT_TRUE(second.RunUntil([&] { return AppSession::Login() != nullptr; }));
    EXPECT_TRUE(AppSession::Login()->HasSavedLogin());  // loaded, not logged in
    EXPECT_EQ(second.RequestsOf("login"), 0u);
    // A pause saves the session again. Had the halted start left an empty login in memory, this
    // would overwrite the good one on disk. The wait lets the write finish before the third run
    // reads the file.
    OrvaneApp::Instance().Setting()->OnApplicationPause(true);
    ASSERT_TRUE(Utils::CacheHandler::Instance().WaitForPendingWork(std::chrono::seconds(5)));
  }
  AppHarness third(TestServer::HallService::LocalPlay(), "maintenance", true);
  // The meta data's port is no port: the configured one stays in use.
  third.meta.mutable_server()->set_port(0);
  third.Start();
  // No login call is made in this run: reaching this scene as alice proves that the record
  // survived the maintenance run and its save.
  ASSERT_TRUE(third.RunUntil([&] { return third.Scene() == EScene::WorldGameScene; }));
  EXPECT_EQ(AppGlobal::Instance().mUserInfo->userName, "alice");
}

}  // namespace
}  // namespace Orvane::Testing

namespace Orvane::Testing {
namespace {

// Two pauses and two resumes: both pauses save, neither resume does, and only the second resume
// reports a change of network.
TEST_F(ShellTest, ResumingOnAnotherNetworkTellsTheSocketAndOnlyPausesSave) {
  StartToLogin();
  std::vector<std::pair<Utils::ENetworkDataType, Utils::ENetworkDataType>> changes;
  OrvaneMain::ClientDispatcher().onNetworkConnectChange.Add(
      [&](Utils::ENetworkDataType from, Utils::ENetworkDataType to) { changes.emplace_back(from, to); });
  // Atomic because the save event may be raised on the cache's worker while the test thread goes
  // on.
  std::atomic<int> saves{0};
  Utils::CacheHandler::Instance().onSaveCache.Add([&](bool) { ++saves; });

  app.engine.InjectApplicationPause(true);
  // One frame after each injected event, so that pause and resume are handled one by one.
  app.Frame();
  app.engine.InjectApplicationPause(false);  // same network: nothing to tell
  app.Frame();
  // The network changes before the second pause, yet the change is expected to start from Cable:
  // the old type is the one known from earlier, not one read at the pause.
  app.reachability = Utils::ENetworkReachability::ReachableViaCarrierDataNetwork;
  app.engine.InjectApplicationPause(true);
  app.Frame();
  app.engine.InjectApplicationPause(false);
  app.Frame();
  // The saves have to be through before they are counted.
  ASSERT_TRUE(Utils::CacheHandler::Instance().WaitForPendingWork(std::chrono::seconds(5)));
  EXPECT_EQ(changes, (std::vector<std::pair<Utils::ENetworkDataType, Utils::ENetworkDataType>>{
                         {Utils::ENetworkDataType::Cable, Utils::ENetworkDataType::MobileData}}));
  EXPECT_EQ(saves.load(), 2);
}

// The sound hooks write into one list, so their order is tested too: the manager has to exist
// before options are applied, and the options come before the music starts.
TEST(SplashTest, TheSplashStartsTheApplicationAndAppliesTheOptionsAtTheLastStep) {
  AppHarness app;
  std::vector<std::string> sound;
  Core::AppSound hooks;
  hooks.ensureManager = [&] { sound.push_back("manager"); };
  hooks.applyOptions = [&](bool music, bool effects) {
    sound.push_back(std::string("music ") + (music ? "on" : "off") + ", effects " + (effects ? "on" : "off"));
  };
  hooks.playBackground = [&] { sound.push_back("background"); };
  Core::AppServices::SetSound(hooks);
  int sleep = 0;
  // A copy of the current platform with one function replaced, so the rest of the harness's hooks
  // stay in place.
  Core::AppPlatform platform = Core::AppServices::Platform();
  platform.setSleepTimeout = [&](int timeout) { sleep = timeout; };
  Core::AppServices::SetPlatform(platform);

  // The scenes have to be registered before one can be loaded by name.
  Core::AppScenes::RegisterAll(app.engine);
  ASSERT_TRUE(app.engine.Scenes().LoadScene("SplashScene"));
  auto* splash = app.engine.FindObjectOfType<Core::SplashScene>();
  ASSERT_NE(splash, nullptr);
  ASSERT_TRUE(app.RunUntil([&] { return sound.size() == 3; }));
  // Nothing was saved before, so these are the default options: music off, effects on.
  EXPECT_EQ(sound, (std::vector<std::string>{"manager", "music off, effects on", "background"}));
  EXPECT_EQ(sleep, Core::AppServices::kNeverSleep);
  // The argument is a fraction, the text shows whole percent: 0.4 becomes 40.
  EXPECT_EQ(Core::SplashScene::ProgressText(0.4f), "Đang tải 40 % ");
}

}  // namespace
}  // namespace Orvane::Testing
