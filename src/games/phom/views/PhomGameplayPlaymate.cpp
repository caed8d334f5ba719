// The Phom table controller.
//
//   set-up ........... hub subscriptions, listening, pause
//   seats ............ the seats, the per-seat table, the stock pile, the clock
//   cards ............ the card objects of the piles, taken cards and melds
//   events ........... restart, room state, deal, turns, the plays
//   result ........... the final hands
#include "games/phom/views/PhomGameplayPlaymate.h"

#include <algorithm>

#include "core/app/GameUtil.h"
#include "core/dialogs/DialogService.h"
#include "core/dialogs/StandardDialogs.h"
#include "core/pools/PoolManager.h"
#include "core/sound/OrvaneSound.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/controls/Image.h"
#include "engine/controls/Text.h"
#include "foundation/logging/Logger.h"
#include "games/phom/logic/APIPhomGame.h"
#include "games/phom/logic/PhomGameObserver.h"
#include "games/phom/views/PhomCardOnHand.h"
#include "games/phom/views/PhomTableLayout.h"
#include "table/dialogs/CountdownDialogs.h"
#include "table/hand/CardOnHands.h"
#include "table/hand/CardSelect.h"
#include "table/hand/TableWidgets.h"
#include "table/view/GameplayView.h"
#include "table/view/PlayerView.h"
#include "table/logic/SeatRotation.h"
#include "table/view/TableSeats.h"

