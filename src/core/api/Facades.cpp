/*
 * Gives the interface one thin set of calls over the scene objects, the session state and the
 * socket. Most calls pass their arguments straight to a scene singleton and move the callback
 * along, so the outcome is reported by that scene. Password login, Facebook login and registration
 * are first checked here, and a refused call is answered at once without reaching the scene. A few
 * calls go round the scenes: they write a request to the socket directly, or read and change what
 * AppGlobal, AppSession and the data handlers hold.
 */
#include "core/api/Facades.h"

#include "core/app/AppGlobal.h"
#include "core/app/AppServices.h"
#include "core/app/OrvaneMain.h"
#include "core/app/UserHandler.h"
#include "core/events/DataHandlers.h"
#include "core/flow/SceneGeneric.h"
#include "core/flow/SceneHandler.h"
#include "core/flow/Scenes.h"
#include "foundation/crypto/Crypto.h"
#include "network/model/MetaRecords.h"
#include "network/socket/RequestPool.h"
#include "network/socket/SocketHandler.h"

namespace Orvane::API::Client {

using namespace Core::Flow;
using Core::Network::Socket::RequestPool;

namespace {

// No current scene counts as not being in the login scene, so the guarded calls are refused before
// the first scene is set.
bool InLoginScene() {
  const auto* current = SceneHandler::Instance().Current();
  return current != nullptr && current->SceneType() == EScene::LoginScene;
}

// Runs the callback synchronously, inside the caller's own call, so a caller must be ready for the
// answer before the login function has returned. An empty callback is allowed and makes the
// refusal silent.
void Refuse(const DelegateAPICallback& callback, const char* text) {
  if (callback) callback(false, text);
}

}  // namespace

// The tests run in a fixed order and only the first failure is reported: with both texts empty in
// the login scene, the caller gets kBadUsername and not kBadPassword. Only emptiness is tested, so
// a name made of one space goes on to SceneLogin. The callback is moved only after the last test,
// because Refuse still needs it before that.
void APILogin::Login(const std::string& username, const std::string& password, DelegateAPICallback callback) {
  if (!InLoginScene()) return Refuse(callback, kOnlyInLogin);
  if (username.empty()) return Refuse(callback, kBadUsername);
  if (password.empty()) return Refuse(callback, kBadPassword);
  SceneLogin::Instance().Login(username, password, std::move(callback));
}

// Only the token is required; an empty fbId is passed on as it is.
void APILogin::LoginFacebook(const std::string& fbId, const std::string& fbToken, DelegateAPICallback callback) {
  if (!InLoginScene()) return Refuse(callback, kOnlyInLogin);
  if (fbToken.empty()) return Refuse(callback, kBadToken);
  SceneLogin::Instance().LoginFacebook(fbId, fbToken, std::move(callback));
}

// The scene is the only condition tested here. The three texts are handed over as given, so an
// empty one reaches SceneLogin::Register.
void APILogin::QuickRegister(const std::string& username, const std::string& password, const std::string& numberphone,
                             DelegateAPICallback callback) {
  if (!InLoginScene()) return Refuse(callback, kOnlyInLogin);
  SceneLogin::Instance().Register(username, password, numberphone, std::move(callback));
}

// Unlike the login calls above, this has no scene test, so it can be used from any scene.
void APILogin::Reconnect(DelegateAPICallback callback) { SceneLogin::Instance().Reconnect(std::move(callback)); }
std::string APILogin::SessionId() { return AppGlobal::UserSessionId(); }

void APIWorldGame::PlayGame(const GameType& game, DelegateAPICallback callback) {
  SceneWorldGame::Instance().PlayGame(game, std::move(callback));
}

void APILobby::GetAllRoom(DelegateAPICallbackDataRoom callback) { SceneLobby::Instance().GetAllRoom(std::move(callback)); }
void APILobby::RefreshTable(DelegateAPICallbackDataRoom callback) {
  SceneLobby::Instance().RefreshTable(std::move(callback));
}
// Takes two callbacks with different signatures: one carries an int for the join, the other room
// data as in GetAllRoom. Both are moved into the scene, which decides when each is called.
void APILobby::JoinRoom(const Core::Model::DataRoomInfo& room, DelegateAPICallbackInt onJoinRoom,
                        DelegateAPICallbackDataRoom onGetAllRoom) {
  SceneLobby::Instance().JoinRoom(room, std::move(onJoinRoom), std::move(onGetAllRoom));
}
void APILobby::QuickJoinRoom(DelegateAPICallbackInt callback) { SceneLobby::Instance().QuickJoinRoom(std::move(callback)); }
void APILobby::CreateRoom(int bet, const std::string& pass, int size, int game, DelegateAPICallbackInt callback) {
  SceneLobby::Instance().CreateRoom(bet, pass, size, game, std::move(callback));
}
void APILobby::UnSelectGame() { SceneLobby::Instance().UnSelectGame(); }

void APIGamePlay::QuitGame(DelegateAPICallback callback) { SceneGameplay::Instance().QuitGame(std::move(callback)); }

void APIGeneric::GetMessageAdmin(DelegateAPICallback callback) { SceneGeneric::Instance().GetMessageAdmin(std::move(callback)); }
void APIGeneric::GetGiftCode(const std::string& giftcode, DelegateAPICallback callback) {
  SceneGeneric::Instance().GetGiftCode(giftcode, std::move(callback));
}
void APIGeneric::LikeFacebook(const std::string& fbtoken, DelegateAPICallback callback) {
  SceneGeneric::Instance().LikeFacebook(fbtoken, std::move(callback));
}
void APIGeneric::ShareFacebook(const std::string& fbtoken, DelegateAPICallback callback) {
  SceneGeneric::Instance().ShareFacebook(fbtoken, std::move(callback));
}
void APIGeneric::RateApp(const std::string& fbtoken, DelegateAPICallback callback) {
  SceneGeneric::Instance().RateApp(fbtoken, std::move(callback));
}
void APIGeneric::WatchVideo(DelegateAPICallback callback) { SceneGeneric::Instance().WatchVideo(std::move(callback)); }
void APIGeneric::ClickedBanner(DelegateAPICallback callback) { SceneGeneric::Instance().ClickedBanner(std::move(callback)); }
void APIGeneric::TopUpCard(int telcos, const std::string& code, const std::string& serial, DelegateAPICallback callback,
                           DelegateAPICallbackObject topupcallback) {
  SceneGeneric::Instance().TopUpCard(telcos, code, serial, std::move(callback), std::move(topupcallback));
}
// There is no callback here or in TopupByApple, so the caller learns nothing about the outcome
// from the call itself.
void APIGeneric::TopupByGoogle(const std::string& receipt, const std::string& sign) {
  SceneGeneric::Instance().TopupByGooglge(receipt, sign);
}
void APIGeneric::TopupByApple(const std::string& receipt) { SceneGeneric::Instance().TopupByApple(receipt); }
void APIGeneric::GetCardLucky(int tel, int cardValue, DelegateAPICallback callback) {
  SceneGeneric::Instance().GetCardLucky(tel, cardValue, std::move(callback));
}
// Goes straight to the socket instead of through SceneGeneric and takes no callback, so an answer
// has to be picked up elsewhere.
void APIGeneric::CancelCashout(const std::string& code) { OrvaneMain::Socket().Request(RequestPool::CancelCashout(code)); }
// The amount is an int, while balances in APIUser are 64-bit. A caller that starts from a balance
// must make sure the value fits before passing it.
void APIGeneric::TransferGold(int gold, const std::string& name, const std::string& reason, DelegateAPICallback callback) {
  SceneGeneric::Instance().TransferGold(gold, name, reason, std::move(callback));
}
void APIGeneric::ChangePassword(const std::string& oldPassword, const std::string& newPassword,
                                DelegateAPICallback callback) {
  SceneGeneric::Instance().ChangePassword(oldPassword, newPassword, std::move(callback));
}
void APIGeneric::ReadMessage(int id, DelegateAPICallback callback) { SceneGeneric::Instance().ReadMessage(id, std::move(callback)); }
void APIGeneric::DeleteMessage(int id, DelegateAPICallback callback) {
  SceneGeneric::Instance().DeleteMessage(id, std::move(callback));
}
std::shared_ptr<Core::Model::DataInbox> APIGeneric::GetInbox() { return Core::InboxHandler::Self(); }
std::shared_ptr<Core::Model::DataCardHistory> APIGeneric::GetLuckyHistories() { return Core::HistoryLuckRollHandler::Self(); }
std::shared_ptr<Core::Model::DataCardHistory> APIGeneric::GetCASHOUT() { return Core::HistoryLuckRollHandler::Self(); }
void APIGeneric::JarHistories(DelegateAPICallbackDataJAR callback) { SceneGeneric::Instance().JarHistories(std::move(callback)); }
// Only Content is used from the chat data, and a missing Content is sent as an empty message
// instead of being skipped. The request goes directly to the socket, whereas SendPublicMessage
// passes through SceneGeneric.
void APIGeneric::SendChat(const Core::Model::DataChat& data) {
  OrvaneMain::Socket().Request(RequestPool::GetPublicMessageRequest(data.Content.value_or("")));
}
void APIGeneric::SendPublicMessage(const std::string& message) { SceneGeneric::Instance().SendPublicMessage(message); }
// Returns a shared pointer, so the caller keeps this room alive even if AppGlobal moves on to
// another one. To follow the selection, ask again instead of storing the result.
std::shared_ptr<Core::Model::DataRoomInfo> APIGeneric::SelectedRoomJoin() { return AppGlobal::Instance().SelectedRoomJoin; }
void APIGeneric::LoginOut(DelegateAPICallback callback) { SceneGeneric::Instance().LoginOut(std::move(callback)); }
void APIGeneric::Disconnect(DelegateAPICallback callback) { SceneGeneric::Instance().Disconnect(std::move(callback)); }
void APIGeneric::BackScene(DelegateAPICallback callback) { SceneGeneric::Instance().BackScene(std::move(callback)); }
void APIGeneric::RequestTimeOut() { SceneGeneric::Instance().RequestTimeOut(); }

// Two separate results: the version text goes out through the parameter, the options through the
// return value. The version is always overwritten, and becomes empty when the setting, its client
// details or the version itself is missing. The options do not depend on those tests, so an empty
// version says nothing about them.
std::shared_ptr<AppGameOption> APIGeneric::GetOptionInfo(std::string& version) {
  auto setting = OrvaneMain::Setting();
  auto details = setting ? setting->ClientDetails() : nullptr;
  version = details && details->version ? details->version->ToString() : std::string();
  return AppSession::Option();
}

void APIGeneric::ChangeOptionInfo(std::shared_ptr<AppGameOption> newOption) { AppSession::SetOption(std::move(newOption)); }

// Served by AppServices and not by a scene, so it does not depend on which scene is current.
void APIGeneric::GetMeta(std::function<void(bool, const std::string&)> callback) {
  Core::AppServices::RequestMeta(std::move(callback));
}

// The optional is passed through unchanged, so callers must test it before using the text.
std::optional<std::string> APIGeneric::CryptoDecrypt(const std::string& inputText) { return Utils::Crypto::Decrypt(inputText); }

// The pointer can be null when there is no own user; the two getters below test for that and
// return plain values instead.
std::shared_ptr<Core::Model::UserInfo> APIUser::GetUserInformation() { return Core::UserHandler::Self(); }
void APIUser::UpdateAssetInfo(std::int64_t gold) { Core::UserHandler::UpdateAsset(gold); }
void APIUser::UpdateAvatar(const std::string& avatar) { Core::UserHandler::UpdateAvatar(avatar); }
// An empty result has two causes: there is no own user, or the user has no name set. Callers that
// need to tell them apart should use GetUserInformation.
std::string APIUser::USERNAME() {
  auto self = Core::UserHandler::Self();
  return self && self->userName ? *self->userName : std::string();
}
// Without an own user the id is 0, so 0 must not be taken for a logged-in user.
std::int32_t APIUser::USER_ID() {
  auto self = Core::UserHandler::Self();
  return self ? self->id : 0;
}
std::int64_t APIUser::GetGold() { return Core::UserHandler::GetGoldSelf(); }

}  // namespace Orvane::API::Client
