// The Xoc Dia table controller.
//
//   set-up ........... hub subscriptions, anchors, buttons, listening
//   seats ............ play and view mode, entries and exits
//   bets ............. own and other seats' bets, resets, refunds, sales
//   phases ........... shake, betting, close, result, end, restart, the bank
#include "games/dice/views/XocDiaGameplayPlaymate.h"

#include <algorithm>
#include <limits>

#include "core/dialogs/DialogService.h"
#include "core/pools/PoolManager.h"
#include "core/sound/OrvaneSound.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "foundation/logging/Logger.h"
#include "games/dice/logic/APIXocDiaGame.h"
#include "games/dice/logic/XocDiaGameObserver.h"
#include "games/dice/views/OECardOnHand.h"
#include "games/dice/views/SeatBets.h"
#include "games/dice/views/XocDiaWidgets.h"
#include "network/model/DataGameConfig.h"
#include "table/dialogs/CountdownDialogs.h"
#include "table/hand/CardOnHands.h"
#include "table/hand/TableWidgets.h"
#include "table/logic/SeatRotation.h"
#include "table/logic/TableServices.h"
#include "table/view/GameplayView.h"
#include "table/view/PlayerView.h"

namespace Orvane::Xocdia {

namespace {

using Table::GroupUser;
using Table::location;
using Table::PlayerView;
using Utils::Actiontype;
using Utils::ChipTimes;
using Sound = Core::SoundType;

// Anchor k of the ring, in half extents of the seat layer: the bottom, up the
// right side, across the top from right to left, down the left side.
constexpr Engine::Vector2 kRing[XocDiaGameplayPlaymate::kAnchors] = {
    {0, -0.725f}, {0.85f, -0.45f}, {0.85f, 0}, {0.85f, 0.45f}, {0.35f, 0.8f},
    {-0.35f, 0.8f}, {-0.85f, 0.45f}, {-0.85f, 0}, {-0.85f, -0.45f},
};

// PlayerView counts gold changes in 32 bits; larger amounts are clamped.
int Clamp32(std::int64_t amount) {
  // The range check is done in 64 bits before the cast: 3,000,000,000 becomes 2,147,483,647, where
  // a bare cast would turn it negative.
  return static_cast<int>(std::clamp<std::int64_t>(amount, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// --- set-up -------------------------------------------------------------------------------

std::vector<std::string> XocDiaGameplayPlaymate::CalculatorGoldView(std::int32_t stake) {
  std::vector<std::string> out;
  // The multipliers are 64-bit, so a large stake times 20 does not overflow. A stake of 500 gives
  // "500", "2500", "5000" and "10000", one label for each of the four chip buttons, smallest
  // first.
  for (std::int64_t times : {1, 5, 10, 20}) out.push_back(std::to_string(times * stake));
  return out;
}

// May be null, so callers test the result before they read the table's state.
XocDiaGameplay* XocDiaGameplayPlaymate::Game() const { return APIs::APIXocDiaGame::GetXocDiaGamePlay(); }

// The handlers ask this before they touch a widget, since the table view and the canvas are
// reached through references that can be empty. The order of the tests matters: each one protects
// the next.
bool XocDiaGameplayPlaymate::Ready() const {
  return gpView && myCardOnHand && myCardOnHand->canvasContains && myCardOnHand->uiController;
}

// Finds the table view, loads the canvas, reads stake and times, and subscribes to the hub last.
// If the view or canvas is not found it stops before subscribing, so no hub event reaches this
// controller.
void XocDiaGameplayPlaymate::Awake() {
  gpView = GetNode().GetComponentInParent<Table::GameplayView>();
  // When no ancestor holds the view, it is looked for by node name under this node's parent.
  if (!gpView)
    if (Engine::Node* root = GetNode().Parent())
      if (Engine::Node* viewer = root->Find(Table::GameplayView::kNodeName))
        gpView = viewer->GetComponent<Table::GameplayView>();
  if (gpView && gpView->cardOnHand && gpView->cardOnHand->ScriptHandGame)
    myCardOnHand = gpView->cardOnHand->ScriptHandGame->GetComponent<OECardOnHand>();
  // Has to come before the Ready test, which asks for the canvas and its panel.
  if (myCardOnHand) myCardOnHand->LoadCanvas();
  if (!Ready()) {
    Logger::LogError("The Xoc Dia table found no table view or canvas");
    return;
  }
  // A first value only: the room state brings the stake again and sets the panel and chip labels
  // anew.
  if (Core::Model::IGameplay* logic = Table::TableServices::Current().GameLogic()) betAmountGame = logic->betAmount();
  // Without a configuration both times keep the values they already had.
  if (auto config = Table::TableServices::Current().GameConfig(); config && config->oeConfig) {
    betSeconds = config->oeConfig->betSeconds;
    masterTimeSeconds = config->oeConfig->masterTimeSeconds;
  }
  gpView->canvasMCommand = myCardOnHand->canvasContains->canvasMCommand;
  // The panel's stake and the labels on the chips both come from betAmountGame and must change
  // together, as they do again in the room state handler.
  myCardOnHand->uiController->SetStake(betAmountGame);
  myCardOnHand->SetDataButtonChips(CalculatorGoldView(betAmountGame));

  auto& hub = XocDiaGameObserver::Instance();
  // Joins one hub event to one member function. The handler captures this, so its token is kept in
  // subscriptions_ and dropped in OnDestroy.
  auto add = [this](auto& event, auto handler) {
    subscriptions_.emplace_back(event.Add(this, [this, handler](const auto& e) { (this->*handler)(e); }));
  };
  using P = XocDiaGameplayPlaymate;
  add(hub.onRoomState, &P::Instance_OnRoomStateGame);
  // Instance_OnStartGame has two overloads, and the cast picks one. The general start only marks
  // the game as running; the table's own start runs the shake.
  add(hub.onStartGame, static_cast<void (P::*)(const Core::Model::ResponseStartGame&)>(&P::Instance_OnStartGame));
  add(hub.onStartGameOE, static_cast<void (P::*)(const Datagram::ResponseGameStartOE&)>(&P::Instance_OnStartGame));
  add(hub.onBetStart, &P::Instance_OnBetGame);
  add(hub.onBetUserGame, &P::Instance_OnBetUserGame);
  add(hub.onBetUserReset, &P::Instance_OnBetUserReset);
  add(hub.onUpdateOE, &P::Instance_OnUpdateOE);
  add(hub.onBetStop, &P::Instance_OnBetStop);
  add(hub.onTheBankSell, &P::Instance_OnTheBankSell);
  add(hub.onTheBankAllin, &P::Instance_OnTheBankAllin);
  add(hub.onBalanceOE, &P::Instance_OnBalance);
  add(hub.onResult, &P::Instance_OnResultGame);
  add(hub.onEndGame, &P::Instance_OnEndGame);
  add(hub.onRestart, &P::Instance_OnRestartGame);
  add(hub.onTheBankRequest, &P::Instance_OnTheBankRequest);
  add(hub.onTheBankCancel, &P::Instance_OnTheBankCancel);
  add(hub.onTheBankNew, &P::Instance_OnTheBankNew);
  add(hub.onNoTheBank, &P::Instance_OnNoTheBank);
  add(hub.onUserEnter, &P::Instance_OnUserEnter);
  add(hub.onUserExit, &P::Instance_OnUserExit);
  add(hub.onError, &P::Instance_OnError);
}

// The buttons and anchors are made after a short delay, and only then is the hub told to start.
// The callback holds a Ref and tests it, since the controller may be gone when the delay ends.
void XocDiaGameplayPlaymate::Start() {
  if (!Ready()) return;
  Engine::Ref<XocDiaGameplayPlaymate> self(this);
  startListening_ = Engine::Schedule::After(this, kStartListeningDelay, [self] {
    if (!self) return;
    self->MakeButtons();
    self->ComputeAnchors();
    XocDiaGameObserver::Instance().StartGame();
  });
}

// EndGame is the counterpart of the StartGame in the delayed start, and it runs even when that
// delay never finished. Dropping the tokens ends the handlers that capture this.
void XocDiaGameplayPlaymate::OnDestroy() {
  XocDiaGameObserver::Instance().EndGame();
  subscriptions_.clear();
}

// Scales the ring to the seat layer. On a 1280 x 720 layer the half extents are 640 and 360, so
// {0, -0.725} becomes {0, -261} and {0.85, -0.45} becomes {544, -162}.
void XocDiaGameplayPlaymate::ComputeAnchors() {
  const Engine::Vector2 half = myCardOnHand->canvasContains->canvasPlayer->Size() * 0.5f;
  for (int k = 0; k < kAnchors; ++k) _points[static_cast<std::size_t>(k)] = {kRing[k].x * half.x, kRing[k].y * half.y};
  anchorsReady_ = true;
}

void XocDiaGameplayPlaymate::MakeButtons() {
  Engine::Node* layer = myCardOnHand->canvasContains->canvasButtonGame.Get();
  const Engine::Vector2 half = layer->Size() * 0.5f;
  // Fractions of the half width: on a layer 1280 wide the buttons stand at 500, 250 and -250, and
  // on a height of 720 they stand at -324.
  const float xs[3] = {0.78125f, 0.390625f, -0.390625f};
  Engine::Node* made[3] = {};
  for (int i = 0; i < 3; ++i) {
    made[i] = Table::ButtonPrefab::CretaButton(i == 0 ? 0 : 1);
    // A button that could not be made stays null in its slot, so the other two keep their places
    // in the call below.
    if (made[i] == nullptr) continue;
    made[i]->SetParent(layer, false);
    made[i]->SetLocalScale({1, 1, 1});
    made[i]->SetLocalPosition({xs[i] * half.x, -0.9f * half.y, 0});
  }
  myCardOnHand->SetDataButon(made[0], made[1], made[2]);
}

// --- seats -------------------------------------------------------------------------------------

PlayerView* XocDiaGameplayPlaymate::SeatOf(int position) const {
  // Null means that nobody is seated at this position, and callers rely on that to skip an entry
  // or to see that a seat is still free.
  if (!gpView) return nullptr;
  GroupUser* seat = gpView->GetPlayerInGameWithPosition(position);
  return seat != nullptr ? Table::GameplayView::ViewOf(*seat) : nullptr;
}

// Only play mode marks a seat as main. In view mode no seat carries the mark and the result is
// null, so a test such as seat == OwnSeat() is false for each seat found.
PlayerView* XocDiaGameplayPlaymate::OwnSeat() const {
  if (!gpView) return nullptr;
  for (const GroupUser& seat : gpView->listUser)
    if (seat.location == location::main) return Table::GameplayView::ViewOf(seat);
  return nullptr;
}

// The seat's place in the player layer, handed to the panel as the point where chips start or
// land.
Engine::Vector2 XocDiaGameplayPlaymate::PointOf(const PlayerView& seat) const {
  const Engine::Vector3 at = seat.GetNode().LocalPosition();
  return {at.x, at.y};
}

// The room state can seat players before the delayed start has run, so the anchors are computed
// here on first need. The clamp keeps an index outside the ring from reading past _points.
void XocDiaGameplayPlaymate::PlaceSeat(Engine::Node* seat, int anchor) {
  if (!anchorsReady_) ComputeAnchors();
  const Engine::Vector2 at = _points[static_cast<std::size_t>(std::clamp(anchor, 0, kAnchors - 1))];
  seat->SetLocalPosition({at.x, at.y, 0});
}

// Takes a seat from the pool, gives it the player's data and puts it on the ring. It does not add
// the seat to listUser; the caller does that, and only when the result is not null.
Engine::Node* XocDiaGameplayPlaymate::SetPositionAvatarPlayer(std::shared_ptr<Core::Model::DataPlayerController> player,
                                                              int anchor) {
  auto* pool = Pool::PoolManager::Instance();
  Engine::Node* node = pool != nullptr ? pool->GetObjectFromPool(PlayerView::kPool, true) : nullptr;
  if (node == nullptr || !player) return nullptr;
  auto* view = node->GetComponent<PlayerView>();
  view->SetDataPlayerController(std::move(player));
  node->SetParent(myCardOnHand->canvasContains->canvasPlayer.Get(), false);
  view->canvasMCommand = myCardOnHand->canvasContains->canvasMCommand;
  // A pooled node may still carry the scale of its last use.
  node->SetLocalScale({1, 1, 1});
  PlaceSeat(node, anchor);
  return node;
}

// Rebuilds the seat list around the own player: own seat first at anchor 0, then the others from
// anchor 1 on. Seats already on the table are reused, so their views and bet records survive;
// those no longer needed return to the pool.
void XocDiaGameplayPlaymate::Instance_PlayerInPlayMode() {
  XocDiaGameplay* game = Game();
  if (game == nullptr || !Ready()) return;
  std::vector<GroupUser> kept;
  auto own = std::find_if(gpView->listUser.begin(), gpView->listUser.end(),
                          [](const GroupUser& g) { return g.location == location::main; });
  // A main seat whose node is gone does not count as found, and a fresh one is taken from the pool
  // instead.
  if (own != gpView->listUser.end() && own->obj) {
    PlayerView* v = Table::GameplayView::ViewOf(*own);
    v->UpdateDataPlayerController(game->MainPlayer());
    v->ShowHighlight(true);
    PlaceSeat(own->obj.Get(), 0);
    kept.push_back(*own);
  } else if (Engine::Node* node = SetPositionAvatarPlayer(game->MainPlayer(), 0)) {
    node->GetComponent<PlayerView>()->ShowHighlight(true);
    kept.emplace_back(location::main, node);
  }
  const auto others = Table::AfterMySeatThenBefore(game->listPlayerInGame(), game->GetIndexMainPlayer());
  if (!others.empty()) {
    // With others at the table the waiting view goes. Alone, it comes up only between rounds;
    // alone in a running round it is left as it is.
    gpView->onWaitingView(false);
  } else if (!isGamePlaying) {
    gpView->onWaitingView(true);
    myCardOnHand->uiController->NoGoldRequestTheBank();
  }
  // Anchor 0 belongs to the own seat, so there is room for kAnchors - 1 others; players beyond
  // that get no seat.
  for (std::size_t i = 0; i < others.size() && i + 1 < static_cast<std::size_t>(kAnchors); ++i) {
    const int anchor = static_cast<int>(i) + 1;
    // Seats are matched by user id, so a player keeps the same view when the order changes. The
    // own seat is left out because it has been dealt with above.
    auto found = std::find_if(gpView->listUser.begin(), gpView->listUser.end(), [&](const GroupUser& g) {
      PlayerView* v = Table::GameplayView::ViewOf(g);
      return g.location != location::main && v != nullptr && v->UserId() == others[i]->id;
    });
    if (found != gpView->listUser.end()) {
      Table::GameplayView::ViewOf(*found)->UpdateDataPlayerController(others[i]);
      PlaceSeat(found->obj.Get(), anchor);
      kept.push_back(*found);
    } else if (Engine::Node* node = SetPositionAvatarPlayer(others[i], anchor)) {
      kept.emplace_back(location::none, node);
    }
  }
  // Must run while listUser still holds the old seats. The nodes are compared because kept holds
  // copies of the entries; a seat missing from it goes back to the pool.
  for (const GroupUser& seat : gpView->listUser) {
    const bool stays = std::any_of(kept.begin(), kept.end(), [&](const GroupUser& k) { return k.obj.Get() == seat.obj.Get(); });
    if (!stays && seat.obj) Pool::GameObjectExtension::DestroyAndReturnToPool(seat.obj.Get(), PlayerView::kPool);
  }
  gpView->listUser = std::move(kept);
}

// The spectator's layout: players take the anchors from 0 in list order, and nobody is the own
// seat.
void XocDiaGameplayPlaymate::Instance_PlayerInViewMode() {
  XocDiaGameplay* game = Game();
  if (game == nullptr || !Ready()) return;
  std::vector<GroupUser> kept;
  const auto& players = game->listPlayerInGame();
  for (std::size_t i = 0; i < players.size() && i < static_cast<std::size_t>(kAnchors); ++i) {
    auto found = std::find_if(gpView->listUser.begin(), gpView->listUser.end(), [&](const GroupUser& g) {
      PlayerView* v = Table::GameplayView::ViewOf(g);
      return v != nullptr && v->UserId() == players[i]->id;
    });
    if (found != gpView->listUser.end()) {
      Table::GameplayView::ViewOf(*found)->UpdateDataPlayerController(players[i]);
      PlaceSeat(found->obj.Get(), static_cast<int>(i));
      // A new entry is made rather than the old one copied, so a seat that was main in play mode
      // loses that mark here.
      kept.emplace_back(location::none, found->obj.Get());
    } else if (Engine::Node* node = SetPositionAvatarPlayer(players[i], static_cast<int>(i))) {
      kept.emplace_back(location::none, node);
    }
  }
  for (const GroupUser& seat : gpView->listUser) {
    const bool stays = std::any_of(kept.begin(), kept.end(), [&](const GroupUser& k) { return k.obj.Get() == seat.obj.Get(); });
    if (!stays && seat.obj) Pool::GameObjectExtension::DestroyAndReturnToPool(seat.obj.Get(), PlayerView::kPool);
  }
  gpView->listUser = std::move(kept);
}

// Without a game this takes the view mode branch, which returns at once and leaves the seats
// alone.
void XocDiaGameplayPlaymate::Reseat() {
  XocDiaGameplay* game = Game();
  if (game != nullptr && game->IsMainPlayerInGame()) {
    Instance_PlayerInPlayMode();
  } else {
    Instance_PlayerInViewMode();
  }
}

void XocDiaGameplayPlaymate::Instance_OnUserEnter(const Datagram::ResponseUserEnterOE& data) {
  if (!Ready() || !data.user) return;
  // A seat already on the table, or a ring that is full, makes no second seat.
  if (SeatOf(data.user->position) != nullptr) return;
  // Relies on the seats filling the anchors from 0 without gaps: with three seated, the newcomer
  // goes to anchor 3. Instance_OnUserExit closes the gaps to keep this true.
  const int anchor = static_cast<int>(gpView->listUser.size());
  if (anchor >= kAnchors) {
    Logger::LogWarning("Xoc Dia table: no anchor left for seat {0}", {data.user->position});
    return;
  }
  if (Engine::Node* node = SetPositionAvatarPlayer(data.user, anchor)) gpView->listUser.emplace_back(location::none, node);
  gpView->onWaitingView(false);
}

// Seats are looked up by table position, not by user id. The node goes to the pool before its
// entry is erased, since the entry is what leads to it.
void XocDiaGameplayPlaymate::Instance_OnUserExit(const Datagram::ResponseUserExitOE& data) {
  if (!Ready() || !data.user) return;
  auto it = std::find_if(gpView->listUser.begin(), gpView->listUser.end(), [&](const GroupUser& g) {
    PlayerView* v = Table::GameplayView::ViewOf(g);
    return v != nullptr && v->positionUser() == data.user->position;
  });
  if (it == gpView->listUser.end()) return;
  if (it->obj) Pool::GameObjectExtension::DestroyAndReturnToPool(it->obj.Get(), PlayerView::kPool);
  gpView->listUser.erase(it);
  // The remaining seats close up: if the seat at anchor 2 of five leaves, those at 3 and 4 move to
  // 2 and 3. The own seat leads the list in play mode and so stays at anchor 0.
  for (std::size_t k = 0; k < gpView->listUser.size(); ++k)
    if (gpView->listUser[k].obj) PlaceSeat(gpView->listUser[k].obj.Get(), static_cast<int>(k));
}

// --- bets --------------------------------------------------------------------------------------

void XocDiaGameplayPlaymate::SeatBet(PlayerView& seat, Utils::BetType type, Utils::BetValue value, bool own) {
  // Area and chip value are both checked before any figure changes, so a bet that cannot be placed
  // leaves no trace in totals or records.
  AreaBet* area = myCardOnHand->uiController->GetAreaBet(type);
  const std::int32_t times = ChipTimes(value);
  if (area == nullptr || times <= 0) {
    Logger::LogWarning("Xoc Dia table: a bet of {0} on {1} has no area; skipped",
                       {Utils::ToString(value), Utils::ToString(type)});
    return;
  }
  // From here one amount goes to the area total, to the own figure if the bet is ours, and to the
  // seat. These must stay in step, because refunds later take the same amounts off again.
  const std::int64_t gold = Gold(times);
  area->SetTotalGold(gold);
  if (own) area->SetGold(gold);
  // Records the multiple, not the gold. AniHandBet and the bank's sale read these records to know
  // what to give back.
  seat.GameData<SeatBets>().AddTimes(type, times);
  // Positive for gold staked; the refund paths pass the negative amount.
  seat.UpdateUIGoldOE(Clamp32(gold));
  myCardOnHand->uiController->ActionBet(PointOf(seat), value, type);
}

// Plays a list of seat actions in order. Entries for positions without a seat are passed over, as
// is a bet that carries no bet data.
void XocDiaGameplayPlaymate::Actions(const std::vector<Utils::OEActionPosition>& actions) {
  for (const Utils::OEActionPosition& action : actions) {
    PlayerView* seat = SeatOf(action.position);
    if (seat == nullptr) continue;
    if (action.actionType == Actiontype::Bet && action.betData) {
      // The seat is compared with the own one, so an own bet arriving in such a list also raises
      // the own figure.
      SeatBet(*seat, action.betData->betType, action.betData->betValue, seat == OwnSeat());
    } else if (action.actionType == Actiontype::Bet_Reset) {
      AniHandBet(*seat, false);
    }
  }
}

void XocDiaGameplayPlaymate::Instance_OnUpdateOE(const Datagram::ResponseUpdateOE& data) {
  if (Ready()) Actions(data.decodeOEActions);
}

void XocDiaGameplayPlaymate::Instance_OnBetUserGame(const Datagram::ResponseBetUserOE& data) {
  if (!Ready()) return;
  Core::OrvaneSound::Play(Sound::outChip, 1);
  // The own bet comes in a field of its own and needs no position; the seats in the action list
  // follow after it.
  if (PlayerView* own = OwnSeat()) SeatBet(*own, data.oeBetData.betType, data.oeBetData.betValue, true);
  Actions(data.decodeOEActions);
}

void XocDiaGameplayPlaymate::Instance_OnBetUserReset(const Datagram::ResponseBetUserReset&) {
  if (!Ready()) return;
  Core::OrvaneSound::Play(Sound::outChip, 1);
  // Passing true also clears the own figure on each area, which a reset from the action list does
  // not do.
  if (PlayerView* own = OwnSeat()) AniHandBet(*own, true);
}

// Takes back all recorded bets of one seat: the seat's gold first, then area total and chip flight
// where the area exists.
void XocDiaGameplayPlaymate::AniHandBet(PlayerView& seat, bool isMain) {
  SeatBets& bets = seat.GameData<SeatBets>();
  for (const Utils::OEHandBet& bet : bets.bets) {
    const std::int64_t amount = Gold(bet.times);
    seat.UpdateUIGoldOE(Clamp32(-amount));
    AreaBet* area = myCardOnHand->uiController->GetAreaBet(bet.type);
    if (area == nullptr) continue;
    area->SetTotalGold(-amount);
    // Clears the own figure as a whole instead of subtracting, which fits because all own bets go
    // at once. Instance_OnBalance returns single amounts and so subtracts.
    if (isMain) area->ResetBetGoldMain();
    StartAniHandBet(PointOf(seat), amount, bet.type);
  }
  // Cleared only after the loop that reads it. If the records stayed, a second reset would refund
  // the same bets again.
  bets.bets.clear();
}

// Only starts the chip flights; the callers change the gold figures themselves.
void XocDiaGameplayPlaymate::StartAniHandBet(Engine::Vector2 point, std::int64_t amount, Utils::BetType type) {
  XD_UI* ui = myCardOnHand->uiController.Get();
  const std::vector<Utils::BetValue> chips = ChipsOfAmount(amount, betAmountGame, 5);
  // The flights belong to the panel: they end with it, not with this controller.
  Engine::Ref<XD_UI> panel(ui);
  for (std::size_t i = 0; i < chips.size(); ++i) {
    const Utils::BetValue chip = chips[i];
    // The chips leave one after another, the first after 0.05 s, the second after 0.10 s, the
    // third after 0.15 s. The area is looked up when the flight starts, not when it is scheduled.
    Engine::Schedule::After(ui, 0.05 * static_cast<double>(i + 1), [panel, point, chip, type] {
      if (panel) panel->ActionResetBet(point, chip, panel->GetAreaBet(type));
    });
  }
}

// Returns the listed amounts from the areas to the seats, bet by bet. For the own seat the own
// figure drops along with the total.
void XocDiaGameplayPlaymate::Instance_OnBalance(const Datagram::ResponseBalanceOE& data) {
  if (!Ready()) return;
  for (const Utils::OEPositionBets& entry : data.oePositionBets) {
    PlayerView* seat = SeatOf(entry.position);
    if (seat == nullptr || !entry.bets) continue;
    const bool own = seat == OwnSeat();
    for (const Utils::OEHandBet& bet : *entry.bets) {
      AreaBet* area = myCardOnHand->uiController->GetAreaBet(bet.type);
      if (area == nullptr) continue;
      const std::int64_t amount = Gold(bet.times);
      area->SetTotalGold(-amount);
      if (own) {
        Core::OrvaneSound::Play(Sound::outChip, 1);
        area->SetGold(-amount);
      }
      seat->UpdateUIGoldOE(Clamp32(-amount));
      StartAniHandBet(PointOf(*seat), amount, bet.type);
    }
  }
}

// Ends the running countdown and buttons, marks the chosen side as sold, and sends the stakes on
// that side back to the seats. Bets on other areas are not touched.
void XocDiaGameplayPlaymate::Instance_OnTheBankSell(const Datagram::ResponseTheBankSellOE& data) {
  if (!Ready()) return;
  myCardOnHand->HideAllButton();
  myCardOnHand->ShowClock(false);
  myCardOnHand->StopTimer();
  myCardOnHand->ShowTurn(false, "");
  myCardOnHand->UpdateNumberClock(0);
  myCardOnHand->uiController->TheBankSell(data.isODD);
  const Utils::BetType side = data.isODD ? Utils::BetType::ODD : Utils::BetType::EVEN;
  if (AreaBet* area = myCardOnHand->uiController->GetAreaBet(side)) {
    area->BankSell();
    area->ResetBetGoldMain();
    area->XengView();
  }
  // The area was handled once above, so this loop deals only with each seat's gold and chip
  // flights.
  for (const GroupUser& group : gpView->listUser) {
    PlayerView* seat = Table::GameplayView::ViewOf(group);
    if (seat == nullptr) continue;
    for (const Utils::OEHandBet& bet : seat->GameData<SeatBets>().bets) {
      if (bet.type != side) continue;
      const std::int64_t amount = Gold(bet.times);
      seat->UpdateUIGoldOE(Clamp32(-amount));
      StartAniHandBet(PointOf(*seat), amount, side);
    }
  }
}

// --- phases ------------------------------------------------------------------------------------

void XocDiaGameplayPlaymate::ResetWidgets() {
  // Runs at the end of a round and again at the next shake, so EndGame on the panel has to bear
  // being called twice in a row.
  myCardOnHand->uiController->EndGame();
}

void XocDiaGameplayPlaymate::ShowBankerBadge() {
  XocDiaGameplay* game = Game();
  // A negative position means that no seat holds the bank.
  if (game == nullptr || game->TheBankPosition() < 0) return;
  if (PlayerView* banker = SeatOf(game->TheBankPosition())) banker->ShowMaster(true);
}

// Brings the table to a state already under way, as when joining in the middle of a round. The
// stake is set first because amounts are worked out from it, and the seats are built before the
// banker and the bets are looked up by position.
void XocDiaGameplayPlaymate::Instance_OnRoomStateGame(const Datagram::ResponseRoomStateGameOE& data) {
  if (!Ready()) return;
  XocDiaGameplay* game = Game();
  if (game == nullptr) return;
  betAmountGame = game->betAmount();
  myCardOnHand->uiController->SetStake(betAmountGame);
  myCardOnHand->SetDataButtonChips(CalculatorGoldView(betAmountGame));
  Reseat();
  myCardOnHand->uiController->RoomStateHistoryResult(data.oeResultTypes);
  // Worked out afresh, so a bank held before does not linger. It becomes true only if the own seat
  // holds the bank during betting or just after.
  isTheBank = false;
  const int banker = game->TheBankPosition();
  if (PlayerView* seat = banker >= 0 ? SeatOf(banker) : nullptr) {
    seat->ShowMaster(true);
    if (seat == OwnSeat() && (data.state == XocDiaRoomState::BET || data.state == XocDiaRoomState::STOP_BET))
      isTheBank = true;
  }
  // A negative countdown means no timed phase to join: clock, turn text and buttons are left
  // alone.
  if (data.countDown >= 0) {
    isGamePlaying = true;
    myCardOnHand->ShowClock(true);
    myCardOnHand->StartTimer(data.countDown);
    if (data.state == XocDiaRoomState::STOP_BET) {
      if (isTheBank) {
        myCardOnHand->ShowButtonMasterOE();
        myCardOnHand->BlockRaycats(false);
      }
      myCardOnHand->ShowTurn(true, "text_chocaican");
    } else if (data.state == XocDiaRoomState::BET) {
      if (isTheBank) {
        myCardOnHand->BlockRaycats(false);
      } else {
        // True goes with the betting phase for whoever is not the banker, false with the phases
        // without betting. A spectator gets the same setting but no chip row or buttons.
        myCardOnHand->BlockRaycats(true);
        if (game->IsMainPlayerInGame()) {
          myCardOnHand->ShowButtonUserOE();
          myCardOnHand->ShowButtonChip(true);
        }
      }
      myCardOnHand->ShowTurn(true, "text_datcuoc");
    }
  }
  for (const Utils::OEPositionBets& entry : data.oePositionBets) {
    PlayerView* seat = SeatOf(entry.position);
    if (seat == nullptr || !entry.bets) continue;
    // Replaces the records instead of adding to them, since the list is the full state of the
    // seat. The figures are then raised without chip flights, unlike in SeatBet.
    seat->GameData<SeatBets>().bets = *entry.bets;
    const bool own = seat == OwnSeat();
    for (const Utils::OEHandBet& bet : *entry.bets) {
      AreaBet* area = myCardOnHand->uiController->GetAreaBet(bet.type);
      if (area == nullptr) continue;
      const std::int64_t amount = Gold(bet.times);
      area->SetTotalGold(amount);
      if (own) area->SetGold(amount);
      seat->UpdateUIGoldOE(Clamp32(amount));
    }
  }
}

// Needs no Ready test because it touches no widget. The flag keeps Instance_PlayerInPlayMode from
// showing the waiting view during a round.
void XocDiaGameplayPlaymate::Instance_OnStartGame(const Core::Model::ResponseStartGame&) { isGamePlaying = true; }

void XocDiaGameplayPlaymate::Instance_OnStartGame(const Datagram::ResponseGameStartOE&) {
  if (!Ready()) return;
  Core::OrvaneSound::Play(Sound::diceshake, 1);
  // The last round's widgets are reset before the plate animation begins.
  ResetWidgets();
  gpView->cancelDialogNewGame.Reset();
  Service::DialogNewGame::DestroyUI();
  myCardOnHand->uiController->StartAnimPlate();
}

// Opens betting with the configured time; the room state handler uses the remaining time from its
// datagram instead.
void XocDiaGameplayPlaymate::Instance_OnBetGame(const Datagram::ResponseBetStartOE&) {
  if (!Ready()) return;
  XocDiaGameplay* game = Game();
  myCardOnHand->ShowTurn(true, "text_datcuoc");
  myCardOnHand->ShowClock(true);
  myCardOnHand->StartTimer(betSeconds);
  // Betting needs a seat and is closed to the banker. Without a game the input is turned off as
  // well.
  if (game != nullptr && game->IsMainPlayerInGame() && !isTheBank) {
    myCardOnHand->BlockRaycats(true);
    myCardOnHand->ShowButtonChip(true);
    myCardOnHand->ShowButtonUserOE();
  } else {
    myCardOnHand->BlockRaycats(false);
  }
  if (game == nullptr) return;
  XD_UI& ui = *myCardOnHand->uiController;
  const int banker = game->TheBankPosition();
  if (banker < 0) {
    auto user = game->mUserInfo();
    // With no banker, the request button is offered only to a seated player who holds at least
    // kBankerStakes times the stake. The product is taken in 64 bits so that a high stake cannot
    // overflow it.
    if (game->IsMainPlayerInGame() && user && user->gold >= kBankerStakes * std::int64_t{betAmountGame}) ui.TheBankRequest(true);
    return;
  }
  PlayerView* seat = SeatOf(banker);
  if (seat == nullptr) return;
  seat->ShowMaster(true);
  // Another seat's bank hides both bank buttons; the own bank shows the leave button.
  if (seat != OwnSeat()) {
    ui.TheBankRequest(false);
    ui.CancelTheBank(false);
  } else {
    isTheBank = true;
    ui.CancelTheBank(true);
  }
}

// Closes betting in one of two ways: with a banker the clock restarts for the banker's decision,
// without one it stands at 0.
void XocDiaGameplayPlaymate::Instance_OnBetStop(const Datagram::ResponseBetStopOE&) {
  if (!Ready()) return;
  XocDiaGameplay* game = Game();
  const bool banker = game != nullptr && game->TheBankPosition() >= 0;
  myCardOnHand->StopTimer();
  myCardOnHand->BlockRaycats(false);
  myCardOnHand->ShowButtonChip(false);
  myCardOnHand->HideAllButton();
  myCardOnHand->uiController->NoGoldRequestTheBank();
  myCardOnHand->ShowClock(true);
  if (banker) {
    myCardOnHand->ShowTurn(true, "text_chocaican");
    myCardOnHand->StartTimer(masterTimeSeconds);
    // Other seats see the same text and clock, but only the own banker gets the buttons to decide
    // with.
    if (isTheBank) myCardOnHand->ShowButtonMasterOE();
  } else {
    myCardOnHand->ShowTurn(true, "text_cancua");
    myCardOnHand->UpdateNumberClock(0);
  }
}

void XocDiaGameplayPlaymate::Instance_OnTheBankAllin(const Datagram::ResponseTheBankAllinOE&) {
  if (!Ready()) return;
  myCardOnHand->HideAllButton();
  myCardOnHand->ShowTurn(true, "text_caican");
  myCardOnHand->ShowClock(true);
  // The timer is stopped before 0 is written, so that a running countdown does not write over it.
  myCardOnHand->StopTimer();
  myCardOnHand->UpdateNumberClock(0);
}

void XocDiaGameplayPlaymate::Instance_OnResultGame(const Datagram::ResponseResultOE& data) {
  if (!Ready()) return;
  myCardOnHand->uiController->OnResult(data.result);
  myCardOnHand->uiController->AddHistoryXocDia(data.result);
}

// Clears the round from the screen and from the seats' records; the seats themselves stay until
// the restart.
void XocDiaGameplayPlaymate::Instance_OnEndGame(const Datagram::ResponseEndGameOE&) {
  if (!Ready()) return;
  Core::OrvaneSound::Play(Sound::endGame, 1);
  // From now on a player left alone gets the waiting view when the seats are next rebuilt.
  isGamePlaying = false;
  myCardOnHand->ShowClock(false);
  gpView->onCircleFinshView(true, {0, 100, 0});
  ResetWidgets();
  myCardOnHand->HideAllButton();
  myCardOnHand->BlockRaycats(false);
  // The next round must start with empty records, or a later reset would refund bets of this one.
  for (const GroupUser& group : gpView->listUser)
    if (PlayerView* seat = Table::GameplayView::ViewOf(group)) seat->GameData<SeatBets>().bets.clear();
}

void XocDiaGameplayPlaymate::Instance_OnRestartGame(const Datagram::ResponseRestartGameOE&) {
  if (!Ready()) return;
  gpView->onCircleFinshView(false, {});
  // The room is reset before the seats are rebuilt, and the banker's badge comes last because it
  // is looked up among the new seats.
  gpView->ResetRoom();
  Reseat();
  ShowBankerBadge();
}

void XocDiaGameplayPlaymate::Instance_OnTheBankRequest(const Datagram::ResponseTheBankRequestOE&) {
  if (!Ready()) return;
  // Once the request has been received its button goes, so it cannot be sent again from there.
  myCardOnHand->uiController->TheBankRequest(false);
  myCardOnHand->uiController->Message(kBankRequested);
}

void XocDiaGameplayPlaymate::Instance_OnTheBankCancel(const Datagram::ResponseTheBankCancelOE&) {
  if (!Ready()) return;
  // Hides the leave button and confirms with a message.
  myCardOnHand->uiController->CancelTheBank(false);
  myCardOnHand->uiController->Message(kBankCancelled);
}

void XocDiaGameplayPlaymate::Instance_OnTheBankNew(const Datagram::ResponseTheBankNewOE&) {
  if (!Ready()) return;
  XocDiaGameplay* game = Game();
  const int banker = game != nullptr ? game->TheBankPosition() : -1;
  PlayerView* seat = banker >= 0 ? SeatOf(banker) : nullptr;
  // Without a seated banker nothing changes, not even isTheBank.
  if (seat == nullptr) return;
  // The name is data: it goes into the text as it is, never as a format.
  myCardOnHand->uiController->Message(std::string(kNewBanker) + seat->namePlayer());
  seat->ShowMaster(true);
  // The own bank ends when it passes to another seat: the own player bets again.
  isTheBank = seat == OwnSeat();
  // If the bank is now ours, the bank buttons are left as they are; the next betting phase brings
  // up the leave button.
  if (!isTheBank) {
    myCardOnHand->uiController->TheBankRequest(false);
    myCardOnHand->uiController->CancelTheBank(false);
  }
}

void XocDiaGameplayPlaymate::Instance_OnNoTheBank(const Datagram::ResponseNotheBankOE&) {
  if (!Ready()) return;
  isTheBank = false;
  // The badge is taken off all seats, so there is no need to know who held the bank.
  for (const GroupUser& group : gpView->listUser)
    if (PlayerView* seat = Table::GameplayView::ViewOf(group)) seat->ShowMaster(false);
}

void XocDiaGameplayPlaymate::Instance_OnError(const Datagram::ResponseErrorOE& data) {
  // The text is shown as it came in the datagram.
  if (Ready()) myCardOnHand->uiController->Message(data.errorMsg);
}

}  // namespace Orvane::Xocdia
