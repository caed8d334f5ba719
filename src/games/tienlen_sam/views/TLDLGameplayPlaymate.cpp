/*
 * Drives the view of a Tien Len table from the events of the game's hub. Awake finds the table
 * view and the hand script and subscribes, Start lets the hub begin a moment later, and OnDestroy
 * drops the subscriptions and ends the hub. The handlers check the shared references first and
 * then pass the message on to the seats, the hand and the turn clock; helpers such as FinishGame,
 * NewRound and StartClock rely on that check. The counter turn ties played cards to their round: a
 * play is laid down under the current number, and NewRound raises it and gives the old number to
 * the hand script after a delay.
 */
#include "games/tienlen_sam/views/TLDLGameplayPlaymate.h"

#include <algorithm>

#include "core/app/GameUtil.h"
#include "core/pools/PoolManager.h"
#include "core/sound/OrvaneSound.h"
#include "engine/Engine.h"
#include "foundation/logging/Logger.h"
#include "games/tienlen_sam/logic/APITldlGame.h"
#include "games/tienlen_sam/logic/TLDLGameObserver.h"
#include "games/tienlen_sam/views/TLCardOnHand.h"
#include "table/dialogs/CountdownDialogs.h"
#include "table/hand/CardOnHands.h"
#include "table/hand/CardSelect.h"
#include "table/hand/TableWidgets.h"
#include "table/logic/SeatRotation.h"
#include "table/logic/TableServices.h"
#include "table/view/GameplayView.h"
#include "table/view/PlayerView.h"
#include "table/view/TableSeats.h"

