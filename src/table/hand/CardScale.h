#pragma once

#include "engine/Math.h"

namespace Orvane::Table {

// The uniform scale of a card-view preset: 1 -> 1.0, 2 -> 0.8, 3 -> 0.65,
// 4 -> 0.55, 5 -> 0.35, 6 -> 0.7; any other value gives the zero vector.
constexpr Engine::Vector3 CardScale(int preset) {
  float s = 0;
  switch (preset) {
    case 1: s = 1.0f; break;
    case 2: s = 0.8f; break;
    case 3: s = 0.65f; break;
    case 4: s = 0.55f; break;
    case 5: s = 0.35f; break;
    case 6: s = 0.7f; break;
    default: s = 0; break;
  }
  return {s, s, s};
}

}  // namespace Orvane::Table
