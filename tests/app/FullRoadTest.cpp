// The whole road a newcomer takes, in the real client composed as the
// executable composes it, headless against the in-process test server and
// driven only through the controls' names: log in, choose a game, see its
// rooms, create one, sit at the table while bots take the free seats,
// leave, and be back in the lobby.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/controls/Text.h"
#include "support/e2e/E2eClient.h"

namespace Orvane::Testing {
namespace {

// Seats on screen that show one of the names the hall gives its bots.
int BotsSeatedOnScreen(const E2eClient& app) {
  int bots = 0;
  for (Engine::Node* node : app.FindAll("name")) {
    const auto* label = node->GetComponent<Engine::Text>();
    if (label != nullptr && label->GetText().rfind("Bot ", 0) == 0) ++bots;
  }
  return bots;
}

TEST(FullRoadTest, LogInChooseCreateSitWithBotsLeaveAndBackInTheLobby) {
  E2eOptions options;
  options.render = true;
  // The road through the hall, not a game's round: Phom's tables here are
  // places to sit and chat, so leaving is at once.
  options.hall.referees.erase(1);
  for (auto& account : options.hall.accounts) {
    if (account.userName == "alice") account.gold = 100'000'000;
  }
  E2eClient app(options);
  app.Start();
  ASSERT_TRUE(app.WaitForScreen("LoginScene"));
  ASSERT_TRUE(app.LogInAs("alice", "alice123"));
  // The daily gift opens over the chooser after a login; take it.
  if (app.RunUntil([&] { return app.Find("DialogDailyGiftView/summit") != nullptr; }, 100)) {
    ASSERT_TRUE(app.Press("DialogDailyGiftView/summit"));
    ASSERT_TRUE(app.RunUntil([&] { return app.Find("DialogDailyGiftView") == nullptr; }, 50));
  }

  ASSERT_TRUE(app.EnterLobby("btnPhom"));
  ASSERT_TRUE(app.WaitForNode("lbRoomNumber"));
  const std::size_t roomsListed = app.FindAll("lbRoomNumber").size();
  EXPECT_GT(roomsListed, 0u) << "the lobby lists the scenario's rooms";

  // Bots come one second apart to the table that is about to be made.
  app.hall->SetBotDelay(std::chrono::milliseconds(1000));
  ASSERT_TRUE(app.Press("btnCreateGame"));
  ASSERT_TRUE(app.WaitForNode("DialogCreateRoomView/btnRoom0", 50));
  app.Frames(20);  // past the dialog's opening animation
  ASSERT_TRUE(app.Press("DialogCreateRoomView/btnRoom0"));
  ASSERT_TRUE(app.WaitForScreen("GameplayScene"));
  EXPECT_EQ(app.RequestsOf("pls"), 1u);

  const auto session = app.hall->SessionOf("alice");
  ASSERT_TRUE(session.has_value());
  const auto roomId = app.hall->RoomOf(*session);
  ASSERT_TRUE(roomId.has_value()) << "the hall seats the creator at the new table";

  // The server seats two bots; the client shows them on their seats.
  ASSERT_TRUE(app.RunUntil(
      [&] {
        const auto room = app.hall->Room(*roomId);
        if (!room) return false;
        return std::count_if(room->seats.begin(), room->seats.end(), [](const auto& s) { return s.bot; }) >= 2;
      },
      500));
  ASSERT_TRUE(app.RunUntil([&] { return BotsSeatedOnScreen(app) >= 2; }, 200))
      << "the bots' names are shown on their seats";
  ASSERT_TRUE(app.WaitForNode("HeaderMenuView/btnBack"));
  ASSERT_TRUE(app.WaitForNode("FooterMenuView"));
  const auto frame = app.Capture();
  EXPECT_FALSE(app.WritePng("full_road_table.png").empty());
  const auto back = app.PixelOf(frame, "HeaderMenuView/btnBack");
  EXPECT_GT(back.r + back.g + back.b, 3 * 40) << "the header's back button is drawn over the felt";

  // Leave the table: one leave request, the lobby again, its rows true.
  ASSERT_TRUE(app.Press("HeaderMenuView/btnBack"));
  ASSERT_TRUE(app.WaitForScreen("LobbyScene"));
  EXPECT_EQ(app.RequestsOf("lr"), 1u);
  ASSERT_TRUE(app.WaitForNode("lbRoomNumber"));
  EXPECT_FALSE(app.hall->RoomOf(*session).has_value()) << "the server no longer seats alice";
  EXPECT_GE(app.FindAll("lbRoomNumber").size(), roomsListed);
}

}  // namespace
}  // namespace Orvane::Testing
