// The Ba Cay table controller.
//
//   set-up ........... hub subscriptions, listening, the phase lengths
//   seats ............ anchors, play and view mode, the banker mark
//   restart, state ... the table between games and its rebuild
//   phases ........... contest, banker, betting, deal, reveals, finish
//   side bets, pot ... offers, answers, pot payments
//   gold ............. receipts and the jackpot
#include "games/lieng_bacay/views/BaCayGameplayPlaymate.h"

#include <algorithm>

#include "core/dialogs/DialogService.h"
#include "core/dialogs/StandardDialogs.h"
#include "core/pools/PoolManager.h"
#include "core/sound/OrvaneSound.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "foundation/logging/Logger.h"
#include "foundation/util/Convert.h"
#include "games/lieng_bacay/logic/APIBaCay.h"
#include "games/lieng_bacay/logic/BaCayGameObserver.h"
#include "games/lieng_bacay/views/BaCayCardOnHand.h"
#include "network/model/DataGameConfig.h"
#include "table/dialogs/JarAndMenuDialogs.h"
#include "table/dialogs/CountdownDialogs.h"
#include "table/hand/CardOnHands.h"
#include "table/logic/SeatRotation.h"
#include "table/logic/TableServices.h"
#include "table/view/GameplayView.h"
#include "table/view/PlayerView.h"

