// Sections: the presenter and the bowl; the dialog pair; the controller's
// creation and destruction; bets and the keypad; the hub's handlers; the
// finish and balancing routines; small view helpers.

#include "games/dice/views/TaiXiuWindow.h"

#include <algorithm>
#include <climits>

#include "core/api/Facades.h"
#include "core/app/GameUtil.h"
#include "core/dialogs/DialogService.h"
#include "core/dialogs/StandardDialogs.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/controls/CanvasGroup.h"
#include "engine/controls/Image.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "foundation/logging/Logger.h"
#include "foundation/util/CompositeFormat.h"
#include "foundation/util/Convert.h"
#include "games/dice/logic/APITaiXiuGame.h"
#include "games/dice/logic/TaiXiuGameObserver.h"
#include "games/dice/views/TaiXiuDialogs.h"
#include "games/dice/views/TaiXiuMiniature.h"
#include "games/dice/views/TaiXiuTemplates.h"
#include "table/logic/TableServices.h"

namespace Orvane::TaiXiu {

namespace {

using APIs::APITaiXiuGame;
using Datagrams::Dices;
using Engine::Color;
namespace Convert = Util::Convert;
using API::Client::APIUser;

constexpr const char* kGameplayScene = "GameplayScene";
const Color kWhite(1, 1, 1, 1);
const Color kCyan(0, 1, 1, 1);
const Color kPulse(1, 0.85f, 0.2f, 1);

// A negative number stands for a field the message does not carry. Zero counts as present, so a
// total of 0 is still written to its label.
bool Present(std::int64_t value) { return value >= 0; }

void SetText(const Engine::Ref<Engine::Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}
void SetShown(const Engine::Ref<Engine::Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}
std::string Thousands(std::int64_t value) { return Utils::StringFormat("{0:0,0}", {value}); }
std::string Money(std::int64_t value) { return Convert::ConvertShortcutMoneyTaiXiu(value); }
std::string People(std::int64_t value) { return Convert::ConvertPeopleTX(value); }

// Null when the button is unbound or has no text, so callers test the result before writing to it.
Engine::Text* CaptionOf(const Engine::Ref<Engine::Button>& button) {
  return button ? button->GetNode().GetComponentInChildren<Engine::Text>(true) : nullptr;
}

}  // namespace

// --- presenter and bowl ------------------------------------------------------------

void TaiXiuGameplayPresenter::OnClickGuide() { Service::DialogService::Show(std::make_shared<DialogGuideTaiXiu>()); }
// Shows the rounds the controller holds at the moment of the click and requests nothing. Before
// the first log has arrived the list is empty.
void TaiXiuGameplayPresenter::OnClickHistory(const std::vector<Models::HistoryInfo>& historyData) {
  Service::DialogService::Show(std::make_shared<DialogHistoryTaiXiu>(historyData));
}
void TaiXiuGameplayPresenter::ShowMessenger(const std::string& text) {
  Service::DialogService::Show(std::make_shared<Service::DialogMessage>("", text));
}
// Only sends the request. The dialog is opened by Intance_SoiCau when the hub passes on the
// answer.
void TaiXiuGameplayPresenter::OnClickSoiCau() { APITaiXiuGame::JoinSoiCau(); }

void BowlAnim::OnEnable() {
  // The rest position is read once. The animation moves the node, so reading it at every enable
  // could take a half lifted place for the resting one.
  if (!restKnown_) {
    rest_ = GetNode().LocalPosition();
    restKnown_ = true;
  }
  GetNode().SetLocalPosition(rest_);
  Engine::Ref<BowlAnim> self(this);
  // Shake first, then lift by 160 units. Activating the node is the whole trigger: whoever shows
  // the bowl starts the reveal.
  animation_ = Engine::Tweens::Sequence(this);
  animation_.Append(Engine::Tweens::ShakePosition(&GetNode(), kShakeSeconds, {12, 6, 0}, 14));
  animation_.Append(Engine::Tweens::LocalMoveY(&GetNode(), rest_.y + 160, kLiftSeconds));
  // The end of the lift is what lets FinishRoutine go on, since it waits for the dice group that
  // ShowXucXac activates.
  animation_.OnComplete([self] {
    if (self) self->ShowXucXac();
  });
}

// Runs at the end of every reveal, because ShowXucXac hides the bowl, and also when the window
// goes away part-way. In both cases the tween stops and the bowl is put back for the next round.
void BowlAnim::OnDisable() {
  animation_.Kill();
  if (restKnown_) GetNode().SetLocalPosition(rest_);
}

void BowlAnim::ShowXucXac() {
  SetShown(groupXucXac, true);
  GetNode().SetActive(false);
}

// --- the dialog pair -------------------------------------------------------------------

void DialogTaiXiuGame::ShowDialog() { OpenView<DialogTaiXiuGameView>(*this, false); }

// The controller is added to the dialog's own node. It finds the rest of its controls by itself,
// so only the close button is bound here.
void DialogTaiXiuGameView::BindFields() {
  BaseDialog::BindFields();
  if (!btnClose) {
    if (Engine::Node* node = GetNode().FindDeep("btnClose")) btnClose = node->GetComponent<Engine::Button>();
  }
  GetNode().GetOrAddComponent<TaiXiuGameplayPlaymate>();
}

// Hands the icon to the controller before the view is activated. Opened without a parent, or from
// a parent that has no TaiXiuMiniature, the window has no icon to take over when it closes.
void DialogTaiXiuGameView::ShowDialog(std::shared_ptr<DialogTaiXiuGame> shown, bool) {
  data = shown;
  if (shown && shown->parent) dragIcon = shown->parent->GetComponent<TaiXiuMiniature>();
  if (auto* playmate = GetNode().GetComponent<TaiXiuGameplayPlaymate>()) playmate->dragIcon = dragIcon;
  GetNode().SetActive(true);
}

void DialogTaiXiuGameView::OnEnable() {
  BaseDialog::OnEnable();
  Table::TableServices::Current().ShowBanner1();
  // The view can be enabled more than once. The token check keeps a second handler off the button,
  // and OnDisable cancels the token so that the next enable adds it again.
  if (btnClose && !closeToken_.IsActive()) {
    Engine::Ref<DialogTaiXiuGameView> self(this);
    closeToken_ = btnClose->onClick.Add([self] {
      if (self) self->OnClickClose();
    });
  }
}

void DialogTaiXiuGameView::OnDisable() {
  BaseDialog::OnDisable();
  Table::TableServices::Current().HideBanner1();
  closeToken_.Cancel();
}

// Without an icon nobody stays behind to leave the game, so it is left here. With one, destroying
// the node runs the controller's OnDestroy, which passes the countdown to the icon.
void DialogTaiXiuGameView::OnClickClose() {
  if (!dragIcon) APITaiXiuGame::LeaveTaiXiu();
  GetNode().Destroy();
  Table::TableServices::Current().HideBanner1();
}

// --- the controller's creation and destruction --------------------------------------------

void TaiXiuGameplayPlaymate::Awake() {
  // The order matters: binding the buttons and writing the captions both read the references that
  // BindFields fills in.
  BindFields();
  BindButtons();
  goldUser = APIUser::GetGold();
  quickStakes = QuickStakesFor(goldUser);
  // Only the first five entries of the button list are quick bets. The loop ends there because
  // there are five quick stakes.
  for (std::size_t i = 0; i < buttons.size() && i < quickStakes.size(); ++i) {
    if (Engine::Text* caption = CaptionOf(buttons[i].button)) caption->SetText(QuickLabel(quickStakes[i]));
  }
  hub_ = TaiXiuGameObserver::Shared();
  Engine::Ref<TaiXiuGameplayPlaymate> self(this);
  // Wraps a member function as a hub handler. The hub is shared and can outlive this window, so
  // the reference is tested at each event before the call.
  auto guard = [self](auto fn) {
    return [self, fn](const auto& data) {
      if (self) (self.Get()->*fn)(data);
    };
  };
  hubTokens_.push_back(hub_->onState.Add(guard(&TaiXiuGameplayPlaymate::Instance_StateTaiXiu)));
  hubTokens_.push_back(hub_->onFinish.Add(guard(&TaiXiuGameplayPlaymate::Instance_FinishTaiXiu)));
  hubTokens_.push_back(hub_->onBet.Add(guard(&TaiXiuGameplayPlaymate::Instance_BetTaiXiu)));
  hubTokens_.push_back(hub_->onNew.Add(guard(&TaiXiuGameplayPlaymate::Instance_NewTaiXiu)));
  hubTokens_.push_back(hub_->onLog.Add(guard(&TaiXiuGameplayPlaymate::Instance_LogTaiXiu)));
  hubTokens_.push_back(hub_->onSoiCau.Add(guard(&TaiXiuGameplayPlaymate::Intance_SoiCau)));
  ShowGold(goldUser);
  // Whatever belongs to a later phase starts hidden. The first state message then shows the parts
  // the running round has reached.
  SetShown(groupXucXac, false);
  SetShown(bowl, false);
  SetShown(DiemSo, false);
  SetShown(cankeo, false);
  SetShown(ketqua, false);
  SetShown(clockGroup, false);
  CancelBet();
}

void TaiXiuGameplayPlaymate::Start() {
  // Joined once the view is fully made, so that the first events find every
  // handler in place.
  hub_->StartGame();
  APITaiXiuGame::Logs(idTable);
}

void TaiXiuGameplayPlaymate::OnDestroy() {
  for (Engine::ListenerToken& token : hubTokens_) token.Cancel();
  for (auto& [button, token] : clickTokens_) token.Cancel();
  clickTokens_.clear();
  CancelBet();
  // While the icon lives on, the hub is not ended: the icon still needs the round's result, or the
  // end of the countdown, before it leaves the game.
  if (dragIcon && !dragIcon->IsDestroying()) {
    const int left = SecondsLeft();
    // The fraction cut off by SecondsLeft is made up by the added second: 12.7 left becomes 12 and
    // is handed over as 13. With no countdown, -1 becomes 0.
    dragIcon->StartTimer(static_cast<float>(std::max(left, -1) + 1));
    dragIcon->betTai = betTai;
    dragIcon->betXiu = betXiu;
  } else if (hub_) {
    // An icon going with the window (the scene changes) can no longer leave
    // for it: the window does, so the server stops sending to nobody.
    if (dragIcon) APITaiXiuGame::LeaveTaiXiu();
    hub_->EndGame();
  }
  // The winner pulse and the bounce of the newest outcome loop without end, so they have to be
  // stopped here, together with a reveal that is still waiting.
  Engine::StopAllRoutines(this);
  mySequence.Kill();
  winnerPulse_.Kill();
}

// Both values negative means that no countdown is known, reported as -1. Otherwise 12.7 gives 12,
// and a clock just past its end, at -0.3, gives 0.
int TaiXiuGameplayPlaymate::SecondsLeft() const {
  if (timeCountDown < 0 && realtime < 0) return -1;
  return static_cast<int>(timeCountDown);  // truncated toward zero
}

bool TaiXiuGameplayPlaymate::InputOpen() const { return inputOpen_; }

// Fills only the references that are still empty, so those set beforehand are kept. A name missing
// from the tree leaves its field null, which SetText, SetShown and Bind quietly skip.
void TaiXiuGameplayPlaymate::BindFields() {
  Engine::Node& root = GetNode();
  auto node = [&](Engine::Ref<Engine::Node>& field, const char* name) {
    if (!field) field = root.FindDeep(name);
  };
  auto text = [&](Engine::Ref<Engine::Text>& field, const char* name) {
    if (field) return;
    if (Engine::Node* n = root.FindDeep(name)) field = n->GetComponent<Engine::Text>();
  };
  auto button = [&](Engine::Ref<Engine::Button>& field, const char* name) {
    if (field) return;
    if (Engine::Node* n = root.FindDeep(name)) field = n->GetComponent<Engine::Button>();
  };
  auto image = [&](Engine::Ref<Engine::Image>& field, const char* name) {
    if (field) return;
    if (Engine::Node* n = root.FindDeep(name)) field = n->GetComponent<Engine::Image>();
  };
  for (auto [field, name] : {std::pair{&id, "id"}, std::pair{&totalTai, "totalTai"}, std::pair{&totalXiu, "totalXiu"},
                             std::pair{&taiUserCount, "taiUserCount"}, std::pair{&xiuUserCount, "xiuUserCount"},
                             std::pair{&tai, "tai"}, std::pair{&xiu, "xiu"}, std::pair{&balance1, "balance1"},
                             std::pair{&balance2, "balance2"}})
    text(*field, name);
  for (auto [field, name] :
       {std::pair{&btnTai, "btnTai"}, std::pair{&btnXiu, "btnXiu"}, std::pair{&btnChonNhanh, "btnChonNhanh"},
        std::pair{&btnSoKhac, "btnSoKhac"}, std::pair{&btnHuy01, "btnHuy01"}, std::pair{&btnHuy02, "btnHuy02"},
        std::pair{&btnDongY01, "btnDongY01"}, std::pair{&btnDongY02, "btnDongY02"}, std::pair{&btnGuide, "btnGuide"},
        std::pair{&btnHistory, "btnHistory"}, std::pair{&btnSoiCau, "btnSoiCau"}})
    button(*field, name);
  for (auto [field, name] :
       {std::pair{&groupBet, "groupBet"}, std::pair{&chonNhanh, "chonNhanh"}, std::pair{&soKhac, "soKhac"},
        std::pair{&goldUserGroup, "goldUserGroup"}, std::pair{&groupXucXac, "groupXucXac"}, std::pair{&bowl, "bowl"},
        std::pair{&DiemSo, "DiemSo"}, std::pair{&cankeo, "cankeo"}, std::pair{&ketqua, "ketqua"},
        std::pair{&hsGroup, "hsGroup"}, std::pair{&clockGroup, "clockGroup"}})
    node(*field, name);
  image(tensTime, "tensTime");
  image(unitTime, "unitTime");
  image(iconTai, "iconTai");
  image(iconXiu, "iconXiu");
  // A die that is not found still takes its slot as a null reference, so that slot i keeps
  // standing for die i. ShowDice tests each slot before use.
  if (xucXac.empty()) {
    for (const char* name : {"xucXac0", "xucXac1", "xucXac2"}) {
      Engine::Ref<Engine::Image> die;
      image(die, name);
      xucXac.push_back(die);
    }
  }
  // Quick bets must hold the indexes 0 to 4: Awake writes the stakes to them and BindButtons tells
  // them from keypad keys by index. The keypad keys work by name, so their order among themselves
  // is free.
  if (buttons.empty()) {
    // The five quick bets first, then the keypad keys, as the template names them.
    for (int i = 0; i < 5; ++i) {
      const std::string name = "quick" + std::to_string(i);
      Engine::Ref<Engine::Button> b;
      button(b, name.c_str());
      buttons.push_back({name, b});
    }
    for (const char* key : {"+20", "+100", "+1k", "+2k", "+5k", "x2", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                            "0", "000", "clear"}) {
      Engine::Ref<Engine::Button> b;
      button(b, (std::string("key") + key).c_str());
      buttons.push_back({key, b});
    }
  }
  // The bowl needs the dice group, because uncovering it is how the animation reports that it is
  // done.
  if (bowl && groupXucXac) bowl->GetOrAddComponent<BowlAnim>()->groupXucXac = groupXucXac;
}

// The actions capture the bare controller pointer, so the wrapper tests the reference before
// running them. The token is kept with its button and cancelled in OnDestroy. An unbound button is
// passed over.
void TaiXiuGameplayPlaymate::Bind(const Engine::Ref<Engine::Button>& button, std::function<void()> action) {
  if (!button) return;
  Engine::Ref<TaiXiuGameplayPlaymate> self(this);
  clickTokens_.emplace_back(button, button->onClick.Add([self, action = std::move(action)] {
    if (self) action();
  }));
}

void TaiXiuGameplayPlaymate::BindButtons() {
  Bind(btnTai, [this] { OnClickBetTai(); });
  Bind(btnXiu, [this] { OnClickBetXiu(); });
  Bind(btnGuide, [this] { presenter.OnClickGuide(); });
  Bind(btnHistory, [this] { presenter.OnClickHistory(historyData); });
  Bind(btnSoiCau, [this] { presenter.OnClickSoiCau(); });
  Bind(btnChonNhanh, [this] { ShowChonNhanh(); });
  Bind(btnSoKhac, [this] { ShowSoKhac(); });
  Bind(btnHuy01, [this] { CancelBet(); });
  Bind(btnHuy02, [this] { CancelBet(); });
  Bind(btnDongY01, [this] { OnClickBet(); });
  Bind(btnDongY02, [this] { OnClickBet(); });
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    // The first five send their index, which selects the stake. The rest send their key name,
    // which OnClickButtonChonSo interprets.
    if (i < 5) {
      Bind(buttons[i].button, [this, i] { OnClickQuickBet(i); });
    } else {
      Bind(buttons[i].button, [this, name = buttons[i].name] { OnClickButtonChonSo(name); });
    }
  }
}

