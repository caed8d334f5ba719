#include "app/ScreensWiring.h"

#include <memory>

#include "core/app/AppGlobal.h"
#include "core/dialogs/DialogService.h"
#include "engine/Engine.h"
#include "screens/common/BarServices.h"
#include "screens/common/DialogOpeners.h"
#include "screens/dialogs/DialogSetup.h"
#include "screens/dialogs/HallDialogTemplates.h"
#include "screens/menus/FooterMenuView.h"
#include "screens/menus/HeaderMenuView.h"
#include "screens/menus/MenuTemplates.h"
#include "table/dialogs/DialogGameplayChat.h"
#include "table/dialogs/JarAndMenuDialogs.h"
#include "table/logic/AppTableServices.h"

namespace Orvane::App {

namespace {

using Screens::DialogOpeners;

// The table's side of the bars: the table asks, the screen's bars answer.
class TableScreensOverBars final : public Table::ITableScreens {
 public:
  void ShowInGameplay(std::function<void()> onClickQuit) override {
    if (auto* bar = Screens::HeaderMenuView::Instance()) bar->ShowInGameplay(std::move(onClickQuit));
  }
  void ShowFooterMenuInGame() override {
    if (auto* bar = Screens::FooterMenuView::Instance()) bar->ShowFooterMenuInGame();
  }
  void ShowRoomInfo(const std::string& gameName, std::int32_t roomNumber, std::int32_t gold) override {
    if (auto* bar = Screens::HeaderMenuView::Instance()) bar->ShowRoomInfo(gameName, roomNumber, gold);
  }
  void ShowBanner1() override { Screens::BarServices::ShowBanner1(); }
  void HideBanner1() override { Screens::BarServices::HideBanner1(); }
  void ShowBanner2() override { Screens::BarServices::ShowBanner2(); }
  void HideBanner2() override { Screens::BarServices::HideBanner2(); }
  void ShowShortProfile(std::shared_ptr<Core::Model::DataPlayerController> player, const Engine::Sprite*,
                        bool main) override {
    DialogOpeners::Open(DialogOpeners::kShortProfile, {.data = std::pair{player, main}, .avatar = nullptr});
  }
  void ShowAnnouncements(std::shared_ptr<Core::Model::DataAnnouncements> announcements) override {
    DialogOpeners::Open(DialogOpeners::kAnnouncement, {.data = std::move(announcements), .avatar = nullptr});
  }
  void ShowSetup() override { Service::DialogService::Show(std::make_shared<Service::DialogSetup>()); }
};

void RegisterTableDialogOpeners() {
  DialogOpeners::Register(DialogOpeners::kMenu, [](const Screens::DialogRequest&) {
    Service::DialogService::Show(std::make_shared<Service::DialogMenu>());
  });
  DialogOpeners::Register(DialogOpeners::kGameplayChat, [](const Screens::DialogRequest&) {
    const AppGlobal& global = AppGlobal::Instance();
    Service::DialogService::Show(
        std::make_shared<Service::DialogGameplayChat>(global.chatMessages, global.dataChatGamePlay));
  });
}

}  // namespace

void InstallScreens(Engine::Engine& engine) {
  Screens::RegisterMenuTemplates(engine.Templates());
  Service::InstallHallDialogs(engine.Templates());
  RegisterTableDialogOpeners();
  Table::AppTableServices::SetScreens(std::make_shared<TableScreensOverBars>());
}

void ResetScreens() {
  Table::AppTableServices::SetScreens(nullptr);
  DialogOpeners::Clear();
}

}  // namespace Orvane::App
