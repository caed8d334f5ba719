// The Mau Binh table controller.
//
//   set-up ........... hub subscriptions, listening, geometry
//   seats ............ play and watch layouts
//   events ........... start, ready, restart, room state, deal, sort, result, end
//   result show ...... the tally and the eight phases
#include "games/maubinh/views/MBGameplayPlaymate.h"

#include <algorithm>

#include "core/dialogs/DialogService.h"
#include "core/pools/PoolManager.h"
#include "core/sound/OrvaneSound.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "foundation/logging/Logger.h"
#include "foundation/util/Convert.h"
#include "games/maubinh/logic/APIMBGame.h"
#include "games/maubinh/logic/MBGameObserver.h"
#include "games/maubinh/rules/MBToiTrangResolver.h"
#include "games/maubinh/views/MBCardOnHand.h"
#include "table/dialogs/CountdownDialogs.h"
#include "table/dialogs/JarAndMenuDialogs.h"
#include "table/hand/CardOnHands.h"
#include "table/logic/SeatRotation.h"
#include "table/logic/TableServices.h"
#include "table/view/GameplayView.h"
#include "table/view/PlayerView.h"

namespace Orvane::MB {

namespace {

using API::APIMBGame;
using Engine::Vector2;
using Table::GroupUser;
using Table::location;
using Table::PlayerView;
using PlayerPtr = std::shared_ptr<Core::Model::DataPlayerController>;

// Tint for the open cards while the three row phases run; PhaseReveal sets them back to white.
constexpr Engine::Color kGrey = {0.5f, 0.5f, 0.5f, 1};

// Shorthand for the sounds of this table, each started with the same second argument of 1.
void Play(Core::SoundType sound) { Core::OrvaneSound::Play(sound, 1); }

// A revealed hand (the game logic keeps only whole hands).
const Core::Model::CardList& CardsOf(const Core::Model::DataPlayerController& player) {
  // Static because the function returns a reference: the empty list has to outlive the call when a
  // player carries no cards.
  static const Core::Model::CardList none;
  return player.cardsList ? *player.cardsList : none;
}

// A missing node gives a zero vector, so callers can pass the result of a Get() without testing it
// first.
Vector2 Local2(const Engine::Node* node) {
  if (node == nullptr) return {};
  const Engine::Vector3 p = node->LocalPosition();
  return {p.x, p.y};
}

}  // namespace

// --- set-up --------------------------------------------------------------------------------------

void MBGameplayPlaymate::Awake() {
  // The table view may sit above this node or beside it. Ancestors are tried first, then the
  // parent is searched for the viewer node by its name.
  gpView = GetNode().GetComponentInParent<Table::GameplayView>();
  if (!gpView) {
    if (Engine::Node* root = GetNode().Parent())
      if (Engine::Node* viewer = root->Find(Table::GameplayView::kNodeName))
        gpView = viewer->GetComponent<Table::GameplayView>();
  }
  // The hand is reached through the table view, so without a view there is no hand either.
  // Handlers test these two pointers before they touch the table, because Awake carries on after
  // logging the error.
  if (gpView && gpView->cardOnHand && gpView->cardOnHand->ScriptHandGame)
    myCardOnHand = gpView->cardOnHand->ScriptHandGame->GetComponent<MBCardOnHand>();
  if (!gpView || !myCardOnHand) Logger::LogError("The Mau Binh table found no table view or hand");
  auto& hub = MBGameObserver::Instance();
  // The returned handles are kept in subscriptions_ for as long as this object lives. The lambdas
  // hold a bare this, so the handles must not outlast it.
  subscriptions_.emplace_back(hub.onStartGame.Add(this, [this](const auto& e) { Instance_onStartGame(e); }));
  subscriptions_.emplace_back(hub.onCancelGame.Add(this, [this](const auto& e) { Instance_onCancelGame(e); }));
  subscriptions_.emplace_back(hub.onReStart.Add(this, [this](const auto& e) { Instance_onRestartGame(e); }));
  subscriptions_.emplace_back(hub.onRoomState.Add(this, [this](const auto& e) { Instance_onRoomState(e); }));
  subscriptions_.emplace_back(hub.onReady.Add(this, [this](const auto& e) { Instance_onUserReady(e); }));
  subscriptions_.emplace_back(hub.onDealCard.Add(this, [this](const auto& e) { Instance_onDealCard(e); }));
  subscriptions_.emplace_back(hub.onEndMB.Add(this, [this](const auto& e) { Instance_onEndMB(e); }));
  subscriptions_.emplace_back(hub.onSort.Add(this, [this](const auto& e) { Instance_onSort(e); }));
  subscriptions_.emplace_back(hub.onResult.Add(this, [this](const auto& e) { Instance_onResult(e); }));
  subscriptions_.emplace_back(hub.onJarBurn.Add(this, [this](const auto& e) { Instance_onJarBurn(e); }));
}

void MBGameplayPlaymate::Start() {
  EnsureGeometry();
  // The hub is started only after the delay, and the config is read just before it, so that
  // handlers fed by the hub find gameconfig filled. It stays null when the table services have no
  // config, which is why its users test it.
  startListening_ = Engine::Schedule::After(this, kStartListeningDelay, [this] {
    if (auto config = Table::TableServices::Current().GameConfig()) gameconfig = config->mauBinhConfig;
    MBGameObserver::Instance().StartGame();
  });
}

void MBGameplayPlaymate::OnDestroy() {
  // Dropped before EndGame, so that whatever the hub does while closing no longer reaches a
  // controller that is being destroyed.
  subscriptions_.clear();
  MBGameObserver::Instance().EndGame();
}

// Runs its body once. When the hand or its canvases are not there yet it returns without setting
// geometry_, so a later call from a layout or a deal tries again.
void MBGameplayPlaymate::EnsureGeometry() {
  if (geometry_ || !myCardOnHand || !myCardOnHand->canvascontains) return;
  const CanvasMB& layers = *myCardOnHand->canvascontains;
  // The two sizes must be read before the anchors below, since every anchor helper computes from
  // layerSize_ or cardLayerSize_.
  if (layers.canvasPlayer) layerSize_ = layers.canvasPlayer->Size();
  if (layers.canvasCard) cardLayerSize_ = layers.canvasCard->Size();
  MBCardOnHand& hand = *myCardOnHand;
  hand.AnchorPointBig = MBCardOnHand::CalculatorAnchorPointSort(GetAnchorPointDealCardBig(), XSizeBig, YSizeBig);
  hand.AnchorPointTop = MBCardOnHand::CalculatorAnchorPoin(GetAnchorPointDealCard(location::top), XSizeSmall, YSizeSmall);
  hand.AnchorPointBot = MBCardOnHand::CalculatorAnchorPoin(GetAnchorPointDealCard(location::bottom), XSizeSmall, YSizeSmall);
  hand.AnchorPointLeft = MBCardOnHand::CalculatorAnchorPoin(GetAnchorPointDealCard(location::left), XSizeSmall, YSizeSmall);
  hand.AnchorPointRight = MBCardOnHand::CalculatorAnchorPoin(GetAnchorPointDealCard(location::right), XSizeSmall, YSizeSmall);
  // The order matters. Index 0 is the place of the player's own seat in play mode, and the watch
  // layout fills the entries from front to back. There is no entry for main, which is drawn at the
  // bottom point.
  pointPlayer = {Table::PointPlayer(location::bottom, AnchorPointPlayer(location::bottom).x, AnchorPointPlayer(location::bottom).y),
                 Table::PointPlayer(location::right, AnchorPointPlayer(location::right).x, AnchorPointPlayer(location::right).y),
                 Table::PointPlayer(location::top, AnchorPointPlayer(location::top).x, AnchorPointPlayer(location::top).y),
                 Table::PointPlayer(location::left, AnchorPointPlayer(location::left).x, AnchorPointPlayer(location::left).y)};
  geometry_ = true;
}

// --- geometry -------------------------------------------------------------------------------------

Vector2 MBGameplayPlaymate::AnchorPointPlayer(location lc) const {
  // Seats are fractions of half the layer, so they follow its size. On a layer of 1280 by 720, w
  // is 640 and h is 360: top lands at (-200, 288), right at (544, 67.5) and bottom at (-200,
  // -225). Main and bottom share one point.
  const float w = layerSize_.x / 2, h = layerSize_.y / 2;
  switch (lc) {
    case location::top: return {-0.3125f * w, 0.8f * h};
    case location::right: return {0.85f * w, 0.1875f * h};
    case location::left: return {-0.85f * w, 0.1875f * h};
    case location::bottom:
    case location::main: return {-0.3125f * w, -0.625f * h};
    default: return {};
  }
}

Vector2 MBGameplayPlaymate::GetAnchorPointDealCard(location lc) const {
  // The card fan is a fixed distance from the seat and does not scale with the layer. The right
  // seat shifts to the left and the others to the right, which keeps the cards on the inner side
  // of the avatar.
  const Vector2 seat = AnchorPointPlayer(lc);
  switch (lc) {
    case location::top:
    case location::left: return {seat.x + 170, seat.y};
    case location::right: return {seat.x - 230, seat.y};
    case location::bottom:
    case location::main: return {seat.x + 170, seat.y + 50};
    default: return {};
  }
}

Vector2 MBGameplayPlaymate::GetAnchorPointDealCardBig() const {
  // Taken from the card layer, not the player layer. With a card layer of 1280 by 720 this gives
  // (-270, 45).
  return {-0.421875f * cardLayerSize_.x / 2, 0.125f * cardLayerSize_.y / 2};
}

Vector2 MBGameplayPlaymate::GetAnchorPointMB(location lc) const {
  // The badge sits 100 units towards the middle: below the top seat, above the others.
  const Vector2 seat = AnchorPointPlayer(lc);
  switch (lc) {
    case location::top: return {seat.x, seat.y - 100};
    case location::right:
    case location::left:
    case location::bottom:
    case location::main: return {seat.x, seat.y + 100};
    default: return {};
  }
}

Vector2 MBGameplayPlaymate::GetAnchorPointToiTrangMB(location lc) const {
  // Builds on the fan point rather than the seat. With the 1280 by 720 layer the bottom seat
  // (-200, -225) has its fan at (-30, -175) and this badge at (-30, -95).
  const Vector2 fan = GetAnchorPointDealCard(lc);
  switch (lc) {
    case location::top: return {fan.x, fan.y - 170};
    case location::right:
    case location::left:
    case location::bottom:
    case location::main: return {fan.x, fan.y + 80};
    default: return {};
  }
}

// --- seats ------------------------------------------------------------------------------------------

bool MBGameplayPlaymate::PlayerPlays() const {
  // With no running game object the answer is false, so callers fall back to the watch layout and
  // show no buttons.
  MBGameplay* game = APIMBGame::GetMBGameplay();
  return game != nullptr && game->IsMainPlayerInGame();
}

// Takes a view from the pool, binds the player and hangs it on the player layer. The caller still
// has to position it and add it to the new seat list; null means the pool gave nothing and the
// seat stays empty.
Engine::Node* MBGameplayPlaymate::SetPositionAvatarPlayer(PlayerPtr player) {
  auto* pool = Pool::PoolManager::Instance();
  Engine::Node* node = pool != nullptr ? pool->GetObjectFromPool(PlayerView::kPool, true) : nullptr;
  if (node == nullptr) return nullptr;
  auto* view = node->GetComponent<PlayerView>();
  if (view != nullptr) view->SetDataPlayerController(std::move(player));
  if (myCardOnHand && myCardOnHand->canvascontains) {
    node->SetParent(myCardOnHand->canvascontains->canvasPlayer.Get(), false);
    if (view != nullptr) view->canvasMCommand = myCardOnHand->canvascontains->canvasMCommand;
  }
  // Pooled nodes are reused, so the scale is set outright instead of being trusted from the last
  // use.
  node->SetLocalScale({1, 1, 1});
  return node;
}

std::vector<PlayerPtr> MBGameplayPlaymate::GetListUserAfterSorted() const {
  MBGameplay* game = APIMBGame::GetMBGameplay();
  if (game == nullptr) return {};
  const int mine = game->GetIndexMainPlayer();
  // The main player must not be in this list: Instance_PlayerInPlayMode reads an empty result as
  // sitting alone at the table.
  return Table::AfterMySeatThenBefore(game->listPlayerInGame(), mine);
}

// Puts one player at a screen place and records the seat in placed. gpView->listUser is only read
// here; FinishLayout swaps it once the whole layout is known.
void MBGameplayPlaymate::Place(location lc, const PlayerPtr& player, std::vector<GroupUser>& placed) {
  const Table::PointPlayer* anchor = nullptr;
  for (const auto& p : pointPlayer)
    if (p.lc == lc) anchor = &p;
  if (anchor == nullptr || !gpView) return;
  // A view that already shows this user is moved rather than rebuilt, so a change of place keeps
  // the same node. Seats marked main are passed over: when the player turns into a watcher, the
  // old highlighted view is not reused and FinishLayout gives it back to the pool.
  for (GroupUser& seat : gpView->listUser) {
    PlayerView* view = Table::GameplayView::ViewOf(seat);
    if (view == nullptr || seat.location == location::main || view->UserId() != player->id) continue;
    view->UpdateDataPlayerController(player);
    seat.obj->SetLocalPosition({anchor->point.x, anchor->point.y, 0});
    placed.emplace_back(lc, seat.obj.Get());
    return;
  }
  if (Engine::Node* node = SetPositionAvatarPlayer(player)) {
    node->SetLocalPosition({anchor->point.x, anchor->point.y, 0});
    placed.emplace_back(lc, node);
  }
}

// Closes a layout begun by either mode. Both callers have checked gpView before they get here.
void MBGameplayPlaymate::FinishLayout(std::vector<GroupUser> placed) {
  for (const GroupUser& seat : gpView->listUser) {
    // Compared by node, not by location, so a view that only moved counts as kept. This has to
    // happen before the list is replaced, since the old list is what still names the nodes to give
    // back.
    const bool stays = std::any_of(placed.begin(), placed.end(), [&](const GroupUser& k) { return k.obj.Get() == seat.obj.Get(); });
    if (!stays && seat.obj) Pool::GameObjectExtension::DestroyAndReturnToPool(seat.obj.Get(), PlayerView::kPool);
  }
  gpView->listUser = std::move(placed);
}

void MBGameplayPlaymate::Instance_PlayerInPlayMode() {
  MBGameplay* game = APIMBGame::GetMBGameplay();
  EnsureGeometry();
  if (game == nullptr || !gpView || !myCardOnHand) return;
  // The new seating is collected here in full before the old one is touched.
  std::vector<GroupUser> placed;
  // The own seat is handled apart from Place, which skips main. A live view is kept and refreshed;
  // otherwise a new one is taken from the pool.
  auto own = std::find_if(gpView->listUser.begin(), gpView->listUser.end(),
                          [](const GroupUser& g) { return g.location == location::main; });
  if (own != gpView->listUser.end() && own->obj) {
    if (PlayerView* view = Table::GameplayView::ViewOf(*own)) {
      view->UpdateDataPlayerController(game->MainPlayer());
      view->ShowHighlight(true);
    }
    placed.push_back(*own);
  } else if (Engine::Node* node = SetPositionAvatarPlayer(game->MainPlayer())) {
    // Index 0 is the bottom point, while the seat itself is tagged main, and that tag is what
    // later code tests to recognise the player's own hand.
    node->SetLocalPosition({pointPlayer[0].point.x, pointPlayer[0].point.y, 0});
    if (auto* view = node->GetComponent<PlayerView>()) view->ShowHighlight(true);
    placed.emplace_back(location::main, node);
  }
  const std::vector<PlayerPtr> others = GetListUserAfterSorted();
  // Nobody else is seated: the buttons and the ready dialog go away and the waiting view comes up.
  if (others.empty()) {
    myCardOnHand->HideAllButton();
    Service::DialogReady::DestroyUI();
    gpView->onWaitingView(true);
  } else {
    gpView->onWaitingView(false);
    // A single opponent sits opposite, at the top, not at the right where the first of several
    // would go.
    if (others.size() == 1) {
      Place(location::top, others[0], placed);
    } else {
      const location places[] = {location::right, location::top, location::left};
      // With two opponents right and top are used and left stays free; with three all are taken.
      // Further entries are not placed.
      for (std::size_t i = 0; i < others.size() && i < 3; ++i) Place(places[i], others[i], placed);
    }
  }
  FinishLayout(std::move(placed));
}

void MBGameplayPlaymate::Instance_PlayerInViewMode() {
  MBGameplay* game = APIMBGame::GetMBGameplay();
  EnsureGeometry();
  if (game == nullptr || !gpView) return;
  std::vector<GroupUser> placed;
  // A watcher has no seat of their own, so there is no rotation: players take bottom, right, top
  // and left in list order, and those past the last point are not shown.
  const auto& players = game->listPlayerInGame();
  for (std::size_t i = 0; i < players.size() && i < pointPlayer.size(); ++i) Place(pointPlayer[i].lc, players[i], placed);
  FinishLayout(std::move(placed));
}

void MBGameplayPlaymate::Snapshot() {
  // Must run after a layout, which replaces gpView->listUser. Several handlers and the result
  // phases walk this copy, so a stale one would address views already returned to the pool.
  listUser = gpView ? gpView->listUser : std::vector<GroupUser>{};
  lengthUser = static_cast<int>(listUser.size());
}

PlayerView* MBGameplayPlaymate::ViewAt(std::int32_t position, GroupUser** seat) {
  // Without a table view the out parameter is left untouched, which is why callers start it at
  // null. When the returned view is not null, the seat is set as well.
  if (!gpView) return nullptr;
  GroupUser* found = gpView->GetPlayerInGameWithPosition(position);
  if (seat != nullptr) *seat = found;
  return found != nullptr ? Table::GameplayView::ViewOf(*found) : nullptr;
}

void MBGameplayPlaymate::HideSeatBadges() {
  if (!gpView) return;
  for (const GroupUser& seat : gpView->listUser)
    if (PlayerView* view = Table::GameplayView::ViewOf(seat)) {
      // The badges are only switched off. Their references stay on the view and are handed back to
      // the hand's show methods, which return the node to keep.
      for (Engine::Ref<Engine::Node>* badge : {&view->mau_binh, &view->toi_trang, &view->branch})
        if (*badge) (*badge)->SetActive(false);
      view->ShowRank(false, nullptr);
    }
}

// --- events --------------------------------------------------------------------------------------------

void MBGameplayPlaymate::Instance_onStartGame(const Core::Model::ResponseStartGame&) {
  // The countdown dialog is the shared table's; the ready button is ours.
  if (gameconfig && gameconfig->enableReady && PlayerPlays() && myCardOnHand) myCardOnHand->ShowButtonReadyGame(true);
}

void MBGameplayPlaymate::Instance_onCancelGame(const Core::Model::ResponseCancelGame&) {
  // Takes back the ready button that Instance_onStartGame may have put up.
  if (PlayerPlays() && myCardOnHand) myCardOnHand->HideAllButton();
}

void MBGameplayPlaymate::Instance_onUserReady(const Core::Model::ResponseUserReady& data) {
  Play(Core::SoundType::ready);
  // One message can cover several seats. Positions {0, 2} mark both; a missing or empty list falls
  // back to the single position field.
  std::vector<std::int32_t> seats = data.positions && !data.positions->empty() ? *data.positions : std::vector<std::int32_t>{data.position};
  for (std::int32_t position : seats) {
    PlayerView* view = ViewAt(position);
    if (view == nullptr) continue;
    view->ShowActionPlayer(true, "san_sang");
    // The own buttons go only when the message concerns the player's own seat, says ready, and the
    // last Snapshot counted at least two seats.
    if (gpView->isMainPlayerInGame(position) && lengthUser >= 2 && data.isReady && myCardOnHand) myCardOnHand->HideAllButton();
  }
}

// Ends a running show and removes its banner and ranks. The list shown is left alone, so
// ShownTotals still answers for the phases that were completed.
void MBGameplayPlaymate::StopResult() {
  if (_result.IsRunning()) _result.Stop();
  _result = {};
  totalGold.clear();
  if (myCardOnHand) myCardOnHand->ShowTurnResult(false, nullptr);
  if (gpView)
    for (const GroupUser& seat : gpView->listUser)
      if (PlayerView* view = Table::GameplayView::ViewOf(seat)) view->ShowRank(false, nullptr);
}

void MBGameplayPlaymate::Instance_onRestartGame(const Datagram::ResponseRestartGameMB&) {
  if (!gpView || !myCardOnHand) return;
  // A player who sits down or leaves while a game runs changes the seats of
  // the next game, not the hands on the table; the next restart re-seats.
  if (MBGameplay* game = APIMBGame::GetMBGameplay(); game != nullptr && game->GameInPlay()) return;
  // The show goes first because its phases open and recolour cards that are destroyed a few lines
  // below.
  StopResult();
  gpView->onCircleFinshView(false, {});
  // Walks the current seat list, so it has to come before the layout: a view leaving the table
  // then goes back to the pool with its badges off.
  HideSeatBadges();
  myCardOnHand->HideAllButton();
  myCardOnHand->OnDestroyCardOnTable();
  myCardOnHand->StopTimer();
  myCardOnHand->ShowClock(false);
  myCardOnHand->ShowTurnResult(false, nullptr);
  gpView->ResetRoom();
  if (PlayerPlays()) {
    Instance_PlayerInPlayMode();
  } else {
    Instance_PlayerInViewMode();
  }
  // The layout has just replaced the seats; the handlers that follow work from this copy.
  Snapshot();
}

void MBGameplayPlaymate::Instance_onRoomState(const Datagram::ResponseRoomStateGameMB& data) {
  if (!gpView || !myCardOnHand) return;
  // Rebuilds the table in the middle of a game, so the same clearing as on a restart comes first,
  // and a show already running cannot carry on over the new cards.
  StopResult();
  HideSeatBadges();
  myCardOnHand->HideAllButton();
  myCardOnHand->StopTimer();
  myCardOnHand->OnDestroyCardOnTable();
  const bool plays = PlayerPlays();
  if (plays) {
    Instance_PlayerInPlayMode();
  } else {
    Instance_PlayerInViewMode();
  }
  Snapshot();
  const Models::MBResult& result = *data.result;
  // A negative countdown means no own hand is dealt and no clock is started here; the other seats
  // below still get their cards.
  if (data.countDown >= 0) {
    if (plays) {
      MBGameplay* game = APIMBGame::GetMBGameplay();
      auto main = game != nullptr ? game->MainPlayer() : nullptr;
      // Revealed hands in the result mean the arranging is over, so the player's own hand is laid
      // out as it was revealed. Only a hand without such a result goes back to arranging.
      if (data.cardOnHands.empty() || !result.player.empty()) {
        for (const auto& line : result.player)
          if (main && line->position == main->position) myCardOnHand->DealCardRoomState(CardsOf(*line), location::main);
      } else {
        // Back to arranging: the server is told the arrangement is open again.
        Core::Model::CardList cards(data.cardOnHands.rbegin(), data.cardOnHands.rend());
        APIMBGame::SortUnDone();
        myCardOnHand->ShowBackGroundSort(true);
        myCardOnHand->SetLayerOrders(17, 17);
        // The deal finishes later through the callback, so it holds a Ref and tests it; a raw
        // pointer could dangle if the hand were destroyed in between.
        Engine::Ref<MBCardOnHand> hand(myCardOnHand.Get());
        myCardOnHand->DealCardMain(cards, location::main, [hand] {
          if (!hand) return;
          hand->BlockRaycastCard(true);
          hand->ShowUISort(true);
          hand->ShowButtonSortBranchDone(true);
          hand->CalInfoBranchCard(false);
        });
      }
    }
    // No revealed hands yet: the clock resumes with the seconds the message gives, not the full
    // time from the config.
    if (result.player.empty()) {
      myCardOnHand->ShowClock(true);
      myCardOnHand->StartTimer(data.countDown);
      for (const GroupUser& seat : listUser)
        if (PlayerView* view = Table::GameplayView::ViewOf(seat)) view->ShowActionPlayer(true, "dang_xep");
    }
  }
  // These hands are dealt with no card values. PhaseInstantWins and PhaseReveal supply them later
  // through OpenCardResult.
  for (const GroupUser& seat : listUser)
    if (seat.location != location::main) myCardOnHand->DealCardRoomState({}, seat.location);
  // Started even when the result has no lines: each phase then returns false, and the show closes
  // after the first wait. StopResult above has already ended any earlier routine.
  _result = Engine::StartRoutine(this, IEOnResult(this, data.result));
}

void MBGameplayPlaymate::Instance_onDealCard(const Datagram::ResponseDealCardMB& data) {
  if (!gpView || !myCardOnHand) return;
  EnsureGeometry();
  gpView->cancelDialogNewGame.Reset();
  Play(Core::SoundType::DealComminity);
  Service::DialogReady::DestroyUI();
  myCardOnHand->HideAllButton();
  for (const GroupUser& seat : listUser)
    if (PlayerView* view = Table::GameplayView::ViewOf(seat)) view->ShowActionPlayer(true, "dang_xep");
  // The list is empty when the message brings no own hand; the other seats, the clock and the
  // timer are still set up below.
  if (!data.cardDeal.empty()) {
    // Dealt in data order; laid out in screen order, so an untouched hand
    // submits the deal as it came.
    Core::Model::CardList cards(data.cardDeal.rbegin(), data.cardDeal.rend());
    myCardOnHand->ShowBackGroundSort(true);
    myCardOnHand->SetLayerOrders(17, 18);
    // Input and the arranging buttons are switched on from the callback, not at once, so they
    // belong to the finished deal. The Ref guards against the hand being gone by then.
    Engine::Ref<MBCardOnHand> hand(myCardOnHand.Get());
    myCardOnHand->DealCardMain(cards, location::main, [hand] {
      if (!hand) return;
      hand->BlockRaycastCard(true);
      hand->ShowUISort(true);
      hand->ShowButtonSortBranchDone(true);
      hand->CalInfoBranchCard(false);
    });
  }
  for (const GroupUser& seat : gpView->GetPlayerNotMain()) myCardOnHand->DealCardNotMain(seat.location);
  myCardOnHand->ShowClock(true);
  // Sixty seconds stand in when no config was found in Start.
  myCardOnHand->StartTimer(gameconfig ? gameconfig->playSeconds : 60);
}

void MBGameplayPlaymate::Instance_onSort(const Datagram::ResponseSortCardMB& data) {
  GroupUser* seat = nullptr;
  PlayerView* view = ViewAt(data.position, &seat);
  if (view == nullptr) return;
  view->ShowActionPlayer(true, data.isDone ? "xep_xong" : "dang_xep");
  // Other seats only change their status text; everything below concerns the player's own hand.
  if (seat->location != location::main || !myCardOnHand) return;
  myCardOnHand->HideAllButton();
  Engine::Ref<MBCardOnHand> hand(myCardOnHand.Get());
  if (data.isDone) {
    // The flag is false whenever arranging closes and true whenever it opens, here and in the deal
    // callbacks.
    myCardOnHand->BlockRaycastCard(false);
    // The button for arranging again waits for the callback, so it does not appear before the hand
    // reports that closing is done.
    myCardOnHand->SortBranchDone([hand] {
      if (!hand) return;
      hand->SetLayerOrders(14, 14);
      hand->ShowButtonReSortBranch(true);
    });
    // The hand returns its cards in screen order, the reverse of the data order. Reversing puts
    // them back as the resolver is given them elsewhere: screen order 13, 12 ... 1 becomes 1, 2
    // ... 13.
    Core::Model::CardList data13 = myCardOnHand->GetCardData();
    std::reverse(data13.begin(), data13.end());
    const auto type = Utils::MBToiTrangResolver::ResolveToiTrangType(data13);
    // The badge appears as soon as the player finishes, ahead of the result. An arrangement that
    // no longer qualifies takes the branch below, which hides a badge left from an earlier try.
    if (type && *type != Utils::MBToiTrangType::UNCATEGORY) {
      view->mau_binh = myCardOnHand->ShowMauBinhView(view->mau_binh.Get(), true, GetAnchorPointMB(location::main),
                                                     MBRank::GetSpriteToiTrangGameMB(11));
    } else if (view->mau_binh) {
      view->mau_binh->SetActive(false);
    }
  } else {
    myCardOnHand->SetLayerOrders(17, 18);
    myCardOnHand->ReSortBranchDone([hand] {
      if (!hand) return;
      hand->BlockRaycastCard(true);
      hand->ShowUISort(true);
      hand->ShowButtonSortBranchDone(true);
    });
    // The arrangement is open again, so a badge earned by the previous one no longer holds.
    if (view->mau_binh) view->mau_binh->SetActive(false);
  }
}

void MBGameplayPlaymate::Instance_onResult(const Datagram::ResponseResultMB& data) {
  if (!myCardOnHand) return;
  Engine::Ref<MBCardOnHand> hand(myCardOnHand.Get());
  // Closes the arranging for everyone, including a player who had not finished when the result
  // came. Unlike in Instance_onSort, no button for arranging again is offered.
  myCardOnHand->SortBranchDone([hand] {
    if (hand) hand->SetLayerOrders(14, 14);
  });
  myCardOnHand->StopTimer();
  myCardOnHand->ShowClock(false);
  myCardOnHand->HideAllButton();
  for (const GroupUser& seat : listUser)
    if (PlayerView* view = Table::GameplayView::ViewOf(seat)) view->ShowActionPlayer(false, "");
  if (!data.result) return;  // the arranging closes; nothing to show
  // A room state may have started a show already; two at once would write to the same tally.
  if (_result.IsRunning()) _result.Stop();
  _result = Engine::StartRoutine(this, IEOnResult(this, data.result));
}

void MBGameplayPlaymate::Instance_onEndMB(const Datagram::ResponseEndMB&) {
  // Cuts off phases that have not been reached. What was completed stays in shown.
  StopResult();
  Play(Core::SoundType::endGame);
  if (gpView) gpView->onCircleFinshView(true, {0, 0, 0});
  Engine::StopAllRoutines(this);
}

// --- result show ---------------------------------------------------------------------------------------

std::map<std::int32_t, std::int64_t> MBGameplayPlaymate::ShownTotals() const {
  // Adds the finished phases up per position. If chi1 gave seat 0 +200 and seat 1 -200, and chi2
  // gave -100 and +100, the totals are +100 and -100. A phase not yet shown is not counted.
  std::map<std::int32_t, std::int64_t> out;
  for (const ShownPhase& phase : shown)
    for (const auto& [position, amount] : phase.totals) out[position] += amount;
  return out;
}

void MBGameplayPlaymate::CalculatorTotalGold(std::int32_t positon, std::int32_t chiCount, int lose) {
  // A position with no seat on the table is left out of the tally.
  GroupUser* seat = gpView ? gpView->GetPlayerInGameWithPosition(positon) : nullptr;
  if (seat == nullptr) return;
  MBGameplay* game = APIMBGame::GetMBGameplay();
  const std::int64_t stake = game != nullptr ? game->betAmount() : 0;
  // The parameter lose is a sign, 1 or -1 at the call sites. A count of 3 with lose -1 at a stake
  // of 1000 gives -3000. A count that is already negative is passed with 1. Without a game the
  // stake is 0.
  const std::int64_t amount = static_cast<std::int64_t>(chiCount) * lose * stake;
  // One entry per seat, so a player who meets several opponents sees a single net sum. At a stake
  // of 100, +2, -1 and -3 add up to -200.
  for (TotalGold& entry : totalGold)
    if (entry.user.location == seat->location) {
      entry.totalgold += amount;
      return;
    }
  totalGold.push_back({*seat, amount});
}

// Floats each net amount at its seat. It reads totalGold, so it has to run before EndPhase empties
// it.
void MBGameplayPlaymate::FloatTally() {
  for (const TotalGold& entry : totalGold) {
    PlayerView* view = Table::GameplayView::ViewOf(entry.user);
    if (view == nullptr) continue;
    view->ShowMCommandMB(Util::Convert::ConvertShortcutM_Money(entry.totalgold), Local2(entry.user.obj.Get()),
                         myCardOnHand && myCardOnHand->canvascontains ? myCardOnHand->canvascontains->canvasPlayer.Get() : nullptr);
  }
}

// Files the tally under the phase name and clears it. Without the clearing, the gold of one phase
// would float again in the next and be counted twice by ShownTotals.
void MBGameplayPlaymate::EndPhase(const char* name) {
  ShownPhase phase{name, {}};
  for (const TotalGold& entry : totalGold)
    if (PlayerView* view = Table::GameplayView::ViewOf(entry.user)) phase.totals.emplace_back(view->positionUser(), entry.totalgold);
  shown.push_back(std::move(phase));
  totalGold.clear();
}

bool MBGameplayPlaymate::PhaseInstantWins(const Models::MBResult& result) {
  // The jackpot shows even without an instant win; the phase's wait belongs
  // to the instant wins.
  if (dataJar) {
    if (gpView)
      for (const GroupUser& seat : gpView->listUser) {
        PlayerView* view = Table::GameplayView::ViewOf(seat);
        // The jackpot names its winner by user name, not by position, so the seats are searched.
        if (view == nullptr || view->username() != dataJar->name.value_or("")) continue;
        view->ShowMCommandJAR(std::to_string(dataJar->gold), Local2(seat.obj.Get()), seat.obj->Parent());
        Table::GameplayView::ShowJarBurn(*view, dataJar->gold);
        break;
      }
    // Cleared whether or not a seat matched, so the next show does not repeat it.
    dataJar.reset();
  }
  if (result.mauBinh.empty()) return false;
  for (const Models::MBBranch1& line : result.mauBinh) {
    Play(Core::SoundType::maubinh);
    CalculatorTotalGold(line.position, line.branch, 1);
    // Every line counts towards the gold, but only those with a positive branch go on to have a
    // hand opened and badges shown.
    if (line.branch < 1) continue;
    for (const auto& hand : result.player) {
      if (hand->position != line.position) continue;
      GroupUser* seat = nullptr;
      PlayerView* view = ViewAt(line.position, &seat);
      if (view == nullptr) continue;
      Core::Model::CardList cards = CardsOf(*hand);
      // The player's own hand is already on the table as arranged, so it is read instead of
      // opened, and reversed from screen order to data order for the resolver. With isDealRT set,
      // or no group dealt, it is opened like the others.
      if (gpView->isMainPlayerInGame(line.position) && myCardOnHand->Group(location::main) != nullptr &&
          !myCardOnHand->isDealRT) {
        cards = myCardOnHand->GetCardData();
        std::reverse(cards.begin(), cards.end());
      } else {
        myCardOnHand->OpenCardResult(cards, seat->location);
      }
      const auto type = Utils::MBToiTrangResolver::ResolveToiTrangType(cards);
      // No named pattern means no badges; the gold of the line was already added above.
      if (!type || *type == Utils::MBToiTrangType::UNCATEGORY) continue;
      view->toi_trang = myCardOnHand->ShowMauBinhView(view->toi_trang.Get(), true, GetAnchorPointToiTrangMB(seat->location),
                                                      MBRank::GetSpriteToiTrangGameMB(static_cast<int>(*type)));
      view->mau_binh = myCardOnHand->ShowMauBinhView(view->mau_binh.Get(), true, GetAnchorPointMB(seat->location),
                                                     MBRank::GetSpriteToiTrangGameMB(11));
    }
  }
  FloatTally();
  EndPhase("mauBinh");
  return true;
}

// Tallies the fouled hands and marks who pays. The badges are chosen from the net sums, so the
// whole tally is built first and EndPhase comes last.
bool MBGameplayPlaymate::PhaseFouled(const Models::MBResult& result) {
  if (result.binhLung.empty()) return false;
  Play(Core::SoundType::binhlung);
  for (const Models::MBBranch1& line : result.binhLung) CalculatorTotalGold(line.position, line.branch, 1);
  FloatTally();
  const bool anyNegative = std::any_of(totalGold.begin(), totalGold.end(), [](const TotalGold& e) { return e.totalgold < 0; });
  for (const TotalGold& entry : totalGold) {
    // With a negative sum present, only the losers are marked: of -300, +100, +100 and +100 just
    // the first gets the badge. If no sum is negative, every entry is marked.
    if (anyNegative && entry.totalgold >= 0) continue;
    if (PlayerView* view = Table::GameplayView::ViewOf(entry.user))
      view->toi_trang = myCardOnHand->ShowMauBinhView(view->toi_trang.Get(), true, GetAnchorPointToiTrangMB(entry.user.location),
                                                      MBRank::GetSpriteToiTrangGameMB(1));
  }
  EndPhase("binhLung");
  return true;
}

// Shows one of the three rows, with row running from 1 to 3: both hands of each line are opened
// for that row, then the net gold and a rank image per seat follow.
bool MBGameplayPlaymate::PhaseRow(const Models::MBResult& result, int row) {
  const std::vector<Models::MBBranch2>& lines = row == 1 ? result.chi1 : row == 2 ? result.chi2 : result.chi3;
  if (lines.empty()) return false;
  static constexpr const char* kNames[] = {"", "chi1", "chi2", "chi3"};
  // Start and length of the row within the 13 cards in data order: row 1 takes 0 to 4, row 2 takes
  // 5 to 9 and row 3 takes 10 to 12.
  const int first = row == 1 ? 0 : row == 2 ? 5 : 10;
  const int count = row == 3 ? 3 : 5;
  myCardOnHand->SetColorCardOpen(kGrey);
  // Rows 1 to 3 use images 10 to 12; PhaseAces continues with 13.
  myCardOnHand->ShowTurnResult(true, MBRank::GetSpriteChiGameMB(9 + row));
  for (const Models::MBBranch2& line : lines) {
    for (std::int32_t position : {line.winnerPostion, line.loserPosition}) {
      GroupUser* seat = nullptr;
      PlayerView* view = ViewAt(position, &seat);
      if (view == nullptr) continue;
      for (const auto& hand : result.player) {
        // The slice below reads by fixed offsets, so a hand that does not hold exactly 13 cards
        // must be skipped or it would run past the end.
        if (hand->position != position || CardsOf(*hand).size() != 13) continue;
        Core::Model::CardList cards(CardsOf(*hand).begin() + first, CardsOf(*hand).begin() + first + count);
        Engine::Node* label = row == 1   ? myCardOnHand->BranchOneResult(seat->location, view->branch.Get(), cards)
                              : row == 2 ? myCardOnHand->BranchTwoResult(seat->location, view->branch.Get(), cards)
                                         : myCardOnHand->BranchThreeResult(seat->location, view->branch.Get(), cards);
        // Kept on the view so the next line or row passes the same label back in, and so
        // PhaseReveal can find and hide it.
        view->branch = label;
        break;
      }
    }
    // Both sides use the same count with opposite signs, so a line sums to zero: a count of 2 at a
    // stake of 100 is -200 for the loser and +200 for the winner.
    CalculatorTotalGold(line.loserPosition, line.branchWinner, -1);
    CalculatorTotalGold(line.winnerPostion, line.branchWinner, 1);
  }
  FloatTally();
  for (const TotalGold& entry : totalGold) {
    PlayerView* view = Table::GameplayView::ViewOf(entry.user);
    if (view == nullptr) continue;
    // Judged on the net of all lines, not on single duels: 1 for a gain, 2 for a loss, 3 for a
    // balance of zero, which also plays no sound.
    const int image = entry.totalgold > 0 ? 1 : entry.totalgold < 0 ? 2 : 3;
    view->ShowRank(true, MBRank::GetSpriteRankGameMB(image));
    if (entry.user.location == location::main && image != 3) Play(image == 1 ? Core::SoundType::thangChi : Core::SoundType::thuaChi);
  }
  EndPhase(kNames[row]);
  return true;
}

void MBGameplayPlaymate::HideBranchImages() {
  // Affects only seats that had a row label, and takes away just the rank; the label itself is
  // switched off in PhaseReveal.
  for (const GroupUser& seat : listUser)
    if (PlayerView* view = Table::GameplayView::ViewOf(seat); view != nullptr && view->branch) view->ShowRank(false, nullptr);
}

// Its first half tidies up after the rows and opens the full hands on every pass, even when
// nothing remains to tally. The return value covers only the sapHo lines, so without them the show
// moves on with no wait.
bool MBGameplayPlaymate::PhaseReveal(const Models::MBResult& result) {
  for (const GroupUser& seat : listUser)
    if (PlayerView* view = Table::GameplayView::ViewOf(seat); view != nullptr && view->branch) {
      view->branch->SetActive(false);
      view->ShowRank(false, nullptr);
    }
  myCardOnHand->SetColorCardOpen(Engine::Color::White());
  myCardOnHand->ShowTurnResult(false, nullptr);
  for (const auto& hand : result.player) {
    GroupUser* seat = nullptr;
    // A seat without dealt cards has nothing to turn over.
    if (ViewAt(hand->position, &seat) == nullptr || myCardOnHand->Group(seat->location) == nullptr) continue;
    myCardOnHand->OpenCardResult(CardsOf(*hand), seat->location);
  }
  if (result.sapHo.empty()) return false;
  for (const Models::MBBranch2& line : result.sapHo) {
    // Settled line by line between two seats as in PhaseRow, and netted per seat before the images
    // are chosen.
    CalculatorTotalGold(line.loserPosition, line.branchWinner, -1);
    CalculatorTotalGold(line.winnerPostion, line.branchWinner, 1);
  }
  FloatTally();
  for (const TotalGold& entry : totalGold) {
    PlayerView* view = Table::GameplayView::ViewOf(entry.user);
    if (view == nullptr) continue;
    const bool lost = entry.totalgold < 0;
    view->toi_trang = myCardOnHand->ShowMauBinhView(view->toi_trang.Get(), true, GetAnchorPointToiTrangMB(entry.user.location),
                                                    MBRank::GetSpriteRankGameMB(lost ? 5 : 7));
    if (entry.user.location == location::main) Play(lost ? Core::SoundType::sapho : Core::SoundType::batsap);
  }
  EndPhase("sapHo");
  return true;
}

bool MBGameplayPlaymate::PhaseSweepAll(const Models::MBResult& result) {
  HideBranchImages();
  if (!result.sapLang) return false;
  // The result carries at most one such line, for a single position, so the sign of its branch
  // decides between the two images and sounds.
  CalculatorTotalGold(result.sapLang->position, result.sapLang->branch, 1);
  FloatTally();
  for (const TotalGold& entry : totalGold) {
    PlayerView* view = Table::GameplayView::ViewOf(entry.user);
    if (view == nullptr) continue;
    const bool lost = entry.totalgold < 0;
    view->toi_trang = myCardOnHand->ShowMauBinhView(view->toi_trang.Get(), true, GetAnchorPointToiTrangMB(entry.user.location),
                                                    MBRank::GetSpriteRankGameMB(lost ? 6 : 8));
    if (entry.user.location == location::main) Play(lost ? Core::SoundType::sapho : Core::SoundType::batsap);
  }
  EndPhase("sapLang");
  return true;
}

bool MBGameplayPlaymate::PhaseAces(const Models::MBResult& result) {
  HideBranchImages();
  if (result.chiAt.empty()) return false;
  // This banner stays up through the wait after the phase; CloseShow takes it down.
  myCardOnHand->ShowTurnResult(true, MBRank::GetSpriteChiGameMB(13));
  for (const Models::MBBranch1& line : result.chiAt) CalculatorTotalGold(line.position, line.branch, 1);
  FloatTally();
  EndPhase("chiAt");
  return true;
}

void MBGameplayPlaymate::CloseShow() {
  // Run after the last phase, so that the banner and the ranks do not stay on the table.
  if (myCardOnHand) myCardOnHand->ShowTurnResult(false, nullptr);
  HideBranchImages();
}

// Both parameters are held by value for the life of the coroutine: the shared pointer keeps the
// result alive across the waits, while the Ref lets the table be destroyed without leaving a
// dangling pointer.
Engine::Routine MBGameplayPlaymate::IEOnResult(Engine::Ref<MBGameplayPlaymate> self,
                                               std::shared_ptr<const Models::MBResult> result) {
  if (!self || !result) co_return;
  // The record of the previous show is kept until this point and dropped only when a new one
  // really begins.
  self->shown.clear();
  self->totalGold.clear();
  co_await Engine::Wait::Seconds(kFirstWait);
  using Phase = bool (MBGameplayPlaymate::*)(const Models::MBResult&);
  // The three null entries stand for the rows. They go to PhaseRow, which needs a number: index 2
  // becomes row 1, 3 becomes row 2 and 4 becomes row 3. The order here is the order on screen, and
  // PhaseReveal relies on coming after the rows.
  static constexpr Phase kPhases[] = {&MBGameplayPlaymate::PhaseInstantWins, &MBGameplayPlaymate::PhaseFouled, nullptr,
                                      nullptr, nullptr, &MBGameplayPlaymate::PhaseReveal,
                                      &MBGameplayPlaymate::PhaseSweepAll, &MBGameplayPlaymate::PhaseAces};
  for (int i = 0; i < 8; ++i) {
    // Fetched anew on each pass, because the table or its hand may have gone during the wait
    // before.
    MBGameplayPlaymate* table = self.Get();
    if (table == nullptr || !table->myCardOnHand) co_return;
    const bool showed = kPhases[i] != nullptr ? (table->*kPhases[i])(*result) : table->PhaseRow(*result, i - 1);
    // Only a phase that showed something holds the screen. A result with just the three rows takes
    // the first wait plus three phase waits.
    if (showed) co_await Engine::Wait::Seconds(kPhaseWait);
  }
  if (MBGameplayPlaymate* table = self.Get()) table->CloseShow();
}

}  // namespace Orvane::MB
