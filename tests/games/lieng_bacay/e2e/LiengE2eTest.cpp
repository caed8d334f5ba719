// Lieng end to end: the real client (headless engine, real socket) at a
// Lieng table of the in-process test server, the own seat played through the
// table's buttons and the raise slider by name (raising, calling and folding
// by a script), the other seats by the hall's bots. At every own turn what
// the client shows (the own cards, every seat's bet, the pot, whose turn)
// must be the referee's; after every round the showdown's winner by the
// client's rules library and the own gold. One round the player leaves and
// comes back into a running hand, rebuilt from the room state.

#include <gtest/gtest.h>

#include <memory>

#include "core/api/Facades.h"
#include "engine/controls/Selectable.h"
#include "foundation/util/Convert.h"
#include "games/lieng_bacay/logic/APILiengGame.h"
#include "games/lieng_bacay/logic/LiengGameplay.h"
#include "games/lieng_bacay/views/LiengCardOnHand.h"
#include "games/lieng_bacay/views/LiengGameplayPlaymate.h"
#include "games/lieng_bacay/views/LiengTableWidgets.h"
#include "platform/realtime/RealtimeTestSupport.h"
#include "support/e2e/E2eClient.h"
#include "support/e2e/E2ePixels.h"
#include "support/e2e/E2eRawPlayer.h"
#include "support/e2e/E2eTable.h"
#include "table/hand/CardOnHands.h"
#include "table/hand/CardSelect.h"
#include "table/hand/TableWidgets.h"
#include "table/view/GameplayView.h"
#include "table/view/PlayerView.h"
#include "testserver/lieng/LiengReferee.h"

namespace Orvane::Testing {
namespace {

using Lieng::LiengCardOnHand;
using Lieng::LiengGameplayPlaymate;
using TestServer::LiengReferee;

class LiengE2eTest : public ::testing::Test {
 protected:
  static constexpr std::int32_t kRoom = 810;
  static constexpr std::int32_t kLieng = 8;

  void Open(bool render) {
    E2eOptions options = TableOptions({.roomId = kRoom, .game = kLieng, .size = 5, .seed = 2031,
                                       .render = render});
    options.hall.referees[kLieng] = [this] {
      auto made = std::make_unique<LiengReferee>(std::chrono::seconds(12));
      referee = made.get();
      return made;
    };
    app = std::make_unique<E2eClient>(std::move(options));
    app->Start();
    ASSERT_TRUE(PlayNow(*app, "btnLieng", [&] { return Hand() != nullptr && Table() != nullptr; }));
  }

  Lieng::LiengGameplay* Logic() const { return Lieng::API::APILiengGame::GetLiengGameplay(); }
  Table::GameplayView* View() const { return TableView(*app); }
  LiengCardOnHand* Hand() const { return HandScript<LiengCardOnHand>(*app); }
  LiengGameplayPlaymate* Table() const { return TableController<LiengGameplayPlaymate>(*app); }
  int MySeat() const { return OwnSeat(Logic()); }
  bool Playing() const { return referee != nullptr && referee->CurrentPhase() == LiengReferee::Phase::Betting; }
  bool Ended() const { return referee == nullptr || referee->CurrentPhase() == LiengReferee::Phase::Ended; }
  bool InRound() const {
    const auto& seats = referee->Seats();
    return std::find(seats.begin(), seats.end(), MySeat()) != seats.end();
  }
  bool Shown(const char* name) const {
    Engine::Node* node = Hand() != nullptr ? Hand()->canvasContains->canvasButtonGame->FindDeep(name) : nullptr;
    return node != nullptr && node->ActiveInHierarchy();
  }
  bool MyTurnSettled() const {
    if (!Playing() || Logic() == nullptr || Table() == nullptr) return false;
    return referee->Turn() == MySeat() && Logic()->IsMainTurn() && Logic()->QueuedEventCount() == 0 &&
           Shown(LiengCardOnHand::kCallButton) && Table()->countdown.Seat(app->engine.Time().time) == MySeat();
  }
  std::int64_t ShownBet(int seat) const {
    Table::PlayerView* view = Table()->SeatOf(seat);
    const auto* data = view != nullptr ? view->FindGameData<Lieng::LiengSeat>() : nullptr;
    return data != nullptr ? data->bet : -1;
  }
  void ExpectTableMatchesReferee(bool ownCards) const {
    for (int seat : referee->Seats()) EXPECT_EQ(ShownBet(seat), referee->Bet(seat)) << "seat " << seat;
    EXPECT_EQ(Hand()->TotalGoldText(), Util::Convert::ConvertShortcutMoney(referee->Pot()));
    ASSERT_NE(Logic()->CurrentPlayer, nullptr);
    EXPECT_EQ(Logic()->CurrentPlayer->position, *referee->Turn());
    if (ownCards) {
      EXPECT_EQ(Hand()->ShownCards(Table::location::bottom), referee->Hand(MySeat()));
    }
  }
  bool PressButton(const char* name) {
    Engine::Node* node = Hand()->canvasContains->canvasButtonGame->FindDeep(name);
    return node != nullptr && app->PressNode(*node);
  }
  std::size_t Moves() const { return app->RequestsOf("4a") + app->RequestsOf("4b") + app->RequestsOf("4c"); }

