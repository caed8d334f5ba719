/*
 * Tests the ranking panel, the jackpot history dialog and the drifting jackpot label. Most tests
 * run a logged-in client against a local server: a pushed ranking or a requested history becomes
 * table rows, which the tests identify by the names of their cell nodes. The picture address and
 * the jackpot arithmetic are static functions, so they are checked directly without a client.
 * Panel slides and row filling take several frames, hence the waits before the exact comparisons.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/app/AppGlobal.h"
#include "core/events/DataHandlers.h"
#include "domain/gametype/GameType.h"
#include "engine/controls/TableView.h"
#include "engine/controls/Text.h"
#include "foundation/util/Convert.h"
#include "foundation/util/Util.h"
#include "screens/hall/HallConfig.h"
#include "screens/hall/HallDialogs.h"
#include "screens/leaderboard/LeaderBoardDialogs.h"
#include "support/e2e/E2eClient.h"
#include "testserver/Scenario.h"

namespace Orvane::Testing {
namespace {

using Screens::DialogLeaderBoardView;
using Screens::JarBurnUI;
using Screens::LeaderBoardRow;

// The entries are picked for their gaps. The ranking has a full name, an empty one and an absent
// one; the history has a name long enough to be cut, and a game code, 999, that belongs to no
// game.
constexpr const char* kScenario = R"({
  "hall": {
    "accounts": [{"userName": "alice", "password": "alice123", "userId": 1001, "gold": 250000, "fullName": "Alice"}],
    "pushes": [
      {"cmd": "cfg", "message": {"commonConfig": {"startGameCountdownSeconds": 5}}},
      {"cmd": "-1", "message": {"golds": [
        {"rank": 1, "username": "rich", "fullname": "Rich Man", "gold": 98000000},
        {"rank": 2, "username": "fb100000123456", "fullname": "", "gold": 5500000},
        {"rank": 3, "username": "zed", "gold": 250000}
      ]}}
    ],
    "jarHistories": {"histories": [
      {"id": 7, "name": "averyverylongname", "stakes": 1000, "win": 150000, "jar": 1500000, "game": 2,
       "timestamp": 1767225600000},
      {"id": 6, "name": "bob", "stakes": 500, "win": 80000, "jar": 900000, "game": 999, "timestamp": 1767139200000}
    ]}
  }
})";

// Parse errors are reported through EXPECT, since a function that returns a value cannot use
// ASSERT. Without a hall section the local defaults are used.
TestServer::HallSettings ScenarioHall() {
  TestServer::Scenario scenario;
  std::string error;
  EXPECT_TRUE(TestServer::ParseScenario(kScenario, scenario, error)) << error;
  return scenario.hall.value_or(TestServer::HallService::LocalPlay());
}

class LeaderBoardDialogsTest : public ::testing::Test {
 protected:
  // Stops after the login and opens no dialog, since the tests differ in how and when they open
  // theirs. Without the scenario the hall sends no ranking and has no histories.
  void Open(bool withScenario, bool render = false) {
    E2eOptions options;
    options.render = render;
    if (withScenario) options.hall = ScenarioHall();
    app = std::make_unique<E2eClient>(std::move(options));
    app->Start();
    ASSERT_TRUE(app->LogInAs("alice", "alice123"));
    app->Frames(3);
  }
  // Takes the name of the node that holds the table, so the same helper serves the ranking and the
  // history tab. A missing table gives an empty list, which lets callers poll it before the dialog
  // is complete.
  std::vector<std::string> RowNames(const char* table) const {
    std::vector<std::string> names;
    Engine::Node* node = app->Find(std::string(table) + "/tableView");
    auto* view = node != nullptr ? node->GetComponent<Engine::TableView>() : nullptr;
    if (view == nullptr) return names;
    for (int r = 0; r < view->RowCount(); ++r)
      if (auto* cell = view->CellForRow(r)) names.push_back(cell->GetNode().Name());
    return names;
  }
  // Returns 0 for a missing panel.
  float PanelX() const {
    Engine::Node* panel = app->Find("SlidePanel");
    return panel != nullptr ? panel->AnchoredPosition().x : 0;
  }
  std::unique_ptr<E2eClient> app;
};

TEST_F(LeaderBoardDialogsTest, TheRankingSlidesInWithNamesGoldAndInitials) {
  Open(true, true);
  // What the header's ranking button does once a ranking arrived.
  ASSERT_TRUE(app->RunUntil([&] { return AppGlobal::Instance().boards.has_value(); }));
  // Opened directly, so the wait for the boards above is essential: without an arrived ranking
  // this call would show no dialog.
  ASSERT_TRUE(Screens::HallDialogs::Open(Screens::HallDialog::LeaderBoard));
  ASSERT_TRUE(app->WaitForNode("DialogLeaderBoardView/btnToggle"));
  EXPECT_FLOAT_EQ(PanelX(), DialogLeaderBoardView::kClosedX) << "the panel starts closed";
  ASSERT_TRUE(app->Press("btnToggle"));
  // The floats are compared exactly, so the slide has to end by landing on kOpenX itself; stopping
  // just short of it would run into the limit.
  ASSERT_TRUE(app->RunUntil([&] { return PanelX() == DialogLeaderBoardView::kOpenX; }, 60));
  ASSERT_TRUE(app->RunUntil([&] { return RowNames("LeaderBoard").size() == 3; }, 20));
  // The cells are named after the login name, not the shown name, which is why "rich" is looked up
  // here and its text is "Rich Man".
  EXPECT_EQ(RowNames("LeaderBoard"), (std::vector<std::string>{"rich", "fb100000123456", "zed"}));
  EXPECT_EQ(app->TextOf("rich/name"), "Rich Man");
  EXPECT_EQ(app->TextOf("rich/gold"), Util::Convert::ConvertShortcutMoney(98000000));
  // The initial comes from the shown name and is upper case: "zed" has no full name and still
  // gives "Z".
  EXPECT_EQ(app->TextOf("rich/nameAva"), "R");
  EXPECT_EQ(app->TextOf("zed/name"), "zed") << "the login name without a full name";
  EXPECT_EQ(app->TextOf("zed/nameAva"), "Z");

  const auto frame = app->Capture();
  ASSERT_FALSE(app->WritePng("dialog_leaderboard.png").empty());
  const auto dim = app->PixelOf(frame, "areaOut", {500, 300});
  // The three channels together stay under 150 of a possible 765, so the hall is clearly darkened
  // whatever its own colours are.
  EXPECT_LT(dim.r + dim.g + dim.b, 150) << "the hall dimmed beside the panel";
  const auto toggle = app->PixelOf(frame, "btnToggle", {-10, -40});
  EXPECT_GT(toggle.r, toggle.b + 60) << "the orange tab";

  // The dimmed area slides it back; the close button ends it.
  // A click on the dimmed hall beside the panel.
  Engine::Node* area = app->Find("areaOut");
  // The area's centre may lie under other controls, so the point is moved 450 units to the side,
  // in the area's own space, before it is turned into a world position.
  const Engine::Vector2 beside = area->LocalToWorld(area->LocalRect().Center() + Engine::Vector2{450, 0});
  // Proves that the point really hits the dimmed area; otherwise the click could land on something
  // else and the slide below would be tested by accident.
  ASSERT_EQ(app->engine.GetInput().Raycast(beside), area);
  app->engine.GetInput().InjectClick(beside);
  app->Frame();
  ASSERT_TRUE(app->RunUntil([&] { return PanelX() == DialogLeaderBoardView::kClosedX; }, 60));
  // The dimmed area goes away with the closed panel, so it no longer catches clicks meant for the
  // hall.
  EXPECT_EQ(app->Find("areaOut"), nullptr);
  ASSERT_TRUE(app->Press("DialogLeaderBoardView/btnToggle"));
  ASSERT_TRUE(app->RunUntil([&] { return PanelX() == DialogLeaderBoardView::kOpenX; }, 60));
  ASSERT_TRUE(app->Press("DialogLeaderBoardView/btnClose"));
  EXPECT_EQ(app->Find("DialogLeaderBoardView"), nullptr);
}

TEST_F(LeaderBoardDialogsTest, WithoutARankingNothingOpens) {
  Open(false);
  // Open returns true because an opener is registered for this dialog. That the opener then
  // declines to show anything is visible only in the log and the missing node.
  EXPECT_TRUE(Screens::HallDialogs::Open(Screens::HallDialog::LeaderBoard));
  app->Frames(3);
  EXPECT_EQ(app->Find("DialogLeaderBoardView"), nullptr);
  EXPECT_TRUE(app->Logged("No ranking has arrived"));
}

TEST(LeaderBoardRowAvatar, ASocialIdFromTheUserNameOnlyWhenLongAndDecimal) {
  // The host is read from the current settings, so the expected address follows a changed
  // configuration.
  const std::string host = Screens::HallConfig::Current().social.pictureHost;
  struct Case {
    const char* username;
    const char* avatar;
    std::string url;
  };
  // The first case leaves "123456" after the prefix, which is long enough and decimal, so it goes
  // into the picture path. The others fall through to the avatar field and must equal what
  // GetUrlAvatar makes of it.
  const Case cases[] = {
      {"fb123456", "", host + "/123456/picture?type=square&width=128&height=128"},
      {"fb1234", "3", Util::GetUrlAvatar("3", "")},  // four characters left: not an id
      {"fb12/../x99", "", Util::GetUrlAvatar("", "")},  // not decimal: never pasted into a path
      {"alice", "https://cdn.example.org/a.png", Util::GetUrlAvatar("https://cdn.example.org/a.png", "")},
      {"alice", "file:///etc/passwd", Util::GetUrlAvatar("file:///etc/passwd", "")},
  };
  for (const Case& c : cases) {
    Core::Model::DataLeaderBoardItem item;
    item.username = c.username;
    item.avatar = c.avatar;
    EXPECT_EQ(LeaderBoardRow::AvatarUrl(item), c.url) << c.username;
  }
  Core::Model::DataLeaderBoardItem local;
  local.avatar = "file:///etc/passwd";
  // rfind with position 0 looks for the text at the very start only, so npos means the result does
  // not begin with "file:".
  EXPECT_EQ(LeaderBoardRow::AvatarUrl(local).rfind("file:", 0), std::string::npos);
}

TEST_F(LeaderBoardDialogsTest, TheJackpotHistoryIsAskedForAndListedAfterItsTabs) {
  Open(true);
  // Opened without the answer (as a caller that does not ask first): the
  // request, then the dialog with the answer.
  ASSERT_TRUE(Screens::HallDialogs::Open(Screens::HallDialog::JarHistories));
  ASSERT_TRUE(app->WaitForNode("DialogJarHistoriesView/tab0"));
  // Exactly one request: opening the dialog asks for the history itself, and does not ask again
  // once the answer is there.
  EXPECT_EQ(app->RequestsOf("jh"), 1u);
  // Only the selected tab's content exists as a node, so switching tabs is checked by which of the
  // two can be found.
  EXPECT_NE(app->Find("tabHistory"), nullptr);
  EXPECT_EQ(app->Find("tabRules"), nullptr);
  ASSERT_TRUE(app->RunUntil([&] { return RowNames("tabHistory").size() == 2; }, 30));
  EXPECT_EQ(RowNames("tabHistory"), (std::vector<std::string>{"7", "6"}));
  EXPECT_EQ(app->TextOf("7/account"), Util::Convert::ConvertNamePlayer("averyverylongname"));
  // Spelled out beside the helper call above, so that a change in the helper itself is noticed:
  // ten characters are kept, then three dots.
  EXPECT_EQ(app->TextOf("7/account"), "averyveryl...");
  EXPECT_EQ(app->TextOf("7/wingold"), Util::Convert::ConvertShortcutMoney(150000));
  EXPECT_EQ(app->TextOf("7/jar"), "1,500,000");
  EXPECT_EQ(app->TextOf("7/game"), GameType::fromIntValue(2)->getGameName());
  EXPECT_EQ(app->TextOf("6/game"), "-") << "a code of no game";

  ASSERT_TRUE(app->Press("tab1"));
  EXPECT_NE(app->Find("tabRules"), nullptr);
  EXPECT_EQ(app->Find("tabHistory"), nullptr);
  ASSERT_TRUE(app->Press("DialogJarHistoriesView/btnClose"));
  EXPECT_EQ(app->Find("DialogJarHistoriesView"), nullptr);
}

TEST_F(LeaderBoardDialogsTest, AnEmptyJackpotHistoryShowsNoRows) {
  Open(false);  // the default hall has no histories
  ASSERT_TRUE(Screens::HallDialogs::Open(Screens::HallDialog::JarHistories));
  ASSERT_TRUE(app->WaitForNode("DialogJarHistoriesView/tab0"));
  // Gives rows time to appear before their absence is checked; looking at once would pass even if
  // some arrived a few frames later.
  app->Frames(20);
  EXPECT_TRUE(RowNames("tabHistory").empty());
}

// Drift adds the draw and limits the result: 30 - 50 is -20 and becomes 0, while INT32_MAX - 10 +
// 499 would overflow by 489 and stays at INT32_MAX. Grouped pads to two digits, so 5 is "05", and
// puts commas between thousands.
TEST(JarBurnFigures, DriftStaysWithinZeroAndThe32BitRangeAndGroupsLikeTheHeader) {
  EXPECT_EQ(JarBurnUI::Drift(30, -50), 0);
  EXPECT_EQ(JarBurnUI::Drift(100, 5), 105);
  EXPECT_EQ(JarBurnUI::Drift(INT32_MAX - 10, 499), INT32_MAX);
  EXPECT_EQ(JarBurnUI::Grouped(0), "00");
  EXPECT_EQ(JarBurnUI::Grouped(5), "05");
  EXPECT_EQ(JarBurnUI::Grouped(999), "999");
  EXPECT_EQ(JarBurnUI::Grouped(1500000), "1,500,000");
}

TEST_F(LeaderBoardDialogsTest, TheJackpotLabelDriftsOnlyWithAJackpot) {
  Open(false);
  // Replaces the random draw with a fixed -50, which makes the drift predictable. The replacement
  // is static, so it is taken back at the end of the test.
  JarBurnUI::SetDraw([] { return -50; });
  Core::JarHandler::SetSelf(nullptr);
  Engine::Node* screen = app->Find("Background");  // the chooser's backdrop
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->Parent(), nullptr);
  // The label is added beside the backdrop, inside the live scene, so that its component is
  // updated by the client's frames.
  Engine::Node* idle = screen->Parent()->AddChild("JarIdle");
  idle->AddComponent<Engine::Text>();
  idle->AddComponent<JarBurnUI>();
  app->Frames(60);
  EXPECT_EQ(idle->GetComponent<Engine::Text>()->GetText(), "") << "no jackpot: nothing shown, no crash";

  // The first label stays in the scene and now sees the jackpot too. That does not disturb the
  // result, since another -50 from 0 is limited to 0 again.
  Core::JarHandler::SetSelf(std::make_shared<Core::Model::DataJar>(30));
  Engine::Node* label = idle->Parent()->AddChild("JarLabel");
  label->AddComponent<Engine::Text>();
  label->AddComponent<JarBurnUI>();
  app->Frame();
  // One frame shows the starting value before any drift, so the later "00" has to come from a
  // draw.
  EXPECT_EQ(label->GetComponent<Engine::Text>()->GetText(), "30");
  app->Frames(55);
  EXPECT_EQ(label->GetComponent<Engine::Text>()->GetText(), "00") << "a jackpot of 30 drawing -50 shows 0";
  // The drift is written back to the shared jackpot and not just to the label's text.
  EXPECT_EQ(Core::JarHandler::Self()->jar, 0);
  JarBurnUI::SetDraw(nullptr);
}

}  // namespace
}  // namespace Orvane::Testing
