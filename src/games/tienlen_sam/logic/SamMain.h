#pragma once

#include <memory>

#include "core/app/GameModules.h"

namespace Orvane::Sam {

// The entry of the Sam module. The module registry makes a fresh one at each
// room join of a Sam table; when the flow enters the table scene it makes
// the Sam game logic, installed as the table's logic.
class SamMain final : public Core::GameModule {
 public:
  void StartListen() override {}
  std::shared_ptr<Core::IGameplay> CreateGameplay() override;

  // The Sam module started last; null when the current module is none or another game's.
  static std::shared_ptr<SamMain> Current();
};

}  // namespace Orvane::Sam
