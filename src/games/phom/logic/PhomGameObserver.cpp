/*
 * Queues the records from the server event dispatcher and releases them one per tick to the typed
 * events. Receive fills the queue and starts the Tick routine if none is running; Tick asks
 * checkResponse before each release and ends once the queue is empty. Queue, running flag and
 * timer live in one Pace object, which the routine holds only weakly. Nothing is queued until
 * StartGame subscribes.
 */
#include "games/phom/logic/PhomGameObserver.h"

#include "foundation/logging/Logger.h"
#include "games/phom/logic/APIPhomGame.h"
#include "table/logic/TableServices.h"

namespace Orvane::Phom {

PhomGameObserver& PhomGameObserver::Instance() {
  static PhomGameObserver* instance = new PhomGameObserver();  // kept for the whole run
  return *instance;
}

PhomGameObserver::PhomGameObserver() = default;
PhomGameObserver::~PhomGameObserver() { EndGame(); }

void PhomGameObserver::StartGame() {
  // A second subscription would queue each record twice.
  if (!token_) {
    token_ = Core::Model::ServerEventDispatcher::onGameEvent.Add(
        [this](const std::string&, const std::shared_ptr<Core::Model::DataModel>& data) { Receive(data); });
  }
  if (PhomGameplay* game = API::APIPhomGame::GetPhomGameplay()) game->SetIsClientListening(true);
}

void PhomGameObserver::EndGame() {
  if (token_) {
    Core::Model::ServerEventDispatcher::onGameEvent.Remove(*token_);
    token_.reset();
  }
  if (pace_->running) pace_->timer.Stop();
  pace_->running = false;
  pace_->responses.clear();
  callBackPauseGame = nullptr;
}

void PhomGameObserver::Receive(const std::shared_ptr<Core::Model::DataModel>& data) {
  pace_->responses.push_back(data);  // a null record too: it uses a tick
  if (pace_->running) return;
  Engine::Object* host = Table::TableServices::Current().RoutineHost();
  // The record stays queued and running stays false, so the next Receive tries again.
  if (host == nullptr) {
    Logger::LogError("No routine host: the Phom view events wait");
    return;
  }
  pace_->running = true;
  pace_->timer = Engine::StartRoutine(host, Tick(pace_, delayTime / 1000.0));
}

bool PhomGameObserver::checkResponse() {
  if (!pace_->responses.empty()) return true;
  delayTime = 0;
  pace_->running = false;
  if (callBackPauseGame) {
    // Cleared before the call, so a callback that sets a new callBackPauseGame keeps it.
    auto callback = std::move(callBackPauseGame);
    callBackPauseGame = nullptr;
    callback();
  }
  return false;
}

Engine::Routine PhomGameObserver::Tick(std::weak_ptr<Pace> weak, double periodSeconds) {
  while (true) {
    if (periodSeconds > 0) {
      co_await Engine::Wait::Seconds(periodSeconds);
    } else {
      co_await Engine::Wait::NextFrame{};
    }
    // EndGame may have run during the wait.
    std::shared_ptr<Pace> pace = weak.lock();
    if (!pace || !pace->running) co_return;
    PhomGameObserver& hub = Instance();
    if (!hub.checkResponse()) co_return;
    // Popped before Dispatch, so a record whose listener throws does not come round again.
    std::shared_ptr<Core::Model::DataModel> record = std::move(pace->responses.front());
    pace->responses.pop_front();
    try {
      hub.Dispatch(record);
    } catch (const std::exception& e) {
      Logger::LogError("A Phom table listener failed");
      Logger::LogException(e);
    }
  }
}

}  // namespace Orvane::Phom
