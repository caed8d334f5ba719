// Xoc Dia end to end: the real client (headless engine, real socket) at a
// Xoc Dia table of the in-process test server, the own seat played through
// the chip row, the bet areas, the banker's buttons and the action buttons
// by name (injected input), the other seats by the hall's bots. After every
// bet the totals of every area must be the referee's, after the close and
// the sale again, then the coins and the history must show the referee's
// result and the own gold the hall's.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "core/dialogs/StandardDialogs.h"
#include "engine/controls/CanvasGroup.h"
#include "engine/controls/Selectable.h"
#include "games/dice/logic/APIXocDiaGame.h"
#include "games/dice/views/OECardOnHand.h"
#include "games/dice/views/XocDiaGameplayPlaymate.h"
#include "games/dice/views/XocDiaWidgets.h"
#include "support/e2e/E2eClient.h"
#include "support/e2e/E2eTable.h"
#include "table/hand/CardOnHands.h"
#include "table/view/GameplayView.h"
#include "table/view/PlayerView.h"
#include "testserver/xocdia/XocDiaReferee.h"

namespace Orvane::Testing {
namespace {

using TestServer::XocDiaReferee;
using Xocdia::BetType;
using Xocdia::ResultType;
using Phase = XocDiaReferee::Phase;

// The order matters to the twenty-round test, which picks areas by index: round 4's second bet is
// (4 * 2 + 1) % 6 = 3, so THREE_WHITE.
constexpr BetType kAllAreas[] = {BetType::ODD,       BetType::EVEN,      BetType::ALL_WHITE,
                                 BetType::THREE_WHITE, BetType::THREE_RED, BetType::ALL_RED};

// Gives the scene node name that Press and PixelOf look up. The return after the switch only
// serves values outside the six areas, and its empty name matches none of them.
const char* AreaName(BetType type) {
  switch (type) {
    case BetType::ODD: return "AreaODD";
    case BetType::EVEN: return "AreaEVEN";
    case BetType::ALL_WHITE: return "AreaALL_WHITE";
    case BetType::THREE_WHITE: return "AreaTHREE_WHITE";
    case BetType::THREE_RED: return "AreaTHREE_RED";
    case BetType::ALL_RED: return "AreaALL_RED";
  }
  return "";
}

// Fixture that holds both sides of the comparison: the client in app, and the referee of the
// hall's table through a plain pointer. The tests act on the client's controls by name and then
// wait until both sides tell the same story.
class XocDiaE2eTest : public ::testing::Test {
 protected:
  static constexpr std::int32_t kRoom = 910;
  // Used twice in Open and must be the same in both places: as the game of the table options and
  // as the key under which the referee's factory is registered.
  static constexpr std::int32_t kOE = 9;

  // Starts the client and goes to the table through the lobby button. It returns void because
  // ASSERT_TRUE needs that.
  void Open(bool render) {
    E2eOptions options = TableOptions({.roomId = kRoom, .game = kOE, .size = 9, .seed = 4242, .fillTo = 5,
                                       .botThink = Realtime::Milliseconds(250), .render = render});
    auto* xd = options.hall.config.mutable_xdconfig();
    // The config counts in seconds, the timings below in milliseconds: 6 goes with 6000 and 3 with
    // 3000. Change them in pairs.
    xd->set_betseconds(6);
    xd->set_mastertimeseconds(3);
    XocDiaReferee::Timings timings;
    timings.shake = std::chrono::milliseconds(1000);
    timings.bet = std::chrono::milliseconds(6000);
    timings.master = std::chrono::milliseconds(3000);
    timings.reveal = std::chrono::milliseconds(500);
    timings.result = std::chrono::milliseconds(1000);
    // The hall calls this when it needs a referee. The raw pointer is taken before the unique_ptr
    // is handed over, so the hall owns the object and the fixture only watches it. The timings are
    // captured by copy because Open's locals are gone once it returns.
    options.hall.referees[kOE] = [this, timings] {
      auto made = std::make_unique<XocDiaReferee>(timings);
      referee = made.get();
      return made;
    };
    app = std::make_unique<E2eClient>(std::move(options));
    app->Start();
    // The wait ends only when the hand script, its uiController and the table controller all
    // exist. Ui() dereferences the first two without a check, so nothing may call it earlier.
    ASSERT_TRUE(PlayNow(*app, "btnOE",
                        [&] { return Hand() != nullptr && Hand()->uiController && Table() != nullptr; }));
  }

