/*
 * Provides one Xoc Dia event hub that is never destroyed, so references to it stay valid, and
 * starts it on the current table's logic.
 */
#include "games/dice/logic/XocDiaGameObserver.h"

#include "games/dice/logic/APIXocDiaGame.h"

namespace Orvane::Xocdia {

XocDiaGameObserver& XocDiaGameObserver::Instance() {
  static XocDiaGameObserver* instance = new XocDiaGameObserver();  // kept for the whole run
  return *instance;
}

XocDiaGameplay* XocDiaGameObserver::Game() { return APIs::APIXocDiaGame::GetXocDiaGamePlay(); }

void XocDiaGameObserver::StartGame() { Detail::XocDiaHub::StartGame(Game()); }

}  // namespace Orvane::Xocdia
