// The bars and the hall's dialogs in the real client (composed as the
// executable composes it), headless against the in-process test server,
// driven by control names through injected input.

#include <gtest/gtest.h>

#include "core/app/AppSession.h"
#include "core/sound/SoundManager.h"
#include "platform/kits/SocialKit.h"
#include "screens/dialogs/DialogSetup.h"
#include "screens/hall/HallDialogs.h"
#include "support/e2e/E2eClient.h"

namespace Orvane::Testing {
namespace {

// Runs the menus through a whole client and an in-process server, so a press is judged by the
// screen it leads to and by the requests the server received. SetUp logs alice in and clears the
// daily gift, which leaves each test in the game chooser with nothing on top; EnterLobby() goes
// one screen further. Presses act on what is currently on screen, so the tests wait for a node or
// screen before using it. Requests are compared with a count taken just before the press, since
// logging in and moving between screens may send some too.
class MenusFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fake is shared with the test, which can then set a token and read the recorded calls
    // while the client runs.
    options.kits.social = social;
    // Rich enough for every stake the create-room dialog offers.
    for (auto& account : options.hall.accounts) {
      // The accounts have to be changed before the client is built from these options.
      if (account.userName == "alice") account.gold = 100'000'000;
    }
    app = std::make_unique<E2eClient>(options);
    app->Start();
    ASSERT_TRUE(app->WaitForScreen("LoginScene"));
    ASSERT_TRUE(app->LogInAs("alice", "alice123"));
    ASSERT_TRUE(app->WaitForNode("HeaderMenuView/btnBack"));
    TakeDailyGift();
  }

  // The server's daily gift opens over the chooser after the login; take it
  // so that it covers nothing.
  void TakeDailyGift() {
    // The gift is optional: if it does not appear within the limit, the helper returns without
    // failing. Once taken, it has to be gone before a test presses anything beneath it.
    if (app->RunUntil([&] { return app->Find("DialogDailyGiftView/summit") != nullptr; }, 100)) {
      ASSERT_TRUE(app->Press("DialogDailyGiftView/summit"));
      ASSERT_TRUE(app->RunUntil([&] { return app->Find("DialogDailyGiftView") == nullptr; }, 50));
    }
  }
  void EnterLobby() {
    ASSERT_TRUE(app->EnterLobby("btnPhom"));
    ASSERT_TRUE(app->WaitForNode("HeaderMenuView/btnBack"));
  }

  // Declared before app, so the client is destroyed first and its options and the fake outlive it.
  std::shared_ptr<Platform::Kits::FakeSocialKit> social = std::make_shared<Platform::Kits::FakeSocialKit>();
  E2eOptions options;
  std::unique_ptr<E2eClient> app;
};

TEST_F(MenusFlowTest, BackInTheChooserAsksThenLogsOutAndLeavesTheSocialNetwork) {
  ASSERT_TRUE(app->Press("HeaderMenuView/btnBack"));
  ASSERT_TRUE(app->WaitForNode("DialogConfirmView/ButtonFalse", 50));
  EXPECT_EQ(app->TextOf("DialogConfirmView/Title"), "XÁC NHẬN THOÁT");
  EXPECT_EQ(app->TextOf("DialogConfirmView/Content"), "Bạn có chắc chắn muốn thoát không?");
  ASSERT_TRUE(app->Press("DialogConfirmView/ButtonFalse"));
  // The extra frames give a wrong screen change time to happen before the check.
  app->Frames(10);
  EXPECT_EQ(app->ActiveScreen(), "WorldGameScene") << "no: the chooser stays";

  // alice logged in with a password, so the social session is added here, before the press that
  // has to end it.
  social->token = Platform::Kits::AccessToken{"100200300", "social-token"};
  ASSERT_TRUE(app->Press("HeaderMenuView/btnBack"));
  ASSERT_TRUE(app->WaitForNode("DialogConfirmView/ButtonTrue", 50));
  ASSERT_TRUE(app->Press("DialogConfirmView/ButtonTrue"));
  ASSERT_TRUE(app->WaitForScreen("LoginScene"));
  EXPECT_NE(std::find(social->calls.begin(), social->calls.end(), "LogOut"), social->calls.end())
      << "the social network's session ends too";
}

