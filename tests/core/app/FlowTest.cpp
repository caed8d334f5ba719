// The scene flow, the common server events, the scene handlers, the request
// builders and the facades, over a socket that records requests and takes
// scripted events.

#include <gtest/gtest.h>

#include "core/api/Facades.h"
#include "core/app/AppGlobal.h"
#include "core/app/GameModules.h"
#include "core/app/GameUtil.h"
#include "core/app/OrvaneMain.h"
#include "core/app/UserHandler.h"
#include "core/events/DataHandlers.h"
#include "core/flow/SceneGeneric.h"
#include "core/flow/SceneHandler.h"
#include "core/flow/Scenes.h"
#include "core/shell/AppScenes.h"
#include "foundation/engine/EngineMainThread.h"
#include "game/common.pb.h"
#include "game/freecoin.pb.h"
#include "game/ingame/common.pb.h"
#include "game/lucky.pb.h"
#include "game/message.pb.h"
#include "game/web.pb.h"
#include "game/zone.pb.h"
#include "network/model/TableEvents.h"
#include "network/payload/PayloadUtility.h"
#include "network/socket/RequestPool.h"
#include "network/socket/SocketHandler.h"
#include "network/socket/SocketLog.h"
#include "support/CoreTestSupport.h"
#include "support/protocol/ProtoFixtures.h"

namespace Orvane::Testing {
namespace {

using namespace Core;
using namespace Core::Flow;
using Network::Socket::RequestPool;
using Network::Socket::ServerRequest;
using Realtime::KvObject;
using Realtime::KvType;
namespace Zone = ::game::message::protobuf::zone;
namespace InGame = ::v2::game::message::protobuf::ingame::common;

// Wraps a message written in protobuf text form as the bytes of one payload entry. The key varies
// with the command: mostly "m", but "c" for room lists and "e" for a transfer's error.
template <class T>
KvObject Payload(const std::string& key, std::string_view text) {
  KvObject payload;
  payload.PutByteArray(key, FullSenderBytes(FromText<T>(text)));
  return payload;
}

// The jar is fixed at 77, which the login test reads back to show that the jar arrives with the
// login reply.
KvObject AuthPayload(int id, const std::string& name, std::int64_t gold) {
  Zone::PB_Auth_Response auth;
  auth.set_userid(id);
  auth.set_username(name);
  auth.set_gold(gold);
  auth.set_jar(77);
  auth.set_sessionid("sess");
  KvObject payload;
  payload.PutByteArray("m", BytesOf(auth));
  return payload;
}

// Stands in for a game's logic and writes down each call in order. "event" marks a raw server
// event and "view" a model made from one, so a test can read from one list which came first.
class FakeGameplay final : public IGameplay {
 public:
  void EnterGameplay() override { log.push_back("enter"); }
  void ExitGameplay() override { log.push_back("exit"); }
  void ProcessEvents(const std::string&, const Network::Socket::ISocketResponse& response) override {
    // An event is named by its command; one whose parameters carry no command falls back to its
    // type.
    log.push_back("event " + Utils::Utility::CommandOf(response.Params()).value_or(response.Type()));
  }
  void DispathToClient(const std::string& command, std::shared_ptr<Model::DataModel> data) override {
    log.push_back("view " + command);
    // Only "view" calls add a model, so indexes here count those entries and not the whole log.
    views.push_back(std::move(data));
  }
  bool IsMainPlayerInGame() const override { return false; }

  std::vector<std::string> log;
  std::vector<std::shared_ptr<Model::DataModel>> views;
};

// The flow lives in process-wide singletons, so each test starts and ends with a reset; without
// it, a room, a user or a pending callback would leak into the next test.
class FlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetApplicationState();
    Utils::Threading::InstallEngineMainThread(engine);
    OrvaneMain::InstallSetting(settings);
    Network::Socket::SocketHandler::Instance().Init(socket);
    // Called only so that the scene handler exists before a test delivers its first event.
    SceneHandler::Instance();
    AppServices::SetDialogs(dialogs);
  }
  // The state is reset while the engine's main thread is still installed. That thread is then
  // taken away too, because the engine is a member and dies with the fixture.
  void TearDown() override {
    ResetApplicationState();
    Utils::Threading::ResetEngineMainThread();
  }

  void GoTo(EScene scene) { SceneHandler::Instance().Scene_GoTo(scene, ""); }
  // Null when nothing was sent or when the last request is of another kind, such as a login. The
  // pointer leads into the recorded list, so read it before the next request is sent.
  const Realtime::ExtensionRequest* LastExtension() const {
    return socket->requests.empty() ? nullptr : std::get_if<Realtime::ExtensionRequest>(&socket->requests.back());
  }

  Engine::Engine engine;
  std::shared_ptr<RecordingSettings> settings = std::make_shared<RecordingSettings>();
  std::shared_ptr<RecordingSocket> socket = std::make_shared<RecordingSocket>();
  std::shared_ptr<RecordingDialogs> dialogs = std::make_shared<RecordingDialogs>();
};

// ---- scene flow -------------------------------------------------------------------