  enum class Choice { Call, Raise, Fold };
  void PlayMyTurn(Choice choice) {
    const std::size_t sent = Moves();
    if (choice == Choice::Raise && Shown(LiengCardOnHand::kRaiseButton) && referee->RaiseAllowed(MySeat())) {
      ASSERT_TRUE(PressButton(LiengCardOnHand::kRaiseButton));
      ASSERT_TRUE(app->RunUntil([&] { return Hand()->SliderShown(); }, 50));
      // A tap on the slider's bar a third of the way along: two steps.
      Engine::Node* bar = Hand()->canvasContains->canvasButtonGame->FindDeep(Lieng::SliderBetLieng::kBar);
      ASSERT_NE(bar, nullptr);
      const Engine::Rect r = bar->LocalRect();
      app->engine.GetInput().InjectClick(bar->LocalToWorld({r.x + r.width * 0.3f, r.y + r.height * 0.5f}));
      app->Frames(2);
      const std::int64_t before = referee->HighestBet();
      ASSERT_TRUE(PressButton(Lieng::SliderBetLieng::kRaiseButton));
      ASSERT_TRUE(app->RunUntil([&] { return Moves() > sent; }, 100));
      ASSERT_TRUE(app->RunUntil([&] { return !Playing() || referee->HighestBet() > before; }, 300));
      ++raises;
      return;
    }
    ASSERT_TRUE(PressButton(choice == Choice::Fold ? LiengCardOnHand::kFoldButton : LiengCardOnHand::kCallButton));
    ASSERT_TRUE(app->RunUntil([&] { return Moves() > sent; }, 100));
    (choice == Choice::Fold ? folds : calls) += 1;
  }

  void PlayRoundToItsEnd(int roundNo) {
    int turn = 0;
    while (true) {
      ASSERT_TRUE(app->RunUntil([&] { return Ended() || MyTurnSettled(); }, 6000));
      if (Ended()) return;
      ExpectTableMatchesReferee(true);
      if (roundNo == 13 && turn == 0) {
        // The own player lets the time run out: the referee folds him, and
        // the table shows it.
        ASSERT_TRUE(app->RunUntil([&] { return referee->Folded(MySeat()); }, 1000));
        ASSERT_TRUE(app->RunUntil(
            [&] { return Table()->SeatOf(MySeat())->GameData<Lieng::LiengSeat>().action == 4 && !Shown(LiengCardOnHand::kCallButton); },
            200));
        ++timeouts;
        ASSERT_TRUE(app->RunUntil([&] { return Ended(); }, 3000));
        return;
      }
      const Choice choice = roundNo % 5 == 2 ? Choice::Fold : (roundNo + turn) % 3 == 0 ? Choice::Raise : Choice::Call;
      PlayMyTurn(choice);
      if (HasFatalFailure()) return;
      ++turn;
      ASSERT_TRUE(app->RunUntil([&] { return Ended() || referee->Turn() != MySeat(); }, 3000));
    }
  }

  void CheckResult() {
    ASSERT_TRUE(referee->LastResult().has_value());
    EXPECT_EQ(GoldBalance(*referee->LastResult()), 0);
    // The client ranks the shown hands with the same rules library.
    ASSERT_TRUE(app->RunUntil([&] { return Table()->showdownWinner >= 0 || Table()->handInPlay == false; }, 500));
    ASSERT_TRUE(app->RunUntil([&] { return Table()->showdownWinner == referee->Winner(); }, 500))
        << "client " << Table()->showdownWinner << ", referee " << referee->Winner();
    const auto gold = app->hall->Gold("alice");
    ASSERT_TRUE(gold.has_value());
    ASSERT_TRUE(app->RunUntil(
        [&] {
          Table::PlayerView* me = Table()->SeatOf(MySeat());
          return me != nullptr && Table()->LocationOf(MySeat()) == Table::location::bottom && me->golUser() == *gold;
        },
        500))
        << "the own seat shows the hall's gold " << *gold;
  }

