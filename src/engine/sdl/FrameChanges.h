#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/backend/RenderBackend.h"

namespace Orvane::Engine::Sdl {

// Everything one render item's pixels depend on, copied out of the item and
// the graphic it points to. Comparing a frame's records with the last
// frame's tells what changed without relying on anyone marking it: drawn
// values live in public fields too (a canvas group's alpha, a canvas's
// sorting order), and a dirty flag would miss those.
struct DrawRecord {
  const void* graphic = nullptr;
  const void* sprite = nullptr;
  const void* texture = nullptr;
  std::uint64_t version = 0;   // of a text (its content and style)
  std::uint64_t textHash = 0;  // of a text's characters
  // world matrix (6), local rectangle (4), colour (4), clip rectangle (4),
  // sprite rectangle (4), fill amount, nine-slice borders (4)
  std::array<float, 27> values{};
  std::uint32_t flags = 0;  // kind, image type, fill method, origin, direction, aspect, text layout

  bool operator==(const DrawRecord&) const = default;
};

// A rectangle of output pixels, half open: [x0, x1) x [y0, y1).
struct PixelRect {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;

  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  long long Area() const { return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
  bool Overlaps(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool Covers(const PixelRect& o) const { return x0 <= o.x0 && y0 <= o.y0 && x1 >= o.x1 && y1 >= o.y1; }
  static PixelRect Union(const PixelRect& a, const PixelRect& b);
  static PixelRect Intersect(const PixelRect& a, const PixelRect& b);
  bool operator==(const PixelRect&) const = default;
};

// The record of one item; the clip rectangle is the resolved one, so that a
// clip moving with an unchanged item counts as a change.
DrawRecord MakeDrawRecord(const RenderList& list, const RenderItem& item);

// The parts of the screen to draw again: a few rectangles, merged when they
// touch, collapsing into one when there are too many.
class DirtyRegions {
 public:
  static constexpr std::size_t MaxRects = 6;

  void Clear() { rects.clear(); }
  void Add(PixelRect r);
  const std::vector<PixelRect>& Rects() const { return rects; }
  long long Area() const;

 private:
  std::vector<PixelRect> rects;
};

}  // namespace Orvane::Engine::Sdl
