#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/Event.h"
#include "engine/Routine.h"
#include "games/phom/logic/PhomDatagram.h"
#include "network/model/TableEvents.h"
#include "table/logic/GameEventHub.h"

namespace Orvane::Phom {

namespace Detail {
using namespace Core::Model;
using namespace Datagram;
// The record types in the order a record is matched against them.
using PhomHub = Table::GameEventHub<ResponseRestartGamePhom, ResponseCountDown, ResponseStartGame, ResponseCancelGame,
                                    ResponseJarBurn, ResponseRoomStateGamePhom, ResponseMCommand, ResponseChat,
                                    ResponseDealCardGamePhome, ResponsePickCard, ResponseThrowCard, ResponseTakeCard,
                                    ResponseRevealCard, ResponseSendCard, ResponseFinishGamePhom,
                                    ResponseSendCardTurn, ResponseRevealTurn>;
}  // namespace Detail

// The Phom event hub: the typed events of the table's view events, paced.
// Every record the game-logic base releases joins a queue; a periodic timer
// releases one record per tick to its typed event. The period is `delayTime`
// milliseconds when the timer starts (0: every frame); the table lengthens it
// while it resynchronises after a pause, so the backlog replays visibly, and
// learns from the one-shot `callBackPauseGame` when the queue has run empty.
// Made on first use, kept for the run. Main thread only.
class PhomGameObserver final : public Detail::PhomHub {
 public:
  template <class T>
  using Ev = Engine::Event<const T&>;

  static PhomGameObserver& Instance();

  Ev<Core::Model::ResponseJarBurn>& onJarBurn = On<Core::Model::ResponseJarBurn>();
  Ev<Core::Model::ResponseStartGame>& onStartGame = On<Core::Model::ResponseStartGame>();
  Ev<Core::Model::ResponseCancelGame>& onCancelGame = On<Core::Model::ResponseCancelGame>();
  Ev<Core::Model::ResponseMCommand>& onMCommand = On<Core::Model::ResponseMCommand>();
  Ev<Core::Model::ResponseChat>& onChatMessage = On<Core::Model::ResponseChat>();
  Ev<Datagram::ResponseRestartGamePhom>& onReStart = On<Datagram::ResponseRestartGamePhom>();
  Ev<Datagram::ResponseRoomStateGamePhom>& onRoomState = On<Datagram::ResponseRoomStateGamePhom>();
  Ev<Datagram::ResponseDealCardGamePhome>& onDealCard = On<Datagram::ResponseDealCardGamePhome>();
  Ev<Datagram::ResponseCountDown>& onCountDown = On<Datagram::ResponseCountDown>();
  Ev<Datagram::ResponsePickCard>& onPickCard = On<Datagram::ResponsePickCard>();
  Ev<Datagram::ResponseThrowCard>& onThrowCard = On<Datagram::ResponseThrowCard>();
  Ev<Datagram::ResponseTakeCard>& onTakeCard = On<Datagram::ResponseTakeCard>();
  Ev<Datagram::ResponseRevealCard>& onRevealCard = On<Datagram::ResponseRevealCard>();
  Ev<Datagram::ResponseSendCard>& onSendCard = On<Datagram::ResponseSendCard>();
  Ev<Datagram::ResponseFinishGamePhom>& onFinish = On<Datagram::ResponseFinishGamePhom>();
  Ev<Datagram::ResponseSendCardTurn>& onSendCardTurn = On<Datagram::ResponseSendCardTurn>();
  Ev<Datagram::ResponseRevealTurn>& onRevealTurn = On<Datagram::ResponseRevealTurn>();

  // Raised by the hand view after it sent the skip-lay-off request, and by
  // its arrange button; the table listens.
  std::function<void()> onCancelSend;
  std::function<void()> SortCardOnHand;

  // The period of the next pacing timer, in milliseconds.
  float delayTime = 0;
  // Run once when the queue next runs empty.
  std::function<void()> callBackPauseGame;

  // Listens on the game channel and lets the Phom logic release its queued
  // events.
  void StartGame();
  // Stops listening and pacing, drops the waiting records and the callback
  // (without running it). delayTime and the logic's delivery stay as they are.
  void EndGame();

  bool Listening() const { return token_.has_value(); }
  std::size_t Waiting() const { return pace_->responses.size(); }
  bool Pacing() const { return pace_->running; }

 private:
  PhomGameObserver();
  ~PhomGameObserver() override;

  struct Pace {
    std::deque<std::shared_ptr<Core::Model::DataModel>> responses;
    bool running = false;
    Engine::RoutineHandle timer;
  };
  void Receive(const std::shared_ptr<Core::Model::DataModel>& data);
  // Whether a record waits; on an empty queue also ends the pacing: the
  // period falls back to 0 and the callback runs once.
  bool checkResponse();
  static Engine::Routine Tick(std::weak_ptr<Pace> pace, double periodSeconds);

  std::shared_ptr<Pace> pace_ = std::make_shared<Pace>();
  std::optional<Engine::ListenerToken> token_;
};

}  // namespace Orvane::Phom
