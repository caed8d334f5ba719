#pragma once

#include <string>

#include "core/flow/Delegates.h"
#include "foundation/util/BaseSingleton.h"
#include "network/socket/RequestPool.h"
#include "network/socket/SocketMessages.h"

namespace Orvane::Core::Flow {

using Network::Socket::ISocketResponse;

// The handler of everything that does not depend on the current scene: the
// socket's second listener. It sends the login when a connection is made,
// drives the road back to the login scene on a lost connection, moves the
// flow on the login, game-choice and room-join replies, stores pushed data
// in the global state, owns the account and economy requests of the screens
// (one pending callback per slot; a new request replaces an unanswered
// one), fails every pending callback on "er", and finally hands every
// extension response to the mini game's logic. Main thread.
//
// A lost link (any reason, any scene, the login scene too) and a resumed one
// end every pending request: an answer sent while the link was down is
// gone. Each pending callback then fails once with kLinkLostText, and one
// notice says so unless the reconnect offer does. A lost login is failed,
// never sent again by itself: against a server that cuts every login that
// would loop. A request made while the link is down fails the same way on
// the next main-thread turn instead of waiting for an answer that cannot
// come.
class SceneGeneric final : public BaseSingleton<SceneGeneric> {
 public:
  static constexpr const char* kLostConnectionText = "Bạn bị mất kết nối. Bạn có muốn kết nối lại?";
  static constexpr const char* kLinkLostText = "Mất kết nối tới máy chủ, vui lòng thử lại.";

  // Hands the request to the socket; while it is not connected the request
  // cannot go out, and every pending callback fails on the next main-thread
  // turn.
  static void Send(const Network::Socket::RequestPool::Request& request);
  // Fails every pending callback of this handler and of the scene objects
  // once with kLinkLostText; whether any was pending.
  bool FailPendingRequests();

  // Adds the common handler to the socket's listeners (once).
  static void StartListenerEvent();
  static void StopListenerEvent();

  void GetGiftCode(const std::string& giftcode, DelegateAPICallback callback);
  void GetMessageAdmin(DelegateAPICallback callback);
  void LikeFacebook(const std::string& fbtoken, DelegateAPICallback callback);
  void ShareFacebook(const std::string& fbtoken, DelegateAPICallback callback);
  void RateApp(const std::string& fbtoken, DelegateAPICallback callback);
  void WatchVideo(DelegateAPICallback callback);
  void ClickedBanner(DelegateAPICallback callback);
  void ChangePassword(const std::string& oldPassword, const std::string& newPassword, DelegateAPICallback callback);
  void ReadMessage(int id, DelegateAPICallback callback);
  void DeleteMessage(int id, DelegateAPICallback callback);
  void TopupByApple(const std::string& receipt);
  void TopupByGooglge(const std::string& receipt, const std::string& sign);
  void TopUpCard(int telcos, const std::string& code, const std::string& serial, DelegateAPICallback callback,
                 DelegateAPICallbackObject topupCallBack);
  void GetCardLucky(int tel, int cardValue, DelegateAPICallback callback);
  void TransferGold(int gold, const std::string& name, const std::string& reason, DelegateAPICallback callback);
  void JarHistories(DelegateAPICallbackDataJAR callback);
  void SendPublicMessage(const std::string& message);
  // The logout request, when a loading wait times out.
  void RequestTimeOut();

  // Forgets the saved login, answers (true, ""), then DisconnectAndLogin.
  void LoginOut(DelegateAPICallback onLogoutCallback);
  // Closes the socket and goes to the login scene; the global state stays.
  void Disconnect(DelegateAPICallback onDisconnectCallback);
  // Closes the socket in the world-game and lobby scenes.
  void BackScene(DelegateAPICallback onBackSceneCallback);
  // The login scene, the socket closed, the own user, the room and the
  // global state forgotten; the meta data kept.
  void DisconnectAndLogin();

  void GenericProcessEvents(const std::string& eventType, const ISocketResponse& response);

  DelegateAPICallback onAdminMessageCallback;
  DelegateAPICallback onChangePasswordCallback;
  DelegateAPICallback onReadMessageCallBack;
  DelegateAPICallback onDeleteMessageCallback;
  DelegateAPICallback onTransferMessageCallback;
  DelegateAPICallbackDataJAR onJarHistoriesCallBack;
  DelegateAPICallbackObject onTopupDone;
  // Stored only: nothing answers them.
  DelegateAPICallback onLogoutCallback;
  DelegateAPICallback onDisconnectCallback;
  DelegateAPICallback onBackSceneCallback;

 protected:
  void Init() override {}

 private:
  friend BaseSingleton<SceneGeneric>;
  SceneGeneric() = default;
  void OnConnection(const ISocketResponse& response);
  void OnConnectionLost(const ISocketResponse& response);
  void OnConnectionResume();
  void OnExtension(const std::string& eventType, const ISocketResponse& response);
};

}  // namespace Orvane::Core::Flow
