/*
 * Runs the start-up sequence as a chain of callbacks: meta data, then the cache, then the session,
 * then the login. The callbacks of those requests hold a shared pointer, which keeps the loader
 * alive until the last answer, while progress reports hold only a weak one. A failed request that
 * is not retried, a maintenance message or a forced update leaves the chain early for the login
 * scene, with the cache still loaded.
 */
#include "core/shell/LoadConfig.h"

#include "core/api/Facades.h"
#include "core/app/AppConfig.h"
#include "core/app/AppGlobal.h"
#include "core/app/AppServices.h"
#include "core/app/AppSession.h"
#include "core/app/OrvaneMain.h"
#include "core/flow/SceneHandler.h"
#include "foundation/logging/Logger.h"
#include "foundation/storage/CacheHandler.h"
#include "foundation/threading/ThreadHandler.h"

namespace Orvane::Core::Manager {

namespace {
void GoToLogin() { Flow::SceneHandler::Instance().Scene_GoTo(EScene::LoginScene, ""); }
}  // namespace

LoadConfig::LoadConfig(LoadCallback onLoadCallback) : onLoadCallback_(std::move(onLoadCallback)) {}

// The loader must already be owned by a shared_ptr: otherwise the weak pointers in Dispatch are
// empty and RequestMeta throws std::bad_weak_ptr.
void LoadConfig::Start() {
  Dispatch("Loading");
  Dispatch("Checking new version");
  RequestMeta();
}

void LoadConfig::Dispatch(const std::string& text) {
  std::weak_ptr<LoadConfig> self = weak_from_this();
  Utils::ThreadHandler::QueueOnMainThread([self, text] {
    auto loader = self.lock();
    if (!loader) return;
    // Counted inside the queued task, so the counter changes only on the main thread. The third
    // report gives 3 / 5 = 0.6; a full run makes exactly five, since a retry of the meta request
    // reports nothing.
    ++loader->countStep_;
    if (loader->onLoadCallback_)
      loader->onLoadCallback_(static_cast<float>(loader->countStep_) / TOTAL_STEP_LOAD, text);
  });
}

void LoadConfig::RequestMeta() {
  std::shared_ptr<LoadConfig> self = shared_from_this();
  AppServices::RequestMeta([self](bool status, const std::string& message) { self->OnMeta(status, message); });
}

void LoadConfig::OnMeta(bool status, const std::string& message) {
  if (!status) {
    Logger::LogWarning("Meta data not received: {0}", {message});
    std::shared_ptr<LoadConfig> self = shared_from_this();
    AppServices::Dialogs().ShowConfirm("THÔNG BÁO", kMetaFailedText, [self](std::optional<bool> answer) {
      // A dialog closed without an answer gives an empty optional, which takes the same road as a
      // refusal.
      if (answer == true) {
        self->RequestMeta();
      } else {
        GoToLogin();
        self->LoadCache(false);
      }
    });
    return;
  }
  const auto meta = AppGlobal::Instance().metadata;
  // A successful request may still leave the meta data null; both flags are then false and loading
  // goes on with the configured server.
  const bool maintenance = meta && meta->mainternanceMessage && !meta->mainternanceMessage->empty();
  const bool forcedUpdate = meta && meta->versionUpdate && meta->versionUpdate->forceUpdate;
  if (maintenance || forcedUpdate) {
    // The login scene shows the notice (the shell's polls).
    GoToLogin();
    LoadCache(false);
    return;
  }
  Dispatch("Loading config");
  // The ip only decides whether the server entry counts; the host used is still the one from
  // AppConfig, and only the port is taken from here. A port of 70000 is logged and ignored. This
  // has to precede LoadCache(true), which ends in the automatic login.
  if (meta && meta->server && meta->server->ip && !meta->server->ip->empty()) {
    const int port = meta->server->port;
    if (port >= 1 && port <= 65535) {
      OrvaneMain::Setting()->ChangeRealtimeServer(AppConfig::SocketUrl(), port);
    } else {
      Logger::LogWarning("Meta data port {0} is not a port: the configured one stays", {port});
    }
  }
  Dispatch("Loading from cache");
  LoadCache(true);
}

void LoadConfig::LoadCache(bool autoLogin) {
  std::shared_ptr<LoadConfig> self = shared_from_this();
  Utils::CacheHandler::Instance().LoadFile([self, autoLogin](bool status) {
    // The cache reports on its worker; the session and the login belong to
    // the main thread.
    Utils::ThreadHandler::QueueOnMainThread([self, status, autoLogin] { self->OnCacheLoaded(status, autoLogin); });
  });
}

// The order matters: the session starts before AutoLogin reads the saved login from it. A failed
// cache load is passed on to the session and does not stop the sequence.
void LoadConfig::OnCacheLoaded(bool status, bool autoLogin) {
  AppLifecycle::RunCacheLoaded();
  AppSession::Instance().Start(status);
  if (autoLogin) AutoLogin();
}

void LoadConfig::AutoLogin() {
  auto login = AppSession::Login();
  if (!login || !login->HasSavedLogin()) {
    Dispatch("Done");
    GoToLogin();
    return;
  }
  Dispatch("Logging to System");
  std::shared_ptr<LoadConfig> self = shared_from_this();
  auto callback = [self](bool status, const std::string& message) { self->onAutoLoginCallback(status, message); };
  const std::string token = login->GetToken();
  const std::string password = login->GetPassword();
  // The Facebook pair wins when both are complete. With an FbId but an empty token, a saved
  // username and password are tried instead.
  if (login->FbId && !login->FbId->empty() && !token.empty()) {
    API::Client::APILogin::LoginFacebook(*login->FbId, token, callback);
  } else if (login->Username && !login->Username->empty() && !password.empty()) {
    API::Client::APILogin::Login(*login->Username, password, callback);
  } else {
    // A saved login without a usable pair (a secret that no longer opens):
    // the user signs in by hand.
    GoToLogin();
  }
}

// Only failure is handled here: the user is sent to the login scene to sign in by hand.
void LoadConfig::onAutoLoginCallback(bool status, const std::string&) {
  if (!status) GoToLogin();
}

}  // namespace Orvane::Core::Manager