TEST_F(FlowTest, SceneChangesRunTheProtocolAndThePreChangeListenersOnce) {
  // Both listeners write to one list, so the comparison checks their order against each other as
  // well as their number.
  std::vector<std::string> seen;
  OrvaneMain::Dispatcher().onPreChangeScene.Add([&](EScene, EScene to) { seen.push_back("pre " + EngineSceneName(to)); });
  OrvaneMain::Dispatcher().onChangeScene.Add([&](EScene from, EScene to) {
    seen.push_back("change " + EngineSceneName(from) + ">" + EngineSceneName(to));
  });
  GoTo(EScene::WorldGameScene);
  GoTo(EScene::LobbyScene);
  EXPECT_EQ(seen, (std::vector<std::string>{"pre WorldGameScene"}));  // one-shot
  engine.Frame(0.02);  // the change events come a main-thread turn later
  // Both report the scene left by the later change as the one left.
  EXPECT_EQ(seen, (std::vector<std::string>{"pre WorldGameScene", "change WorldGameScene>WorldGameScene",
                                            "change WorldGameScene>LobbyScene"}));
  EXPECT_EQ(SceneHandler::Instance().Registry().size(), 4u);

  // None of the four registered handlers serves this scene, so the request is logged and the flow
  // stays in the lobby.
  GoTo(EScene::RegisterScene);
  EXPECT_TRUE(settings->Logged("Did not find scene fit :2"));
  EXPECT_EQ(SceneHandler::Instance().Current()->SceneType(), EScene::LobbyScene);
}

// One event passes through three receivers: the scene, which hands it to the table's logic, the
// common handler, and the mini game. The two fakes show the outer steps; the stored configuration
// shows the middle one.
TEST_F(FlowTest, EventsReachTheSceneThenTheCommonHandlerThenTheMiniGame) {
  auto table = std::make_shared<FakeGameplay>();
  auto mini = std::make_shared<FakeGameplay>();
  OrvaneMain::SetGameLogic(table);
  OrvaneMain::SetMiniGameLogic(mini);
  GoTo(EScene::GameplayScene);
  EXPECT_EQ(table->log, (std::vector<std::string>{"enter"}));
  // An empty payload is enough here: the configuration is then stored with its defaults.
  socket->DeliverExtension("cfg", {});
  EXPECT_EQ(table->log.back(), "event cfg");
  EXPECT_NE(AppGlobal::Instance().gameConfig, nullptr);  // the common handler stored it
  EXPECT_EQ(mini->log, (std::vector<std::string>{"event cfg"}));
  socket->Deliver("connection", KvObject().PutBool("success", false));
  EXPECT_EQ(mini->log.size(), 1u);  // only extension responses reach the mini game
  // Leaving the table scene is what ends the game logic's turn; no event is needed for it.
  GoTo(EScene::LobbyScene);
  EXPECT_EQ(table->log.back(), "exit");
}

// ---- common events --------------------------------------------------------------------

TEST_F(FlowTest, AnErrorFailsEveryPendingCallbackAndShowsItsText) {
  // Four requests wait in slots of three scene handlers at the same time. The server's error names
  // no request, so it fails all of them, in the order compared below.
  std::vector<std::string> failed;
  auto plain = [&](const char* who) {
    return [&failed, who](bool status, const std::string& text) {
      failed.push_back(std::string(who) + (status ? " ok " : " fail ") + text);
    };
  };
  // The lobby's callbacks take the error code as a third argument, so they need a helper of their
  // own.
  auto coded = [&](const char* who) {
    return [&failed, who](bool status, const std::string& text, int code) {
      failed.push_back(std::string(who) + (status ? " ok " : " fail ") + text + " " + std::to_string(code));
    };
  };
  SceneGeneric::Instance().GetGiftCode("G1", plain("gift"));
  SceneLogin::Instance().onLoginCallback = plain("login");
  SceneLobby::Instance().JoinRoom(Model::DataRoomInfo(), coded("join"), {});
  SceneLobby::Instance().QuickJoinRoom(coded("quick"));
  socket->DeliverExtension("er", Payload<Zone::PB_Error>("m", "errorMessage: 'Hết tiền' errorCode: 9"));
  // The code 9 shows up only in the two lobby answers, since the gift and login callbacks have no
  // place for it.
  EXPECT_EQ(failed, (std::vector<std::string>{"gift fail Hết tiền", "login fail Hết tiền", "join fail Hết tiền 9",
                                              "quick fail Hết tiền 9"}));
  // Each slot was emptied: a second error calls nothing.
  socket->DeliverExtension("er", {});
  EXPECT_EQ(failed.size(), 4u);
}

