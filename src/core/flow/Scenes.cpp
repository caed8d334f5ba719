/*
 * Turns what the user asks for into socket requests and server events into callbacks or view
 * events. A request method stores its callback in a member of its scene before it sends, so the
 * slot is filled by the time the answer arrives. The login methods also pass their data through
 * AppGlobal, since the login may have to wait for a connection. The lobby decodes room lists
 * itself and keeps the last one as a cache. The table scene translates common commands for the
 * installed game logic and then passes on the raw event.
 */
#include "core/flow/Scenes.h"

#include "core/flow/SceneGeneric.h"

#include "core/app/AppGlobal.h"
#include "core/app/AppSession.h"
#include "core/app/OrvaneMain.h"
#include "core/events/DataHandlers.h"
#include "foundation/logging/Logger.h"
#include "game/common.pb.h"
#include "game/ingame/common.pb.h"
#include "game/zone.pb.h"
#include "network/commands/Fields.h"
#include "network/model/TableEvents.h"
#include "network/payload/PayloadUtility.h"
#include "network/socket/RequestPool.h"
#include "network/socket/SocketHandler.h"

namespace Orvane::Core::Flow {

namespace S2C = Fields::ServerToClient;
namespace Utility = Utils::Utility;
using Network::Socket::RequestPool;

namespace {
void Send(const RequestPool::Request& request) { SceneGeneric::Send(request); }
}  // namespace

// ---- login --------------------------------------------------------------------

IScene* SceneLogin::NextScene() const { return &SceneWorldGame::Instance(); }

// Reads the login from AppGlobal instead of taking parameters, so the caller must fill in
// loginType and its fields first. For example, loginType 2 on an open socket sends token and fbId
// at once.
void SceneLogin::ConnectOrSend() {
  auto& socket = OrvaneMain::Socket();
  if (!socket.IsConnected()) {
    // Returning here keeps a request from going out on a socket that is not open yet, and keeps
    // the login from being sent twice.
    socket.Connect();  // the connection event sends the login
    return;
  }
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
    // Another value means no login was chosen: nothing is sent and onLoginCallback keeps waiting.
    default:
      break;
  }
}

// The saved copy serves a later Reconnect, while the AppGlobal copy serves the login under way.
// Both are written before ConnectOrSend, which may send immediately.
void SceneLogin::Login(const std::string& username, const std::string& password, DelegateAPICallback callback) {
  AppSession::EnsureLogin().SaveLoginInfo(username, password);
  AppGlobal& global = AppGlobal::Instance();
  global.username = username;
  global.password = password;
  global.loginType = 1;
  onLoginCallback = std::move(callback);
  ConnectOrSend();
}

void SceneLogin::LoginFacebook(const std::string& fbId, const std::string& fbToken, DelegateAPICallback callback) {
  AppSession::EnsureLogin().SaveFbLoginInfo(fbId, fbToken);
  AppGlobal& global = AppGlobal::Instance();
  global.fbId = fbId;
  global.token = fbToken;
  // Selects the token and fbId pair; a user name and password left in AppGlobal by an earlier
  // login are then not read.
  global.loginType = 2;
  onLoginCallback = std::move(callback);
  ConnectOrSend();
}

void SceneLogin::Register(const std::string& username, const std::string& password, const std::string& phone,
                          DelegateAPICallback callback) {
  AppSession::EnsureLogin().SaveRegisterForm(username, password, phone);
  AppGlobal& global = AppGlobal::Instance();
  global.username = username;
  global.password = password;
  global.phone = phone;
  // Selects the registration request, the one kind that also reads phone.
  global.loginType = 3;
  onLoginCallback = std::move(callback);
  ConnectOrSend();
}

// Copies the saved login into AppGlobal and connects; the login itself goes out on the connection
// event. A pair counts only when both halves are present: with an FbId but an empty token, a saved
// user name and password are used and loginType becomes 1.
void SceneLogin::Reconnect(DelegateAPICallback) {
  auto login = AppSession::Login();
  // Leaves before AppGlobal is touched, so the values of the current login survive when nothing is
  // saved.
  if (!login || !login->HasSavedLogin()) return;
  AppGlobal& global = AppGlobal::Instance();
  const std::string token = login->GetToken();
  const std::string password = login->GetPassword();
  if (login->FbId && !login->FbId->empty() && !token.empty()) {
    global.fbId = *login->FbId;
    global.token = token;
    global.loginType = 2;
  } else if (login->Username && !login->Username->empty() && !password.empty()) {
    global.username = *login->Username;
    global.password = password;
    global.loginType = 1;
  }
  OrvaneMain::Socket().Connect();
}

