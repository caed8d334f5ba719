/*
 * Opens the three countdown dialogs through DialogService, lets simulated time pass and reads the
 * shown digits, the count and the moment of closing from the view. New game and ready step down
 * once per 0.75 s, finish once per second, and the zero stays up for a full step before the dialog
 * closes. Views are held through Engine::Ref where the test may outlive them, since a finished
 * dialog removes its own view.
 */
#include <gtest/gtest.h>

#include "table/dialogs/CountdownDialogs.h"
#include "table/dialogs/DialogFixture.h"

namespace Orvane::Testing {
namespace {

using Service::DialogFinish;
using Service::DialogFinishView;
using Service::DialogNewGame;
using Service::DialogNewGameView;
using Service::DialogReady;
using Service::DialogReadyView;

using CountdownTest = DialogTest;

// Ten seconds give eleven pictures, 10 down to 0, at 0.75 s apiece, so the dialog is gone after 11
// * 0.75 = 8.25 s.
TEST_F(CountdownTest, NewGameCountsTheServersSecondsInOneOrTwoDigits) {
  services.gameConfig = std::make_shared<Core::Model::DataGameConfig>();
  services.gameConfig->startGameCountdownSeconds = 10;
  const double start = Now();
  Service::DialogService::Show(std::make_shared<DialogNewGame>());
  DialogNewGameView* view = DialogNewGameView::Existing();
  ASSERT_NE(view, nullptr);
  std::vector<std::vector<std::string>> shown;
  shown.push_back(Digits(view->parentNumber.Get()));
  // Stays -1 if the dialog is still open at the ten second limit below, which makes the closing
  // check fail.
  double closed = -1;
  Engine::Ref<DialogNewGameView> alive(view);
  while (Now() - start < 10) {
    Step(1, 0.01);
    if (!alive) {
      closed = Now() - start;
      break;
    }
    auto digits = Digits(alive->parentNumber.Get());
    // Stores a picture when it changes, so the list holds one entry per number and not one per
    // frame.
    if (digits != shown.back()) shown.push_back(digits);
  }
  ASSERT_EQ(shown.size(), 11u);
  EXPECT_EQ(shown[0], (std::vector<std::string>{"1", "0"}));
  EXPECT_EQ(shown[1], std::vector<std::string>{"9"});
  EXPECT_EQ(shown[10], std::vector<std::string>{"0"});
  EXPECT_NEAR(closed, 8.25, 0.02);
}

TEST_F(CountdownTest, NewGameWithoutConfigurationShowsZeroAndCloses) {
  Service::DialogService::Show(std::make_shared<DialogNewGame>());
  Engine::Ref<DialogNewGameView> view(DialogNewGameView::Existing());
  ASSERT_TRUE(view);
  EXPECT_EQ(Digits(view->parentNumber.Get()), std::vector<std::string>{"0"});
  Advance(0.8);
  EXPECT_FALSE(view);
}

TEST_F(CountdownTest, ShowingNewGameAgainRestartsOneCount) {
  services.gameConfig = std::make_shared<Core::Model::DataGameConfig>();
  services.gameConfig->startGameCountdownSeconds = 5;
  Service::DialogService::Show(std::make_shared<DialogNewGame>());
  Advance(1.6);  // two steps: 3
  Service::DialogService::Show(std::make_shared<DialogNewGame>());
  DialogNewGameView* view = DialogNewGameView::Existing();
  EXPECT_FLOAT_EQ(view->timeCountDown, 5);
  // Just over one step of 0.75 s. If the first count were still running beside the new one, the
  // value would be 3.
  Advance(0.76);
  EXPECT_FLOAT_EQ(view->timeCountDown, 4);  // one step per tick, not two
}

// Seven pictures, 6 to 0, make 7 * 0.75 = 5.25 s.
TEST_F(CountdownTest, ReadyCountsSixToZero) {
  const double start = Now();
  Service::DialogService::Show(std::make_shared<DialogReady>());
  Engine::Ref<DialogReadyView> view(DialogReadyView::Existing());
  ASSERT_TRUE(view);
  EXPECT_EQ(view->number->GetSprite()->name, "6");
  Advance(0.76);
  EXPECT_EQ(view->number->GetSprite()->name, "5");
  while (view && Now() - start < 7) Step(1, 0.01);
  EXPECT_NEAR(Now() - start, 5.25, 0.02);
}

// A step is a whole second here: six pictures from 5 to 0 give 6.0 s.
TEST_F(CountdownTest, FinishCountsTheRestartSecondsAtItsPlace) {
  services.finishToRestartSeconds = 5;
  const double start = Now();
  Service::DialogService::Show(std::make_shared<DialogFinish>(Engine::Vector3{100, -50, 0}));
  Engine::Ref<DialogFinishView> view(DialogFinishView::Existing());
  ASSERT_TRUE(view);
  EXPECT_EQ(view->bg->LocalPosition(), Engine::Vector3(100, -50, 0));
  EXPECT_EQ(view->unit->GetSprite()->name, "5");
  Advance(1.01);
  EXPECT_EQ(view->unit->GetSprite()->name, "4");
  while (view && Now() - start < 8) Step(1, 0.01);
  EXPECT_NEAR(Now() - start, 6.0, 0.02);
}

TEST_F(CountdownTest, FinishWithNothingToCountStaysUntilClosed) {
  services.finishToRestartSeconds = 0;
  Service::DialogService::Show(std::make_shared<DialogFinish>());
  Engine::Ref<DialogFinishView> view(DialogFinishView::Existing());
  Advance(3);
  ASSERT_TRUE(view);
  // Three seconds have passed and the count stands at -1, so it does not keep stepping down while
  // the dialog waits.
  EXPECT_FLOAT_EQ(view->timeCountDown, -1);
  DialogFinish::DestroyUI();
  Step();
  EXPECT_FALSE(view);
}

TEST_F(CountdownTest, DestroyUIWithoutAnOpenDialogChangesNothing) {
  DialogNewGame::DestroyUI();
  DialogReady::DestroyUI();
  Step();
  EXPECT_EQ(DialogNewGameView::Existing(), nullptr);
  EXPECT_EQ(DialogReadyView::Existing(), nullptr);
}

}  // namespace
}  // namespace Orvane::Testing
