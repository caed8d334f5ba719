#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Event.h"
#include "foundation/util/BaseSingleton.h"
#include "platform/kits/SocialKit.h"

namespace Orvane::Screens {

enum class SocialType { Facebook = 0, GooglePlus = 1 };

class ISocialNetwork {
 public:
  using BoolCallback = std::function<void(bool)>;
  virtual ~ISocialNetwork() = default;
  virtual const std::string& FbId() const = 0;
  virtual void SetFbId(std::string id) = 0;
  virtual const std::string& Token() const = 0;
  virtual void SetToken(std::string token) = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual void SetIsLoggedIn(bool value) = 0;
  virtual void SocialInit() = 0;
  virtual void SocialLogin() = 0;
  virtual void SocialLogout() = 0;
  virtual void Publish(const std::string& content, const std::string& url, BoolCallback onShareComplete) = 0;
  virtual void AppLike(BoolCallback onLikeComplete) = 0;
  virtual void LogPurchase(const std::string& price, const std::string& username) = 0;
  virtual void Invite() = 0;
  virtual void GameRequest() = 0;
  virtual void GetFriendsPlayingThisGame(std::function<void(const std::map<std::string, std::string>&)> onComplete) = 0;
};

// The plain id, token and login flag.
class SocialNetwork : public ISocialNetwork {
 public:
  const std::string& FbId() const override { return fbId_; }
  void SetFbId(std::string id) override { fbId_ = std::move(id); }
  const std::string& Token() const override { return token_; }
  void SetToken(std::string token) override { token_ = std::move(token); }
  bool IsLoggedIn() const override { return isLoggedIn_; }
  void SetIsLoggedIn(bool value) override { isLoggedIn_ = value; }

 private:
  std::string fbId_;
  std::string token_;
  bool isLoggedIn_ = false;
};

// The Facebook network over the social-network kit.
class FacebookHandler final : public SocialNetwork {
 public:
  static constexpr const char* kUnavailableText = "Đăng nhập Facebook hiện không khả dụng.";

  explicit FacebookHandler(std::shared_ptr<Platform::Kits::ISocialKit> kit) : kit_(std::move(kit)) {}

  void SocialInit() override;
  void SocialLogin() override;
  // Logs out of the kit whenever it holds a token, and forgets the id, the
  // token and the flag, so that nothing of the session outlives it.
  void SocialLogout() override;
  void Publish(const std::string& content, const std::string& url, BoolCallback onShareComplete) override;
  void AppLike(BoolCallback onLikeComplete) override;
  void LogPurchase(const std::string& price, const std::string& username) override;
  void Invite() override {}
  void GameRequest() override;
  void GetFriendsPlayingThisGame(std::function<void(const std::map<std::string, std::string>&)> onComplete) override;

  Platform::Kits::ISocialKit& Kit() const { return *kit_; }

 private:
  void OnInit();
  void GetCurrentUser();
  void AuthCallBack(const Platform::Kits::SocialResult& result);
  void OnLoginCompleted(bool isSuccess);

  std::shared_ptr<Platform::Kits::ISocialKit> kit_;
  SocialType type_ = SocialType::Facebook;
  // Answers of the kit that arrive after this network is gone are dropped.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The social-network service, for the whole run: the Facebook network and
// an empty second slot. Main thread.
class SocialService final : public BaseSingleton<SocialService> {
 public:
  // The kit the next service is made with (default: none, which gives an
  // unavailable desktop kit).
  static void SetKit(std::shared_ptr<Platform::Kits::ISocialKit> kit);

  static void SocialStart();
  static void SocialLogin(SocialType type);
  static void SocialLogout(SocialType type);
  static void SocialLogout();
  // Null for the empty slot.
  static ISocialNetwork* GetSocialNetwork(SocialType type);
  static void ShareFaceBook(const std::string& content, const std::string& url,
                            ISocialNetwork::BoolCallback onShareComplete);
  static void LikeFaceBook(ISocialNetwork::BoolCallback onLikeComplete);
  static void LogPurchase(const std::string& price, const std::string& username);
  static void InviteFaceBook();
  static void GameRequestFaceBook();
  static void GetFriendsPlayingThisGame(std::function<void(const std::map<std::string, std::string>&)> onComplete);

  // Raise the events, each only when someone listens.
  void SetOnLoginComplete(SocialType type, bool value);
  void DispathAccessTokenNotFound(SocialType type);
  void DispathInitComplete(SocialType type);

  Engine::Event<SocialType> onInitComplete;
  Engine::Event<SocialType, bool> onLoginComplete;
  Engine::Event<SocialType> onAccessTokenNotFound;
  Engine::Event<SocialType> onLogout;

  std::unique_ptr<ISocialNetwork> facebook;
  std::unique_ptr<ISocialNetwork> google;

 protected:
  void Init() override;

 private:
  friend BaseSingleton<SocialService>;
  SocialService() = default;
};

}  // namespace Orvane::Screens