// The admin message and the gift code wait in the same slot. The later request replaces the
// earlier one, so the next "am" answers the gift alone and the first callback is never run.
TEST_F(FlowTest, AGiftCodeTakesOverTheAdminSlotAndARoomJoinEmptiesIt) {
  std::vector<std::string> answers;
  SceneGeneric::Instance().GetMessageAdmin([&](bool, const std::string& t) { answers.push_back("lobby " + t); });
  SceneGeneric::Instance().GetGiftCode("G", [&](bool, const std::string& t) { answers.push_back("gift " + t); });
  socket->DeliverExtension("am", Payload<Zone::PB_Error>("m", "errorMessage: 'Tặng 500'"));
  EXPECT_EQ(answers, (std::vector<std::string>{"gift Tặng 500"}));

  // This callback is put in the slot, then the room join clears it. The "am" that follows finds
  // nobody waiting, and the count stays at one.
  SceneGeneric::Instance().GetMessageAdmin([&](bool, const std::string&) { answers.push_back("never"); });
  socket->DeliverExtension("rj", Payload<InGame::PB_RoomJoin>("m", "roomId: 5 roomNumber: 2 gameType: 10"));
  socket->DeliverExtension("am", Payload<Zone::PB_Error>("m", "errorMessage: 'x'"));
  EXPECT_EQ(answers.size(), 1u);
  ASSERT_NE(OrvaneMain::Instance().RoomInfo(), nullptr);
  EXPECT_EQ(OrvaneMain::Instance().RoomInfo()->roomId, 5);
  EXPECT_EQ(AppGlobal::Instance().SelectedGame, nullptr);  // no game has code 10
  EXPECT_EQ(SceneHandler::Instance().Current()->SceneType(), EScene::GameplayScene);
}

// A quick join has no success call of its own: moving to the table is the answer. The waiting
// callback has to be dropped at that moment, or the first refused move at the table would be
// reported as a failed join.
TEST_F(FlowTest, AQuickJoinIsAnsweredByTheTableAndALaterErrorThereFailsNothingOfIt) {
  std::vector<std::string> answers;
  SceneLobby::Instance().QuickJoinRoom(
      [&](bool status, const std::string& text, int) { answers.push_back(std::string(status ? "ok " : "fail ") + text); });
  socket->DeliverExtension("rj", Payload<InGame::PB_RoomJoin>("m", "roomId: 5 roomNumber: 2 gameType: 10"));
  EXPECT_EQ(SceneHandler::Instance().Current()->SceneType(), EScene::GameplayScene);
  // A refused move at the table: its error is the table's, not the lobby's.
  socket->DeliverExtension("er", Payload<Zone::PB_Error>("m", "errorMessage: 'Bài không hợp lệ'"));
  EXPECT_TRUE(answers.empty());
  // False means that nothing was left waiting to be failed.
  EXPECT_FALSE(SceneGeneric::Instance().FailPendingRequests()) << "a resumed link would report a lost request";
}

// The bytes are parsed before anything is changed, so a reply that cannot be read leaves the
// callback uncalled, the room unset and the scene as it was.
TEST_F(FlowTest, AnUnreadableRoomJoinIsDroppedWithoutMovingTheFlow) {
  bool answered = false;
  SceneLobby::Instance().JoinRoom(Model::DataRoomInfo(), [&](bool, const std::string&, int) { answered = true; }, {});
  KvObject broken;
  broken.PutByteArray("m", {0x08});  // a varint cut short
  socket->DeliverExtension("rj", broken);
  EXPECT_FALSE(answered);
  EXPECT_EQ(OrvaneMain::Instance().RoomInfo(), nullptr);
  EXPECT_EQ(SceneHandler::Instance().Current()->SceneType(), EScene::LoginScene);
}

// The user id decides between merging and replacing. With the same id the existing object is
// updated in place, so pointers held elsewhere stay current; with another id a new object takes
// its place.
TEST_F(FlowTest, TheLoginReplyMergesTheSameUserAndReplacesAnotherOne) {
  bool called = false;
  // A successful login does not call this callback; the change to the world scene is the sign of
  // success.
  SceneLogin::Instance().onLoginCallback = [&](bool, const std::string&) { called = true; };
  socket->DeliverExtension("auth", AuthPayload(1, "ann", 100));
  EXPECT_FALSE(called);
  EXPECT_EQ(SceneHandler::Instance().Current()->SceneType(), EScene::WorldGameScene);
  auto user = UserHandler::Self();
  ASSERT_NE(user, nullptr);
  // The login reply in this test does not set this number, so its survival below proves that the
  // reconnect kept the object and its other fields.
  user->numberWinGames = 12;
  EXPECT_EQ(JarHandler::Self()->jar, 77);

  socket->DeliverExtension("auth", AuthPayload(1, "ann", 300));  // a reconnect
  EXPECT_EQ(UserHandler::Self(), user);
  EXPECT_EQ(user->gold, 300);
  EXPECT_EQ(user->numberWinGames, 12);

  // Another account without a reset between (the offline watch disconnects
  // without one): it becomes the own user, and its receipts apply.
  socket->DeliverExtension("auth", AuthPayload(2, "ben", 500));
  ASSERT_NE(UserHandler::Self(), user);
  EXPECT_EQ(UserHandler::Self()->userName, "ben");
  // Two receipts arrive and only the one for user 2 counts. Its gold, 3000000000, is above the
  // 32-bit limit of 2147483647, so a narrower type on the way would spoil the value.
  socket->DeliverExtension("$", Payload<::game::message::protobuf::common::PBReceiptList>(
                                    "m", "receipts { userId: 1 gold: 9 } receipts { userId: 2 gold: 3000000000 }"));
  EXPECT_EQ(UserHandler::GetGoldSelf(), 3000000000);
}

