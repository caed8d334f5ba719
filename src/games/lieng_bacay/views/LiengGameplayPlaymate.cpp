// The Lieng table controller.
//
//   set-up ........ hub subscriptions, buttons, listening
//   anchors ....... seat, card, chat and button places
//   seats ......... seating the players around the own seat
//   events ........ restart, room state, deal, turn, action, showdown
//   pot ........... bets, the pot and the raise request
#include "games/lieng_bacay/views/LiengGameplayPlaymate.h"

#include <algorithm>
#include <limits>

#include "core/app/GameUtil.h"
#include "core/dialogs/DialogService.h"
#include "core/pools/PoolManager.h"
#include "core/sound/OrvaneSound.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/controls/Text.h"
#include "foundation/logging/Logger.h"
#include "foundation/util/Convert.h"
#include "games/lieng_bacay/logic/APILiengGame.h"
#include "games/lieng_bacay/logic/LiengGameObserver.h"
#include "games/lieng_bacay/rules/LiengComparators.h"
#include "games/lieng_bacay/views/LiengCardOnHand.h"
#include "games/lieng_bacay/views/LiengTableWidgets.h"
#include "table/dialogs/CountdownDialogs.h"
#include "table/dialogs/JarAndMenuDialogs.h"
#include "table/hand/CardOnHands.h"
#include "table/hand/TableWidgets.h"
#include "table/logic/SeatRotation.h"
#include "table/logic/TableServices.h"
#include "table/view/GameplayView.h"
#include "table/view/PlayerView.h"

