/*
 * Creates the Sam game logic for a table and narrows the registry's current module to this type.
 */
#include "games/tienlen_sam/logic/SamMain.h"

#include "games/tienlen_sam/logic/SamGameplay.h"

namespace Orvane::Sam {

std::shared_ptr<Core::IGameplay> SamMain::CreateGameplay() { return std::make_shared<SamGameplay>(); }

std::shared_ptr<SamMain> SamMain::Current() {
  // The cast yields null both for no current module and for another game's, so callers must check
  // the result.
  return std::dynamic_pointer_cast<SamMain>(Core::GameModules::Current());
}

}  // namespace Orvane::Sam
