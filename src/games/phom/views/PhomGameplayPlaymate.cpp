// The Phom table controller.
//
//   set-up ........... hub subscriptions, listening, pause
//   seats ............ the per-seat table, the stock pile, the clock
//   events ........... restart, room state, deal, turns, the plays
//   result ........... the final hands
#include "games/phom/views/PhomGameplayPlaymate.h"

#include <algorithm>

#include "core/app/GameUtil.h"
#include "core/dialogs/DialogService.h"
#include "core/dialogs/StandardDialogs.h"
#include "core/pools/PoolManager.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/controls/Text.h"
#include "foundation/logging/Logger.h"
#include "games/phom/logic/APIPhomGame.h"
#include "games/phom/logic/PhomGameObserver.h"
#include "games/phom/views/PhomCardOnHand.h"
#include "table/hand/CardOnHands.h"
#include "table/hand/CardSelect.h"
#include "table/hand/TableWidgets.h"
#include "table/view/GameplayView.h"
#include "table/view/PlayerView.h"

namespace Orvane::Phom {

namespace {

using API::APIPhomGame;
using Models::PhomTurnType;

bool OnTable(std::int32_t seat) { return seat >= 0 && seat < PhomGameplayPlaymate::kSeats; }

void EraseCard(Core::Model::CardList& cards, const Core::Model::Card* card) {
  auto it = std::find(cards.rbegin(), cards.rend(), card);
  if (it != cards.rend()) cards.erase(std::next(it).base());
}

}  // namespace

// --- set-up -----------------------------------------------------------------------------

void PhomGameplayPlaymate::Awake() {
  gpView = GetNode().GetComponentInParent<Table::GameplayView>();
  if (!gpView) {
    if (Engine::Node* root = GetNode().Parent())
      if (Engine::Node* viewer = root->Find(Table::GameplayView::kNodeName))
        gpView = viewer->GetComponent<Table::GameplayView>();
  }
  if (gpView && gpView->cardOnHand && gpView->cardOnHand->ScriptHandGame)
    myCardOnHand = gpView->cardOnHand->ScriptHandGame->GetComponent<PhomCardOnHand>();
  if (!gpView || !myCardOnHand) Logger::LogError("The Phom table found no table view or hand");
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
    if (myCardOnHand) myCardOnHand->SetupButtonHand();
  }));
}

void PhomGameplayPlaymate::Start() {
  startListening_ = Engine::Schedule::After(this, kStartListeningDelay, [] { PhomGameObserver::Instance().StartGame(); });
}

void PhomGameplayPlaymate::OnDestroy() {
  subscriptions_.clear();
  PhomGameObserver::Instance().EndGame();
}

void PhomGameplayPlaymate::OnApplicationPause(bool paused) {
  auto& hub = PhomGameObserver::Instance();
  if (paused) {
    // The events that arrive meanwhile replay one every 50 ms after the
    // return; the hand takes no input until the backlog is worked off.
    hub.delayTime = kResyncDelayMs;
    Engine::Ref<PhomGameplayPlaymate> self(this);
    hub.callBackPauseGame = [self] {
      if (!self) return;
      self->pauseGame = false;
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
  notices.push_back(text);
  Service::DialogService::Show(std::make_shared<Service::DialogMessage>("", text));
}

// --- seats ------------------------------------------------------------------------------

PhomGameplayPlaymate::SeatTable* PhomGameplayPlaymate::SeatAt(std::int32_t position) {
  if (!OnTable(position)) {
    Logger::LogWarning("Phom table: no seat {0}; its part of the event is skipped", {position});
    return nullptr;
  }
  return &seats[static_cast<std::size_t>(position)];
}

const PhomGameplayPlaymate::SeatTable* PhomGameplayPlaymate::Seat(std::int32_t position) const {
  return OnTable(position) ? &seats[static_cast<std::size_t>(position)] : nullptr;
}

bool PhomGameplayPlaymate::IsOwnSeat(std::int32_t position) const {
  PhomGameplay* game = APIPhomGame::GetPhomGameplay();
  if (game == nullptr) return false;
  auto main = game->MainPlayer();
  return main && game->IsMainPlayerInGame() && main->position == position;
}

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
          select->UpdateUI(back, back);
          select->BlockRayCast(false);
        }
        stock_ = node;
      }
    }
  }
  if (stock_) stock_->SetActive(willShow);
}

void PhomGameplayPlaymate::ResetTable() {
  for (auto& seat : seats) seat = SeatTable{};
  isFirstThrow = false;
  if (myCardOnHand) {
    myCardOnHand->Clear();
    myCardOnHand->HideAllButton();
  }
}

