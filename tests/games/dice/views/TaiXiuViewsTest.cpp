/*
 * Runs the Tai Xiu window, its bet checks and the floating icon on a headless engine. The static
 * helpers for texts and the bead road are tested without any engine. For the rest, Send() pushes a
 * server message through the logic and steps one frame, after which the widgets' texts, their
 * active flags and the requests on the socket are read. Opening the window sends requests of its
 * own, so a test that counts a bet or a leave clears the socket first.
 */
#include <gtest/gtest.h>

#include "core/app/AppGlobal.h"
#include "core/app/UserHandler.h"
#include "core/dialogs/DialogTemplates.h"
#include "domain/gametype/GameType.h"
#include "engine/Node.h"
#include "network/model/UserInfo.h"
#include "table/logic/TableServices.h"
#include "engine/controls/Image.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "games/dice/logic/TaiXiuLogicFixture.h"
#include "games/dice/views/TaiXiuDialogs.h"
#include "games/dice/views/TaiXiuMiniature.h"
#include "games/dice/views/TaiXiuTemplates.h"
#include "games/dice/views/TaiXiuWindow.h"

namespace Orvane::Testing {
namespace {

using TaiXiu::BeadRoad;
using TaiXiu::TaiXiuGameplayPlaymate;
using namespace TaiXiu::Datagrams;

// ---- pure parts of the window -----------------------------------------------------

TEST(TaiXiuWindowTexts, QuickBetsDependOnTheGoldAtCreation) {
  // Exactly 100000 gold still gets the small stakes; the large ones start one above it.
  EXPECT_EQ(TaiXiuGameplayPlaymate::QuickStakesFor(100000), (std::vector<std::int32_t>{20, 100, 1000, 2000, 5000}));
  EXPECT_EQ(TaiXiuGameplayPlaymate::QuickStakesFor(100001),
            (std::vector<std::int32_t>{5000, 10000, 20000, 50000, 100000}));
  std::vector<std::string> labels;
  for (std::int32_t stake : {20, 100, 1000, 2000, 5000, 100000}) labels.push_back(TaiXiuGameplayPlaymate::QuickLabel(stake));
  EXPECT_EQ(labels, (std::vector<std::string>{"+20", "+100", "+1K", "+2K", "+5K", "+100K"}));
}

TEST(TaiXiuWindowTexts, TheResultTextListsWinsReturnsAndLosses) {
  struct Case {
    const char* name;
    std::int32_t winTai, returnTai, winXiu, returnXiu;
    std::int64_t betTai, betXiu;
    const char* text;
  };
  // An amount of -1 prints nothing. A side counts as lost when it has a bet but neither a win nor
  // a return, as Xiu with 500 in the first case. The texts are compared exactly, blanks included:
  // the line starts with a blank unless a Tai win opens it.
  const Case cases[] = {
      {"win, return and a lost side", 1900, 100, -1, -1, 2000, 500,
       "$ Thắng Tài: 1,900 $ Hoàn Tài: 100 $ Thua Xỉu: 500 $"},
      {"nothing to show", -1, -1, -1, -1, 0, 0, ""},
      {"a lost Tai bet", -1, -1, -1, -1, 3000, 0, " $ Thua Tài: 3,000 $"},
      {"a Xiu win with its stake back", -1, -1, 980, 1000, 0, 1000, " $ Thắng Xỉu: 980 $ Hoàn Xỉu: 1,000 $"},
  };
  for (const Case& c : cases) {
    ResponseFinishTaiXiu finish;
    finish.winTai = c.winTai;
    finish.returnTai = c.returnTai;
    finish.winXiu = c.winXiu;
    finish.returnXiu = c.returnXiu;
    EXPECT_EQ(TaiXiuGameplayPlaymate::ResultText(finish, c.betTai, c.betXiu), c.text) << c.name;
  }
}

// ---- the bead road --------------------------------------------------------------------

std::vector<std::pair<int, int>> Places(const BeadRoad& road) {
  // Column first, then row, so that an expected road can be written as plain pairs.
  std::vector<std::pair<int, int>> out;
  for (const auto& bead : road.shown) out.emplace_back(bead.column, bead.row);
  return out;
}

TEST(TaiXiuBeadRoad, RunsFillColumnsAndLongRunsTurnAlongTheSixthRow) {
  // 12 and 14 are Tai, the three 5s Xiu, 11 is Tai again. Each change of side starts a new column,
  // so the runs of 2, 3 and 1 fill columns 0, 1 and 2 from the top.
  const BeadRoad mixed = BeadRoad::Of({12, 14, 5, 5, 5, 11});
  EXPECT_EQ(Places(mixed), (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 0}}));
  EXPECT_EQ(mixed.tolTai, 3);
  EXPECT_EQ(mixed.tolXiu, 3);