namespace Orvane::Phom {

namespace {

using API::APIPhomGame;
using Models::PhomTurnType;
using Table::CardSelect;
using Table::location;

// Scale presets of the table's cards: discards and taken cards, melds.
constexpr int kPileScale = 3;
// Preset for cards in melds, passed to Util::GetScale like the one above.
constexpr int kMeldScale = 6;
// Up to three discards keep their own colours; the fourth greys the whole pile, not just itself.
constexpr std::size_t kPileWhiteCards = 3;
constexpr Engine::Color kPileGrey = Engine::Color::FromBytes(150, 150, 150, 255);

// Guards each index into seats and objects_. It also turns away -1, which OnFinishGame passes to
// StartClock for "no seat".
bool OnTable(std::int32_t seat) { return seat >= 0 && seat < PhomGameplayPlaymate::kSeats; }

// Searches from the end, so the latest of several equal entries goes. The base of a reverse
// iterator lies one past its element: in [A, B, A] the match is index 2, it.base() is 3, and
// std::next(it).base() is 2, the element to erase. An absent card changes nothing.
void EraseCard(Core::Model::CardList& cards, const Core::Model::Card* card) {
  auto it = std::find(cards.rbegin(), cards.rend(), card);
  if (it != cards.rend()) cards.erase(std::next(it).base());
}

}  // namespace

// --- set-up -----------------------------------------------------------------------------

void PhomGameplayPlaymate::Awake() {
  // Looks for the table view among the parents first, then by name below the parent node. The hand
  // is reached through that view, so without it both stay empty and the handlers skip their
  // display work.
  gpView = GetNode().GetComponentInParent<Table::GameplayView>();
  if (!gpView) {
    if (Engine::Node* root = GetNode().Parent())
      if (Engine::Node* viewer = root->Find(Table::GameplayView::kNodeName))
        gpView = viewer->GetComponent<Table::GameplayView>();
  }
  if (gpView && gpView->cardOnHand && gpView->cardOnHand->ScriptHandGame)
    myCardOnHand = gpView->cardOnHand->ScriptHandGame->GetComponent<PhomCardOnHand>();
  if (!gpView || !myCardOnHand) Logger::LogError("The Phom table found no table view or hand");
  if (gpView && myCardOnHand && myCardOnHand->canvasContains) gpView->canvasMCommand = myCardOnHand->canvasContains->canvasMCommand;
  // All handlers are added here, while Start tells the hub to begin only after a delay, so they
  // are in place before the game's events flow. The handles in subscriptions_ keep them removable
  // as a group.
  auto& hub = PhomGameObserver::Instance();
  subscriptions_.emplace_back(hub.onReStart.Add(this, [this](const auto& e) { Instance_onRestartGame(e); }));
  subscriptions_.emplace_back(hub.onRoomState.Add(this, [this](const auto& e) { Instance_onRoomState(e); }));
  subscriptions_.emplace_back(hub.onDealCard.Add(this, [this](const auto& e) { Instance_onDealCard(e); }));
  subscriptions_.emplace_back(hub.onCountDown.Add(this, [this](const auto& e) { Instance_CountDown(e); }));
  subscriptions_.emplace_back(hub.onPickCard.Add(this, [this](const auto& e) { Instance_PickCard(e); }));
  subscriptions_.emplace_back(hub.onThrowCard.Add(this, [this](const auto& e) { Instance_ThrowCard(e); }));
  subscriptions_.emplace_back(hub.onTakeCard.Add(this, [this](const auto& e) { Instance_TakeCard(e); }));
  subscriptions_.emplace_back(hub.onRevealCard.Add(this, [this](const auto& e) { Instance_RevealCard(e); }));
  subscriptions_.emplace_back(hub.onSendCard.Add(this, [this](const auto& e) { Instance_SendCard(e); }));
  subscriptions_.emplace_back(hub.onFinish.Add(this, [this](const auto& e) { Instance_Finish(e); }));
  subscriptions_.emplace_back(hub.onSendCardTurn.Add(this, [this](const auto& e) { Instance_SendCardTurn(e); }));
  subscriptions_.emplace_back(hub.onRevealTurn.Add(this, [this](const auto&) {
    // The event reaches every client at the table; only the player whose turn it is gets cards
    // lifted.
    PhomGameplay* game = APIPhomGame::GetPhomGameplay();
    if (myCardOnHand && game != nullptr && game->IsMainTurn()) myCardOnHand->RevealTurn();
  }));
}

void PhomGameplayPlaymate::Start() {
  // The handle of the pending start is kept as a member, together with the other state of the
  // table.
  startListening_ = Engine::Schedule::After(this, kStartListeningDelay, [] { PhomGameObserver::Instance().StartGame(); });
}

void PhomGameplayPlaymate::OnDestroy() {
  // Subscriptions go first, so no event can draw new cards while the old ones return to the pool.
  // The hub ends its game last.
  subscriptions_.clear();
  for (auto& objects : objects_) ReturnObjects(objects);
  PhomGameObserver::Instance().EndGame();
}

// Sets up the catch-up on leaving and announces it on return. pauseGame stays true after the
// return and falls only in the callback; until then the event handlers update the table but skip
// SetupButtonHand.
void PhomGameplayPlaymate::OnApplicationPause(bool paused) {
  auto& hub = PhomGameObserver::Instance();
  if (paused) {
    // The events that arrive meanwhile replay one every 50 ms after the
    // return; the hand takes no input until the backlog is worked off.
    hub.delayTime = kResyncDelayMs;
    // The hub is a singleton and can outlive this table, so the callback tests the reference
    // before touching it.
    Engine::Ref<PhomGameplayPlaymate> self(this);
    hub.callBackPauseGame = [self] {
      if (!self) return;
      self->pauseGame = false;
      // The handlers left the buttons alone during the backlog, so they are set up once here from
      // the state now reached.
      if (self->myCardOnHand) self->myCardOnHand->SetupButtonHand();
      self->Notice(kResyncDone);
    };
    pauseGame = true;
    if (myCardOnHand) myCardOnHand->HideAllButton();
    return;
  }
  if (pauseGame) Notice(kResyncStart);
}

void PhomGameplayPlaymate::Notice(const std::string& text) {
  // Each text is also kept in `notices`, besides being shown in a dialog.
  notices.push_back(text);
  Service::DialogService::Show(std::make_shared<Service::DialogMessage>("", text));
}

// --- seats ------------------------------------------------------------------------------

PhomGameplayPlaymate::SeatTable* PhomGameplayPlaymate::SeatAt(std::int32_t position) {
  // For event handlers that change a seat: a position outside the table gives a warning and null,
  // and the caller skips that part but goes on with the rest. Seat is the silent, read-only
  // counterpart.
  if (!OnTable(position)) {
    Logger::LogWarning("Phom table: no seat {0}; its part of the event is skipped", {position});
    return nullptr;
  }
  return &seats[static_cast<std::size_t>(position)];
}

const PhomGameplayPlaymate::SeatTable* PhomGameplayPlaymate::Seat(std::int32_t position) const {
  return OnTable(position) ? &seats[static_cast<std::size_t>(position)] : nullptr;
}

// False for every seat when the user is watching or waiting, even if a main player exists, so no
// hand is updated for them.
bool PhomGameplayPlaymate::IsOwnSeat(std::int32_t position) const {
  PhomGameplay* game = APIPhomGame::GetPhomGameplay();
  if (game == nullptr) return false;
  auto main = game->MainPlayer();
  return main && game->IsMainPlayerInGame() && main->position == position;
}

// The pile's single card is made on first use and then just shown or hidden. When it cannot be
// made yet, stockShown still records the wish, and the next call tries again.
void PhomGameplayPlaymate::ShowBackCard(bool willShow) {
  stockShown = willShow;
  if (!stock_ && myCardOnHand && myCardOnHand->canvasContains && myCardOnHand->canvasContains->canvasBackCard) {
    if (auto* pool = Pool::PoolManager::Instance()) {
      if (Engine::Node* node = pool->GetObjectFromPool(Table::CardSelect::kPool, true)) {
        node->SetParent(myCardOnHand->canvasContains->canvasBackCard.Get(), false);
        node->SetName("Stock");
        node->SetLocalScale(Util::GetScale(4));
        node->SetLocalPosition({0, 0, 0});
        if (auto* select = node->GetComponent<Table::CardSelect>()) {
          const auto* back = myCardOnHand->canvasContains->GetSprite("back_card");
          // The back goes on both sides, so no face can appear whichever side is drawn.
          select->UpdateUI(back, back);
          select->BlockRayCast(false);
        }
        stock_ = node;
      }
    }
  }
  if (stock_) stock_->SetActive(willShow);
}

// Empties the seat data, the card objects and the hand together, so none shows the previous game.
// Results, stock pile and clock are left to the callers, which treat them differently.
void PhomGameplayPlaymate::ResetTable() {
  for (auto& seat : seats) seat = SeatTable{};
  for (auto& objects : objects_) ReturnObjects(objects);
  // The marked discard was among the objects just returned, so the reference to it must go too.
  takeable_.Reset();
  isFirstThrow = false;
  if (myCardOnHand) {
    myCardOnHand->Clear();
    myCardOnHand->HideAllButton();
  }
}

// Binds players to places on the screen. A player in the game gets the play layout, with the list
// ordered from the own index; anyone else gets the viewing layout with the list as it stands. It
// must run before anything that asks for the location of a position.
void PhomGameplayPlaymate::RebuildSeats() {
  PhomGameplay* game = APIPhomGame::GetPhomGameplay();
  if (game == nullptr || !gpView || !myCardOnHand || !myCardOnHand->canvasContains) return;
  const Table::CanvasGameCard& canvas = *myCardOnHand->canvasContains;
  if (game->IsMainPlayerInGame()) {
    Table::TableSeats::PlayMode(*gpView, canvas, game->MainPlayer(),
                                Table::AfterMySeatThenBefore(game->listPlayerInGame(), game->GetIndexMainPlayer()));
  } else {
    Table::TableSeats::ViewMode(*gpView, canvas, game->MainPlayer(), game->IsMainPlayerInPending(), game->listPlayerInGame());
  }
}

// A position is the seat number of the game, a location its place on this screen. The two are tied
// by RebuildSeats, so the same position can lie elsewhere for another player.
location PhomGameplayPlaymate::LocationOf(std::int32_t position) const {
  if (!gpView || !OnTable(position)) return location::none;
  Table::GroupUser* seat = gpView->GetPlayerInGameWithPosition(position);
  return seat != nullptr ? seat->location : location::none;
}

// Stops the previous seat's timer before anything else, so one seat at most shows a running clock.
// A position off the table therefore serves to stop everything. For a turn of 20 seconds joined
// with 8 left, both numbers are passed on, so the timer can show a turn already partly spent.
void PhomGameplayPlaymate::StartClock(std::int32_t position, double turnSeconds, double remaining) {
  if (gpView && gpView->oldCountDownPlayer)
    if (auto* old = gpView->oldCountDownPlayer->GetComponent<Table::PlayerView>()) old->StopTimer();
  if (gpView) gpView->oldCountDownPlayer = nullptr;
  countdown.Stop();
  if (!OnTable(position)) return;
  // The countdown runs even when no seat view is bound to the position; only the visible timer
  // needs one.
  countdown.Start(position, turnSeconds, remaining, GetEngine().Time().time);
  if (!gpView) return;
  if (Table::GroupUser* seat = gpView->GetPlayerInGameWithPosition(position)) {
    if (Table::PlayerView* view = Table::GameplayView::ViewOf(*seat)) {
      // Remembered so that the next call can find and stop this timer.
      gpView->oldCountDownPlayer = &view->GetNode();
      view->StartTimer(static_cast<float>(turnSeconds), static_cast<float>(remaining));
    }
  }
}

// --- cards ---------------------------------------------------------------------------------

const PhomGameplayPlaymate::SeatObjects* PhomGameplayPlaymate::Objects(std::int32_t position) const {
  return OnTable(position) ? &objects_[static_cast<std::size_t>(position)] : nullptr;
}

Table::CardSelect* PhomGameplayPlaymate::TakeableDiscard() const { return takeable_.Get(); }

// Gives back all card objects of one seat and leaves its lists empty; the seat's card data is not
// touched. The take mark is stopped first, so a pooled card does not come back still marked.
void PhomGameplayPlaymate::ReturnObjects(SeatObjects& objects) {
  auto back = [](CardRefs& list) {
    for (auto& c : list)
      if (c) {
        c->StopCanTakenCard();
        Pool::GameObjectExtension::DestroyAndReturnToPool(&c->GetNode(), CardSelect::kPool);
      }
    list.clear();
  };
  back(objects.discards);
  back(objects.taken);
  for (auto& meld : objects.melds) back(meld);
  objects.melds.clear();
  back(objects.remaining);
}

// The table's counterpart of the hand's MakeCard: same dressing, but with a place and scale given
// by the caller and no link to the hand. Null when anything needed is missing, and callers then
// leave that card out.
CardSelect* PhomGameplayPlaymate::MakeTableCard(const Card* card, Engine::Node* layer, Engine::Vector2 at, int scalePreset) {
  auto* pool = Pool::PoolManager::Instance();
  if (pool == nullptr || layer == nullptr || card == nullptr || !myCardOnHand || !myCardOnHand->canvasContains) return nullptr;
  Engine::Node* node = pool->GetObjectFromPool(CardSelect::kPool, true);
  if (node == nullptr) return nullptr;
  node->SetParent(layer, false);
  node->SetName(card->getCardstring());
  node->SetLocalRotation(0);
  node->SetLocalScale(Util::GetScale(scalePreset));
  node->SetLocalPosition({at.x, at.y, 0});
  auto* select = node->GetComponent<CardSelect>();
  if (select == nullptr) return nullptr;
  const Table::CanvasGameCard& canvas = *myCardOnHand->canvasContains;
  select->SetDataCard(card, canvas.GetSprite("back_card"), canvas.GetSprite(card->getCardstring().c_str()));
  select->UpdateUI(select->spBackCard, select->spCard);
  // Cards on the table must not catch taps meant for what lies around them.
  select->BlockRayCast(false);
  return select;
}

// Throws the seat's objects away and builds them again from `seats`, so callers change the data
// first and then call this. The discards are new objects afterwards, which makes takeable_ stale:
// follow it with RefreshTakeMark while a game is running.
void PhomGameplayPlaymate::RenderSeat(std::int32_t position) {
  if (!OnTable(position) || !gpView || !myCardOnHand || !myCardOnHand->canvasContains) return;
  SeatObjects& objects = objects_[static_cast<std::size_t>(position)];
  // The open cards shown at the end come from the result and not from the seat data, so they could
  // not be rebuilt here. They are set aside while ReturnObjects clears the rest, then put back.
  CardRefs remaining = std::move(objects.remaining);
  objects.remaining.clear();
  ReturnObjects(objects);
  objects.remaining = std::move(remaining);
  const location lc = LocationOf(position);
  // A position no seat shows has nowhere to lay its cards (the model keeps them).
  if (lc == location::none) return;
  const Table::CanvasGameCard& canvas = *myCardOnHand->canvasContains;
  const SeatTable& seat = seats[static_cast<std::size_t>(position)];
  const Engine::Vector2 anchor = gpView->GetPositionPlayer(lc, canvas.canvasPlayer.Get());

  const auto pile = PhomTableLayout::PilePlaces(static_cast<int>(seat.discards.size()), PhomTableLayout::PileAnchor(lc, anchor));
  // A pile past three cards, and every pile once the game is over, is greyed.
  PhomGameplay* game = APIPhomGame::GetPhomGameplay();
  // With 3 discards 3 > 3 is false and the pile stays white; with 4 all of them turn grey.
  const bool grey = seat.discards.size() > kPileWhiteCards || (game != nullptr && !game->GameInPlay());
  for (std::size_t i = 0; i < seat.discards.size(); ++i)
    if (CardSelect* c = MakeTableCard(seat.discards[i], canvas.canvasThrowCard.Get(), pile[i], kPileScale)) {
      if (grey && c->myImage) c->myImage->SetColor(kPileGrey);
      objects.discards.emplace_back(c);
    }

  // Taken cards show beside the seat until they are laid down in a meld.
  if (!IsOwnSeat(position)) {
    // The own seat is left out because its taken cards are in the hand already.
    const Engine::Vector2 point = gpView->GetPositionTakeCard(lc, canvas.canvasTakeCard.Get());
    int k = 0;
    for (const Card* card : seat.taken) {
      // Compares card addresses against every meld of the seat; one match means the card is drawn
      // there and must not appear twice.
      const bool laid = std::any_of(seat.melds.begin(), seat.melds.end(), [&](const Models::RevealInfo& m) {
        return std::find(m.cards.begin(), m.cards.end(), card) != m.cards.end();
      });
      if (laid) continue;
      // k advances only for cards really placed here, so there are no gaps: with two taken cards
      // and the first laid down, the second moves to place 0.
      if (CardSelect* c = MakeTableCard(card, canvas.canvasTakeCard.Get(), PhomTableLayout::TakenPlace(lc, k++, point), kPileScale)) {
        if (c->Take) c->Take->GetNode().SetActive(true);
        objects.taken.emplace_back(c);
      }
    }
  }

  const Engine::Vector2 first = PhomTableLayout::RevealPosition(lc, anchor);
  for (std::size_t m = 0; m < seat.melds.size(); ++m) {
    const CardList& cards = seat.melds[m].cards;
    // Places are worked out for the whole meld at once, then used by card index. A card that
    // cannot be made leaves its place empty and the others do not shift.
    const auto places = PhomTableLayout::MeldPlaces(lc, static_cast<int>(cards.size()),
                                                    PhomTableLayout::MeldAnchor(first, static_cast<int>(m)));
    CardRefs meld;
    for (std::size_t i = 0; i < cards.size(); ++i) {
      CardSelect* c = MakeTableCard(cards[i], canvas.canvasBackCard.Get(), places[i], kMeldScale);
      if (c == nullptr) continue;
      // The seat's taken list is kept after the lay-down, so a taken card still shows its mark
      // inside the meld.
      if (c->Take && std::find(seat.taken.begin(), seat.taken.end(), cards[i]) != seat.taken.end())
        c->Take->GetNode().SetActive(true);
      meld.emplace_back(c);
    }
    // Pushed even if no card could be made, which keeps objects.melds in step with seat.melds by
    // index.
    objects.melds.push_back(std::move(meld));
  }
}

// The mark comes last, since it has to sit on one of the discards just created.
void PhomGameplayPlaymate::RenderAll() {
  for (int p = 0; p < kSeats; ++p) RenderSeat(p);
  RefreshTakeMark();
}

// Clears the old mark and sets it again if it still applies, so it can be called after any event.
// At most one card is marked, and takeable_ is empty whenever the turn, the turn type or the rules
// do not allow a take.
void PhomGameplayPlaymate::RefreshTakeMark() {
  if (takeable_) takeable_->StopCanTakenCard();
  takeable_.Reset();
  PhomGameplay* game = APIPhomGame::GetPhomGameplay();
  if (game == nullptr || !myCardOnHand || !game->GameInPlay() || !game->IsMainTurn() ||
      game->turnType != PhomTurnType::PICK_OR_TAKE_CARD || game->Challenge().empty())
    return;
  // The same question the take button asks, so mark and button agree.
  if (!game->CanTakeCard(myCardOnHand->HandCards(), myCardOnHand->takenCards)) return;
  const Card* discard = game->Challenge().back();
  // The discard may have been moved to another seat's pile, so all piles are searched by card
  // address instead of trusting the seat that threw it.
  for (const auto& objects : objects_)
    for (const auto& c : objects.discards)
      if (c && c->card == discard) {
        // A tap on it sends the take (the card widget's take handler).
        c->StartCanTakenCard();
        takeable_ = c.Get();
        return;
      }
}

void PhomGameplayPlaymate::ShowOwnBackCards() {
  // Acts on the seats of the other players: the list holds every seat but the main one. The second
  // argument tells the view whether it stands on the right.
  if (!gpView) return;
  for (const Table::GroupUser& seat : gpView->GetPlayerNotMain())
    if (Table::PlayerView* view = Table::GameplayView::ViewOf(seat)) view->ShowBackCard(true, seat.location == location::right);
}

// --- events ------------------------------------------------------------------------------

void PhomGameplayPlaymate::Instance_onRestartGame(const Datagram::ResponseRestartGamePhom&) {
  PhomGameplay* game = APIPhomGame::GetPhomGameplay();
  // Seats that change during a game only rebind the seats: the game stays on the table.
  if (game != nullptr && game->GameInPlay()) {
    // The card objects hang at places that depend on the seating, so after rebinding everything is
    // drawn again from the unchanged seat data.
    RebuildSeats();
    RenderAll();
    return;
  }
  if (gpView) {
    gpView->onCircleFinshView(false, {});
    gpView->ResetRoom();
  }
  // Data and cards are emptied before the seats are bound again, so the new seating starts with a
  // bare table.
  ResetTable();
  results.clear();
  if (resultView_) resultView_->SetActive(false);
  ShowBackCard(false);
  countdown.Stop();
  RebuildSeats();
}

void PhomGameplayPlaymate::Instance_onRoomState(const Datagram::ResponseRoomStateGamePhom& data) {
  // A room state is a full snapshot, for instance after joining late. Everything is wiped and
  // filled from the message instead of merged, so applying it twice gives the same table.
  if (gpView) {
    gpView->onCircleFinshView(false, {});
    gpView->ResetRoom();
  }
  ResetTable();
  results.clear();
  if (resultView_) resultView_->SetActive(false);
  ShowBackCard(true);
  // Comes before the loop, which looks up each position's view through the new binding.
  RebuildSeats();
  PhomGameplay* game = APIPhomGame::GetPhomGameplay();
  for (const auto& hand : data.hands) {
    SeatTable* seat = SeatAt(hand.position);
    if (seat == nullptr) continue;
    seat->discards = hand.onThrowCards;
    seat->taken = hand.onTackenCards;
    seat->melds = hand.onRevealedPhoms;
    // One discard anywhere is enough to know that the first throw of the game has happened.
    if (!hand.onThrowCards.empty()) isFirstThrow = true;
    Table::GroupUser* group = gpView ? gpView->GetPlayerInGameWithPosition(hand.position) : nullptr;
    Table::PlayerView* view = group != nullptr ? Table::GameplayView::ViewOf(*group) : nullptr;
    if (view != nullptr) {
      // A rank without a badge name means that the seat is still playing; it then gets card backs,
      // except for the own seat, whose cards are open in the hand.
      if (!ConvertNameSprite(hand.rank).empty()) {
        view->ShowRank(true, RankSprite(hand.rank));
      } else if (!IsOwnSeat(hand.position)) {
        view->ShowBackCard(true, group->location == location::right);
      }
    }
    if (IsOwnSeat(hand.position) && myCardOnHand) {
      // Taken cards already laid down in melds no longer hold the hand.
      myCardOnHand->SetHand(hand.onHandCards, hand.onRevealedPhoms.empty() ? hand.onTackenCards : CardList{});
    }
  }
  if (myCardOnHand) {
    // Set after the loop because SetHand clears this list. With cards to lay off, SendTurn also
    // lifts them.
    myCardOnHand->cardsCanSend = data.canSendCards;
    if (!data.canSendCards.empty()) myCardOnHand->SendTurn(data.canSendCards);
  }
  if (data.countDownInfo) {
    const auto* config = game != nullptr ? game->gameConfig.get() : nullptr;
    // The snapshot brings the seconds left but not the length of the turn, so the length is read
    // from the configuration for the running turn type. Without a configuration it stays 0.
    int full = 0;
    if (config != nullptr) {
      switch (data.turnType) {
        case PhomTurnType::THROW_CARD: full = config->throwTurnSeconds; break;
        case PhomTurnType::REAVEAL_PHOM: full = config->revealPhomTurnSeconds; break;
        case PhomTurnType::SEND_CARD: full = config->sendCardSeconds; break;
        default: full = config->pickOrTakeTurnSeconds; break;
      }
    }
    StartClock(data.countDownInfo->position, full, data.countDownInfo->remainSeconds);
  } else {
    countdown.Stop();
  }
  // Drawn once all seats are filled, as the take mark searches every pile.
  RenderAll();
  if (myCardOnHand && !pauseGame) myCardOnHand->SetupButtonHand();
}

void PhomGameplayPlaymate::Instance_onDealCard(const Datagram::ResponseDealCardGamePhome& data) {
  if (gpView) {
    // Closes what still stands from the previous round, the new-game dialog and the finish view,
    // before the new cards appear.
    gpView->cancelDialogNewGame.Reset();
    Service::DialogNewGame::DestroyUI();
    gpView->onCircleFinshView(false, {});
    // The seats drop what the last game left on them (images, points).
    gpView->ResetRoom();
  }
  ResetTable();
  results.clear();
  if (resultView_) resultView_->SetActive(false);
  RebuildSeats();
  // Someone watching receives no cards, and the hand stays empty after the reset above.
  if (myCardOnHand && !data.myCards.empty()) {
    myCardOnHand->SetHand(data.myCards, {});
    if (!pauseGame) myCardOnHand->SetupButtonHand();
  }
  // A deal can end the game at once. The result is then shown straight away, without the dealing
  // sound, the stock pile or the dealing animation.
  if (!data.finished.empty()) return OnFinishGame(data.finished);
  Core::OrvaneSound::Play(Core::SoundType::DealComminity, 1);
  ShowBackCard(true);
  ShowOwnBackCards();
  if (gpView && gpView->cardOnHand && myCardOnHand && myCardOnHand->canvasContains) {
    // The animation covers the other seats, each flying to that seat's place on the screen; the
    // own cards were set above without it.
    const std::vector<Table::GroupUser> others = gpView->GetPlayerNotMain();
    for (std::size_t i = 0; i < others.size(); ++i) {
      const Engine::Vector2 at = gpView->GetPositionPlayer(others[i].location, myCardOnHand->canvasContains->canvasPlayer.Get());
      gpView->cardOnHand->DealCardNotMain({at.x, at.y, 0}, static_cast<int>(i), 9, [] {});
    }
  }
}

void PhomGameplayPlaymate::Instance_CountDown(const Datagram::ResponseCountDown& data) {
  // A countdown starts the next player's turn on the table, so the mark and the buttons are worked
  // out again after the clock.
  StartClock(data.position, data.time, data.remainingTime);
  RefreshTakeMark();
  if (myCardOnHand && !pauseGame) myCardOnHand->SetupButtonHand();
}

void PhomGameplayPlaymate::Instance_PickCard(const Datagram::ResponsePickCard& data) {
  Core::OrvaneSound::Play(Core::SoundType::pickCard, 1);
  // For another player's draw only the sound and the mark change, since those cards are not shown.
  // The own cards join as not taken, so the arrangement may use them freely.
  if (IsOwnSeat(data.position) && data.cards && myCardOnHand) {
    for (const Card* card : *data.cards) myCardOnHand->AddCard(card, false);
    myCardOnHand->SortCard();
    if (!pauseGame) myCardOnHand->SetupButtonHand();
  }
  RefreshTakeMark();
  // Last, so the drawn card is in place before the result replaces the hand.
  if (!data.finished.empty()) OnFinishGame(data.finished);
}

void PhomGameplayPlaymate::Instance_ThrowCard(const Datagram::ResponseThrowCard& data) {
  isFirstThrow = true;
  Core::OrvaneSound::Play(Core::SoundType::throwcard, 1);
  // The data changes first and the seat is drawn from it below. An unknown seat is skipped with a
  // warning, while the rest of the event still runs.
  if (SeatTable* seat = SeatAt(data.position)) seat->discards.insert(seat->discards.end(), data.cards.begin(), data.cards.end());
  if (IsOwnSeat(data.position) && myCardOnHand) myCardOnHand->RemoveCards(data.cards);
  RenderSeat(data.position);
  // Has to follow RenderSeat, which has just replaced the discard objects.
  RefreshTakeMark();
}

void PhomGameplayPlaymate::Instance_TakeCard(const Datagram::ResponseTakeCard& data) {
  Core::OrvaneSound::Play(Core::SoundType::takeCard, 1);
  // The taken card leaves the pile it lies on (the last discard of its seat).
  for (const Card* card : data.takeCards)
    for (auto& seat : seats) EraseCard(seat.discards, card);
  // Kept per seat as well as in the hand: the seat's list drives the cards shown beside other
  // players and the marks within melds.
  if (SeatTable* seat = SeatAt(data.takePos)) seat->taken.insert(seat->taken.end(), data.takeCards.begin(), data.takeCards.end());
  // A take can also shift discards from one pile to another. Each card leaves the source and joins
  // the end of the target; a bad position on one side does not stop the other.
  if (!data.moveCards.empty()) {
    SeatTable* from = SeatAt(data.movePosFrom);
    SeatTable* to = SeatAt(data.movePosTo);
    for (const Card* card : data.moveCards) {
      if (from != nullptr) EraseCard(from->discards, card);
      if (to != nullptr) to->discards.push_back(card);
    }
  }
  if (IsOwnSeat(data.takePos) && myCardOnHand) {
    // true files the card under takenCards, so SortCard keeps it in a meld and SetupButtonHand
    // refuses to throw it.
    for (const Card* card : data.takeCards) myCardOnHand->AddCard(card, true);
    myCardOnHand->SortCard();
    if (!pauseGame) myCardOnHand->SetupButtonHand();
  }
  // Up to four seats can have changed: the one robbed, the taker and both ends of the move. So all
  // are drawn.
  RenderAll();
  if (!data.finished.empty()) OnFinishGame(data.finished);
}

void PhomGameplayPlaymate::Instance_RevealCard(const Datagram::ResponseRevealCard& data) {
  Core::OrvaneSound::Play(Core::SoundType::revealCard, 1);
  SeatTable* seat = SeatAt(data.position);
  if (seat != nullptr) {
    for (const auto& meld : data.reveals) {
      // Laid out in arrangement order, as the hand showed it.
      Models::RevealInfo shown = meld;
      std::vector<CardList> ordered = APIPhomGame::OrderCards(meld.cards);
      // The arranged order is used only if its first group holds the whole meld. If four cards
      // came back as a group of three and a single one, the order received is kept, so no card is
      // lost.
      if (!ordered.empty() && ordered.front().size() == meld.cards.size()) shown.cards = ordered.front();
      seat->melds.push_back(std::move(shown));
    }
  }
  if (IsOwnSeat(data.position) && myCardOnHand) {
    for (const auto& meld : data.reveals) myCardOnHand->RemoveCards(meld.cards);
    // The own lay-down ends what the taken cards held.
    myCardOnHand->takenCards.clear();
    // With no taken cards left to honour, the remaining hand may fall into different melds, hence
    // the new arrangement.
    myCardOnHand->SortCard();
  }
  RenderSeat(data.position);
  RefreshTakeMark();
}

void PhomGameplayPlaymate::Instance_SendCard(const Datagram::ResponseSendCard& data) {
  Core::OrvaneSound::Play(Core::SoundType::sendCard, 1);
  for (const auto& send : data.sendInfo) {
    SeatTable* target = SeatAt(send.position);
    if (target == nullptr) continue;
    // The key ties a lay-off to one meld of the target seat, since a seat can have several.
    auto meld = std::find_if(target->melds.begin(), target->melds.end(),
                             [&](const Models::RevealInfo& m) { return m.key == send.key; });
    if (meld == target->melds.end()) {
      Logger::LogWarning("Phom table: seat {0} has no meld {1}; the lay-off is not shown", {send.position, send.key});
      continue;
    }
    // The right seat's melds end at their anchor, so what is laid off goes in front.
    if (LocationOf(send.position) == location::right) {
      // Inserted backwards so that the card sent first lies next to the meld: [a, b] in front of
      // [c, d, e] gives [b, a, c, d, e].
      meld->cards.insert(meld->cards.begin(), send.cards.rbegin(), send.cards.rend());
    } else {
      meld->cards.insert(meld->cards.end(), send.cards.begin(), send.cards.end());
    }
  }
  if (IsOwnSeat(data.position) && myCardOnHand) {
    // Runs over all parts of the message, even those whose meld was not found: the cards have left
    // the hand either way. The lay-off turn is over with them, so the sendable list is emptied.
    for (const auto& send : data.sendInfo) myCardOnHand->RemoveCards(send.cards);
    myCardOnHand->cardsCanSend.clear();
  }
  RenderAll();
}

void PhomGameplayPlaymate::Instance_SendCardTurn(const Datagram::ResponseSendCardTurn& data) {
  if (!myCardOnHand) return;
  PhomGameplay* game = APIPhomGame::GetPhomGameplay();
  // On another player's turn the list is stored without lifting anything in the own hand.
  if (game != nullptr && game->IsMainTurn()) {
    myCardOnHand->SendTurn(data.cardSend);
  } else {
    myCardOnHand->cardsCanSend = data.cardSend;
  }
}

// Shares its path with deals, draws and takes that end the game at once.
void PhomGameplayPlaymate::Instance_Finish(const Datagram::ResponseFinishGamePhom& data) { OnFinishGame(data.cardGameUsers); }

// --- result -----------------------------------------------------------------------------------

std::string PhomGameplayPlaymate::ConvertNameSprite(std::int32_t rank) {
  // The rank is the index into the table, so the order of the names matters. Outside 0 to 9 the
  // result is empty, which callers read as "no badge".
  static constexpr const char* kNames[] = {"nhat", "nhi", "ba", "bet", "u", "u_khan", "den_lang", "hoa", "mom", "thua"};
  return rank >= 0 && rank < 10 ? kNames[rank] : "";
}

const Engine::Sprite* PhomGameplayPlaymate::RankSprite(std::int32_t rank) {
  // Null for a rank without a name or when no engine is running.
  const std::string name = ConvertNameSprite(rank);
  Engine::Engine* engine = Engine::Engine::Current();
  if (name.empty() || engine == nullptr) return nullptr;
  return engine->Atlases().GetSprite("badges", name);
}

// Works in two passes: the first collects every result line and completes the seats' melds, the
// second draws from them.
void PhomGameplayPlaymate::OnFinishGame(const Datagram::FinishList& finished) {
  Core::OrvaneSound::Play(Core::SoundType::endGame, 1);
  isFirstThrow = false;
  // Position -1 stops both the countdown and the seat timer and starts no new one.
  StartClock(-1, 0, 0);
  ShowBackCard(false);
  // Done before the seats are drawn again, while the marked object still belongs to its pile.
  if (takeable_) takeable_->StopCanTakenCard();
  takeable_.Reset();
  results.clear();
  for (const auto& player : finished) {
    if (!player) continue;
    ResultLine line;
    line.position = player->position;
    line.rank = player->rank;
    line.rankSprite = ConvertNameSprite(player->rank);
    // A player without a card list counts as having none left.
    line.cards = player->cardsList.value_or(CardList{});
    if (player->phom) line.melds = *player->phom;
    // Points count for the first four places only.
    if (player->rank >= 0 && player->rank <= 3) line.mark = APIPhomGame::GetMark(line.cards);
    if (SeatTable* seat = SeatAt(player->position)) {
      // Melds already laid down during play are known by their key and not added twice; those
      // first revealed by the result are added to the table.
      for (const auto& meld : line.melds)
        if (std::none_of(seat->melds.begin(), seat->melds.end(), [&](const auto& m) { return m.key == meld.key; }))
          seat->melds.push_back(meld);
    }
    results.push_back(std::move(line));
  }
  for (const ResultLine& line : results) {
    // The own hand ends as the server counts it: the cards left, its melds on the table.
    if (IsOwnSeat(line.position) && myCardOnHand) {
      myCardOnHand->SetHand(line.cards, {});
    }
    // First the seat with its melds and greyed pile, then the result, which adds the badge, the
    // points and, for the other seats, the cards left.
    RenderSeat(line.position);
    ShowSeatResult(line);
  }
  if (myCardOnHand) {
    myCardOnHand->HideAllButton();
    // Repeated here for the case that no result line belongs to the own seat, where SetHand did
    // not run.
    myCardOnHand->takenCards.clear();
  }
  if (!resultView_ && myCardOnHand && myCardOnHand->canvasContains && myCardOnHand->canvasContains->canvasMCommand) {
    // A summary in the bottom right corner, clear of the seats and the cards.
    Engine::Node* node = myCardOnHand->canvasContains->canvasMCommand->AddChild(kResultNode);
    // Created on the first finish and reused afterwards; a new game just hides it.
    node->SetSize({190, 90});
    const Engine::Vector2 half = myCardOnHand->canvasContains->canvasMCommand->Size() * 0.5f;
    // If the node is centred on its position, a size of 190 by 90 leaves 100 - 95 = 5 on the right
    // and 55 - 45 = 10 below.
    node->SetLocalPosition({half.x - 100, -half.y + 55, 0});
    node->AddComponent<Engine::Text>()->SetFontSize(14);
    resultView_ = node;
  }
  if (resultView_) {
    resultView_->SetActive(true);
    if (auto* text = resultView_->GetComponent<Engine::Text>()) text->SetText(ResultText());
  }
  if (gpView) gpView->onCircleFinshView(true, {});
}

void PhomGameplayPlaymate::ShowSeatResult(const ResultLine& line) {
  // Needs the seat to be on the table and bound to a view; otherwise the summary text is the only
  // place where the result appears.
  if (!gpView || !myCardOnHand || !myCardOnHand->canvasContains || !OnTable(line.position)) return;
  Table::GroupUser* group = gpView->GetPlayerInGameWithPosition(line.position);
  Table::PlayerView* view = group != nullptr ? Table::GameplayView::ViewOf(*group) : nullptr;
  if (view == nullptr) return;
  const Table::CanvasGameCard& canvas = *myCardOnHand->canvasContains;
  if (!line.rankSprite.empty()) view->ShowRank(true, RankSprite(line.rank));
  view->ShowActionPlayer(false, "");
  const bool own = IsOwnSeat(line.position);
  Engine::Vector2 markAt;
  if (own) {
    // Above the hand's first slot, so the cards left do not cover it.
    const Engine::Vector3 start = gpView->DataPosition.GetPositionByName("Start Card", *canvas.canvasPlayer);
    markAt = {start.x, start.y + 120};
  } else {
    // The cards left in hand lie open in two rows beside the seat.
    SeatObjects& objects = objects_[static_cast<std::size_t>(line.position)];
    // Only this list is returned to the pool; the discards and melds drawn just before must stay.
    for (auto& c : objects.remaining)
      if (c) Pool::GameObjectExtension::DestroyAndReturnToPool(&c->GetNode(), CardSelect::kPool);
    objects.remaining.clear();
    // The odd card goes to the second row: 7 cards split into 3 and 4, a single card into 0 and 1.
    const std::size_t half = line.cards.size() / 2;
    const CardList first(line.cards.begin(), line.cards.begin() + static_cast<std::ptrdiff_t>(half));
    const CardList rest(line.cards.begin() + static_cast<std::ptrdiff_t>(half), line.cards.end());
    const Engine::Vector2 p1 = gpView->GetPositionCardRemaning1(group->location, canvas.canvasPlayer.Get());
    const Engine::Vector2 p2 = gpView->GetPositionCardRemaning2(group->location, canvas.canvasPlayer.Get());
    // Each row has its own anchor, and its places are counted from 0 again.
    for (const auto& [cards, point] : {std::pair{first, p1}, std::pair{rest, p2}}) {
      const auto places = PhomTableLayout::RemainingPlaces(group->location, static_cast<int>(cards.size()), point);
      for (std::size_t i = 0; i < cards.size(); ++i)
        if (CardSelect* c = MakeTableCard(cards[i], canvas.canvasCardReanming.Get(), places[i], kPileScale))
          objects.remaining.emplace_back(c);
    }
    // The backs stood for hidden cards, which now lie open.
    view->ShowBackCard(false, false);
    markAt = gpView->GetPositionCardRemaning2(group->location, canvas.canvasCardReanming.Get()) + Engine::Vector2{25, 0};
  }
  // No points for a negative mark or an empty hand; the place was chosen above for the own seat or
  // the others.
  if (line.mark >= 0 && !line.cards.empty()) view->ShowPoint(line.mark, markAt, canvas.canvasPlayer.Get());
}

// One line per result, in the order received. Position 2 with rank 1 and 14 points gives "Ghế 2:
// nhi (14 điểm)"; a rank without a name becomes "-", and a negative mark leaves the brackets out.
std::string PhomGameplayPlaymate::ResultText() const {
  std::string out;
  for (const auto& line : results) {
    out += "Ghế " + std::to_string(line.position) + ": " + (line.rankSprite.empty() ? "-" : line.rankSprite);
    if (line.mark >= 0) out += " (" + std::to_string(line.mark) + " điểm)";
    out += "\n";
  }
  return out;
}

}  // namespace Orvane::Phom
