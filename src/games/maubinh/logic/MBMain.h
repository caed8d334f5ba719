#pragma once

#include <memory>

#include "core/app/GameModules.h"

namespace Orvane::MB {

class MBGameplay;

// The entry of the Mau Binh module. The module registry makes a fresh one at
// each join of a Mau Binh room; when the flow enters the table scene it
// makes the game logic, kept in `game` and installed as the table's logic.
class MBMain final : public Core::GameModule {
 public:
  void StartListen() override {}
  std::shared_ptr<Core::IGameplay> CreateGameplay() override;

  // The game logic made last by this module; null before the table scene.
  std::shared_ptr<MBGameplay> game;

  // The Mau Binh module started last; null when the current module is none
  // or another game's.
  static std::shared_ptr<MBMain> Current();
};

}  // namespace Orvane::MB
