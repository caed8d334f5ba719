/*
 * Carries social-network requests from the game to a kit and brings the answers back as events.
 * The static calls of SocialService pick a network from the singleton, FacebookHandler turns them
 * into kit calls, and the kit's callbacks end in the service's events. SetKit has to run before
 * the singleton is created, because Init reads the kit once. SocialStart has to finish before
 * SocialLogin has any effect. The session lives twice, in the kit's token and in the handler's
 * copies of id, token and flag.
 */
#include "screens/social/SocialService.h"

#include "core/app/AppServices.h"
#include "core/app/AppSession.h"
#include "core/dialogs/LoadingView.h"
#include "foundation/logging/Logger.h"
#include "screens/hall/HallConfig.h"

namespace Orvane::Screens {

namespace Kits = Platform::Kits;

namespace {

// Built on first use, so SetKit works even during static start-up, and never deleted, so no exit
// order can destroy it while it is still needed.
std::shared_ptr<Kits::ISocialKit>& NextKit() {
  static auto* kit = new std::shared_ptr<Kits::ISocialKit>;
  return *kit;
}

void HideLoading() {
  if (auto* loading = Service::LoadingView::Instance()) loading->Show(false);
}

}  // namespace

// ---- Facebook ---------------------------------------------------------------------

void FacebookHandler::SocialInit() {
  // A kit that is already up is only activated again: OnInit is not run, so onInitComplete is not
  // raised a second time.
  if (kit_->IsInitialized()) {
    kit_->ActivateApp();
    return;
  }
  // The callback may outlive the handler. alive_ dies with the handler, so the weak pointer must
  // be tested before this is touched; the second callback captures nothing and needs no such test.
  kit_->Init(HallConfig::Current().social.appId, [this, alive = std::weak_ptr<int>(alive_)] {
    if (!alive.expired()) OnInit();
  }, [](bool isGameShown) {
    // The game stands still while the kit's own screens are up.
    if (auto* engine = Engine::Engine::Current()) engine->SetTimeScale(isGameShown ? 1.0f : 0.0f);
  });
}

void FacebookHandler::OnInit() {
  Logger::Log("FB Init completed");
  SocialService::Instance().DispathInitComplete(type_);
  // A token the kit already holds logs the user in with no screen at all. Listeners hear
  // onInitComplete first and onLoginComplete after it.
  if (kit_->CurrentAccessToken()) GetCurrentUser();
}

void FacebookHandler::GetCurrentUser() {
  const auto token = kit_->CurrentAccessToken();
  if (!token) return;
  // Id and token are stored before the event is raised, so that its listeners can read them from
  // the network.
  SetFbId(token->userId);
  SetToken(token->token);
  SocialService::Instance().SetOnLoginComplete(type_, true);
}

void FacebookHandler::SocialLogin() {
  if (!kit_->IsInitialized()) return;
  kit_->LogInWithReadPermissions({"public_profile", "email"},
                                 [this, alive = std::weak_ptr<int>(alive_)](const Kits::SocialResult& result) {
                                   if (!alive.expired()) AuthCallBack(result);
                                 });
}

// A cancelled login falls through both tests and only hides the loading view, as does a Done
// answer when the kit has no login. Error and Unavailable also clear the app's login, and only
// Unavailable shows a message.
void FacebookHandler::AuthCallBack(const Kits::SocialResult& result) {
  if (result.outcome == Kits::SocialOutcome::Error || result.outcome == Kits::SocialOutcome::Unavailable) {
    if (auto login = AppSession::Login()) login->Clear();
    HideLoading();
    Logger::Log(result.error);
    // Without a reachable network the user would otherwise see nothing.
    if (result.outcome == Kits::SocialOutcome::Unavailable)
      Core::AppServices::Dialogs().ShowMessage("THÔNG BÁO", kUnavailableText);
    return;
  }
  if (result.outcome == Kits::SocialOutcome::Done && kit_->IsLoggedIn()) {
    // Set before OnLoginCompleted, whose event may lead listeners to ask IsLoggedIn. This path
    // leaves the loading view as it is.
    SetIsLoggedIn(true);
    OnLoginCompleted(true);
    Logger::Log("FB is logged in");
    return;
  }
  HideLoading();
  Logger::Log("FB is not logged in");
}

// Success without a token raises onAccessTokenNotFound and no login event, so a listener that
// waits for an end to the login needs both events.
void FacebookHandler::OnLoginCompleted(bool isSuccess) {
  Logger::Log(std::string("FB Login: ") + (isSuccess ? "True" : "False"));
  if (!isSuccess) {
    SocialService::Instance().SetOnLoginComplete(type_, false);
  } else if (kit_->CurrentAccessToken()) {
    GetCurrentUser();
  } else {
    SocialService::Instance().DispathAccessTokenNotFound(type_);
  }
}

void FacebookHandler::SocialLogout() {
  // The flag is set only in AuthCallBack; a session taken up from an existing token in OnInit
  // leaves it false, hence the second test. The flag is read here, so it is cleared afterwards.
  if (IsLoggedIn() || kit_->CurrentAccessToken()) kit_->LogOut();
  SetFbId("");
  SetToken("");
  SetIsLoggedIn(false);
}

void FacebookHandler::Publish(const std::string& content, const std::string& url, BoolCallback onShareComplete) {
  kit_->ShareLink(url, content, "", "", [onShareComplete](const Kits::SocialResult& result) {
    if (!onShareComplete) return;
    if (result.outcome == Kits::SocialOutcome::Cancelled) {
      onShareComplete(false);
      return;
    }
    // Done counts as shared only when the error text is empty as well.
    onShareComplete(result.error.empty() && result.outcome == Kits::SocialOutcome::Done);
  });
}

void FacebookHandler::AppLike(BoolCallback onLikeComplete) {
  Core::AppServices::OpenUrl(HallConfig::Current().social.pageLink);
  // True means that the page was asked to open, not that the user liked it.
  if (onLikeComplete) onLikeComplete(true);
}

void FacebookHandler::LogPurchase(const std::string& price, const std::string& username) {
  float amount = 0;
  try {
    // stof reads the leading number: "15000 VND" gives 15000, while "free" throws and is dropped
    // with a warning before the kit sees it.
    amount = std::stof(price);
  } catch (const std::exception&) {
    Logger::LogWarning("Purchase log with an unreadable price: {0}", {price});
    return;
  }
  kit_->LogPurchase(amount, "VND", {{"fb_content_id", username}});
}

void FacebookHandler::GameRequest() {
  kit_->AppRequest("Hey! Come and play this awesome game!", "", HallConfig::Current().social.requestTitle, nullptr);
}

void FacebookHandler::GetFriendsPlayingThisGame(
    std::function<void(const std::map<std::string, std::string>&)> onComplete) {
  kit_->GraphRequest("/me/friends", "GET", [](const Kits::GraphResult& result) {
    if (!result.error.empty()) Logger::Log("Not get list friends");
  });
  kit_->GraphRequest("/me/friends", "GET", [onComplete](const Kits::GraphResult& result) {
    if (onComplete) onComplete(result.data);
  });
}

// ---- the service ---------------------------------------------------------------------

void SocialService::SetKit(std::shared_ptr<Kits::ISocialKit> kit) { NextKit() = std::move(kit); }

void SocialService::Init() {
  // Copied, not taken out, so a service created later starts with the same kit.
  auto kit = NextKit();
  if (!kit) kit = std::make_shared<Kits::DesktopSocialKit>(Kits::DesktopSocialKit::Options{});
  facebook = std::make_unique<FacebookHandler>(std::move(kit));
}

void SocialService::SocialStart() { Instance().facebook->SocialInit(); }

void SocialService::SocialLogin(SocialType type) {
  if (ISocialNetwork* network = GetSocialNetwork(type)) network->SocialLogin();
}

void SocialService::SocialLogout(SocialType type) {
  // Raised before the network forgets its session, so listeners can still read the id and token.
  // It is raised for an empty slot too: the overload without arguments raises it twice.
  Instance().onLogout.Invoke(type);
  if (ISocialNetwork* network = GetSocialNetwork(type)) network->SocialLogout();
}

void SocialService::SocialLogout() {
  SocialLogout(SocialType::Facebook);
  SocialLogout(SocialType::GooglePlus);
}

ISocialNetwork* SocialService::GetSocialNetwork(SocialType type) {
  SocialService& service = Instance();
  return type == SocialType::Facebook ? service.facebook.get() : service.google.get();
}

void SocialService::ShareFaceBook(const std::string& content, const std::string& url,
                                  ISocialNetwork::BoolCallback onShareComplete) {
  Instance().facebook->Publish(content, url, std::move(onShareComplete));
}
void SocialService::LikeFaceBook(ISocialNetwork::BoolCallback onLikeComplete) {
  Instance().facebook->AppLike(std::move(onLikeComplete));
}
void SocialService::LogPurchase(const std::string& price, const std::string& username) {
  Instance().facebook->LogPurchase(price, username);
}
void SocialService::InviteFaceBook() { Instance().facebook->Invite(); }
void SocialService::GameRequestFaceBook() { Instance().facebook->GameRequest(); }
void SocialService::GetFriendsPlayingThisGame(
    std::function<void(const std::map<std::string, std::string>&)> onComplete) {
  Instance().facebook->GetFriendsPlayingThisGame(std::move(onComplete));
}

void SocialService::SetOnLoginComplete(SocialType type, bool value) { onLoginComplete.Invoke(type, value); }
void SocialService::DispathAccessTokenNotFound(SocialType type) { onAccessTokenNotFound.Invoke(type); }
void SocialService::DispathInitComplete(SocialType type) { onInitComplete.Invoke(type); }

}  // namespace Orvane::Screens
