#pragma once

#include <memory>

#include "core/app/GameModules.h"

namespace Orvane::TLDL {

// The entry of the Tien Len module (TLMN, TLDL and every game without a
// module of its own). The module registry makes a fresh one at each room
// join; when the flow enters the table scene it makes the game logic, kept
// in `game` and installed as the table's logic.
class TLDLMain final : public Core::GameModule {
 public:
  void StartListen() override {}
  std::shared_ptr<Core::IGameplay> CreateGameplay() override;

  // The Tien Len module started last; null when the current module is none
  // or another game's.
  static std::shared_ptr<TLDLMain> Current();
};

}  // namespace Orvane::TLDL
