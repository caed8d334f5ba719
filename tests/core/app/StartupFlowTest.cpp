// The whole client, headless, against the in-process test server: start-up
// with the meta answer, the three kinds of login, the pushed configuration,
// the lobby and a room join, and the road back after a lost connection.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "core/api/Facades.h"
#include "core/app/AppGlobal.h"
#include "core/app/AppSession.h"
#include "core/app/OrvaneMain.h"
#include "core/flow/SceneGeneric.h"
#include "core/flow/SceneHandler.h"
#include "core/flow/Scenes.h"
#include "core/shell/OrvaneApp.h"
#include "foundation/storage/CacheHandler.h"
#include "network/socket/SocketHandler.h"
#include "support/CoreTestSupport.h"

namespace Orvane::Testing {
namespace {

using API::Client::APIGeneric;
using API::Client::APILobby;
using API::Client::APILogin;
using API::Client::APIWorldGame;

// Each test owns a harness with its own server, so the requests it looks up are those of its own
// run.
class StartupFlowTest : public ::testing::Test {
 protected:
  // Start-up without a saved login ends on the login scene at 100 %.
  void StartToLogin() {
    app.Start();
    // The list is tested for being empty first, as back() on an empty vector is undefined.
    ASSERT_TRUE(app.RunUntil([&] { return !app.progress.empty() && app.progress.back().first == 1.0f; }));
    ASSERT_EQ(app.Scene(), EScene::LoginScene);
  }

  // A good login shows itself by the change of scene, so any call of the callback before that
  // counts as a refusal. Waiting for either one makes a refused login fail at once instead of
  // running into the time limit.
  void LogIn(const std::string& user, const std::string& password) {
    bool refused = false;
    APILogin::Login(user, password, [&](bool, const std::string&) { refused = true; });
    ASSERT_TRUE(app.RunUntil([&] { return app.Scene() == EScene::WorldGameScene || refused; }));
    ASSERT_FALSE(refused);
  }

