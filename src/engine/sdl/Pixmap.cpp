/*
 * Keeps an image as one block of bytes with no padding between rows, so a pixel starts at (y *
 * width + x) * 4. At, Set and Blend check their coordinates, which lets callers run past the
 * edges. Draw tints source pixels and sends them through Blend, while CopyFrom replaces pixels
 * through Set, alpha included.
 */
#include "engine/sdl/Pixmap.h"

#include <algorithm>
#include <cassert>

namespace Orvane::Engine::Sdl {

// Negative sizes become 0 and leave no bytes at all.
Pixmap::Pixmap(int width_, int height_, Rgba fill) : width(std::max(0, width_)), height(std::max(0, height_)) {
  bytes.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    bytes[i] = fill.r;
    bytes[i + 1] = fill.g;
    bytes[i + 2] = fill.b;
    bytes[i + 3] = fill.a;
  }
}

Rgba Pixmap::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) {
    return Rgba{0, 0, 0, 0};
  }
  const std::uint8_t* p = &bytes[(static_cast<std::size_t>(y) * width + x) * 4];
  return Rgba{p[0], p[1], p[2], p[3]};
}

void Pixmap::Set(int x, int y, Rgba colour) {
  if (x < 0 || y < 0 || x >= width || y >= height) {
    return;
  }
  std::uint8_t* p = &bytes[(static_cast<std::size_t>(y) * width + x) * 4];
  p[0] = colour.r;
  p[1] = colour.g;
  p[2] = colour.b;
  p[3] = colour.a;
}

void Pixmap::Blend(int x, int y, Rgba colour, float coverage) {
  if (x < 0 || y < 0 || x >= width || y >= height || coverage <= 0.0f) {
    return;
  }
  const float sa = (colour.a / 255.0f) * std::min(coverage, 1.0f);
  if (sa <= 0.0f) {
    return;
  }
  std::uint8_t* p = &bytes[(static_cast<std::size_t>(y) * width + x) * 4];
  const float da = p[3] / 255.0f;
  // With straight alpha the mixed colour has to be divided by the resulting alpha. Red 255 at
  // coverage 0.5 over an opaque pixel with red 0 gives 127.5, stored as 128; over a fully
  // transparent pixel the source colour stays whole and only its alpha is halved. The divisor is
  // above zero because the source alpha is.
  const float oa = sa + da * (1.0f - sa);
  auto channel = [&](std::uint8_t s, std::uint8_t d) {
    const float v = (s * sa + d * da * (1.0f - sa)) / oa;
    return static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
  };
  p[0] = channel(colour.r, p[0]);
  p[1] = channel(colour.g, p[1]);
  p[2] = channel(colour.b, p[2]);
  p[3] = static_cast<std::uint8_t>(std::clamp(oa * 255.0f + 0.5f, 0.0f, 255.0f));
}

void Pixmap::CopyFrom(const Pixmap& source, int sourceX, int sourceY, int w, int h, int x, int y) {
  for (int row = 0; row < h; ++row) {
    const int sy = sourceY + row;
    const int dy = y + row;
    if (sy < 0 || sy >= source.height || dy < 0 || dy >= height) {
      continue;
    }
    for (int col = 0; col < w; ++col) {
      const int sx = sourceX + col;
      const int dx = x + col;
      if (sx < 0 || sx >= source.width || dx < 0 || dx >= width) {
        continue;
      }
      Set(dx, dy, source.At(sx, sy));
    }
  }
}

void Pixmap::Draw(const Pixmap& source, int x, int y, Rgba tint) {
  for (int sy = 0; sy < source.height; ++sy) {
    for (int sx = 0; sx < source.width; ++sx) {
      Rgba c = source.At(sx, sy);
      if (c.a == 0) {
        continue;
      }
      // A tint of 255 leaves a channel exact; otherwise the division rounds down, so 200 tinted by
      // 128 gives 100.
      c.r = static_cast<std::uint8_t>(c.r * tint.r / 255);
      c.g = static_cast<std::uint8_t>(c.g * tint.g / 255);
      c.b = static_cast<std::uint8_t>(c.b * tint.b / 255);
      c.a = static_cast<std::uint8_t>(c.a * tint.a / 255);
      Blend(x + sx, y + sy, c);
    }
  }
}

}  // namespace Orvane::Engine::Sdl
