/*
 * Carries a table's quit request to the services and routes rule queries to the functions a game
 * has installed. The queries live in one static record shared by all presenters, so an installed
 * function stays in force across tables until it is replaced. With none installed, a query logs a
 * warning and returns an empty or zero result.
 */
#include "table/view/GameplayPresenter.h"

#include "foundation/logging/Logger.h"
#include "table/logic/TableServices.h"

namespace Orvane::Table {

namespace {
struct RuleQueries {
  std::function<std::any(const Core::Model::CardList&)> cardsResolver;
  std::function<int(const Core::Model::CardList&)> markPhome;
  std::function<void()> sortUnDone;
};
RuleQueries& Queries() {
  static RuleQueries queries;
  return queries;
}
}  // namespace

GameplayPresenter::GameplayPresenter(IGameplayView* v, const Engine::Object* viewObject)
    : view(v), viewObject_(viewObject != nullptr ? viewObject->Id() : Engine::ObjectId{}) {}

// The answer may come after the presenter is gone, so the callback captures the view pointer and
// the object id instead of this. The id is checked before the view is touched. A presenter built
// without a view object has a null id and skips that check, so its view must outlive the answer.
void GameplayPresenter::QuitGame() {
  IGameplayView* target = view;
  const Engine::ObjectId alive = viewObject_;
  TableServices::Current().QuitGame([target, alive](bool status, const std::string& message) {
    if (status || target == nullptr) return;
    if (!alive.IsNull() && !Engine::Object::IsUsable(alive)) return;
    target->ShowError(message);
  });
}

void GameplayPresenter::PauseGame() { TableServices::Current().QuitGame(nullptr); }

std::any GameplayPresenter::CardsResolver(const CardList& cards) const {
  if (Queries().cardsResolver) return Queries().cardsResolver(cards);
  Logger::LogWarning("No game resolves Lieng hands at this table");
  return {};
}

int GameplayPresenter::MarkPhome(const CardList& cards) const {
  if (Queries().markPhome) return Queries().markPhome(cards);
  Logger::LogWarning("No game counts Phom points at this table");
  return 0;
}

void GameplayPresenter::SortUnDoneGameMB() const {
  if (Queries().sortUnDone) {
    Queries().sortUnDone();
  } else {
    Logger::LogWarning("No game re-arranges Mau Binh hands at this table");
  }
}

void GameplayPresenter::SetCardsResolver(std::function<std::any(const CardList&)> query) {
  Queries().cardsResolver = std::move(query);
}
void GameplayPresenter::SetMarkPhome(std::function<int(const CardList&)> query) { Queries().markPhome = std::move(query); }
void GameplayPresenter::SetSortUnDoneGameMB(std::function<void()> request) { Queries().sortUnDone = std::move(request); }

}  // namespace Orvane::Table
