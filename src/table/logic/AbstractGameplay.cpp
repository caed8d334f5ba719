#include "table/logic/AbstractGameplay.h"

#include <exception>

#include "engine/Engine.h"
#include "foundation/logging/Logger.h"
#include "network/model/TableEvents.h"
#include "table/logic/TableServices.h"

namespace Orvane::Core::Model {

AbstractGameplayBase::AbstractGameplayBase() : queue_(std::make_shared<EventQueue>()) {}

AbstractGameplayBase::~AbstractGameplayBase() {
  // The routine notices the queue is gone on its next step; stopping it now
  // frees its frame at once.
  if (queue_->routine.IsRunning()) queue_->routine.Stop();
}

void AbstractGameplayBase::DispathToClient(const std::string& command, std::shared_ptr<DataModel> data) {
  if (queue_->listening && queue_->waiting.empty()) {
    SendGameEventToClient(command, data);
    return;
  }
  queue_->waiting.emplace_back(command, std::move(data));
}

bool AbstractGameplayBase::IsClientListening() const { return queue_->listening; }

void AbstractGameplayBase::SetIsClientListening(bool listening) {
  if (listening == queue_->listening) return;
  queue_->listening = listening;
  if (listening) StartDelivery();
}

std::size_t AbstractGameplayBase::QueuedEventCount() const { return queue_->waiting.size(); }

void AbstractGameplayBase::ResetEventQueue() {
  queue_->waiting.clear();
  queue_->listening = false;
}

void AbstractGameplayBase::SendGameEventToClient(const std::string& command, const std::shared_ptr<DataModel>& data) {
  try {
    ServerEventDispatcher::SetGameEvent(command, data);
  } catch (const std::exception& e) {
    Logger::LogError("A table observer failed on the view event {0}", {command});
    Logger::LogException(e);
  } catch (...) {
    Logger::LogError("A table observer failed on the view event {0}", {command});
  }
}

void AbstractGameplayBase::StartDelivery() {
  // NOTE: listening switched off and on again while the routine still runs:
  // the running routine goes on delivering, so no event is sent twice.
  if (queue_->routineRunning && queue_->routine.IsRunning()) return;
  Engine::Object* host = Table::TableServices::Current().RoutineHost();
  if (host == nullptr) {
    Logger::LogError("No routine host: the queued view events wait");
    return;
  }
  queue_->routineRunning = true;
  queue_->routine = Engine::StartRoutine(host, ProcessStackWaiting(queue_));
}

Engine::Routine AbstractGameplayBase::ProcessStackWaiting(std::weak_ptr<EventQueue> weak) {
  bool waitingMode = false;
  bool idleFrameDone = false;
  while (true) {
    {
      std::shared_ptr<EventQueue> queue = weak.lock();
      if (!queue) co_return;
      if (!waitingMode) {
        if (queue->waiting.empty()) {
          // One more idle frame, then the routine ends; an event queued
          // meanwhile (delivery switched off and on again) keeps it going.
          if (idleFrameDone) {
            queue->routineRunning = false;
            co_return;
          }
          idleFrameDone = true;
        } else {
          waitingMode = true;
        }
      }
      if (waitingMode && queue->listening && !queue->waiting.empty()) {
        auto event = std::move(queue->waiting.front());
        queue->waiting.pop_front();
        waitingMode = false;
        idleFrameDone = false;
        SendGameEventToClient(event.first, event.second);
      }
    }
    co_await Engine::Wait::NextFrame{};
  }
}

}  // namespace Orvane::Core::Model