void PhomGameplayPlaymate::StartClock(std::int32_t position, double turnSeconds, double remaining) {
  if (gpView && gpView->oldCountDownPlayer)
    if (auto* old = gpView->oldCountDownPlayer->GetComponent<Table::PlayerView>()) old->StopTimer();
  if (gpView) gpView->oldCountDownPlayer = nullptr;
  countdown.Stop();
  if (!OnTable(position)) return;
  countdown.Start(position, turnSeconds, remaining, GetEngine().Time().time);
  if (!gpView) return;
  if (Table::GroupUser* seat = gpView->GetPlayerInGameWithPosition(position)) {
    if (Table::PlayerView* view = Table::GameplayView::ViewOf(*seat)) {
      gpView->oldCountDownPlayer = &view->GetNode();
      view->StartTimer(static_cast<float>(turnSeconds), static_cast<float>(remaining));
    }
  }
}

// --- events ------------------------------------------------------------------------------

void PhomGameplayPlaymate::Instance_onRestartGame(const Datagram::ResponseRestartGamePhom&) {
  PhomGameplay* game = APIPhomGame::GetPhomGameplay();
  // Seats that change during a game keep the game on the table.
  if (game != nullptr && game->GameInPlay()) return;
  ResetTable();
  ShowBackCard(false);
  countdown.Stop();
}