  // Six beads fill the column down to row 5; the seventh and eighth have no room below and go
  // right along that row.
  const BeadRoad eight = BeadRoad::Of(std::vector<std::int32_t>(8, 12));
  EXPECT_EQ(Places(eight),
            (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 5}, {2, 5}}));

  std::vector<std::int32_t> alternating;
  // Twenty runs of one bead need twenty columns, but sixteen are shown. The four oldest runs drop
  // out, and the columns are counted again from 0.
  for (int i = 0; i < 20; ++i) alternating.push_back(i % 2 == 0 ? 12 : 5);
  const BeadRoad twenty = BeadRoad::Of(alternating);
  ASSERT_EQ(twenty.shown.size(), 16u);  // runs 4 to 19
  EXPECT_EQ(twenty.shown.front().index, 4u);
  EXPECT_EQ(twenty.shown.back().column, 15);
  EXPECT_EQ(twenty.tolTai + twenty.tolXiu, 20);  // every sum counted

  const BeadRoad empty = BeadRoad::Of({});
  EXPECT_TRUE(empty.shown.empty());
  EXPECT_EQ(empty.tolTai + empty.tolXiu, 0);

  // Long runs that would put the first shown run past the last: the newest
  // run still shows.
  std::vector<std::int32_t> longRuns(30, 12);
  longRuns.push_back(4);
  const BeadRoad tail = BeadRoad::Of(longRuns);
  // back() on an empty vector is undefined, hence the assertion before the last bead is read.
  ASSERT_FALSE(tail.shown.empty());
  EXPECT_EQ(tail.shown.back().index, 30u);
}

// ---- the window on a headless engine, fed by the logic ---------------------------------

class TaiXiuWindowTest : public TaiXiuLogicTest {
 protected:
  void SetUp() override {
    TaiXiuLogicTest::SetUp();
    // The templates must be registered before Instantiate can find the window by its name.
    TaiXiu::RegisterTaiXiuTemplates(engine.Templates());
    Engine::Node* canvas = engine.CreateNode("Canvas");
    canvas->SetTag("Canvas");
    canvas->SetSize({1280, 720});
    window = engine.Templates().Instantiate("Dialog/DialogTaiXiuView", canvas);
    // The assertion ends SetUp here, before the null pointer would be used on the next line.
    ASSERT_NE(window, nullptr);
    playmate = window->GetOrAddComponent<TaiXiuGameplayPlaymate>();
    engine.Frame(1.0 / 60);  // Start: join and history
  }
  Engine::Node* window = nullptr;
  TaiXiuGameplayPlaymate* playmate = nullptr;
  // Holds on to the base fixture's engine, which is built before this member and outlives it.
  FrameStepper stepper{engine};
};

TEST_F(TaiXiuWindowTest, TheWindowJoinsAndTheKeypadBuildsAmountsWithinThirtyTwoBits) {
  std::vector<std::string> cmds;
  for (const auto& r : socket->requests) cmds.push_back(std::get<Realtime::ExtensionRequest>(r).cmd);
  // The join goes out before the request for the history.
  EXPECT_EQ(cmds, (std::vector<std::string>{"j", "o"}));

  // The chosen side's button shows the amount being typed, the other one goes back to its prompt.
  playmate->OnClickBetXiu();
  EXPECT_EQ(playmate->btnTai->GetNode().GetComponentInChildren<Engine::Text>(true)->GetText(), "Đặt Tài");
  EXPECT_EQ(playmate->btnXiu->GetNode().GetComponentInChildren<Engine::Text>(true)->GetText(), "0");
  // Keys are appended as digits: 1, then 12, then 12000.
  for (const char* key : {"1", "2", "000"}) playmate->OnClickButtonChonSo(key);
  EXPECT_EQ(playmate->bet, 12000);
  playmate->OnClickButtonChonSo("x2");
  EXPECT_EQ(playmate->bet, 24000);
  playmate->OnClickButtonChonSo("clear");
  // Three zeros after an empty amount still make 0.
  playmate->OnClickButtonChonSo("000");
  EXPECT_EQ(playmate->bet, 0);
  // Digits that would pass the 32 bits of a bet stop at the last one that fits.
  for (int i = 0; i < 12; ++i) playmate->OnClickButtonChonSo("9");
  // A tenth 9 would make 9,999,999,999, above INT32_MAX, so the last three presses change nothing.
  EXPECT_EQ(playmate->bet, 999999999);
  // The first doubling gives 1,999,999,998. The other two would pass INT32_MAX and are refused,
  // not cut down to the limit.
  playmate->OnClickButtonChonSo("x2");
  playmate->OnClickButtonChonSo("x2");
  playmate->OnClickButtonChonSo("x2");
  EXPECT_LE(playmate->bet, INT32_MAX);
  EXPECT_EQ(playmate->bet, 1999999998);
}

