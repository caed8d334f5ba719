#pragma once

// Reading a frame drawn off screen (`E2eClient::Capture`): how many pixels
// of a kind stand around a point of the world (y up; the frame's rows run
// down).

#include "engine/Math.h"
#include "engine/sdl/Pixmap.h"

namespace Orvane::Testing {

// A card's face: near white.
inline bool Paper(Engine::Sdl::Rgba c) { return c.r > 200 && c.g > 200 && c.b > 200; }

// The pixels passing `test` in the square of side 2 * half + 1 around `at`.
inline int PixelsAround(const Engine::Sdl::Pixmap& frame, Engine::Vector2 at, int half, bool (*test)(Engine::Sdl::Rgba)) {
  int n = 0;
  for (int dy = -half; dy <= half; ++dy)
    for (int dx = -half; dx <= half; ++dx)
      n += test(frame.At(static_cast<int>(at.x) + dx, frame.Height() - static_cast<int>(at.y) + dy)) ? 1 : 0;
  return n;
}

}  // namespace Orvane::Testing