namespace Orvane::BaCay {

namespace {

using API::APIBaCay;
using Table::GroupUser;
using Table::location;
using Table::PlayerView;
using PlayerPtr = std::shared_ptr<Core::Model::DataPlayerController>;

// One seat place as fractions of half the player canvas. GetAnchorPointPlayer multiplies fx by
// half the width and fy by half the height, so 0.75 on a canvas 1280 wide gives x = 480. The row
// order matters: GetPointPlayer copies rows into pointPlayer by index, and the seating code picks
// places by that index.
struct AnchorRow {
  location lc;
  float fx, fy;
};
// The seven places, counter-clockwise from the bottom as seen from it.
constexpr AnchorRow kAnchorRows[] = {
    {location::bottom, -0.05f, -0.55f}, {location::right1, 0.75f, -0.35f}, {location::right2, 0.78f, 0.3f},
    {location::top1, 0.25f, 0.8f},      {location::top2, -0.325f, 0.8f},   {location::left1, -0.78f, 0.3f},
    {location::left2, -0.75f, -0.35f},
};

void Play(Core::SoundType sound) { Core::OrvaneSound::Play(sound, 1); }

}  // namespace

// --- set-up -----------------------------------------------------------------------------

void BaCayGameplayPlaymate::Awake() {
  // The view is looked for among the parents first, then by node name under this node's parent,
  // which covers a table view that is a sibling rather than an ancestor.
  gpView = GetNode().GetComponentInParent<Table::GameplayView>();
  if (!gpView)
    if (Engine::Node* root = GetNode().Parent())
      if (Engine::Node* viewer = root->Find(Table::GameplayView::kNodeName))
        gpView = viewer->GetComponent<Table::GameplayView>();
  if (gpView && gpView->cardOnHand && gpView->cardOnHand->ScriptHandGame)
    myCardOnHand = gpView->cardOnHand->ScriptHandGame->GetComponent<BaCayCardOnHand>();
  // A missing view or hand is only logged and the set-up goes on, so event handlers have to test
  // gpView and myCardOnHand before they use them.
  if (!gpView || !myCardOnHand) Logger::LogError("The Ba Cay table found no table view or hand");
  if (auto config = Table::TableServices::Current().GameConfig(); config && config->bacayConfig) {
    // A phase length the configuration leaves out keeps its default.
    if (config->bacayConfig->selectChuongSeconds > 0) selectChuongSeconds_ = config->bacayConfig->selectChuongSeconds;
    if (config->bacayConfig->dealToFinishSeconds > 0) dealToFinishSeconds_ = config->bacayConfig->dealToFinishSeconds;
    if (config->bacayConfig->finishToRestartSeconds > 0)
      finishToRestartSeconds_ = config->bacayConfig->finishToRestartSeconds;
  }
  // The handlers are tied to a shared hub, so their handles are kept in subscriptions_ and
  // released in OnDisable. They are all added here in Awake, before Start schedules the call to
  // StartGame.
  auto& hub = BaCayGameObserver::Instance();
  subscriptions_.emplace_back(hub.onReStart.Add(this, [this](const auto& e) { Instance_onRestartGame(e); }));
  subscriptions_.emplace_back(hub.onRoomState.Add(this, [this](const auto& e) { Instance_onRoomState(e); }));
  subscriptions_.emplace_back(hub.onNewMaster.Add(this, [this](const auto& e) { Instance_NewMaster(e); }));
  subscriptions_.emplace_back(hub.onStartBet.Add(this, [this](const auto& e) { Instance_StartBet(e); }));
  subscriptions_.emplace_back(hub.onThiChuong.Add(this, [this](const auto& e) { Instance_ThiChuong(e); }));
  subscriptions_.emplace_back(hub.onUserBet.Add(this, [this](const auto& e) { Instance_UserBet(e); }));
  subscriptions_.emplace_back(hub.onDealCard.Add(this, [this](const auto& e) { Instance_DealCard(e); }));
  subscriptions_.emplace_back(hub.onRevealCard.Add(this, [this](const auto& e) { Instance_RevealCard(e); }));
  subscriptions_.emplace_back(hub.onFinish.Add(this, [this](const auto& e) { Intance_Finish(e); }));
  subscriptions_.emplace_back(hub.onInviterBoder.Add(this, [this](const auto& e) { Intance_InviterBoder(e); }));
  subscriptions_.emplace_back(hub.onReplyBoder.Add(this, [this](const auto& e) { Intance_ReplyBoder(e); }));
  subscriptions_.emplace_back(hub.onBetChicken.Add(this, [this](const auto& e) { Intance_BetChicken(e); }));
  subscriptions_.emplace_back(hub.onMGame.Add(this, [this](const auto& e) { Instance_onMCommand(e); }));
  subscriptions_.emplace_back(hub.onJarBurn.Add(this, [this](const auto& e) { Instance_onJarBurn(e); }));
  // Gives pointPlayer its first values; both seating modes compute them again, so a canvas size
  // known only later is still picked up.
  GetPointPlayer();
}

void BaCayGameplayPlaymate::Start() {
  // StartGame comes after a delay rather than at once; the timer handle is kept in the member
  // startListening_.
  startListening_ = Engine::Schedule::After(this, kStartListeningDelay, [] { BaCayGameObserver::Instance().StartGame(); });
}

// The subscriptions go before EndGame is called, so nothing the hub raises while ending can reach
// this table.
void BaCayGameplayPlaymate::OnDisable() {
  subscriptions_.clear();
  BaCayGameObserver::Instance().EndGame();
}

// --- seats -----------------------------------------------------------------------------

void BaCayGameplayPlaymate::GetPointPlayer() {
  // Index i means the same place in both arrays: 0 is the bottom, 1 to 6 go round
  // counter-clockwise. pointPlayer must therefore not be longer than kAnchorRows.
  for (std::size_t i = 0; i < pointPlayer.size(); ++i) {
    pointPlayer[i].lc = kAnchorRows[i].lc;
    pointPlayer[i].point = GetAnchorPointPlayer(kAnchorRows[i].lc);
  }
}

// Turns a place into a point on the player canvas. {0, 0} stands for "no point": it comes back
// when the hand or canvas is missing or the location has no row, and the card and mark anchors
// test for it. For right1 on a 1280 x 720 canvas the result is (480, -126).
Engine::Vector2 BaCayGameplayPlaymate::GetAnchorPointPlayer(location lc) const {
  if (!myCardOnHand || !myCardOnHand->canvasContains || !myCardOnHand->canvasContains->canvasPlayer) return {0, 0};
  const Engine::Vector2 size = myCardOnHand->canvasContains->canvasPlayer->Size();
  // The own seat has no row of its own; it shares the bottom place.
  const location row = lc == location::main ? location::bottom : lc;
  for (const AnchorRow& a : kAnchorRows)
    if (a.lc == row) return {a.fx * size.x / 2, a.fy * size.y / 2};
  return {0, 0};
}

// The cards start 35 units left of the seat, the same distance as kCardStep in the hand script. An
// unknown seat point is passed on unchanged, so it still reads as {0, 0} instead of turning into
// {-35, 0}.
Engine::Vector2 BaCayGameplayPlaymate::GetAnchorPointCard(location lc) const {
  const Engine::Vector2 seat = GetAnchorPointPlayer(lc);
  if (seat == Engine::Vector2{0, 0}) return seat;
  return seat + Engine::Vector2{-35, 0};
}

// The +35 cancels the shift of the card anchor, so the points mark ends up straight below the
// seat: a seat at (480, -126) has its cards at (445, -126) and its mark at (480, -146).
Engine::Vector2 BaCayGameplayPlaymate::GetAnchorPointMark(location lc) const {
  const Engine::Vector2 card = GetAnchorPointCard(lc);
  if (card == Engine::Vector2{0, 0}) return card;
  return card + Engine::Vector2{35, -20};
}

// Takes an avatar from the pool, fills it with the player and hangs it on the player canvas. The
// position is left to the caller. Null comes back when there is no pool, no pooled node or no
// canvas, and callers then leave that player without a seat.
Engine::Node* BaCayGameplayPlaymate::SetPositionAvatarPlayer(PlayerPtr player) {
  auto* pool = Pool::PoolManager::Instance();
  Engine::Node* node = pool != nullptr ? pool->GetObjectFromPool(PlayerView::kPool, true) : nullptr;
  if (node == nullptr || !myCardOnHand || !myCardOnHand->canvasContains) return nullptr;
  auto* view = node->GetComponent<PlayerView>();
  if (view != nullptr) {
    view->SetDataPlayerController(std::move(player));
    view->canvasMCommand = myCardOnHand->canvasContains->canvasMCommand;
  }
  node->SetParent(myCardOnHand->canvasContains->canvasPlayer.Get(), false);
  // A pooled node may carry a scale from earlier use, so it is set back to full size after the
  // parent changes.
  node->SetLocalScale({1, 1, 1});
  return node;
}

// Lists the other players in table order as seen from the own seat; play mode puts entry k on
// anchor k + 1. The list is empty when there is no game.
std::vector<PlayerPtr> BaCayGameplayPlaymate::GetListUserAfterSorted() {
  BaCayGameplay* game = APIBaCay::GetBaCayGameplay();
  if (game == nullptr) return {};
  const int me = game->GetIndexMainPlayer();
  return Table::AfterMySeatThenBefore(game->listPlayerInGame(), me);
}

// Brings gpView->listUser in line with the wanted places: reuse an avatar where the player already
// has one, take a new one otherwise, return the rest to the pool. Each anchor must be a valid
// index of pointPlayer and gpView must be set. Seats the caller has already put in kept survive
// untouched; kept is moved away at the end and must not be read afterwards.
void BaCayGameplayPlaymate::PlaceSeats(const std::vector<std::pair<int, PlayerPtr>>& places, std::vector<GroupUser>& kept) {
  for (const auto& [anchor, player] : places) {
    const Table::PointPlayer& p = pointPlayer[static_cast<std::size_t>(anchor)];
    // Players are matched by user id, not by place, so someone whose place shifts keeps the same
    // avatar. The own seat is left out: play mode highlights it, and it must not be handed to
    // another place, for instance when the own player turns into a watcher.
    auto found = std::find_if(gpView->listUser.begin(), gpView->listUser.end(), [&](const GroupUser& g) {
      PlayerView* v = Table::GameplayView::ViewOf(g);
      return v != nullptr && v->UserId() == player->id && g.location != location::main;
    });
    Engine::Node* node = nullptr;
    if (found != gpView->listUser.end()) {
      Table::GameplayView::ViewOf(*found)->UpdateDataPlayerController(player);
      node = found->obj.Get();
    } else {
      node = SetPositionAvatarPlayer(player);
    }
    // Without a node the player gets no entry in kept, so the seat list never holds an empty seat
    // from here.
    if (node == nullptr) continue;
    node->SetLocalPosition({p.point.x, p.point.y, 0});
    kept.emplace_back(p.lc, node);
  }
  for (const GroupUser& seat : gpView->listUser) {
    // The test compares nodes, because a reused avatar can appear in kept under a new location. It
    // has to run before the list is replaced below, while the old seats can still be reached.
    const bool stays = std::any_of(kept.begin(), kept.end(), [&](const GroupUser& k) { return k.obj.Get() == seat.obj.Get(); });
    if (!stays && seat.obj) Pool::GameObjectExtension::DestroyAndReturnToPool(seat.obj.Get(), PlayerView::kPool);
  }
  gpView->listUser = std::move(kept);
}

// Seats the table around the own player: the own avatar at the bottom under location::main, the
// others on the anchors after it.
void BaCayGameplayPlaymate::Instance_PlayerInPlayMode() {
  BaCayGameplay* game = APIBaCay::GetBaCayGameplay();
  if (game == nullptr || !gpView) return;
  GetPointPlayer();
  std::vector<GroupUser> kept;
  auto own = std::find_if(gpView->listUser.begin(), gpView->listUser.end(),
                          [](const GroupUser& g) { return g.location == location::main; });
  // The own avatar is reused only while its node still exists; otherwise a new one is taken from
  // the pool and placed at the bottom anchor.
  if (own != gpView->listUser.end() && own->obj) {
    PlayerView* v = Table::GameplayView::ViewOf(*own);
    v->UpdateDataPlayerController(game->MainPlayer());
    v->ShowHighlight(true);
    // The own seat enters kept before PlaceSeats runs. Without that, PlaceSeats would return its
    // avatar to the pool as one that no longer belongs.
    kept.push_back(*own);
  } else if (Engine::Node* node = SetPositionAvatarPlayer(game->MainPlayer())) {
    node->SetLocalPosition({pointPlayer[0].point.x, pointPlayer[0].point.y, 0});
    node->GetComponent<PlayerView>()->ShowHighlight(true);
    kept.emplace_back(location::main, node);
  }
  const std::vector<PlayerPtr> others = GetListUserAfterSorted();
  // With nobody else at the table the view is told to show its waiting state; any other player
  // ends it.
  gpView->onWaitingView(others.empty());
  std::vector<std::pair<int, PlayerPtr>> places;
  // A single opponent goes to anchor 4, top2, near the middle of the upper edge, instead of the
  // first place on the right.
  if (others.size() == 1) {
    places.emplace_back(4, others[0]);
  } else {
    // Three others take anchors 1, 2 and 3: right1, right2 and top1. The second bound stops at the
    // last anchor, so with seven anchors at most six others are seated.
    for (std::size_t k = 0; k < others.size() && k + 1 < pointPlayer.size(); ++k)
      places.emplace_back(static_cast<int>(k + 1), others[k]);
  }
  PlaceSeats(places, kept);
}

// Seats the table for a watcher: player k goes straight to anchor k, starting with the bottom, and
// no seat is marked location::main. Players beyond the last anchor are not shown.
void BaCayGameplayPlaymate::Instance_PlayerInViewMode() {
  BaCayGameplay* game = APIBaCay::GetBaCayGameplay();
  if (game == nullptr || !gpView) return;
  GetPointPlayer();
  std::vector<std::pair<int, PlayerPtr>> places;
  const auto& players = game->listPlayerInGame();
  for (std::size_t k = 0; k < players.size() && k < pointPlayer.size(); ++k) places.emplace_back(static_cast<int>(k), players[k]);
  std::vector<GroupUser> kept;
  // kept starts empty here, so an own seat left over from play mode goes back to the pool.
  PlaceSeats(places, kept);
}

// Picks the seating by whether the own player takes part, then refreshes the local copy of the
// seats. Callers must have checked gpView.
void BaCayGameplayPlaymate::RebuildSeats() {
  BaCayGameplay* game = APIBaCay::GetBaCayGameplay();
  if (game == nullptr) return;
  if (game->IsMainPlayerInGame()) {
    Instance_PlayerInPlayMode();
  } else {
    Instance_PlayerInViewMode();
  }
  // listUser is a copy, not a view of gpView's list. The banker marks, the stakes and the deal
  // loop over it, so it has to be taken again after each change of seats.
  listUser = gpView->listUser;
  lenghtUser = static_cast<int>(listUser.size());
}

// Finds a seat by the server's position number, which is not the same as its location on screen. A
// miss is logged and gives null, and the caller skips that part of the event. Look the seat up
// again after a rebuild, since PlaceSeats replaces the list.
GroupUser* BaCayGameplayPlaymate::SeatAt(std::int32_t position) {
  GroupUser* seat = gpView ? gpView->GetPlayerInGameWithPosition(position) : nullptr;
  if (seat == nullptr) Logger::LogWarning("Ba Cay table: no seat {0}; its part of the event is skipped", {position});
  return seat;
}

// Null covers two cases: no such seat, which SeatAt logs, and a seat without a player view.
PlayerView* BaCayGameplayPlaymate::ViewAt(std::int32_t position) {
  GroupUser* seat = SeatAt(position);
  return seat != nullptr ? Table::GameplayView::ViewOf(*seat) : nullptr;
}

bool BaCayGameplayPlaymate::MainPlays() const {
  BaCayGameplay* game = APIBaCay::GetBaCayGameplay();
  return game != nullptr && game->IsMainPlayerInGame();
}

// Always false for a watcher, so code that acts on the own seat does not run while only looking
// on.
bool BaCayGameplayPlaymate::IsOwnSeat(std::int32_t position) const {
  BaCayGameplay* game = APIBaCay::GetBaCayGameplay();
  if (game == nullptr || !game->IsMainPlayerInGame()) return false;
  auto main = game->MainPlayer();
  return main && main->position == position;
}

void BaCayGameplayPlaymate::ShowChuong() {
  // Setting the mark on each seat, on or off, also removes it from the previous banker. This
  // happens even when posMater is negative; only the announcement below needs a known banker.
  for (const GroupUser& seat : listUser)
    if (PlayerView* v = Table::GameplayView::ViewOf(seat)) v->ShowMaster(v->positionUser() == posMater);
  if (posMater < 0 || !gpView) return;
  GroupUser* seat = gpView->GetPlayerInGameWithPosition(posMater);
  PlayerView* v = seat != nullptr ? Table::GameplayView::ViewOf(*seat) : nullptr;
  if (v == nullptr) return;
  // The name goes in as data: a name is never read as a format.
  std::string text = kChuongMessage;
  // kChuongMessage must contain {0}: without it find returns npos and replace throws
  // std::out_of_range.
  text.replace(text.find("{0}"), 3, v->namePlayer());
  announcements.push_back(text);
  Service::DialogService::Show(std::make_shared<Service::DialogMessage>("", text));
}

// --- restart and room state ---------------------------------------------------------------

void BaCayGameplayPlaymate::Instance_onRestartGame(const Datagram::ResponseRestartGameBaCay& data) {
  if (!gpView || !myCardOnHand) return;
  // A player sitting down or leaving while a game runs: the seats change, the game stays.
  if (data.seatChange && gameRunning_) {
    // Avatars taken from the pool during the rebuild do not know the banker, so the marks are set
    // again. Cards, clock, bets and shown points stay as they are.
    RebuildSeats();
    for (const GroupUser& seat : listUser)
      if (PlayerView* v = Table::GameplayView::ViewOf(seat)) v->ShowMaster(v->positionUser() == posMater);
    return;
  }
  // From here the table is cleared in full. With the flag down, a later seat change also takes
  // this full path, until a contest, betting, deal or room state raises the flag again.
  gameRunning_ = false;
  shownPoints.clear();
  myCardOnHand->OnDestroyCard();
  gpView->ResetRoom();
  myCardOnHand->ShowClock(false);
  myCardOnHand->StopTimer();
  myCardOnHand->ShowChicken(false);
  myCardOnHand->HideButton();
  myCardOnHand->ShowAttackBoder(false, nullptr);
  if (myCardOnHand->uiView) myCardOnHand->uiView->ShowGroupReveal(false);
  RebuildSeats();
  if (BaCayGameplay* game = APIBaCay::GetBaCayGameplay(); game != nullptr && game->posChuong >= 0) {
    // A negative posChuong means no banker is known and leaves posMater unchanged. The seat is
    // looked up before ViewAt, so a banker who is not seated causes no warning in the log.
    posMater = game->posChuong;
    if (PlayerView* v = gpView->GetPlayerInGameWithPosition(posMater) ? ViewAt(posMater) : nullptr) v->ShowMaster(true);
  }
}

// Rebuilds the whole table from a snapshot: seats and banker first, then each player's stake,
// cards, points and side bets, and last the clock for the phase that is running.
void BaCayGameplayPlaymate::Instance_onRoomState(const Datagram::ResponseRoomStateGameBaCay& data) {
  if (!gpView || !myCardOnHand) return;
  BaCayGameplay* game = APIBaCay::GetBaCayGameplay();
  if (game == nullptr) return;
  gameRunning_ = true;
  shownPoints.clear();
  myCardOnHand->OnDestroyCard();
  gpView->ResetRoom();
  RebuildSeats();
  if (data.chuongPos >= 0) {
    posMater = data.chuongPos;
    if (PlayerView* v = ViewAt(posMater)) v->ShowMaster(true);
  }
  const auto& clocks = data.countDownInfo;
  // A countdown of 0 or more means its phase is running; a negative one means it is not. Zero
  // still counts as running.
  const bool betting = clocks.betCountdown >= 0;
  const bool contest = clocks.selectChuongCountdown >= 0;
  const bool dealing = clocks.dealCardToFinishCountdown >= 0;
  if (!data.baCayPlayer.empty()) {
    const bool mainPlays = game->IsMainPlayerInGame();
    // The bet button is shown before the players are gone through, because the loop hides it again
    // when the own record turns out to hold a raised bet. The other order would leave the button
    // on screen.
    if (mainPlays && !game->isChuongMain() && betting) myCardOnHand->ShowButtonBet1();
    for (const auto& record : data.baCayPlayer) {
      const std::int32_t p = record->position;
      const Models::BaCayHandInfo& h = record->handInfo;
      GroupUser* seat = SeatAt(p);
      if (seat == nullptr) continue;
      PlayerView* view = Table::GameplayView::ViewOf(*seat);
      const location lc = seat->location;
      if (p != data.chuongPos && view != nullptr) {
        // An amount of 0 stands for the plain table stake: with a stake of 500, a record of 0
        // shows 500.
        const std::int32_t bet = h.betAmount == 0 ? game->betAmount() : h.betAmount;
        view->ShowPlaceBet(true, lc);
        view->UpdateGoldPlaceBet(bet);
        // An own bet that differs from the table stake means the raise has already been made: at a
        // stake of 500, a bet of 2000 hides the button and sets isRaise, while 500 leaves the
        // button up.
        if (IsOwnSeat(p) && bet != game->betAmount()) {
          myCardOnHand->isRaise = true;
          myCardOnHand->HideButton();
        }
      }
      // Points to the cards the points are worked out from; it stays null for contest cards and
      // plain backs, which get no points.
      const CardList* tested = nullptr;
      // The first source that fits wins: cards on hand, then revealed cards, then contest cards
      // while the contest runs, then backs. Contest cards outside the contest are passed over, and
      // during betting a seat without hand or revealed cards gets none at all.
      if (!h.onHandCards.empty()) {
        myCardOnHand->DealCardRoomState(false, h.onHandCards, lc, GetAnchorPointCard(lc));
        // Rejoining during the deal: the server turns the own hidden cards.
        if (dealing && h.revealedCards.empty()) APIBaCay::SendRevealAll();
        // The cards already shown count as shown, so the finish completes
        // the hand and its points.
        myCardOnHand->RevealCard(lc, h.revealedCards);
        tested = &h.onHandCards;
      } else if (!h.revealedCards.empty()) {
        myCardOnHand->DealCardRoomState(false, h.revealedCards, lc, GetAnchorPointCard(lc));
        myCardOnHand->RevealCard(lc, h.revealedCards);
        tested = &h.revealedCards;
      } else if (!h.selectChuongCards.empty() && contest) {
        myCardOnHand->DealCardRoomState(true, h.selectChuongCards, lc, GetAnchorPointCard(lc));
      } else if (!betting) {
        myCardOnHand->DealCardRoomState(false, {}, lc, GetAnchorPointCard(lc));
      }
      if (tested != nullptr && tested->size() == 3) ShowPoints(*seat, *tested);
      // Side bets are read from the own record only; the offers in other players' records are
      // passed over.
      if (!IsOwnSeat(p)) continue;
      for (const Models::BaCayBienGioi& b : h.bienGiois) {
        // The own seat can be on either side of an offer. With the own position 3, an offer from 5
        // to 3 is one received and other is 5; an offer from 3 to 5 is one sent and other is again
        // 5.
        const bool invited = b.indexInvited == p;
        const std::int32_t other = invited ? b.indexInvition : b.indexInvited;
        if (b.accepted) {
          if (PlayerView* v = ViewAt(other)) {
            v->ShowPlaceBetBoder(true, SeatAt(other)->location);
            v->UpdateGoldPlaceBetBoder(b.amount);
            // This flag keeps the side bet on display: Instance_DealCard hides the side bets of
            // the seats where it is not set.
            v->SetInviteBoder(true);
          }
        } else if (invited) {
          if (PlayerView* v = ViewAt(other)) {
            v->ShowPlaceBetBoder(true, SeatAt(other)->location);
            v->UpdateGoldPlaceBetBoder(b.amount);
            v->ShowAcceptBoder(true, SeatAt(other)->location);
          }
          // The other seat is marked as having an open offer even when its view was not found. A
          // refusal clears the mark again in Intance_ReplyBoder.
          myCardOnHand->UpdateGenerateBoder(other, true);
        } else {
          myCardOnHand->UpdateGenerateBoder(other, true);
        }
      }
    }
  }
  // One row per phase that can be running. The first running row is taken, so the order of the
  // table decides if more than one countdown is set.
  struct Phase {
    bool running;
    const char* sprite;
    int seconds;
  };
  const Phase phases[] = {
      {betting, kTurnBet, clocks.betCountdown},
      {contest, kTurnContest, clocks.selectChuongCountdown},
      {dealing, kTurnDeal, clocks.dealCardToFinishCountdown},
      {clocks.finishedToRestartCountDown >= 0, kTurnFinish, clocks.finishedToRestartCountDown},
  };
  const Phase* running = nullptr;
  for (const Phase& phase : phases)
    if (phase.running) {
      running = &phase;
      break;
    }
  // The pointers are compared, not the text. That works because the row above holds the very
  // pointer kTurnBet.
  if (running != nullptr && running->sprite == kTurnBet) myCardOnHand->ShowChicken(true);
  if (running != nullptr) phaseSprite = running->sprite;
  myCardOnHand->ShowClock(true);
  // With no phase running the clock and phase image are still shown, with an empty sprite name and
  // -1 seconds, and phaseSprite keeps its last value.
  myCardOnHand->ShowTurn(true, running != nullptr ? running->sprite : "");
  myCardOnHand->StartTimer(running != nullptr ? running->seconds : -1);
}

// --- phases --------------------------------------------------------------------------------

void BaCayGameplayPlaymate::StartPhase(const char* sprite, int seconds) {
  // The common start of a phase announced by an event. It uses myCardOnHand without a test, so
  // callers check it first. The room state does these steps itself, since it may have no running
  // phase.
  phaseSprite = sprite;
  myCardOnHand->ShowClock(true);
  myCardOnHand->ShowTurn(true, sprite);
  myCardOnHand->StartTimer(seconds);
}

// Starts the contest for the banker: each listed seat gets its contest cards, and the winner is
// shown after a delay.
void BaCayGameplayPlaymate::Instance_ThiChuong(const Datagram::ResponseSelectMaterGameBaCay& data) {
  if (!gpView || !myCardOnHand) return;
  gameRunning_ = true;
  gpView->cancelDialogNewGame.Reset();
  Play(Core::SoundType::DealCard);
  Service::DialogNewGame::DestroyUI();
  StartPhase(kTurnContest, selectChuongSeconds_);
  myCardOnHand->HideButton();
  for (const Models::BaCayChuongHand& entry : data.dataChuong.chuongHand) {
    GroupUser* seat = SeatAt(entry.position);
    if (seat == nullptr) continue;
    myCardOnHand->DealCard(true, entry.cards, seat->location, GetAnchorPointCard(seat->location));
  }
  // The banker is stored at once but marked and announced only after kShowChuongDelay, so the
  // contest cards can be seen first. ShowChuong reads posMater when the timer fires, so a banker
  // named in between is the one shown.
  posMater = data.dataChuong.chuongPosition;
  showChuong_ = Engine::Schedule::After(this, kShowChuongDelay, [this] { ShowChuong(); });
}

// Changes the banker outside the contest and announces the new one without delay. The old seat is
// looked up first, so a banker who has left causes no warning.
void BaCayGameplayPlaymate::Instance_NewMaster(const Datagram::ResponseNewMaterGameBaCay& data) {
  if (!gpView) return;
  if (posMater >= 0 && gpView->GetPlayerInGameWithPosition(posMater) != nullptr)
    if (PlayerView* v = ViewAt(posMater)) v->ShowMaster(false);
  posMater = data.position;
  ShowChuong();
}

void BaCayGameplayPlaymate::Instance_StartBet(const Datagram::ResponseStartBetGameBaCay& data) {
  if (!gpView || !myCardOnHand) return;
  BaCayGameplay* game = APIBaCay::GetBaCayGameplay();
  if (game == nullptr) return;
  gameRunning_ = true;
  gpView->cancelDialogNewGame.Reset();
  Service::DialogNewGame::DestroyUI();
  myCardOnHand->ShowChicken(true);
  myCardOnHand->UpdateGoldChicken(0);
  // Takes the contest cards off the table before the bets are shown.
  myCardOnHand->OnDestroyCard();
  StartPhase(kTurnBet, data.timeBet);
  // Neither a watcher nor the banker bets, so for them the bet button and the side-bet opener stay
  // away.
  const bool mainBets = game->IsMainPlayerInGame() && !game->isChuongMain();
  if (mainBets) myCardOnHand->ShowButtonBet1();
  GroupUser* banker = posMater >= 0 ? gpView->GetPlayerInGameWithPosition(posMater) : nullptr;
  if (mainBets) myCardOnHand->ShowAttackBoder(true, banker);
  for (const GroupUser& seat : listUser) {
    // If the banker is not known or not seated, banker is null and no seat is passed over.
    if (banker != nullptr && seat.location == banker->location) continue;
    PlayerView* v = Table::GameplayView::ViewOf(seat);
    if (v == nullptr) continue;
    v->ShowPlaceBet(true, seat.location);
    v->UpdateGoldPlaceBet(game->betAmount());
    // One table stake is taken from the gold on show as soon as betting starts. Instance_UserBet
    // relies on this and later takes only the difference.
    v->RaiseDecreaseMoneyGold(-game->betAmount());
  }
}

void BaCayGameplayPlaymate::Instance_UserBet(const Datagram::ResponseUserBetGameBaCay& data) {
  Play(Core::SoundType::OutCoin);
  BaCayGameplay* game = APIBaCay::GetBaCayGameplay();
  GroupUser* seat = SeatAt(data.position);
  PlayerView* v = seat != nullptr ? Table::GameplayView::ViewOf(*seat) : nullptr;
  if (v == nullptr || game == nullptr) return;
  // 0 means the table stake, the same rule as in the room state.
  const std::int32_t amount = data.amount == 0 ? game->betAmount() : data.amount;
  v->ShowPlaceBet(true, seat->location);
  // The seat already shows one table stake taken at the start of betting:
  // what changes is the difference to the new stake.
  const std::int32_t before = v->betgold;
  v->UpdateGoldPlaceBet(amount);
  // With a table stake of 500 already taken, a bet of 2000 lowers the gold by 2000 - 500 = 1500,
  // for 2000 in total. before has to be read ahead of UpdateGoldPlaceBet, or the difference would
  // come out as 0.
  v->RaiseDecreaseMoneyGold(-(amount - before));
  if (gpView->isMainPlayerInGame(data.position)) {
    myCardOnHand->isRaise = true;
    myCardOnHand->HideButton();
  }
}

void BaCayGameplayPlaymate::Instance_DealCard(const Datagram::ResponseDealCardGameBaCay& data) {
  if (!gpView || !myCardOnHand) return;
  gameRunning_ = true;
  Play(Core::SoundType::DealComminity);
  StartPhase(kTurnDeal, dealToFinishSeconds_);
  // Betting is over, so the side-bet controls and the action button are put away before the cards
  // appear.
  myCardOnHand->HideAttackBoder();
  myCardOnHand->HideButton();
  myCardOnHand->ShowAttackBoder(false, nullptr);
  // An empty list leaves the cards kept on the hub as they were.
  if (!data.cards.empty()) BaCayGameObserver::Instance().cards = data.cards;
  for (const GroupUser& seat : listUser) {
    // Every seat, the own one included, is dealt backs: the empty list carries no card data. The
    // faces come later through RevealCard.
    myCardOnHand->DealCard(false, {}, seat.location, GetAnchorPointCard(seat.location));
    if (PlayerView* v = Table::GameplayView::ViewOf(seat)) {
      v->ShowAcceptBoder(false, seat.location);
      // An accepted side bet stays visible through the deal; an offer nobody accepted disappears.
      if (!v->InviteBoder()) v->ShowPlaceBetBoder(false, seat.location);
    }
  }
  if (MainPlays()) {
    // Only a player gets the reveal controls, and only after a delay. The hand and its view are
    // tested again inside, because either may be gone when the timer fires.
    revealGroup_ = Engine::Schedule::After(this, kRevealGroupDelay, [this] {
      if (myCardOnHand && myCardOnHand->uiView) myCardOnHand->uiView->ShowGroupReveal(true);
    });
  }
}

// Works out the points of a hand and shows them at the seat. Callers pass three cards. The value
// is also stored in shownPoints under the server position; a full restart or a room state empties
// that map.
void BaCayGameplayPlaymate::ShowPoints(GroupUser& seat, const CardList& known) {
  PlayerView* v = Table::GameplayView::ViewOf(seat);
  if (v == nullptr || !myCardOnHand || !myCardOnHand->canvasContains) return;
  const int points = BaCayGameplay::BaCayMark(known);
  shownPoints[v->positionUser()] = points;
  v->ShowPoint(points, GetAnchorPointMark(seat.location), myCardOnHand->canvasContains->canvasCardMain.Get());
}

void BaCayGameplayPlaymate::Instance_RevealCard(const Datagram::ResponseRevealCardGameBaCay& data) {
  Play(Core::SoundType::cardflip);
  if (data.cards.empty() || !myCardOnHand) return;
  GroupUser* seat = SeatAt(data.position);
  if (seat == nullptr) return;
  const location lc = seat->location;
  // Starts from the cards the hand already knows for this seat, so that single reveals add up to a
  // full hand.
  CardList known = myCardOnHand->GetCardOnHandUser(lc);
  auto add = [&known](const CardList& cards) {
    // Cards are compared by pointer, so a card sent twice is added once, provided both pointers
    // lead to the same object. Without this a repeat could bring the count to three too early.
    for (const Card* c : cards)
      if (std::find(known.begin(), known.end(), c) == known.end()) known.push_back(c);
  };
  // The own player turning a single card gets the one-card view. With two cards known, this one
  // makes three, and only then is done set, to close the reveal controls. Earlier cards pass an
  // empty callback and leave them open.
  if (IsOwnSeat(data.position) && data.cards.size() < 2) {
    add(data.cards);
    myCardOnHand->RevealCard(lc, data.cards);
    std::function<void()> done;
    if (known.size() == 3) {
      // The callback holds a Ref to the hand instead of this table, and tests it when called,
      // since the hand may no longer exist by then.
      Engine::Ref<BaCayCardOnHand> hand = myCardOnHand;
      done = [hand] {
        if (hand && hand->uiView) hand->uiView->ShowGroupReveal(false);
      };
    }
    if (myCardOnHand->uiView) myCardOnHand->uiView->ShowRevealOneCardMain(data.cards[0], std::move(done));
  } else {
    // Three cards or more are a complete hand and replace what was known. Two cards are added
    // instead: one known plus two gives three.
    if (data.cards.size() > 2) known.clear();
    add(data.cards);
    if (IsOwnSeat(data.position) && myCardOnHand->uiView) myCardOnHand->uiView->ShowGroupReveal(false);
    myCardOnHand->RevealCard(lc, data.cards);
  }
  if (known.size() != 3) return;
  ShowPoints(*seat, known);
  // A jackpot for this seat has waited for the complete hand, so the announcement does not give
  // the cards away.
  if (userJar && userJar->location == lc) AnnounceJackpot(*seat);
}

// Shows the stored jackpot at the winner's seat, then clears userJar and dataJar. Clearing them
// keeps it to one announcement and lets onMCommandView show receipts for the own seat again.
void BaCayGameplayPlaymate::AnnounceJackpot(GroupUser& seat) {
  PlayerView* v = Table::GameplayView::ViewOf(seat);
  if (v == nullptr || !dataJar) return;
  const Engine::Vector3 at = seat.obj->LocalPosition();
  v->ShowMCommandJAR(std::to_string(dataJar->gold), {at.x, at.y}, seat.obj->Parent());
  Table::GameplayView::ShowJarBurn(*v, dataJar->gold);
  userJar.reset();
  dataJar.reset();
}

void BaCayGameplayPlaymate::Intance_Finish(const Datagram::ResponseFinishGameBaCay& data) {
  if (!myCardOnHand) return;
  Play(Core::SoundType::endGame);
  StartPhase(kTurnFinish, finishToRestartSeconds_);
  // Offer marks and the raise flag belong to the game just ended and are reset for the next one.
  myCardOnHand->RestartGenerateBoder();
  myCardOnHand->isRaise = false;
  if (myCardOnHand->uiView) myCardOnHand->uiView->ShowGroupReveal(false);
  for (const Models::BacayFinishHand& hand : data.finish.hands) {
    GroupUser* seat = SeatAt(hand.position);
    if (seat == nullptr) continue;
    // The cards known so far are joined with the remaining ones from the server: two already shown
    // plus one remaining gives three, and the points follow. A seat that does not come to exactly
    // three cards gets no points here.
    CardList known = myCardOnHand->GetCardOnHandUser(seat->location);
    for (const Card* c : hand.reaminCards)
      if (std::find(known.begin(), known.end(), c) == known.end()) known.push_back(c);
    myCardOnHand->RevealCard(seat->location, hand.reaminCards);
    if (known.size() == 3) ShowPoints(*seat, known);
  }
}

// --- side bets and the pot ---------------------------------------------------------------------

void BaCayGameplayPlaymate::Intance_InviterBoder(const Datagram::ResponseBoderGameBaCay& data) {
  const Models::BaCayBienGioi& b = data.baCayBienGioi;
  // Handles only fresh offers that involve the own player. Answers go through Intance_ReplyBoder.
  if (!MainPlays() || b.accepted || !myCardOnHand) return;
  if (IsOwnSeat(b.indexInvited)) {
    Play(Core::SoundType::ready);
    GroupUser* inviter = SeatAt(b.indexInvition);
    PlayerView* v = inviter != nullptr ? Table::GameplayView::ViewOf(*inviter) : nullptr;
    if (v != nullptr) {
      v->ShowPlaceBetBoder(true, inviter->location);
      v->UpdateGoldPlaceBetBoder(b.amount);
      v->ShowAcceptBoder(true, inviter->location);
      // The side that makes an offer has the amount taken from its shown gold at once; the invited
      // side pays only on acceptance. The branch below does the same when the own player is the
      // one offering.
      v->RaiseDecreaseMoneyGold(-b.amount);
    }
    myCardOnHand->UpdateGenerateBoder(b.indexInvition, true);
  } else if (IsOwnSeat(b.indexInvition)) {
    myCardOnHand->UpdateGenerateBoder(b.indexInvited, true);
    if (PlayerView* own = ViewAt(b.indexInvition)) own->RaiseDecreaseMoneyGold(-b.amount);
  }
}

// Settles an offer between the own player and another; answers between two other seats are
// ignored. For an offer of 1000, the inviter was already lowered by 1000: acceptance lowers the
// invited side by 1000 too, refusal gives the inviter 1000 back.
void BaCayGameplayPlaymate::Intance_ReplyBoder(const Datagram::ResponseReplyBoderGameBaCay& data) {
  const Models::BaCayBienGioi& b = data.baCayBienGioi;
  if (!MainPlays() || !myCardOnHand) return;
  const bool invited = IsOwnSeat(b.indexInvited);
  const bool inviter = IsOwnSeat(b.indexInvition);
  if (!invited && !inviter) return;
  const std::int32_t other = invited ? b.indexInvition : b.indexInvited;
  GroupUser* seat = SeatAt(other);
  PlayerView* v = seat != nullptr ? Table::GameplayView::ViewOf(*seat) : nullptr;
  // v is the other side's view and own the own player's, whichever of the two made the offer.
  PlayerView* own = ViewAt(invited ? b.indexInvited : b.indexInvition);
  if (b.accepted) {
    if (v != nullptr) {
      v->ShowPlaceBetBoder(true, seat->location);
      v->UpdateGoldPlaceBetBoder(b.amount);
      v->SetInviteBoder(true);
      v->ShowAcceptBoder(false, seat->location);
    }
    // Just one of these two lines applies, and both charge the invited side: the own view if the
    // own player was invited, otherwise the other seat's view.
    if (invited && own != nullptr) own->RaiseDecreaseMoneyGold(-b.amount);
    if (inviter && v != nullptr) v->RaiseDecreaseMoneyGold(-b.amount);
    return;
  }
  // The offer is closed, so its mark in the side-bet panel is cleared.
  myCardOnHand->UpdateGenerateBoder(other, false);
  if (invited && v != nullptr) {
    v->ShowPlaceBetBoder(false, seat->location);
    v->ShowAcceptBoder(false, seat->location);
    // When the own player was invited, v is the inviter, who gets the amount back. In the other
    // case the own player is the inviter and is repaid below.
    v->RaiseDecreaseMoneyGold(b.amount);
  }
  if (inviter && own != nullptr) own->RaiseDecreaseMoneyGold(b.amount);
}

void BaCayGameplayPlaymate::Intance_BetChicken(const Datagram::ResponseChickenGameBaCay& data) {
  Play(Core::SoundType::OutCoin);
  BaCayGameplay* game = APIBaCay::GetBaCayGameplay();
  if (game == nullptr || !myCardOnHand) return;
  // A pot payment is five table stakes: at a stake of 500 it is 2500. The product is formed in 64
  // bits.
  const std::int64_t pot = 5 * static_cast<std::int64_t>(game->betAmount());
  myCardOnHand->UpdateGoldChicken(pot);
  // Once the own payment is confirmed, the pot no longer takes a click from this player.
  if (IsOwnSeat(data.position)) myCardOnHand->RemoveActionChicken();
  GroupUser* seat = SeatAt(data.position);
  PlayerView* v = seat != nullptr ? Table::GameplayView::ViewOf(*seat) : nullptr;
  if (v == nullptr) return;
  myCardOnHand->AnimAction(GetAnchorPointPlayer(seat->location));
  v->ShowChicken(true, seat->location);
  v->RaiseDecreaseMoneyGold(static_cast<int>(-pot));
}

// --- gold -----------------------------------------------------------------------------------

void BaCayGameplayPlaymate::Instance_OnChat(const Core::Model::ResponseChat& data) {
  if (gpView) gpView->Instance_onChatMessage(data);
}

// The receipt list may be absent and single entries may be null; both are skipped.
void BaCayGameplayPlaymate::Instance_onMCommand(const Core::Model::ResponseMCommand& data) {
  if (!data.myReceipts) return;
  for (const auto& receipt : *data.myReceipts)
    if (receipt) onMCommandView(receipt->userId, receipt->gold, receipt->goldAmount);
}

void BaCayGameplayPlaymate::onMCommandView(std::int32_t userId, std::int64_t gold, std::int64_t goldAmount) {
  if (!gpView) return;
  // Receipts name a user id rather than a table position, so the seat is found by id; one for
  // somebody not seated here is dropped without a log entry.
  GroupUser* seat = gpView->GetPlayerInGameWithID(userId);
  if (seat == nullptr) return;
  // The own receipt waits while the own jackpot is still to be announced.
  if (seat->location == location::main && userJar) return;
  PlayerView* v = Table::GameplayView::ViewOf(*seat);
  if (v == nullptr || !myCardOnHand || !myCardOnHand->canvasContains) return;
  const Engine::Vector3 at = seat->obj->LocalPosition();
  v->ShowMCommand(std::to_string(gold), Util::Convert::ConvertShortcutM_Money(goldAmount), {at.x, at.y},
                  myCardOnHand->canvasContains->canvasCardMain.Get());
}

// Only stores the jackpot and finds the winner's seat; Instance_RevealCard announces it once that
// hand is complete. userJar is cleared first, so an earlier winner is never paired with the new
// data. If the name is missing or matches nobody at this table, userJar stays empty and nothing is
// announced.
void BaCayGameplayPlaymate::Instance_onJarBurn(const Core::Model::ResponseJarBurn& data) {
  dataJar = data;
  userJar.reset();
  if (!gpView) return;
  for (const GroupUser& seat : gpView->listUser)
    if (PlayerView* v = Table::GameplayView::ViewOf(seat); v != nullptr && data.name && v->username() == *data.name) {
      userJar = seat;
      break;
    }
}

}  // namespace Orvane::BaCay