  // These helpers look their object up afresh on each call, so they stay usable after the table is
  // left and entered again. A stored pointer would outlive the old scene.
  Xocdia::XocDiaGameplay* Logic() const { return Xocdia::APIs::APIXocDiaGame::GetXocDiaGamePlay(); }
  Table::GameplayView* View() const { return TableView(*app); }
  Xocdia::OECardOnHand* Hand() const { return HandScript<Xocdia::OECardOnHand>(*app); }
  Xocdia::XocDiaGameplayPlaymate* Table() const { return TableController<Xocdia::XocDiaGameplayPlaymate>(*app); }
  Xocdia::XD_UI& Ui() const { return *Hand()->uiController; }
  int MySeat() const { return OwnSeat(Logic()); }
  // True when the logic exists and has no event left in its queue. Before that, the client may
  // simply be behind the referee, and a comparison would fail for timing alone.
  bool Quiet() const { return Logic() != nullptr && Logic()->QueuedEventCount() == 0; }
  bool NoMessage() const { return Service::DialogMessageView::Existing() == nullptr; }

  // Every area's total as the client shows it equals the referee's.
  bool TotalsAgree() const {
    // Queued events count as disagreement, so this is mostly polled with RunUntil.
    if (!Quiet()) return false;
    for (BetType type : kAllAreas) {
      const Xocdia::AreaBet* area = Ui().GetAreaBet(type);
      if (area == nullptr || area->totalGold != referee->AreaTotal(type)) return false;
    }
    return true;
  }
  // Failure text for TotalsAgree. Googletest evaluates the streamed part only when the check
  // fails. Unlike TotalsAgree it expects all six areas to exist.
  std::string Totals() const {
    std::string text;
    for (BetType type : kAllAreas)
      text += std::string(AreaName(type)) + " client " + std::to_string(Ui().GetAreaBet(type)->totalGold) + " referee " +
              std::to_string(referee->AreaTotal(type)) + "; ";
    return text;
  }
  // The referee keeps stakes as multiples of 100, one entry per bet, so entries for the same area
  // are added up first: 30 units in total are 3000 gold.
  std::int64_t OwnStake(BetType type) const {
    std::int64_t stakes = 0;
    for (const auto& [t, times] : referee->SeatBets(MySeat()))
      if (t == type) stakes += times;
    return stakes * 100;
  }

  // A chip and an area through their controls; true once the referee took it.
  bool Bet(int chip, BetType type) {
    // Remembered before the press, since a drop below this value is the sign that the referee
    // accepted the stake.
    const std::int64_t free = referee->FreeGold(MySeat());
    // The chip index starts at 0, the node names at 1: Bet(3, ...) presses "Chip4".
    Engine::Node* chipNode = app->Find("Chip" + std::to_string(chip + 1));
    if (chipNode == nullptr || !app->PressNode(*chipNode)) return false;
    // The selected value must be the one computed for a base of 100. EXPECT is used since an
    // ASSERT does not compile in a function that returns bool.
    EXPECT_EQ(Ui().goldSelect, std::stoll(Xocdia::XocDiaGameplayPlaymate::CalculatorGoldView(100)[static_cast<std::size_t>(chip)]));
    if (!app->Press(AreaName(type))) return false;
    // Leaving the betting phase ends this wait too, so a bet that comes too late does not use up
    // the whole limit.
    if (!app->RunUntil([&] { return referee->FreeGold(MySeat()) < free || referee->CurrentPhase() != Phase::Betting; }, 200))
      return false;
    // The referee's side is settled first; now the client must have worked off its events and show
    // the same own stake on the area.
    return app->RunUntil([&] { return Quiet() && Ui().GetAreaBet(type)->gold == OwnStake(type); }, 200);
  }

