#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/app/AppSession.h"
#include "core/flow/Delegates.h"
#include "domain/gametype/GameType.h"
#include "network/model/ContentRecords.h"
#include "network/model/EconomyRecords.h"
#include "network/model/UserInfo.h"

// The static facades that screens, dialogs and tables call: each forwards to
// the scene object or common handler that owns the request and its pending
// callback, or reads the global state. Main thread.
namespace Orvane::API::Client {

class APILogin {
 public:
  static constexpr const char* kOnlyInLogin = "API chỉ được thực thi khi ở màn Login";
  static constexpr const char* kBadUsername = "Username không hợp lệ, vui lòng thử lại.";
  static constexpr const char* kBadPassword = "Password không hợp lệ, vui lòng thử lại.";
  static constexpr const char* kBadToken = "Access Token không hợp lệ, vui lòng thử lại.";

  // Refused at once, in this order, outside the login scene, for an empty
  // user name, for an empty password. A successful login does not call the
  // callback: the flow moves to the game chooser instead.
  static void Login(const std::string& username, const std::string& password, DelegateAPICallback onLoginCallback);
  static void LoginFacebook(const std::string& fbId, const std::string& fbToken, DelegateAPICallback onLoginCallback);
  static void QuickRegister(const std::string& username, const std::string& password, const std::string& numberphone,
                            DelegateAPICallback callback);
  // Logs in again with the saved login, in any scene.
  static void Reconnect(DelegateAPICallback onLoginCallback = {});
  static std::string SessionId();
};

class APIWorldGame {
 public:
  static void PlayGame(const GameType& game, DelegateAPICallback onPlayGameCallback);
};

class APILobby {
 public:
  static void GetAllRoom(DelegateAPICallbackDataRoom onGetAllRoom);
  static void RefreshTable(DelegateAPICallbackDataRoom onGetAllRoom);
  static void JoinRoom(const Core::Model::DataRoomInfo& room, DelegateAPICallbackInt onJoinRoom,
                       DelegateAPICallbackDataRoom onGetAllRoom = {});
  static void QuickJoinRoom(DelegateAPICallbackInt onQuickJoinRoomCallback);
  static void CreateRoom(int bet, const std::string& pass, int size, int game,
                         DelegateAPICallbackInt onCreateRoomCallback);
  static void UnSelectGame();
};

class APIGamePlay {
 public:
  static void QuitGame(DelegateAPICallback onQuitGameCallback);
};

class APIGeneric {
 public:
  static void GetMessageAdmin(DelegateAPICallback callback);
  static void GetGiftCode(const std::string& giftcode, DelegateAPICallback callback);
  static void LikeFacebook(const std::string& fbtoken, DelegateAPICallback callback);
  static void ShareFacebook(const std::string& fbtoken, DelegateAPICallback callback);
  static void RateApp(const std::string& fbtoken, DelegateAPICallback callback);
  static void WatchVideo(DelegateAPICallback callback);
  static void ClickedBanner(DelegateAPICallback callback);
  static void TopUpCard(int telcos, const std::string& code, const std::string& serial, DelegateAPICallback callback,
                        DelegateAPICallbackObject topupcallback);
  static void TopupByGoogle(const std::string& receipt, const std::string& sign);
  static void TopupByApple(const std::string& receipt);
  static void GetCardLucky(int tel, int cardValue, DelegateAPICallback callback);
  static void CancelCashout(const std::string& code);
  static void TransferGold(int gold, const std::string& name, const std::string& reason, DelegateAPICallback callback);
  static void ChangePassword(const std::string& oldPassword, const std::string& newPassword,
                             DelegateAPICallback callback);
  static void ReadMessage(int id, DelegateAPICallback callback);
  static void DeleteMessage(int id, DelegateAPICallback callback);
  static std::shared_ptr<Core::Model::DataInbox> GetInbox();
  static std::shared_ptr<Core::Model::DataCardHistory> GetLuckyHistories();
  static std::shared_ptr<Core::Model::DataCardHistory> GetCASHOUT();
  static void JarHistories(DelegateAPICallbackDataJAR callback);
  static void SendChat(const Core::Model::DataChat& data);
  static void SendPublicMessage(const std::string& message);
  static std::shared_ptr<Core::Model::DataRoomInfo> SelectedRoomJoin();
  static void LoginOut(DelegateAPICallback onLogoutCallback);
  static void Disconnect(DelegateAPICallback onDisconnectCallback = {});
  static void BackScene(DelegateAPICallback onBackSceneCallback = {});
  static void RequestTimeOut();
  // The saved options (null before the cache load) and the client version
  // text.
  static std::shared_ptr<AppGameOption> GetOptionInfo(std::string& version);
  static void ChangeOptionInfo(std::shared_ptr<AppGameOption> newOption);
  // The start-up meta request (the web layer's; see AppServices).
  static void GetMeta(std::function<void(bool, const std::string&)> callback);
  // The string cipher; none for a text that does not decipher.
  static std::optional<std::string> CryptoDecrypt(const std::string& inputText);
};

class APIUser {
 public:
  static std::shared_ptr<Core::Model::UserInfo> GetUserInformation();
  static void UpdateAssetInfo(std::int64_t gold);
  static void UpdateAvatar(const std::string& avatar);
  static std::string USERNAME();
  static std::int32_t USER_ID();
  static std::int64_t GetGold();
};

}  // namespace Orvane::API::Client
