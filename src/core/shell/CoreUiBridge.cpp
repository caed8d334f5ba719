/*
 * Carries the application's dialog calls over to the dialog framework and gives that framework the
 * application callbacks it needs. Messages and confirmations become data objects that are passed
 * to DialogService, and the same object goes back to the caller as the ticket that IsShowing later
 * questions. Gifts and announcements go instead to callables that the screens register, held in
 * one process-wide store, so the instance a call is made on does not matter. InstallCoreUi
 * connects scene changes, the loading overlay and sound through lambdas that read the
 * application's state at the moment they are called.
 */
#include "core/shell/CoreUiBridge.h"

#include "core/api/Facades.h"
#include "core/app/AppSession.h"
#include "core/dialogs/DialogService.h"
#include "core/dialogs/DialogTemplates.h"
#include "core/dialogs/LoadingView.h"
#include "core/dialogs/StandardDialogs.h"
#include "core/shell/OrvaneApp.h"
#include "core/sound/OrvaneSound.h"
#include "core/sound/SoundManager.h"
#include "engine/Engine.h"
#include "foundation/logging/Logger.h"

namespace Orvane::Core {

namespace {

// An empty slot means no screen has registered its dialog; a show request then logs a warning and
// its data is dropped, not kept for later.
struct ScreenDialogs {
  CoreUiDialogs::GiftDialog gift;
  CoreUiDialogs::AnnouncementDialog announcement;
};
// Allocated on first use and never deleted, so the callables stay usable even while other statics
// are being destroyed at exit.
ScreenDialogs& TheScreenDialogs() {
  static auto* dialogs = new ScreenDialogs;
  return *dialogs;
}

// An empty callback must stay empty: wrapped, it would look callable to the dialog and the answer
// would then invoke an empty function.
Service::DialogCallback Wrap(ButtonCallback callback) {
  if (!callback) return {};
  return Service::DialogCallback([callback = std::move(callback)](Service::DialogAnswer answer) { callback(answer); });
}

DialogTicket Show(std::shared_ptr<Service::IDialogData> data) {
  Service::DialogService::Show(data);
  return data;
}

}  // namespace

DialogTicket CoreUiDialogs::ShowMessage(const std::string& title, const std::string& content) {
  return Show(std::make_shared<Service::DialogMessage>(title, content));
}

DialogTicket CoreUiDialogs::ShowMessageAdmin(const std::string& title, const std::string& content,
                                             ButtonCallback callback) {
  return Show(std::make_shared<Service::DialogMessageAdmin>(title, content, Wrap(std::move(callback))));
}

DialogTicket CoreUiDialogs::ShowConfirm(const std::string& title, const std::string& content, ButtonCallback callback) {
  return Show(std::make_shared<Service::DialogConfirm>(title, content, Wrap(std::move(callback))));
}

void CoreUiDialogs::ShowDailyGift(std::shared_ptr<Model::DataDailyGift> gift) {
  if (TheScreenDialogs().gift) {
    TheScreenDialogs().gift(std::move(gift));
  } else {
    Logger::LogWarning("No daily-gift dialog yet");
  }
}

void CoreUiDialogs::ShowAnnouncement(std::shared_ptr<Model::DataAnnouncements> announcements) {
  if (TheScreenDialogs().announcement) {
    TheScreenDialogs().announcement(std::move(announcements));
  } else {
    Logger::LogWarning("No announcement dialog yet");
  }
}

// A null ticket answers false. The cast is unchecked, so only tickets returned by this class may
// be passed in.
bool CoreUiDialogs::IsShowing(const DialogTicket& ticket) const {
  // Every ticket this class hands out is a dialog's data.
  const auto data = std::static_pointer_cast<const Service::IDialogData>(ticket);
  return data != nullptr && data->IsShowing();
}

void CoreUiDialogs::SetDailyGiftDialog(GiftDialog dialog) { TheScreenDialogs().gift = std::move(dialog); }
void CoreUiDialogs::SetAnnouncementDialog(AnnouncementDialog dialog) {
  TheScreenDialogs().announcement = std::move(dialog);
}

void InstallCoreUi(Engine::Engine& engine) {
  Service::RegisterCoreUiTemplates(engine.Templates());
  AppServices::SetDialogs(std::make_shared<CoreUiDialogs>());
  // HasInstance comes first because Instance would create a shell just to answer the question.
  Service::DialogService::SetSceneChangingQuery(
      [] { return OrvaneApp::HasInstance() && OrvaneApp::Instance().changingScene; });
  Service::LoadingView::SetTimeOutAction([] { API::Client::APIGeneric::RequestTimeOut(); });
  Service::LoadingView::SetReachabilityQuery([] { return AppServices::Reachability(); });
  // No value means the session has no options yet, which is different from both sounds being
  // switched off.
  SoundManager::SetOptionsSource([]() -> std::optional<SoundOptions> {
    auto option = AppSession::Option();
    if (!option) return std::nullopt;
    return SoundOptions{option->isEnableSoundBG, option->isEnableSoundEffect};
  });
  AppSound sound;
  sound.ensureManager = [] { SoundManager::Instance(); };
  sound.applyOptions = [](bool musicOn, bool effectsOn) {
    SoundManager::SetMusicOn(musicOn);
    SoundManager::SetSfxOn(effectsOn);
  };
  sound.playBackground = [] { OrvaneSound::Play(SoundType::Background, 1); };
  AppServices::SetSound(std::move(sound));
}

}  // namespace Orvane::Core
