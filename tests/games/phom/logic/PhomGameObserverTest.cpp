#include <gtest/gtest.h>

#include "games/phom/logic/PhomGameObserver.h"
#include "games/phom/logic/PhomLogicFixture.h"

namespace Orvane::Testing {
namespace {

using namespace Phom::Datagram;
using Phom::PhomGameObserver;

// A table-wide record the Phom hub has no event for (like the shared
// table's ready notices).
class ResponseUnknownRecord : public Core::Model::DataModel {
 public:
  ORVANE_MEMBERS(ResponseUnknownRecord, DataModel)
  ResponseUnknownRecord() = default;
};

// The hub listening for the fixture's logic, with a log of what it raised
// and at which game time.
class PhomHubTest : public PhomLogicTest {
 protected:
  bool RecordViews() const override { return false; }
  void SetUp() override {
    PhomLogicTest::SetUp();
    hub.delayTime = 0;
    hub.StartGame();
    subs.push_back(hub.onCountDown.Subscribe([this](const ResponseCountDown& r) { Note("turn " + std::to_string(r.position)); }));
    subs.push_back(hub.onThrowCard.Subscribe([this](const ResponseThrowCard&) { Note("discard"); }));
    subs.push_back(hub.onReStart.Subscribe([this](const ResponseRestartGamePhom&) { Note("restart"); }));
  }
  void TearDown() override {
    hub.EndGame();
    hub.delayTime = 0;
    subs.clear();
    PhomLogicTest::TearDown();
  }
  void Note(const std::string& what) {
    raised.push_back(what);
    times.push_back(step.Now());
  }
  static void Push(std::shared_ptr<Core::Model::DataModel> record) {
    Core::Model::ServerEventDispatcher::SetGameEvent("x", record);
  }
  static std::shared_ptr<ResponseCountDown> Turn(int seat) {
    return std::make_shared<ResponseCountDown>(seat, 10.0f, 0.0f, Phom::Models::PhomTurnType::THROW_CARD);
  }

  PhomGameObserver& hub = PhomGameObserver::Instance();
  FrameStepper step{engine};
  std::vector<std::string> raised;
  std::vector<double> times;
  std::vector<Engine::Subscription> subs;
};

TEST_F(PhomHubTest, RecordsReachTheirEventsOnePerTickInOrder) {
  for (int seat : {1, 2, 3}) {
    Push(Turn(seat));
    step.Frames(1);
  }
  // The first arrived before the first frame and is raised in it; the later
  // ones queue behind it.
  step.Frames(3);
  EXPECT_EQ(raised, (std::vector<std::string>{"turn 1", "turn 2", "turn 3"}));
  for (std::size_t i = 1; i < times.size(); ++i) EXPECT_GT(times[i], times[i - 1]) << "one per tick";
  EXPECT_FALSE(hub.Pacing()) << "the idle tick stopped the timer";
}

TEST_F(PhomHubTest, ALongerPeriodPacesTheBacklogAndRunsTheCallbackOnce) {
  hub.delayTime = 50;
  int callbacks = 0;
  hub.callBackPauseGame = [&] { ++callbacks; };
  const double start = step.Now();
  for (int seat : {0, 1, 2}) Push(Turn(seat));
  ASSERT_TRUE(step.Until([&] { return callbacks > 0; }, 120));
  ASSERT_EQ(raised.size(), 3u);
  EXPECT_GE(times[0] - start, 0.05 - 1e-9);
  for (std::size_t i = 1; i < times.size(); ++i) {
    EXPECT_GE(times[i] - times[i - 1], 0.05 - 1e-9);
    EXPECT_LT(times[i] - times[i - 1], 0.05 + 1.0 / 60 + 1e-9);
  }
  EXPECT_EQ(hub.delayTime, 0) << "an emptied queue falls back to one record per frame";
  step.Frames(10);
  EXPECT_EQ(callbacks, 1);
  // The next record starts a new timer at the then current period.
  Push(Turn(3));
  EXPECT_TRUE(hub.Pacing());
  step.Frames(1);
  EXPECT_EQ(raised.back(), "turn 3");
}

TEST_F(PhomHubTest, APeriodChangedWhileATimerRunsAppliesToTheNextOne) {
  Push(Turn(0));
  Push(Turn(1));
  hub.delayTime = 50;  // the running timer keeps ticking every frame
  step.Frames(2);
  EXPECT_EQ(raised.size(), 2u);
  step.Frames(1);
  EXPECT_FALSE(hub.Pacing());
  EXPECT_EQ(hub.delayTime, 0) << "reset by the timer that emptied the queue";
}

TEST_F(PhomHubTest, NullAndUnknownRecordsUseATickAndRaiseNothing) {
  Push(nullptr);
  Push(std::make_shared<ResponseUnknownRecord>());
  Push(std::make_shared<ResponseThrowCard>(CardList{&Card::HEARTS_K}, 0, 1));
  Push(std::make_shared<ResponseRevealTurn>());  // no subscriber: skipped
  step.Frames(2);
  EXPECT_TRUE(raised.empty());
  step.Frames(1);
  EXPECT_EQ(raised, std::vector<std::string>{"discard"});
  step.Frames(1);
  EXPECT_EQ(hub.Waiting(), 0u);
}

TEST_F(PhomHubTest, EndGameDropsTheBacklogAndTheCallbackButKeepsThePeriod) {
  hub.delayTime = 50;
  int callbacks = 0;
  hub.callBackPauseGame = [&] { ++callbacks; };
  for (int seat : {0, 1, 2}) Push(Turn(seat));
  hub.EndGame();
  EXPECT_EQ(hub.Waiting(), 0u);
  EXPECT_FALSE(hub.Pacing());
  EXPECT_FALSE(hub.Listening());
  step.Advance(0.5);
  EXPECT_TRUE(raised.empty());
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(hub.delayTime, 50);
}

TEST_F(PhomHubTest, TheLogicsEventsArePacedThroughTheHub) {
  // The logic's own view events, released by the base one per frame, reach
  // the hub's events in their order.
  SeatFour();
  Send<phompb::PB_Phom_DealCards>("1a", "cards: '" + CardText(TenCards()) + "' firstPosition: 0");
  Send<phompb::PB_Phom_ThrowCard>("1e", "throwCard: '" + CardText({&Card::HEARTS_K}) + "' throwPosition: 0 pickPosition: 1");
  ASSERT_TRUE(step.Until([&] { return raised.size() >= 4; }, 60));
  step.Frames(5);
  EXPECT_EQ(raised, (std::vector<std::string>{"restart", "turn 0", "discard", "turn 1"}));
}

}  // namespace
}  // namespace Orvane::Testing