// ---- world game -------------------------------------------------------------------

IScene* SceneWorldGame::NextScene() const { return &SceneLobby::Instance(); }
IScene* SceneWorldGame::PrevScene() const { return &SceneLogin::Instance(); }

// AppGlobal is given the address of the game, not a copy, so the object must live as long as it
// stays selected.
void SceneWorldGame::PlayGame(const GameType& game, DelegateAPICallback callback) {
  AppGlobal::Instance().SelectedGame = &game;
  onPlayGameCallback = std::move(callback);
  Send(RequestPool::GetPlayGameRequest(game));
}

// ---- lobby --------------------------------------------------------------------------

IScene* SceneLobby::NextScene() const { return &SceneGameplay::Instance(); }
IScene* SceneLobby::PrevScene() const { return &SceneWorldGame::Instance(); }

// The cached answer sends nothing, and the callback is also kept for the next list if the slot is
// free. With an empty cache, the callback replaces a waiting one.
void SceneLobby::GetAllRoom(DelegateAPICallbackDataRoom callback) {
  if (!listCacheDataRoom.empty() && callback) {
    // The callback gets its own copy of the list, because it may lead to a new list being stored
    // in listCacheDataRoom while it is still reading.
    const RoomList cached = listCacheDataRoom;
    callback(true, "", cached);
    // Tested after the call, so a callback that the call itself has installed, for example through
    // RefreshTable, is not overwritten.
    if (!onGetAllRoom) onGetAllRoom = std::move(callback);
    return;
  }
  onGetAllRoom = std::move(callback);
}

// The cache is left as it is until the new list arrives; ProcessEvents then replaces it and
// answers this callback.
void SceneLobby::RefreshTable(DelegateAPICallbackDataRoom callback) {
  onGetAllRoom = std::move(callback);
  Send(RequestPool::GetRefreshTableRequest());
}

// Only the room id is read from room; the second argument of the request is left out.
void SceneLobby::JoinRoom(const Model::DataRoomInfo& room, DelegateAPICallbackInt callback, DelegateAPICallbackDataRoom) {
  onJoinRoomCallback = std::move(callback);
  Send(RequestPool::GetJoinRoomRequest(room.roomId, std::nullopt));
}

void SceneLobby::QuickJoinRoom(DelegateAPICallbackInt callback) {
  onQuickJoinRoomCallback = std::move(callback);
  Send(RequestPool::GetQuickJoinRoomRequest());
}

void SceneLobby::CreateRoom(int bet, const std::string& pass, int size, int game, DelegateAPICallbackInt callback) {
  onCreateRoomCallback = std::move(callback);
  Send(RequestPool::GetRequestCreateRoom(bet, pass, size, game));
}

void SceneLobby::UnSelectGame() { Send(RequestPool::GetUnSelectGameRequest()); }

// Lets through only an extension response carrying GET_ROOMS, and rebuilds the whole list from it
// rather than merging it into the old one.
void SceneLobby::ProcessEvents(const std::string& eventType, const ISocketResponse& response) {
  if (eventType != Realtime::EventType::ExtensionResponse) return;
  if (Utility::CommandOf(response.Params()) != S2C::GET_ROOMS) return;
  auto rooms = Utility::ProtobufToObject<::game::message::protobuf::zone::PBRoomList>(
      Utility::PayloadOf(response.Params()), "c");
  RoomList list;
  // Starts empty: if no message could be decoded, the cache ends up empty and the next GetAllRoom
  // waits for a list.
  if (rooms) {
    for (const auto& room : rooms->goldrooms()) {
      auto info = std::make_shared<Model::DataRoomInfo>();
      info->roomId = room.roomid();
      info->userCount = room.usercount();
      info->betAmount = room.stakes();
      info->maxUsers = room.size();
      info->locked = room.locked();
      // The flag becomes a number: 1 for a room that is playing, 0 for one that is not.
      info->gameState = room.playing() ? 1 : 0;
      // An optional field: when it is absent, gameName keeps its initial value.
      if (room.has_gameruletype()) info->gameName = room.gameruletype();
      list.push_back(std::move(info));
    }
  }
  // Stored before the callback is answered, so a GetAllRoom made from inside the callback already
  // sees the new rooms.
  listCacheDataRoom = list;
  AnswerSlot(onGetAllRoom, true, std::string(), list);
}

