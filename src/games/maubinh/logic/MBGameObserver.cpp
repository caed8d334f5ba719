#include "games/maubinh/logic/MBGameObserver.h"

#include "games/maubinh/logic/APIMBGame.h"

namespace Orvane::MB {

MBGameObserver& MBGameObserver::Instance() {
  static MBGameObserver* instance = new MBGameObserver();  // kept for the whole run
  return *instance;
}

void MBGameObserver::StartGame() { Detail::MBHub::StartGame(API::APIMBGame::GetMBGameplay()); }

}  // namespace Orvane::MB