TEST_F(TaiXiuWindowTest, StatesBetsAndANewRoundDriveTheWidgets) {
  // One round from start to finish: the state fills the labels, the bet result adds the own bet,
  // the finish closes the input and plays the result, and the next round's state resets it.
  Send<tx::PB_TX_State>("j", "id: 7 totalTai: 30000 taiUserCount: 2 totalXiu: 12000 xiuUserCount: 1500 "
                             "remainSeconds: 9 tai: 0 xiu: 0 histories: 5");
  EXPECT_EQ(playmate->idTable, 7);
  EXPECT_EQ(playmate->id->GetText(), "#7");
  EXPECT_EQ(playmate->totalTai->GetText(), "30,000");
  // User counts are shortened, 1500 to 1.5K, while the gold totals keep their digits with
  // separators.
  EXPECT_EQ(playmate->xiuUserCount->GetText(), "1.5K");
  EXPECT_EQ(playmate->SecondsLeft(), 9);  // 9 + 1 less the first frame
  EXPECT_EQ(playmate->hsGroup->ChildCount(), 19u);  // 18 outcomes and the placeholder

  Send<tx::PB_TX_BetResult>("b", "plusTai: 500 totalTai: 30500 taiUserCount: 3 balance: 99500");
  // plusTai is added to the own bet, while totalTai and the balance replace the old figures.
  EXPECT_EQ(playmate->betTai, 500);
  EXPECT_EQ(playmate->tai->GetText(), "500");
  EXPECT_EQ(playmate->totalTai->GetText(), "30,500");
  EXPECT_EQ(playmate->totalBetTai, 30000);  // the balancing uses the last state's totals
  EXPECT_EQ(playmate->goldUser, 99500);

  Send<tx::PB_TX_Finish>("f", "dices: 346 winTai: -1");  // 2, 3, 5: Xiu
  // The input closes as soon as the finish arrives, before any of the result is shown.
  EXPECT_FALSE(playmate->InputOpen());
  stepper.Advance(0.3);
  EXPECT_EQ(playmate->totalTai->GetText(), "12,000");  // balanced down to the smaller side
  EXPECT_TRUE(playmate->cankeo->ActiveSelf());
  // Waits for the score to appear instead of a fixed time; 400 bounds the wait should it never do
  // so.
  ASSERT_TRUE(stepper.Until([&] { return playmate->DiemSo->ActiveSelf(); }, 400));
  EXPECT_FALSE(playmate->cankeo->ActiveSelf());
  EXPECT_EQ(playmate->DiemSo->GetComponentInChildren<Engine::Text>(true)->GetText(), "10");
  EXPECT_TRUE(playmate->ketqua->ActiveSelf());
  // The dice add up to 10, so Xiu wins and the 500 laid on Tai are listed as lost.
  EXPECT_EQ(playmate->ketqua->GetComponentInChildren<Engine::Text>(true)->GetText(), " $ Thua Tài: 500 $");

  // The message gives no totals, and fields left out read as 0, so the label falls back to "0"
  // along with the own bet.
  Send<tx::PB_TX_State>("n", "id: 8 remainSeconds: 20");
  EXPECT_TRUE(playmate->InputOpen());
  EXPECT_EQ(playmate->betTai, 0);
  EXPECT_FALSE(playmate->ketqua->ActiveSelf());
  EXPECT_EQ(playmate->totalTai->GetText(), "0");
  EXPECT_EQ(playmate->hsGroup->ChildCount(), 19u);  // the row keeps its length
}

// ---- the bet checks -----------------------------------------------------------------------