// --- bets and the keypad ---------------------------------------------------------------------

std::vector<std::int32_t> TaiXiuGameplayPlaymate::QuickStakesFor(std::int64_t gold) {
  const auto& stakes = Util::Stakes::stakesTaiXiu;
  // Players with more than 100000 gold get the stakes at indexes 4 to 8, all others those at 0 to
  // 4. Exactly 100000 still gives the lower set. The stake list therefore needs at least nine
  // entries.
  const std::size_t first = gold > 100000 ? 4 : 0;
  return std::vector<std::int32_t>(stakes.begin() + static_cast<std::ptrdiff_t>(first),
                                   stakes.begin() + static_cast<std::ptrdiff_t>(first + 5));
}

std::string TaiXiuGameplayPlaymate::QuickLabel(std::int32_t stake) {
  if (stake >= 1000) return "+" + Utils::StringFormat("{0:0.##}K", {std::int64_t{stake / 1000}});
  return "+" + std::to_string(stake);
}

void TaiXiuGameplayPlaymate::OnClickQuickBet(std::size_t index) {
  if (index >= quickStakes.size()) return;
  // Past the 32 bits of a bet the amount cannot be sent: the key is refused.
  if (bet + quickStakes[index] > INT32_MAX) return;
  bet += quickStakes[index];
  if (betRealTime) betRealTime->SetText(Money(bet));
}

