/*
 * Turns the events of the Sam hub into what the table shows. SubscribeHub ties each event to one
 * handler; the handlers read the game state from APISamGame, find the seat by its position and
 * drive the seat views and the own hand. A hand runs from the deal through the announcement phase,
 * which an announcement or the next-phase event ends, to turns, plays and passes. A result can
 * arrive with the deal, a play, a pass or by itself, and goes to FinishGame in each case. The held
 * jackpot (userJar, dataJar) is state shared between the jackpot, announcement and result
 * handlers.
 */
#include "games/tienlen_sam/views/SamGameplayPlaymate.h"

#include <memory>

#include "core/sound/OrvaneSound.h"
#include "engine/Engine.h"
#include "foundation/logging/Logger.h"
#include "games/tienlen_sam/logic/APISamGame.h"
#include "games/tienlen_sam/logic/SamGameObserver.h"
#include "core/dialogs/DialogService.h"
#include "games/tienlen_sam/views/DialogAnnounceSam.h"
#include "games/tienlen_sam/views/SamCardOnHand.h"
#include "table/dialogs/CountdownDialogs.h"
#include "table/hand/CardOnHands.h"
#include "table/hand/CardSelect.h"
#include "table/hand/TableWidgets.h"
#include "table/logic/TableServices.h"
#include "table/view/GameplayView.h"
#include "table/view/PlayerView.h"

