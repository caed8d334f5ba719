#pragma once

#include <memory>

#include "foundation/util/BaseSingleton.h"

namespace Orvane::TaiXiu {

class TaiXiuGamePlay;

// The entry of the Tai Xiu mini game. Made on first use (the window's
// creation), it makes the mini-game logic and installs it as the
// application's mini-game logic for the rest of the run: table games being
// selected and left never reset it.
class TaiXiuMain final : public BaseSingleton<TaiXiuMain> {
 public:
  std::shared_ptr<TaiXiuGamePlay> game;

 protected:
  void Init() override;

 private:
  TaiXiuMain() = default;
  friend BaseSingleton<TaiXiuMain>;
};

}  // namespace Orvane::TaiXiu