TEST_F(FlowTest, ReceiptsWithoutAnOwnUserAndMailboxEditsWithoutAMailbox) {
  // With nobody logged in, a receipt for id 0 must not bring an own user into being.
  socket->DeliverExtension("$", Payload<::game::message::protobuf::common::PBReceiptList>("m", "receipts { userId: 0 gold: 5 }"));
  EXPECT_EQ(UserHandler::Self(), nullptr);

  int answered = 0;
  // The status is added as a number, so the counter goes up only for successful answers. Both
  // edits have to succeed although no mailbox has been loaded.
  SceneGeneric::Instance().DeleteMessage(3, [&](bool status, const std::string&) { answered += status; });
  SceneGeneric::Instance().ReadMessage(3, [&](bool status, const std::string&) { answered += status; });
  socket->DeliverExtension("me", KvObject().PutInt("i", 3));
  socket->DeliverExtension("mn", KvObject().PutInt("i", 3));
  EXPECT_EQ(answered, 2);
  EXPECT_TRUE(InboxHandler::Self()->inbox->empty());

  namespace Mail = ::game::message::protobuf::message;
  // Message 4 is then read and message 3 deleted, still unread. One message is left and it has
  // been read, so the inbox no longer counts as new.
  socket->DeliverExtension("mw", Payload<Mail::PB_Messages>("m", "messages { id: 3 createDate: 5 } messages { id: 4 createDate: 9 }"));
  EXPECT_TRUE(InboxHandler::IsNewInbox());
  socket->DeliverExtension("mn", KvObject().PutInt("i", 4));
  socket->DeliverExtension("me", KvObject().PutInt("i", 3));
  ASSERT_EQ(InboxHandler::Self()->inbox->size(), 1u);
  EXPECT_FALSE(InboxHandler::IsNewInbox());
}

TEST_F(FlowTest, TransferExchangeTopupAndJackpotAnswers) {
  std::vector<std::string> answers;
  auto record = [&](bool status, const std::string& text) { answers.push_back((status ? "ok " : "fail ") + text); };
  SceneGeneric::Instance().TransferGold(10, "bob", "gift", record);
  // This reply carries an error and a receiver's name together. The name decides: the transfer
  // counts as done and "bob" is handed on. The second reply has only the error and fails.
  KvObject both = Payload<Zone::PB_Error>("e", "errorMessage: 'no'");
  both.PutText("n", "bob");
  socket->DeliverExtension("tg", both);
  SceneGeneric::Instance().TransferGold(10, "bob", "gift", record);
  socket->DeliverExtension("tg", Payload<Zone::PB_Error>("e", "errorMessage: 'Không đủ tiền'"));
  EXPECT_EQ(answers, (std::vector<std::string>{"ok bob", "fail Không đủ tiền"}));

  namespace Lucky = ::game::message::protobuf::lucky;
  // Collects the notices, to show that the approved card raises exactly one across both replies.
  std::vector<std::pair<Manager::EMessage, std::string>> notices;
  OrvaneMain::Dispatcher().onNoticeMessage.Add([&](Manager::EMessage type, const std::string& text) { notices.emplace_back(type, text); });
  // Puts the card "c1" on record with status 1. The later "co" brings the same code with status 2,
  // which answers the waiting exchange and raises the notice of approval.
  socket->DeliverExtension("lrc", Payload<Lucky::PB_LR_History>("m", "code: 'c1' status: 1"));
  SceneGeneric::Instance().GetCardLucky(1, 10000, record);
  socket->DeliverExtension("co", Payload<Lucky::PB_LR_History>("m", "code: 'c1' status: 2 cardCode: 'X'"));
  EXPECT_EQ(answers.back(), "ok Đổi thẻ thành công");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].first, Manager::EMessage::Error);
  EXPECT_EQ(notices[0].second, Model::DataCardHistory::kApprovedText);

  // Starts empty, so a callback that was never run differs from one that ran and reported false.
  std::optional<bool> jar;
  SceneGeneric::Instance().JarHistories([&](bool status, const std::string&, const auto& histories) {
    jar = status && histories != nullptr;
  });
  socket->DeliverExtension("jh", {});
  EXPECT_EQ(jar, false);

  std::any topup;
  // Two callbacks go in: the first reports success or failure, the second receives the finished
  // top-up as std::any.
  SceneGeneric::Instance().TopUpCard(1, "c", "s", record, [&](bool, const std::string&, const std::any& data) { topup = data; });
  socket->DeliverExtension("t1", Payload<::game::message::protobuf::web::PB_Topup>("m", "type: 2 amount: 50000"));
  ASSERT_TRUE(topup.has_value());
  // any_cast throws when another type is stored, so this line checks the type along with the
  // amount.
  EXPECT_EQ(std::any_cast<TopupDone>(topup).amount, 50000);
}

