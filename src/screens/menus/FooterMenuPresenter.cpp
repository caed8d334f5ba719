#include "screens/menus/FooterMenuPresenter.h"

#include <memory>

#include "core/app/AppGlobal.h"
#include "core/app/OrvaneMain.h"
#include "core/dialogs/DialogService.h"
#include "core/flow/IGameplay.h"
#include "foundation/logging/Logger.h"
#include "network/model/MetaRecords.h"
#include "screens/common/BarServices.h"
#include "screens/common/DialogOpeners.h"
#include "screens/dialogs/DialogSetup.h"
#include "screens/dialogs/DialogSupport.h"

namespace Orvane::Screens {

namespace {
bool MainPlayerInGame() {
  auto logic = OrvaneMain::GameLogic();
  return logic != nullptr && logic->IsMainPlayerInGame();
}
}  // namespace

void FooterMenuPresenter::ShowRecharge(std::int64_t) {
  auto config = AppGlobal::Instance().topupConfig;
  if (!config) return;
  DialogOpeners::Open(DialogOpeners::kTopup, {.data = config, .avatar = nullptr});
}

void FooterMenuPresenter::ShowStore(std::int64_t) {
  DialogOpeners::Open(DialogOpeners::kRewardExchange, {.data = 0, .avatar = nullptr});
}

void FooterMenuPresenter::ShowFreeCoin() {
  auto freeCoin = AppGlobal::Instance().freeCoin;
  if (!freeCoin) return;
  DialogOpeners::Open(DialogOpeners::kFreeCoin, {.data = freeCoin, .avatar = nullptr});
}

void FooterMenuPresenter::ShowSetting() {
  BarServices::InterstitialRule();
  Service::DialogService::Show(std::make_shared<Service::DialogSetup>());
}

void FooterMenuPresenter::ShowDialogSupport() {
  BarServices::InterstitialRule();
  auto meta = AppGlobal::Instance().metadata;
  if (!meta) return;
  Service::DialogService::Show(std::make_shared<Service::DialogSupport>(meta->supportInfo));
}

void FooterMenuPresenter::ShowDialogChat() {
  if (!MainPlayerInGame()) return;
  DialogOpeners::Open(DialogOpeners::kGameplayChat, {.data = AppGlobal::Instance().chatMessages, .avatar = nullptr});
}

}  // namespace Orvane::Screens