// Each key yields a candidate amount, which replaces the bet only if it fits 32 bits, so a refused
// key leaves the bet as it was. Digits are appended: 12 and then "5" give 125. With 3000000, "000"
// goes through 30000000 and 300000000 to 3000000000, which is above 2147483647, and the key has no
// effect.
void TaiXiuGameplayPlaymate::OnClickButtonChonSo(const std::string& name) {
  struct Add {
    const char* key;
    std::int64_t amount;
  };
  static constexpr Add kAdds[] = {{"+20", 20}, {"+100", 100}, {"+1k", 1000}, {"+2k", 2000}, {"+5k", 5000}};
  std::int64_t next = bet;
  bool known = false;
  for (const Add& add : kAdds) {
    if (name == add.key) {
      next = bet + add.amount;
      known = true;
    }
  }
  // Keys that add a fixed amount are done by now. What remains doubles, clears or appends, and an
  // unknown name leaves the amount unchanged.
  if (!known) {
    if (name == "x2") {
      next = bet * 2;
    } else if (name == "clear") {
      next = 0;
    } else if (name == "0" || name == "000") {
      // Appending zeros to a large amount may overflow: checked digit by digit.
      for (std::size_t i = 0; i < name.size() && next <= INT32_MAX; ++i) next *= 10;
    } else if (name.size() == 1 && name[0] >= '1' && name[0] <= '9') {
      next = bet == 0 ? name[0] - '0' : bet * 10 + (name[0] - '0');
    }
  }
  // A key that would take the amount beyond what a bet can carry does nothing.
  if (next <= INT32_MAX) bet = next;
  if (betRealTime) betRealTime->SetText(Money(bet));
}