// Follows one client through a connection and three losses. What a loss does depends on the scene
// and the reason: in the login scene "unknown" is only logged while "idle" is offered; in the
// lobby even "unknown" is offered and leads back to the login.
TEST_F(FlowTest, ConnectionEventsSendTheLoginOrReactToTheLoss) {
  AppGlobal::Instance().loginType = LoginKind::Social;
  AppGlobal::Instance().fbId = "55";
  AppGlobal::Instance().token = "tk";
  socket->Deliver("connection", KvObject().PutBool("success", true));
  // No one asks for the login: it goes out by itself once the connection succeeds, built from the
  // kind, id and token set above.
  ASSERT_EQ(socket->Commands(), (std::vector<std::string>{"login"}));
  const auto& login = std::get<Realtime::LoginRequest>(socket->requests[0]);
  EXPECT_EQ(login.userName, "55");
  EXPECT_EQ(login.params.GetText("6").ValueOr(""), "tk");
  EXPECT_FALSE(login.params.ContainsKey("7"));

  std::vector<std::string> offers;
  OrvaneMain::Dispatcher().onReconnect.Add([&](const std::string& text) { offers.push_back(text); });
  socket->Deliver("connectionLost", KvObject().PutText("reason", "unknown"));  // in the login scene: only logged
  EXPECT_TRUE(offers.empty());
  EXPECT_TRUE(settings->Logged("Lost Connection Reason: unknown"));
  socket->Deliver("connectionLost", KvObject().PutText("reason", "idle"));  // offered even there
  EXPECT_EQ(offers.size(), 1u);

  // The metadata is kept apart to be compared at the end: it must outlive the replacement of the
  // global state, being the very same object afterwards.
  AppGlobal::SetMetadata(std::make_shared<Model::DataMetaInfo>());
  const auto meta = AppGlobal::Metadata();
  GoTo(EScene::LobbyScene);
  // Set to something other than None, so the None below can only come from the reset.
  AppGlobal::Instance().loginType = LoginKind::Password;
  socket->Deliver("connectionLost", KvObject().PutText("reason", "unknown"));
  EXPECT_EQ(offers.size(), 2u);
  EXPECT_EQ(SceneHandler::Instance().Current()->SceneType(), EScene::LoginScene);
  EXPECT_EQ(AppGlobal::Instance().loginType, LoginKind::None);  // the global state was replaced
  EXPECT_EQ(AppGlobal::Metadata(), meta);
}

// Sends damaged bytes for twelve commands and checks that none of them leaves a trace in the user,
// the configurations, the announcements or the scene.
TEST_F(FlowTest, UnreadablePayloadsAreLoggedAndDroppedLeavingTheStateAsItWas) {
  bool loginAnswered = false;
  SceneLogin::Instance().onLoginCallback = [&](bool, const std::string&) { loginAnswered = true; };
  // Each row gives a command and the key under which its bytes are put, since the commands do not
  // all read the same key.
  const std::pair<std::string, std::string> rows[] = {{"auth", "m"}, {"er", "m"}, {"cfg", ""}, {"p3", "m"},
                                                      {"p4", "m"}, {"p5", "m"}, {"mm", "m"}, {"am", "m"},
                                                      {"-1", "m"}, {"ag", ""},  {"co", "m"}, {"$", "m"}};
  for (const auto& [cmd, key] : rows) {
    KvObject broken;
    // 0x0a opens field 1 as a block with a length, 0x7f claims 127 bytes, and one byte follows, so
    // the parser has to refuse it.
    broken.PutByteArray(key, {0x0a, 0x7f, 0x01});  // a length past the end
    socket->DeliverExtension(cmd, broken);
  }
  // Here the entry exists but holds text instead of bytes; it is dropped as well, which the null
  // configuration below confirms.
  socket->DeliverExtension("cfg", KvObject().PutText("", "not bytes"));
  EXPECT_FALSE(loginAnswered);
  EXPECT_EQ(UserHandler::Self(), nullptr);
  EXPECT_EQ(AppGlobal::Instance().gameConfig, nullptr);
  EXPECT_EQ(AppGlobal::Instance().topupConfig, nullptr);
  EXPECT_EQ(AppGlobal::Instance().announcements, nullptr);
  EXPECT_EQ(SceneHandler::Instance().Current()->SceneType(), EScene::LoginScene);
  EXPECT_TRUE(settings->Logged("Event cfg dropped"));
  // A response without a command, or with a payload that is not an object.
  socket->Deliver("extensionResponse", KvObject().PutObject("params", {}));
  socket->Deliver("extensionResponse", KvObject().PutText("cmd", "cfg").PutText("params", "x"));
  EXPECT_NE(AppGlobal::Instance().gameConfig, nullptr);  // "cfg" without its payload: the defaults
}

// ---- scene handlers ---------------------------------------------------------------------

