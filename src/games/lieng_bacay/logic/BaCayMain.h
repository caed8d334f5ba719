#pragma once

#include <memory>

#include "core/app/GameModules.h"

namespace Orvane::BaCay {

// The entry of the Ba Cay module. The module registry makes a fresh one at
// each room join of a Ba Cay table; when the flow enters the table scene it
// makes the Ba Cay game logic, installed as the table's logic.
class BaCayMain final : public Core::GameModule {
 public:
  void StartListen() override {}
  std::shared_ptr<Core::IGameplay> CreateGameplay() override;

  // The Ba Cay module started last; null when the current module is none or another game's.
  static std::shared_ptr<BaCayMain> Current();
};

}  // namespace Orvane::BaCay