// The bet panel and the gold line share one place, and the keypad needs the room of the lower
// buttons, so those are hidden until CancelBet brings them back.
void TaiXiuGameplayPlaymate::ActiveBet() {
  SetShown(groupBet, true);
  SetShown(goldUserGroup, false);
  if (btnHistory) btnHistory->GetNode().SetActive(false);
  if (btnSoiCau) btnSoiCau->GetNode().SetActive(false);
}

// Choosing a side starts again from zero, even if an amount was already entered for the other. The
// button's own caption becomes the display of the amount, so the other button has to get its label
// back.
void TaiXiuGameplayPlaymate::OnClickBetTai() {
  isTai = true;
  ActiveBet();
  betRealTime = CaptionOf(btnTai);
  if (betRealTime) betRealTime->SetText("0");
  bet = 0;
  if (Engine::Text* other = CaptionOf(btnXiu)) other->SetText(kBetXiu);
}

void TaiXiuGameplayPlaymate::OnClickBetXiu() {
  isTai = false;
  ActiveBet();
  bet = 0;
  betRealTime = CaptionOf(btnXiu);
  if (betRealTime) betRealTime->SetText("0");
  if (Engine::Text* other = CaptionOf(btnTai)) other->SetText(kBetTai);
}

// The common way back to the idle view, used after a bet is sent, refused or cancelled, when the
// result arrives, and on creation and destruction. It can be called with no bet open.
void TaiXiuGameplayPlaymate::CancelBet() {
  bet = 0;
  SetShown(groupBet, false);
  SetShown(chonNhanh, true);
  SetShown(soKhac, false);
  SetShown(goldUserGroup, true);
  if (btnHistory) btnHistory->GetNode().SetActive(true);
  if (btnSoiCau) btnSoiCau->GetNode().SetActive(true);
  if (Engine::Text* t = CaptionOf(btnXiu)) t->SetText(kBetXiu);
  if (Engine::Text* t = CaptionOf(btnTai)) t->SetText(kBetTai);
  // Dropped so that a later key press cannot write an amount over the label just restored.
  betRealTime = {};
}

