#pragma once

#include <memory>

#include "core/app/GameModules.h"

namespace Orvane::Xocdia {

// The entry of the Xoc Dia module. The module registry makes a fresh one at
// each room join of a Xoc Dia table; when the flow enters the table scene it
// makes the Xoc Dia game logic, installed as the table's logic.
class XocDiaMain final : public Core::GameModule {
 public:
  void StartListen() override {}
  std::shared_ptr<Core::IGameplay> CreateGameplay() override;

  // The Xoc Dia module started last; null when the current module is none or another game's.
  static std::shared_ptr<XocDiaMain> Current();
};

}  // namespace Orvane::Xocdia
