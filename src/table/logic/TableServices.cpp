/*
 * Holds the default behaviour of the table services and the one slot that decides which services
 * the table uses. Callers go through Current on each use, so an installed object takes over from
 * the next call on.
 */
#include "table/logic/TableServices.h"

#include "table/logic/AppTableServices.h"

#include "engine/Engine.h"
#include "foundation/storage/EnginePreferences.h"

namespace Orvane::Table {

namespace {
ITableServices*& Installed() {
  static ITableServices* installed = nullptr;
  return installed;
}
}  // namespace

std::optional<std::vector<std::shared_ptr<Core::Model::DataChat>>> ITableServices::ChatHistory() const {
  return chatHistory_;
}

// The history comes into being with its first line, so a present history is never empty.
void ITableServices::AddDataChat(std::shared_ptr<Core::Model::DataChat> line) {
  if (!chatHistory_) chatHistory_.emplace();
  chatHistory_->push_back(std::move(line));
}

void ITableServices::ClearChatHistory() { chatHistory_.reset(); }

Engine::Object* ITableServices::RoutineHost() const {
  Engine::Engine* engine = Engine::Engine::Current();
  return engine != nullptr ? &engine->Runner() : nullptr;
}

// Only raises the event; storing the line is the separate job of AddDataChat.
void ITableServices::SetChatMessage(std::shared_ptr<Core::Model::DataChat> line) {
  if (!onChatMessage_.Empty()) onChatMessage_.Invoke(line);
}

Engine::ListenerToken ITableServices::AddChatMessageListener(
    const Engine::Object* owner, std::function<void(const std::shared_ptr<Core::Model::DataChat>&)> listener) {
  return onChatMessage_.Add(owner, std::move(listener));
}

Utils::Storage::IStorage& ITableServices::Preferences() const { return EnginePreferences::Instance(); }

// The slot is read on every call, so a reference kept by a caller does not follow a later Install.
ITableServices& TableServices::Current() {
  static AppTableServices defaults;
  ITableServices* installed = Installed();
  return installed != nullptr ? *installed : defaults;
}

void TableServices::Install(ITableServices* services) { Installed() = services; }

}  // namespace Orvane::Table