void TaiXiuGameplayPlaymate::ShowChonNhanh() {
  SetShown(chonNhanh, true);
  SetShown(soKhac, false);
}

void TaiXiuGameplayPlaymate::ShowSoKhac() {
  SetShown(chonNhanh, false);
  SetShown(soKhac, true);
}

// Checks the amount and sends it. The first failing check picks the message, and a refused bet is
// also cleared, so the player starts again from choosing a side.
void TaiXiuGameplayPlaymate::OnClickBet() {
  const std::int64_t gold = APIUser::GetGold();
  const char* refusal = nullptr;
  if (bet < 20) {
    refusal = TaiXiuGameplayPresenter::kMinBet;
  } else if (GetNode().GetEngine().Scenes().ActiveSceneName() == kGameplayScene) {
    // The gold a table game needs stays aside; in 64 bits, as stakes times
    // the chip need can pass 32.
    std::int64_t reserve = 0;
    // Without a selected room nothing is set aside, and only the gold itself limits the bet.
    if (auto room = Table::TableServices::Current().SelectedRoomJoin())
      reserve = static_cast<std::int64_t>(room->betAmount) * Util::GetChipNeed();
    // With 1000 gold and 600 set aside, a bet of 500 is refused for the table's sake, since only
    // 400 are free. A bet of 1200 exceeds the gold itself and gets the other message.
    if (gold - reserve < bet && gold >= bet) refusal = TaiXiuGameplayPresenter::kNotEnoughForTable;
    else if (gold < bet) refusal = TaiXiuGameplayPresenter::kMoreThanGold;
  } else if (gold < bet) {
    refusal = TaiXiuGameplayPresenter::kMoreThanGold;
  }
  if (refusal != nullptr) {
    presenter.ShowMessenger(refusal);
    CancelBet();
    return;
  }
  // Sent before CancelBet, which sets the amount to zero. The player's stakes and gold are not
  // changed here but in Instance_BetTaiXiu, once the bet comes back through the hub.
  if (isTai) {
    APITaiXiuGame::BetTai(idTable, bet);
  } else {
    APITaiXiuGame::BetXiu(idTable, bet);
  }
  CancelBet();
}

// --- the hub's handlers ------------------------------------------------------------------------

