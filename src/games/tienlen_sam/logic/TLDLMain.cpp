/*
 * Creates a separate game logic at each call, and finds the current module by a checked cast to
 * this type.
 */
#include "games/tienlen_sam/logic/TLDLMain.h"

#include "games/tienlen_sam/logic/TLDLGameplay.h"

namespace Orvane::TLDL {

std::shared_ptr<Core::IGameplay> TLDLMain::CreateGameplay() { return std::make_shared<TLDLGameplay>(); }

std::shared_ptr<TLDLMain> TLDLMain::Current() {
  return std::dynamic_pointer_cast<TLDLMain>(Core::GameModules::Current());
}

}  // namespace Orvane::TLDL
