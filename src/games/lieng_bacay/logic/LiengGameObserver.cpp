/*
 * Hands out the single Lieng hub and starts it with the gameplay that APILiengGame gives at that
 * moment.
 */
#include "games/lieng_bacay/logic/LiengGameObserver.h"

#include "games/lieng_bacay/logic/APILiengGame.h"

namespace Orvane::Lieng {

LiengGameObserver& LiengGameObserver::Instance() {
  static LiengGameObserver* instance = new LiengGameObserver();  // kept for the whole run
  return *instance;
}

void LiengGameObserver::StartGame() { Detail::LiengHub::StartGame(API::APILiengGame::GetLiengGameplay()); }

}  // namespace Orvane::Lieng