void TaiXiuGameplayPlaymate::Instance_StateTaiXiu(const Datagrams::ResponseStateTaiXiu& data) {
  // A state may carry only some of its fields. Those that are absent leave both the stored value
  // and the label untouched.
  if (Present(data.id)) {
    idTable = data.id;
    SetText(id, "#" + std::to_string(data.id));
  }
  if (Present(data.totalTai)) {
    totalBetTai = data.totalTai;
    SetText(totalTai, Thousands(data.totalTai));
  }
  if (Present(data.taiUserCount)) SetText(taiUserCount, People(data.taiUserCount));
  if (Present(data.totalXiu)) {
    totalBetXiu = data.totalXiu;
    SetText(totalXiu, Thousands(data.totalXiu));
  }
  if (Present(data.xiuUserCount)) SetText(xiuUserCount, People(data.xiuUserCount));
  if (Present(data.tai)) {
    betTai = data.tai;
    SetText(tai, Money(data.tai));
  }
  if (Present(data.xiu)) {
    betXiu = data.xiu;
    SetText(xiu, Money(data.xiu));
  }
  // The clock shows whole seconds cut downwards, so one is added: 12 left starts at 13, reads 12
  // from the next moment on, and shows 0 through its last second.
  if (Present(data.remainSeconds)) StartCountDown(static_cast<float>(data.remainSeconds) + 1);
  // Dice in a state mean that the round has already been rolled. The outcome is shown at once,
  // without balancing or the bowl, and betting is closed.
  if (data.dices) {
    SetInput(false);
    CancelBet();
    ShowDice(*data.dices);
    SetShown(groupXucXac, true);
    const int sum = (*data.dices)[0] + (*data.dices)[1] + (*data.dices)[2];
    AnimateWinner(APITaiXiuGame::IsTai(sum));
    SetShown(DiemSo, true);
    if (DiemSo) {
      if (auto* t = DiemSo->GetComponentInChildren<Engine::Text>(true)) t->SetText(std::to_string(sum));
    }
  }
  if (data.histories && hsGroup) {
    // The history is a string with one character per round, where '1' is a Xỉu round and anything
    // else a Tài round: "101" adds Xỉu, Tài, Xỉu.
    for (char c : *data.histories) AddOutcome(c == '1');
    // A placeholder for the round in progress, placed after the past ones. The Xỉu template only
    // lends its shape, as the cyan tint replaces its colour.
    Engine::Node* hold =
        GetNode().GetEngine().Templates().Instantiate(kXiuIconTemplate, hsGroup.Get());
    if (hold != nullptr) {
      hold->SetLocalScale({1, 1, 1});
      if (auto* image = hold->GetComponent<Engine::Image>()) image->SetColor(kCyan);
      hshold = hold;
    }
  }
}

// The plus fields are increments added to the player's own stakes, while totals, player counts and
// the balance are complete values that replace what is shown.
void TaiXiuGameplayPlaymate::Instance_BetTaiXiu(const Datagrams::ResponseBetTaiXiu& data) {
  if (Present(data.plusTai)) {
    betTai += data.plusTai;
    SetText(tai, Money(betTai));
  }
  if (Present(data.plusXiu)) {
    betXiu += data.plusXiu;
    SetText(xiu, Money(betXiu));
  }
  if (Present(data.totalTai)) SetText(totalTai, Thousands(data.totalTai));
  if (Present(data.totalXiu)) SetText(totalXiu, Thousands(data.totalXiu));
  if (Present(data.taiUserCount)) SetText(taiUserCount, People(data.taiUserCount));
  if (Present(data.xiuUserCount)) SetText(xiuUserCount, People(data.xiuUserCount));
  if (Present(data.balance)) {
    ShowGold(data.balance);
    APIUser::UpdateAssetInfo(data.balance);
  }
}

void TaiXiuGameplayPlaymate::Instance_FinishTaiXiu(const Datagrams::ResponseFinishTaiXiu& data) {
  // Closed at once, before the routine's first wait, so that no bet can be started during the
  // reveal.
  SetInput(false);
  // Bound to the window: a window closed mid-way stops its reveal with it.
  Engine::StartRoutine(this, FinishRoutine(Engine::Ref<TaiXiuGameplayPlaymate>(this), data));
}

void TaiXiuGameplayPlaymate::Instance_NewTaiXiu(const Datagrams::ResponseNewTaiXiu&) {
  // The bounce of the latest outcome is stopped before the row is rearranged.
  mySequence.Kill();
  if (hsGroup) {
    // The finish hid the placeholder. It now returns and moves behind the latest outcome, to stand
    // for the new round.
    if (hshold) {
      hshold->SetActive(true);
      hshold->SetAsLastSibling();
    }
    // The row keeps its length: the oldest outcome goes for the newest.
    if (hsGroup->ChildCount() > 0) {
      // The placeholder was just moved to the end, so it comes first only when it is alone in the
      // row, and then it must stay.
      Engine::Node* oldest = hsGroup->Child(0);
      if (oldest != hshold.Get()) oldest->DestroyImmediate();
    }
  }
  // Betting opens again here, undoing the lock set when the last round finished.
  SetInput(true);
  StopWinnerAnimation();
  betTai = betXiu = 0;
  bet = 0;
  betRealTime = {};
  SetShown(groupXucXac, false);
  SetShown(DiemSo, false);
  SetShown(ketqua, false);
  for (auto* text : {&totalTai, &totalXiu, &tai, &xiu, &taiUserCount, &xiuUserCount}) SetText(*text, "0");
  APITaiXiuGame::Logs(idTable);
}

