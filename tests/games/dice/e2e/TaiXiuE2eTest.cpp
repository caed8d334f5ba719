// Tai Xiu end to end: the real client (headless engine, real socket) against
// the in-process hall running Tai Xiu at zone level with dice bots. The
// player opens the window from the floating icon and bets through its
// buttons by name; at every step the window's round, totals, own bets, dice
// and gold must be the server's.

#include <gtest/gtest.h>

#include <memory>

#include "core/api/Facades.h"
#include "engine/controls/Image.h"
#include "engine/controls/Text.h"
#include "foundation/util/CompositeFormat.h"
#include "foundation/util/Convert.h"
#include "games/dice/logic/TaiXiuGameObserver.h"
#include "games/dice/views/TaiXiuDialogs.h"
#include "games/dice/views/TaiXiuMiniature.h"
#include "games/dice/views/TaiXiuWindow.h"
#include "support/e2e/E2eClient.h"
#include "support/e2e/E2eTable.h"
#include "table/view/GameplayView.h"
#include "testserver/taixiu/TaiXiuHouse.h"
#include "testserver/tienlen/TienLenReferee.h"

namespace Orvane::Testing {
namespace {

using TaiXiu::TaiXiuGameplayPlaymate;
using TestServer::TaiXiuHouse;
using namespace std::chrono_literals;

// What the house holds at one moment (read under the hall's lock).
struct HouseView {
  std::int32_t round = 0;
  TaiXiuHouse::Phase phase = TaiXiuHouse::Phase::Betting;
  std::int64_t totalTai = 0, totalXiu = 0;
  TaiXiuHouse::Stakes mine;
  std::size_t finished = 0;
  TaiXiuHouse::RoundRecord last;
};

std::string Thousands(std::int64_t v) { return Utils::StringFormat("{0:0,0}", {v}); }

class TaiXiuE2eTest : public ::testing::Test {
 protected:
  // A Tien Len room for the window to float over.
  static TestServer::RoomSetup TienLenRoom() {
    TestServer::RoomSetup room;
    room.roomId = 200;
    room.roomNumber = 1;
    room.game = 2;
    room.stakes = 100;
    room.size = 4;
    return room;
  }

  void Open(bool render, std::vector<TestServer::RoomSetup> rooms = {}) {
    E2eOptions options;
    options.render = render;
    options.hall.seed = 4242;
    options.hall.rooms = std::move(rooms);
    options.hall.bots.delay = Realtime::Milliseconds(300);
    options.hall.bots.think = Realtime::Milliseconds(300);
    options.hall.bots.fillTo = 4;
    options.hall.countdown = Realtime::Milliseconds(1000);
    options.hall.zoneGames = {[] {
      return std::make_unique<TaiXiuHouse>(TestServer::TaiXiuSettings{.betting = 5s, .result = 4s, .bots = 3});
    }};
    app = std::make_unique<E2eClient>(std::move(options));
    app->Start();
    ASSERT_TRUE(app->LogInAs("alice", "alice123"));
  }

  HouseView House() const {
    HouseView view;
    app->hall->InspectZoneGame("taixiu", [&](TestServer::IZoneGame& game) {
      auto& house = static_cast<TaiXiuHouse&>(game);
      view.round = house.RoundId();
      view.phase = house.CurrentPhase();
      view.totalTai = house.TotalTai();
      view.totalXiu = house.TotalXiu();
      view.mine = house.StakesOf("alice");
      view.finished = house.Rounds().size();
      if (!house.Rounds().empty()) view.last = house.Rounds().back();
    });
    return view;
  }
  TaiXiuGameplayPlaymate* Window() const {
    Engine::Node* node = app->Find("DialogTaiXiuGameView");
    return node != nullptr ? node->GetComponent<TaiXiuGameplayPlaymate>() : nullptr;
  }
  TaiXiu::TaiXiuMiniature* Icon() const {
    Engine::Node* node = app->Find("IconTaiXiu");
    return node != nullptr ? node->GetComponent<TaiXiu::TaiXiuMiniature>() : nullptr;
  }
  std::string Text(const Engine::Ref<Engine::Text>& text) const { return text ? text->GetText() : "<none>"; }
  std::int64_t ServerGold() const { return app->hall->Gold("alice").value_or(-1); }

