/*
 * Runs the bottom bar: it finds its buttons by name, shows the set that fits the current screen
 * and passes presses to the presenter or to a notice. Awake must come first, as it fills the
 * fields and makes the presenter; a layout call then switches buttons on and binds their handlers,
 * once per button however often it is repeated. The new-card badge runs separately, from the
 * cash-out history and a stored preference that are kept in step. The chat button waits in a
 * routine until the player is really in a game.
 */
#include "screens/menus/FooterMenuView.h"

#include <string>

#include "core/app/AppGlobal.h"
#include "core/app/OrvaneMain.h"
#include "core/dialogs/DialogService.h"
#include "core/dialogs/StandardDialogs.h"
#include "core/flow/IGameplay.h"
#include "engine/Engine.h"
#include "engine/controls/Selectable.h"
#include "foundation/storage/EnginePreferences.h"
#include "core/api/Facades.h"
#include "network/model/EconomyRecords.h"
#include "screens/common/BarServices.h"
#include "screens/hall/HallDialogs.h"
#include "screens/menus/HeaderMenuView.h"

namespace Orvane::Screens {

namespace {
Utils::Storage::IStorage& Preferences() { return EnginePreferences::Instance(); }

// Null for an empty reference as well as for a node without a button; BindOnce accepts null, so a
// bar lacking some buttons still works.
Engine::Button* ButtonOf(const Engine::Ref<Engine::Node>& node) {
  Engine::Node* target = node.Get();
  return target != nullptr ? target->GetComponent<Engine::Button>() : nullptr;
}

void ShowComingSoonBanner() {
  HallDialogArgs banner;
  banner.text = FooterMenuView::kComingSoon;
  HallDialogs::Open(HallDialog::Banner, banner);
}
}  // namespace

// --- lifetime ----------------------------------------------------------------------

void FooterMenuView::Awake() {
  BindFields();
  // NOTE: made here rather than at the first frame: the screens call a
  // layout right after asking for the bar, and its presses need it.
  presenter = std::make_unique<FooterMenuPresenter>();
}

void FooterMenuView::BindFields() {
  Engine::Node& root = GetNode();
  for (auto [field, name] :
       {std::pair{&btnLucky, "btnLucky"}, std::pair{&btnSupport, "btnSupport"},
        std::pair{&btnTransferGold, "btnTransferGold"}, std::pair{&btnFreeCoin, "btnFreeCoin"},
        std::pair{&btnSetup, "btnSetup"}, std::pair{&btnTaiXiu, "btnTaiXiu"}, std::pair{&btnMiniPoker, "btnMiniPoker"},
        std::pair{&btnChat, "btnChat"}, std::pair{&btnGuideGame, "btnGuideGame"}, std::pair{&circleNew, "circleNew"},
        std::pair{&btnStore, "btnStore"}}) {
    // Fields that are already set stay as they are; only empty ones are looked up, and a name not
    // found leaves its field empty.
    if (!*field) *field = root.FindDeep(name);
  }
  if (!lucky) {
    if (Engine::Node* node = root.FindDeep("lucky")) lucky = node->GetComponent<Engine::Button>();
  }
  if (!minipoker) {
    if (Engine::Node* node = root.FindDeep("minipoker")) minipoker = node->GetComponent<Engine::Button>();
  }
}

void FooterMenuView::Start() {
  headerMenu = HeaderMenuView::Existing();
  auto history = API::Client::APIGeneric::GetCASHOUT();
  if (!history) return;
  // A stored 1 puts the flag back on the history, so a badge not yet cleared before a restart
  // shows again. The reverse does not hold: a stored 0 leaves a flag that the history already
  // carries.
  if (Preferences().GetInt(kNewCardKey).value != 0) history->newCard = true;
  if (history->newCard) {
    Preferences().SetInt(kNewCardKey, 1);
    SetShown(circleNew, true);
  }
  // Added after the stored flag has been restored; from here on each change of the history
  // rewrites both badge and preference.
  historyListener_ = history->onDataChanged.Add(this, [this](const Core::Model::IDataModel&) { NewCardLucky(); });
}

void FooterMenuView::OnDestroy() { historyListener_.Cancel(); }

void FooterMenuView::NewCardLucky() {
  auto history = API::Client::APIGeneric::GetCASHOUT();
  // A missing history counts as no new card, which hides the badge and stores 0.
  const bool isNew = history != nullptr && history->newCard;
  Preferences().SetInt(kNewCardKey, isNew ? 1 : 0);
  SetShown(circleNew, isNew);
}

void FooterMenuView::SetShown(const Engine::Ref<Engine::Node>& node, bool shown) {
  if (Engine::Node* target = node.Get()) target->SetActive(shown);
}

void FooterMenuView::BindOnce(Engine::Button* button, std::function<void()> action) {
  if (button == nullptr) return;
  for (auto& entry : bound_) {
    // An entry whose token is no longer active does not count, so a button that lost its handler
    // can be bound again.
    if (entry.button.Get() == button && entry.token.IsActive()) return;
  }
  bound_.push_back({Engine::Ref<Engine::Button>(button), button->onClick.Add(this, std::move(action))});
}

// --- layouts ---------------------------------------------------------------------

void FooterMenuView::ShowFooterMenuOutGame(bool IsShowLucky, bool IsShowSupport) {
  SetShown(btnLucky, IsShowLucky);
  // The store button has no switch of its own and follows the lucky one.
  SetShown(btnStore, IsShowLucky);
  SetShown(btnSupport, IsShowSupport);
  SetShown(btnTransferGold, true);
  // Without the free-coin data the button is left in its present state, not hidden; a later layout
  // call can show it once the data is there.
  if (AppGlobal::Instance().freeCoin) SetShown(btnFreeCoin, true);
  SetShown(btnSetup, true);
  SetShown(btnTaiXiu, true);
  SetShown(btnMiniPoker, true);

  // Binding does not depend on visibility: hidden buttons get their handlers too and work as soon
  // as they are shown.
  BindOnce(minipoker.Get(), [] {
    Service::DialogService::Show(std::make_shared<Service::DialogMessage>("", kMiniPokerMessage));
    ShowComingSoonBanner();
  });
  BindOnce(lucky.Get(), [] { ShowComingSoonBanner(); });
  BindOnce(ButtonOf(btnTransferGold), [this] { OnBtnTransfer(); });
  BindOnce(ButtonOf(btnFreeCoin), [this] { OnBtnFreeCoin(); });
  BindOnce(ButtonOf(btnSetup), [this] { OnBtnSetting(); });
  BindOnce(ButtonOf(btnSupport), [this] { OnBtnSupport(); });
  BindOnce(ButtonOf(btnStore), [this] { OnBtnStore(); });
}

// The reference is a by-value parameter, so the coroutine keeps its own copy across the wait. It
// turns false when the bar is destroyed, hence the tests before each use.
Engine::Routine ShowButtonChat(Engine::Ref<FooterMenuView> bar) {
  co_await Engine::Wait::Until([bar] {
    auto logic = OrvaneMain::GameLogic();
    return logic != nullptr && logic->IsMainPlayerInGame() && AppGlobal::Instance().chatMessages != nullptr &&
           bar && bar->btnChat;
  });
  if (bar) FooterMenuView::SetShown(bar->btnChat, true);
}

void FooterMenuView::ShowFooterMenuInGame() {
  // Screens may ask for this layout repeatedly; the flag keeps a second routine from waiting for
  // the same button.
  if (!chatWaiting_) {
    chatWaiting_ = true;
    Engine::StartRoutine(this, ShowButtonChat(this));
  }
  BindOnce(ButtonOf(btnChat), [this] { OnBtnChat(); });
}

// --- presses ---------------------------------------------------------------------

void FooterMenuView::OnBtnTransfer() {
  Service::DialogService::Show(
      std::make_shared<Service::DialogConfirm>(kVideoTitle, kVideoQuestion, [](Service::DialogAnswer answer) {
        // Closing the dialog or declining must not start the video, so the answer is compared with
        // true.
        if (answer == true) BarServices::ShowRewardBasedVideo();
      }));
}

void FooterMenuView::OnBtnFreeCoin() { presenter->ShowFreeCoin(); }
void FooterMenuView::OnBtnSetting() { presenter->ShowSetting(); }
void FooterMenuView::OnBtnSupport() { presenter->ShowDialogSupport(); }
void FooterMenuView::OnBtnChat() { presenter->ShowDialogChat(); }
void FooterMenuView::OnBtnRecharge() { presenter->ShowRecharge(HeaderMenuView::CurrentGold()); }
void FooterMenuView::OnBtnStore() { presenter->ShowStore(HeaderMenuView::CurrentGold()); }

}  // namespace Orvane::Screens
