/*
 * Offers a run of stakes starting at the one chosen for the player's gold, and turns a press into
 * a create-room request. BindFields finds the controls, ShowDialog labels and binds the stake
 * buttons, and CreateRoomAt sends the request whose answer reaches OnCreateRoomAnswer. The request
 * and answer steps are static and use nothing of the view, so an answer may arrive after the
 * dialog has closed. The banner is shown in Start and hidden on closing or disabling.
 */
#include "screens/dialogs/DialogCreateRoom.h"

#include <string>

#include "core/app/AppGlobal.h"
#include "core/app/GameUtil.h"
#include "core/dialogs/DialogService.h"
#include "core/dialogs/LoadingView.h"
#include "core/dialogs/StandardDialogs.h"
#include "engine/Engine.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "foundation/logging/Logger.h"
#include "foundation/util/Convert.h"
#include "core/api/Facades.h"
#include "screens/common/BarServices.h"
#include "screens/hall/HallDialogs.h"

namespace Orvane::Service {

using API::Client::APIGeneric;
using API::Client::APILobby;

void DialogCreateRoom::ShowDialog() { OpenView<DialogCreateRoomView>(*this, false); }

void DialogCreateRoomView::BindFields() {
  BaseDialog::BindFields();
  // References already filled in are kept; the search by name only covers for missing ones.
  if (lsBtnRoom.empty()) {
    for (int i = 0;; ++i) {
      Engine::Node* node = GetNode().FindDeep(kStakeButtonPrefix + std::to_string(i));
      // The first missing number ends the search: with btnRoom0, btnRoom1 and btnRoom3, only the
      // first two are found.
      if (node == nullptr) break;
      if (auto* button = node->GetComponent<Engine::Button>()) lsBtnRoom.emplace_back(button);
    }
  }
  if (!btnClose) {
    if (Engine::Node* node = GetNode().FindDeep("btnClose")) btnClose = node->GetComponent<Engine::Button>();
  }
  if (!titleHeader) {
    if (Engine::Node* node = GetNode().FindDeep("titleHeader")) titleHeader = node->GetComponent<Engine::Text>();
  }
}

void DialogCreateRoomView::Start() {
  if (Engine::Text* header = titleHeader.Get()) {
    const auto text = APIGeneric::CryptoDecrypt(kHeaderCipherText);
    if (!text) Logger::LogWarning("The create-room header does not decipher; it stays empty");
    header->SetText(text.value_or(""));
  }
  if (btnClose) {
    btnClose->onClick.Add(this, [this] {
      GetNode().Destroy();
      Screens::BarServices::HideBanner1();
    });
  }
  Screens::BarServices::ShowBanner1();
}

void DialogCreateRoomView::OnDisable() {
  // Stake buttons are bound in ShowDialog, not on enabling, so they answer again only after
  // another ShowDialog.
  for (auto& button : lsBtnRoom) {
    if (button) button->onClick.RemoveAll();
  }
  BaseDialog::OnDisable();
  Screens::BarServices::HideBanner1();
}

void DialogCreateRoomView::ShowDialog(std::shared_ptr<DialogCreateRoom> shown, bool isSound) {
  BaseDialog::ShowDialog(shown, isSound);
  money = shown ? shown->money : 0;
  // The table index for the first button; the next ones follow upwards. If it is 3 in a table of 6
  // stakes, five buttons show entries 3, 4 and 5 and the last two are hidden.
  std::size_t a = static_cast<std::size_t>(Util::Stakes::GetIndexStakeMoney(money));
  const auto& stakes = Util::Stakes::stakesMoney;
  for (auto& ref : lsBtnRoom) {
    Engine::Button* button = ref.Get();
    if (button == nullptr) {
      // A button that is gone still uses up its stake, so the others keep theirs.
      ++a;
      continue;
    }
    // A refill binds afresh: one request per press whatever the shows before.
    button->onClick.RemoveAll();
    // NOTE: a template with more buttons than stakes left hides the rest
    // instead of reading past the table.
    const bool offered = a < stakes.size();
    // Set both ways, because an earlier show with more gold may have hidden a button this one
    // needs.
    button->GetNode().SetActive(offered);
    if (offered) {
      const std::int32_t stake = stakes[a];
      if (Engine::Text* label = button->GetNode().GetComponentInChildren<Engine::Text>(true)) {
        label->SetText(Util::Convert::ConvertShortcutMoney(stake));
      }
      button->onClick.Add(this, [stake] { CreateRoomAt(stake); });
    }
    ++a;
  }
}

void DialogCreateRoomView::CreateRoomAt(std::int32_t stake) {
  const std::int32_t position = Util::Stakes::GetIndexStakeMoneyOfStake(stake);
  APILobby::CreateRoom(position, "", kRoomSize, kRoomGame,
                       [](bool status, const std::string&, int code) { OnCreateRoomAnswer(status, code); });
}

void DialogCreateRoomView::OnCreateRoomAnswer(bool status, int code) {
  // A failure with code 2 is the one that leads to the top-up question; other failures only clear
  // the loading view.
  if (code == 2 && !status) {
    Screens::BarServices::InterstitialRule();
    DialogService::Show(std::make_shared<DialogConfirm>(kTopupTitle, kTopupQuestion, [](DialogAnswer answer) {
      // Going on takes an explicit yes.
      if (answer != true) return;
      // NOTE: no top-up dialog before its configuration has arrived.
      auto config = AppGlobal::Instance().topupConfig;
      if (!config) {
        Logger::LogWarning("The top-up dialog waits for its configuration; not opened");
        return;
      }
      Screens::HallDialogs::Open(Screens::HallDialog::TopUp, Screens::HallDialogArgs::Of(config));
    }));
  }
  // Reached for success and failure alike, since the wait is over either way. Existing() is tested
  // for null, as there may be no loading view.
  if (LoadingView* loading = LoadingView::Existing()) loading->Show(false);
}

}  // namespace Orvane::Service