TEST_F(FlowTest, TheLobbyAnswersFromItsCacheAndFromTheNextList) {
  std::vector<std::string> calls;
  auto named = [&](std::string who) {
    // The name is captured by value because it is a parameter of this helper and would be gone
    // when the callback runs.
    return [&calls, who](bool, const std::string&, const SceneLobby::RoomList& list) {
      calls.push_back(who + " " + std::to_string(list.size()));
    };
  };
  GoTo(EScene::LobbyScene);
  SceneLobby::Instance().GetAllRoom(named("first"));  // empty cache: waits
  // Two gold rooms and one coin room come in, and the waiting callback gets a list of two: the
  // coin room is left out.
  socket->DeliverExtension("rs", Payload<Zone::PBRoomList>("c", "goldRooms { roomId: 1 } goldRooms { roomId: 2 } coinRooms { roomId: 9 }"));
  SceneLobby::Instance().RefreshTable(named("refresh"));
  SceneLobby::Instance().GetAllRoom(named("cached"));  // answered at once; the refresh keeps the slot
  // The empty list is a full answer too. It replaces the cache, and the refresh gets 0 rooms
  // rather than the two old ones.
  socket->DeliverExtension("rs", Payload<Zone::PBRoomList>("c", ""));
  EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "cached 2", "refresh 0"}));
  EXPECT_TRUE(SceneLobby::Instance().listCacheDataRoom.empty());
  // One command for three calls: only the refresh asks the server, while the other two wait for a
  // list or read the cache.
  EXPECT_EQ(socket->Commands(), (std::vector<std::string>{"f5"}));
}

TEST_F(FlowTest, TheTableTurnsTheCommonCommandsIntoViewEvents) {
  auto table = std::make_shared<FakeGameplay>();
  OrvaneMain::SetGameLogic(table);
  GoTo(EScene::GameplayScene);
  // A starting jar of 1 lets the 9000 from the burst show up as a change.
  JarHandler::SetSelf(std::make_shared<Model::DataJar>(1));
  socket->DeliverExtension("ry", Payload<InGame::PBUserReady>("m", "position: 2 positions: 1 positions: 2"));
  socket->DeliverExtension("3a", {});
  socket->DeliverExtension("je", KvObject().PutInt("j", 9000).PutText("u", "ann").PutInt("+", 700));
  // "ry" and "je" reach the logic twice, first as a model for the view and then as the raw event.
  // "3a" has no model and arrives only raw.
  EXPECT_EQ(table->log, (std::vector<std::string>{"enter", "view ry", "event ry", "event 3a", "view je", "event je"}));
  auto ready = std::dynamic_pointer_cast<Model::ResponseUserReady>(table->views[0]);
  ASSERT_NE(ready, nullptr);
  // The user's position 2 is among the listed positions 1 and 2, and the model reports it as
  // ready.
  EXPECT_TRUE(ready->isReady);
  EXPECT_EQ(ready->positions, (std::vector<std::int32_t>{1, 2}));
  auto burst = std::dynamic_pointer_cast<Model::ResponseJarBurn>(table->views[1]);
  EXPECT_EQ(burst->name, "ann");
  EXPECT_EQ(burst->gold, 700);
  EXPECT_EQ(JarHandler::Self()->jar, 9000);

  OrvaneMain::SetGameLogic(nullptr);
  socket->DeliverExtension("3n", {});  // no logic: nothing to hand over, no failure
}

// A request bound to a room takes its room id from the last room join. Without one nothing is sent
// and the refusal is logged; after the join the id 42 travels with the chat message.
TEST_F(FlowTest, RoomScopedRequestsNeedACurrentRoom) {
  API::Client::APIGamePlay::QuitGame({});
  EXPECT_TRUE(socket->requests.empty());
  EXPECT_TRUE(settings->Logged("needs a current room"));
  socket->DeliverExtension("rj", Payload<InGame::PB_RoomJoin>("m", "roomId: 42"));
  API::Client::APIGeneric::SendChat(Model::DataChat(std::string("hi")));
  ASSERT_NE(LastExtension(), nullptr);
  EXPECT_EQ(LastExtension()->cmd, "pm");
  EXPECT_EQ(LastExtension()->roomId, 42);
  EXPECT_EQ(LastExtension()->params.GetText("m").ValueOr(""), "hi");
}

// ---- the facades and the builders ---------------------------------------------------------

TEST_F(FlowTest, LoginFacadesRefuseInOrder) {
  struct Row {
    EScene scene;
    std::string user, password;
    const char* expected;
  };
  // The rows fix the order of the checks. The first has a usable name and password, so only the
  // scene can refuse it. The second lacks both, and the name is reported before the password.
  const Row rows[] = {{EScene::WorldGameScene, "a", "b", API::Client::APILogin::kOnlyInLogin},
                      {EScene::LoginScene, "", "", API::Client::APILogin::kBadUsername},
                      {EScene::LoginScene, "a", "", API::Client::APILogin::kBadPassword}};
  for (const Row& row : rows) {
    GoTo(row.scene);
    std::string text;
    API::Client::APILogin::Login(row.user, row.password, [&](bool, const std::string& t) { text = t; });
    EXPECT_EQ(text, row.expected);
  }
  std::string text;
  API::Client::APILogin::LoginFacebook("", "", [&](bool, const std::string& t) { text = t; });
  EXPECT_EQ(text, API::Client::APILogin::kBadToken);
  // None of the four refused logins may open a connection.
  EXPECT_EQ(socket->connects, 0);
  API::Client::APILogin::LoginFacebook("", "token", {});  // an empty social id proceeds
  EXPECT_EQ(socket->connects, 1);
  EXPECT_EQ(API::Client::APIGeneric::GetLuckyHistories(), API::Client::APIGeneric::GetCASHOUT());
}