class RoomServices final : public Table::ITableServices {
 public:
  // The test fills this in with the table's stake; until then there is no room to join.
  std::shared_ptr<Core::Model::DataRoomInfo> room;
  std::shared_ptr<Core::Model::DataRoomInfo> SelectedRoomJoin() const override { return room; }
};

TEST_F(TaiXiuLogicTest, BetsAreCheckedAgainstTheGoldAndTheTableStakeBeforeSending) {
  struct Case {
    const char* name;
    const char* scene;
    std::int64_t gold;
    std::int64_t bet;
    const char* message;  // null: the bet is sent
  };
  using P = TaiXiu::TaiXiuGameplayPresenter;
  // At the Sam table 20 stakes of 1000 must stay, so 20000. Of 25000 gold that leaves 5000 to
  // spare: a bet of 10000 is refused and one of 5000 goes out. In the lobby nothing is held back
  // and the 10000 goes too.
  const Case cases[] = {
      {"below the minimum", "LobbyScene", 100000, 19, P::kMinBet},
      {"more than the gold", "LobbyScene", 5000, 6000, P::kMoreThanGold},
      {"more than the gold at a table", "GameplayScene", 5000, 6000, P::kMoreThanGold},
      {"the table's stakes must stay", "GameplayScene", 25000, 10000, P::kNotEnoughForTable},
      {"outside the table the same bet goes", "LobbyScene", 25000, 10000, nullptr},
      {"at a table within what is spare", "GameplayScene", 25000, 5000, nullptr},
  };
  Service::RegisterStandardDialogTemplates(engine.Templates());
  TaiXiu::RegisterTaiXiuTemplates(engine.Templates());
  // The scenes are registered with empty builders, since the test needs no more than a scene of
  // that name being loaded.
  for (const char* scene : {"LobbyScene", "GameplayScene"}) engine.Scenes().Register(scene, [](Engine::SceneContext&) {});
  RoomServices services;
  services.room = std::make_shared<Core::Model::DataRoomInfo>();
  services.room->betAmount = 1000;
  Table::TableServices::Install(&services);
  // Declared after `services` and so destroyed before it: the installed pointer is taken back
  // while its target still exists, also when an assertion leaves the test early.
  struct Uninstall {
    ~Uninstall() { Table::TableServices::Install(nullptr); }
  } uninstall;
  AppGlobal::Instance().SelectedGame = &GameType::SAM;  // 20 stakes at a Sam table
  auto user = std::make_shared<Core::Model::UserInfo>();
  Core::UserHandler::SetSelf(user);
  for (const Case& c : cases) {
    engine.Scenes().LoadScene(c.scene);
    // The user was handed over once; each case changes the gold through the same shared object.
    user->gold = c.gold;
    Engine::Node* window = engine.Templates().Instantiate("Dialog/DialogTaiXiuView", engine.FindWithTag("Canvas"));
    auto* playmate = window->GetOrAddComponent<TaiXiuGameplayPlaymate>();
    engine.Frame(1.0 / 60);
    // The state supplies the round id 7 that the bet is packed with. Clearing afterwards removes
    // the requests sent when the window started, so that just the bet is counted.
    Send<tx::PB_TX_State>("u", "id: 7 remainSeconds: 20");
    socket->requests.clear();
    playmate->OnClickBetXiu();
    // The side is chosen first, then the amount is written directly, past the keypad and its
    // limits.
    playmate->bet = c.bet;
    playmate->OnClickBet();
    engine.Frame(1.0 / 60);
    // The messages' texts are checked end to end, where the dialogs are drawn.
    if (c.message == nullptr) {
      ASSERT_EQ(socket->requests.size(), 1u) << c.name;
      const auto& r = std::get<Realtime::ExtensionRequest>(socket->requests[0]);
      EXPECT_EQ(r.cmd, "x") << c.name;
      // For the bet of 10000 this is 7 * 4294967296 + 10000 = 30064781072.
      EXPECT_EQ(r.params.GetLong("").ValueOr(0), (std::int64_t{7} << 32) | c.bet) << c.name;
    } else {
      EXPECT_TRUE(socket->requests.empty()) << c.name;
    }
    EXPECT_EQ(playmate->bet, 0) << c.name;  // cancelled either way
    EXPECT_FALSE(playmate->groupBet->ActiveSelf()) << c.name;
    // A refused bet leaves a message dialog open. It is removed at once so that the next case does
    // not find it; after a bet that was sent there is none.
    if (Engine::Node* shown = engine.Find("DialogMessageView")) shown->DestroyImmediate();
    window->DestroyImmediate();
  }
}