TEST_F(MenusFlowTest, BackInTheLobbySendsExactlyOneUnselect) {
  EnterLobby();
  const std::size_t before = app->RequestsOf("ug");
  ASSERT_TRUE(app->Press("HeaderMenuView/btnBack"));
  ASSERT_TRUE(app->WaitForScreen("WorldGameScene"));
  // The count is read some frames after the screen has changed, so a second request sent late
  // would be caught.
  app->Frames(10);
  EXPECT_EQ(app->RequestsOf("ug"), before + 1);
}

TEST_F(MenusFlowTest, BackAtTheTableSendsTheLeaveRequestAndReturnsToTheLobby) {
  EnterLobby();
  ASSERT_TRUE(app->Press("btnPlayNow"));
  ASSERT_TRUE(app->WaitForScreen("GameplayScene"));
  ASSERT_TRUE(app->WaitForNode("HeaderMenuView/roomInfo"));
  // Both bars have to be up at the table before back is pressed.
  ASSERT_TRUE(app->WaitForNode("FooterMenuView"));
  const std::size_t before = app->RequestsOf("lr");
  ASSERT_TRUE(app->Press("HeaderMenuView/btnBack"));
  // The request is awaited before the lobby, which shows that the bar asked the server to leave
  // instead of only switching the screen.
  ASSERT_TRUE(app->RunUntil([&] { return app->RequestsOf("lr") == before + 1; }, 200));
  ASSERT_TRUE(app->WaitForScreen("LobbyScene"));
}

TEST_F(MenusFlowTest, SettingsFromTheFooterSaveTheSoundOption) {
  ASSERT_NE(AppSession::Option(), nullptr);
  // Read, not assumed, so the test holds whichever way the option starts.
  const bool before = AppSession::Option()->isEnableSoundEffect;
  ASSERT_TRUE(app->Press("FooterMenuView/btnSetup"));
  ASSERT_TRUE(app->WaitForNode("DialogSetupView/btnSound", 50));
  app->Frames(20);  // past the opening animation
  ASSERT_TRUE(app->Press("DialogSetupView/btnSound"));
  EXPECT_EQ(AppSession::Option()->isEnableSoundEffect, !before);
  // The press has to change the stored option and the running sound manager together.
  EXPECT_EQ(Core::SoundManager::IsSfxOn(), !before);
  ASSERT_TRUE(app->Press("DialogSetupView/btnClose"));
  // The old dialog has to be gone; otherwise the check after reopening could read its state
  // instead of the stored one.
  ASSERT_TRUE(app->RunUntil([&] { return app->Find("DialogSetupView") == nullptr; }, 20));

  ASSERT_TRUE(app->Press("FooterMenuView/btnSetup"));
  ASSERT_TRUE(app->WaitForNode("DialogSetupView", 50));
  EXPECT_EQ(app->Find("DialogSetupView")->GetComponent<Service::DialogSetupView>()->isSound, !before)
      << "reopened, it reads what was stored";
}

