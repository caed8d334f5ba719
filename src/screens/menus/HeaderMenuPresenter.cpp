/*
 * Feeds the header bar with the user's name, id, gold and avatar, and handles its back button and
 * dialog openers. ViewStart takes the user record, listens to it and fills the view once; later
 * changes refresh only gold and avatar, until ViewEnd cancels the listener. The back button acts
 * on the current scene's name, which it also rewrites when leaving the lobby. Openers with a null
 * check on their data do nothing while it is absent.
 */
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
#include "screens/hall/HallDialogs.h"
#include "screens/dialogs/DialogSupport.h"

namespace Orvane::Screens {

using API::Client::APIGeneric;
using API::Client::APILobby;
using API::Client::APIUser;

namespace {
// An empty name stands for no app or no setting; it matches none of the scenes in OnBackPressed
// and so ends in the general branch.
std::string CurrentSceneName() {
  if (!Core::OrvaneApp::HasInstance()) return "";
  const Core::AppSetting* setting = Core::OrvaneApp::Instance().Setting();
  return setting != nullptr ? setting->SceneName() : "";
}
}  // namespace

void HeaderMenuPresenter::ViewStart() {
  userInfo = APIUser::GetUserInformation();
  if (!userInfo) return;
  // ViewStart may be called again, perhaps with another user record; without the cancel the old
  // record would go on calling this presenter.
  userListener_.Cancel();
  userListener_ = userInfo->onDataChanged.Add(owner_, [this](const Core::Model::IDataModel&) { OnDataUserChange(); });
  const std::string& fullName = userInfo->fullName.value_or("");
  // An absent full name and an empty one are treated alike: both fall back to the user name, and
  // to an empty text if that is absent too.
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
  // Needs a non-null userInfo; both callers check it first.
  const std::string url = Util::GetUrlAvatar(userInfo->avatar.value_or(""), userInfo->facebookId.value_or(""));
  if (!Core::OrvaneApp::HasInstance()) {
    view->ShowAvatar(nullptr);
    return;
  }
  // NOTE: the answer may come frames later, after the bar is gone: it goes
  // through a weak handle of the owner.
  Engine::Ref<const Engine::Object> alive(owner_);
  // The view pointer is raw and is guarded only by the owner's handle, so the view must live at
  // least as long as the owner.
  IHeaderMenuView* target = view;
  Core::OrvaneApp::Instance().GetImage(url, [alive, target](std::shared_ptr<Engine::Texture> picture) {
    if (alive) target->ShowAvatar(std::move(picture));
  });
}

std::int64_t HeaderMenuPresenter::GetGold() const { return userInfo ? userInfo->gold : 0; }

void HeaderMenuPresenter::OnBackPressed() {
  // Read once, before the lobby branch renames the scene. A second press right after leaving the
  // lobby therefore finds WorldGameScene and asks the exit question, and does not unselect the
  // game twice.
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
      // Called through a copy, since the handler may replace or clear onHandleQuit while it runs,
      // which would destroy the function being executed.
      auto quit = onHandleQuit;
      quit();
    }
    // Returns even with no handler set: back never leaves a table through BackScene.
    return;
  }
  if (scene == "WorldGameScene") {
    BarServices::InterstitialRule();
    Service::DialogService::Show(std::make_shared<Service::DialogConfirm>(
        kExitTitle, kExitQuestion, [](Service::DialogAnswer answer) {
          // Anything but a clear yes keeps the player signed in; a yes ends both the game session
          // and the social one.
          if (answer != true) return;
          APIGeneric::LoginOut({});
          BarServices::SocialLogout();
        }));
    return;
  }
  if (Core::OrvaneApp::HasInstance()) Core::OrvaneApp::Instance().BackScene();
}

void HeaderMenuPresenter::ShowDialogProfile(std::shared_ptr<const Engine::Sprite> avatar) {
  // Asks for the user record afresh, so the profile does not depend on ViewStart having found one.
  HallDialogs::Open(HallDialog::Profile, HallDialogArgs::Of(APIUser::GetUserInformation(), std::move(avatar)));
}

void HeaderMenuPresenter::ShowDialogRecharge() {
  auto config = AppGlobal::Instance().topupConfig;
  if (!config) return;
  HallDialogs::Open(HallDialog::TopUp, HallDialogArgs::Of(config));
}

void HeaderMenuPresenter::ShowDialogSettings() { HallDialogs::Open(HallDialog::Menu); }

void HeaderMenuPresenter::ShowDialogSupport() {
  auto meta = AppGlobal::Instance().metadata;
  if (!meta) return;
  Service::DialogService::Show(std::make_shared<Service::DialogSupport>(meta->supportInfo));
}

void HeaderMenuPresenter::ShowLobbyType() { Logger::LogWarning("The header bar has no lobby type to show"); }

void HeaderMenuPresenter::ShowDialogInbox() { HallDialogs::Open(HallDialog::Inbox); }

void HeaderMenuPresenter::ShowDialogChat() {
  HallDialogs::Open(HallDialog::GameplayChat, HallDialogArgs::Of(AppGlobal::Instance().chatMessages));
}

void HeaderMenuPresenter::ShowDialogRegisterCall() { HallDialogs::Open(HallDialog::Register); }

void HeaderMenuPresenter::ShowLeaderBoard() {
  const auto& boards = AppGlobal::Instance().boards;
  // Must precede the dereference below; the boards are empty until they have been received.
  if (!boards) return;
  HallDialogs::Open(HallDialog::LeaderBoard, HallDialogArgs::Of(*boards));
}

void HeaderMenuPresenter::onFreeCoin() {
  // NOTE: the free-gold dialog reads its configuration at once; before the
  // push there is nothing to show.
  auto freeCoin = AppGlobal::Instance().freeCoin;
  if (!freeCoin) return;
  HallDialogs::Open(HallDialog::FreeCoin, HallDialogArgs::Of(freeCoin));
}

void HeaderMenuPresenter::ShowDialogNotify() {
  HallDialogs::Open(HallDialog::Announcement, HallDialogArgs::Of(AppGlobal::Instance().announcements));
}

}  // namespace Orvane::Screens