namespace Orvane::TLDL {

namespace {

using API::APITldlGame;
using Table::CardSelect;
using Table::location;
using Table::PlayerView;

// The order gives the index in pointPlayer: 0 is the bottom seat, 1 right, 2 top and 3 left.
constexpr location kAnchors[4] = {location::bottom, location::right, location::top, location::left};

// Accepts null, and also gives null for a node without a PlayerView, so one test at the caller
// covers both.
PlayerView* ViewOfNode(Engine::Node* node) { return node != nullptr ? node->GetComponent<PlayerView>() : nullptr; }

}  // namespace

// --- places ------------------------------------------------------------------------------------

const char* TLDLRank::ConvertNameSprite(int place) {
  // The empty entry at index 0 lets a place index the table directly: 1 gives "nhat", 7 gives
  // "cong".
  static constexpr const char* kNames[] = {"", "nhat", "nhi", "ba", "bet", "toi_trang", "thua", "cong"};
  // The range test comes before the lookup, so 0, 8 or a negative place gives "" and never reads
  // outside the table.
  return place >= 1 && place <= 7 ? kNames[place] : "";
}

const Engine::Sprite* TLDLRank::GetSpriteRankGameTLDL(int place) {
  const char* name = ConvertNameSprite(place);
  Engine::Engine* engine = Engine::Engine::Current();
  // ConvertNameSprite returns a string for any place, never null, so its first character is enough
  // to spot a place without a picture.
  if (*name == '\0' || engine == nullptr) return nullptr;
  return engine->Atlases().GetSprite("badges", name);
}

// --- life ----------------------------------------------------------------------------------------

void TLDLGameplayPlaymate::Awake() {
  gpView = GetNode().GetComponentInParent<Table::GameplayView>();
  if (!gpView) {
    if (Engine::Node* root = GetNode().Parent()) {
      // The view need not be an ancestor; if it is not, it is looked up by its node name from the
      // parent.
      if (Engine::Node* viewer = root->Find(Table::GameplayView::kNodeName)) gpView = viewer->GetComponent<Table::GameplayView>();
    }
  }
  // The hand script hangs on the table's own hand object, so each link is tested before the next
  // is followed.
  if (gpView && gpView->cardOnHand && gpView->cardOnHand->ScriptHandGame)
    myCardOnHand = gpView->cardOnHand->ScriptHandGame->GetComponent<TLCardOnHand>();
  // Without both references nothing is subscribed, so no hub event reaches the handlers.
  if (!gpView || !myCardOnHand) {
    Logger::LogError("The Tien Len table found no table view or hand");
    return;
  }
  if (myCardOnHand->canvasContains) gpView->canvasMCommand = myCardOnHand->canvasContains->canvasMCommand;
  SubscribeHub();
  GetPointPlayer();
}

// Runs from Awake, before Start schedules StartHub, so the handlers are in place when the hub
// begins. A game that overrides this must store its subscriptions in subscriptions_ too, because
// OnDestroy clears that list.
void TLDLGameplayPlaymate::SubscribeHub() {
  auto& hub = TLDLGameObserver::Instance();
  subscriptions_.emplace_back(hub.onReStartGame.Add(this, [this](const auto& e) { Instance_onRestartGame(e); }));
  subscriptions_.emplace_back(hub.onRoomStateGame.Add(this, [this](const auto& e) { Instance_onRoomState(e); }));
  subscriptions_.emplace_back(hub.onDealCardGame.Add(this, [this](const auto& e) { Instance_onDealCard(e); }));
  subscriptions_.emplace_back(hub.onCountDown.Add(this, [this](const auto& e) { Instance_CountDown(e); }));
  subscriptions_.emplace_back(hub.onThrowCardGame.Add(this, [this](const auto& e) { Instance_onThrowCard(e); }));
  subscriptions_.emplace_back(hub.onGaveupGame.Add(this, [this](const auto& e) { Instance_onGaveupGame(e); }));
  subscriptions_.emplace_back(hub.onStartGame.Add(this, [this](const auto& e) { Instance_onStartGame(e); }));
  subscriptions_.emplace_back(hub.onThrowRefused.Add(this, [this](const auto& e) { Instance_onThrowRefused(e); }));
}

void TLDLGameplayPlaymate::StartHub() { TLDLGameObserver::Instance().StartGame(); }
void TLDLGameplayPlaymate::EndHub() { TLDLGameObserver::Instance().EndGame(); }
// Used for the seat layout and the sorted player list. The restart, room state and countdown
// handlers ask APITldlGame directly, so overriding this does not change them.
Shedding::SheddingSeats* TLDLGameplayPlaymate::Seats() const { return APITldlGame::GetTldlGameplay(); }
// FinishGame gets its pictures here, while the throw and room state handlers call TLDLRank
// themselves; an override therefore changes the final result only.
const Engine::Sprite* TLDLGameplayPlaymate::RankSprite(int rank) const { return TLDLRank::GetSpriteRankGameTLDL(rank); }

void TLDLGameplayPlaymate::Start() {
  // The delayed call holds a reference it can test instead of a bare this, since the component may
  // be gone when the delay ends.
  Engine::Ref<TLDLGameplayPlaymate> self(this);
  startListening_ = Engine::Schedule::After(this, kStartListeningDelay, [self] {
    if (self) self->StartHub();
  });
}

void TLDLGameplayPlaymate::OnDestroy() {
  // The handlers capture a bare this, so they are dropped before the hub is told to end.
  subscriptions_.clear();
  EndHub();
}

// The flag lives here and in the hand script. Changing it through this method keeps the two equal.
void TLDLGameplayPlaymate::SetMainGave(bool value) {
  mainGave_ = value;
  if (myCardOnHand) myCardOnHand->mainGave = value;
}

// Needs gpView to be set, which it does not check; Awake calls it only after finding the view.
void TLDLGameplayPlaymate::GetPointPlayer() {
  const Engine::Node* layer = myCardOnHand && myCardOnHand->canvasContains ? myCardOnHand->canvasContains->canvasPlayer.Get() : nullptr;
  for (int i = 0; i < 4; ++i) {
    pointPlayer[static_cast<std::size_t>(i)].lc = kAnchors[i];
    pointPlayer[static_cast<std::size_t>(i)].point = gpView->GetPositionPlayer(kAnchors[i], layer);
  }
}

// Gives null when there is no table view or no seat for the position, so callers have to test the
// result.
PlayerView* TLDLGameplayPlaymate::SeatOf(int position) const {
  if (!gpView) return nullptr;
  Table::GroupUser* seat = gpView->GetPlayerInGameWithPosition(position);
  return seat != nullptr ? Table::GameplayView::ViewOf(*seat) : nullptr;
}

// --- seats -------------------------------------------------------------------------------------------

Engine::Node* TLDLGameplayPlaymate::SetPositionAvatarPlayer(std::shared_ptr<Core::Model::DataPlayerController> player) {
  if (!myCardOnHand || !myCardOnHand->canvasContains) return nullptr;
  return Table::TableSeats::MakeSeat(std::move(player), *myCardOnHand->canvasContains);
}

Datagram::PlayerList TLDLGameplayPlaymate::GetListUserAfterSorted() const {
  Shedding::SheddingSeats* game = Seats();
  if (game == nullptr) return {};
  const int mine = game->GetIndexMainPlayer();
  return Table::AfterMySeatThenBefore(game->listPlayerInGame(), mine);
}

void TLDLGameplayPlaymate::Instance_PlayerInPlayMode() {
  Shedding::SheddingSeats* game = Seats();
  if (game == nullptr || !gpView || !myCardOnHand || !myCardOnHand->canvasContains) return;
  Table::TableSeats::PlayMode(*gpView, *myCardOnHand->canvasContains, game->MainPlayer(), GetListUserAfterSorted());
}

// Unlike play mode, this passes the players in the game's own order, along with whether the main
// player is still pending.
void TLDLGameplayPlaymate::Instance_PlayerInViewMode() {
  Shedding::SheddingSeats* game = Seats();
  if (game == nullptr || !gpView || !myCardOnHand || !myCardOnHand->canvasContains) return;
  Table::TableSeats::ViewMode(*gpView, *myCardOnHand->canvasContains, game->MainPlayer(), game->IsMainPlayerInPending(),
                              game->listPlayerInGame());
}

// --- events ---------------------------------------------------------------------------------------------

void TLDLGameplayPlaymate::Instance_onRestartGame(const Datagram::ResponseRestartGameTLMN&) {
  if (!gpView || !myCardOnHand) return;
  // The previous game is cleared before the seats are laid out again. The counter turn is left as
  // it is, so round numbers run on from one game to the next.
  gpView->onCircleFinshView(false, {});
  gpView->ResetRoom();
  SetMainGave(false);
  myCardOnHand->ResetRoom();
  TLDLGameplay* game = APITldlGame::GetTldlGameplay();
  if (game != nullptr && game->IsMainPlayerInGame()) {
    Instance_PlayerInPlayMode();
  } else {
    Instance_PlayerInViewMode();
  }
}

void TLDLGameplayPlaymate::Instance_onStartGame(const Core::Model::ResponseStartGame&) {
  if (!myCardOnHand) return;
  // The buttons come back in the callback of the deal, once the own cards have been dealt.
  myCardOnHand->HideAllButton();
  myCardOnHand->HideALLArrowButton();
}

void TLDLGameplayPlaymate::Instance_onDealCard(const Datagram::ResponseDealCardGameTLMN& data) {
  if (!gpView || !myCardOnHand) return;
  gpView->cancelDialogNewGame.Reset();
  Service::DialogNewGame::DestroyUI();
  Core::OrvaneSound::Play(Core::SoundType::DealComminity, 1);
  // A message without own cards skips the own hand only; the rest of the handler still runs.
  if (!data.cards.empty()) {
    myCardOnHand->BlockRayCastAllCard(true);
    CardRefs cards = MakeOwnCards(data.cards);
    // Taken as a plain bool because the callback may run after this handler has returned, when
    // data can no longer be relied on.
    const bool ended = !data.finished.empty();
    Engine::Ref<TLCardOnHand> hand = myCardOnHand;
    myCardOnHand->DealCardMain(std::move(cards), [hand, ended] {
      if (hand && !ended) hand->ShowAllButton();
    });
  }
  // A deal that already carries results goes straight to the result, so the other seats get no
  // dealt cards. The own cards were made above, which FinishGame relies on because it makes none
  // for the main player.
  if (!data.finished.empty()) return FinishGame(data.finished);
  std::vector<Table::GroupUser> others = gpView->GetPlayerNotMain();
  const Engine::Node* layer = myCardOnHand->canvasContains->canvasPlayer.Get();
  for (std::size_t i = 0; i < others.size(); ++i) {
    PlayerView* view = Table::GameplayView::ViewOf(others[i]);
    if (view == nullptr) continue;
    const Engine::Vector2 at = gpView->GetPositionPlayer(others[i].location, layer);
    Engine::Ref<PlayerView> seat(view);
    gpView->cardOnHand->DealCardNotMain({at.x, at.y, 0}, static_cast<int>(i), TLDLGameplay::kHandCards, [seat] {
      // The argument counts the cards that have left the hand, so a freshly dealt hand gets 0.
      if (seat) seat->UpdateNumberCard(0);
    });
    view->ShowBackCard(true, others[i].location == location::right);
  }
}

// Takes the nodes from the card pool. Cards for which no node can be had are left out, so the
// result can be shorter than the list and must not be matched to it by index.
TLDLGameplayPlaymate::CardRefs TLDLGameplayPlaymate::MakeOwnCards(const CardList& list) {
  CardRefs cards;
  auto* pool = Pool::PoolManager::Instance();
  const auto* canvas = myCardOnHand->canvasContains.Get();
  for (const auto* card : list) {
    Engine::Node* node = pool != nullptr ? pool->GetObjectFromPool(CardSelect::kPool, true) : nullptr;
    if (node == nullptr || canvas == nullptr) continue;
    node->SetParent(canvas->canvasCardMain.Get(), false);
    node->SetName(card->getCardstring());
    // A pooled node can still carry the transform of its last use, so position, rotation and scale
    // are all set again.
    node->SetLocalPosition({0, 0, 0});
    node->SetLocalRotation(0);
    node->SetLocalScale(Util::GetScale(3));
    auto* select = node->GetComponent<CardSelect>();
    select->SetDataCard(card, canvas->GetSprite("back_card"), canvas->GetSprite(card->getCardstring().c_str()));
    cards.emplace_back(select);
  }
  return cards;
}

// Stops the running clock before looking up the new seat, so a position the table does not show
// leaves no clock running. Needs gpView to be set. A new turn passes 0 as remaining, a room state
// passes the seconds it was sent.
void TLDLGameplayPlaymate::StartClock(int position, double remaining) {
  if (gpView->oldCountDownPlayer)
    if (PlayerView* old = ViewOfNode(gpView->oldCountDownPlayer.Get())) old->StopTimer();
  gpView->oldCountDownPlayer = nullptr;
  countdown.Stop();
  PlayerView* seat = SeatOf(position);
  if (seat == nullptr) return;
  gpView->oldCountDownPlayer = &seat->GetNode();
  // The length of a turn comes from the table's services; the message supplies only the position
  // and, for a room state, the remaining seconds.
  const int turnSeconds = Table::TableServices::Current().TurnSeconds();
  seat->StartTimer(static_cast<float>(turnSeconds), static_cast<float>(remaining));
  countdown.Start(position, turnSeconds, remaining, GetEngine().Time().time);
}

void TLDLGameplayPlaymate::Instance_CountDown(const Datagram::ResponseCountDownGameTLMN& data) {
  if (!gpView || !myCardOnHand) return;
  TLDLGameplay* game = APITldlGame::GetTldlGameplay();
  const bool mine = gpView->isMainPlayerInGame(data.nextPosition);
  if (mine && game != nullptr) myCardOnHand->IsSuggest(game->Challenge());
  StartClock(data.nextPosition, 0);
  if (mine && game != nullptr) {
    // Whoever opens a round has no play to answer, so passing is offered only when the round is
    // already under way.
    if (game->isNewRound) {
      myCardOnHand->DeactiveButtonGaveUpColor();
    } else {
      myCardOnHand->ActiveButtonGaveUp();
    }
    myCardOnHand->CheckCardSelect(game->Challenge());
  }
}


// Makes cards for plays, leftover hands and the rebuild of a running game, all at one point on the
// back card layer; the caller has the hand script move them on. As in MakeOwnCards, cards without
// a node are left out.
TLDLGameplayPlaymate::CardRefs TLDLGameplayPlaymate::InstantiateCard(const CardList& cards, float x, float y) {
  CardRefs out;
  auto* pool = Pool::PoolManager::Instance();
  const auto* canvas = myCardOnHand->canvasContains.Get();
  for (const auto* card : cards) {
    Engine::Node* node = pool != nullptr ? pool->GetObjectFromPool(CardSelect::kPool, true) : nullptr;
    if (node == nullptr || canvas == nullptr) continue;
    node->SetParent(canvas->canvasBackCard.Get(), false);
    node->SetName(card->getCardstring());
    node->SetLocalScale(Util::GetScale(5));
    node->SetLocalPosition({x, y, 0});
    auto* select = node->GetComponent<CardSelect>();
    select->SetDataCard(card, canvas->GetSprite("back_card"), canvas->GetSprite(card->getCardstring().c_str()));
    out.emplace_back(select);
  }
  return out;
}

void TLDLGameplayPlaymate::Instance_onThrowCard(const Datagram::ResponseThrowCardGameTLMN& data) {
  if (!gpView || !myCardOnHand) return;
  if (!data.cards.empty()) {
    Core::OrvaneSound::Play(Core::SoundType::throwcard, 1);
    // The main player's cards already exist in the hand, so the hand script throws those; for
    // another seat new cards are made at that seat's place.
    if (gpView->isMainPlayerInGame(data.throwPosition)) {
      myCardOnHand->HideALLArrowButton();
      myCardOnHand->DeactiveAllButton();
      myCardOnHand->StartThrowCard(data.cards, turn, nullptr);
    } else if (Table::GroupUser* seat = gpView->GetPlayerInGameWithPosition(data.throwPosition)) {
      const Engine::Vector2 at =
          gpView->GetPositionPlayer(seat->location, myCardOnHand->canvasContains->canvasPlayer.Get());
      myCardOnHand->ThrowCard(InstantiateCard(data.cards, at.x, at.y), turn, nullptr);
      if (PlayerView* view = Table::GameplayView::ViewOf(*seat)) view->UpdateNumberCard(static_cast<int>(data.cards.size()));
    } else {
      Logger::LogWarning("Tien Len play from seat {0}, which the table does not show", {data.throwPosition});
    }
  }
  // Has to follow the throw: the cards above were laid down under the old turn, which NewRound
  // raises.
  if (data.newRound) NewRound();
  if (!data.finishedHand.empty()) {
    Core::OrvaneSound::Play(Core::SoundType::endGame, 1);
    for (const auto& out : data.finishedHand) {
      PlayerView* seat = SeatOf(out->position);
      if (seat == nullptr) continue;
      // Rank 0 passes this test but has no picture, so the seat stays unchanged.
      if (out->rank >= 0) {
        if (const Engine::Sprite* sprite = TLDLRank::GetSpriteRankGameTLDL(out->rank)) {
          seat->ShowRank(true, sprite);
          // Rank 7, "cong", keeps its card backs on show; the other ranks with a picture lose
          // them.
          if (out->rank != 7) seat->ShowBackCard(false, false);
        }
      }
      if (gpView->isMainPlayerInGame(out->position)) myCardOnHand->HideAllButton();
    }
  }
  if (!data.finished.empty()) FinishGame(data.finished);
  // Comes last because NewRound may just have cleared mainGave_, and the check should see the
  // current value.
  myCardOnHand->CheckFourStraightInHand(mainGave_);
}

void TLDLGameplayPlaymate::Instance_onGaveupGame(const Datagram::ResponseGaveupGameTLMN& data) {
  if (!gpView || !myCardOnHand) return;
  // A negative position means there is no pass to show, yet the message can still open a new
  // round.
  if (data.giveUpPosition >= 0) {
    if (PlayerView* seat = SeatOf(data.giveUpPosition)) seat->ShowActionPlayer(true, "bo_luot");
    if (gpView->isMainPlayerInGame(data.giveUpPosition)) {
      myCardOnHand->HideALLArrowButton();
      myCardOnHand->DeactiveAllButton();
      myCardOnHand->Unselect();
      SetMainGave(true);
    }
  }
  // Must come after SetMainGave(true): if this pass also ends the round, NewRound clears the flag
  // again and the player is back in play.
  if (data.newRound) NewRound();
}

void TLDLGameplayPlaymate::Instance_onThrowRefused(const Datagram::ResponseThrowRefusedTLMN&) {
  if (myCardOnHand) myCardOnHand->ThrowRefused();
}

// Needs gpView and myCardOnHand to be set, as both callers check.
void TLDLGameplayPlaymate::NewRound() {
  SetMainGave(false);
  // The number is kept for the delayed call, because turn has moved on by then. If turn is 4, new
  // plays go under 5 at once, and half a second later the hand script is told that round 4 is
  // over.
  const int oldRound = turn;
  ++turn;
  // An empty challenge, since a new round starts with no play to beat.
  myCardOnHand->CheckCardSelect({});
  Engine::Ref<TLDLGameplayPlaymate> self(this);
  newRoundTimer_ = Engine::Schedule::After(this, kNewRoundDelay, [self, oldRound] {
    if (!self || !self->myCardOnHand) return;
    self->myCardOnHand->NewRound(oldRound);
    self->gpView->onHideAllGaveUpView();
  });
  if (ChopsByFourPairs()) myCardOnHand->UnSelectFourStraightCouple();
}

// Reached from a deal or a throw that carries results. Needs gpView, myCardOnHand and its
// canvasContains to be set.
void TLDLGameplayPlaymate::FinishGame(const Datagram::PlayerList& finished) {
  Core::OrvaneSound::Play(Core::SoundType::endGame, 1);
  gpView->onCircleFinshView(true, {});
  myCardOnHand->HideAllButton();
  myCardOnHand->BlockRaycastCard(false);
  const Engine::Node* layer = myCardOnHand->canvasContains->canvasPlayer.Get();
  for (const auto& hand : finished) {
    Table::GroupUser* group = gpView->GetPlayerInGameWithPosition(hand->position);
    PlayerView* seat = group != nullptr ? Table::GameplayView::ViewOf(*group) : nullptr;
    if (seat == nullptr) continue;
    if (const Engine::Sprite* sprite = RankSprite(hand->rank)) seat->ShowRank(true, sprite);
    // Called before the main player is skipped below, so an override sees the own final hand as
    // well.
    OnFinalHand(*hand, *group, *seat);
    // The main player's cards already lie in the own hand; only the others' leftovers have to be
    // made.
    if (gpView->isMainPlayerInGame(hand->position)) continue;
    const CardList cards = hand->cardsList.value_or(CardList{});
    CardRefs made = InstantiateCard(cards, 0, 0);
    for (auto& c : made)
      if (c) c->UpdateUI(myCardOnHand->canvasContains->GetSprite("back_card"),
                         myCardOnHand->canvasContains->GetSprite(c->card->getCardstring().c_str()));
    // Leftover cards are shown in two groups, the second taking the odd one: 7 cards give 3 and 4,
    // a single card gives 0 and 1.
    const std::size_t half = made.size() / 2;
    CardRefs first(made.begin(), made.begin() + static_cast<std::ptrdiff_t>(half));
    CardRefs rest(made.begin() + static_cast<std::ptrdiff_t>(half), made.end());
    const Engine::Vector2 p1 = gpView->GetPositionCardRemaning1(group->location, layer);
    const Engine::Vector2 p2 = gpView->GetPositionCardRemaning2(group->location, layer);
    myCardOnHand->ShowCardRemaning(std::move(first), p1.x, p1.y, group->location);
    myCardOnHand->ShowCardRemaning(std::move(rest), p2.x, p2.y, group->location);
    seat->ShowBackCard(false, false);
    seat->ShowActionPlayer(false, "");
  }
  StopClock();
}

// Leaves oldCountDownPlayer set; the next StartClock stops that seat's timer once more and then
// clears it.
void TLDLGameplayPlaymate::StopClock() {
  if (gpView->oldCountDownPlayer)
    if (PlayerView* old = ViewOfNode(gpView->oldCountDownPlayer.Get())) old->StopTimer();
  countdown.Stop();
}

void TLDLGameplayPlaymate::Instance_onRoomState(const Datagram::ResponseRoomStateGameTLMN& data) {
  if (!gpView || !myCardOnHand) return;
  TLDLGameplay* game = APITldlGame::GetTldlGameplay();
  // The seats are laid out first, because everything below finds its seat by position.
  if (game != nullptr && game->IsMainPlayerInGame()) {
    Instance_PlayerInPlayMode();
  } else {
    Instance_PlayerInViewMode();
  }
  for (const auto& hand : data.hands) {
    Table::GroupUser* group = gpView->GetPlayerInGameWithPosition(hand.getPosition());
    PlayerView* seat = group != nullptr ? Table::GameplayView::ViewOf(*group) : nullptr;
    if (seat == nullptr) continue;
    if (!gpView->isMainPlayerInGame(hand.getPosition())) {
      seat->ShowBackCard(true, group->location == location::right);
      // Turns the cards still held into cards already gone: a full hand gives 0, a hand three
      // short gives 3.
      seat->UpdateNumberCard(TLDLGameplay::kHandCards - hand.getOnHandCardsNum());
    }
    if (hand.getGiveup()) seat->ShowActionPlayer(true, "bo_luot");
    // A seat that already has a place loses the card backs switched on just above.
    if (const Engine::Sprite* sprite = TLDLRank::GetSpriteRankGameTLDL(hand.getRank())) {
      seat->ShowRank(true, sprite);
      seat->ShowBackCard(false, false);
    }
  }
  if (!data.cardOnHand.empty()) {
    Engine::Ref<TLCardOnHand> hand = myCardOnHand;
    myCardOnHand->RS_DecalCard(InstantiateCard(data.cardOnHand, 0, 0), [hand] {
      if (hand) hand->ShowAllButton();
    });
  }
  if (data.countDownInfo) {
    StartClock(data.countDownInfo->position, data.countDownInfo->remainSeconds);
    // Passing makes sense only when there is a play on the table to answer.
    if (gpView->isMainPlayerInGame(data.countDownInfo->position) && !data.lastThrownCards.empty())
      myCardOnHand->ActiveButtonGaveUp();
  }
  if (!data.lastThrownCards.empty()) {
    // The starting point of the flight when the thrower is not given or has no seat on the table.
    Engine::Vector2 from{-640, -400};
    if (data.positionThrowCard >= 0)
      if (Table::GroupUser* seat = gpView->GetPlayerInGameWithPosition(data.positionThrowCard))
        from = gpView->GetPositionPlayer(seat->location, myCardOnHand->canvasContains->canvasPlayer.Get());
    myCardOnHand->ThrowCard(InstantiateCard(data.lastThrownCards, from.x, from.y), turn, nullptr);
  }
}

}  // namespace Orvane::TLDL
