/*
 * Drives the table view through its life: opening, countdown and waiting dialogs, chat, receipts,
 * jackpots, quitting, pausing and leaving. A test opens the table, seats pooled players in it,
 * then calls the view's handlers directly or sends events through the queue and the observer.
 * After some game time it reads the view, the open dialogs, the stored preferences and the calls
 * kept by the fake services. Open has to come before Seat, which adds to the opened view's list.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/dialogs/StandardDialogs.h"
#include "core/shell/AppScenes.h"
#include "engine/Preferences.h"
#include "engine/controls/Image.h"
#include "engine/controls/Text.h"
#include "foundation/storage/EnginePreferences.h"
#include "support/output/TestOutput.h"
#include "table/dialogs/CountdownDialogs.h"
#include "table/dialogs/JarAndMenuDialogs.h"
#include "table/hand/CardOnHands.h"
#include "table/logic/AbstractGameplay.h"
#include "table/support/TableTestSupport.h"
#include "table/view/GameplayTable.h"
#include "table/view/GameplayView.h"
#include "table/view/PlayerView.h"

namespace Orvane::Testing {
namespace {

using Core::Model::DataModel;
using Table::GameplayView;
using Table::location;

// A game logic with the shared queue and a stake.
class QueueLogic : public Core::Model::AbstractGameplay<Core::Model::DataPlayerController> {
 public:
  // Starts with an empty queue; dispatching and delivery come from AbstractGameplay, and apart
  // from the stake the other overrides give fixed answers or do nothing.
  void EnterGameplay() override { ResetEventQueue(); }
  void ExitGameplay() override {}
  void ProcessEvents(const std::string&, const Core::Model::ISocketResponse&) override {}
  std::int32_t betAmount() const override { return bet; }
  void SetBetAmount(std::int32_t v) override { bet = v; }
  bool IsMainTurn() const override { return false; }
  void SetIsMainTurn(bool) override {}
  bool IsMainPlayerInGame() const override { return true; }
  void SetIsMainPlayerInGame(bool) override {}
  bool IsUncategoryCards(const Core::Model::CardList&) override { return false; }
  Core::Model::CardList GetSuggestCard(const Core::Model::CardList&, const Core::Model::CardList&,
                                       const Core::Model::CardList&) override {
    return {};
  }
  // Zero counts as no stake yet, which holds the room display back.
  std::int32_t bet = 0;
};

// A game's observer: it turns the delivered view events into the typed
// table-wide events the table view listens to.
struct TestObserver {
  Engine::Event<const Core::Model::ResponseChat&> onChatMessage;
  Engine::Event<const Core::Model::ResponseMCommand&> onMCommand;
  Engine::Event<const Core::Model::ResponseStartGame&> onStartGame;
  Engine::Event<const Core::Model::ResponseCancelGame&> onCancelGame;
  Engine::Event<const Core::Model::ResponseJarBurn&> onJarBurn;
  // The callback captures this, so the observer must stay at its address while subscribed; here it
  // is a member of the fixture.
  Engine::Subscription hub;

  void Listen() {
    hub = Core::Model::ServerEventDispatcher::onGameEvent.Subscribe(
        [this](const std::string&, const std::shared_ptr<DataModel>& data) {
          // Each type is tested on its own, and an event of some other type passes without effect.
          // Before Listen is called nothing is forwarded at all.
          if (auto* chat = dynamic_cast<Core::Model::ResponseChat*>(data.get())) onChatMessage.Invoke(*chat);
          if (auto* receipts = dynamic_cast<Core::Model::ResponseMCommand*>(data.get())) onMCommand.Invoke(*receipts);
          if (auto* start = dynamic_cast<Core::Model::ResponseStartGame*>(data.get())) onStartGame.Invoke(*start);
          if (auto* cancel = dynamic_cast<Core::Model::ResponseCancelGame*>(data.get())) onCancelGame.Invoke(*cancel);
          if (auto* jar = dynamic_cast<Core::Model::ResponseJarBurn*>(data.get())) onJarBurn.Invoke(*jar);
        });
  }
};

class GameplayViewTest : public TableTest {
 protected:
  void RegisterMoreTemplates(Engine::TemplateRegistry& templates) override { Table::RegisterTableTemplates(templates); }

  void SetUp() override {
    TableTest::SetUp();
    // A folder per test name keeps saved preferences apart; it is emptied first because an aborted
    // run skips the removal in TearDown.
    folder = ::Orvane::Testing::OutputDir() /
             ("prefs-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder);
    prefsStore = std::make_unique<Engine::Preferences>(folder);
    prefs = std::make_unique<EnginePreferences>(prefsStore.get());
    services.preferences = prefs.get();
    // The registries outlive a test, so entries left by earlier tests are cleared before these are
    // added.
    Table::TableObservers::Clear();
    Table::TableObservers::Register("test", [this] {
      // Hands out the addresses of the observer's events, so the observer must outlive the table
      // that uses them. It does: TableTest::TearDown destroys the engine before the fixture's
      // members go.
      return Table::TableEventSource{&observer.onChatMessage, &observer.onMCommand, &observer.onStartGame,
                                     &observer.onCancelGame, &observer.onJarBurn};
    });
    Table::TableControllers::Clear();
    // Runs when the view attaches its game controller; the time is noted so a test can check the
    // delay, and a plain Image serves as the attached component.
    Table::TableControllers::RegisterDefault([this](Engine::Node& handler, GameplayView&) {
      attachedAt = Now();
      return handler.AddComponent<Engine::Image>();
    });
    Table::HandScripts::Clear();
  }
  void TearDown() override {
    Table::TableObservers::Clear();
    Table::TableControllers::Clear();
    TableTest::TearDown();
    std::filesystem::remove_all(folder);
  }

  // The pointer is borrowed, as the node tree owns the view.
  GameplayView* Open() {
    view = Table::BuildGameplayTable(*Canvas());
    return view;
  }
  // A seat with a bound player in the view's list.
  Table::PlayerView* Seat(location lc, int id, const char* user, int position) {
    Engine::Node* node = Pool::PoolManager::Instance()->GetObjectFromPool("Player", true);
    node->SetParent(Canvas(), false);
    auto* seat = node->GetComponent<Table::PlayerView>();
    auto player = std::make_shared<Core::Model::DataPlayerController>();
    player->id = id;
    player->userName = user;
    // Differs from userName, so a test can tell which of the two was used.
    player->fullName = std::string("Full ") + user;
    player->position = position;
    player->gold = 1000;
    seat->SetDataPlayerController(player);
    view->listUser.emplace_back(lc, node);
    return seat;
  }
  template <class V>
  bool IsOpen() const {
    return V::Existing() != nullptr;
  }

  std::filesystem::path folder;
  std::unique_ptr<Engine::Preferences> prefsStore;
  std::unique_ptr<EnginePreferences> prefs;
  TestObserver observer;
  GameplayView* view = nullptr;
  // Negative until the controller factory has run.
  double attachedAt = -1;
};

TEST_F(GameplayViewTest, OpeningAttachesTheControllerAndShowsTheRoomOnce) {
  QueueLogic logic;
  services.gameLogic = &logic;
  const double start = Now();
  Open();
  EXPECT_EQ(services.Count("ShowInGameplay"), 1);
  EXPECT_EQ(services.Count("ShowFooterMenuInGame"), 1);
  Step();
  // One frame, about 0.017 s, is too short; the controller is due after about 0.1 s of game time.
  EXPECT_LT(attachedAt, 0);
  Advance(0.12);
  EXPECT_NEAR(attachedAt - start, 0.1, 0.03);
  EXPECT_EQ(services.Count("ShowBanner2"), 1);
  EXPECT_EQ(services.Count("CheckVersionAndMainT"), 1);
  EXPECT_EQ(view->cardOnHand->ScriptHandGame->Name(), "Hand By Game - tlmn");
  Advance(1.0);
  EXPECT_FLOAT_EQ(view->table->Alpha(), 1);

  // The room is shown once the room, the logic and a stake all exist.
  services.room = std::make_shared<Core::Model::DataRoomInfo>();
  services.room->gameType = services.gameCode;
  services.room->roomNumber = 12;
  Step(3);
  // rfind with position 0 is a prefix test: with the stake still 0, the newest call is not the
  // room display.
  EXPECT_TRUE(services.calls.back().rfind("ShowRoomInfo", 0) != 0);
  logic.bet = 500;
  Step(3);
  // Three frames pass with everything in place, and the single entry shows that the display is not
  // repeated per frame.
  EXPECT_EQ(services.Count("ShowRoomInfo tlmn 12 500"), 1);
}

TEST_F(GameplayViewTest, TheDiceTableKeepsItsOwnBackgroundAndNoBanner) {
  services.gameName = "oe";
  Open();
  Advance(1.5);
  // With the default game, alpha has reached 1 well before this much time has passed; here it
  // stays 0.
  EXPECT_FLOAT_EQ(view->table->Alpha(), 0);
  EXPECT_EQ(services.Count("ShowBanner2"), 0);
}

TEST_F(GameplayViewTest, AStartCancelledWithinTheDelayShowsNoCountdown) {
  Open();
  view->Instance_onStartGame({});
  Advance(0.1);
  view->Instance_onStartGame({});  // a second start re-arms the one timer
  Advance(0.1);
  view->Instance_onCancelGame({});
  // Had the second start left the first timer running, the cancel might have stopped just one of
  // them, and the countdown would open in this half second.
  Advance(0.5);
  EXPECT_FALSE(IsOpen<Service::DialogNewGameView>());
  view->Instance_onStartGame({});
  // A quarter second is past the delay, so the next cancel has an open dialog to close rather than
  // a timer to stop.
  Advance(0.25);
  EXPECT_TRUE(IsOpen<Service::DialogNewGameView>());
  view->Instance_onCancelGame({});
  Step();
  EXPECT_FALSE(IsOpen<Service::DialogNewGameView>());
}

TEST_F(GameplayViewTest, WaitingClosesTheCountdownAndOpensAfterTheDelay) {
  Open();
  view->Instance_onStartGame({});
  Advance(0.25);
  ASSERT_TRUE(IsOpen<Service::DialogNewGameView>());
  view->Instance_onStartGame({});  // pending again
  view->onWaitingView(true);
  Step();
  EXPECT_FALSE(IsOpen<Service::DialogNewGameView>());
  Advance(0.1);
  EXPECT_FALSE(IsOpen<Service::DialogWaitingView>());
  Advance(0.15);
  EXPECT_TRUE(IsOpen<Service::DialogWaitingView>());
  // About 0.27 s have passed since the last start, longer than the 0.25 s that opened the
  // countdown before, so the waiting call also dropped the pending start.
  EXPECT_FALSE(IsOpen<Service::DialogNewGameView>());
  view->onWaitingView(false);
  Step();
  EXPECT_FALSE(IsOpen<Service::DialogWaitingView>());
}

TEST_F(GameplayViewTest, QueuedViewEventsReachTheTableOnePerFrameOnceTheObserverListens) {
  Open();
  Advance(0.2);
  Table::PlayerView* seat = Seat(location::top, 7, "lan", 2);
  QueueLogic logic;
  logic.EnterGameplay();
  logic.DispathToClient("pm", std::make_shared<Core::Model::ResponseChat>(2, "chào"));
  logic.DispathToClient("pm", std::make_shared<Core::Model::ResponseChat>(2, "cả nhà"));
  logic.DispathToClient("pm", std::make_shared<Core::Model::ResponseChat>(5, "nobody sits there"));
  // The client is not listening yet, so the queue holds its events and the history has no value,
  // which is different from being empty.
  Step();
  EXPECT_FALSE(services.ChatHistory().has_value());

  // Listen comes first because turning listening on delivers the first event at once, before
  // another frame runs. The second follows in the next frame, and the third in the one after.
  observer.Listen();
  logic.SetIsClientListening(true);
  ASSERT_TRUE(services.ChatHistory().has_value());
  EXPECT_EQ(services.ChatHistory()->size(), 1u);
  Step();
  EXPECT_EQ(services.ChatHistory()->size(), 2u);
  Step();
  EXPECT_EQ(services.ChatHistory()->size(), 2u);  // a line from an empty seat is ignored
  const auto& line = *services.ChatHistory()->back();
  EXPECT_EQ(line.Content, "cả nhà");
  EXPECT_EQ(line.username, "Full lan");
  int bubbles = 0;
  for (const auto& child : seat->GetNode().Children()) bubbles += child->Name() == "Chat Content" ? 1 : 0;
  EXPECT_EQ(bubbles, 2);
}

TEST_F(GameplayViewTest, ChatLinesReachAnOpenChatDialog) {
  Open();
  Seat(location::left, 7, "lan", 1);
  std::vector<std::string> heard;
  Engine::Node* listener = Canvas()->AddChild("Listener");
  services.AddChatMessageListener(listener, [&](const std::shared_ptr<Core::Model::DataChat>& line) {
    heard.push_back(line->username.value_or("") + ": " + line->Content.value_or(""));
  });
  // The position in the message is turned into the seated player's full name before the line is
  // passed on.
  view->Instance_onChatMessage(Core::Model::ResponseChat(1, "icon2"));
  EXPECT_EQ(heard, std::vector<std::string>{"Full lan: icon2"});
}

TEST_F(GameplayViewTest, ReceiptsReachTheirSeatsInOrder) {
  Open();
  Table::PlayerView* seat = Seat(location::right, 7, "lan", 1);
  Core::Model::ResponseMCommand receipts;
  receipts.myReceipts.emplace();
  receipts.myReceipts->push_back(std::make_shared<Core::Model::DataReceipt>(7, 1500, 500));
  // No seat has id 99, so this receipt is skipped without disturbing the two around it.
  receipts.myReceipts->push_back(std::make_shared<Core::Model::DataReceipt>(99, 1, 1));
  receipts.myReceipts->push_back(std::make_shared<Core::Model::DataReceipt>(7, 1200, -300));
  view->Instance_onMCommand(receipts);
  // From 1000, the changes 500 and -300 lead to 1200, which is also the last receipt's balance.
  // The changes wait as text in arrival order; no frame has run yet.
  EXPECT_EQ(seat->golUser(), 1200);
  EXPECT_EQ(seat->MEvent, (std::deque<std::string>{"500", "-300"}));
}

TEST_F(GameplayViewTest, AJackpotIsShownForTheSeatOfThatExactName) {
  Open();
  Seat(location::top, 7, "Lan", 1);
  // The user name is matched with case, so lan does not find Lan, while the dialog below shows the
  // full name.
  view->Instance_onJarBurn(Core::Model::ResponseJarBurn("lan", 5000));
  Step();
  EXPECT_FALSE(IsOpen<Service::DialogJarBurnView>());
  view->Instance_onJarBurn(Core::Model::ResponseJarBurn("Lan", 1500000));
  Step();
  auto* jar = Service::DialogJarBurnView::Existing();
  ASSERT_NE(jar, nullptr);
  EXPECT_EQ(jar->data->name, "Full Lan");
  EXPECT_EQ(jar->data->gold, "1.5M");
  std::vector<std::string> sprites;
  for (const auto& child : jar->gNumber->Children()) sprites.push_back(child->GetComponent<Engine::Image>()->GetSprite()->name);
  EXPECT_EQ(sprites, (std::vector<std::string>{"cong1", "congcham", "cong5", "congM"}));
  // The dialog closes by itself after about three seconds; no call here asks for it.
  Advance(3.05);
  EXPECT_FALSE(IsOpen<Service::DialogJarBurnView>());
}

TEST_F(GameplayViewTest, TheQuitButtonTogglesTheWishToLeaveAndShowsTheAnswer) {
  Open();
  Advance(0.2);
  ASSERT_EQ(services.quitActions.size(), 1u);
  services.quitActions[0]();
  EXPECT_TRUE(view->willQuit);
  // The wish is saved as well, so a table opened later can take it up again.
  EXPECT_EQ(prefs->GetInt("UserQuit").value, 1);
  ASSERT_EQ(services.quitRequests.size(), 1u);
  ASSERT_TRUE(services.quitRequests[0]);
  services.quitRequests[0](false, "Đăng kí thoát bàn thành công.\nVui lòng đợi hết ván chơi.");
  Step();
  auto* message = Service::DialogMessageView::Existing();
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->labelTitle->GetText(), "Thông báo");

  // While leaving is registered, pausing sends nothing.
  engine->InjectApplicationPause(true);
  Step();
  EXPECT_EQ(services.quitRequests.size(), 1u);

  // The second press withdraws the wish and still sends a request.
  services.quitActions[0]();
  EXPECT_FALSE(view->willQuit);
  EXPECT_EQ(prefs->GetInt("UserQuit").value, 0);
  EXPECT_EQ(services.quitRequests.size(), 2u);
}

TEST_F(GameplayViewTest, PauseAndResumeEachSendTheQuitRequestWithoutAnswer) {
  Open();
  Advance(0.2);
  engine->InjectApplicationPause(true);
  Step();
  // PauseGame is 1 between a pause and its resume; finding it at 1 on opening means the resume
  // never came.
  EXPECT_FLOAT_EQ(prefs->GetFloat("PauseGame").value, 1);
  engine->InjectApplicationPause(false);
  Step();
  ASSERT_EQ(services.quitRequests.size(), 2u);
  EXPECT_FALSE(services.quitRequests[0]);
  EXPECT_FALSE(services.quitRequests[1]);
  EXPECT_FLOAT_EQ(prefs->GetFloat("PauseGame").value, 0);
}

TEST_F(GameplayViewTest, ATableOpenedAfterAnUnresumedPauseLeavesAndKeepsTheWishToLeave) {
  // Written before Open, because the view picks both values up as it starts.
  prefs->SetFloat("PauseGame", 1);
  prefs->SetInt("UserQuit", 1);
  Open();
  Advance(0.15);
  // Cleared once acted on, so the next table does not leave for the same pause.
  EXPECT_FLOAT_EQ(prefs->GetFloat("PauseGame").value, 0);
  ASSERT_EQ(services.quitRequests.size(), 1u);
  EXPECT_FALSE(services.quitRequests[0]);
  EXPECT_TRUE(view->willQuit);
}

TEST_F(GameplayViewTest, SeatQueriesAndResets) {
  Open();
  Table::PlayerView* main = Seat(location::main, 1, "me", 0);
  Table::PlayerView* top = Seat(location::top, 2, "sam", 2);
  Table::PlayerView* left = Seat(location::left, 3, "lan", 3);
  EXPECT_EQ(Table::GameplayView::ViewOf(*view->GetPlayerInGameWithPosition(2)), top);
  EXPECT_EQ(Table::GameplayView::ViewOf(*view->GetPlayerInGameWithID(3)), left);
  EXPECT_EQ(Table::GameplayView::ViewOf(*view->MainPlayer()), main);
  EXPECT_EQ(view->GetPlayerInGameWithPosition(9), nullptr);
  EXPECT_EQ(view->GetPlayerNotMain().size(), 2u);
  // Position 0 is the main player's, so the query for the others finds nothing.
  EXPECT_EQ(view->GetPlayerNotMainInGame(0), nullptr);
  EXPECT_TRUE(view->isMainPlayerInGame(0));
  EXPECT_FALSE(view->isMainPlayerInGame(2));

  for (auto* seat : {main, top, left}) seat->ShowActionPlayer(true, "bo_luot");
  // Marks the top seat, whose action label is spared when the others are hidden.
  view->playerAnnoumceSam = view->listUser[1];
  view->onHideAllGaveUpView();
  EXPECT_FALSE(main->_action->GetNode().ActiveSelf());
  EXPECT_TRUE(top->_action->GetNode().ActiveSelf());
  EXPECT_FALSE(left->_action->GetNode().ActiveSelf());

  Engine::Node* watcher = Canvas()->AddChild("Watcher");
  view->listUserView.emplace_back(location::none, watcher);
  top->UpdateNumberCard(3);
  view->ResetRoom();
  EXPECT_EQ(top->_numberCardHand, 13);
  EXPECT_TRUE(view->listUserView.empty());
  // The watcher's node is looked for after a frame has passed; the seated players stay in
  // listUser.
  Step();
  EXPECT_EQ(Canvas()->Find("Watcher"), nullptr);
  EXPECT_EQ(view->listUser.size(), 3u);
}

TEST_F(GameplayViewTest, AnchorsAddThePlaceOffsets) {
  Open();
  // Entries are found by name; the left seat has none here, and so falls back to the origin.
  view->DataPosition = Table::PositionScriptableObject{{
      {"Top player", 0, 0.5f, 1, 1},
      {"Right player", 0.5f, 0, 1, 1},
      {"Main player", -0.5f, -0.5f, 1, 1},
  }};
  Engine::Node* canvas = Canvas();
  EXPECT_EQ(view->GetPositionPlayer(location::top, canvas), Engine::Vector2(0, 180));
  // Relative to the seat at (0, 180), the first spot is 120 to the right, and the second also 40
  // lower.
  EXPECT_EQ(view->GetPositionCardRemaning1(location::top, canvas), Engine::Vector2(120, 180));
  EXPECT_EQ(view->GetPositionCardRemaning2(location::top, canvas), Engine::Vector2(120, 140));
  EXPECT_EQ(view->GetPositionCardRemaning1(location::right, canvas), Engine::Vector2(320, 140));
  EXPECT_EQ(view->GetPositionTakeCard(location::right, canvas), Engine::Vector2(220, 0));
  EXPECT_EQ(view->GetPositionCardRemaning2(location::main, canvas),
            view->GetPositionCardRemaning1(location::main, canvas));
  EXPECT_EQ(view->GetPositionPlayer(location::left, canvas), Engine::Vector2(0, 0));  // no entry
  for (location numbered : {location::top1, location::right2, location::none}) {
    EXPECT_EQ(view->GetPositionChat(numbered, canvas), Engine::Vector2(0, 0));
    EXPECT_EQ(view->GetPositionTakeCard(numbered, canvas), Engine::Vector2(0, 0));
  }
}

TEST_F(GameplayViewTest, LeavingTheTableDropsTheChatHistory) {
  Open();
  services.AddDataChat(std::make_shared<Core::Model::DataChat>("x", "y"));
  // Destroying the parent at once runs the view's clean-up inside the call, so no frame is needed
  // before the checks.
  view->GetNode().Parent()->DestroyImmediate();
  EXPECT_FALSE(services.ChatHistory().has_value());
  EXPECT_EQ(services.Count("HideBanner2"), 1);
}

TEST(GameplaySceneTest, TheFlowsGameplaySceneBuildsTheTable) {
  // No fixture here: the scene must bring its own pools and emoticon atlas, neither of which this
  // test sets up.
  Engine::Engine engine;
  RegisterHeadlessTableArt(engine.Atlases());
  Service::RegisterCoreUiTemplates(engine.Templates());
  Table::InstallGameplayScene(engine.Templates());
  Core::AppScenes::RegisterAll(engine);
  ASSERT_TRUE(engine.Scenes().LoadScene("GameplayScene"));
  Engine::Node* viewer = engine.Find(Table::GameplayView::kNodeName);
  ASSERT_NE(viewer, nullptr);
  EXPECT_NE(viewer->GetComponent<Table::GameplayView>(), nullptr);
  EXPECT_NE(Pool::PoolManager::Instance(), nullptr);
  EXPECT_NE(engine.Atlases().Get("emoticons"), nullptr);
  // The scene registrations are static and would otherwise carry over into the next test.
  Core::AppScenes::Clear();
}

}  // namespace
}  // namespace Orvane::Testing
