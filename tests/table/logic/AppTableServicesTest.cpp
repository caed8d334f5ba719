/*
 * Runs AppTableServices against the application's global state: the selected game, the user, the
 * installed game logic, the chat history and the chat dispatcher. Reads are compared with what the
 * test put into the globals, and calls meant for the screens are followed to a recording set of
 * screens. The globals outlive a test, so the fixture clears them afterwards.
 */
#include <gtest/gtest.h>

#include "core/app/AppGlobal.h"
#include "core/app/OrvaneMain.h"
#include "domain/gametype/GameType.h"
#include "engine/Engine.h"
#include "network/model/UserInfo.h"
#include "table/logic/AbstractGameplay.h"
#include "table/logic/AppTableServices.h"

namespace Orvane::Table {
namespace {

// A minimal logic that can be recognised by its stake of 500; its other answers are fixed.
class StakeLogic : public Core::Model::AbstractGameplay<Core::Model::DataPlayerController> {
 public:
  void EnterGameplay() override { ResetEventQueue(); }
  void ExitGameplay() override {}
  void ProcessEvents(const std::string&, const Core::Model::ISocketResponse&) override {}
  std::int32_t betAmount() const override { return 500; }
  void SetBetAmount(std::int32_t) override {}
  bool IsMainTurn() const override { return true; }
  void SetIsMainTurn(bool) override {}
  bool IsMainPlayerInGame() const override { return true; }
  void SetIsMainPlayerInGame(bool) override {}
  bool IsUncategoryCards(const Core::Model::CardList&) override { return false; }
  Core::Model::CardList GetSuggestCard(const Core::Model::CardList&, const Core::Model::CardList&,
                                       const Core::Model::CardList&) override {
    return {};
  }
};

class AppTableServicesTest : public ::testing::Test {
 protected:
  // Undoes what the tests install, so the next one again starts without a game, history, user or
  // logic.
  void TearDown() override {
    AppGlobal::Instance().SelectedGame = nullptr;
    AppGlobal::Instance().dataChatGamePlay.reset();
    AppGlobal::Instance().mUserInfo.reset();
    OrvaneMain::SetGameLogic(nullptr);
  }
  Engine::Engine engine;
  AppTableServices services;
};

TEST_F(AppTableServicesTest, ReadsTheSelectedGameTheUserAndTheInstalledLogic) {
  // With no game selected the name is empty, and the call does not fail.
  EXPECT_EQ(services.SelectedGameName(), "");
  AppGlobal::Instance().SelectedGame = &GameType::PHOM;
  EXPECT_EQ(services.SelectedGameName(), "phom");
  EXPECT_EQ(services.SelectedGameCode(), GameType::PHOM.getIntValue());
  EXPECT_EQ(services.GameNameOfCode(GameType::SAM.getIntValue()), "sam");
  // A code that finds no game gives an empty name as well.
  EXPECT_EQ(services.GameNameOfCode(10), "");
  auto user = std::make_shared<Core::Model::UserInfo>();
  AppGlobal::Instance().mUserInfo = user;
  EXPECT_EQ(services.MainUser(), user);
  EXPECT_EQ(services.FinishToRestartSeconds(), 10);  // no configuration yet

  EXPECT_EQ(services.GameLogic(), nullptr);
  auto logic = std::make_shared<StakeLogic>();
  OrvaneMain::SetGameLogic(logic);
  // The very object that was installed, not a copy, so the table and the application work on one
  // logic.
  ASSERT_EQ(services.GameLogic(), logic.get());
  EXPECT_EQ(services.GameLogic()->betAmount(), 500);
}

TEST_F(AppTableServicesTest, ChatHistoryAndChatLinesGoThroughTheApplication) {
  services.AddDataChat(std::make_shared<Core::Model::DataChat>("a", "b"));
  // The history has no value until a first entry is added, and clearing takes the value away again
  // instead of leaving an empty list.
  ASSERT_TRUE(AppGlobal::Instance().dataChatGamePlay.has_value());
  EXPECT_EQ(services.ChatHistory()->size(), 1u);
  services.ClearChatHistory();
  EXPECT_FALSE(AppGlobal::Instance().dataChatGamePlay.has_value());

  Engine::Node* owner = engine.CreateNode("Listener");
  int heard = 0;
  // The listener is tied to the owner node and is not removed by hand: destroying the node ends
  // it.
  services.AddChatMessageListener(owner, [&](const std::shared_ptr<Core::Model::DataChat>&) { ++heard; });
  // A line sent straight through the dispatcher and one sent through the services must reach the
  // listener once each.
  OrvaneMain::Dispatcher().SetChatMessage(std::make_shared<Core::Model::DataChat>("x", "y"));
  services.SetChatMessage(std::make_shared<Core::Model::DataChat>("x", "y"));
  EXPECT_EQ(heard, 2);
  owner->DestroyImmediate();
  services.SetChatMessage(std::make_shared<Core::Model::DataChat>("x", "y"));
  EXPECT_EQ(heard, 2);
}

// The screens' side of the table, recording each call.
class RecordingScreens final : public ITableScreens {
 public:
  void ShowInGameplay(std::function<void()> onClickQuit) override {
    calls.push_back("header");
    // Kept so that the test can see that the action itself arrived, and not just the call.
    quit = std::move(onClickQuit);
  }
  void ShowFooterMenuInGame() override { calls.push_back("footer"); }
  void ShowRoomInfo(const std::string& gameName, std::int32_t roomNumber, std::int32_t gold) override {
    calls.push_back("room " + gameName + " " + std::to_string(roomNumber) + " " + std::to_string(gold));
  }
  void ShowBanner1() override { calls.push_back("banner1"); }
  void HideBanner1() override { calls.push_back("-banner1"); }
  void ShowBanner2() override { calls.push_back("banner2"); }
  void HideBanner2() override { calls.push_back("-banner2"); }
  void ShowShortProfile(std::shared_ptr<Core::Model::DataPlayerController>, const Engine::Sprite*,
                        bool main) override {
    // The profile data and the sprite are ignored, which lets the test pass null for both.
    calls.push_back(main ? "own profile" : "profile");
  }
  void ShowAnnouncements(std::shared_ptr<Core::Model::DataAnnouncements>) override { calls.push_back("news"); }
  void ShowSetup() override { calls.push_back("setup"); }