void TaiXiuGameplayPlaymate::Instance_LogTaiXiu(const Datagrams::ResponseLogTaiXiu& data) {
  historyData = data.logs;
  // Newest round first. Entries with the same turn keep the order in which they came.
  std::stable_sort(historyData.begin(), historyData.end(),
                   [](const Models::HistoryInfo& a, const Models::HistoryInfo& b) { return a.turn > b.turn; });
}

void TaiXiuGameplayPlaymate::Intance_SoiCau(const Datagrams::ResponseSoiCau& data) {
  Service::DialogService::Show(std::make_shared<DialogSoiCau>(data.dataSoiCau));
}

std::string TaiXiuGameplayPlaymate::ResultText(const Datagrams::ResponseFinishTaiXiu& data, std::int64_t betTai,
                                               std::int64_t betXiu) {
  using Util::Convert::FormatMoney;
  std::string text;
  if (Present(data.winTai)) text += "$ Thắng Tài: " + FormatMoney(data.winTai);
  if (Present(data.returnTai)) text += " $ Hoàn Tài: " + FormatMoney(data.returnTai);
  else if (betTai > 0) text += " $ Thua Tài: " + FormatMoney(betTai);
  if (Present(data.winXiu)) text += " $ Thắng Xỉu: " + FormatMoney(data.winXiu);
  if (Present(data.returnXiu)) text += " $ Hoàn Xỉu: " + FormatMoney(data.returnXiu);
  else if (betXiu > 0) text += " $ Thua Xỉu: " + FormatMoney(betXiu);
  // The closing sign is added only to a text that has content. An empty string thus means there is
  // nothing to report, and FinishRoutine then leaves the result bar hidden.
  if (!text.empty()) text += " $";
  return text;
}

// --- the finish and balancing routines --------------------------------------------------------

Engine::Routine BalanceRoutine(Engine::Ref<TaiXiuGameplayPlaymate> self) {
  if (!self) co_return;
  if (self->totalBetTai > self->totalBetXiu) {
    SetText(self->totalTai, Thousands(self->totalBetXiu));
  } else {
    SetText(self->totalXiu, Thousands(self->totalBetTai));
  }
  SetShown(self->cankeo, true);
  co_await Engine::Wait::Seconds(TaiXiuGameplayPlaymate::kBalancingSeconds);
  // The window may have been closed during the wait, so the reference is tested again before it is
  // used.
  if (!self) co_return;
  SetShown(self->cankeo, false);
}

// Plays the end of a round: pause, balancing, bowl, then winner, sum and result text. The data is
// taken by value because the routine outlives the event that delivered it. After every wait the
// controller is tested again before it is touched.
Engine::Routine FinishRoutine(Engine::Ref<TaiXiuGameplayPlaymate> self, Datagrams::ResponseFinishTaiXiu data) {
  if (!self) co_return;
  self->CancelBet();
  co_await Engine::Wait::Seconds(TaiXiuGameplayPlaymate::kFinishDelay);
  if (!self) co_return;
  const int sum = data.Sum();
  // The faces are set well before the bowl lifts, so that the right dice are there when the group
  // is shown.
  self->ShowDice(data.dices);
  co_await BalanceRoutine(self);
  if (!self) co_return;
  // The group must be hidden before the wait below, which would otherwise end at once. Showing the
  // bowl starts its animation, and that activates the group again at the end.
  SetShown(self->groupXucXac, false);
  SetShown(self->bowl, true);
  // A destroyed window or a missing dice group also ends the wait, so the routine cannot hang on
  // something that will never be shown.
  co_await Engine::Wait::Until([self] { return !self || !self->groupXucXac || self->groupXucXac->ActiveSelf(); });
  if (!self) co_return;
  // The new balance appears only after the dice are uncovered, since an earlier change would give
  // the result away.
  if (Present(data.balance)) {
    self->ShowGold(data.balance);
    API::Client::APIUser::UpdateAssetInfo(data.balance);
  }
  const bool taiWon = APITaiXiuGame::IsTai(sum);
  self->AnimateWinner(taiWon);
  if (self->hsGroup) {
    // The placeholder leaves the row until the next round; the result takes
    // the end of the row and bounces there.
    SetShown(self->hshold, false);
    // AddOutcome expects true for Xỉu, hence the negation.
    if (Engine::Node* newest = self->AddOutcome(!taiWon)) {
      // Moves to and fro without end. The next round or the closing of the window stops it.
      self->mySequence = Engine::Tweens::LocalMoveY(newest, 35, 0.5f).SetLoops(-1, Engine::LoopType::Yoyo);
    }
  }
  SetShown(self->DiemSo, true);
  if (self->DiemSo) {
    if (auto* t = self->DiemSo->GetComponentInChildren<Engine::Text>(true)) t->SetText(std::to_string(sum));
  }
  const std::string text = TaiXiuGameplayPlaymate::ResultText(data, self->betTai, self->betXiu);
  if (!text.empty() && self->ketqua) {
    self->ketqua->SetActive(true);
    if (auto* t = self->ketqua->GetComponentInChildren<Engine::Text>(true)) t->SetText(text);
  }
}