  void OpenWindow() {
    ASSERT_TRUE(app->WaitForNode("IconTaiXiu"));
    ASSERT_TRUE(app->Press("IconTaiXiu"));
    ASSERT_TRUE(app->RunUntil([&] { return Window() != nullptr && Window()->idTable == House().round; }, 500));
  }

  // Betting open on a round after `after`, with time to press the buttons.
  bool WaitForBetting(std::int32_t after) {
    return app->RunUntil(
        [&] {
          HouseView h = House();
          TaiXiuGameplayPlaymate* w = Window();
          return w != nullptr && h.round > after && h.phase == TaiXiuHouse::Phase::Betting && w->idTable == h.round &&
                 w->InputOpen() && w->SecondsLeft() >= 3;
        },
        1500);
  }

  // The shown totals and own bets are the house's once nothing is in flight.
  bool ShowsHouseBets() const {
    HouseView h = House();
    TaiXiuGameplayPlaymate* w = Window();
    return w != nullptr && Text(w->totalTai) == Thousands(h.totalTai) && Text(w->totalXiu) == Thousands(h.totalXiu) &&
           w->betTai == h.mine.tai && w->betXiu == h.mine.xiu;
  }

  std::unique_ptr<E2eClient> app;
};

TEST_F(TaiXiuE2eTest, TwentySeededRoundsWithBetsOnBothSidesAgreeWithTheHouse) {
  Open(false);
  ASSERT_TRUE(app->WaitForScreen("WorldGameScene"));
  OpenWindow();
  ASSERT_EQ(app->RequestsOf("j"), 1u);
  const std::int64_t startTotal = app->hall->TotalGold();

  std::int32_t played = 0;
  int betsTai = 0, betsXiu = 0;
  for (int r = 0; r < 20; ++r) {
    ASSERT_TRUE(WaitForBetting(played)) << "round " << r;
    TaiXiuGameplayPlaymate* w = Window();
    const HouseView before = House();
    const bool onTai = r % 3 != 1;
    // Over 100,000 gold the quick bets start at 5,000.
    ASSERT_TRUE(app->Press(onTai ? "btnTai" : "btnXiu"));
    ASSERT_TRUE(app->Press("quick0"));
    if (r % 4 == 0) {
      ASSERT_TRUE(app->Press("quick1"));  // +10K
    }
    const std::int64_t amount = r % 4 == 0 ? 15000 : 5000;
    ASSERT_EQ(w->bet, amount);
    ASSERT_TRUE(app->Press("btnDongY01"));
    (onTai ? betsTai : betsXiu) += 1;
    ASSERT_TRUE(app->RunUntil(
        [&] {
          const HouseView h = House();
          return (onTai ? h.mine.tai : h.mine.xiu) == amount && ShowsHouseBets();
        },
        200))
        << "round " << r << ": Tai " << Text(w->totalTai) << " / " << House().totalTai << ", Xiu "
        << Text(w->totalXiu) << " / " << House().totalXiu;
    EXPECT_EQ(Text(onTai ? w->tai : w->xiu), Util::Convert::ConvertShortcutMoneyTaiXiu(amount));
    EXPECT_EQ(API::Client::APIUser::GetGold(), ServerGold());
    EXPECT_EQ(Text(w->balance1), Util::Convert::ConvertShortcutMoneyTaiXiu(ServerGold()));

    // The bots' later bets reach the window too, up to the end of betting.
    ASSERT_TRUE(app->RunUntil([&] { return House().phase == TaiXiuHouse::Phase::Result; }, 400));
    ASSERT_TRUE(app->RunUntil([&] { return w->bowl && !w->bowl->ActiveSelf() && w->DiemSo->ActiveSelf(); }, 300));
    const HouseView after = House();
    ASSERT_EQ(after.last.id, before.round);
    const int sum = after.last.dice[0] + after.last.dice[1] + after.last.dice[2];
    EXPECT_EQ(app->TextOf("DiemSo"), std::to_string(sum)) << "round " << r;
    EXPECT_FALSE(w->InputOpen());
    for (int d = 0; d < 3; ++d) {
      ASSERT_TRUE(w->xucXac[static_cast<std::size_t>(d)]);
      EXPECT_EQ(w->xucXac[static_cast<std::size_t>(d)]->GetSprite(),
                app->engine.Atlases().GetSprite("dice", std::to_string(after.last.dice[static_cast<std::size_t>(d)])));
    }
    // The own result is written out and the gold settled as the server did.
    ASSERT_TRUE(w->ketqua->ActiveSelf());
    const std::string result = app->TextOf("ketqua");
    // A lost bet shows its loss, or only the unmatched part handed back.
    const bool won = (sum > 10) == onTai;
    EXPECT_EQ(result.find("Thắng") != std::string::npos, won) << result;
    EXPECT_NE(result.find(won ? "Hoàn" : (result.find("Hoàn") != std::string::npos ? "Hoàn" : "Thua")),
              std::string::npos)
        << result;
    EXPECT_EQ(API::Client::APIUser::GetGold(), ServerGold());
    EXPECT_EQ(Text(w->balance2), Util::Convert::ConvertShortcutMoneyTaiXiu(ServerGold()));
    played = before.round;
  }
  EXPECT_GT(betsTai, 0);
  EXPECT_GT(betsXiu, 0);
  EXPECT_EQ(app->hall->TotalGold(), startTotal);  // gold only moved

  // The history holds the rounds played, newest first.
  ASSERT_TRUE(app->RunUntil([&] { return Window()->historyData.size() >= 20; }, 300));
  EXPECT_EQ(Window()->historyData.front().turn, played);
}

TEST_F(TaiXiuE2eTest, BetsBeyondTheGoldAreStoppedBeforeSendingAndTheIconTakesOverOnClose) {
  Open(false);
  ASSERT_TRUE(app->WaitForScreen("WorldGameScene"));
  OpenWindow();
  ASSERT_TRUE(WaitForBetting(0));
  ASSERT_TRUE(app->Press("btnXiu"));
  ASSERT_TRUE(app->Press("btnSoKhac"));
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(app->Press("key9"));
  EXPECT_EQ(Window()->bet, 999999);
  EXPECT_EQ(app->TextOf("btnXiu"), "999,999");
  ASSERT_TRUE(app->Press("btnDongY02"));
  ASSERT_TRUE(app->WaitForNode("DialogMessageView"));
  EXPECT_EQ(app->TextOf("DialogMessageView/Content"), TaiXiu::TaiXiuGameplayPresenter::kMoreThanGold);
  EXPECT_EQ(app->RequestsOf("x"), 0u);
  EXPECT_EQ(app->TextOf("btnXiu"), TaiXiuGameplayPlaymate::kBetXiu);
  ASSERT_TRUE(app->Press("DialogMessageView/ButtonNull"));
  ASSERT_TRUE(app->RunUntil([&] { return app->Find("DialogMessageView") == nullptr; }, 100));

  // Below 20: refused too.
  ASSERT_TRUE(app->Press("btnTai"));
  ASSERT_TRUE(app->Press("btnSoKhac"));
  ASSERT_TRUE(app->Press("key1"));
  ASSERT_TRUE(app->Press("key9"));
  ASSERT_TRUE(app->Press("btnDongY02"));
  ASSERT_TRUE(app->WaitForNode("DialogMessageView"));
  EXPECT_EQ(app->TextOf("DialogMessageView/Content"), TaiXiu::TaiXiuGameplayPresenter::kMinBet);
  EXPECT_EQ(app->RequestsOf("t"), 0u);
  ASSERT_TRUE(app->Press("DialogMessageView/ButtonNull"));
  ASSERT_TRUE(app->RunUntil([&] { return app->Find("DialogMessageView") == nullptr; }, 100));

  // Closed with an icon: the icon counts the phase down, then leaves.
  const int left = Window()->SecondsLeft();
  ASSERT_GE(left, 0);
  ASSERT_TRUE(app->Press("btnClose"));
  ASSERT_TRUE(app->RunUntil([&] { return Window() == nullptr; }, 50));
  ASSERT_NE(Icon(), nullptr);
  EXPECT_TRUE(Icon()->Leaving());
  EXPECT_EQ(app->TextOf("IconTaiXiu/timeText").rfind("00:0", 0), 0u) << app->TextOf("IconTaiXiu/timeText");
  EXPECT_EQ(app->RequestsOf("l"), 1u);  // the open's leave only
  ASSERT_TRUE(app->RunUntil([&] { return app->RequestsOf("l") == 2; }, 800));
  EXPECT_FALSE(Icon()->Leaving());
  EXPECT_EQ(app->TextOf("IconTaiXiu/timeText"), "");

  // Joined again during a result: the dice, the sum and the winner show at
  // once, without the bowl, and the window takes no bets until the next round.
  ASSERT_TRUE(app->RunUntil([&] { return House().phase == TaiXiuHouse::Phase::Result; }, 800));
  ASSERT_TRUE(app->Press("IconTaiXiu"));
  ASSERT_TRUE(app->RunUntil([&] { return Window() != nullptr && Window()->groupXucXac->ActiveSelf(); }, 200));
  const HouseView h = House();
  EXPECT_EQ(app->TextOf("DiemSo"), std::to_string(h.last.dice[0] + h.last.dice[1] + h.last.dice[2]));
  EXPECT_FALSE(Window()->bowl->ActiveSelf());
  EXPECT_FALSE(Window()->ketqua->ActiveSelf());
  EXPECT_FALSE(Window()->InputOpen());
  ASSERT_TRUE(WaitForBetting(h.round));
  EXPECT_FALSE(Window()->groupXucXac->ActiveSelf());
  EXPECT_EQ(app->RequestsOf("j"), 2u);
}

TEST_F(TaiXiuE2eTest, TheWindowFloatsOverATienLenTableWhileItsGameGoesOn) {
  Open(false, {TienLenRoom()});
  TestServer::TienLenReferee* referee = nullptr;
  app->hall->RegisterReferee(2, [&referee] {
    auto made = std::make_unique<TestServer::TienLenReferee>();
    referee = made.get();
    return made;
  });
  ASSERT_TRUE(app->EnterLobby("btnTlmn"));
  OpenWindow();  // over the lobby
  ASSERT_TRUE(app->Press("btnClose"));
  ASSERT_TRUE(app->RunUntil([&] { return Window() == nullptr; }, 50));
  ASSERT_TRUE(app->Press("btnPlayNow"));
  ASSERT_TRUE(app->WaitForScreen("GameplayScene"));
  ASSERT_TRUE(app->RunUntil([&] { return referee != nullptr && referee->Round() != nullptr; }, 3000));
  OpenWindow();  // over the table, its round under way

  ASSERT_TRUE(WaitForBetting(0));
  ASSERT_TRUE(app->Press("btnTai"));
  ASSERT_TRUE(app->Press("quick0"));
  ASSERT_TRUE(app->Press("btnDongY01"));
  ASSERT_TRUE(app->RunUntil([&] { return House().mine.tai == 5000 && ShowsHouseBets(); }, 200));
  // The table kept its state beside the window.
  EXPECT_NE(TableView(*app), nullptr);
  EXPECT_EQ(app->engine.Scenes().ActiveSceneName(), "GameplayScene");
  ASSERT_TRUE(app->RunUntil([&] { return House().finished > 0 && Window()->ketqua->ActiveSelf(); }, 600));
  EXPECT_EQ(API::Client::APIUser::GetGold(), ServerGold());
}

TEST_F(TaiXiuE2eTest, TheWindowOverATableAndTheTrendDrawnOffScreen) {
  Open(true, {TienLenRoom()});
  app->hall->RegisterReferee(2, [] { return std::make_unique<TestServer::TienLenReferee>(); });
  ASSERT_TRUE(app->EnterLobby("btnTlmn"));
  ASSERT_TRUE(app->Press("btnPlayNow"));
  ASSERT_TRUE(app->WaitForScreen("GameplayScene"));
  app->Frames(100);
  OpenWindow();
  ASSERT_TRUE(WaitForBetting(0));
  ASSERT_TRUE(app->Press("btnXiu"));
  ASSERT_TRUE(app->Press("quick0"));
  ASSERT_TRUE(app->Press("btnDongY01"));
  TaiXiuGameplayPlaymate* w = Window();
  ASSERT_TRUE(app->RunUntil([&] { return House().finished > 0 && w->ketqua->ActiveSelf(); }, 600));
  app->Frames(5);
  const Engine::Sdl::Pixmap frame = app->Capture();
  EXPECT_FALSE(app->WritePng("taixiu_window_over_table.png").empty());
  // The sum badge is gold, the three dice are drawn light, the winner's label glows gold.
  const auto sumBadge = app->PixelOf(frame, "DiemSo", {0, 20});
  EXPECT_GT(sumBadge.r, 200);
  EXPECT_GT(sumBadge.g, 150);
  EXPECT_LT(sumBadge.b, 140);
  const auto die = app->PixelOf(frame, "xucXac0", {-25, 25});
  EXPECT_GT(die.r + die.g + die.b, 500);
  const HouseView h = House();
  const bool tai = h.last.dice[0] + h.last.dice[1] + h.last.dice[2] > 10;
  const auto winner = app->PixelOf(frame, tai ? "iconTai" : "iconXiu", {0, 50});
  EXPECT_GT(winner.r, 200);
  EXPECT_LT(winner.b, 120);

  // The trend after a few more rounds, once betting opens again: one bead
  // per sum, coloured by side. Long frames: nothing is checked in between.
  for (int i = 0; i < 2000 && House().finished < 9; ++i) app->Frame(0.25);
  ASSERT_TRUE(WaitForBetting(House().last.id));
  ASSERT_TRUE(app->Press("btnSoiCau"));
  ASSERT_TRUE(app->WaitForNode("DialogSoiCauView"));
  std::vector<std::int32_t> trend;
  app->hall->InspectZoneGame("taixiu", [&](TestServer::IZoneGame& game) {
    for (std::int32_t sum : static_cast<TaiXiuHouse&>(game).Trend()) trend.push_back(sum);
  });
  app->Frames(30);
  const Engine::Sdl::Pixmap road = app->Capture();
  EXPECT_FALSE(app->WritePng("taixiu_trend.png").empty());
  const TaiXiu::BeadRoad expected = TaiXiu::BeadRoad::Of(trend);
  ASSERT_FALSE(expected.shown.empty());
  int tais = 0;
  for (std::int32_t sum : trend) tais += sum > 10 ? 1 : 0;
  EXPECT_EQ(app->TextOf("DialogSoiCauView/totalTai"), "TÀI: " + std::to_string(tais));
  for (const auto& bead : expected.shown) {
    const std::string path = "parentTX/bead" + std::to_string(bead.index);
    ASSERT_NE(app->Find(path), nullptr) << path;
    const auto colour = app->PixelOf(road, path, {0, 14});
    if (bead.tai) {
      EXPECT_GT(colour.r, colour.b + 60) << path;
    } else {
      EXPECT_GT(colour.b, colour.r + 60) << path;
    }
  }
}

}  // namespace
}  // namespace Orvane::Testing
