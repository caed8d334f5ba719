/*
 * Holds the one Tien Len event hub and starts it on the release function that APITldlGame supplies
 * for queued events.
 */
#include "games/tienlen_sam/logic/TLDLGameObserver.h"

#include "games/tienlen_sam/logic/APITldlGame.h"

namespace Orvane::TLDL {

TLDLGameObserver& TLDLGameObserver::Instance() {
  static TLDLGameObserver* instance = new TLDLGameObserver();  // kept for the whole run
  return *instance;
}

void TLDLGameObserver::StartGame() { Detail::TLDLHub::StartGame(API::APITldlGame::GetTldlGameplay()); }

}  // namespace Orvane::TLDL
