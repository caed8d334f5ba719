// The bars and the hall's dialogs in the running client: the real socket,
// the in-process test server and the real dialog framework, headless, with
// controls pressed by name through injected input.

#include <gtest/gtest.h>

#include "core/app/AppGlobal.h"
#include "core/app/AppSession.h"
#include "core/shell/CoreUiBridge.h"
#include "core/app/UserHandler.h"
#include "core/dialogs/DialogService.h"
#include "core/sound/SoundManager.h"
#include "engine/controls/Text.h"
#include "core/api/Facades.h"
#include "screens/dialogs/DialogCreateRoom.h"
#include "screens/dialogs/DialogSetup.h"
#include "screens/menus/FooterMenuView.h"
#include "screens/menus/HeaderMenuView.h"
#include "screens/support/ScreensTestSupport.h"
#include "table/view/GameplayTable.h"

namespace Orvane::Testing {
namespace {

using Screens::FooterMenuView;
using Screens::HeaderMenuView;

// A chooser or lobby screen with just its bars, laid out when the screen
// starts (its canvas is the current one by then).
class HallScreenStub final : public Engine::Component {
 public:
  explicit HallScreenStub(Engine::Node* node) : Component(node) {}
  bool lobby = false;

 protected:
  void Start() override {
    HeaderMenuView* header = HeaderMenuView::Instance();
    if (lobby) {
      header->ShowInLobby();
    } else {
      header->ShowInWorldGame();
    }
    FooterMenuView::Instance()->ShowFooterMenuOutGame(true, true);
  }
};

class MenusFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Core::InstallCoreUi(app.engine);
    RegisterHeadlessUiAtlas(app.engine);
    App::InstallScreens(app.engine);
    InstallRecordingBarServices(calls);
    Table::RegisterTableTemplates(app.engine.Templates());
    // The hall's screens with just their bars; the table is the shared
    // table itself.
    auto hall = [](bool lobby) {
      return [lobby](Engine::SceneContext& ctx) { ctx.Canvas()->AddComponent<HallScreenStub>()->lobby = lobby; };
    };
    app.engine.Scenes().Register("WorldGameScene", hall(false));
    app.engine.Scenes().Register("LobbyScene", hall(true));
    app.engine.Scenes().Register("GameplayScene",
                                 [](Engine::SceneContext& ctx) { Table::BuildGameplayTable(*ctx.Canvas()); });
    app.Start();
    ASSERT_TRUE(app.RunUntil([&] { return Loaded("LoginScene"); }));
    API::Client::APILogin::Login("alice", "alice123", {});
    ASSERT_TRUE(app.RunUntil([&] { return Loaded("WorldGameScene"); }, 600)) << static_cast<int>(app.Scene());
    ASSERT_TRUE(app.RunUntil([&] { return Named("HeaderMenuView") != nullptr; }, 20));
    app.Frames(2);
  }
  void TearDown() override {
    App::ResetScreens();
    Screens::BarServices::Install({});
  }

  bool Loaded(const std::string& scene) const {
    return !app.engineScenesLoaded.empty() && app.engineScenesLoaded.back() == scene;
  }
  Engine::Node* Named(const std::string& name, const Engine::Node* root = nullptr) const {
    return root != nullptr ? root->FindDeep(name) : app.engine.Find(name);
  }
  void Press(const std::string& name, const Engine::Node* root = nullptr) {
    Engine::Node* node = Named(name, root);
    ASSERT_NE(node, nullptr) << name;
    ASSERT_TRUE(node->ActiveInHierarchy()) << name << " is hidden";
    app.engine.GetInput().InjectClick(node->LocalToWorld(node->LocalRect().Center()));
    app.Frame();
  }
  void EnterLobby() {
    API::Client::APIWorldGame::PlayGame(GameType::PHOM, {});
    ASSERT_TRUE(app.RunUntil([&] { return Loaded("LobbyScene") && Named("HeaderMenuView") != nullptr; }));
    app.Frames(2);
  }

  AppHarness app;
  BarCalls calls;
};