// ---- the floating icon ----------------------------------------------------------------

class TaiXiuIconTest : public TaiXiuLogicTest {
 protected:
  void SetUp() override {
    TaiXiuLogicTest::SetUp();
    TaiXiu::RegisterTaiXiuTemplates(engine.Templates());
    canvas = engine.CreateNode("Canvas");
    canvas->SetTag("Canvas");
    canvas->SetSize({1000, 720});
    icon = engine.Templates().Instantiate(TaiXiu::TaiXiuMiniature::kTemplate, canvas);
    ASSERT_NE(icon, nullptr);
    // With a canvas 1000 wide and an icon 100 wide, the icon's centre can go as far as 500 - 50 =
    // 450 to either side, the targets in the glide test.
    icon->SetSize({100, 100});
    miniature = icon->GetComponent<TaiXiu::TaiXiuMiniature>();
  }
  Engine::Node* canvas = nullptr;
  Engine::Node* icon = nullptr;
  TaiXiu::TaiXiuMiniature* miniature = nullptr;
  FrameStepper stepper{engine};
};

TEST_F(TaiXiuIconTest, LetGoTheIconGlidesToTheNearerSide) {
  struct Case {
    float from, to;
  };
  // -10 is nearer the left edge and 300 the right; the exact middle, 0, counts as right.
  for (const Case& c : {Case{-10, -450}, Case{0, 450}, Case{300, 450}}) {
    icon->SetLocalPosition({c.from, 40, 0});
    stepper.Frames(120);
    EXPECT_NEAR(icon->LocalPosition().x, c.to, 1.0f) << c.from;
    // The glide is sideways only, so the height at which the icon was let go stays.
    EXPECT_FLOAT_EQ(icon->LocalPosition().y, 40);
  }
}

TEST_F(TaiXiuIconTest, TheHandedOverCountdownEndsInALeaveUnlessAFinishComesFirst) {
  Listen();
  miniature->StartTimer(5);  // a window closed with 4.6 s left
  // One frame takes the countdown just under 5, and the text shows whole seconds rounded down.
  stepper.Frames(1);
  EXPECT_EQ(miniature->timeText->GetText(), "00:04");
  EXPECT_TRUE(miniature->Leaving());
  // After one frame and 4.5 s the countdown has not run out, so no request may have gone. The next
  // 0.6 s carry it past 5 and the leave "l" follows.
  stepper.Advance(4.5);
  EXPECT_TRUE(socket->requests.empty());
  stepper.Advance(0.6);
  ASSERT_EQ(socket->requests.size(), 1u);
  EXPECT_EQ(std::get<Realtime::ExtensionRequest>(socket->requests[0]).cmd, "l");
  EXPECT_EQ(miniature->timeText->GetText(), "");

  // A finish while counting: the result, the winner's picture for 5 s, then the leave.
  socket->requests.clear();
  miniature->betXiu = 500;
  miniature->StartTimer(20);
  stepper.Frames(1);
  TaiXiu::TaiXiuGameObserver::Instance().StartGame();
  // Cleared again after StartGame(), so that the one request counted below comes from the finish.
  socket->requests.clear();
  // 438 is 110'110'110, three sixes, and their sum of 18 is above 10.
  Send<tx::PB_TX_Finish>("f", "dices: 438 balance: 7000");  // 6, 6, 6: Tai
  stepper.Frames(2);
  EXPECT_TRUE(miniature->iconTai->ActiveSelf());
  EXPECT_FALSE(miniature->iconAll->ActiveSelf());
  // The leave goes out within two frames of the finish, while the winner's picture is still up,
  // not when the 20 s are over.
  ASSERT_EQ(socket->requests.size(), 1u);
  EXPECT_EQ(std::get<Realtime::ExtensionRequest>(socket->requests[0]).cmd, "l");
  // The icon no longer listens for a finish, so a later one cannot make it leave a second time.
  EXPECT_TRUE(TaiXiu::TaiXiuGameObserver::Instance().onFinish.Empty());
  // Just past the 5 s the winner's picture gives way to the usual icon.
  stepper.Advance(5.1);
  EXPECT_TRUE(miniature->iconAll->ActiveSelf());
}

}  // namespace
}  // namespace Orvane::Testing
