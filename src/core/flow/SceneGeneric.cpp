#include "core/flow/SceneGeneric.h"

#include <algorithm>
#include <any>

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
  if (token.IsActive()) return;
  SceneGeneric& self = Instance();
  token = OrvaneMain::Socket().AddListener(
      [&self](const std::string& type, const ISocketResponse& response) { self.GenericProcessEvents(type, response); });
}

void SceneGeneric::StopListenerEvent() { GenericListener().Cancel(); }

// ---- requests ------------------------------------------------------------------

void SceneGeneric::GetGiftCode(const std::string& giftcode, DelegateAPICallback callback) {
  onAdminMessageCallback = std::move(callback);
  Send(RequestPool::GetGiftCode(giftcode));
}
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
  if (!response.Params().GetBool(Fields::SUCCESS).ValueOr(false)) return;
  const AppGlobal& global = AppGlobal::Instance();
  switch (global.loginType) {
    case 1:
      Send(RequestPool::GetLoginRequest(global.username, global.password));
      break;
    case 2:
      Send(RequestPool::GetLoginFacebookRequest(global.token, global.fbId));
      break;
    case 3:
      Send(RequestPool::GetRegisterPasswordRequest(global.username, global.password, global.phone));
      break;
    default:
      break;
  }
}

void SceneGeneric::OnConnectionLost(const ISocketResponse& response) {
  const std::string reason = response.Params().GetText("reason").ValueOr("");
  Logger::Log(ELogColor::CYAN, "Lost Connection Reason: {0}", {reason});
  const bool failed = FailPendingRequests();
  bool offered = false;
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

void SceneGeneric::OnExtension(const std::string& eventType, const ISocketResponse& response) {
  const std::optional<std::string> command = Utility::CommandOf(response.Params());
  if (!command) {
    Logger::LogWarning("Extension response without a command: ignored");
    return;
  }
  const std::string& cmd = *command;
  const KvObject* payload = Utility::PayloadOf(response.Params());
  AppGlobal& global = AppGlobal::Instance();
  SceneHandler& flow = SceneHandler::Instance();
  bool bad = false;

  namespace Zone = ::game::message::protobuf::zone;
  namespace Push = ::game::message::protobuf::push;

  if (cmd == S2C::ERROR_COMMAND) {
    auto error = Read<Zone::PB_Error>(payload, "m", bad);
    if (bad) {
      Dropped(cmd);
    } else {
      const std::string message = error ? error->errormessage() : std::string();
      const int code = error ? error->errorcode() : 0;
      AnswerSlot(onAdminMessageCallback, false, message);
      AnswerSlot(SceneLogin::Instance().onLoginCallback, false, message);
      AnswerSlot(SceneWorldGame::Instance().onPlayGameCallback, false, message);
      AnswerSlot(SceneLobby::Instance().onJoinRoomCallback, false, message, code);
      AnswerSlot(SceneLobby::Instance().onQuickJoinRoomCallback, false, message, code);
      AnswerSlot(SceneLobby::Instance().onCreateRoomCallback, false, message, code);
      OrvaneMain::Dispatcher().SetNoticeMessage(EMessage::Error, message);
    }
  }
  if (cmd == S2C::AUTH_CMD) {
    SceneLogin::Instance().onLoginCallback = nullptr;
    if (UserHandler::Instance().UpdateUserVariable(payload)) flow.Scene_GoTo(EScene::WorldGameScene, "");
  }
  if (cmd == S2C::JOIN_LOBBY_ROOM) {
    flow.Scene_GoTo(EScene::LobbyScene, "");
    AnswerSlot(SceneWorldGame::Instance().onPlayGameCallback, true, std::string());
  }
  if (cmd == S2C::JOIN_ROOM) {
    if (!RoomHandler::Instance().SetCurrentRoom(payload)) {
      Dropped(cmd);
    } else {
      AnswerSlot(SceneLobby::Instance().onJoinRoomCallback, true, std::string(), 0);
      AnswerSlot(SceneLobby::Instance().onCreateRoomCallback, true, std::string(), 0);
      onAdminMessageCallback = nullptr;
      OrvaneMain::Dispatcher().onJoinGameEvent.Invoke();
      flow.Scene_GoTo(EScene::GameplayScene, "Gameplay");
    }
  }
  if (cmd == S2C::ROOM_LEAVE_OK) {
    AnswerSlot(SceneGameplay::Instance().onQuitGameCallback, false,
               std::string("Đăng kí thoát bàn thành công.\nVui lòng đợi hết ván chơi."));
  }
  if (cmd == S2C::ROOM_LEAVE_CANCEL) {
    AnswerSlot(SceneGameplay::Instance().onQuitGameCallback, false, std::string("Huỷ thoát bàn thành công."));
  }
  if (cmd == S2C::LEAVE_LOBBY_ROOM) flow.Scene_GoTo(EScene::WorldGameScene, "Gameplay");
  if (cmd == S2C::M_COMMAND) {
    auto receipts = Read<::game::message::protobuf::common::PBReceiptList>(payload, "m", bad);
    if (bad) Dropped(cmd);
    if (receipts && global.mUserInfo) {
      const std::int32_t self = global.mUserInfo->id;
      for (const auto& receipt : receipts->receipts())
        if (receipt.userid() == self) UserHandler::UpdateAsset(receipt.gold());
    }
  }
  if (cmd == S2C::GAME_CONFIG) {
    auto config = Read<Push::PB_ConfigGame>(payload, "", bad);
    if (bad) {
      Dropped(cmd);
    } else {
      global.gameConfig = Utility::ConvertGameConfigObject(config ? &*config : nullptr);
    }
  }
  if (cmd == S2C::GOLD_LEADERBOAD) {
    auto board = Read<::game::message::protobuf::leaderboard::PB_LeaderBoardGoldCoin>(payload, "m", bad);
    if (bad) {
      Dropped(cmd);
    } else {
      global.boards = board ? Utility::ConvertLeaderBoardItem(board->golds())
                            : std::vector<std::shared_ptr<Model::DataLeaderBoardItem>>();
    }
  }
  if (cmd == S2C::CASHOUT_CONFIG) {
    auto config = Read<::game::message::protobuf::lucky::PB_LR_Config>(payload, "m", bad);
    if (bad) {
      Dropped(cmd);
    } else {
      global.cardItems =
          config ? Utility::ConvertCardItem(config->cards()) : std::vector<std::shared_ptr<Model::DataCardItem>>();
    }
  }
  if (cmd == S2C::CASHOUT_HISTORY) {
    auto histories = Read<::game::message::protobuf::lucky::PB_LR_Histories>(payload, "m", bad);
    if (bad) {
      Dropped(cmd);
    } else {
      global.cardItemsHistory = Utility::ConvertCardItemHistory(
          histories ? histories->histories() : ::game::message::protobuf::lucky::PB_LR_Histories().histories());
    }
  }
  if (cmd == S2C::AGENCY_LIST) {
    auto agencies = Read<Push::PB_Agencies>(payload, "", bad);
    if (bad) {
      Dropped(cmd);
    } else {
      global.agency =
          agencies ? Utility::ConverAgency(agencies->agencies()) : std::vector<std::shared_ptr<Model::DataAgency>>();
    }
  }
  if (cmd == S2C::TOPUP_CONFIG) {
    auto config = Read<Push::PB_Push_TopupConfig>(payload, "m", bad);
    if (bad) {
      Dropped(cmd);
    } else {
      global.topupConfig = Utility::ConvertTopupConfig(config ? &*config : nullptr);
    }
  }
  if (cmd == S2C::ANNOUNCEMENTS) {
    auto announcements = Read<Push::PB_Push_Announcements>(payload, "m", bad);
    if (bad) {
      Dropped(cmd);
    } else {
      global.announcements = Utility::ConvertAnnoincement(announcements ? &*announcements : nullptr);
      OrvaneMain::Dispatcher().SetAnnouncements(global.announcements);
    }
  }
  if (cmd == S2C::FREECOIN_INFO) {
    auto info = Read<::game::message::protobuf::freecoin::PB_FreeCoinInfo>(payload, "m", bad);
    if (bad) {
      Dropped(cmd);
    } else {
      global.freeCoin = Utility::ConvertFreeCoin(info ? &*info : nullptr);
    }
  }
  if (cmd == S2C::CHAT_MESSAGES) {
    auto messages = Read<Push::PB_ChatMessages>(payload, "m", bad);
    if (bad) {
      Dropped(cmd);
    } else {
      global.chatMessages = Utility::ConverChatMessage(messages ? &*messages : nullptr);
    }
  }
  if (cmd == S2C::DAILY_GIFT) {
    auto gift = Read<Push::PB_DailyGift>(payload, "m", bad);
    if (bad) {
      Dropped(cmd);
    } else {
      global.CurrentDailyGift = Utility::ConvertDailyGift(gift ? &*gift : nullptr);
      OrvaneMain::Dispatcher().SetDailyGift(global.CurrentDailyGift);
    }
  }
  namespace Mail = ::game::message::protobuf::message;
  if (cmd == S2C::MESSAGES) {
    auto messages = Read<Mail::PB_Messages>(payload, "m", bad);
    if (bad) {
      Dropped(cmd);
    } else {
      InboxHandler::SetSelf(std::make_shared<Model::DataInbox>(
          Utility::ConvertMailboxData(messages ? messages->messages() : Mail::PB_Messages().messages())));
    }
  }
  if (cmd == S2C::MESSAGE_DELETE) {
    bool present = false;
    const std::int32_t id = IntOf(payload, "i", present);
    auto inbox = InboxHandler::Self();  // an absent mailbox counts as empty
    if (present) std::erase_if(*inbox->inbox, [id](const auto& m) { return m && m->id == id; });
    AnswerSlot(onDeleteMessageCallback, true, std::string());
    InboxHandler::UpdateInbox(*InboxHandler::Self()->inbox);
  }
  if (cmd == S2C::MESSAGE_SEEN) {
    bool present = false;
    const std::int32_t id = IntOf(payload, "i", present);
    auto inbox = InboxHandler::Self();
    if (present) {
      auto found = std::find_if(inbox->inbox->begin(), inbox->inbox->end(),
                                [id](const auto& m) { return m && m->id == id; });
      if (found != inbox->inbox->end()) (*found)->seen = true;
    }
    AnswerSlot(onReadMessageCallBack, true, std::string());
    InboxHandler::UpdateInbox(*InboxHandler::Self()->inbox);
  }
  if (cmd == S2C::NEW_MESSAGE) {
    auto messages = Read<Mail::PB_Messages>(payload, "m", bad);
    if (bad) {
      Dropped(cmd);
    } else {
      auto added = Utility::ConvertMailboxData(messages ? messages->messages() : Mail::PB_Messages().messages());
      auto inbox = InboxHandler::Self();
      inbox->inbox->insert(inbox->inbox->end(), added.begin(), added.end());
      InboxHandler::UpdateInbox(*InboxHandler::Self()->inbox);
    }
  }
  if (cmd == S2C::CHANGE_PASS) AnswerSlot(onChangePasswordCallback, true, std::string());
  if (cmd == S2C::TRANSFER_MONEY) {
    const std::string receiver = payload ? payload->GetText("n").ValueOr("") : std::string();
    if (!receiver.empty()) {
      AnswerSlot(onTransferMessageCallback, true, receiver);
    } else {
      auto error = Read<Zone::PB_Error>(payload, "e", bad);
      AnswerSlot(onTransferMessageCallback, false, error ? error->errormessage() : std::string());
    }
  }
  if (cmd == S2C::CASHOUT || cmd == S2C::CANCEL_CASHOUT) {
    auto history = Read<::game::message::protobuf::lucky::PB_LR_History>(payload, "m", bad);
    if (bad) {
      Dropped(cmd);
    } else {
      auto record = history ? Utility::ConvertCardHistory(*history) : nullptr;
      if (cmd == S2C::CASHOUT) {
        HistoryLuckRollHandler::UpdateHistory(record, [](const std::string& text) {
          OrvaneMain::Dispatcher().SetNoticeMessage(EMessage::Error, text);
        });
        AnswerSlot(onAdminMessageCallback, true, std::string("Đổi thẻ thành công"));
      } else {
        HistoryLuckRollHandler::UpdateHistory(record, nullptr);
      }
    }
  }
  if (cmd == S2C::ADMIN_MESSAGE) {
    auto message = Read<Zone::PB_Error>(payload, "m", bad);
    if (bad) {
      Dropped(cmd);
    } else {
      const std::string text = message ? message->errormessage() : std::string();
      OrvaneMain::Dispatcher().SetNoticeMessage(EMessage::Warning, text);
      AnswerSlot(onAdminMessageCallback, true, text);
    }
  }
  if (cmd == S2C::Z_TOPUP_HISTORY) {
    auto topup = Read<::game::message::protobuf::web::PB_Topup>(payload, "m", bad);
    if (bad) {
      Dropped(cmd);
    } else {
      TopupDone done{topup ? topup->type() : 0, topup ? topup->amount() : 0};
      AnswerSlot(onTopupDone, true, std::string("success"), std::any(done));
    }
  }
  if (cmd == S2C::JAR_HISTORIES && onJarHistoriesCallBack) {
    auto histories = Read<::game::message::protobuf::jar::PB_Jar_Histories>(payload, "", bad);
    if (histories) {
      AnswerSlot(onJarHistoriesCallBack, true, std::string(), Utility::ConvertJarHistories(&*histories));
    } else {
      if (bad) Dropped(cmd);
      AnswerSlot(onJarHistoriesCallBack, false, std::string(), std::shared_ptr<Model::JarHistories>());
    }
  }

  if (auto mini = OrvaneMain::MiniGameLogic()) mini->ProcessEvents(eventType, response);
}

}  // namespace Orvane::Core::Flow