TEST_F(MenusFlowTest, BackInTheChooserAsksThenLogsOutAndLeavesTheSocialNetwork) {
  Press("btnBack", Named("HeaderMenuView"));
  ASSERT_TRUE(app.RunUntil([&] { return Named("DialogConfirmView") != nullptr; }, 50));
  Engine::Node* confirm = Named("DialogConfirmView");
  EXPECT_EQ(confirm->FindDeep("Title")->GetComponent<Engine::Text>()->GetText(), "XÁC NHẬN THOÁT");
  EXPECT_EQ(calls.interstitialRule, 1);

  // No: nothing happens.
  Press("ButtonFalse", confirm);
  app.Frames(5);
  EXPECT_EQ(app.Scene(), EScene::WorldGameScene);
  EXPECT_EQ(calls.socialLogout, 0);

  Press("btnBack", Named("HeaderMenuView"));
  ASSERT_TRUE(app.RunUntil([&] { return Named("DialogConfirmView") != nullptr; }, 50));
  Press("ButtonTrue", Named("DialogConfirmView"));
  ASSERT_TRUE(app.RunUntil([&] { return app.Scene() == EScene::LoginScene; }));
  EXPECT_EQ(calls.socialLogout, 1);
}

TEST_F(MenusFlowTest, BackInTheLobbySendsOneUnselectAndReturnsToTheChooser) {
  EnterLobby();
  const std::size_t before = app.RequestsOf("ug");
  Press("btnBack", Named("HeaderMenuView"));
  ASSERT_TRUE(app.RunUntil([&] { return app.RequestsOf("ug") > before; }, 200));
  ASSERT_TRUE(app.RunUntil([&] { return Loaded("WorldGameScene"); }));
  EXPECT_EQ(app.RequestsOf("ug"), before + 1);
  EXPECT_EQ(calls.interstitialRule, 1);
}

TEST_F(MenusFlowTest, BackAtTheTableSendsTheLeaveRequest) {
  EnterLobby();
  API::Client::APILobby::QuickJoinRoom({});
  ASSERT_TRUE(app.RunUntil([&] { return Loaded("GameplayScene") && Named("HeaderMenuView") != nullptr; }));
  app.Frames(3);
  Engine::Node* header = Named("HeaderMenuView");
  EXPECT_TRUE(Named("roomInfo", header)->ActiveInHierarchy()) << "the table's layout of the bar";
  const std::size_t before = app.RequestsOf("lr");
  Press("btnBack", header);
  ASSERT_TRUE(app.RunUntil([&] { return app.RequestsOf("lr") == before + 1; }, 200));
}

TEST_F(MenusFlowTest, SettingsFromTheFooterSaveTheSoundOption) {
  ASSERT_NE(AppSession::Option(), nullptr);
  const bool before = AppSession::Option()->isEnableSoundEffect;
  Press("btnSetup", Named("FooterMenuView"));
  ASSERT_TRUE(app.RunUntil([&] { return Named("DialogSetupView") != nullptr; }, 50));
  app.Frames(2);
  Press("btnSound", Named("DialogSetupView"));
  EXPECT_EQ(AppSession::Option()->isEnableSoundEffect, !before);
  EXPECT_EQ(Core::SoundManager::IsSfxOn(), !before);
  Press("btnClose", Named("DialogSetupView"));
  app.Frames(2);
  // Reopened, it reads what was stored.
  Press("btnSetup", Named("FooterMenuView"));
  ASSERT_TRUE(app.RunUntil([&] { return Named("DialogSetupView") != nullptr; }, 50));
  EXPECT_EQ(Named("DialogSetupView")->GetComponent<Service::DialogSetupView>()->isSound, !before);
}

TEST_F(MenusFlowTest, CreateRoomSendsTheStakesPosition) {
  EnterLobby();
  // alice has 250000 gold: the stakes start at 2000 (position 4 on the wire).
  struct Case {
    const char* button;
    std::uint8_t position;
  } cases[] = {{"btnRoom0", 4}, {"btnRoom1", 5}, {"btnRoom3", 7}, {"btnRoom5", 9}};
  for (const Case& c : cases) {
    const std::size_t before = app.RequestsOf("pls");
    Service::DialogService::Show(std::make_shared<Service::DialogCreateRoom>(HeaderMenuView::CurrentGold()));
    app.Frames(2);
    Press(c.button, Named("DialogCreateRoomView"));
    ASSERT_TRUE(app.RunUntil([&] { return app.RequestsOf("pls") == before + 1; }, 200)) << c.button;
    const auto record = app.LastRequest("pls");
    const auto position = record->params.GetByte("i");
    ASSERT_TRUE(position.HasValue());
    EXPECT_EQ(position.Value(), c.position) << c.button;
  }
}

}  // namespace
}  // namespace Orvane::Testing
