/*
 * Answers the socket events that do not depend on the current scene, and sends the account and
 * economy requests. A request method stores its callback in a slot and calls Send; the reply comes
 * back through GenericProcessEvents to OnExtension, which looks up the command code in one table.
 * The handler found there answers slots, stores data or moves the flow. Some of the slots belong
 * to the scene objects, so this code also ends their requests. StartListenerEvent has to run
 * before replies can arrive here.
 */
#include "core/flow/SceneGeneric.h"

#include <algorithm>
#include <any>
#include <string_view>
#include <unordered_map>

#include "core/app/AppGlobal.h"
#include "core/app/AppSession.h"
#include "core/app/OrvaneMain.h"
#include "core/app/UserHandler.h"
#include "core/events/DataHandlers.h"
#include "core/flow/SceneHandler.h"
#include "core/flow/Scenes.h"
#include "foundation/logging/Logger.h"
#include "game/common.pb.h"
#include "game/web.pb.h"
#include "game/zone.pb.h"
#include "network/commands/Fields.h"
#include "network/payload/Converters.h"
#include "network/payload/PayloadUtility.h"
#include "network/socket/RequestPool.h"
#include "network/socket/SocketHandler.h"

namespace Orvane::Core::Flow {

namespace S2C = Fields::ServerToClient;
namespace Utility = Utils::Utility;
using Network::Socket::RequestPool;
using Realtime::KvObject;
using Manager::EMessage;

namespace {

Engine::ListenerToken& GenericListener() {
  static Engine::ListenerToken token;
  return token;
}

// A payload message, absent when the key is (the handlers then use empty
// values). `malformed` is set when the key holds something that does not
// read as the message: that event is then dropped.
template <class T>
std::optional<T> Read(const KvObject* payload, std::string_view key, bool& malformed) {
  malformed = false;
  if (payload == nullptr || !payload->ContainsKey(key)) return std::nullopt;
  std::optional<T> message = Utility::ProtobufToObject<T>(payload, key);
  malformed = !message;
  return message;
}

void Dropped(const std::string& cmd) { Logger::LogError("Event {0} dropped: its payload does not read", {cmd}); }

std::int32_t IntOf(const KvObject* payload, std::string_view key, bool& present) {
  present = false;
  if (payload == nullptr) return 0;
  auto value = payload->GetInt(key);
  present = value.HasValue();
  return value.ValueOr(0);
}

}  // namespace

// Callers fill their slot before they come here. The failure is queued, so a callback does not
// fire inside the call that made the request. When two requests are made in one turn while the
// link is down, the first queued run fails both slots; the second finds none pending and sets no
// further notice.
void SceneGeneric::Send(const RequestPool::Request& request) {
  auto& socket = OrvaneMain::Socket();
  // Handed over whatever the state, as the socket layer expects; the client
  // drops it with a warning when it cannot go out.
  socket.Request(request);
  if (socket.IsConnected()) return;
  Logger::LogWarning("A request was made while the link is down: the pending requests fail");
  OrvaneMain::Setting()->Threading().QueueOnMainThread([] {
    SceneGeneric& self = Instance();
    if (self.FailPendingRequests()) OrvaneMain::Dispatcher().SetLinkLost(kLinkLostText);
  });
}

bool SceneGeneric::FailPendingRequests() {
  const std::string text = kLinkLostText;
  bool failed = false;
  // Tests the slot first, so failed turns true only when a callback was waiting. The extra
  // arguments complete the slot's signature: an error code of 0 for the lobby, an empty object for
  // jar and top-up. A new slot that waits for a reply has to be added below, or its caller waits
  // on after a lost link.
  auto fail = [&failed](auto& slot, auto&&... args) {
    if (!slot) return;
    failed = true;
    AnswerSlot(slot, std::forward<decltype(args)>(args)...);
  };
  fail(onAdminMessageCallback, false, text);
  fail(onChangePasswordCallback, false, text);
  fail(onReadMessageCallBack, false, text);
  fail(onDeleteMessageCallback, false, text);
  fail(onTransferMessageCallback, false, text);
  fail(onJarHistoriesCallBack, false, text, std::shared_ptr<Model::JarHistories>());
  fail(onTopupDone, false, text, std::any());
  fail(SceneLogin::Instance().onLoginCallback, false, text);
  fail(SceneWorldGame::Instance().onPlayGameCallback, false, text);
  fail(SceneLobby::Instance().onJoinRoomCallback, false, text, 0);
  fail(SceneLobby::Instance().onQuickJoinRoomCallback, false, text, 0);
  fail(SceneLobby::Instance().onCreateRoomCallback, false, text, 0);
  fail(SceneGameplay::Instance().onQuitGameCallback, false, text);
  return failed;
}

void SceneGeneric::StartListenerEvent() {
  auto& token = GenericListener();
  // A second call ends here; a second listener would run the handlers twice for one event, for
  // example appending the same new messages to the inbox twice.
  if (token.IsActive()) return;
  SceneGeneric& self = Instance();
  token = OrvaneMain::Socket().AddListener(
      [&self](const std::string& type, const ISocketResponse& response) { self.GenericProcessEvents(type, response); });
}

void SceneGeneric::StopListenerEvent() { GenericListener().Cancel(); }

// ---- requests ------------------------------------------------------------------

void SceneGeneric::GetGiftCode(const std::string& giftcode, DelegateAPICallback callback) {
  // The slot is filled before the request goes out, an order the other methods with a callback
  // keep too. onAdminMessageCallback is shared by the gift code, Facebook, rating, video, banner
  // and card requests, so starting one of them while another waits drops the earlier callback
  // without calling it.
  onAdminMessageCallback = std::move(callback);
  Send(RequestPool::GetGiftCode(giftcode));
}
// Sends nothing: the callback waits for the next reply that answers the admin slot, such as
// ADMIN_MESSAGE or ERROR_COMMAND.
void SceneGeneric::GetMessageAdmin(DelegateAPICallback callback) { onAdminMessageCallback = std::move(callback); }
void SceneGeneric::LikeFacebook(const std::string& fbtoken, DelegateAPICallback callback) {
  onAdminMessageCallback = std::move(callback);
  Send(RequestPool::GetLikeFacebookRequest(fbtoken));
}
void SceneGeneric::ShareFacebook(const std::string& fbtoken, DelegateAPICallback callback) {
  onAdminMessageCallback = std::move(callback);
  Send(RequestPool::GetShareFacebookRequest(fbtoken));
}
void SceneGeneric::RateApp(const std::string& fbtoken, DelegateAPICallback callback) {
  onAdminMessageCallback = std::move(callback);
  Send(RequestPool::GetRateAppRequest(fbtoken));
}
void SceneGeneric::WatchVideo(DelegateAPICallback callback) {
  onAdminMessageCallback = std::move(callback);
  Send(RequestPool::GetWatchVideoRequest());
}
void SceneGeneric::ClickedBanner(DelegateAPICallback callback) {
  onAdminMessageCallback = std::move(callback);
  Send(RequestPool::GetClickedBannerRequest());
}
void SceneGeneric::ChangePassword(const std::string& oldPassword, const std::string& newPassword,
                                  DelegateAPICallback callback) {
  onChangePasswordCallback = std::move(callback);
  Send(RequestPool::ChangePassword(oldPassword, newPassword));
}
void SceneGeneric::ReadMessage(int id, DelegateAPICallback callback) {
  onReadMessageCallBack = std::move(callback);
  Send(RequestPool::GetReadMessagerRequest(id));
}
void SceneGeneric::DeleteMessage(int id, DelegateAPICallback callback) {
  onDeleteMessageCallback = std::move(callback);
  Send(RequestPool::GetDeleteMessagerRequest(id));
}
void SceneGeneric::TopupByApple(const std::string& receipt) { Send(RequestPool::TopupByApple(receipt)); }
void SceneGeneric::TopupByGooglge(const std::string& receipt, const std::string& sign) {
  Send(RequestPool::TopupByGoogle(receipt, sign));
}
void SceneGeneric::TopUpCard(int telcos, const std::string& code, const std::string& serial,
                             DelegateAPICallback callback, DelegateAPICallbackObject topupCallBack) {
  // Two slots wait for one card: the admin slot takes the server's text or error, and onTopupDone
  // is answered by Z_TOPUP_HISTORY with the type and amount. Either can be answered without the
  // other.
  onAdminMessageCallback = std::move(callback);
  onTopupDone = std::move(topupCallBack);
  Send(RequestPool::TopUpCard(telcos, code, serial));
}
void SceneGeneric::GetCardLucky(int tel, int cardValue, DelegateAPICallback callback) {
  onAdminMessageCallback = std::move(callback);
  Send(RequestPool::GetCardLucky(tel, cardValue));
}
void SceneGeneric::TransferGold(int gold, const std::string& name, const std::string& reason,
                                DelegateAPICallback callback) {
  onTransferMessageCallback = std::move(callback);
  Send(RequestPool::TransferGold(gold, name, reason));
}
void SceneGeneric::JarHistories(DelegateAPICallbackDataJAR callback) {
  onJarHistoriesCallBack = std::move(callback);
  Send(RequestPool::GetJarHistories());
}
void SceneGeneric::SendPublicMessage(const std::string& message) { Send(RequestPool::GetPublicMessageRequest(message)); }
void SceneGeneric::RequestTimeOut() { Send(RequestPool::GetLogout()); }

// ---- logout and disconnect ---------------------------------------------------------

void SceneGeneric::LoginOut(DelegateAPICallback callback) {
  // The saved login goes first. The callback then runs before the scene change and the resets, so
  // it still finds the current scene and the user data.
  AppSession::EnsureLogin().Clear();
  onLogoutCallback = callback;
  if (callback) callback(true, "");
  DisconnectAndLogin();
}

void SceneGeneric::Disconnect(DelegateAPICallback callback) {
  onDisconnectCallback = std::move(callback);
  OrvaneMain::Socket().Disconnect();
  SceneHandler::Instance().Scene_GoTo(EScene::LoginScene, "");
}

void SceneGeneric::BackScene(DelegateAPICallback callback) {
  onBackSceneCallback = std::move(callback);
  Model::IScene* current = SceneHandler::Instance().Current();
  const EScene type = current ? current->SceneType() : EScene::None;
  if (type == EScene::WorldGameScene || type == EScene::LobbyScene) OrvaneMain::Socket().Disconnect();
}

// The scene change comes first because it runs EndScene of the scene being left, which may still
// need the user, the room and the global state; resetting them earlier would take them away under
// it.
void SceneGeneric::DisconnectAndLogin() {
  SceneHandler::Instance().Scene_GoTo(EScene::LoginScene, "");
  OrvaneMain::Socket().Disconnect();
  UserHandler::ResetSingleton();
  RoomHandler::ResetSingleton();
  AppGlobal::ResetKeepingMetadata();
}

// ---- events ---------------------------------------------------------------------

void SceneGeneric::GenericProcessEvents(const std::string& eventType, const ISocketResponse& response) {
  if (eventType == Realtime::EventType::Login) return;  // the reply comes as "auth"
  if (eventType == Realtime::EventType::ConnectionLost) {
    OnConnectionLost(response);
  } else if (eventType == Realtime::EventType::ConnectionResume) {
    OnConnectionResume();
  } else if (eventType == Realtime::EventType::Connection) {
    OnConnection(response);
  } else if (eventType == Realtime::EventType::ExtensionResponse) {
    OnExtension(eventType, response);
  }
}

void SceneGeneric::OnConnection(const ISocketResponse& response) {
  // A missing success flag counts as a failed connection, so the login goes out only after an
  // explicit true.
  if (!response.Params().GetBool(Fields::SUCCESS).ValueOr(false)) return;
  SceneLogin::SendLogin();
}

void SceneGeneric::OnConnectionLost(const ISocketResponse& response) {
  const std::string reason = response.Params().GetText("reason").ValueOr("");
  Logger::Log(ELogColor::CYAN, "Lost Connection Reason: {0}", {reason});
  // The pending callbacks fail before the scene change and the resets below, so they run while the
  // old scene and user data are still in place.
  const bool failed = FailPendingRequests();
  // Keeps one loss from being reported twice. A login pending in the login scene with the reason
  // Unknown gives failed true and offered false, so the link-lost text is set; a request pending
  // in the lobby gives offered true, and the reconnect offer stands alone.
  bool offered = false;
  // Idle offers a reconnect in any scene, while Unknown does so only outside the login scene. With
  // another or a missing reason the scene stays as it is and only the failed requests are
  // reported.
  if (reason == Realtime::LostReason::Idle) {
    DisconnectAndLogin();
    OrvaneMain::Dispatcher().SetReconnect(kLostConnectionText);
    offered = true;
  } else if (reason == Realtime::LostReason::Unknown) {
    Model::IScene* current = SceneHandler::Instance().Current();
    if (current != nullptr && current->SceneType() != EScene::LoginScene) {
      OrvaneMain::Dispatcher().SetReconnect(kLostConnectionText);
      DisconnectAndLogin();
      offered = true;
    }
  }
  // The reconnect offer already says the link is gone.
  OrvaneMain::Dispatcher().SetLinkLost(failed && !offered ? kLinkLostText : "");
}

void SceneGeneric::OnConnectionResume() {
  // The session goes on, but what the server answered while the link was
  // down never arrives.
  const bool failed = FailPendingRequests();
  if (failed) Logger::LogWarning("The link was resumed: the requests waiting for an answer failed");
  OrvaneMain::Dispatcher().SetLinkLost(failed ? kLinkLostText : "");
}

// ---- the common server events ----------------------------------------------------

namespace {

namespace Zone = ::game::message::protobuf::zone;
namespace Push = ::game::message::protobuf::push;
namespace Mail = ::game::message::protobuf::message;
namespace Lucky = ::game::message::protobuf::lucky;

// One extension response, as the handlers of the common events see it.
struct Extension {
  // Refers to the command string held in OnExtension, so an Extension is valid only while its
  // handler runs and must not be captured by queued work.
  const std::string& cmd;
  const KvObject* payload;
  SceneGeneric& generic;
  AppGlobal& global;
  SceneHandler& flow;
};

// Reads the payload's message at `key` and hands it to `apply`, null when
// the key is absent (the handlers then use empty values). A payload that
// does not read as the message is logged and the event dropped.
template <class T, class Apply>
void ReadInto(const Extension& e, std::string_view key, Apply&& apply) {
  // When the payload does not parse, apply is not called at all: no slot is answered and stored
  // data keeps its old value.
  bool bad = false;
  const std::optional<T> message = Read<T>(e.payload, key, bad);
  if (bad) {
    Dropped(e.cmd);
    return;
  }
  // The pointer leads into the local message and dies with this call, so apply has to copy or
  // convert what it keeps.
  apply(message ? &*message : nullptr);
}

// Does not tell which request the error belongs to: the admin, login, game-choice and three lobby
// slots are answered together, so one refused request ends the others waiting there too. An absent
// message gives an empty text and code 0.
void OnError(const Extension& e) {
  ReadInto<Zone::PB_Error>(e, "m", [&](const Zone::PB_Error* error) {
    const std::string message = error ? error->errormessage() : std::string();
    const int code = error ? error->errorcode() : 0;
    AnswerSlot(e.generic.onAdminMessageCallback, false, message);
    AnswerSlot(SceneLogin::Instance().onLoginCallback, false, message);
    AnswerSlot(SceneWorldGame::Instance().onPlayGameCallback, false, message);
    AnswerSlot(SceneLobby::Instance().onJoinRoomCallback, false, message, code);
    AnswerSlot(SceneLobby::Instance().onQuickJoinRoomCallback, false, message, code);
    AnswerSlot(SceneLobby::Instance().onCreateRoomCallback, false, message, code);
    OrvaneMain::Dispatcher().SetNoticeMessage(EMessage::Error, message);
  });
}

void OnAuth(const Extension& e) {
  // A successful login shows by the scene change, so the callback is dropped without a call; left
  // in place, a later error reply or lost link would report this login as failed.
  SceneLogin::Instance().onLoginCallback = nullptr;
  if (UserHandler::Instance().UpdateUserVariable(e.payload)) e.flow.Scene_GoTo(EScene::WorldGameScene, "");
}

void OnJoinRoom(const Extension& e) {
  // The room is stored before the scene changes, so BeginScene of the table scene already finds
  // it. When it is refused, the flow does not move.
  if (!RoomHandler::Instance().SetCurrentRoom(e.payload)) {
    Dropped(e.cmd);
    return;
  }
  AnswerSlot(SceneLobby::Instance().onJoinRoomCallback, true, std::string(), 0);
  AnswerSlot(SceneLobby::Instance().onCreateRoomCallback, true, std::string(), 0);
  // A quick join succeeds by the table opening, which is its whole answer:
  // the slot goes without a call, or a later error (a refused move) or link
  // loss at the table would fail the lobby's long-answered request.
  SceneLobby::Instance().onQuickJoinRoomCallback = nullptr;
  e.generic.onAdminMessageCallback = nullptr;
  OrvaneMain::Dispatcher().onJoinGameEvent.Invoke();
  e.flow.Scene_GoTo(EScene::GameplayScene, "Gameplay");
}

void OnReceipts(const Extension& e) {
  ReadInto<::game::message::protobuf::common::PBReceiptList>(e, "m", [&](const auto* receipts) {
    // The list can hold receipts of several users, and only the own ones reach UpdateAsset: with
    // the own id 9 and receipts for 7, 9 and 12, just the second is applied. Without a user there
    // is no id to compare with, so the reply is left alone.
    if (!receipts || !e.global.mUserInfo) return;
    const std::int32_t self = e.global.mUserInfo->id;
    for (const auto& receipt : receipts->receipts())
      if (receipt.userid() == self) UserHandler::UpdateAsset(receipt.gold());
  });
}

// The inbox after a change by message id ("i"); an absent mailbox counts
// as empty.
template <class Change>
void ChangeInbox(const Extension& e, Change&& change) {
  // Without an id the change is skipped, so a missing "i" is not taken for message 0. The callers
  // still answer their slot and hand the list on.
  bool present = false;
  const std::int32_t id = IntOf(e.payload, "i", present);
  auto inbox = InboxHandler::Self();
  if (present) change(*inbox->inbox, id);
}

void OnMessageDeleted(const Extension& e) {
  ChangeInbox(e, [](auto& inbox, std::int32_t id) {
    // With messages 4, 7 and 9 and id 7, the list becomes 4 and 9; an unknown id changes nothing.
    // Null entries are passed over and kept.
    std::erase_if(inbox, [id](const auto& m) { return m && m->id == id; });
  });
  // The list is already changed when the callback runs, so a screen that reads the inbox there
  // sees the message gone; UpdateInbox follows.
  AnswerSlot(e.generic.onDeleteMessageCallback, true, std::string());
  InboxHandler::UpdateInbox(*InboxHandler::Self()->inbox);
}

void OnMessageSeen(const Extension& e) {
  ChangeInbox(e, [](auto& inbox, std::int32_t id) {
    auto found = std::find_if(inbox.begin(), inbox.end(), [id](const auto& m) { return m && m->id == id; });
    if (found != inbox.end()) (*found)->seen = true;
  });
  AnswerSlot(e.generic.onReadMessageCallBack, true, std::string());
  InboxHandler::UpdateInbox(*InboxHandler::Self()->inbox);
}

void OnNewMessages(const Extension& e) {
  ReadInto<Mail::PB_Messages>(e, "m", [](const Mail::PB_Messages* messages) {
    auto added = Utility::ConvertMailboxData(messages ? messages->messages() : Mail::PB_Messages().messages());
    auto inbox = InboxHandler::Self();
    inbox->inbox->insert(inbox->inbox->end(), added.begin(), added.end());
    InboxHandler::UpdateInbox(*InboxHandler::Self()->inbox);
  });
}

void OnTransfer(const Extension& e) {
  // A non-empty "n" is what marks success, and the receiver's name itself becomes the callback's
  // text.
  const std::string receiver = e.payload ? e.payload->GetText("n").ValueOr("") : std::string();
  if (!receiver.empty()) {
    AnswerSlot(e.generic.onTransferMessageCallback, true, receiver);
    return;
  }
  // An error that does not parse still fails the request, with an empty text, so the caller does
  // not stay waiting; ReadInto would drop the event instead.
  bool bad = false;
  auto error = Read<Zone::PB_Error>(e.payload, "e", bad);
  AnswerSlot(e.generic.onTransferMessageCallback, false, error ? error->errormessage() : std::string());
}

void OnCashout(const Extension& e) {
  // Serves both CASHOUT and CANCEL_CASHOUT. Both pass their record to UpdateHistory, but only a
  // cash-out supplies a function for error notices and answers the admin slot. The record is null
  // when the reply has no message.
  ReadInto<Lucky::PB_LR_History>(e, "m", [&](const Lucky::PB_LR_History* history) {
    auto record = history ? Utility::ConvertCardHistory(*history) : nullptr;
    if (e.cmd == S2C::CASHOUT) {
      HistoryLuckRollHandler::UpdateHistory(
          record, [](const std::string& text) { OrvaneMain::Dispatcher().SetNoticeMessage(EMessage::Error, text); });
      AnswerSlot(e.generic.onAdminMessageCallback, true, std::string("Đổi thẻ thành công"));
    } else {
      HistoryLuckRollHandler::UpdateHistory(record, nullptr);
    }
  });
}

void OnAdminMessage(const Extension& e) {
  ReadInto<Zone::PB_Error>(e, "m", [&](const Zone::PB_Error* message) {
    const std::string text = message ? message->errormessage() : std::string();
    OrvaneMain::Dispatcher().SetNoticeMessage(EMessage::Warning, text);
    AnswerSlot(e.generic.onAdminMessageCallback, true, text);
  });
}

void OnJarHistories(const Extension& e) {
  if (!e.generic.onJarHistoriesCallBack) return;
  bool bad = false;
  // Read is called directly because absent and unreadable data both have to answer the slot here,
  // with false and a null pointer; only the unreadable case is logged.
  auto histories = Read<::game::message::protobuf::jar::PB_Jar_Histories>(e.payload, "", bad);
  if (histories) {
    AnswerSlot(e.generic.onJarHistoriesCallBack, true, std::string(), Utility::ConvertJarHistories(&*histories));
  } else {
    if (bad) Dropped(e.cmd);
    AnswerSlot(e.generic.onJarHistoriesCallBack, false, std::string(), std::shared_ptr<Model::JarHistories>());
  }
}

using Handler = void (*)(const Extension&);

// The common events by command code. A code not here reaches only the mini
// game.
const std::unordered_map<std::string_view, Handler>& CommonEvents() {
  // Built on the first call and then shared. The keys are views, so the command constants have to
  // outlive the table. The lambdas must capture nothing, or they would not convert to the plain
  // function pointer Handler; what they need comes in through Extension.
  static const std::unordered_map<std::string_view, Handler> table{
      {S2C::ERROR_COMMAND, OnError},
      {S2C::AUTH_CMD, OnAuth},
      {S2C::JOIN_LOBBY_ROOM,
       [](const Extension& e) {
         e.flow.Scene_GoTo(EScene::LobbyScene, "");
         AnswerSlot(SceneWorldGame::Instance().onPlayGameCallback, true, std::string());
       }},
      {S2C::JOIN_ROOM, OnJoinRoom},
      {S2C::ROOM_LEAVE_OK,
       [](const Extension&) {
         // Answers false although the text reports success: the leave is only registered, and the
         // player stays at the table until the round ends. The cancel reply below answers false
         // too, since the player stays there as well.
         AnswerSlot(SceneGameplay::Instance().onQuitGameCallback, false,
                    std::string("Đăng kí thoát bàn thành công.\nVui lòng đợi hết ván chơi."));
       }},
      {S2C::ROOM_LEAVE_CANCEL,
       [](const Extension&) {
         AnswerSlot(SceneGameplay::Instance().onQuitGameCallback, false, std::string("Huỷ thoát bàn thành công."));
       }},
      {S2C::LEAVE_LOBBY_ROOM, [](const Extension& e) { e.flow.Scene_GoTo(EScene::WorldGameScene, "Gameplay"); }},
      {S2C::M_COMMAND, OnReceipts},
      // Pushed data, stored in the global state.
      {S2C::GAME_CONFIG,
       [](const Extension& e) {
         ReadInto<Push::PB_ConfigGame>(
             e, "", [&](const auto* config) { e.global.gameConfig = Utility::ConvertGameConfigObject(config); });
       }},
      {S2C::GOLD_LEADERBOAD,
       [](const Extension& e) {
         ReadInto<::game::message::protobuf::leaderboard::PB_LeaderBoardGoldCoin>(e, "m", [&](const auto* board) {
           e.global.boards = board ? Utility::ConvertLeaderBoardItem(board->golds())
                                   : std::vector<std::shared_ptr<Model::DataLeaderBoardItem>>();
         });
       }},
      {S2C::CASHOUT_CONFIG,
       [](const Extension& e) {
         ReadInto<Lucky::PB_LR_Config>(e, "m", [&](const auto* config) {
           e.global.cardItems = config ? Utility::ConvertCardItem(config->cards())
                                       : std::vector<std::shared_ptr<Model::DataCardItem>>();
         });
       }},
      {S2C::CASHOUT_HISTORY,
       [](const Extension& e) {
         ReadInto<Lucky::PB_LR_Histories>(e, "m", [&](const auto* histories) {
           e.global.cardItemsHistory = Utility::ConvertCardItemHistory(
               histories ? histories->histories() : Lucky::PB_LR_Histories().histories());
         });
       }},
      {S2C::AGENCY_LIST,
       [](const Extension& e) {
         ReadInto<Push::PB_Agencies>(e, "", [&](const auto* agencies) {
           e.global.agency = agencies ? Utility::ConverAgency(agencies->agencies())
                                      : std::vector<std::shared_ptr<Model::DataAgency>>();
         });
       }},
      {S2C::TOPUP_CONFIG,
       [](const Extension& e) {
         ReadInto<Push::PB_Push_TopupConfig>(
             e, "m", [&](const auto* config) { e.global.topupConfig = Utility::ConvertTopupConfig(config); });
       }},
      {S2C::ANNOUNCEMENTS,
       [](const Extension& e) {
         ReadInto<Push::PB_Push_Announcements>(e, "m", [&](const auto* announcements) {
           // Stored before it is announced, so a listener that reads the global state finds the
           // new value; DAILY_GIFT keeps the same order.
           e.global.announcements = Utility::ConvertAnnoincement(announcements);
           OrvaneMain::Dispatcher().SetAnnouncements(e.global.announcements);
         });
       }},
      {S2C::FREECOIN_INFO,
       [](const Extension& e) {
         ReadInto<::game::message::protobuf::freecoin::PB_FreeCoinInfo>(
             e, "m", [&](const auto* info) { e.global.freeCoin = Utility::ConvertFreeCoin(info); });
       }},
      {S2C::CHAT_MESSAGES,
       [](const Extension& e) {
         ReadInto<Push::PB_ChatMessages>(
             e, "m", [&](const auto* messages) { e.global.chatMessages = Utility::ConverChatMessage(messages); });
       }},
      {S2C::DAILY_GIFT,
       [](const Extension& e) {
         ReadInto<Push::PB_DailyGift>(e, "m", [&](const auto* gift) {
           e.global.CurrentDailyGift = Utility::ConvertDailyGift(gift);
           OrvaneMain::Dispatcher().SetDailyGift(e.global.CurrentDailyGift);
         });
       }},
      // The inbox.
      {S2C::MESSAGES,
       [](const Extension& e) {
         ReadInto<Mail::PB_Messages>(e, "m", [](const Mail::PB_Messages* messages) {
           InboxHandler::SetSelf(std::make_shared<Model::DataInbox>(
               Utility::ConvertMailboxData(messages ? messages->messages() : Mail::PB_Messages().messages())));
         });
       }},
      {S2C::MESSAGE_DELETE, OnMessageDeleted},
      {S2C::MESSAGE_SEEN, OnMessageSeen},
      {S2C::NEW_MESSAGE, OnNewMessages},
      // Answers to the account and economy requests.
      {S2C::CHANGE_PASS,
       [](const Extension& e) { AnswerSlot(e.generic.onChangePasswordCallback, true, std::string()); }},
      {S2C::TRANSFER_MONEY, OnTransfer},
      {S2C::CASHOUT, OnCashout},
      {S2C::CANCEL_CASHOUT, OnCashout},
      {S2C::ADMIN_MESSAGE, OnAdminMessage},
      {S2C::Z_TOPUP_HISTORY,
       [](const Extension& e) {
         ReadInto<::game::message::protobuf::web::PB_Topup>(e, "m", [&](const auto* topup) {
           // The receiver has to take the value out of the std::any as exactly TopupDone, since
           // any_cast does not convert. Type and amount are 0 when the reply has no message, and
           // the slot is still answered true.
           TopupDone done{topup ? topup->type() : 0, topup ? topup->amount() : 0};
           AnswerSlot(e.generic.onTopupDone, true, std::string("success"), std::any(done));
         });
       }},
      {S2C::JAR_HISTORIES, OnJarHistories},
  };
  return table;
}

}  // namespace

void SceneGeneric::OnExtension(const std::string& eventType, const ISocketResponse& response) {
  const std::optional<std::string> command = Utility::CommandOf(response.Params());
  if (!command) {
    Logger::LogWarning("Extension response without a command: ignored");
    return;
  }
  const Extension extension{*command, Utility::PayloadOf(response.Params()), *this, AppGlobal::Instance(),
                            SceneHandler::Instance()};
  const auto& table = CommonEvents();
  // The common handler finishes before the mini game sees the event, so on a login reply the user
  // data and the scene have been dealt with by then. A dropped event and one without a handler
  // still go on to the mini game.
  if (auto handler = table.find(extension.cmd); handler != table.end()) handler->second(extension);

  if (auto mini = OrvaneMain::MiniGameLogic()) mini->ProcessEvents(eventType, response);
}

}  // namespace Orvane::Core::Flow
