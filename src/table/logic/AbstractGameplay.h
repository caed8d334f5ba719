#pragma once

#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "engine/Routine.h"
#include "table/logic/IGameplay.h"

namespace Orvane::Core::Model {

// The base of every game logic: the queue of view events and their
// delivery to the table's observers through ServerEventDispatcher.
//
// While the views do not listen (the table is still being built), view
// events wait in the queue. Once they listen, the queued events are released
// one per frame, in order, the first inside the write that switches
// listening on; a new event goes straight through only while nothing waits,
// so it never overtakes a queued one.
//
// A game logic derives from AbstractGameplay<PlayerRecord> and implements the
// game members of IGameplay; its EnterGameplay calls ResetEventQueue().
class AbstractGameplayBase : public IGameplay {
 public:
  AbstractGameplayBase();
  ~AbstractGameplayBase() override;
  AbstractGameplayBase(const AbstractGameplayBase&) = delete;
  AbstractGameplayBase& operator=(const AbstractGameplayBase&) = delete;

  void DispathToClient(const std::string& command, std::shared_ptr<DataModel> data) override;
  bool IsClientListening() const override;
  // A write of the value it has does nothing. false -> true starts the
  // delivery routine on the application's routine host; true -> false only
  // pauses delivery (events then wait, none is lost).
  void SetIsClientListening(bool listening) override;

  // The events waiting for delivery, oldest first.
  std::size_t QueuedEventCount() const;

 protected:
  // Empties the queue and switches delivery off: what every game's
  // EnterGameplay does on its freshly made logic.
  void ResetEventQueue();
  // Raises the event on ServerEventDispatcher::onGameEvent (lost when nobody
  // listens). A listener that throws is logged; the event counts as delivered.
  static void SendGameEventToClient(const std::string& command, const std::shared_ptr<DataModel>& data);

 public:
  // The queue lives apart from the logic so that the delivery routine, which
  // runs on the application's runner, notices when the logic is gone.
  struct EventQueue {
    std::deque<std::pair<std::string, std::shared_ptr<DataModel>>> waiting;
    bool listening = false;
    bool routineRunning = false;
    Engine::RoutineHandle routine;
  };

 private:
  static Engine::Routine ProcessStackWaiting(std::weak_ptr<EventQueue> queue);
  void StartDelivery();

  std::shared_ptr<EventQueue> queue_;
};

// T is the game's seated-player record; the base does not use it.
template <class T>
class AbstractGameplay : public AbstractGameplayBase {
 public:
  using PlayerController = T;
};

}  // namespace Orvane::Core::Model