// --- small view helpers -----------------------------------------------------------------------

void TaiXiuGameplayPlaymate::StartCountDown(float seconds) {
  // Sets the starting value and the moment it was taken. Tick needs both to be non-negative, and a
  // new state restarts the clock through here.
  timeCountDown = seconds;
  realtime = GetNode().GetEngine().Time().unscaledTime;
  Engine::Ref<TaiXiuGameplayPlaymate> self(this);
  countdown_ = Engine::Schedule::EveryFrame(this, [self](float) {
    if (self) self->Tick();
  });
  // Draws the clock at once instead of a frame later. No time has passed since the reading above,
  // so nothing is subtracted.
  Tick();
}

void TaiXiuGameplayPlaymate::Tick() {
  if (timeCountDown >= 0 && realtime >= 0) {
    const double now = GetNode().GetEngine().Time().unscaledTime;
    // Subtracts the time that really passed since the last call, not a fixed step, so a long frame
    // is caught up: a gap of 0.5 at speed 1 takes 12.7 to 12.2.
    timeCountDown -= static_cast<float>(now - realtime) * speed;
    realtime = now;
    if (timeCountDown >= 0) {
      const int seconds = static_cast<int>(timeCountDown);
      SetShown(clockGroup, true);
      auto& atlases = GetNode().GetEngine().Atlases();
      // Tens and units of the whole seconds: 37 gives 3 and 7. Hundreds have no image, so 125
      // would show as 25.
      if (tensTime) tensTime->SetSprite(atlases.GetSprite("digits", std::to_string(seconds / 10 % 10)));
      if (unitTime) unitTime->SetSprite(atlases.GetSprite("digits", std::to_string(seconds % 10)));
      return;
    }
  }
  // Reached when the time runs below zero or no countdown was set. The clock disappears and the
  // call per frame ends.
  SetShown(clockGroup, false);
  countdown_.Cancel();
}

// Switches the canvas groups below this node, not single buttons. Controls outside such a group,
// like the close button, are unaffected.
void TaiXiuGameplayPlaymate::SetInput(bool open) {
  inputOpen_ = open;
  std::vector<Engine::CanvasGroup*> groups;
  GetNode().GetComponentsInChildren<Engine::CanvasGroup>(groups, true);
  for (Engine::CanvasGroup* group : groups) {
    group->blocksRaycasts = open;
    group->interactable = open;
  }
}

void TaiXiuGameplayPlaymate::ShowDice(const Dices& dices) {
  auto& atlases = GetNode().GetEngine().Atlases();
  // Stops at the shorter of the two lists. The face value is also the sprite's name, so a 4 uses
  // sprite "4".
  for (std::size_t i = 0; i < xucXac.size() && i < dices.size(); ++i) {
    if (xucXac[i]) xucXac[i]->SetSprite(atlases.GetSprite("dice", std::to_string(dices[i])));
  }
}

void TaiXiuGameplayPlaymate::AnimateWinner(bool taiWon) {
  // Clears the previous mark first, so that at most one side pulses.
  StopWinnerAnimation();
  Engine::Image* label = taiWon ? iconTai.Get() : iconXiu.Get();
  if (label == nullptr) return;
  label->SetColor(kPulse);
  // Loops until StopWinnerAnimation or OnDestroy kills it.
  winnerPulse_ = Engine::Tweens::PunchScale(&label->GetNode(), {0.2f, 0.2f, 0}, 0.6f).SetLoops(-1);
}

void TaiXiuGameplayPlaymate::StopWinnerAnimation() {
  winnerPulse_.Kill();
  for (Engine::Image* label : {iconTai.Get(), iconXiu.Get()}) {
    if (label == nullptr) continue;
    label->SetColor(kWhite);
    // A punch killed midway leaves the label at whatever size it had, so the scale is put back by
    // hand.
    label->GetNode().SetLocalScale({1, 1, 1});
  }
}

// Keeps the controller's copy, the user record and both gold labels in step. Without a loaded user
// only the record is skipped.
void TaiXiuGameplayPlaymate::ShowGold(std::int64_t gold) {
  goldUser = gold;
  if (auto user = APIUser::GetUserInformation()) user->gold = gold;
  SetText(balance1, Money(gold));
  SetText(balance2, Money(gold));
}

// Adds an icon at the end of the row, the newest place. Null when there is no row or the template
// yields no node, so a caller that uses the icon has to test it.
Engine::Node* TaiXiuGameplayPlaymate::AddOutcome(bool xiuRound) {
  if (!hsGroup) return nullptr;
  Engine::Node* icon =
      GetNode().GetEngine().Templates().Instantiate(xiuRound ? kXiuIconTemplate : kTaiIconTemplate, hsGroup.Get());
  if (icon != nullptr) {
    icon->SetLocalScale({1, 1, 1});
    icon->SetAsLastSibling();
  }
  return icon;
}

}  // namespace Orvane::TaiXiu