namespace Orvane::Lieng {

namespace {

using API::APILiengGame;
using Table::location;
using Table::PlayerView;
using Utils::LiengAction;

// Slot 0 is the own seat; then round the table from the lower right, over
// the top, to the lower left.
constexpr location kSlots[6] = {location::bottom, location::right1, location::right2,
                                location::top,    location::left1,  location::left2};

// Places a seat by fractions of half the player layer's width and height, counted from its centre:
// negative a lies to the left, negative b below.
struct Anchor {
  location lc;
  float a, b;
};
// Looked up by lc, so the rows need not follow the order of kSlots. A location without a row falls
// back to the centre of the layer.
constexpr Anchor kAnchors[] = {
    {location::top, 0.05f, 0.8f},          {location::bottom, -0.15f, -0.55f},  {location::right1, 0.703125f, -0.35f},
    {location::right2, 0.78125f, 0.325f},  {location::left1, -0.7421875f, 0.4f}, {location::left2, -0.703125f, -0.275f},
};

PlayerView* ViewOfNode(Engine::Node* node) { return node != nullptr ? node->GetComponent<PlayerView>() : nullptr; }

// Diem has no fixed word because its text carries the score; MarkCard builds that one itself.
const char* KindText(Utils::LiengType type) {
  switch (type) {
    case Utils::LiengType::Sap: return "Sáp";
    case Utils::LiengType::Lieng: return "Liêng";
    case Utils::LiengType::Anh: return "Ảnh";
    case Utils::LiengType::Diem: break;
  }
  return "";
}

}  // namespace

// --- set-up ------------------------------------------------------------------------------------

void LiengGameplayPlaymate::Awake() {
  auto config = Table::TableServices::Current().GameConfig();
  gameconfig = config ? config->liengConfig : nullptr;
  // The table view is looked for among the ancestors first, then by node name under the direct
  // parent.
  gpView = GetNode().GetComponentInParent<Table::GameplayView>();
  if (!gpView) {
    if (Engine::Node* root = GetNode().Parent())
      if (Engine::Node* viewer = root->Find(Table::GameplayView::kNodeName)) gpView = viewer->GetComponent<Table::GameplayView>();
  }
  if (gpView && gpView->cardOnHand && gpView->cardOnHand->ScriptHandGame)
    myCardOnHand = gpView->cardOnHand->ScriptHandGame->GetComponent<LiengCardOnHand>();
  // Both the view and the hand are needed from here on. Without either one, no event is subscribed
  // and the seat points are not computed.
  if (!gpView || !myCardOnHand) {
    Logger::LogError("The Lieng table found no table view or hand");
    return;
  }
  if (myCardOnHand->canvasContains) gpView->canvasMCommand = myCardOnHand->canvasContains->canvasMCommand;
  // The callbacks capture a plain this, so the handles are kept in subscriptions_ for OnDestroy to
  // drop together with the component.
  auto& hub = LiengGameObserver::Instance();
  subscriptions_.emplace_back(hub.onChatMessage.Add(this, [this](const auto& e) { Instance_OnChat(e); }));
  subscriptions_.emplace_back(hub.onReStart.Add(this, [this](const auto& e) { Instance_onRestartGame(e); }));
  subscriptions_.emplace_back(hub.onRoomState.Add(this, [this](const auto& e) { Instance_onRoomState(e); }));
  subscriptions_.emplace_back(hub.onCountDown.Add(this, [this](const auto& e) { Instance_onCountDown(e); }));
  subscriptions_.emplace_back(hub.onFinish.Add(this, [this](const auto& e) { Instance_onFinish(e); }));
  subscriptions_.emplace_back(hub.onAction.Add(this, [this](const auto& e) { Instance_onAction(e); }));
  subscriptions_.emplace_back(hub.onDealCard.Add(this, [this](const auto& e) { Instance_onDealCard(e); }));
  subscriptions_.emplace_back(hub.onJarBurn.Add(this, [this](const auto& e) { Instance_onJarBurn(e); }));
  // This must follow the search for the hand: the points are fractions of the hand's player layer
  // and would all be (0, 0) without it.
  GetPointPlayer();
}

void LiengGameplayPlaymate::Start() {
  // The Ref lets the delayed call notice that the table has been destroyed in the meantime.
  Engine::Ref<LiengGameplayPlaymate> self(this);
  startListening_ = Engine::Schedule::After(this, kStartListeningDelay, [self] {
    if (!self) return;
    // The buttons are built before the game starts sending events, since a room state or countdown
    // may ask the hand to show them at once.
    self->CreateButton();
    LiengGameObserver::Instance().StartGame();
  });
}

void LiengGameplayPlaymate::OnDestroy() {
  // Handlers go first, so that nothing EndGame sets off can reach a table that is being torn down.
  subscriptions_.clear();
  LiengGameObserver::Instance().EndGame();
}

void LiengGameplayPlaymate::CreateButton() {
  if (!myCardOnHand || !myCardOnHand->canvasContains || !myCardOnHand->canvasContains->canvasButtonGame) return;
  Engine::Node* layer = myCardOnHand->canvasContains->canvasButtonGame.Get();
  // The array starts as nulls, and a button that could not be made leaves its entry null. The
  // other two thus keep their places in the call to the hand below.
  Engine::Node* buttons[3] = {};
  for (int n = 1; n <= 3; ++n) {
    // Button 1 uses prefab kind 0; buttons 2 and 3 share kind 1.
    Engine::Node* button = Table::ButtonPrefab::CretaButton(n == 1 ? 0 : 1);
    if (button == nullptr) continue;
    button->SetParent(layer, false);
    const Engine::Vector2 at = GetAnchorButton(n);
    button->SetLocalPosition({at.x, at.y, 0});
    button->SetLocalScale({1, 1, 1});
    buttons[n - 1] = button;
  }
  myCardOnHand->CreateButton(buttons[0], buttons[1], buttons[2]);
}

// --- anchors ---------------------------------------------------------------------------------------

Engine::Vector2 LiengGameplayPlaymate::GetAnchorPointPlayer(location lc) const {
  const Engine::Node* layer =
      myCardOnHand && myCardOnHand->canvasContains ? myCardOnHand->canvasContains->canvasPlayer.Get() : nullptr;
  if (layer == nullptr) return {0, 0};
  // On a 1280 x 720 layer half is (640, 360), so right1 with (0.703125, -0.35) lands at (450,
  // -126).
  const Engine::Vector2 half = layer->Size() * 0.5f;
  for (const Anchor& anchor : kAnchors)
    if (anchor.lc == lc) return {half.x * anchor.a, half.y * anchor.b};
  return {0, 0};
}

Engine::Vector2 LiengGameplayPlaymate::GetAnchorPointCard(location lc) const {
  // The offset is in layer units and is not scaled with the layer. Right seats move their cards
  // left and left seats move them right, towards the middle: right1 at (450, -126) gets its cards
  // at (260, -126). An unknown location returns (0, 0) with no offset.
  Engine::Vector2 offset;
  switch (lc) {
    case location::right1: case location::right2: offset = {-190, 0}; break;
    case location::left1: case location::left2: offset = {120, 0}; break;
    case location::top: offset = {80, -80}; break;
    case location::bottom: offset = {120, 0}; break;
    default: return {0, 0};
  }
  return GetAnchorPointPlayer(lc) + offset;
}

Engine::Vector2 LiengGameplayPlaymate::GetAnchorPointChat(location lc) const { return GetAnchorPointPlayer(lc); }

Engine::Vector2 LiengGameplayPlaymate::GetAnchorButton(int n) const {
  const Engine::Node* layer =
      myCardOnHand && myCardOnHand->canvasContains ? myCardOnHand->canvasContains->canvasPlayer.Get() : nullptr;
  if (layer == nullptr) return {0, 0};
  const Engine::Vector2 half = layer->Size() * 0.5f;
  // n counts from 1 and runs from right to left along one row near the bottom edge. On a 1280 x
  // 720 layer the x values are 416, 128 and -224, all at y -324.
  switch (n) {
    case 1: return {half.x * 0.65f, half.y * -0.9f};
    case 2: return {half.x * 0.2f, half.y * -0.9f};
    case 3: return {half.x * -0.35f, half.y * -0.9f};
    default: return {0, 0};
  }
}

void LiengGameplayPlaymate::GetPointPlayer() {
  // pointPlayer and kSlots share their index, so entry 0 is the own seat;
  // Instance_PlayerInPlayMode relies on that when it creates the own node.
  for (std::size_t i = 0; i < pointPlayer.size(); ++i) {
    pointPlayer[i].lc = kSlots[i];
    pointPlayer[i].point = GetAnchorPointPlayer(kSlots[i]);
  }
}

PlayerView* LiengGameplayPlaymate::SeatOf(std::int32_t position) const {
  // position is the place the game data gives a player, while location is the spot on this screen.
  // The two are linked only through the seats held by gpView. A non-null result also proves that
  // gpView is set, which CountDownPlayer depends on.
  if (!gpView) return nullptr;
  Table::GroupUser* seat = gpView->GetPlayerInGameWithPosition(position);
  return seat != nullptr ? Table::GameplayView::ViewOf(*seat) : nullptr;
}

location LiengGameplayPlaymate::LocationOf(std::int32_t position) const {
  if (!gpView) return location::none;
  Table::GroupUser* seat = gpView->GetPlayerInGameWithPosition(position);
  // A position no seat shows gives location::none, for which the anchor functions return (0, 0).
  return seat != nullptr ? seat->location : location::none;
}

// --- seats -----------------------------------------------------------------------------------------

Engine::Node* LiengGameplayPlaymate::SetPositionAvatarPlayer(std::shared_ptr<Core::Model::DataPlayerController> player) {
  auto* pool = Pool::PoolManager::Instance();
  // With no pool or no node from it the result is null, and the callers leave that seat out. The
  // caller also sets the position, as only it knows the slot.
  Engine::Node* node = pool != nullptr ? pool->GetObjectFromPool(PlayerView::kPool, true) : nullptr;
  if (node == nullptr) return nullptr;
  auto* view = node->GetComponent<PlayerView>();
  view->SetDataPlayerController(std::move(player));
  if (myCardOnHand && myCardOnHand->canvasContains) {
    node->SetParent(myCardOnHand->canvasContains->canvasPlayer.Get(), false);
    view->canvasMCommand = myCardOnHand->canvasContains->canvasMCommand;
  }
  // The scale is set explicitly because a pooled node may still carry the one from its last use.
  node->SetLocalScale({1, 1, 1});
  return node;
}

void LiengGameplayPlaymate::PlaceSeats(const std::vector<std::pair<location, Table::SeatedPlayers::PlayerPtr>>& places,
                                       std::vector<Table::GroupUser> kept) {
  // kept comes in with the seats already settled, such as the own one, and grows with each placed
  // player until it becomes the new seat list. The caller must have checked gpView.
  for (const auto& [lc, player] : places) {
    const Engine::Vector2 at = GetAnchorPointPlayer(lc);
    // A player who was already seated keeps the same node, matched by user id, even when the slot
    // changes. Nodes already in kept are passed over, so one node cannot end up in two seats.
    auto found = std::find_if(gpView->listUser.begin(), gpView->listUser.end(), [&](const Table::GroupUser& g) {
      PlayerView* v = Table::GameplayView::ViewOf(g);
      return v != nullptr && v->UserId() == player->id &&
             std::none_of(kept.begin(), kept.end(), [&](const Table::GroupUser& k) { return k.obj.Get() == g.obj.Get(); });
    });
    if (found != gpView->listUser.end()) {
      Table::GameplayView::ViewOf(*found)->UpdateDataPlayerController(player);
      found->obj->SetLocalPosition({at.x, at.y, 0});
      // A new entry is made instead of copying the old one, because the location may differ from
      // the last seating.
      kept.emplace_back(lc, found->obj.Get());
      continue;
    }
    Engine::Node* node = SetPositionAvatarPlayer(player);
    if (node == nullptr) continue;
    node->SetLocalPosition({at.x, at.y, 0});
    kept.emplace_back(lc, node);
  }
  // Nodes that nobody took over go back to the pool. This has to happen before listUser is
  // replaced, as the old list is where they are found. The comparison is by node, since a location
  // may now belong to another player.
  for (const Table::GroupUser& seat : gpView->listUser) {
    const bool stays = std::any_of(kept.begin(), kept.end(), [&](const Table::GroupUser& k) { return k.obj.Get() == seat.obj.Get(); });
    if (!stays && seat.obj) Pool::GameObjectExtension::DestroyAndReturnToPool(seat.obj.Get(), PlayerView::kPool);
  }
  gpView->listUser = std::move(kept);
}

void LiengGameplayPlaymate::Instance_PlayerInPlayMode() {
  LiengGameplay* game = APILiengGame::GetLiengGameplay();
  if (game == nullptr || !gpView || !myCardOnHand || !myCardOnHand->canvasContains) return;
  std::vector<Table::GroupUser> kept;
  // The own seat is the one at the bottom. After a spell of watching there is none, because view
  // mode leaves that slot free, so a new node is made. The own player is not among the others, so
  // any side seat that showed them is released by PlaceSeats.
  auto own = std::find_if(gpView->listUser.begin(), gpView->listUser.end(),
                          [](const Table::GroupUser& g) { return g.location == location::bottom; });
  if (own != gpView->listUser.end() && own->obj) {
    PlayerView* v = Table::GameplayView::ViewOf(*own);
    v->UpdateDataPlayerController(game->MainPlayer());
    v->ShowHighlight(true);
    kept.push_back(*own);
  } else if (Engine::Node* node = SetPositionAvatarPlayer(game->MainPlayer())) {
    const Engine::Vector2 at = pointPlayer[0].point;
    node->SetLocalPosition({at.x, at.y, 0});
    ViewOfNode(node)->ShowHighlight(true);
    kept.emplace_back(location::bottom, node);
  }
  const int mine = game->GetIndexMainPlayer();
  const auto others = Table::AfterMySeatThenBefore(game->listPlayerInGame(), mine);
  // The waiting view shows while nobody else sits at the table.
  gpView->onWaitingView(others.empty());
  std::vector<std::pair<location, Table::SeatedPlayers::PlayerPtr>> places;
  // A single opponent sits opposite at the top. Otherwise the slots fill in order from kSlots[1]:
  // three opponents take right1, right2 and top. The limit of 5 keeps k + 1 within the six slots.
  for (std::size_t k = 0; k < others.size() && k < 5; ++k)
    places.emplace_back(others.size() == 1 ? location::top : kSlots[k + 1], others[k]);
  PlaceSeats(places, std::move(kept));
}

void LiengGameplayPlaymate::Instance_PlayerInViewMode() {
  LiengGameplay* game = APILiengGame::GetLiengGameplay();
  if (game == nullptr || !gpView || !myCardOnHand || !myCardOnHand->canvasContains) return;
  std::vector<std::pair<location, Table::SeatedPlayers::PlayerPtr>> places;
  const auto& players = game->listPlayerInGame();
  // A watcher has no own seat, so slot 0 stays empty and the first five players take slots 1 to 5.
  for (std::size_t k = 0; k < players.size() && k < 5; ++k) places.emplace_back(kSlots[k + 1], players[k]);
  // Nothing is kept in advance: a bottom seat left from playing is reused only if its player is
  // still listed, and otherwise goes back to the pool.
  PlaceSeats(places, {});
}

// --- events ------------------------------------------------------------------------------------------

void LiengGameplayPlaymate::Instance_OnChat(const Core::Model::ResponseChat& data) {
  if (gpView) gpView->Instance_onChatMessage(data);
}

void LiengGameplayPlaymate::Instance_onRestartGame(const Datagram::ResponseRestartGameLieng& data) {
  if (!gpView || !myCardOnHand) return;
  // A player who sits down or leaves during a hand shows from the next deal:
  // the hand on the table stays whole.
  if (data.seatsOnly && handInPlay) return;
  handInPlay = false;
  myCardOnHand->ShowTotalGoldBet(false, "");
  myCardOnHand->ShowAllButton(false, false);
  myCardOnHand->ShowSliderBetGold(false);
  gpView->onCircleFinshView(false, {});
  myCardOnHand->OnDestroyCard();
  // The ring is stopped while the old seat nodes are still in place; the reseating below may
  // return the ringing one to the pool.
  StopRing();
  gpView->ResetRoom();
  ShowResult(false);
  showdownWinner = -1;
  LiengGameplay* game = APILiengGame::GetLiengGameplay();
  if (game != nullptr && game->IsMainPlayerInGame()) {
    Instance_PlayerInPlayMode();
  } else {
    Instance_PlayerInViewMode();
  }
  // listUser is a copy, used for dealing and for the pot, whereas SeatOf searches the view's own
  // list. It must be taken again after every reseating, or it would name seats that have left.
  listUser = gpView->listUser;
  // Each seat starts with the stake as its bet, so four seats at a stake of 1000 already hold
  // 4000. Without a game the stake is 0.
  const std::int64_t stake = game != nullptr ? game->betAmount() : 0;
  for (const Table::GroupUser& seat : listUser) {
    if (PlayerView* view = Table::GameplayView::ViewOf(seat)) {
      view->ShowPlaceBet(true, seat.location);
      SetBet(view, stake);
    }
  }
}

void LiengGameplayPlaymate::Instance_onRoomState(const Datagram::ResponseRoomStateGameLieng& data) {
  LiengGameplay* game = APILiengGame::GetLiengGameplay();
  if (game == nullptr || !gpView || !myCardOnHand) return;
  // The room state brings a table up to date in the middle of a hand, so the hand counts as
  // running although no deal was seen.
  handInPlay = true;
  ShowResult(false);
  if (game->IsMainPlayerInGame()) {
    Instance_PlayerInPlayMode();
    // The second argument governs the raise button, as in Instance_onCountDown. A room state
    // carries no such flag here, so raising is offered.
    if (game->IsMainTurn()) myCardOnHand->ShowAllButton(true, true);
  } else {
    Instance_PlayerInViewMode();
  }
  listUser = gpView->listUser;
  // Players without a seat on screen are skipped. A bet of 0 is shown as the stake, and a missing
  // card list is dealt as an empty one, which gets no mark.
  for (const auto& player : data.liengPlayer) {
    PlayerView* seat = SeatOf(player->position);
    if (seat == nullptr) continue;
    const location lc = LocationOf(player->position);
    seat->ShowPlaceBet(true, lc);
    SetBet(seat, player->betAmount != 0 ? player->betAmount : game->betAmount());
    const CardList cards = player->cardsList.value_or(CardList{});
    myCardOnHand->DealCardRoomState(cards, lc, GetAnchorPointCard(lc));
    ShowIcon(seat, static_cast<int>(player->action));
    if (!cards.empty()) MarkCard(seat, lc, cards);
    // The bet level to answer is the highest bet on the table.
    toalRaise = std::max(toalRaise, player->betAmount);
  }
  if (data.countDownInfo) {
    StopRing();
    if (PlayerView* seat = SeatOf(data.countDownInfo->position)) {
      // The seat is remembered here as in CountDownPlayer, since StopRing finds the running ring
      // through this field.
      gpView->oldCountDownPlayer = &seat->GetNode();
      const float remain = static_cast<float>(data.countDownInfo->remainSeconds);
      seat->StartTimer(1, remain);
      countdown.Start(data.countDownInfo->position, remain, remain, GetEngine().Time().time);
    }
  }
  // The pot comes last because it sums the bets set in the loop above.
  ShowPot();
}

void LiengGameplayPlaymate::Instance_onDealCard(const Datagram::ResponseDealCardLieng& data) {
  LiengGameplay* game = APILiengGame::GetLiengGameplay();
  if (game == nullptr || !gpView || !myCardOnHand) return;
  handInPlay = true;
  toalRaise = 0;
  gpView->cancelDialogNewGame.Reset();
  Core::OrvaneSound::Play(Core::SoundType::DealComminity, 1);
  Service::DialogNewGame::DestroyUI();
  const std::int64_t stake = game->betAmount();
  const bool playing = game->IsMainPlayerInGame();
  // The own seat gets the real cards. They are marked only from the callback, so the points or
  // rank do not appear before the hand view reports the deal.
  if (playing) {
    if (auto main = game->MainPlayer()) {
      if (PlayerView* own = SeatOf(main->position)) {
        const location lc = LocationOf(main->position);
        own->ShowPlaceBet(true, lc);
        SetBet(own, stake);
        // The callback may run after this event has returned. It therefore holds Refs, to notice a
        // destroyed table or seat, and its own copy of the cards, as data is only a reference.
        Engine::Ref<LiengGameplayPlaymate> self(this);
        Engine::Ref<PlayerView> ownRef(own);
        const CardList cards = data.cards;
        myCardOnHand->DealCard(cards, lc, GetAnchorPointCard(lc), [self, ownRef, lc, cards] {
          if (self && ownRef) self->MarkCard(ownRef.Get(), lc, cards);
        });
      }
    }
  }
  // Everyone else is dealt an empty list, because their cards are not known before the showdown.
  // The bottom seat is passed over when playing, as it was handled above; a watcher has no bottom
  // seat.
  for (const Table::GroupUser& seat : listUser) {
    if (playing && seat.location == location::bottom) continue;
    PlayerView* view = Table::GameplayView::ViewOf(seat);
    if (view == nullptr) continue;
    view->ShowPlaceBet(true, seat.location);
    SetBet(view, stake);
    myCardOnHand->DealCard({}, seat.location, GetAnchorPointCard(seat.location), [] {});
  }
  ShowPot();
}

void LiengGameplayPlaymate::Instance_onCountDown(const Datagram::ResponseCountDownLieng& data) {
  LiengGameplay* game = APILiengGame::GetLiengGameplay();
  if (!myCardOnHand) return;
  // The three buttons belong to the own turn. In any other turn they are hidden along with the
  // slider, so a raise left open does not stay on screen.
  if (game != nullptr && game->IsMainTurn()) {
    Logger::Log("raiseDisabled: " + std::string(data.raiseDisabled ? "True" : "False"));
    myCardOnHand->ShowAllButton(true, !data.raiseDisabled);
  } else {
    myCardOnHand->ShowAllButton(false, false);
    myCardOnHand->ShowSliderBetGold(false);
  }
  CountDownPlayer(data.position, data.time, data.remainingTime);
}

void LiengGameplayPlaymate::CountDownPlayer(std::int32_t position, float time, float remainingTime) {
  // At most one ring runs. The old one stops even when the new position has no seat on screen.
  StopRing();
  PlayerView* seat = SeatOf(position);
  if (seat == nullptr) return;
  gpView->oldCountDownPlayer = &seat->GetNode();
  seat->StartTimer(time, remainingTime);
  countdown.Start(position, time, remainingTime > 0 ? time - remainingTime : time, GetEngine().Time().time);
  // The icon of the seat's previous action goes away as its new turn begins.
  seat->ShowActionPlayer(false, "");
}

void LiengGameplayPlaymate::StopRing() {
  countdown.Stop();
  if (!gpView) return;
  if (gpView->oldCountDownPlayer)
    if (auto* old = gpView->oldCountDownPlayer->GetComponent<PlayerView>()) old->StopTimer();
  // Forgetting the seat makes a repeated call do nothing more to it, even if its node has since
  // been given to another player.
  gpView->oldCountDownPlayer = nullptr;
}

void LiengGameplayPlaymate::Instance_onAction(const Datagram::ResponseActionGameLieng& data) {
  LiengGameplay* game = APILiengGame::GetLiengGameplay();
  PlayerView* seat = SeatOf(data.position);
  if (seat == nullptr || game == nullptr || !myCardOnHand) {
    Logger::LogWarning("Lieng table: an action of seat {0}, which no seat shows", {data.position});
    return;
  }
  // The amount is the seat's total for the hand, not an addition: SetBet replaces the old value.
  // With a stake of 1000, an action carrying 3000 leaves the bet at 3000, not 4000. An amount of 0
  // stands for the stake.
  const std::int64_t amount = data.betAmount != 0 ? data.betAmount : game->betAmount();
  SetBet(seat, amount);
  ShowIcon(seat, static_cast<int>(data.action));
  // A fold ends here: it puts no coins in, so the bet level, the pot text, the coin sound and the
  // animation are left alone.
  if (data.action == LiengAction::Fold) {
    if (game->IsMainTurn()) myCardOnHand->ShowSliderBetGold(false);
    return;
  }
  toalRaise = amount;
  ShowPot();
  Core::OrvaneSound::Play(Core::SoundType::OutCoin, 1);
  myCardOnHand->AnimAction(GetAnchorPointPlayer(LocationOf(data.position)));
  if (data.action == LiengAction::Raise && game->IsMainTurn()) myCardOnHand->ShowSliderBetGold(false);
}

void LiengGameplayPlaymate::ShowIcon(PlayerView* seat, int action) {
  if (seat == nullptr) return;
  const char* sprite = nullptr;
  switch (static_cast<LiengAction>(action)) {
    case LiengAction::Raise: sprite = "to"; break;
    case LiengAction::Call:
    case LiengAction::Call_AllIn: sprite = "theo"; break;
    case LiengAction::Fold: sprite = "up_bo"; break;
    default: return;  // Null or a number of no action: the icon stays
  }
  // Reached only by actions that have an icon, so an unknown number leaves the stored action
  // unchanged as well.
  seat->GameData<LiengSeat>().action = action;
  seat->ShowActionPlayer(true, sprite);
}

void LiengGameplayPlaymate::MarkCard(PlayerView* seat, location lc, const CardList& cards) {
  if (seat == nullptr) return;
  std::optional<Utils::LiengCards> hand = APILiengGame::CardsResolver(cards);
  // Cards the resolver cannot rank leave the seat's marks and kind as they were.
  if (!hand) return;
  LiengSeat& data = seat->GameData<LiengSeat>();
  // Special kinds show a rank sprite in place of the action icon; a plain hand shows its points
  // beside the cards instead. Either way kind is stored, and Instance_onFinish reads it for the
  // result lines.
  if (hand->type != Utils::LiengType::Diem) {
    seat->ShowActionPlayer(false, "");
    seat->ShowRank(true, LiengRank::GetSpriteRankGameLieng(static_cast<int>(hand->type)));
    data.kind = KindText(hand->type);
    return;
  }
  // A mark of 7 gives "7 điểm".
  data.kind = std::to_string(hand->mark) + " điểm";
  Engine::Node* parent = myCardOnHand && myCardOnHand->canvasContains ? myCardOnHand->canvasContains->canvasCardMain.Get() : nullptr;
  // The points sit 35 to the right of the card anchor and 20 below it: cards at (260, -126) put
  // them at (295, -146).
  seat->ShowPoint(hand->mark, GetAnchorPointCard(lc) + Engine::Vector2{35, -20}, parent);
}

void LiengGameplayPlaymate::Instance_onFinish(const Datagram::ResponseFinishGameLieng& data) {
  if (!gpView || !myCardOnHand) return;
  handInPlay = false;
  toalRaise = 0;
  Core::OrvaneSound::Play(Core::SoundType::endGame, 1);
  StopRing();
  // The showdown as the rules library ranks it: the same library decides the
  // pot at the server.
  showdownWinner = -1;
  std::optional<Utils::LiengCards> best;
  // The lines of the last showdown are dropped before new ones are gathered, since they are kept
  // between hands.
  resultLines_.clear();
  for (const LiengHandInfo& hand : data.hands) {
    PlayerView* seat = SeatOf(hand.position);
    if (seat == nullptr) continue;
    const location lc = LocationOf(hand.position);
    myCardOnHand->FinishCard(hand.card, lc);
    // The own hand was already marked at the deal or the room state. The others are marked now,
    // and before their result line below, which uses the kind set here.
    if (lc != location::bottom) MarkCard(seat, lc, hand.card);
    if (std::optional<Utils::LiengCards> kind = APILiengGame::CardsResolver(hand.card)) {
      // Only a strictly better hand takes the lead. If two hands compare equal, the one listed
      // first in data.hands stays the winner.
      if (!best || Utils::LiengCardsComparator::Compare(*kind, *best) > 0) {
        best = kind;
        showdownWinner = hand.position;
      }
      resultLines_.emplace_back(hand.position, seat->namePlayer() + ": " + seat->GameData<LiengSeat>().kind);
    }
    // A jackpot noted earlier by Instance_onJarBurn is shown once the hand of its seat is opened.
    // Both fields are then cleared, so it plays only once.
    if (userJar && dataJar && userJar->location == lc) {
      seat->ShowMCommandJAR(std::to_string(dataJar->gold), {seat->GetNode().LocalPosition().x, seat->GetNode().LocalPosition().y},
                            seat->GetNode().Parent());
      Table::GameplayView::ShowJarBurn(*seat, dataJar->gold, seat->UserId());
      dataJar.reset();
      userJar.reset();
    }
  }
  myCardOnHand->ShowAllButton(false, false);
  gpView->onCircleFinshView(true, {0, 50, 0});
  myCardOnHand->ShowSliderBetGold(false);
  // This follows the loop because ResultText reads resultLines_ and showdownWinner.
  ShowResult(true);
}

void LiengGameplayPlaymate::Instance_onJarBurn(const Core::Model::ResponseJarBurn& data) {
  if (!gpView) return;
  const std::string winner = data.name.value_or("");
  // The winner is matched by user name. The own jackpot shows at once; that of another seat is
  // stored and waits for the showdown in Instance_onFinish.
  for (const Table::GroupUser& seat : gpView->listUser) {
    PlayerView* view = Table::GameplayView::ViewOf(seat);
    if (view == nullptr || view->username() != winner) continue;
    if (seat.location == location::bottom) {
      Table::GameplayView::ShowJarBurn(*view, data.gold, view->UserId());
      return;
    }
    userJar = seat;
    dataJar = data;
    return;
  }
  // With no matching seat userJar stays empty, and the showdown then displays no jackpot, whatever
  // dataJar holds.
  userJar.reset();
  dataJar = data;
}

// --- result ---------------------------------------------------------------------------------------------

std::string LiengGameplayPlaymate::ResultText() const {
  std::string out;
  // The lines keep the order of the hands in the event. With lines for positions 2 and 4 and
  // winner 4, only the second starts with "Thắng - ".
  for (const auto& [position, line] : resultLines_) out += (position == showdownWinner ? "Thắng - " : "") + line + "\n";
  return out;
}

void LiengGameplayPlaymate::ShowResult(bool shown) {
  // The text node is created the first time a result is shown and reused afterwards. Hiding before
  // that has nothing to do and creates nothing.
  if (!result_ && shown && myCardOnHand && myCardOnHand->canvasContains && myCardOnHand->canvasContains->canvasMCommand) {
    Engine::Node* node = myCardOnHand->canvasContains->canvasMCommand->AddChild(kResultNode);
    // Under the finish dialog's countdown, above the own seat.
    node->SetAnchoredPosition({0, -55});
    node->SetSize({520, 110});
    auto* text = node->AddComponent<Engine::Text>();
    text->SetFontSize(20);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetColor(Engine::Color::FromBytes(255, 240, 200));
    // The text takes no touches, so it does not block controls beneath it.
    text->SetRaycastTarget(false);
    result_ = node;
  }
  if (!result_) return;
  result_->SetActive(shown);
  if (auto* text = result_->GetComponent<Engine::Text>()) text->SetText(shown ? ResultText() : "");
}

// --- pot ---------------------------------------------------------------------------------------------------

void LiengGameplayPlaymate::SetBet(PlayerView* seat, std::int64_t bet) {
  if (seat == nullptr) return;
  // This 64-bit value is the one PotOf sums; the badge only displays it.
  seat->GameData<LiengSeat>().bet = bet;
  // The badge's own field is 32-bit: the badge text comes from the 64-bit bet.
  seat->UpdateGoldPlaceBet(static_cast<int>(std::clamp<std::int64_t>(bet, 0, std::numeric_limits<std::int32_t>::max())));
  // The text is written after UpdateGoldPlaceBet so that it has the last word. A bet of
  // 3,000,000,000 is passed there as 2,147,483,647, while the text is still made from the full
  // amount.
  if (seat->_betgold) seat->_betgold->SetText(Util::Convert::ConvertShortcutMoney(bet));
}

// Seats without a view or without Lieng data add nothing. FindGameData is used so that summing can
// meet a seat that has no data yet.
std::int64_t LiengGameplayPlaymate::PotOf(const std::vector<Table::GroupUser>& users) {
  std::int64_t pot = 0;
  for (const Table::GroupUser& seat : users)
    if (PlayerView* view = Table::GameplayView::ViewOf(seat))
      if (const LiengSeat* data = view->FindGameData<LiengSeat>()) pot += data->bet;
  return pot;
}

std::string LiengGameplayPlaymate::getPot(const std::vector<Table::GroupUser>& users) {
  if (users.empty()) return "0";
  return Util::Convert::ConvertShortcutMoney(PotOf(users));
}

void LiengGameplayPlaymate::ShowPot() {
  // listUser is a copy, but its entries point to the same seat nodes, so bets set through SeatOf
  // are included.
  if (myCardOnHand) myCardOnHand->ShowTotalGoldBet(true, getPot(listUser));
}

void LiengGameplayPlaymate::OnClickRaise(std::int64_t goldRaise) {
  if (!gpView) return;
  // The own gold is read from the bottom seat and stays 0 when there is none, as for a watcher.
  std::int64_t gold = 0;
  for (const Table::GroupUser& seat : gpView->listUser)
    if (seat.location == location::bottom)
      if (PlayerView* view = Table::GameplayView::ViewOf(seat)) gold = view->golUser();
  // With 5000 gold and a level of 2000 there is room for 3000, so a slider value of 4000 is cut to
  // 3000 and one of 1000 passes unchanged.
  const std::int64_t room = gold - toalRaise;
  const std::int64_t amount = room < goldRaise ? room : goldRaise;
  // Nothing left to raise with: no request (the wire cannot say less than 1).
  APILiengGame::Raise(amount);
}

}  // namespace Orvane::Lieng
