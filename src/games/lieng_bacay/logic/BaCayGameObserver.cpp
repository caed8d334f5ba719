/*
 * Builds the one Ba Cay event hub on first use and starts its base with the logic that APIBaCay
 * returns.
 */
#include "games/lieng_bacay/logic/BaCayGameObserver.h"

#include "games/lieng_bacay/logic/APIBaCay.h"

namespace Orvane::BaCay {

BaCayGameObserver& BaCayGameObserver::Instance() {
  static BaCayGameObserver* instance = new BaCayGameObserver();  // kept for the whole run
  return *instance;
}

void BaCayGameObserver::StartGame() { Detail::BaCayHub::StartGame(API::APIBaCay::GetBaCayGameplay()); }

}  // namespace Orvane::BaCay
