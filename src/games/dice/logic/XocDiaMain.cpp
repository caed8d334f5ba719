/*
 * Builds the table's game logic and finds the running module by a checked downcast of the
 * registry's current one.
 */
#include "games/dice/logic/XocDiaMain.h"

#include "games/dice/logic/XocDiaGameplay.h"

namespace Orvane::Xocdia {

std::shared_ptr<Core::IGameplay> XocDiaMain::CreateGameplay() { return std::make_shared<XocDiaGameplay>(); }

std::shared_ptr<XocDiaMain> XocDiaMain::Current() {
  return std::dynamic_pointer_cast<XocDiaMain>(Core::GameModules::Current());
}

}  // namespace Orvane::Xocdia