void PhomGameplayPlaymate::Instance_onRoomState(const Datagram::ResponseRoomStateGamePhom& data) {
  ResetTable();
  results.clear();
  if (resultView_) resultView_->SetActive(false);
  ShowBackCard(true);
  PhomGameplay* game = APIPhomGame::GetPhomGameplay();
  for (const auto& hand : data.hands) {
    SeatTable* seat = SeatAt(hand.position);
    if (seat == nullptr) continue;
    seat->discards = hand.onThrowCards;
    seat->taken = hand.onTackenCards;
    seat->melds = hand.onRevealedPhoms;
    if (!hand.onThrowCards.empty()) isFirstThrow = true;
    if (IsOwnSeat(hand.position) && myCardOnHand) {
      // Taken cards already laid down in melds no longer hold the hand.
      myCardOnHand->SetHand(hand.onHandCards, hand.onRevealedPhoms.empty() ? hand.onTackenCards : CardList{});
    }
  }
  if (myCardOnHand) myCardOnHand->cardsCanSend = data.canSendCards;
  if (data.countDownInfo) {
    const auto* config = game != nullptr ? game->gameConfig.get() : nullptr;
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
  if (myCardOnHand && !pauseGame) myCardOnHand->SetupButtonHand();
}

void PhomGameplayPlaymate::Instance_onDealCard(const Datagram::ResponseDealCardGamePhome& data) {
  ResetTable();
  results.clear();
  if (resultView_) resultView_->SetActive(false);
  ShowBackCard(true);
  if (myCardOnHand && !data.myCards.empty()) {
    myCardOnHand->SetHand(data.myCards, {});
    if (!pauseGame) myCardOnHand->SetupButtonHand();
  }
  if (!data.finished.empty()) OnFinishGame(data.finished);
}

void PhomGameplayPlaymate::Instance_CountDown(const Datagram::ResponseCountDown& data) {
  StartClock(data.position, data.time, data.remainingTime);
  if (myCardOnHand && !pauseGame) myCardOnHand->SetupButtonHand();
}

void PhomGameplayPlaymate::Instance_PickCard(const Datagram::ResponsePickCard& data) {
  if (IsOwnSeat(data.position) && data.cards && myCardOnHand) {
    for (const Card* card : *data.cards) myCardOnHand->AddCard(card, false);
    myCardOnHand->SortCard();
    if (!pauseGame) myCardOnHand->SetupButtonHand();
  }
  if (!data.finished.empty()) OnFinishGame(data.finished);
}

void PhomGameplayPlaymate::Instance_ThrowCard(const Datagram::ResponseThrowCard& data) {
  isFirstThrow = true;
  if (SeatTable* seat = SeatAt(data.position)) seat->discards.insert(seat->discards.end(), data.cards.begin(), data.cards.end());
  if (IsOwnSeat(data.position) && myCardOnHand) myCardOnHand->RemoveCards(data.cards);
}

void PhomGameplayPlaymate::Instance_TakeCard(const Datagram::ResponseTakeCard& data) {
  // The taken card leaves the pile it lies on (the last discard of its seat).
  for (const Card* card : data.takeCards)
    for (auto& seat : seats) EraseCard(seat.discards, card);
  if (SeatTable* seat = SeatAt(data.takePos)) seat->taken.insert(seat->taken.end(), data.takeCards.begin(), data.takeCards.end());
  if (!data.moveCards.empty()) {
    SeatTable* from = SeatAt(data.movePosFrom);
    SeatTable* to = SeatAt(data.movePosTo);
    for (const Card* card : data.moveCards) {
      if (from != nullptr) EraseCard(from->discards, card);
      if (to != nullptr) to->discards.push_back(card);
    }
  }
  if (IsOwnSeat(data.takePos) && myCardOnHand) {
    for (const Card* card : data.takeCards) myCardOnHand->AddCard(card, true);
    myCardOnHand->SortCard();
    if (!pauseGame) myCardOnHand->SetupButtonHand();
  }
  if (!data.finished.empty()) OnFinishGame(data.finished);
}

void PhomGameplayPlaymate::Instance_RevealCard(const Datagram::ResponseRevealCard& data) {
  SeatTable* seat = SeatAt(data.position);
  if (seat != nullptr) seat->melds.insert(seat->melds.end(), data.reveals.begin(), data.reveals.end());
  if (IsOwnSeat(data.position) && myCardOnHand) {
    for (const auto& meld : data.reveals) myCardOnHand->RemoveCards(meld.cards);
    // The own lay-down ends what the taken cards held.
    myCardOnHand->takenCards.clear();
    myCardOnHand->SortCard();
  }
}

void PhomGameplayPlaymate::Instance_SendCard(const Datagram::ResponseSendCard& data) {
  for (const auto& send : data.sendInfo) {
    SeatTable* target = SeatAt(send.position);
    if (target == nullptr) continue;
    auto meld = std::find_if(target->melds.begin(), target->melds.end(),
                             [&](const Models::RevealInfo& m) { return m.key == send.key; });
    if (meld == target->melds.end()) {
      Logger::LogWarning("Phom table: seat {0} has no meld {1}; the lay-off is not shown", {send.position, send.key});
      continue;
    }
    meld->cards.insert(meld->cards.end(), send.cards.begin(), send.cards.end());
  }
  if (IsOwnSeat(data.position) && myCardOnHand) {
    for (const auto& send : data.sendInfo) myCardOnHand->RemoveCards(send.cards);
    myCardOnHand->cardsCanSend.clear();
  }
}

void PhomGameplayPlaymate::Instance_SendCardTurn(const Datagram::ResponseSendCardTurn& data) {
  if (myCardOnHand) myCardOnHand->cardsCanSend = data.cardSend;
}

void PhomGameplayPlaymate::Instance_Finish(const Datagram::ResponseFinishGamePhom& data) { OnFinishGame(data.cardGameUsers); }

// --- result -----------------------------------------------------------------------------------

std::string PhomGameplayPlaymate::ConvertNameSprite(std::int32_t rank) {
  static constexpr const char* kNames[] = {"nhat", "nhi", "ba", "bet", "u", "u_khan", "den_lang", "hoa", "mom", "thua"};
  return rank >= 0 && rank < 10 ? kNames[rank] : "";
}

void PhomGameplayPlaymate::OnFinishGame(const Datagram::FinishList& finished) {
  countdown.Stop();
  ShowBackCard(false);
  results.clear();
  for (const auto& player : finished) {
    if (!player) continue;
    ResultLine line;
    line.position = player->position;
    line.rank = player->rank;
    line.rankSprite = ConvertNameSprite(player->rank);
    line.cards = player->cardsList.value_or(CardList{});
    if (player->phom) line.melds = *player->phom;
    // Points count for the first four places only.
    if (player->rank >= 0 && player->rank <= 3) line.mark = APIPhomGame::GetMark(line.cards);
    if (SeatTable* seat = SeatAt(player->position)) {
      for (const auto& meld : line.melds)
        if (std::none_of(seat->melds.begin(), seat->melds.end(), [&](const auto& m) { return m.key == meld.key; }))
          seat->melds.push_back(meld);
    }
    results.push_back(std::move(line));
  }
  if (myCardOnHand) {
    myCardOnHand->HideAllButton();
    myCardOnHand->takenCards.clear();
  }
  if (!resultView_ && myCardOnHand && myCardOnHand->canvasContains && myCardOnHand->canvasContains->canvasMCommand) {
    Engine::Node* node = myCardOnHand->canvasContains->canvasMCommand->AddChild(kResultNode);
    node->SetSize({520, 160});
    node->AddComponent<Engine::Text>();
    resultView_ = node;
  }
  if (resultView_) {
    resultView_->SetActive(true);
    if (auto* text = resultView_->GetComponent<Engine::Text>()) text->SetText(ResultText());
  }
}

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
