#pragma once

#include <memory>
#include <string>
#include <tuple>

#include "engine/Event.h"
#include "network/model/AbstractData.h"
#include "network/model/TableEvents.h"
#include "table/logic/IGameplay.h"

namespace Orvane::Table {

// The typed side of a game's view events. A game logic hands untyped
// records to ServerEventDispatcher::onGameEvent; a hub listens there while
// the game's table is open and raises, for each record, the event of the
// first listed type the record is (a subclass matches too). Records of no
// listed type, and null records, are dropped.
//
//   class PhomGameObserver : public Table::GameEventHub<ResponseChat, ..., ResponseThrowCardGamePhom> {
//    public:
//     Engine::Event<const ResponseChat&>& onChatMessage = On<ResponseChat>();
//   };
//
// Main thread only.
template <class... Records>
class GameEventHub {
 public:
  GameEventHub() = default;
  GameEventHub(const GameEventHub&) = delete;
  GameEventHub& operator=(const GameEventHub&) = delete;
  virtual ~GameEventHub() { EndGame(); }

  template <class R>
  Engine::Event<const R&>& On() {
    return std::get<Engine::Event<const R&>>(events_);
  }

  // Listens on the game channel, then lets the logic release its queued
  // events (the first one inside this call). A second start while listening
  // only switches the logic's delivery on.
  void StartGame(Core::Model::IGameplay* logic) {
    if (!listening_) {
      token_ = Core::Model::ServerEventDispatcher::onGameEvent.Add(
          [this](const std::string&, const std::shared_ptr<Core::Model::DataModel>& data) { Dispatch(data); });
      listening_ = true;
    }
    if (logic != nullptr) logic->SetIsClientListening(true);
  }
  // Stops listening; the logic's delivery switch is left as it is.
  void EndGame() {
    if (!listening_) return;
    Core::Model::ServerEventDispatcher::onGameEvent.Remove(token_);
    listening_ = false;
  }
  bool IsListening() const { return listening_; }

  // Raises the event of the record's type; true when a type matched.
  bool Dispatch(const std::shared_ptr<Core::Model::DataModel>& data) {
    if (!data) return false;
    return (TryRaise<Records>(*data) || ...);
  }

 private:
  template <class R>
  bool TryRaise(const Core::Model::DataModel& data) {
    const auto* record = dynamic_cast<const R*>(&data);
    if (record == nullptr) return false;
    auto& event = On<R>();
    if (!event.Empty()) event.Invoke(*record);
    return true;
  }

  std::tuple<Engine::Event<const Records&>...> events_;
  Engine::ListenerToken token_;
  bool listening_ = false;
};

}  // namespace Orvane::Table