TEST_F(FlowTest, BuildersPutExactlyTheirKeysAndTypes) {
  // One line of the table: the built request, its command, and the exact keys and types in the
  // order they are put in.
  struct Row {
    std::string name;
    RequestPool::Request request;
    std::string cmd;
    std::vector<std::pair<std::string, KvType>> params;
  };
  std::vector<Row> rows;
  rows.push_back({"play", RequestPool::GetPlayGameRequest(GameType::MB), "sg", {{"g", KvType::Byte}}});
  rows.push_back({"quick", RequestPool::GetQuickJoinRoomRequest(), "pl", {{"t", KvType::Byte}}});
  rows.push_back({"join", RequestPool::GetJoinRoomRequest(7, "pw"), "jr", {{"r", KvType::Int}, {"p", KvType::Text}, {"t", KvType::Byte}}});
  // An open room leaves the password key out altogether instead of sending it empty.
  rows.push_back({"join open", RequestPool::GetJoinRoomRequest(7, ""), "jr", {{"r", KvType::Int}, {"t", KvType::Byte}}});
  // Four values go into the builder, yet a single entry is expected in the request.
  rows.push_back({"create", RequestPool::GetRequestCreateRoom(3, "pw", 4, 2), "pls", {{"i", KvType::Byte}}});
  rows.push_back({"gift", RequestPool::GetGiftCode("G"), "gc", {{"", KvType::Text}}});
  rows.push_back({"like", RequestPool::GetLikeFacebookRequest("t"), "fcl", {{"m", KvType::ByteArray}}});
  rows.push_back({"share", RequestPool::GetShareFacebookRequest("t"), "fcs", {{"m", KvType::ByteArray}}});
  rows.push_back({"rate", RequestPool::GetRateAppRequest("t"), "fcr", {{"m", KvType::ByteArray}}});
  rows.push_back({"video", RequestPool::GetWatchVideoRequest(), "frwdV", {}});
  rows.push_back({"banner", RequestPool::GetClickedBannerRequest(), "fbanner", {}});
  rows.push_back({"password", RequestPool::ChangePassword("o", "n"), "pp", {{"o", KvType::Text}, {"n", KvType::Text}}});
  rows.push_back({"read", RequestPool::GetReadMessagerRequest(4), "mn", {{"m", KvType::Int}}});
  rows.push_back({"delete", RequestPool::GetDeleteMessagerRequest(4), "me", {{"m", KvType::Int}}});
  rows.push_back({"apple", RequestPool::TopupByApple("r"), "iapA", {{"r", KvType::Text}}});
  rows.push_back({"google", RequestPool::TopupByGoogle("r", "s"), "iapG", {{"s", KvType::Text}, {"r", KvType::Text}}});
  rows.push_back({"card", RequestPool::TopUpCard(2, "c", "s"), "+c", {{"t", KvType::Byte}, {"c", KvType::Text}, {"s", KvType::Text}}});
  rows.push_back({"exchange", RequestPool::GetCardLucky(1, 50000), "co", {{"t", KvType::Byte}, {"v", KvType::Int}}});
  rows.push_back({"cancel", RequestPool::CancelCashout("c"), "lrc", {{"c", KvType::Text}}});
  rows.push_back({"transfer", RequestPool::TransferGold(5, "n", "m"), "tg", {{"$", KvType::Int}, {"n", KvType::Text}, {"m", KvType::Text}}});
  rows.push_back({"jar", RequestPool::GetJarHistories(), "jh", {}});
  rows.push_back({"unselect", RequestPool::GetUnSelectGameRequest(), "ug", {}});
  rows.push_back({"refresh", RequestPool::GetRefreshTableRequest(), "f5", {}});
  for (const Row& row : rows) {
    ASSERT_TRUE(row.request.has_value()) << row.name;
    const auto* ext = std::get_if<Realtime::ExtensionRequest>(&row.request->Resquest());
    ASSERT_NE(ext, nullptr) << row.name;
    EXPECT_EQ(ext->cmd, row.cmd) << row.name;
    // None of these requests is bound to a room, not even the join, which carries its room as an
    // ordinary parameter.
    EXPECT_FALSE(ext->roomId.has_value()) << row.name;
    std::vector<std::pair<std::string, KvType>> got;
    for (const auto& entry : ext->params) got.emplace_back(entry.key, entry.value.Type());
    // Comparing lists rather than sets makes a missing, an extra, a moved or a retyped entry fail.
    EXPECT_EQ(got, row.params) << row.name;
  }
  // The request is kept in a local variable because the next line takes a reference into it;
  // calling the builder inside that line would leave the reference dangling.
  const auto playRequest = RequestPool::GetPlayGameRequest(GameType::MB);
  const auto& play = std::get<Realtime::ExtensionRequest>(playRequest->Resquest());
  EXPECT_EQ(play.params.GetByte("g").ValueOr(0), 11);
  const auto likeRequest = RequestPool::GetLikeFacebookRequest("fb-t");
  const auto& like = std::get<Realtime::ExtensionRequest>(likeRequest->Resquest());
  // The table above only sees a byte array here, so the bytes are parsed back to check that the
  // token is inside.
  auto body = Utils::Utility::ProtobufToObject<::game::message::protobuf::freecoin::PB_FreeCoin_Request>(&like.params, "m");
  ASSERT_TRUE(body.has_value());
  EXPECT_EQ(body->fbtoken(), "fb-t");
  EXPECT_TRUE(std::holds_alternative<Realtime::LogoutRequest>(RequestPool::GetLogout()->Resquest()));
}

