#include "games/lieng_bacay/logic/BaCayMain.h"

#include "games/lieng_bacay/logic/BaCayGameplay.h"

namespace Orvane::BaCay {

std::shared_ptr<Core::IGameplay> BaCayMain::CreateGameplay() { return std::make_shared<BaCayGameplay>(); }

std::shared_ptr<BaCayMain> BaCayMain::Current() {
  return std::dynamic_pointer_cast<BaCayMain>(Core::GameModules::Current());
}

}  // namespace Orvane::BaCay
