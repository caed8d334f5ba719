/*
 * Opens the dialogs behind the footer bar's buttons. Each opener takes what it needs from the
 * application's global state at the moment of the press and hands it to the dialog; where a null
 * check guards that data, the press quietly does nothing until it has arrived.
 */
#include "screens/menus/FooterMenuPresenter.h"

#include <memory>

#include "core/app/AppGlobal.h"
#include "core/app/OrvaneMain.h"
#include "core/dialogs/DialogService.h"
#include "core/flow/IGameplay.h"
#include "foundation/logging/Logger.h"
#include "network/model/MetaRecords.h"
#include "screens/common/BarServices.h"
#include "screens/hall/HallDialogs.h"
#include "screens/dialogs/DialogSetup.h"
#include "screens/dialogs/DialogSupport.h"

namespace Orvane::Screens {

namespace {
// Between games there is no game logic object, and that counts as not playing.
bool MainPlayerInGame() {
  auto logic = OrvaneMain::GameLogic();
  return logic != nullptr && logic->IsMainPlayerInGame();
}
}  // namespace

void FooterMenuPresenter::ShowRecharge(std::int64_t) {
  auto config = AppGlobal::Instance().topupConfig;
  if (!config) return;
  HallDialogs::Open(HallDialog::TopUp, HallDialogArgs::Of(config));
}

void FooterMenuPresenter::ShowStore(std::int64_t) {
  HallDialogs::Open(HallDialog::RewardExchange, HallDialogArgs::Of(0));
}

void FooterMenuPresenter::ShowFreeCoin() {
  auto freeCoin = AppGlobal::Instance().freeCoin;
  if (!freeCoin) return;
  HallDialogs::Open(HallDialog::FreeCoin, HallDialogArgs::Of(freeCoin));
}

void FooterMenuPresenter::ShowSetting() {
  BarServices::InterstitialRule();
  Service::DialogService::Show(std::make_shared<Service::DialogSetup>());
}

void FooterMenuPresenter::ShowDialogSupport() {
  // Comes before the metadata check, so the rule runs on each press, even one that opens no
  // dialog.
  BarServices::InterstitialRule();
  auto meta = AppGlobal::Instance().metadata;
  if (!meta) return;
  Service::DialogService::Show(std::make_shared<Service::DialogSupport>(meta->supportInfo));
}

void FooterMenuPresenter::ShowDialogChat() {
  // Checked again at the press, because the player may have left the game since the chat button
  // was shown.
  if (!MainPlayerInGame()) return;
  HallDialogs::Open(HallDialog::GameplayChat, HallDialogArgs::Of(AppGlobal::Instance().chatMessages));
}

}  // namespace Orvane::Screens