  // A second player on a bare connection: he keeps the table playing while
  // the own player is away, and lets his turns run out.
  void SeatBob() {
    ASSERT_TRUE(SeatRawPlayer(*app, bob, "bob", "bob123", kLieng, kRoom));
  }
  std::size_t BobGot(const std::string& cmd) { return ResponsesOf(*bob, cmd); }

  // Leaves during the hand (done at its end), then comes back while the
  // next one runs: the table is rebuilt from the room state.
  void LeaveAndComeBack() {
    SeatBob();
    if (HasFatalFailure()) return;
    API::Client::APIGamePlay::QuitGame(nullptr);
    ASSERT_TRUE(app->RunUntil([&] { return app->RequestsOf("lr") == 1; }, 100));
    // Still a player of this hand until it ends: fold at the own turn.
    while (!Ended()) {
      ASSERT_TRUE(app->RunUntil([&] { return Ended() || MyTurnSettled(); }, 6000));
      if (Ended()) break;
      PlayMyTurn(Choice::Fold);
      if (HasFatalFailure()) return;
      ASSERT_TRUE(app->RunUntil([&] { return Ended() || referee->Turn() != MySeat(); }, 3000));
    }
    ASSERT_TRUE(app->WaitForScreen("LobbyScene", 3000));
    ASSERT_TRUE(app->RunUntil([&] { return Playing(); }, 3000)) << "bob and the bots play on";
    ASSERT_TRUE(app->RunUntil([&] { return app->Find(std::to_string(kRoom)) != nullptr; }, 1500));
    ASSERT_TRUE(app->Press(std::to_string(kRoom)));
    ASSERT_TRUE(app->RunUntil([&] { return Table() != nullptr && Table()->handInPlay && Logic()->QueuedEventCount() == 0; }, 3000));
    ASSERT_TRUE(Playing()) << "bob's turn runs 12 s: the hand is still on";
    EXPECT_FALSE(Logic()->IsMainPlayerInGame()) << "a newcomer watches the running hand";
    EXPECT_EQ(Hand()->cardOnHand.size(), referee->Seats().size());
    // The bots may still act while the room state arrives; once the client
    // has caught up (at the latest on bob's long turn) it shows the referee's hand.
    auto agrees = [&] {
      if (!Playing() || Logic()->QueuedEventCount() != 0 || !Logic()->CurrentPlayer) return false;
      for (int seat : referee->Seats())
        if (ShownBet(seat) != referee->Bet(seat)) return false;
      return Hand()->TotalGoldText() == Util::Convert::ConvertShortcutMoney(referee->Pot()) &&
             Logic()->CurrentPlayer->position == *referee->Turn() &&
             Table()->countdown.Seat(app->engine.Time().time) == *referee->Turn();
    };
    EXPECT_TRUE(app->RunUntil(agrees, 1000)) << "the rebuilt table agrees with the referee";
    // Bob goes at the end of this hand; the own player plays the next.
    (*bob)->Send(Realtime::ExtensionRequest{"lr", {}, {}});
    ASSERT_TRUE(app->RunUntil([&] { return Ended(); }, 3000));
    ++rejoins;
  }

  int PaperAround(const Engine::Sdl::Pixmap& frame, Engine::Node& node, Engine::Vector2 local, int half) const {
    const Engine::Vector2 at = node.LocalToWorld(node.LocalRect().Center() + local);
    const float scale = static_cast<float>(frame.Height()) / app->engine.ScreenSize().y;
    int n = 0;
    for (int dy = -half; dy <= half; ++dy)
      for (int dx = -half; dx <= half; ++dx)
        n += Paper(frame.At(static_cast<int>(at.x * scale) + dx, frame.Height() - static_cast<int>(at.y * scale) + dy)) ? 1 : 0;
    return n;
  }
  // Paper pixels on the left half of each card the seat shows.
  std::vector<int> FacesOf(const Engine::Sdl::Pixmap& frame, Table::location lc) const {
    std::vector<int> out;
    if (const auto* record = Hand()->HandAt(lc))
      for (const auto& card : record->card)
        if (card) out.push_back(PaperAround(frame, card->GetNode(), {-18, 0}, 4));
    return out;
  }

