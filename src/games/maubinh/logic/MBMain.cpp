/*
 * Creates the table logic, shares its ownership between `game` and the caller, and casts the
 * current module to this type.
 */
#include "games/maubinh/logic/MBMain.h"

#include "games/maubinh/logic/MBGameplay.h"

namespace Orvane::MB {

std::shared_ptr<Core::IGameplay> MBMain::CreateGameplay() {
  game = std::make_shared<MBGameplay>();
  return game;
}

std::shared_ptr<MBMain> MBMain::Current() { return std::dynamic_pointer_cast<MBMain>(Core::GameModules::Current()); }

}  // namespace Orvane::MB