TEST_F(MenusFlowTest, CreateRoomSendsTheStakesPositionAndSeatsThePlayer) {
  EnterLobby();
  // With more than 100000 gold the stakes start at 2000, position 4 on the wire.
  struct Case {
    // The position is the button's number plus 4, so btnRoom3 sends 7. Sending the bare button
    // number would fail on the first case.
    const char* button;
    std::uint8_t position;
  } cases[] = {{"btnRoom0", 4}, {"btnRoom1", 5}, {"btnRoom3", 7}, {"btnRoom5", 9}};
  for (const Case& c : cases) {
    const std::size_t before = app->RequestsOf("pls");
    ASSERT_TRUE(app->Press("btnCreateGame"));
    ASSERT_TRUE(app->WaitForNode(std::string("DialogCreateRoomView/") + c.button, 50));
    app->Frames(20);  // past the opening animation
    ASSERT_TRUE(app->Press(std::string("DialogCreateRoomView/") + c.button));
    ASSERT_TRUE(app->RunUntil([&] { return app->RequestsOf("pls") == before + 1; }, 200)) << c.button;
    const auto record = app->LastRequest("pls");
    const auto position = record->params.GetByte("i");
    // Checked first, because a missing or differently typed field has no value to read.
    ASSERT_TRUE(position.HasValue());
    EXPECT_EQ(position.Value(), c.position) << c.button;
    // The hall seats the creator at the new table; back to the lobby.
    ASSERT_TRUE(app->WaitForScreen("GameplayScene")) << c.button;
    ASSERT_TRUE(app->WaitForNode("HeaderMenuView/btnBack"));
    // Leaving the table puts the next round back where it started, in the lobby with its create
    // button.
    ASSERT_TRUE(app->Press("HeaderMenuView/btnBack"));
    ASSERT_TRUE(app->WaitForScreen("LobbyScene")) << c.button;
    ASSERT_TRUE(app->WaitForNode("btnCreateGame"));
  }
}

TEST_F(MenusFlowTest, TheJackpotButtonOfTheLobbyOpensTheServersHistories) {
  int opened = 0;
  // Counts only openings that carry data, so a dialog opened before the server's reply would leave
  // the count at 0 and the wait below would run out.
  Screens::HallDialogs::SetOpener(Screens::HallDialog::JarHistories, [&](const Screens::HallDialogArgs& args) {
    opened += args.data.has_value() ? 1 : 0;
  });
  EnterLobby();
  ASSERT_TRUE(app->WaitForNode("HeaderMenuView/btnJar")) << "the login reply brought a jackpot record";
  const std::size_t before = app->RequestsOf("jh");
  ASSERT_TRUE(app->Press("HeaderMenuView/btnJar"));
  ASSERT_TRUE(app->RunUntil([&] { return opened == 1; }, 200));
  EXPECT_EQ(app->RequestsOf("jh"), before + 1);
}

// Builds its own client instead of using the fixture, because drawing has to be switched on in the
// options before the client is constructed.
TEST(MenusPictureTest, TheChooserShowsTheUserGoldAndButtonsInTheBars) {
  E2eOptions options;
  options.render = true;
  E2eClient app(options);
  app.Start();
  ASSERT_TRUE(app.WaitForScreen("LoginScene"));
  ASSERT_TRUE(app.LogInAs("alice", "alice123"));
  ASSERT_TRUE(app.WaitForNode("HeaderMenuView/lbGold"));
  if (app.RunUntil([&] { return app.Find("DialogDailyGiftView/summit") != nullptr; }, 100)) {
    ASSERT_TRUE(app.Press("DialogDailyGiftView/summit"));
  }
  // Lets the gift dialog close and the bars settle before the picture is taken; the pixel checks
  // all read this one frame.
  app.Frames(30);
  const auto frame = app.Capture();
  ASSERT_FALSE(app.WritePng("menus_chooser.png").empty());
  EXPECT_EQ(app.TextOf("HeaderMenuView/lbUserName"), "Alice");
  EXPECT_EQ(app.TextOf("HeaderMenuView/lbUserId"), "ID: 1001");
  const auto topup = app.PixelOf(frame, "HeaderMenuView/btnTopup", {-40, -12});
  // Compares channels instead of an exact colour, so small drawing differences do not fail it:
  // with red at 60, green has to be above 90.
  EXPECT_GT(topup.g, topup.r + 30) << "the green top-up button";
  const auto setup = app.PixelOf(frame, "FooterMenuView/btnSetup", {0, -15});
  // A sum above 270 means an average above 90 per channel, brighter than the limit of 80 set for
  // the dark backing below.
  EXPECT_GT(setup.r + setup.g + setup.b, 3 * 90) << "the settings button in the bottom corner";
  const auto backing = app.PixelOf(frame, "HeaderMenuView/UserInfo", {150, 0});
  EXPECT_LT((backing.r + backing.g + backing.b) / 3, 80) << "the user's dark backing";
}

}  // namespace
}  // namespace Orvane::Testing