  std::unique_ptr<E2eClient> app;
  LiengReferee* referee = nullptr;
  std::unique_ptr<Realtime::Testing::TestClient> bob;
  int raises = 0, calls = 0, folds = 0, rejoins = 0, timeouts = 0;
};

TEST_F(LiengE2eTest, TwentySeededRoundsWithRaisesCallsFoldsAndARejoinAgainstThreeBots) {
  Open(false);
  int played = 0;
  for (int roundNo = 0; played < 20 && roundNo < 40; ++roundNo) {
    SCOPED_TRACE("round " + std::to_string(roundNo));
    ASSERT_TRUE(app->RunUntil([&] { return Playing() && MySeat() >= 0; }, 6000));
    if (!InRound()) {
      ASSERT_TRUE(app->RunUntil([&] { return Ended(); }, 6000));
      continue;
    }
    if (roundNo == 7) {
      LeaveAndComeBack();
      if (HasFatalFailure()) return;
      continue;
    }
    PlayRoundToItsEnd(roundNo);
    if (HasFatalFailure()) return;
    CheckResult();
    if (HasFatalFailure()) return;
    ++played;
  }
  EXPECT_EQ(played, 20);
  EXPECT_EQ(rejoins, 1);
  EXPECT_EQ(timeouts, 1);
  EXPECT_GT(raises, 3);
  EXPECT_GT(folds, 3);
  EXPECT_GT(calls, 3);
  std::printf("Lieng end to end: %d rounds, %d raises, %d calls, %d folds\n", played, raises, calls, folds);
}

TEST_F(LiengE2eTest, ABettingRoundWithTheRaiseSliderAndTheShowdownDrawnOffScreen) {
  Open(true);
  ASSERT_TRUE(app->RunUntil([&] { return Playing() && MySeat() >= 0 && InRound(); }, 6000));
  ASSERT_TRUE(app->RunUntil([&] { return MyTurnSettled() && Shown(LiengCardOnHand::kRaiseButton); }, 6000));
  app->Frames(30);
  Engine::Node* slider = Hand()->canvasContains->canvasButtonGame->FindDeep(Lieng::SliderBetLieng::kNode);
  ASSERT_NE(slider, nullptr);
  const Engine::Sdl::Pixmap before = app->Capture();
  const Engine::Vector2 sliderAt = slider->LocalToWorld(slider->LocalRect().Center() + Engine::Vector2{0, -45});
  ASSERT_TRUE(PressButton(LiengCardOnHand::kRaiseButton));
  ASSERT_TRUE(app->RunUntil([&] { return Hand()->SliderShown(); }, 50));
  app->Frames(5);
  const Engine::Sdl::Pixmap betting = app->Capture();
  EXPECT_FALSE(app->WritePng("lieng_e2e_betting.png").empty());
  // The own three faces are drawn in paper; the others' hands are backs.
  for (int paper : FacesOf(betting, Table::location::bottom)) EXPECT_GT(paper, 40);
  for (const auto& record : Hand()->cardOnHand) {
    if (record.location == Table::location::bottom) continue;
    for (int paper : FacesOf(betting, record.location)) EXPECT_LT(paper, 20);
  }
  // The slider's panel now covers the table where its label shows the amount.
  const float scale = static_cast<float>(betting.Height()) / app->engine.ScreenSize().y;
  const int sx = static_cast<int>(sliderAt.x * scale), sy = betting.Height() - static_cast<int>(sliderAt.y * scale);
  EXPECT_NE(betting.At(sx, sy), before.At(sx, sy));
  EXPECT_GT(betting.At(sx, sy).r, 180) << "the slider's light panel";
  EXPECT_EQ(app->TextOf(Lieng::SliderBetLieng::kLabel), "200");
  EXPECT_TRUE(Hand()->TotalGoldShown());

  // Call through to the showdown.
  ASSERT_TRUE(PressButton(Lieng::SliderBetLieng::kHideButton));
  PlayRoundToItsEnd(1);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(app->RunUntil([&] { return Table()->showdownWinner == referee->Winner() && !Table()->handInPlay; }, 500));
  app->Frames(30);
  const Engine::Sdl::Pixmap result = app->Capture();
  EXPECT_FALSE(app->WritePng("lieng_e2e_result.png").empty());
  // Every hand still in at the end lies face up; the result names the winner.
  int shownHands = 0;
  for (int seat : referee->Seats()) {
    if (referee->Folded(seat)) continue;
    ++shownHands;
    for (int paper : FacesOf(result, Table()->LocationOf(seat))) EXPECT_GT(paper, 40) << "seat " << seat;
  }
  EXPECT_GT(shownHands, 0);
  EXPECT_NE(app->TextOf(LiengGameplayPlaymate::kResultNode).find("Thắng - "), std::string::npos)
      << app->TextOf(LiengGameplayPlaymate::kResultNode);
}

}  // namespace
}  // namespace Orvane::Testing
