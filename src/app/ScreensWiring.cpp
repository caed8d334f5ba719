/*
 * Puts adapters between the code that asks for bars, banners and dialogs and the classes that show
 * them. InstallScreens hands these adapters and a set of lambdas to static registries, and
 * ResetScreens empties those registries again. The adapters hold no bar pointer: they look the bar
 * up at each call, so they can stay installed while screens come and go. A banner request from the
 * table takes two hops, first to BarServices and from there to the AdsScript function installed in
 * it.
 */
#include "app/ScreensWiring.h"

#include <memory>

#include "core/app/AppGlobal.h"
#include "core/app/UserHandler.h"
#include "core/dialogs/DialogService.h"
#include "engine/Engine.h"
#include "screens/adverts/AdsScript.h"
#include "screens/common/BarServices.h"
#include "screens/hall/HallDialogs.h"
#include "screens/dialogs/DialogCreateRoom.h"
#include "screens/dialogs/DialogSetup.h"
#include "screens/dialogs/HallDialogTemplates.h"
#include "screens/menus/FooterMenuView.h"
#include "screens/menus/HeaderMenuView.h"
#include "screens/hall/HallBars.h"
#include "screens/menus/MenuTemplates.h"
#include "screens/social/SocialService.h"
#include "table/dialogs/DialogGameplayChat.h"
#include "table/dialogs/JarAndMenuDialogs.h"
#include "table/logic/AppTableServices.h"

namespace Orvane::App {

namespace {

using Screens::HallDialog;
using Screens::HallDialogs;

// The table's side of the bars: the table asks, the screen's bars answer.
class TableScreensOverBars final : public Table::ITableScreens {
 public:
  // With no header bar the request is dropped and onClickQuit is not called from here. Otherwise
  // the callback is moved into the bar, so this parameter must not be used after that call.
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
  // The sprite is left unnamed because it plays no part; only the player and the flag travel on.
  // They are packed as one std::pair, so whatever opens ShortProfile has to read them back as that
  // pair, player first.
  void ShowShortProfile(std::shared_ptr<Core::Model::DataPlayerController> player, const Engine::Sprite*,
                        bool main) override {
    HallDialogs::Open(HallDialog::ShortProfile, Screens::HallDialogArgs::Of(std::pair{player, main}));
  }
  void ShowAnnouncements(std::shared_ptr<Core::Model::DataAnnouncements> announcements) override {
    HallDialogs::Open(HallDialog::Announcement, Screens::HallDialogArgs::Of(std::move(announcements)));
  }
  void ShowSetup() override { Service::DialogService::Show(std::make_shared<Service::DialogSetup>()); }
};

// The hall's screens drive the bars of the screen they show.
class HallBarsOverMenus final : public Screens::IHallBars {
 public:
  void ShowInLogin() override {
    if (auto* bar = Screens::HeaderMenuView::Instance()) bar->ShowInLogin();
  }
  void ShowInWorldGame() override {
    if (auto* bar = Screens::HeaderMenuView::Instance()) bar->ShowInWorldGame();
  }
  void ShowInLobby() override {
    if (auto* bar = Screens::HeaderMenuView::Instance()) bar->ShowInLobby();
  }
  void ShowJarButton() override {
    if (auto* bar = Screens::HeaderMenuView::Instance()) bar->ShowJarButton();
  }
  void ShowFooterMenuOutGame(bool showLucky, bool showSupport) override {
    if (auto* bar = Screens::FooterMenuView::Instance()) bar->ShowFooterMenuOutGame(showLucky, showSupport);
  }
  // NOTE: none without an own user, so that the interstitial rule does not
  // take a missing user for one without gold.
  std::optional<std::int64_t> GetGold() const override {
    // Tested before the bar, so a bar that still holds user info cannot yield a number once the
    // own user is gone.
    if (!Core::UserHandler::Self()) return std::nullopt;
    const Screens::HeaderMenuView* bar = Screens::HeaderMenuView::Existing();
    // All three tests together choose the branch. The bar's figure wins when its presenter has
    // user info, otherwise the user's record is read: with no bar and a record of 500 the result
    // is 500. A user with 0 gold gives an optional holding 0, which callers must keep apart from
    // nullopt.
    return bar != nullptr && bar->presenter && bar->presenter->userInfo ? bar->GetGold()
                                                                        : Core::UserHandler::Self()->gold;
  }
};

// The bars' advert and social calls, over the advert controller and the
// social service.
void InstallBarServices() {
  // The lambdas capture nothing and reach the advert and social code only when called, so
  // installing them starts nothing there.
  Screens::BarServices services;
  services.interstitialRule = [] { Screens::InterstitialRule::Apply(); };
  services.showInterstitial = [] { Screens::AdsScript::ShowInterstitial(); };
  services.showBanner1 = [] { Screens::AdsScript::ShowBanner1(); };
  services.hideBanner1 = [] { Screens::AdsScript::HideBanner1(); };
  services.showBanner2 = [] { Screens::AdsScript::ShowBanner2(); };
  services.hideBanner2 = [] { Screens::AdsScript::HideBanner2(); };
  services.showRewardBasedVideo = [] { Screens::AdsScript::ShowRewardBasedVideo(); };
  services.socialLogout = [] { Screens::SocialService::SocialLogout(Screens::SocialType::Facebook); };
  Screens::BarServices::Install(std::move(services));
}

// The openers run later, when HallDialogs::Open names their dialog. CreateRoom takes only the gold
// from the arguments; the other two ignore them.
void RegisterDialogOpeners() {
  HallDialogs::SetOpener(HallDialog::CreateRoom, [](const Screens::HallDialogArgs& args) {
    Service::DialogService::Show(std::make_shared<Service::DialogCreateRoom>(args.gold));
  });
  HallDialogs::SetOpener(HallDialog::Menu, [](const Screens::HallDialogArgs&) {
    Service::DialogService::Show(std::make_shared<Service::DialogMenu>());
  });
  HallDialogs::SetOpener(HallDialog::GameplayChat, [](const Screens::HallDialogArgs&) {
    // Read while opening, not while registering, so the dialog gets the chat messages held at that
    // moment.
    const AppGlobal& global = AppGlobal::Instance();
    Service::DialogService::Show(
        std::make_shared<Service::DialogGameplayChat>(global.chatMessages, global.dataChatGamePlay));
  });
}

}  // namespace

void InstallScreens(Engine::Engine& engine) {
  Screens::RegisterMenuTemplates(engine.Templates());
  Service::InstallHallDialogs(engine.Templates());
  RegisterDialogOpeners();
  InstallBarServices();
  Screens::HallBars::Install(std::make_shared<HallBarsOverMenus>());
  Table::AppTableServices::SetScreens(std::make_shared<TableScreensOverBars>());
}

// Works in the reverse order of InstallScreens: the table's adapter, which forwards to
// BarServices, is withdrawn before those services are replaced by an empty set. There is no engine
// parameter, so the templates registered with the engine stay there.
void ResetScreens() {
  Table::AppTableServices::SetScreens(nullptr);
  Screens::HallBars::Install(nullptr);
  Screens::BarServices::Install({});
  HallDialogs::Clear();
}

}  // namespace Orvane::App