namespace Orvane::Sam {

namespace {

using API::APISamGame;
using Table::location;
using Table::PlayerView;

// The card count a seat's badge is reset to at each hand.
constexpr int kSeatFullCount = 13;
// The result rank of a won Sam, the hand a held-back jackpot is shown for.
constexpr int kSamWonRank = 10;

// Seconds of the announcement phase from the game configuration; 0 when
// there is none (the ring then shows without a countdown).
float AnnouncePhaseSeconds() {
  // Both the configuration and its Sam part may be absent, so each is checked before the seconds
  // are read.
  auto config = Table::TableServices::Current().GameConfig();
  return config != nullptr && config->samConfig != nullptr ? static_cast<float>(config->samConfig->announceSamSeconds) : 0.f;
}

}  // namespace

// --- result pictures ---------------------------------------------------------------------

const char* SamRank::ConvertNameSprite(int rank) {
  struct Entry {
    int rank;
    const char* name;
  };
  static constexpr Entry kNames[] = {{1, "hoa"},   {10, "thang_sam"}, {11, "thang_sam"}, {12, "thang"},
                                     {20, "thua"}, {21, "thua_sam"},  {22, "thua_sam"}};
  for (const Entry& e : kNames)
    if (e.rank == rank) return e.name;
  // An empty name rather than null, because GetSpriteRankGameSam reads its first character to
  // detect a rank without a picture.
  return "";
}

const Engine::Sprite* SamRank::GetSpriteRankGameSam(int rank) {
  const char* name = ConvertNameSprite(rank);
  Engine::Engine* engine = Engine::Engine::Current();
  // A null sprite is a normal answer: the room state handler takes it as "no result yet" and
  // leaves the seat's card back in place.
  if (*name == '\0' || engine == nullptr) return nullptr;
  return engine->Atlases().GetSprite("badges", name);
}

// --- life ----------------------------------------------------------------------------------

SamCardOnHand* SamGameplayPlaymate::SamHand() const { return dynamic_cast<SamCardOnHand*>(myCardOnHand.Get()); }

Shedding::SheddingSeats* SamGameplayPlaymate::Seats() const { return APISamGame::GetSamGameplay(); }

// The handlers capture a bare this, so what Add returns is kept in subscriptions_ with the
// controller. A new hub event needs its line here, or its handler is not called.
void SamGameplayPlaymate::SubscribeHub() {
  auto& hub = SamGameObserver::Instance();
  subscriptions_.emplace_back(hub.onRoomStateGame.Add(this, [this](const auto& e) { Instance_onRoomStateGame(e); }));
  subscriptions_.emplace_back(hub.onRestartGame.Add(this, [this](const auto& e) { Instance_onRestartGame(e); }));
  subscriptions_.emplace_back(hub.onDealCardGame.Add(this, [this](const auto& e) { Instance_onDealCard(e); }));
  subscriptions_.emplace_back(hub.annoumceSam.Add(this, [this](const auto& e) { Instance_onAnnoumceSam(e); }));
  subscriptions_.emplace_back(hub.cancelAnnoumceSam.Add(this, [this](const auto& e) { Instance_onCancelAnnoumceSam(e); }));
  subscriptions_.emplace_back(hub.nextAnnoumceSam.Add(this, [this](const auto& e) { Instance_onNextAnnoumceSam(e); }));
  subscriptions_.emplace_back(hub.onCountDown.Add(this, [this](const auto& e) { Instance_CountDown(e); }));
  subscriptions_.emplace_back(hub.onThrowCardGame.Add(this, [this](const auto& e) { Instance_onThrowCard(e); }));
  subscriptions_.emplace_back(hub.onGaveupGame.Add(this, [this](const auto& e) { Instance_onGaveupGame(e); }));
  subscriptions_.emplace_back(hub.onFinishGameSam.Add(this, [this](const auto& e) { Instance_FinishedGameSam(e); }));
  subscriptions_.emplace_back(hub.onJarBurn.Add(this, [this](const auto& e) { Instance_onJarBurn(e); }));
  subscriptions_.emplace_back(hub.onThrowRefused.Add(this, [this](const auto& e) { Instance_onThrowRefused(e); }));
}

void SamGameplayPlaymate::StartHub() { SamGameObserver::Instance().StartGame(); }

void SamGameplayPlaymate::EndHub() {
  SamGameObserver::Instance().EndGame();
  // With the hub ended no further event would close the ring, so it is closed here.
  Service::DialogAnnounceSam::DestroyUI();
}

// --- seats and rebuilds ---------------------------------------------------------------------

void SamGameplayPlaymate::RebuildSeats() {
  // Without a game, or when the user has no part in it, the seats are laid out for a spectator.
  SamGameplay* game = APISamGame::GetSamGameplay();
  if (game != nullptr && game->IsMainPlayerInGame()) {
    Instance_PlayerInPlayMode();
  } else {
    Instance_PlayerInViewMode();
  }
}

void SamGameplayPlaymate::Instance_onRestartGame(const Datagram::ResponseRestartGameSam&) {
  if (!gpView || !myCardOnHand) return;
  // The seat remembered from the last hand's announcement must not carry over into the new one.
  gpView->playerAnnoumceSam.reset();
  gpView->onCircleFinshView(false, {});
  gpView->ResetRoom();
  myCardOnHand->ResetRoom();
  // Seats come after both resets, so that what is laid out here is not cleared again.
  RebuildSeats();
}

void SamGameplayPlaymate::OpenAnnounceDialog(float remainingSeconds) {
  // The ring gets the full length and the seconds left separately. A remaining time of 0 makes it
  // run for the full length, as after a deal; a positive one, as on joining midway, shortens it.
  Service::DialogService::Show(std::make_shared<Service::DialogAnnounceSam>(AnnouncePhaseSeconds(), remainingSeconds));
}

void SamGameplayPlaymate::Instance_onRoomStateGame(const Datagram::ResponseRoomStateGameSam& data) {
  if (!gpView || !myCardOnHand) return;
  SamGameplay* game = APISamGame::GetSamGameplay();
  // Seats come first, because the lookups by position below depend on them.
  RebuildSeats();
  for (const SamHandInfo& hand : data.hands) {
    Table::GroupUser* group = gpView->GetPlayerInGameWithPosition(hand.position);
    PlayerView* seat = group != nullptr ? Table::GameplayView::ViewOf(*group) : nullptr;
    if (seat == nullptr) continue;
    if (!gpView->isMainPlayerInGame(hand.position)) {
      seat->ShowBackCard(true, group->location == location::right);
      // The number passed is taken off a badge that starts at 13: for a hand of 10 cards it is 13
      // - 10 = 3, which leaves 10 showing.
      seat->UpdateNumberCard(kSeatFullCount - hand.onHandCardsNum);
    }
    if (hand.giveup) seat->ShowActionPlayer(true, "bo_luot");
    // A seat that already has a result shows its picture instead of a card back, so the back put
    // up above is taken down again.
    if (const Engine::Sprite* sprite = RankSprite(hand.rank)) {
      seat->ShowRank(true, sprite);
      seat->ShowBackCard(false, false);
    }
  }
  // Seat 0 is a valid position; only a negative one means that nobody has announced.
  if (data.samUser >= 0)
    if (PlayerView* seat = SeatOf(data.samUser)) seat->ShowActionPlayer(true, kAnnounceBadge);
  const bool announcing = data.announceSamCountdownSeconds > 0;
  if (!data.cardsOnHands.empty()) {
    // Set before the cards are placed, so the hand already knows the phase while RS_DecalCard
    // runs.
    myCardOnHand->isTurnAnounce = announcing;
    // The callback may run after the hand view is gone, so it holds a Ref and tests it instead of
    // using this.
    Engine::Ref<TLDL::TLCardOnHand> hand = myCardOnHand;
    myCardOnHand->RS_DecalCard(MakeOwnCards(data.cardsOnHands), [hand, announcing] {
      if (!hand) return;
      // During the phase only the two announcement buttons appear. The usual three follow from
      // EndOwnAnnouncement once the phase is over; outside it they are shown at once.
      if (auto* sam = dynamic_cast<SamCardOnHand*>(hand.Get()); sam != nullptr && announcing) {
        sam->ActiveButtonAnnoumceSam();
      } else {
        hand->ShowAllButton();
      }
    });
  }
  if (announcing) OpenAnnounceDialog(static_cast<float>(data.announceSamCountdownSeconds));
  if (data.countDownInfo) StartClock(data.countDownInfo->position, data.countDownInfo->remainSeconds);
  if (game != nullptr && !game->Challenge().empty()) {
    // Starting point for the cards on the table when the challenge has no owner or its seat is not
    // shown; otherwise they start from the owner's seat.
    Engine::Vector2 from{-640, -400};
    if (game->ChallengePosition() >= 0)
      if (Table::GroupUser* seat = gpView->GetPlayerInGameWithPosition(game->ChallengePosition()))
        from = gpView->GetPositionPlayer(seat->location, myCardOnHand->canvasContains->canvasPlayer.Get());
    myCardOnHand->ThrowCard(InstantiateCard(game->Challenge(), from.x, from.y), turn, nullptr);
    // Giving up is offered only when there is a combination to beat and the clock is on the own
    // seat.
    if (data.countDownInfo && gpView->isMainPlayerInGame(data.countDownInfo->position)) myCardOnHand->ActiveButtonGaveUp();
  }
}

// --- the deal and the announcement phase --------------------------------------------------------

void SamGameplayPlaymate::Instance_onDealCard(const Datagram::ResponseDealCardGameSam& data) {
  if (!gpView || !myCardOnHand) return;
  // The new-hand countdown ends with the deal, so both its reference and its dialog are let go
  // before any card moves.
  gpView->cancelDialogNewGame.Reset();
  Service::DialogNewGame::DestroyUI();
  Core::OrvaneSound::Play(Core::SoundType::DealComminity, 1);
  SamGameplay* game = APISamGame::GetSamGameplay();
  // A spectator, or a deal without own cards, skips this part, while the other seats are still
  // dealt to below.
  if (!data.cards.empty() && game != nullptr && game->IsMainPlayerInGame()) {
    myCardOnHand->BlockRayCastAllCard(true);
    // The flag goes up before the deal starts; EndOwnAnnouncement ends this state through
    // TurnAnounce(false).
    myCardOnHand->isTurnAnounce = true;
    Engine::Ref<TLDL::TLCardOnHand> hand = myCardOnHand;
    myCardOnHand->DealCardMain(MakeOwnCards(data.cards), [hand] {
      // The cast of a null pointer gives null, so this one test covers both a hand view that is
      // gone and one of another type.
      if (auto* sam = dynamic_cast<SamCardOnHand*>(hand.Get())) sam->ActiveButtonAnnoumceSam();
    });
  }
  // A deal that already carries a result skips dealing to the other seats and goes straight to
  // that result.
  if (data.finished.empty()) {
    std::vector<Table::GroupUser> others = gpView->GetPlayerNotMain();
    const Engine::Node* layer = myCardOnHand->canvasContains->canvasPlayer.Get();
    for (std::size_t i = 0; i < others.size(); ++i) {
      PlayerView* view = Table::GameplayView::ViewOf(others[i]);
      if (view == nullptr) continue;
      const Engine::Vector2 at = gpView->GetPositionPlayer(others[i].location, layer);
      // The index counts seats in list order, including those without a view, so a skipped seat
      // leaves a gap in the numbers.
      gpView->cardOnHand->DealCardNotMain({at.x, at.y, 0}, static_cast<int>(i), SamGameplay::kHandCards, [] {});
      view->ShowBackCard(true, others[i].location == location::right);
    }
  } else {
    FinishGame(data.finished);
  }
  OpenAnnounceDialog(0);
}

// Shared end of the phase, called when someone announces and when the phase passes without it. The
// announcement buttons are hidden before the usual ones are shown, because both sets use the
// give-up and unselect buttons; in the other order those two would end up hidden. A spectator is
// left alone. The caller must have checked gpView.
void SamGameplayPlaymate::EndOwnAnnouncement(int leadSeat) {
  SamGameplay* game = APISamGame::GetSamGameplay();
  SamCardOnHand* hand = SamHand();
  if (hand == nullptr || game == nullptr || !game->IsMainPlayerInGame()) return;
  hand->DeacttiveButtonAnnoumceSam();
  hand->ShowAllButton();
  hand->TurnAnounce(false);
  // The seat that leads has nothing on the table to pass on, so its give-up button is greyed.
  if (gpView->isMainPlayerInGame(leadSeat)) hand->DeactiveButtonGaveUpColor();
}

void SamGameplayPlaymate::Instance_onAnnoumceSam(const Datagram::ResponseSamAnnounceGame& data) {
  if (!gpView || !myCardOnHand) return;
  Service::DialogAnnounceSam::DestroyUI();
  if (Table::GroupUser* seat = gpView->GetPlayerInGameWithPosition(data.announcePosition)) gpView->playerAnnoumceSam = *seat;
  // All seats are cleared before the announcer is marked; in the reverse order the new badge would
  // be wiped too.
  for (const Table::GroupUser& g : gpView->listUser)
    if (PlayerView* v = Table::GameplayView::ViewOf(g)) v->ShowActionPlayer(false, kAnnounceBadge);
  if (PlayerView* seat = SeatOf(data.announcePosition)) seat->ShowActionPlayer(true, kAnnounceBadge);
  // The announcer also leads the first round, so its position serves as the lead seat.
  EndOwnAnnouncement(data.announcePosition);
  DropHeldJar();
}

// One player's refusal does not end the phase: the ring keeps running for the others, and only the
// own refusal hides the own buttons.
void SamGameplayPlaymate::Instance_onCancelAnnoumceSam(const Datagram::ResponseSamCancelAnnounceGame& data) {
  if (!gpView || !myCardOnHand) return;
  if (PlayerView* seat = SeatOf(data.cancelPosition)) seat->ShowActionPlayer(true, kCancelBadge);
  if (gpView->isMainPlayerInGame(data.cancelPosition))
    if (SamCardOnHand* hand = SamHand()) hand->DeacttiveButtonAnnoumceSam();
  // A held burst waits for a won Sam of that seat, which cannot come once the seat has cancelled.
  // Another seat's cancellation leaves it held.
  if (userJar)
    if (Table::GroupUser* seat = gpView->GetPlayerInGameWithPosition(data.cancelPosition))
      if (seat->location == userJar->location) DropHeldJar();
}

// The phase ends with no announcer: the ring and the announcement badges go, firstPosition leads,
// and a held burst is dropped because no Sam is being played.
void SamGameplayPlaymate::Instance_onNextAnnoumceSam(const Datagram::ResponseSamNextAnnoumce& data) {
  if (!gpView || !myCardOnHand) return;
  Service::DialogAnnounceSam::DestroyUI();
  for (const Table::GroupUser& g : gpView->listUser)
    if (PlayerView* v = Table::GameplayView::ViewOf(g)) v->ShowActionPlayer(false, kAnnounceBadge);
  EndOwnAnnouncement(data.firstPosition);
  DropHeldJar();
}

// --- the play ------------------------------------------------------------------------------------

void SamGameplayPlaymate::Instance_CountDown(const Datagram::ResponseCountDownGameSam& data) {
  if (!gpView || !myCardOnHand) return;
  SamGameplay* game = APISamGame::GetSamGameplay();
  const bool mine = gpView->isMainPlayerInGame(data.nextPosition);
  if (mine && game != nullptr) myCardOnHand->IsSuggest(game->Challenge());
  StartClock(data.nextPosition, 0);
  if (mine && game != nullptr) {
    // In a new round there is nothing to beat, so giving up is greyed; otherwise the player may
    // pass. The choice comes from the game state, not from the event.
    if (game->isNewRound) {
      myCardOnHand->DeactiveButtonGaveUpColor();
    } else {
      myCardOnHand->ActiveButtonGaveUp();
    }
    myCardOnHand->CheckCardSelect(game->Challenge());
  }
}

void SamGameplayPlaymate::Instance_onThrowCard(const Datagram::ResponseThrowCardGameSam& data) {
  if (!gpView || !myCardOnHand) return;
  SamGameplay* game = APISamGame::GetSamGameplay();
  // With isBreak set the cards are not drawn again and no sound is played, but a result in the
  // same event is still shown below.
  const bool repeats = game != nullptr && game->isBreak;
  if (!data.cards.empty() && !repeats) {
    Core::OrvaneSound::Play(Core::SoundType::throwcard, 1);
    Table::GroupUser* seat = gpView->GetPlayerInGameWithPosition(data.throwPosition);
    // Own cards leave from the hand itself, after its buttons and arrows are put away so that no
    // second play can be started. Another player's cards are created at that player's seat and fly
    // from there.
    if (gpView->isMainPlayerInGame(data.throwPosition)) {
      myCardOnHand->HideALLArrowButton();
      myCardOnHand->DeactiveAllButton();
      myCardOnHand->StartThrowCard(data.cards, turn, nullptr);
    } else if (seat != nullptr) {
      const Engine::Vector2 at = gpView->GetPositionPlayer(seat->location, myCardOnHand->canvasContains->canvasPlayer.Get());
      myCardOnHand->ThrowCard(InstantiateCard(data.cards, at.x, at.y), turn, nullptr);
    } else {
      Orvane::Logger::LogWarning("Sam play from seat {0}, which the table does not show", {data.throwPosition});
    }
    if (data.oneCard && seat != nullptr) {
      PlayerView* view = Table::GameplayView::ViewOf(*seat);
      // The seat's count shows 1: it was reset to a full hand and plays never lower it.
      if (view != nullptr && !gpView->isMainPlayerInGame(data.throwPosition))
        view->UpdateNumberCard(kSeatFullCount - 1);
      if (view != nullptr) {
        const Engine::Node* layer = myCardOnHand->canvasContains->canvasPlayer.Get();
        // These three locations get a pivot with x = 1, which lays the bubble to the left of its
        // point; the others get x = 0 and it extends to the right.
        const bool leftPivot = seat->location == location::right || seat->location == location::bottom ||
                               seat->location == location::main;
        view->ShowChat(gpView->GetPositionChat(seat->location, layer), leftPivot ? Engine::Vector2{1, 0.5f} : Engine::Vector2{0, 0.5f},
                       kOneCardText, myCardOnHand->canvasContains->canvasPlayer.Get());
      }
    }
  }
  // Checked last, so that the winning play is put on the table before the result.
  if (!data.finished.empty()) {
    Service::DialogAnnounceSam::DestroyUI();
    FinishGame(data.finished);
  }
}

void SamGameplayPlaymate::Instance_onGaveupGame(const Datagram::ResponseGaveupGameSam& data) {
  if (!gpView || !myCardOnHand) return;
  // A negative position means that nobody passed; the event can still open a new round or carry a
  // result.
  if (data.giveUpPosition >= 0) {
    if (PlayerView* seat = SeatOf(data.giveUpPosition)) seat->ShowActionPlayer(true, "bo_luot");
    // Picked cards are also released, since the player takes no further part in this round.
    if (gpView->isMainPlayerInGame(data.giveUpPosition)) {
      myCardOnHand->HideALLArrowButton();
      myCardOnHand->DeactiveAllButton();
      myCardOnHand->Unselect();
    }
  }
  // The pass is marked first, then the round is closed, then a result is shown, so one event can
  // carry all three.
  if (data.newRound) NewRound();
  if (!data.finished.empty()) {
    Service::DialogAnnounceSam::DestroyUI();
    FinishGame(data.finished);
  }
}

void SamGameplayPlaymate::Instance_onThrowRefused(const Datagram::ResponseThrowRefusedSam&) {
  // Only the own hand is concerned, so the table view is not tested here.
  if (myCardOnHand) myCardOnHand->ThrowRefused();
}

// --- the jackpot ---------------------------------------------------------------------------------

void SamGameplayPlaymate::DropHeldJar() {
  // The two are set and cleared together, since a burst needs both its seat and its data.
  userJar.reset();
  dataJar.reset();
}

void SamGameplayPlaymate::Instance_onJarBurn(const Core::Model::ResponseJarBurn& data) {
  if (!gpView) return;
  const std::string winner = data.name.value_or("");
  // At most one burst is held: a new one replaces the old, even when its winner is not at this
  // table.
  DropHeldJar();
  for (const Table::GroupUser& group : gpView->listUser) {
    PlayerView* seat = Table::GameplayView::ViewOf(group);
    if (seat == nullptr || seat->username() != winner) continue;
    if (gpView->isMainPlayerInGame(seat->positionUser())) {
      // The own burst is shown at once and never held.
      Table::GameplayView::ShowJarBurn(*seat, data.gold);
      return;
    }
    // Copies are kept, because the event and the seat list may change before the result arrives.
    userJar = group;
    dataJar = data;
    return;
  }
  // Nobody at the table is called so: nothing is held.
}

void SamGameplayPlaymate::OnFinalHand(const Core::Model::DataPlayerController& hand, Table::GroupUser&,
                                      PlayerView& seat) {
  // The own seat's badge goes too: the result shows every seat bare.
  if (gpView->isMainPlayerInGame(hand.position)) seat.ShowActionPlayer(false, "");
  // Only rank 10 releases the burst. Rank 11 has the same picture but leaves it held. Dropping it
  // afterwards makes sure it is shown once.
  if (hand.rank != kSamWonRank || !userJar || !dataJar) return;
  Table::GameplayView::ShowJarBurn(seat, dataJar->gold);
  DropHeldJar();
}

void SamGameplayPlaymate::Instance_FinishedGameSam(const Datagram::ResponseFinishGameSam& data) {
  if (!gpView || !myCardOnHand) return;
  // The hand may end while the ring is still open, so it is closed before the result.
  Service::DialogAnnounceSam::DestroyUI();
  FinishGame(data.finished);
}

}  // namespace Orvane::Sam
