/*
 * Makes a new game logic on every call and finds the Phom module by casting the registry's current
 * one.
 */
#include "games/phom/logic/PhomMain.h"

#include "games/phom/logic/PhomGameplay.h"

namespace Orvane::Phom {

std::shared_ptr<Core::IGameplay> PhomMain::CreateGameplay() { return std::make_shared<PhomGameplay>(); }

std::shared_ptr<PhomMain> PhomMain::Current() {
  return std::dynamic_pointer_cast<PhomMain>(Core::GameModules::Current());
}

}  // namespace Orvane::Phom