  std::vector<std::string> calls;
  std::function<void()> quit;
};

TEST_F(AppTableServicesTest, TheScreensHooksReachTheInstalledScreensAndAreOnlyLoggedWithoutThem) {
  // The same ten calls run three times: with no screens, with screens installed and after they are
  // removed.
  auto drive = [this] {
    services.ShowInGameplay([] {});
    services.ShowFooterMenuInGame();
    services.ShowRoomInfo("tlmn", 12, 5000);
    services.ShowBanner1();
    services.HideBanner1();
    services.ShowBanner2();
    services.HideBanner2();
    services.ShowShortProfile(nullptr, nullptr, true);
    services.ShowAnnouncements(nullptr);
    services.ShowSetup();
  };
  drive();  // nobody installed: nothing happens, nothing fails

  // The test keeps its own reference, so the record can still be read after the services let go of
  // the screens.
  auto screens = std::make_shared<RecordingScreens>();
  AppTableServices::SetScreens(screens);
  drive();
  AppTableServices::SetScreens(nullptr);
  // Compares the order too: the calls must arrive in the sequence used by drive.
  EXPECT_EQ(screens->calls, (std::vector<std::string>{"header", "footer", "room tlmn 12 5000", "banner1", "-banner1",
                                                      "banner2", "-banner2", "own profile", "news", "setup"}));
  EXPECT_TRUE(static_cast<bool>(screens->quit)) << "the table's quit action is handed over";
  drive();
  EXPECT_EQ(screens->calls.size(), 10u) << "uninstalled screens hear nothing more";
}

}  // namespace
}  // namespace Orvane::Table
