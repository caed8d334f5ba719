#pragma once

#include <memory>

#include "core/app/GameModules.h"

namespace Orvane::Phom {

// The entry of the Phom module. The module registry makes a fresh one at
// each join of a Phom room; when the flow enters the table scene it makes the
// game logic, kept in `game` and installed as the table's logic.
class PhomMain final : public Core::GameModule {
 public:
  void StartListen() override {}
  std::shared_ptr<Core::IGameplay> CreateGameplay() override;

  // The Phom module started last; null when the current module is none or
  // another game's.
  static std::shared_ptr<PhomMain> Current();
};

}  // namespace Orvane::Phom
