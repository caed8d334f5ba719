// The footer bar, headless, pressed by control name.

#include <gtest/gtest.h>

#include "core/app/AppGlobal.h"
#include "core/app/OrvaneMain.h"
#include "core/dialogs/StandardDialogs.h"
#include "core/flow/IGameplay.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "network/model/ContentRecords.h"
#include "network/model/EconomyRecords.h"
#include "network/model/MetaRecords.h"
#include "screens/menus/FooterMenuView.h"
#include "screens/support/ScreensTestSupport.h"

namespace Orvane::Testing {
namespace {

using Screens::HallDialog;
using Screens::HallDialogs;
using Screens::FooterMenuView;

// Drives the footer bar through its out-of-game and in-game layouts and checks which buttons show,
// how many handlers they carry and what a press leads to. Each test puts the data the bar reads
// into AppGlobal or the preferences, builds the bar with Bar(), which also runs two frames, and
// looks controls up below Root() so that a dialog's control of the same name is not hit. The
// gameplay stub ignores events and answers one question from a flag, which lets a test turn a
// spectator into a player while the bar is running.
class SeatedGameplay final : public Core::IGameplay {
 public:
  void EnterGameplay() override {}
  void ExitGameplay() override {}
  void ProcessEvents(const std::string&, const Core::Network::Socket::ISocketResponse&) override {}
  void DispathToClient(const std::string&, std::shared_ptr<Core::Model::DataModel>) override {}
  bool IsMainPlayerInGame() const override { return playing; }
  bool playing = false;
};

class FooterMenuTest : public ScreensTest {
 protected:
  FooterMenuView* Bar() {
    FooterMenuView* bar = FooterMenuView::Instance();
    Step(2);
    return bar;
  }
  Engine::Node* Root() const { return Named("FooterMenuView"); }
  // A missing node and a node without a button both count as 0, so a wrong name fails the expected
  // 1 instead of crashing the test.
  std::size_t HandlersOf(const std::string& name) const {
    Engine::Node* node = Named(name, Root());
    auto* button = node != nullptr ? node->GetComponent<Engine::Button>() : nullptr;
    return button != nullptr ? button->onClick.Count() : 0;
  }
  std::string Content(const char* view) const {
    Engine::Node* node = Named(view);
    Engine::Node* content = node != nullptr ? node->FindDeep("Content") : nullptr;
    return content != nullptr ? content->GetComponent<Engine::Text>()->GetText() : "<none>";
  }
};

TEST_F(FooterMenuTest, TheOutOfGameLayoutFollowsItsFlagsAndTheFreeGoldData) {
  // The two cases are opposites, so each of the three values is seen both on and off.
  struct Case {
    bool lucky, support, freeCoinData;
  } cases[] = {{true, false, false}, {false, true, true}};
  for (const Case& c : cases) {
    // The free-gold button has no argument in the layout call; it follows this pointer, which
    // therefore has to be set before the layout runs.
    AppGlobal::Instance().freeCoin = c.freeCoinData ? std::make_shared<Core::Model::DataFreeCoin>() : nullptr;
    FooterMenuView* bar = Bar();
    bar->ShowFooterMenuOutGame(c.lucky, c.support);
    bar->ShowFooterMenuOutGame(c.lucky, c.support);  // twice: still one handler each
    EXPECT_EQ(Shown("btnLucky", Root()), c.lucky);
    EXPECT_EQ(Shown("btnSupport", Root()), c.support);
    EXPECT_EQ(Shown("btnFreeCoin", Root()), c.freeCoinData);
    for (const char* name : {"btnTransferGold", "btnSetup", "btnTaiXiu", "btnMiniPoker"})
      EXPECT_TRUE(Shown(name, Root())) << name;
    EXPECT_FALSE(Shown("btnChat", Root()));
    // Handlers are counted on hidden buttons too: btnSupport is hidden in the first case and still
    // has to carry exactly one.
    for (const char* name : {"lucky", "minipoker", "btnTransferGold", "btnFreeCoin", "btnSetup", "btnSupport"})
      EXPECT_EQ(HandlersOf(name), 1u) << name;
    // The next case needs a new bar; on a reused one, handlers and visibility left by this case
    // would blur the result.
    Root()->Destroy();
    Step();
  }
}

TEST_F(FooterMenuTest, TheNewCardBadgeSurvivesARestartThroughThePreference) {
  // Stored before the bar exists, because the first check expects the badge to come from the
  // preference alone.
  preferences->SetInt(FooterMenuView::kNewCardKey, 1);
  Bar();
  EXPECT_TRUE(Named("circleNew", Root())->ActiveSelf()) << "shown before any server data";
  auto history = AppGlobal::Instance().cardItemsHistory;
  history->newCard = false;
  // Raised by hand in place of a server update; the bar has to react within the call, as no frame
  // runs before the checks.
  history->onDataChanged.Invoke(*history);
  EXPECT_FALSE(Named("circleNew", Root())->ActiveSelf());
  EXPECT_EQ(preferences->GetInt(FooterMenuView::kNewCardKey), 0);
  history->newCard = true;
  history->onDataChanged.Invoke(*history);
  EXPECT_TRUE(Named("circleNew", Root())->ActiveSelf());
  EXPECT_EQ(preferences->GetInt(FooterMenuView::kNewCardKey), 1);
}

TEST_F(FooterMenuTest, MiniPokerShowsTheMessageThenTheBanner) {
  Bar()->ShowFooterMenuOutGame(true, true);
  Press("minipoker", Root());
  Step();
  EXPECT_EQ(Content("DialogMessageView"), FooterMenuView::kMiniPokerMessage);
  ASSERT_EQ(OpenedCount(HallDialog::Banner), 1u);
  EXPECT_EQ(opened[HallDialog::Banner][0].text, "Comming soon!");
  Advance(3);  // the message closes by itself
  Press("lucky", Root());
  // The count is cumulative: one banner from the mini poker button, one from this press.
  EXPECT_EQ(OpenedCount(HallDialog::Banner), 2u);
}

TEST_F(FooterMenuTest, TheVideoOfferPlaysOnlyOnYes) {
  Bar()->ShowFooterMenuOutGame(true, true);
  // "No" goes first and both rounds ask the question. If the answer were ignored, the count below
  // would be 2 instead of 1.
  for (const char* answer : {"ButtonFalse", "ButtonTrue"}) {
    Press("btnTransferGold", Root());
    Step();
    EXPECT_EQ(Content("DialogConfirmView"), FooterMenuView::kVideoQuestion);
    Press(answer, Named("DialogConfirmView"));
    Step();
  }
  EXPECT_EQ(calls.rewardVideo, 1);
}

TEST_F(FooterMenuTest, SettingsAndSupportApplyTheInterstitialRuleFirst) {
  Bar()->ShowFooterMenuOutGame(true, true);
  Press("btnSupport", Root());
  Step();
  // The rule is counted even though this press opens no dialog, so it has to run before the check
  // for meta data.
  EXPECT_EQ(calls.interstitialRule, 1);
  EXPECT_EQ(Named("DialogSupportView"), nullptr) << "no meta data: nothing beyond the rule";
  Press("btnSetup", Root());
  Step();
  EXPECT_EQ(calls.interstitialRule, 2);
  EXPECT_NE(Named("DialogSetupView"), nullptr);
}

TEST_F(FooterMenuTest, TheChatButtonShowsOnlyForAPlayerOfTheCurrentGame) {
  // The test keeps its own pointer so that it can flip the flag after handing the object over.
  auto logic = std::make_shared<SeatedGameplay>();
  OrvaneMain::SetGameLogic(logic);
  AppGlobal::Instance().chatMessages = std::make_shared<Core::Model::DataChatMessage>();
  Bar()->ShowFooterMenuInGame();
  // Ten frames with the chat data present show that the button stays hidden for a spectator and is
  // not merely late.
  Step(10);
  EXPECT_FALSE(Shown("btnChat", Root())) << "a spectator";
  // No layout call follows, so the bar has to notice the change by itself within two frames.
  logic->playing = true;
  Step(2);
  EXPECT_TRUE(Shown("btnChat", Root()));
  EXPECT_EQ(HandlersOf("btnChat"), 1u);
  Press("btnChat", Root());
  EXPECT_NE(Named("DialogGameplayChatView"), nullptr) << "the table's chat, through its registered opener";
}

}  // namespace
}  // namespace Orvane::Testing
