/*
 * Creates the Tai Xiu logic and shares one object between game and OrvaneMain.
 */
#include "games/dice/logic/TaiXiuMain.h"

#include "core/app/OrvaneMain.h"
#include "games/dice/logic/TaiXiuGamePlay.h"

namespace Orvane::TaiXiu {

void TaiXiuMain::Init() {
  game = std::make_shared<TaiXiuGamePlay>();
  OrvaneMain::SetMiniGameLogic(game);
}

}  // namespace Orvane::TaiXiu
