/*
 * Plays the game chooser from the outside: each test logs a client in, presses buttons by name and
 * then checks both ends, the screen or dialog shown and the requests the in-process server
 * recorded. Open must run first, since it creates the client and leaves it on WorldGameScene. The
 * count of "sg" requests tells a selected game from a mere notice. HallDialogs openers are shared
 * static state, so the tests swap them after Open, once the client has been composed.
 */
#include <gtest/gtest.h>

#include "domain/gametype/GameType.h"
#include "engine/controls/Text.h"
#include "core/api/Facades.h"
#include "screens/hall/HallDialogs.h"
#include "screens/worldgame/WorldGameScene.h"
#include "support/e2e/E2eClient.h"

namespace Orvane::Testing {
namespace {

using Screens::HallDialog;
using Screens::HallDialogs;

class WorldGameFlowTest : public ::testing::Test {
 protected:
  void Open(E2eOptions options = {}) {
    app = std::make_unique<E2eClient>(std::move(options));
    app->Start();
    ASSERT_TRUE(app->LogInAs("alice", "alice123"));
  }
  // Gives "" both without a dialog and with an empty one, so it can be polled before the message
  // appears.
  std::string MessageText() const {
    return app->Find("DialogMessageView") != nullptr ? app->TextOf("DialogMessageView/Content") : "";
  }
  std::unique_ptr<E2eClient> app;
};

TEST_F(WorldGameFlowTest, EachPlayableGameButtonSelectsItsGameAndOpensItsLobby) {
  E2eOptions options;
  options.render = true;
  Open(std::move(options));
  const auto frame = app->Capture();
  ASSERT_FALSE(app->WritePng("world_game_chooser.png").empty());
  const auto playable = app->PixelOf(frame, "btnPhom", {-60, -30});
  // The two colour checks exclude each other: red of at least 181 and blue of at most 119 differ
  // by 62 or more, which the grey limit of 40 refuses.
  EXPECT_GT(playable.r, 180);
  EXPECT_LT(playable.b, 120) << "a yellow game button";
  const auto soon = app->PixelOf(frame, "btnpoker", {-60, -30});
  EXPECT_LT(std::abs(soon.r - soon.b), 40) << "a grey coming-soon button";

  const struct {
    const char* button;
    const GameType* game;
  } cases[] = {{"btnPhom", &GameType::PHOM}, {"btnTlmn", &GameType::TLMN}, {"btnTldl", &GameType::TLDL},
               {"btnBaCay", &GameType::BACAY}, {"btnSam", &GameType::SAM}, {"btnLieng", &GameType::LIENG},
               {"btnMb", &GameType::MB}, {"btnOE", &GameType::OE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // The server's record keeps growing through the loop, so each round compares with its own
    // starting count.
    const std::size_t before = app->RequestsOf("sg");
    ASSERT_TRUE(app->Press(c.button));
    ASSERT_TRUE(app->WaitForScreen("LobbyScene"));
    EXPECT_EQ(app->RequestsOf("sg"), before + 1);
    EXPECT_EQ(app->LastRequest("sg")->params.GetByte("g").ValueOr(0), c.game->getIntValue());
    EXPECT_EQ(app->hall->SelectedGame(app->server->LiveSessions().front()), c.game->getIntValue());
    // The next button exists only on the chooser, so each round has to leave the lobby again.
    API::Client::APILobby::UnSelectGame();
    ASSERT_TRUE(app->WaitForScreen("WorldGameScene"));
  }
}

TEST_F(WorldGameFlowTest, ComingSoonGamesSendNothingAndAnnounceThemselves) {
  Open();
  ASSERT_TRUE(app->Press("btnbaucua"));
  // The client's own banner dialog carries the notice.
  ASSERT_TRUE(app->WaitForNode("DialogBannerView/Title", 20));
  EXPECT_EQ(app->TextOf("DialogBannerView/Title"), Screens::WorldGamePresenter::kComingSoon);
  EXPECT_EQ(app->RequestsOf("sg"), 0u);
  ASSERT_TRUE(app->Press("DialogBannerView/btnClose"));
  // Press fails on a covered button, so the banner must be gone before the next press.
  ASSERT_TRUE(app->RunUntil([&] { return app->Find("DialogBannerView") == nullptr; }, 20));

  // Without a banner dialog, a plain message.
  HallDialogs::SetOpener(HallDialog::Banner, nullptr);
  ASSERT_TRUE(app->Press("btnbaucua"));
  ASSERT_TRUE(app->RunUntil([&] { return !MessageText().empty(); }, 20));
  EXPECT_EQ(MessageText(), Screens::WorldGamePresenter::kComingSoon);
  EXPECT_EQ(app->RequestsOf("sg"), 0u);
  EXPECT_TRUE(app->Logged("The banner dialog is not available yet"));

  std::vector<std::string> banners;
  // Captures banners by reference, so it has to outlive the last press that can reach this opener.
  HallDialogs::SetOpener(HallDialog::Banner, [&](const Screens::HallDialogArgs& args) { banners.push_back(args.text); });
  ASSERT_TRUE(app->Press("DialogMessageView/ButtonNull"));
  ASSERT_TRUE(app->Press("btnpoker"));
  // Comparing the whole vector checks the text and also that the opener ran exactly once.
  EXPECT_EQ(banners, std::vector<std::string>{"Comming Soon!"});
  EXPECT_EQ(app->RequestsOf("sg"), 0u);
}

// Handlers added on every enabling and never removed would make three per button after two cycles,
// so the two presses would report six banners instead of two.
TEST_F(WorldGameFlowTest, HandlersAreNotDoubledAfterTheScreenIsDisabledAndEnabledAgain) {
  Open();
  int banners = 0;
  HallDialogs::SetOpener(HallDialog::Banner, [&](const Screens::HallDialogArgs&) { ++banners; });
  Engine::Node* screen = app->Find("WorldGameScene");
  ASSERT_NE(screen, nullptr);
  for (int cycle = 0; cycle < 2; ++cycle) {
    screen->SetActive(false);
    app->Frame();
    screen->SetActive(true);
    app->Frame();
  }
  ASSERT_TRUE(app->Press("btnbaucua"));
  ASSERT_TRUE(app->Press("btnpoker"));
  EXPECT_EQ(banners, 2);
  ASSERT_TRUE(app->Press("btnSam"));
  ASSERT_TRUE(app->WaitForScreen("LobbyScene"));
  EXPECT_EQ(app->RequestsOf("sg"), 1u);
}

TEST_F(WorldGameFlowTest, ARefusalOfTheServerShowsItsMessageAndTheChooserStays) {
  Open();
  app->server->OnExtension("sg", [](TestServer::Session& session, const TestServer::RequestRecord&) {
    session.Send("er", ErrorReply("Trò chơi đang bảo trì", 8));
  });
  ASSERT_TRUE(app->Press("btnLieng"));
  ASSERT_TRUE(app->RunUntil([&] { return MessageText() == "Trò chơi đang bảo trì"; }));
  EXPECT_EQ(app->TextOf("DialogMessageView/Title"), "Thông báo");
  EXPECT_EQ(app->Scene(), EScene::WorldGameScene);
  // Find sees active nodes only, so null means the icon is hidden or gone.
  EXPECT_EQ(app->Find("LoadingIcon"), nullptr);
}

}  // namespace
}  // namespace Orvane::Testing
