/*
 * Holds the single Sam event hub and starts it on the Sam logic of the table current at that
 * moment.
 */
#include "games/tienlen_sam/logic/SamGameObserver.h"

#include "games/tienlen_sam/logic/APISamGame.h"

namespace Orvane::Sam {

SamGameObserver& SamGameObserver::Instance() {
  static SamGameObserver* instance = new SamGameObserver();  // kept for the whole run
  return *instance;
}

void SamGameObserver::StartGame() { Detail::SamHub::StartGame(API::APISamGame::GetSamGameplay()); }

}  // namespace Orvane::Sam