  std::unique_ptr<E2eClient> app;
  // Not owned, and null until the hall has run the factory from Open. Hence the null check in the
  // first wait of the tests.
  XocDiaReferee* referee = nullptr;
};

// Each round takes one of two paths, betting or banking, decided by who holds the bank when
// betting opens. Both paths then meet for the result, the history and the settlement checks. The
// counters show at the end that the optional branches were really taken.
TEST_F(XocDiaE2eTest, TwentySeededRoundsOfBetsAcrossAreasBankerSalesAndResultsAgreeWithTheReferee) {
  Open(false);
  int ownBets = 0, ownSales = 0, resets = 0, roundsAsBanker = 0, balances = 0;
  // Stays at -1 until the referee has recorded the own seat as pending banker. A request that was
  // not recorded in time is therefore tried again in a later round.
  int requested = -1;
  for (int roundNo = 0; roundNo < 20; ++roundNo) {
    SCOPED_TRACE("round " + std::to_string(roundNo));
    ASSERT_TRUE(app->RunUntil([&] { return referee != nullptr && referee->CurrentPhase() == Phase::Betting; }, 4000));
    const bool ownBank = referee->Banker() == MySeat();
    if (!ownBank) {
      // A press only counts when the client has caught up, input is on, the chips are shown and no
      // dialog is open.
      ASSERT_TRUE(app->RunUntil([&] { return Quiet() && Hand()->InputOn() && Ui().chips[0]->GetNode().ActiveSelf() && NoMessage(); }, 400));
      EXPECT_EQ(Hand()->ButtonText(0), Xocdia::OECardOnHand::kResetText);
      EXPECT_TRUE(Hand()->TurnShown());
      // One to three bets, by round: 1, 2, 3, 1, and so on. The loop also stops when the phase
      // closes.
      const int count = 1 + roundNo % 3;
      for (int i = 0; i < count && referee->CurrentPhase() == Phase::Betting; ++i) {
        // Round 1 starts at index 2 and bets on ALL_WHITE and THREE_WHITE, with chips 1 and 2. At
        // most three neighbouring areas are used, so none repeats within a round.
        const BetType type = kAllAreas[static_cast<std::size_t>((roundNo * 2 + i) % 6)];
        ASSERT_TRUE(Bet((roundNo + i) % 4, type)) << AreaName(type);
        ++ownBets;
        EXPECT_EQ(Logic()->GoldMainPlayer(), referee->FreeGold(MySeat()));
      }
      // Rounds 3, 10 and 17 take their bets back, provided the own seat is not the banker and
      // betting is still open.
      if (roundNo % 7 == 3 && referee->CurrentPhase() == Phase::Betting) {
        // The same button resets bets here and sells odd for a banker; the text check above
        // confirms which role it has.
        ASSERT_TRUE(app->PressNode(*app->Find("Button 1")));
        ASSERT_TRUE(app->RunUntil([&] { return Quiet() && referee->SeatBets(MySeat()).empty(); }, 200));
        // The referee has dropped the bets; the client follows when its own gold is back at the
        // free amount.
        ASSERT_TRUE(app->RunUntil([&] { return Ui().GetAreaBet(BetType::ODD)->gold == 0 && Logic()->GoldMainPlayer() == referee->FreeGold(MySeat()); }, 200));
        ++resets;
      }
      EXPECT_TRUE(app->RunUntil([&] { return TotalsAgree(); }, 300)) << Totals();
      // Ask for the bank once the table has none.
      if (requested < 0 && roundNo >= 2 && referee->Banker() < 0 && referee->PendingBanker() < 0) {
        // Asked only when no banker sits and none is pending, as tested above.
        Engine::Node* request = app->Find("btnRequestBank");
        if (request != nullptr && NoMessage()) {
          ASSERT_TRUE(app->PressNode(*request));
          if (app->RunUntil([&] { return referee->PendingBanker() == MySeat(); }, 100)) requested = roundNo;
        }
      }
    } else {
      ++roundsAsBanker;
      EXPECT_FALSE(Hand()->InputOn());
      // The phase alone is not enough: the third button's text shows that the client has put up
      // the banker's choices.
      ASSERT_TRUE(app->RunUntil([&] { return referee->CurrentPhase() == Phase::BankerDeciding && Quiet() && !Hand()->ButtonText(2).empty(); }, 600));
      EXPECT_EQ(Hand()->ButtonText(0), Xocdia::OECardOnHand::kSellOddText);
      EXPECT_EQ(Hand()->ButtonText(1), Xocdia::OECardOnHand::kSellEvenText);
      EXPECT_EQ(Hand()->ButtonText(2), Xocdia::OECardOnHand::kGatherAllText);
      EXPECT_EQ(Hand()->TurnName(), "text_chocaican");
      // Taken before the press, because the referee's count runs on over all rounds.
      const int sales = referee->SalesSoFar();
      // Successive choices go through the three buttons: sell odd, sell even, gather all, then odd
      // again.
      ASSERT_TRUE(app->PressNode(*app->Find("Button " + std::to_string(1 + ownSales % 3))));
      // Gathering all is not expected to add a sale, so the end of the deciding phase must end the
      // wait as well.
      ASSERT_TRUE(app->RunUntil([&] { return referee->CurrentPhase() != Phase::BankerDeciding || referee->SalesSoFar() > sales; }, 100));
      if (ownSales % 3 < 2) {
        EXPECT_EQ(referee->SalesSoFar(), sales + 1);
        const bool odd = ownSales % 3 == 0;
        ASSERT_TRUE(app->RunUntil([&] { return Quiet() && (odd ? Ui().sellOdd : Ui().sellEven)->ActiveSelf(); }, 200));
      }
      ++ownSales;
      // Give the bank back after two rounds.
      if (roundsAsBanker == 2) {
        Engine::Node* cancel = app->Find("btnCancelBank");
        if (cancel != nullptr && NoMessage()) {
          EXPECT_TRUE(app->PressNode(*cancel));
        }
      }
    }
    // The close, the sale or the balance, then the coins.
    ASSERT_TRUE(app->RunUntil([&] { return referee->CurrentPhase() == Phase::Result; }, 1000));
    balances += referee->Banker() < 0 ? 1 : 0;
    ASSERT_TRUE(app->RunUntil([&] { return Quiet() && !Ui().bowl->ActiveSelf(); }, 300));
    EXPECT_TRUE(TotalsAgree()) << Totals();
    // Filled by now, as the phase has reached Result.
    const ResultType result = *referee->LastResult();
    // Results run against the number of white coins: result 1 means 4 whites, result 5 means none.
    EXPECT_EQ(Ui().WhiteCoins(), 5 - static_cast<int>(result));
    const auto cells = Ui().HistoryCells();
    const int column = static_cast<int>(result) - 1;
    // Must be an ASSERT, since back() on an empty column is undefined. Result 3 belongs in index
    // 2, with the newest entry last.
    ASSERT_FALSE(cells[static_cast<std::size_t>(column)].empty());
    EXPECT_EQ(cells[static_cast<std::size_t>(column)].back(), static_cast<int>(result));
    EXPECT_TRUE(Ui().GetAreaBet(XocDiaReferee::Wins(BetType::ODD, 5 - static_cast<int>(result)) ? BetType::ODD : BetType::EVEN)->Highlighted());
    // The round's end: gold conserved, the own seat shows the hall's gold.
    ASSERT_TRUE(app->RunUntil([&] { return referee->CurrentPhase() == Phase::Ended; }, 300));
    ASSERT_TRUE(referee->LastRound().has_value());
    EXPECT_EQ(GoldBalance(*referee->LastRound()), 0);
    ASSERT_TRUE(OwnSeatShowsHallGold(*app, 300));
  }
  // Without any own bank and with no early close, the twenty rounds give 39 bets, so 20 leaves
  // room for rounds spent as banker.
  EXPECT_GT(ownBets, 20);
  EXPECT_GT(resets, 0);
  EXPECT_GT(referee->SalesSoFar(), 0);
  std::printf("Xoc Dia end to end: %d own bets, %d resets, %d rounds as banker (%d own choices), %d sales in all, %d rounds without a banker\n",
              ownBets, resets, roundsAsBanker, ownSales, referee->SalesSoFar(), balances);
}

// Follows one stake through leaving, settlement and return, and checks that the hall's gold and
// the rebuilt table both match the referee.
TEST_F(XocDiaE2eTest, LeavingMidRoundSettlesTheBetsAndARejoinRebuildsTheTableFromTheRoomState) {
  Open(false);
  ASSERT_TRUE(app->RunUntil([&] { return referee != nullptr && referee->CurrentPhase() == Phase::Betting && referee->Banker() != MySeat(); }, 4000));
  ASSERT_TRUE(app->RunUntil([&] { return Quiet() && Hand()->InputOn() && Ui().chips[0]->GetNode().ActiveSelf() && NoMessage(); }, 400));
  ASSERT_TRUE(Bet(3, BetType::EVEN));
  // Read after the bet and before the settlement. The round's change must lead from here to the
  // final gold: 10,000 and a change of -2,000 would have to give 8,000.
  const std::int64_t before = *app->hall->Gold("alice");
  // Shows below that no new round began before the lobby appeared, and later tells a fresh betting
  // phase from this one.
  const int round = referee->Rounds();
  // The leave waits for the round's end: the bet is settled, then the lobby.
  ASSERT_TRUE(app->Press("btnBack"));
  ASSERT_TRUE(app->WaitForScreen("LobbyScene", 1500));
  EXPECT_EQ(referee->CurrentPhase(), Phase::Ended);
  EXPECT_EQ(referee->Rounds(), round);
  ASSERT_TRUE(referee->LastRound().has_value());
  // Stays 0 if the round lists no change for seat 0; the gold must then be unchanged.
  std::int64_t change = 0;
  for (const auto& c : referee->LastRound()->changes)
    if (c.seat == 0) change = c.amount;
  EXPECT_EQ(*app->hall->Gold("alice"), before + change);

  // Nobody plays while the table is empty (the bots went with the last
  // player); back at it, the room state seats everyone again with the last
  // results, and the next round takes the own bets.
  const std::size_t results = referee->History().size();
  ASSERT_TRUE(app->Press("btnPlayNow"));
  // The same readiness as in Open, plus a logic with an empty queue, because the history is read
  // right after.
  ASSERT_TRUE(app->RunUntil([&] { return Hand() != nullptr && Hand()->uiController && Table() != nullptr && Logic() != nullptr && Quiet(); }, 3000));
  // The first column is expected to hold one cell per past result, whatever the result was, so its
  // size gives the length of the whole history.
  EXPECT_EQ(Ui().HistoryCells()[0].size(), results);
  ASSERT_TRUE(app->RunUntil([&] { return referee->CurrentPhase() == Phase::Betting && referee->Rounds() > round && referee->Banker() != MySeat(); }, 4000));
  ASSERT_TRUE(app->RunUntil([&] { return Quiet() && Hand()->InputOn() && Ui().chips[0]->GetNode().ActiveSelf() && NoMessage(); }, 400));
  ASSERT_TRUE(Bet(1, BetType::ODD));
  EXPECT_TRUE(app->RunUntil([&] { return TotalsAgree(); }, 300)) << Totals();
}

// The one test that opens with rendering on, so that pixels can be compared with the client's
// state. Two bets share the odd area to build a stack.
TEST_F(XocDiaE2eTest, ARoundWithChipStacksAndItsResultDrawnOffScreen) {
  Open(true);
  ASSERT_TRUE(app->RunUntil([&] { return referee != nullptr && referee->CurrentPhase() == Phase::Betting && referee->Banker() != MySeat(); }, 4000));
  ASSERT_TRUE(app->RunUntil([&] { return Quiet() && Hand()->InputOn() && Ui().chips[0]->GetNode().ActiveSelf() && NoMessage(); }, 400));
  ASSERT_TRUE(Bet(3, BetType::ODD));
  ASSERT_TRUE(Bet(2, BetType::ODD));
  ASSERT_TRUE(Bet(1, BetType::ALL_RED));
  ASSERT_TRUE(app->RunUntil([&] { return TotalsAgree(); }, 300)) << Totals();
  app->Frames(60);  // the chips have landed
  const Engine::Sdl::Pixmap betting = app->Capture();
  EXPECT_FALSE(app->WritePng("xocdia_e2e_betting.png").empty());
  // The odd area is red, its stack shows chips, the own stake reads in gold.
  const Engine::Sdl::Rgba odd = app->PixelOf(betting, "AreaODD", {-100, 60});
  // The margin of 40 rules out a grey or white area, where red and blue are about equal.
  EXPECT_GT(odd.r, odd.b + 40);
  const auto& stack = Ui().GetAreaBet(BetType::ODD)->zoneXeng;
  // Checked with ASSERT because Child(0) is read below.
  ASSERT_GT(stack->ChildCount(), 0u) << "stake " << Ui().GetAreaBet(BetType::ODD)->stake << " total " << Ui().GetAreaBet(BetType::ODD)->totalGold << " pools " << (Ui().GetAreaBet(BetType::ODD)->pools != nullptr);
  // The stack stands for the whole table's total on the area, not just the own stake.
  EXPECT_EQ(Ui().GetAreaBet(BetType::ODD)->StackSprites().size(),
            Xocdia::ChipsOfAmount(referee->AreaTotal(BetType::ODD), 100, 20).size());
  // World y grows upwards while picture rows count from the top, hence the subtraction: y 200 in a
  // picture 720 high is row 520.
  const Engine::Sdl::Rgba chip = betting.At(static_cast<int>(stack->Child(0)->LocalToWorld({0, 0}).x),
                                            betting.Height() - static_cast<int>(stack->Child(0)->LocalToWorld({0, 0}).y));
  EXPECT_NE(chip, odd) << "a chip covers the area there";
  // Only the own part: both odd bets together, 30 units of 100.
  EXPECT_EQ(app->TextOf("AreaODD/gold"), "3,000");

  ASSERT_TRUE(app->RunUntil([&] { return referee->CurrentPhase() == Phase::Result && Quiet() && !Ui().bowl->ActiveSelf(); }, 1200));
  app->Frames(30);
  const Engine::Sdl::Pixmap result = app->Capture();
  EXPECT_FALSE(app->WritePng("xocdia_e2e_result.png").empty());
  // White faces light, red faces red, under no bowl.
  for (std::size_t i = 0; i < 4; ++i) {
    // Read from the captured picture, one sample per coin. Green and blue tell the faces apart,
    // since red is strong in both white and red.
    const Engine::Sdl::Rgba coin = app->PixelOf(result, "nut" + std::to_string(i));
    if (Ui().whiteFaces[i]) {
      EXPECT_GT(coin.g, 180) << i;
      EXPECT_GT(coin.b, 180) << i;
    } else {
      EXPECT_GT(coin.r, coin.g + 60) << i;
    }
  }
  EXPECT_EQ(Ui().WhiteCoins(), 5 - static_cast<int>(*referee->LastResult()));
}

}  // namespace
}  // namespace Orvane::Testing