// ---- table --------------------------------------------------------------------------

IScene* SceneGameplay::NextScene() const { return &SceneLobby::Instance(); }
IScene* SceneGameplay::PrevScene() const { return &SceneLobby::Instance(); }

// The logic is looked up anew on entry and on exit, so each call reaches whichever logic is
// installed at that moment.
void SceneGameplay::BeginScene() {
  if (auto logic = OrvaneMain::GameLogic()) logic->EnterGameplay();
}

void SceneGameplay::EndScene() {
  if (auto logic = OrvaneMain::GameLogic()) logic->ExitGameplay();
}

void SceneGameplay::QuitGame(DelegateAPICallback callback) {
  onQuitGameCallback = std::move(callback);
  Send(RequestPool::GetQuitGameRequest());
}

// Works in two steps: a known command is first dispatched as a typed response, then the same event
// goes to the logic in raw form. A payload that cannot be decoded skips only the first step.
void SceneGameplay::ProcessEvents(const std::string& eventType, const ISocketResponse& response) {
  Logger::Log("ProcessEvents-SceneGameplay");
  // Holding a shared pointer keeps the logic alive to the end of this method, even if a dispatched
  // response leads to its removal.
  std::shared_ptr<IGameplay> logic = OrvaneMain::GameLogic();
  if (eventType == Realtime::EventType::ExtensionResponse && logic) {
    // A missing command becomes an empty string, so the comparisons below need no further check.
    const std::string cmd = Utility::CommandOf(response.Params()).value_or("");
    Logger::Log("Command: " + cmd);
    const Realtime::KvObject* payload = Utility::PayloadOf(response.Params());
    namespace InGame = ::v2::game::message::protobuf::ingame::common;
    if (cmd == S2C::M_COMMAND) {
      if (auto receipts = Utility::ProtobufToObject<::game::message::protobuf::common::PBReceiptList>(payload, "m"))
        logic->DispathToClient(cmd, std::make_shared<Model::ResponseMCommand>(receipts->receipts()));
    }
    if (cmd == S2C::PUBLIC_MESSAGE_COMMAND) {
      if (auto chat = Utility::ProtobufToObject<::game::message::protobuf::common::PBPublicMessage>(payload, "m"))
        logic->DispathToClient(cmd, std::make_shared<Model::ResponseChat>(chat->position(), chat->message()));
    }
    if (cmd == S2C::GAME_START_COMMAND) logic->DispathToClient(cmd, std::make_shared<Model::ResponseStartGame>());
    if (cmd == S2C::CANCEL_START_COMMAND) logic->DispathToClient(cmd, std::make_shared<Model::ResponseCancelGame>());
    // Only logged here; the logic still receives it through the raw event at the end.
    if (cmd == S2C::STARTED_GAME_COMMAND) Logger::Log("started van moi");
    // Ready and unready share one response type and differ in its last argument. The positions are
    // copied into a vector, so the response does not depend on the decoded message, which ends
    // with this block.
    if (cmd == S2C::USER_READY) {
      if (auto ready = Utility::ProtobufToObject<InGame::PBUserReady>(payload, "m"))
        logic->DispathToClient(cmd, std::make_shared<Model::ResponseUserReady>(
                                        ready->position(),
                                        std::vector<std::int32_t>(ready->positions().begin(), ready->positions().end()),
                                        true));
    }
    if (cmd == S2C::USER_UN_READY) {
      if (auto ready = Utility::ProtobufToObject<InGame::PBUserUnReady>(payload, "m"))
        logic->DispathToClient(cmd, std::make_shared<Model::ResponseUserReady>(
                                        ready->position(),
                                        std::vector<std::int32_t>(ready->positions().begin(), ready->positions().end()),
                                        false));
    }
    // These fields are read straight from the payload, hence the null check here. The jar is
    // updated before the dispatch, so a view reading it sees the new value. With "j" at 500 and no
    // "+", the jar becomes 500 and the response carries 0.
    if (cmd == S2C::JAR_BURN && payload != nullptr) {
      JarHandler::UpdateJar(payload->GetInt("j").ValueOr(0));
      logic->DispathToClient(cmd, std::make_shared<Model::ResponseJarBurn>(payload->GetText("u").ValueOr(""),
                                                                           payload->GetInt("+").ValueOr(0)));
    }
  }
  if (logic) logic->ProcessEvents(eventType, response);
}

}  // namespace Orvane::Core::Flow
