#include "games/dice/logic/TaiXiuGameObserver.h"

#include "games/dice/logic/APITaiXiuGame.h"
#include "games/dice/logic/TaiXiuGamePlay.h"

namespace Orvane::TaiXiu {

namespace {
std::shared_ptr<TaiXiuGameObserver>& Current() {
  static std::shared_ptr<TaiXiuGameObserver> instance;
  return instance;
}
}  // namespace

std::shared_ptr<TaiXiuGameObserver> TaiXiuGameObserver::Shared() {
  if (!Current()) Current() = std::make_shared<TaiXiuGameObserver>();
  return Current();
}

TaiXiuGameObserver& TaiXiuGameObserver::Instance() { return *Shared(); }

TaiXiuGamePlay& TaiXiuGameObserver::Game() { return APIs::APITaiXiuGame::GetTaiXiuGamePlay(); }

void TaiXiuGameObserver::Reset() {
  if (Current()) Current()->EndGame();
}

void TaiXiuGameObserver::StartGame() {
  Detail::TaiXiuHub::StartGame(&Game());
  APIs::APITaiXiuGame::JoinTaiXiu();
}

void TaiXiuGameObserver::EndGame() {
  Detail::TaiXiuHub::EndGame();
  // The retired hub stays alive until the next one retires: EndGame may run
  // inside one of its own handlers.
  static std::shared_ptr<TaiXiuGameObserver> retired;
  if (Current().get() == this) retired = std::move(Current());
}

}  // namespace Orvane::TaiXiu
