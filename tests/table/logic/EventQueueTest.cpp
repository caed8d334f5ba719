/*
 * Pins down how AbstractGameplay hands server events to the view. While listening is off, events
 * wait in a queue; switching it on delivers the first one inside the call, and a routine then
 * sends one more per frame. An event that finds the queue empty while listening is on goes
 * straight through. The tests observe this at ServerEventDispatcher::onGameEvent, a static signal,
 * so a subscription must be held for as long as events are to be seen.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "network/model/TableEvents.h"
#include "support/logging/LogCapture.h"
#include "network/model/UserInfo.h"
#include "table/logic/AbstractGameplay.h"

namespace Orvane::Core::Model {
namespace {

// The smallest game logic: the base's queue and nothing else.
class TestGameplay : public AbstractGameplay<DataPlayerController> {
 public:
  // Entering empties the queue and turns listening off, which gives the pacing test its starting
  // point.
  void EnterGameplay() override { ResetEventQueue(); }
  void ExitGameplay() override {}
  void ProcessEvents(const std::string&, const ISocketResponse&) override {}
  std::int32_t betAmount() const override { return 0; }
  void SetBetAmount(std::int32_t) override {}
  bool IsMainTurn() const override { return false; }
  void SetIsMainTurn(bool) override {}
  bool IsMainPlayerInGame() const override { return false; }
  void SetIsMainPlayerInGame(bool) override {}
  bool IsUncategoryCards(const CardList&) override { return false; }
  CardList GetSuggestCard(const CardList&, const CardList&, const CardList&) override { return {}; }
};

class EventQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    subscription_ = ServerEventDispatcher::onGameEvent.Subscribe(
        [this](const std::string& command, const std::shared_ptr<DataModel>&) { received.push_back(command); });
  }
  void Frame() { engine.Frame(1.0 / 60); }
  void Dispatch(const std::string& command) { logic.DispathToClient(command, std::make_shared<ResponseStartGame>()); }

  // Declared before the logic, so the logic is destroyed first, while the engine that runs its
  // delivery routine still exists.
  Engine::Engine engine;
  TestGameplay logic;
  std::vector<std::string> received;
  // Declared last, so it is destroyed before the list that its handler writes to.
  Engine::Subscription subscription_;
};

TEST_F(EventQueueTest, ListeningWithAnEmptyQueueDeliversInsideTheCall) {
  logic.SetIsClientListening(true);
  Dispatch("a");
  EXPECT_EQ(received, std::vector<std::string>{"a"});
  EXPECT_EQ(logic.QueuedEventCount(), 0u);
}

TEST_F(EventQueueTest, QueuedEventsLeaveOnePerFrameFromTheSwitch) {
  logic.EnterGameplay();
  Dispatch("a");
  Dispatch("b");
  Dispatch("c");
  Frame();
  EXPECT_TRUE(received.empty());

  logic.SetIsClientListening(true);
  EXPECT_EQ(received, std::vector<std::string>{"a"});
  Frame();
  EXPECT_EQ(received, (std::vector<std::string>{"a", "b"}));
  Frame();
  EXPECT_EQ(received, (std::vector<std::string>{"a", "b", "c"}));
  // Two spare frames show that the drained queue repeats nothing.
  Frame();
  Frame();
  EXPECT_EQ(received.size(), 3u);
}

TEST_F(EventQueueTest, ANewEventNeverOvertakesQueuedOnes) {
  Dispatch("a");
  Dispatch("b");
  logic.SetIsClientListening(true);
  Dispatch("c");  // "b" still waits
  // Listening was on when c came, yet it was not delivered in its own call: it joined the queue
  // behind b.
  EXPECT_EQ(received, std::vector<std::string>{"a"});
  Frame();
  Frame();
  EXPECT_EQ(received, (std::vector<std::string>{"a", "b", "c"}));
  // Once drained, events go straight through again.
  Frame();
  Dispatch("d");
  EXPECT_EQ(received.back(), "d");
}

TEST_F(EventQueueTest, WritingTrueAgainStartsNothing) {
  Dispatch("a");
  Dispatch("b");
  logic.SetIsClientListening(true);
  // The second call must neither deliver b at once nor start another delivery beside the first.
  logic.SetIsClientListening(true);
  EXPECT_EQ(received, std::vector<std::string>{"a"});
  Frame();
  EXPECT_EQ(received, (std::vector<std::string>{"a", "b"}));
}

TEST_F(EventQueueTest, SwitchingOffPausesWithoutLosingOrRepeating) {
  for (const char* c : {"a", "b", "c", "d"}) Dispatch(c);
  logic.SetIsClientListening(true);
  // Comes after a was sent by the switch, so b, c and d stay queued.
  logic.SetIsClientListening(false);
  Frame();
  Frame();
  EXPECT_EQ(received, std::vector<std::string>{"a"});
  EXPECT_EQ(logic.QueuedEventCount(), 3u);
  Dispatch("e");  // waits behind the others while delivery is off
  logic.SetIsClientListening(true);
  // b leaves in the switch and c, d and e need three frames; the other five would expose a repeat.
  for (int i = 0; i < 8; ++i) Frame();
  EXPECT_EQ(received, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

TEST_F(EventQueueTest, EnterGameplayEmptiesTheQueueAndSwitchesDeliveryOff) {
  Dispatch("stale");
  logic.EnterGameplay();
  EXPECT_EQ(logic.QueuedEventCount(), 0u);
  EXPECT_FALSE(logic.IsClientListening());
  Dispatch("fresh");
  logic.SetIsClientListening(true);
  EXPECT_EQ(received, std::vector<std::string>{"fresh"});
}

TEST_F(EventQueueTest, WithoutSubscribersEventsAreDroppedSilently) {
  // No observer is left. The events must still leave the queue, or a later subscriber would get
  // old ones.
  subscription_.Reset();
  Dispatch("a");
  Dispatch("b");
  logic.SetIsClientListening(true);
  Frame();
  EXPECT_EQ(logic.QueuedEventCount(), 0u);
  EXPECT_TRUE(received.empty());
}

TEST_F(EventQueueTest, AThrowingObserverIsLoggedAndDeliveryGoesOn) {
  Testing::LogCapture log;
  // A second observer beside the one from SetUp, which has to receive the bad event although this
  // one throws.
  Engine::Subscription thrower = ServerEventDispatcher::onGameEvent.Subscribe(
      [](const std::string& command, const std::shared_ptr<DataModel>&) {
        if (command == "bad") throw std::runtime_error("observer failed");
      });
  Dispatch("bad");
  Dispatch("good");
  logic.SetIsClientListening(true);
  // Delivery has to survive the failure during the switch to send the next event one frame later.
  Frame();
  EXPECT_EQ(received, (std::vector<std::string>{"bad", "good"}));
  EXPECT_GE(log.Count("view event bad"), 1);
}

// Switches listening on from inside a frame: from a component's Update or
// Start, or from a routine. The pacing is the same wherever it happens: the
// first queued event inside the switch, each further one a frame later.
class SwitchOn : public Engine::Component {
 public:
  explicit SwitchOn(Engine::Node* node) : Component(node) {}
  std::function<void()> onStart, onUpdate;

 protected:
  void Start() override {
    if (onStart) std::exchange(onStart, nullptr)();
  }
  void Update() override {
    // The member is emptied before its function runs, so the switch happens once although Update
    // is called frame after frame.
    if (onUpdate) std::exchange(onUpdate, nullptr)();
  }
};

Engine::Routine SwitchOnNextFrame(std::function<void()>* switchOn) {
  // Puts the switch into a resumed step of the routine, not into its first one.
  co_await Engine::Wait::NextFrame();
  (*switchOn)();
}

Engine::Routine SwitchOnAtOnce(std::function<void()>* switchOn) {
  (*switchOn)();
  // Makes the function a coroutine, since it waits for nothing.
  co_return;
}

struct SwitchPlace {
  const char* name;
  // Arranges, between frames, for `switchOn` to run during the next frame.
  void (*arrange)(Engine::Engine& engine, Engine::Node* host, std::function<void()>* switchOn);
};

// A delivery routine started in the middle of a frame could get its next step in that same frame
// and send two events. These places reach the switch at different points of a frame, so that such
// an extra delivery would show.
const SwitchPlace kSwitchPlaces[] = {
    {"Update", [](Engine::Engine&, Engine::Node* host,
                  std::function<void()>* on) { host->AddComponent<SwitchOn>()->onUpdate = *on; }},
    {"Start", [](Engine::Engine&, Engine::Node* host,
                 std::function<void()>* on) { host->AddComponent<SwitchOn>()->onStart = *on; }},
    {"a routine's later step", [](Engine::Engine&, Engine::Node* host,
                                  std::function<void()>* on) { Engine::StartRoutine(host, SwitchOnNextFrame(on)); }},
    {"a routine's first step, started in Update",
     [](Engine::Engine&, Engine::Node* host, std::function<void()>* on) {
       host->AddComponent<SwitchOn>()->onUpdate = [host, on] { Engine::StartRoutine(host, SwitchOnAtOnce(on)); };
     }},
    {"the main-thread queue",
     [](Engine::Engine& engine, Engine::Node*, std::function<void()>* on) {
       engine.SetMainThreadQueueStep([on, done = false](double) mutable {
         // The flag lives in the lambda and limits the switch to the first run of this step.
         if (!std::exchange(done, true)) (*on)();
       });
     }},
};

TEST(EventQueuePacingTest, SwitchedOnInsideAFrameTheQueueLeavesOnePerFrame) {
  for (const SwitchPlace& place : kSwitchPlaces) {
    SCOPED_TRACE(place.name);
    Engine::Engine frameEngine;  // its runner hosts the delivery routine
    std::vector<std::uint64_t> frames;
    Engine::Subscription frameOf = ServerEventDispatcher::onGameEvent.Subscribe(
        [&](const std::string&, const std::shared_ptr<DataModel>&) { frames.push_back(frameEngine.Time().frameCount); });
    TestGameplay table;
    table.EnterGameplay();
    for (const char* c : {"a", "b", "c"}) table.DispathToClient(c, std::make_shared<ResponseStartGame>());
    frameEngine.Frame(1.0 / 60);
    Engine::Node* host = frameEngine.CreateNode("table");

    std::size_t deliveredInsideTheSwitch = 0;
    std::function<void()> switchOn = [&] {
      table.SetIsClientListening(true);
      // Read straight after the call returns, so it counts what the switch itself delivered.
      deliveredInsideTheSwitch = frames.size();
    };
    place.arrange(frameEngine, host, &switchOn);
    // The switch runs in the next frame. With the count at 1 here, the three events must arrive in
    // frames 2, 3 and 4.
    const std::uint64_t switched = frameEngine.Time().frameCount + 1;
    for (int i = 0; i < 5; ++i) frameEngine.Frame(1.0 / 60);

    EXPECT_EQ(deliveredInsideTheSwitch, 1u);
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{switched, switched + 1, switched + 2}));
    EXPECT_EQ(table.QueuedEventCount(), 0u);
  }
}

TEST(EventQueueLifetimeTest, ALogicDestroyedWhileEventsWaitStopsItsDelivery) {
  Engine::Engine engine;
  std::vector<std::string> received;
  Engine::Subscription subscription = ServerEventDispatcher::onGameEvent.Subscribe(
      [&](const std::string& command, const std::shared_ptr<DataModel>&) { received.push_back(command); });
  {
    TestGameplay logic;
    for (const char* c : {"a", "b", "c"}) logic.DispathToClient(c, nullptr);
    // The first event goes out here; b and c are still queued when the scope ends and destroys the
    // logic.
    logic.SetIsClientListening(true);
  }
  engine.Frame(1.0 / 60);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(received, std::vector<std::string>{"a"});
  // The delivery routine has ended too, and is not merely silent.
  EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

}  // namespace
}  // namespace Orvane::Core::Model
