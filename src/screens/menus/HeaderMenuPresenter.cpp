#include "screens/menus/HeaderMenuPresenter.h"

#include "core/app/AppGlobal.h"
#include "core/shell/OrvaneApp.h"
#include "core/dialogs/DialogService.h"
#include "core/dialogs/StandardDialogs.h"
#include "foundation/logging/Logger.h"
#include "foundation/util/Convert.h"
#include "foundation/util/Util.h"
#include "core/api/Facades.h"
#include "network/model/UserInfo.h"
#include "screens/common/BarServices.h"
#include "screens/common/DialogOpeners.h"
#include "screens/dialogs/DialogSupport.h"

namespace Orvane::Screens {

using API::Client::APIGeneric;
using API::Client::APILobby;
using API::Client::APIUser;

namespace {
std::string CurrentSceneName() {
  if (!Core::OrvaneApp::HasInstance()) return "";
  const Core::AppSetting* setting = Core::OrvaneApp::Instance().Setting();
  return setting != nullptr ? setting->SceneName() : "";
}
}  // namespace

void HeaderMenuPresenter::ViewStart() {
  userInfo = APIUser::GetUserInformation();
  if (!userInfo) return;
  userListener_.Cancel();
  userListener_ = userInfo->onDataChanged.Add(owner_, [this](const Core::Model::IDataModel&) { OnDataUserChange(); });
  const std::string& fullName = userInfo->fullName.value_or("");
  view->ShowUserName(!fullName.empty() ? fullName : userInfo->userName.value_or(""));
  view->ShowUserId("ID: " + std::to_string(userInfo->id));
  view->ShowGold(Util::Convert::FormatMoney(userInfo->gold));
  LoadAvatar();
}

void HeaderMenuPresenter::ViewEnd() { userListener_.Cancel(); }

void HeaderMenuPresenter::OnDataUserChange() {
  if (!userInfo) return;
  view->ShowGold(Util::Convert::FormatMoney(userInfo->gold));
  LoadAvatar();
}

void HeaderMenuPresenter::LoadAvatar() {
  const std::string url = Util::GetUrlAvatar(userInfo->avatar.value_or(""), userInfo->facebookId.value_or(""));
  if (!Core::OrvaneApp::HasInstance()) {
    view->ShowAvatar(nullptr);
    return;
  }
  // NOTE: the answer may come frames later, after the bar is gone: it goes
  // through a weak handle of the owner.
  Engine::Ref<const Engine::Object> alive(owner_);
  IHeaderMenuView* target = view;
  Core::OrvaneApp::Instance().GetImage(url, [alive, target](std::shared_ptr<Engine::Texture> picture) {
    if (alive) target->ShowAvatar(std::move(picture));
  });
}

std::int64_t HeaderMenuPresenter::GetGold() const { return userInfo ? userInfo->gold : 0; }

void HeaderMenuPresenter::OnBackPressed() {
  const std::string scene = CurrentSceneName();
  if (scene == "LobbyScene") {
    APILobby::UnSelectGame();
    // The chooser counts as current at once; the scene change follows the
    // server's answer.
    if (Core::OrvaneApp::HasInstance()) {
      if (Core::AppSetting* setting = Core::OrvaneApp::Instance().Setting()) setting->SetSceneName("WorldGameScene");
    }
    BarServices::InterstitialRule();
    return;
  }
  if (scene == "GameplayScene") {
    if (onHandleQuit) {
      auto quit = onHandleQuit;
      quit();
    }
    return;
  }
  if (scene == "WorldGameScene") {
    BarServices::InterstitialRule();
    Service::DialogService::Show(std::make_shared<Service::DialogConfirm>(
        kExitTitle, kExitQuestion, [](Service::DialogAnswer answer) {
          if (answer != true) return;
          APIGeneric::LoginOut({});
          BarServices::SocialLogout();
        }));
    return;
  }
  if (Core::OrvaneApp::HasInstance()) Core::OrvaneApp::Instance().BackScene();
}

void HeaderMenuPresenter::ShowDialogProfile(std::shared_ptr<const Engine::Sprite> avatar) {
  DialogOpeners::Open(DialogOpeners::kProfile, {.data = APIUser::GetUserInformation(), .avatar = std::move(avatar)});
}

void HeaderMenuPresenter::ShowDialogRecharge() {
  auto config = AppGlobal::Instance().topupConfig;
  if (!config) return;
  DialogOpeners::Open(DialogOpeners::kTopup, {.data = config, .avatar = nullptr});
}

void HeaderMenuPresenter::ShowDialogSettings() { DialogOpeners::Open(DialogOpeners::kMenu); }

void HeaderMenuPresenter::ShowDialogSupport() {
  auto meta = AppGlobal::Instance().metadata;
  if (!meta) return;
  Service::DialogService::Show(std::make_shared<Service::DialogSupport>(meta->supportInfo));
}

void HeaderMenuPresenter::ShowLobbyType() { Logger::LogWarning("The header bar has no lobby type to show"); }

void HeaderMenuPresenter::ShowDialogInbox() { DialogOpeners::Open(DialogOpeners::kInbox); }

void HeaderMenuPresenter::ShowDialogChat() {
  DialogOpeners::Open(DialogOpeners::kGameplayChat, {.data = AppGlobal::Instance().chatMessages, .avatar = nullptr});
}

void HeaderMenuPresenter::ShowDialogRegisterCall() { DialogOpeners::Open(DialogOpeners::kRegister); }

void HeaderMenuPresenter::ShowLeaderBoard() {
  const auto& boards = AppGlobal::Instance().boards;
  if (!boards) return;
  DialogOpeners::Open(DialogOpeners::kLeaderBoard, {.data = *boards, .avatar = nullptr});
}

void HeaderMenuPresenter::onFreeCoin() {
  // NOTE: the free-gold dialog reads its configuration at once; before the
  // push there is nothing to show.
  auto freeCoin = AppGlobal::Instance().freeCoin;
  if (!freeCoin) return;
  DialogOpeners::Open(DialogOpeners::kFreeCoin, {.data = freeCoin, .avatar = nullptr});
}

void HeaderMenuPresenter::ShowDialogNotify() {
  DialogOpeners::Open(DialogOpeners::kAnnouncement, {.data = AppGlobal::Instance().announcements, .avatar = nullptr});
}

}  // namespace Orvane::Screens
