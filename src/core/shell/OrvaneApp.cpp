/*
 * Keeps the application running around one engine component: StartApplication builds the settings
 * and queues the event subscriptions, and Start schedules the per-tick work. Application events
 * and the meta data polls end in dialogs, many of them delayed through ExecuteFuntion. Work queued
 * to the main thread and the poll dialogs' answers hold a Ref to the shell and test it before use,
 * because the shell may be gone by then. An engine must be current before Instance is first
 * called.
 */
#include "core/shell/OrvaneApp.h"

#include "core/api/Facades.h"
#include "core/app/AppGlobal.h"
#include "core/app/GameUtil.h"
#include "core/app/OrvaneMain.h"
#include "core/dialogs/LoadingView.h"
#include "core/download/AppDLCache.h"
#include "core/flow/SceneHandler.h"
#include "engine/Engine.h"
#include "foundation/logging/Logger.h"
#include "foundation/util/Convert.h"

namespace Orvane::Core {

using Manager::EMessage;
using Manager::EUpgrade;

namespace {
Engine::Ref<OrvaneApp>& InstanceRef() {
  static Engine::Ref<OrvaneApp> ref;
  return ref;
}

// Presence is what counts: card items that have arrived but are empty raise the flag too.
Engine::Routine WaitForCardItems(OrvaneApp* shell) {
  co_await Engine::Wait::Until([] { return AppGlobal::Instance().cardItems.has_value(); });
  shell->IsShowLucky = true;
}

// Metadata is read afresh at each check, so an object installed or replaced later is noticed.
Engine::Routine WaitForSupport(OrvaneApp* shell) {
  co_await Engine::Wait::Until([] {
    const auto& meta = AppGlobal::Instance().metadata;
    return meta != nullptr && meta->supportInfo != nullptr;
  });
  shell->IsShowSupport = true;
}
}  // namespace

// Uses the remembered component while it lives, then searches the engine for one, and creates a
// node only when none is found. Creating it marks the node to survive scene loads.
OrvaneApp& OrvaneApp::Instance() {
  if (OrvaneApp* live = InstanceRef().Get()) return *live;
  Engine::Engine* engine = Engine::Engine::Current();
  OrvaneApp* found = engine->FindObjectOfType<OrvaneApp>(true);
  if (found == nullptr) {
    Engine::Node* node = engine->CreateNode("OrvaneApp");
    node->DontDestroyOnLoad();
    found = node->AddComponent<OrvaneApp>();
  }
  InstanceRef() = found;
  return *found;
}

// Looks only at the remembered reference and never searches or creates. It therefore stays false
// until Instance has been called once, even if a component already exists in a scene.
bool OrvaneApp::HasInstance() { return InstanceRef().Get() != nullptr; }

EScene OrvaneApp::CurrentSceneType() {
  const Model::IScene* current = Flow::SceneHandler::Instance().Current();
  return current != nullptr ? current->SceneType() : EScene::None;
}

void OrvaneApp::StartApplication(LoadCallback onLoadConfig, std::shared_ptr<AppSetting::CurrentSetting> settings) {
  if (started_) {
    Logger::LogWarning("The application is started once");
    return;
  }
  started_ = true;
  // The previous value is saved before it is overridden, so that OnApplicationQuit can put it
  // back.
  sleepTimeout = AppServices::SleepTimeout();
  AppServices::SetSleepTimeout(AppServices::kNeverSleep);
  // Must come before the OrvaneMain::Setting() call below, because building AppSetting installs
  // the settings used there.
  setting_ = std::make_unique<AppSetting>(*this, std::move(onLoadConfig), std::move(settings));

  Engine::Ref<OrvaneApp> self(this);
  OrvaneMain::Setting()->Threading().QueueOnMainThread([self] {
    if (OrvaneApp* shell = self.Get()) shell->SubscribeApplicationEvents();
  });
  onApplicationStarted.Invoke();
  // The starting point for the comparison that OnApplicationPause makes on resume.
  currentNetworkType = AppServices::Reachability();
  Engine::StartRoutine(this, WaitForCardItems(this));
  Engine::StartRoutine(this, WaitForSupport(this));
}

void OrvaneApp::SubscribeApplicationEvents() {
  auto& events = OrvaneMain::Dispatcher();
  Engine::Ref<OrvaneApp> self(this);

  // A forced update opens the market whatever the answer, even when the dialog is merely closed;
  // an optional one opens it only on a yes. Other upgrade types are ignored.
  events.onWarningUpgrade.Add(this, [self](EUpgrade type, const std::string& message, const std::string& market) {
    if (type != EUpgrade::ForceUpdate && type != EUpgrade::MaybeUpdate) return;
    OrvaneMain::Setting()->Threading().QueueOnMainThread([self, type, message, market] {
      if (!self) return;
      AppServices::Dialogs().ShowConfirm("Kiểm tra phiên bản", message, [type, market](std::optional<bool> answer) {
        if (answer == true || type == EUpgrade::ForceUpdate) AppServices::OpenUrl(market);
      });
    });
  });

  // The gift is stored at once, but the scene is tested only after the 1.5 second delay. A gift
  // that arrives during login is thus shown if the lobby has been reached by then.
  events.onDailyGift.Add(this, [this](const std::shared_ptr<Model::DataDailyGift>& gift) {
    dailyGift = gift;
    ExecuteFuntion(1.5f, [gift] {
      const EScene scene = CurrentSceneType();
      if (scene == EScene::WorldGameScene || scene == EScene::LobbyScene) AppServices::Dialogs().ShowDailyGift(gift);
    });
  });

  events.onNoticeMessage.Add(this, [self](EMessage type, const std::string& message) {
    OrvaneMain::Setting()->Threading().QueueOnMainThread([self, type, message] {
      if (OrvaneApp* shell = self.Get()) {
        shell->ExecuteFuntion(0.5f, [type, message] {
          if (type == EMessage::Error) {
            AppServices::Dialogs().ShowMessage("", message);
          } else if (type == EMessage::Warning) {
            AppServices::Dialogs().ShowMessageAdmin("THÔNG BÁO", message, nullptr);
          }
        });
      }
    });
  });

  // The announcements are kept even when no dialog follows. During gameplay the pop-up is skipped,
  // not postponed.
  events.onAnnouncement.Add(this, [this, self](const std::shared_ptr<Model::DataAnnouncements>& value) {
    announcements = value;
    OrvaneMain::Setting()->Threading().QueueOnMainThread([self, value] {
      OrvaneApp* shell = self.Get();
      if (shell == nullptr || CurrentSceneType() == EScene::GameplayScene) return;
      shell->ExecuteFuntion(0.2f, [value] { AppServices::Dialogs().ShowAnnouncement(value); });
    });
  });

  // The overlay is closed even when the notice is empty; an empty notice only suppresses the
  // message.
  events.onLinkLost.Add(this, [this](const std::string& notice) {
    // Whatever the overlay waited for will not come now.
    if (Service::LoadingView* loading = Service::LoadingView::Existing()) loading->Show(false);
    if (notice.empty()) return;
    ExecuteFuntion(0.5f, [notice] { AppServices::Dialogs().ShowMessageAdmin("THÔNG BÁO", notice, nullptr); });
  });

  events.onReconnect.Add(this, [this](const std::string& message) {
    ExecuteFuntion(0.5f, [message] {
      AppServices::Dialogs().ShowConfirm("THÔNG BÁO", message, [](std::optional<bool> answer) {
        if (answer == true) API::Client::APILogin::Reconnect();
      });
    });
  });

  events.onJoinGameEvent.Add(this, [] { Util::StartListen(AppGlobal::Instance().SelectedGame); });
}

void OrvaneApp::Start() {
  // The network watch runs before the settings update within one tick.
  Engine::Schedule::EveryFixedUpdate(this, [this] { NetworkWatch(); });
  // Ticks can arrive before StartApplication has built the settings, hence the null test.
  Engine::Schedule::EveryFixedUpdate(this, [this] {
    if (setting_) setting_->Update();
  });
}

// Only the remembered shell clears the reference, so destroying another component of this type
// leaves it intact.
void OrvaneApp::OnDestroy() {
  if (InstanceRef().Get() == this) InstanceRef() = nullptr;
}

// Does nothing while any network is reachable. The login scene skips the disconnect but still gets
// the reconnect question.
void OrvaneApp::NetworkWatch() {
  if (Util::Convert::ConvertDataType(AppServices::Reachability()) != Utils::ENetworkDataType::None) return;
  if (CurrentSceneType() != EScene::LoginScene) API::Client::APIGeneric::Disconnect();
  ExecuteFuntion(0.2f, [this] { ShowReconnectPopup(); });
}

void OrvaneApp::ShowReconnectPopup() {
  AppServices::Dialogs().ShowConfirm("THÔNG BÁO", kNoServerText, [](std::optional<bool> answer) {
    if (answer == true) API::Client::APILogin::Reconnect();
  });
}

void OrvaneApp::GetImage(const std::string& path, std::function<void(std::shared_ptr<Engine::Texture>)> callback) {
  Manager::AppDLCache::Instance().GetImage(this, path, std::move(callback));
}

// Tells whether the current scene allows the pop-up, not whether one is on screen. It is also true
// when there is no current scene.
bool OrvaneApp::IsShowReconnectPopup() const { return CurrentSceneType() != EScene::LoginScene; }

// The version poll's timer is kept because an accepted optional notice cancels it; the maintenance
// poll has no such end.
void OrvaneApp::CheckVersionAndMainT() {
  if (isTriggerPolls) return;
  isTriggerPolls = true;
  Engine::Schedule::EveryFixedUpdate(this, [this] { MaintenancePoll(); });
  cancelVersionUpdate = Engine::Schedule::EveryFixedUpdate(this, [this] { VersionPoll(); });
}

// isMainTer is the gate that stops a new dialog on every tick. Confirming the notice opens the
// gate, so while the message stands the next tick shows it again. Nothing is shown during the
// splash scene, and the poll simply tries again on later ticks.
void OrvaneApp::MaintenancePoll() {
  const auto& meta = AppGlobal::Instance().metadata;
  if (!meta || !meta->mainternanceMessage || meta->mainternanceMessage->empty()) return;
  if (CurrentSceneType() == EScene::SplashScene) return;
  // A notice lost to another admin message (which refills its view) or to a
  // scene change comes back: the gate holds while the message stands.
  if (isMainTer && mainTerTicket_ && !AppServices::Dialogs().IsShowing(mainTerTicket_)) isMainTer = false;
  if (isMainTer) return;
  isMainTer = true;
  Engine::Ref<OrvaneApp> self(this);
  mainTerTicket_ = AppServices::Dialogs().ShowMessageAdmin("", *meta->mainternanceMessage, [self](std::optional<bool> answer) {
    if (OrvaneApp* shell = self.Get(); shell != nullptr && answer == true) shell->isMainTer = false;
  });
}

// Shows the version notice once and then holds isversionUpdate as a gate. A forced notice returns
// on a later tick until it is accepted: a refusal or a lost dialog reopens the gate. An optional
// notice is not repeated, and confirming it stops this poll altogether.
void OrvaneApp::VersionPoll() {
  const auto& meta = AppGlobal::Instance().metadata;
  if (!meta || !meta->versionUpdate) return;
  if (CurrentSceneType() == EScene::SplashScene) return;
  // versionAccepted_ tells an accepted dialog from a lost one, since neither is showing any more.
  // Without it, the forced notice would return right after the user agreed.
  if (isversionUpdate && versionForced_ && !versionAccepted_ && versionTicket_ &&
      !AppServices::Dialogs().IsShowing(versionTicket_)) {
    isversionUpdate = false;  // the forced notice was lost: it comes back
  }
  if (isversionUpdate) return;
  isversionUpdate = true;
  const auto& update = *meta->versionUpdate;
  const std::optional<std::string> link = AppServices::StoreLink(update.updateUrl.value_or(""));
  const std::string text = update.versionUpdateMessage.value_or("");
  Engine::Ref<OrvaneApp> self(this);
  versionForced_ = update.forceUpdate;
  versionAccepted_ = false;
  if (update.forceUpdate) {
    // The link is captured by value because the meta data it came from may be replaced before the
    // user answers.
    versionTicket_ = AppServices::Dialogs().ShowConfirm("THÔNG BÁO", text, [self, link](std::optional<bool> answer) {
      OrvaneApp* shell = self.Get();
      if (shell == nullptr) return;
      if (answer == true) {
        shell->versionAccepted_ = true;
        if (link) AppServices::OpenUrl(*link);
      } else {
        shell->isversionUpdate = false;
      }
    });
  } else {
    versionTicket_ = AppServices::Dialogs().ShowMessageAdmin("", text, [self](std::optional<bool> answer) {
      if (OrvaneApp* shell = self.Get(); shell != nullptr && answer == true) shell->cancelVersionUpdate.Reset();
    });
  }
}

void OrvaneApp::BackScene() {
  API::Client::APIGeneric::BackScene([](bool status, const std::string& message) {
    if (!status) Logger::Log(message);
  });
}

void OrvaneApp::ExecuteFuntion(float delayTime, std::function<void()> callback) {
  Engine::Schedule::After(this, delayTime, std::move(callback));
}

// The network is compared only on resume. If it changed while the application was paused, the
// dispatcher gets the old type and then the new one, and the new one becomes the baseline for the
// next resume. This happens before the settings hear of the resume.
void OrvaneApp::OnApplicationPause(bool paused) {
  if (!paused) {
    const auto now = AppServices::Reachability();
    if (now != currentNetworkType) {
      OrvaneMain::ClientDispatcher().SetClientChangeNetworkData(Util::Convert::ConvertDataType(currentNetworkType),
                                                                Util::Convert::ConvertDataType(now));
      currentNetworkType = now;
    }
  }
  if (setting_) setting_->OnApplicationPause(paused);
}

void OrvaneApp::OnApplicationQuit() {
  AppServices::SetSleepTimeout(sleepTimeout);
  if (setting_) setting_->OnApplicationQuit();
}

}  // namespace Orvane::Core