  AppHarness app;
};

// Five steps, each worth a fifth: step 2 reports 0.4 and step 5 reports 1.0. The list is compared
// as a whole, so a repeated, missing or swapped step fails.
TEST_F(StartupFlowTest, FirstStartReportsEveryStepAndOpensTheLoginScene) {
  StartToLogin();
  std::vector<std::pair<float, std::string>> expected{{0.2f, "Loading"},
                                                      {0.4f, "Checking new version"},
                                                      {0.6f, "Loading config"},
                                                      {0.8f, "Loading from cache"},
                                                      {1.0f, "Done"}};
  EXPECT_EQ(app.progress, expected);
  // The application's own scene is already set at this point, but the engine loads its scene
  // later, so that needs a separate wait.
  EXPECT_TRUE(app.RunUntil([&] {
    return !app.engineScenesLoaded.empty() && app.engineScenesLoaded.back() == "LoginScene";
  }));
  EXPECT_FALSE(Core::OrvaneApp::Instance().changingScene);
}

// User and jar are there as soon as the scene opens. The game configuration is pushed by the
// server on its own and may come later, which is why only that one is waited for.
TEST_F(StartupFlowTest, UserNameLoginFillsTheGlobalStateAndTheConfiguration) {
  StartToLogin();
  LogIn("alice", "alice123");
  const auto& global = AppGlobal::Instance();
  ASSERT_NE(global.mUserInfo, nullptr);
  EXPECT_EQ(global.mUserInfo->id, 1001);
  EXPECT_EQ(global.mUserInfo->userName, "alice");
  EXPECT_EQ(global.mUserInfo->gold, 250000);
  ASSERT_NE(global.jar, nullptr);
  EXPECT_EQ(global.jar->jar, 1500000);
  ASSERT_TRUE(app.RunUntil([&] { return AppGlobal::Instance().gameConfig != nullptr; }));
  EXPECT_EQ(AppGlobal::Instance().gameConfig->tlmnConfig->giveUpSeconds, 20);
  EXPECT_FALSE(APILogin::SessionId().empty());

  // The login request as the server received it.
  auto login = app.LastRequest("login");
  ASSERT_TRUE(login.has_value());
  EXPECT_EQ(login->userName, "alice");
  // The user name travels in the request's own field, the password does not: it is found under key
  // "7" further down.
  EXPECT_EQ(login->password, "");
  EXPECT_EQ(login->zone, "1w");
  // The keys are compared with their order, so adding or moving a parameter in the login request
  // shows up here.
  EXPECT_EQ(login->params.Keys(), (std::vector<std::string>{"$", "1", "7", "3", "2", "4", "5", "9"}));
  // "$" tells the kinds of login apart: "1" here, "3" for the registration in the next test. The
  // fallbacks turn a missing key into a failed comparison.
  EXPECT_EQ(login->params.GetText("$").ValueOr(""), "1");
  EXPECT_EQ(login->params.GetText("7").ValueOr(""), "alice123");
  // The version text "10702" from the configuration, sent as a number.
  EXPECT_EQ(login->params.GetInt("3").ValueOr(0), 10702);
  EXPECT_EQ(login->params.GetText("2").ValueOr(""), "com.orvane.test");
  EXPECT_EQ(login->params.GetText("1").ValueOr(""), "pc");
}

// The three kinds of login differ in few keys: a social login sends its token under "6" in place
// of the password under "7", and a registration sends "7" plus the phone number under "8".
TEST_F(StartupFlowTest, SocialAndRegisterLoginsCarryTheirOwnKeys) {
  StartToLogin();
  bool refused = false;
  APILogin::LoginFacebook("7788", "token-abc", [&](bool, const std::string&) { refused = true; });
  ASSERT_TRUE(app.RunUntil([&] { return app.Scene() == EScene::WorldGameScene || refused; }));
  auto social = app.LastRequest("login");
  ASSERT_TRUE(social.has_value());
  EXPECT_EQ(social->userName, "7788");
  EXPECT_EQ(social->params.Keys(), (std::vector<std::string>{"$", "1", "6", "3", "2", "4", "5", "9"}));
  EXPECT_EQ(social->params.GetText("6").ValueOr(""), "token-abc");
  EXPECT_EQ(AppGlobal::Instance().mUserInfo->facebookId, "7788");

  // Logout: back to the login scene; then a registration.
  APIGeneric::LoginOut({});
  // Checked without running a frame: logging out changes the scene and drops the user within the
  // call itself.
  ASSERT_EQ(app.Scene(), EScene::LoginScene);
  EXPECT_EQ(AppGlobal::Instance().mUserInfo, nullptr);
  APILogin::QuickRegister("carol", "secret9", "0912345678", [&](bool, const std::string&) { refused = true; });
  ASSERT_TRUE(app.RunUntil([&] { return app.Scene() == EScene::WorldGameScene || refused; }));
  auto reg = app.LastRequest("login");
  EXPECT_EQ(reg->params.Keys(), (std::vector<std::string>{"$", "1", "7", "8", "3", "2", "4", "5", "9"}));
  EXPECT_EQ(reg->params.GetText("$").ValueOr(""), "3");
  EXPECT_EQ(reg->params.GetText("8").ValueOr(""), "0912345678");
  EXPECT_EQ(AppGlobal::Instance().mUserInfo->userName, "carol");
}

// The refusal reaches the user on two roads, the caller's callback and the shell's message dialog,
// and both must carry the server's own text.
TEST_F(StartupFlowTest, AWrongPasswordFailsTheLoginCallbackWithTheServersText) {
  StartToLogin();
  // Empty until the callback runs, so "not answered yet" and "answered with false" stay apart.
  std::optional<std::pair<bool, std::string>> answer;
  APILogin::Login("alice", "wrong", [&](bool status, const std::string& text) { answer.emplace(status, text); });
  ASSERT_TRUE(app.RunUntil([&] { return answer.has_value(); }));
  EXPECT_FALSE(answer->first);
  EXPECT_EQ(answer->second, TestServer::HallService::kWrongPassword);
  EXPECT_EQ(app.Scene(), EScene::LoginScene);
  // The shell shows the error 0.5 s later.
  app.Frames(30);
  // Last gives null when no such dialog was shown; stopping here avoids reading through it.
  ASSERT_NE(app.dialogs->Last("message"), nullptr);
  EXPECT_EQ(app.dialogs->Last("message")->content, TestServer::HallService::kWrongPassword);
}

// The steps build on each other: choosing a game opens the lobby, the lobby gives the list, and an
// entry of that list is what gets joined.
TEST_F(StartupFlowTest, LobbyListAndRoomJoinSetTheCurrentRoom) {
  StartToLogin();
  LogIn("alice", "alice123");
  std::optional<bool> played;
  APIWorldGame::PlayGame(GameType::PHOM, [&](bool status, const std::string&) { played = status; });
  ASSERT_TRUE(app.RunUntil([&] { return played.has_value(); }));
  EXPECT_TRUE(*played);
  EXPECT_EQ(app.Scene(), EScene::LobbyScene);
  auto select = app.LastRequest("sg");
  ASSERT_TRUE(select.has_value());
  EXPECT_EQ(select->params.GetByte("g").ValueOr(0), 1);

  // Filled by the callback but kept outside it, because the join further down needs one of its
  // entries.
  std::vector<std::shared_ptr<Core::Model::DataRoomInfo>> rooms;
  APILobby::GetAllRoom([&](bool, const std::string&, const auto& list) { rooms = list; });
  ASSERT_TRUE(app.RunUntil([&] { return !rooms.empty(); }));
  // Stops the test before entries 1 and 2 are read from a shorter list.
  ASSERT_EQ(rooms.size(), 6u);
  EXPECT_EQ(rooms[1]->roomId, 101);
  EXPECT_EQ(rooms[1]->betAmount, 500);
  EXPECT_EQ(rooms[1]->gameState, 1);

  std::optional<int> joined;
  // Status and code are folded into one number: 0 for a join that worked, otherwise the server's
  // code, which a failure then prints.
  APILobby::JoinRoom(*rooms[2], [&](bool status, const std::string&, int code) { joined = status ? 0 : code; });
  ASSERT_TRUE(app.RunUntil([&] { return joined.has_value(); }));
  EXPECT_EQ(*joined, 0);
  EXPECT_EQ(app.Scene(), EScene::GameplayScene);
  ASSERT_NE(OrvaneMain::Instance().RoomInfo(), nullptr);
  EXPECT_EQ(OrvaneMain::Instance().RoomInfo()->roomId, 102);
  // Compared by address: the selected game points at the shared PHOM object and is not a copy of
  // it.
  EXPECT_EQ(AppGlobal::Instance().SelectedGame, &GameType::PHOM);
  auto join = app.LastRequest("jr");
  EXPECT_EQ(join->params.Keys(), (std::vector<std::string>{"r", "t"}));

  // Room-scoped requests name the room.
  ASSERT_EQ(app.RequestsOf("pm"), 0u);
  APIGeneric::SendPublicMessage("hello");
  ASSERT_TRUE(app.RunUntil([&] { return app.RequestsOf("pm") == 1; }));
  // The call names no room; 102 is taken from the room joined above.
  EXPECT_EQ(app.LastRequest("pm")->roomId, 102);
}

// After a drop by the server, user, configuration and room are gone while the meta data stays.
TEST_F(StartupFlowTest, AnIdleDropGoesBackToTheLoginFlowKeepingOnlyTheMetaData) {
  StartToLogin();
  LogIn("alice", "alice123");
  const auto meta = AppGlobal::Instance().metadata;
  ASSERT_NE(meta, nullptr);
  app.server->DropAll("idle");
  ASSERT_TRUE(app.RunUntil([&] { return app.Scene() == EScene::LoginScene; }));
  EXPECT_EQ(AppGlobal::Instance().mUserInfo, nullptr);
  EXPECT_EQ(AppGlobal::Instance().gameConfig, nullptr);
  // The same object as before the drop, not an equal one fetched again.
  EXPECT_EQ(AppGlobal::Instance().metadata, meta);
  EXPECT_EQ(OrvaneMain::Instance().RoomInfo(), nullptr);

  // The reconnect offer, 0.5 s later; accepting it logs in again with the
  // saved login.
  app.Frames(30);
  ASSERT_NE(app.dialogs->Last("confirm"), nullptr);
  EXPECT_EQ(app.dialogs->Last("confirm")->content, Core::Flow::SceneGeneric::kLostConnectionText);
  app.dialogs->Press("confirm", true);
  // The test passes no name or password here, so reaching this scene depends on the saved login.
  ASSERT_TRUE(app.RunUntil([&] { return app.Scene() == EScene::WorldGameScene; }));
  EXPECT_EQ(AppGlobal::Instance().mUserInfo->userName, "alice");
}

// Connections are counted on both sides: the server tells how many are alive, the listener which
// events were delivered.
TEST_F(StartupFlowTest, TheSocketKeepsOneLiveConnectionAndADisconnectDeliversNothing) {
  StartToLogin();
  std::vector<std::string> types;
  auto& socket = Core::Network::Socket::SocketHandler::Instance();
  // The listener writes into a local list, so the token is kept to remove it before that list goes
  // away.
  auto token = socket.AddListener([&](const std::string& type, const auto&) { types.push_back(type); });
  // Two attempts queued before either ran: the second replaces the first
  // client, which is closed rather than left connected and undrained.
  socket.Connect();
  socket.Connect();
  ASSERT_TRUE(app.RunUntil([&] { return socket.IsConnected(); }));
  // The event comes from the network thread: waited for, not counted in
  // frames; then a few more frames for any second connection's event.
  ASSERT_TRUE(app.RunUntil([&] { return std::count(types.begin(), types.end(), "connection") > 0; }, 100));
  app.Frames(5);
  // The server notices the closed client in its own time, so the count is waited for.
  EXPECT_TRUE(app.server->WaitFor([&] { return app.server->LiveConnections() == 1; }));
  EXPECT_EQ(std::count(types.begin(), types.end(), "handshake"), 0);
  EXPECT_EQ(std::count(types.begin(), types.end(), "connection"), 1);

  socket.Disconnect();
  // First the server has to see the connection go, then ten frames give a late event the chance to
  // arrive. Without both, a count of zero would prove little.
  app.server->WaitFor([&] { return app.server->LiveConnections() == 0; });
  app.Frames(10);
  EXPECT_EQ(std::count(types.begin(), types.end(), "connectionLost"), 0);
  socket.RemoveListener(token);
}

// Two runs on the data folder "restart": the first logs in and saves, the second keeps the folder
// and has to get in with what it finds there.
TEST(StartupRestartTest, TheSavedLoginIsSealedAtRestAndLogsInAutomaticallyNextRun) {
  {
    AppHarness first(TestServer::HallService::LocalPlay(), "restart");
    first.Start();
    // The login scene is current before the loader is done, so the five reports are needed as
    // well.
    ASSERT_TRUE(first.RunUntil([&] { return first.Scene() == EScene::LoginScene && first.progress.size() == 5; }));
    APILogin::Login("alice", "alice123", {});
    ASSERT_TRUE(first.RunUntil([&] { return first.Scene() == EScene::WorldGameScene; }));
    // The pause triggers the save and the wait lets it finish; only then does the stored record
    // show what was written.
    Core::OrvaneApp::Instance().Setting()->OnApplicationPause(true);
    ASSERT_TRUE(Utils::CacheHandler::Instance().WaitForPendingWork(std::chrono::seconds(5)));
    auto stored = Utils::CacheHandler::Instance().GetObjectAs<AppSessionLogin>("SessionLogin");
    ASSERT_TRUE(stored.ok);
    ASSERT_TRUE(stored.value->Password.has_value());
    EXPECT_TRUE(stored.value->Password->starts_with("enc1:"));
    // The stored text must not contain the password, while the getter below opens it to the
    // original value.
    EXPECT_EQ(stored.value->Password->find("alice123"), std::string::npos);
    EXPECT_EQ(stored.value->GetPassword(), "alice123");
  }
  AppHarness second(TestServer::HallService::LocalPlay(), "restart", /*keepData=*/true);
  second.Start();
  ASSERT_TRUE(second.RunUntil([&] { return second.Scene() == EScene::WorldGameScene; }));
  ASSERT_FALSE(second.progress.empty());
  // With a saved login the last step reports this text in place of "Done".
  EXPECT_EQ(second.progress.back(), std::make_pair(1.0f, std::string("Logging to System")));
  EXPECT_EQ(AppGlobal::Instance().mUserInfo->userName, "alice");
  // The automatic login has to open the password, so this run is the one to check for it in the
  // log.
  EXPECT_FALSE(second.settings->Logged("alice123"));
}

}  // namespace
}  // namespace Orvane::Testing