TEST_F(FlowTest, TheRequestDumpMasksSecretsAndShowsBytesAsLengths) {
  const std::string login = Network::Socket::SocketLog::DescribeRequest(RequestPool::GetLoginRequest("u", "hunter2")->Resquest());
  EXPECT_EQ(login.find("hunter2"), std::string::npos);
  // Requests with two secrets appear twice, once for each text that must be absent from the dump.
  const std::pair<RequestPool::Request, std::string> secret[] = {
      {RequestPool::GetLoginFacebookRequest("fb-token", "1"), "fb-token"},
      {RequestPool::ChangePassword("old-pw", "new-pw"), "old-pw"},
      {RequestPool::ChangePassword("old-pw", "new-pw"), "new-pw"},
      {RequestPool::GetJoinRoomRequest(1, "room-pw"), "room-pw"},
      {RequestPool::TopUpCard(1, "card-code", "card-serial"), "card-code"},
      {RequestPool::TopUpCard(1, "card-code", "card-serial"), "card-serial"},
      {RequestPool::TopupByGoogle("the-receipt", "the-sign"), "the-receipt"},
      {RequestPool::TopupByGoogle("the-receipt", "the-sign"), "the-sign"},
      {RequestPool::TopupByApple("the-receipt"), "the-receipt"},
      {RequestPool::GetLikeFacebookRequest("fb-token"), "fb-token"},
  };
  for (const auto& [request, text] : secret)
    EXPECT_EQ(Network::Socket::SocketLog::DescribeRequest(request->Resquest()).find(text), std::string::npos) << text;
  // A gift code stays readable, which shows that the dump masks chosen entries and not every text.
  EXPECT_NE(Network::Socket::SocketLog::DescribeRequest(RequestPool::GetGiftCode("GIFT1")->Resquest()).find("GIFT1"),
            std::string::npos);
}

// ---- game modules --------------------------------------------------------------------------

class RecordingModule final : public GameModule {
 public:
  explicit RecordingModule(std::string name) : name(std::move(name)) {}
  std::shared_ptr<IGameplay> CreateGameplay() override {
    auto logic = std::make_shared<FakeGameplay>();
    // The module's name becomes the first entry, ahead of the "enter" the flow adds later, so
    // front() always tells which module made the logic.
    logic->log.push_back(name);
    return logic;
  }
  std::string name;
};

// Starting to listen waits for just one scene change. If that change opens the table, the game's
// module installs its logic; if it leads elsewhere, the wait is used up and a later visit to the
// table finds none.
TEST_F(FlowTest, TheChosenGamesModuleInstallsItsLogicWhenTheTableOpens) {
  GameModules::Register(GameType::PHOM, [] { return std::make_shared<RecordingModule>("phom"); });
  GameModules::Register(GameType::TLDL, [] { return std::make_shared<RecordingModule>("tienlen"); });
  auto logicName = [] {
    auto logic = std::dynamic_pointer_cast<FakeGameplay>(OrvaneMain::GameLogic());
    // "none" stands for no logic as well as for logic of another class, since the cast gives null
    // for both.
    return logic ? logic->log.front() : std::string("none");
  };

  Util::StartListen(&GameType::PHOM);
  Util::StartListen(&GameType::TLMN);  // the later start wins; the earlier module is dropped
  GoTo(EScene::LobbyScene);
  EXPECT_EQ(OrvaneMain::GameLogic(), nullptr);  // the subscription served this change and is gone
  // The lobby change above already used up the wait, so opening the table now installs nothing.
  GoTo(EScene::GameplayScene);
  EXPECT_EQ(OrvaneMain::GameLogic(), nullptr);

  Util::StartListen(&GameType::PHOM);
  GoTo(EScene::GameplayScene);
  EXPECT_EQ(logicName(), "phom");
  Util::StartListen(nullptr);  // no game: the Tien Len module serves
  GoTo(EScene::GameplayScene);
  EXPECT_EQ(logicName(), "tienlen");
  // The module in charge and the global slot must hold the same object, not two logics of the same
  // kind.
  EXPECT_EQ(GameModules::Current()->game, OrvaneMain::GameLogic());
}

}  // namespace
}  // namespace Orvane::Testing
