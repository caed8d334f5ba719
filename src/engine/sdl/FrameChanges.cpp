/*
 * Turns render items into comparable records and gathers the screen rectangles that need drawing
 * again. MakeDrawRecord copies an item's values into fixed slots, so that two records of the same
 * item can be compared field by field. DirtyRegions keeps its rectangles free of overlap, using
 * PixelRect's half-open arithmetic.
 */
#include "engine/sdl/FrameChanges.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "engine/controls/Image.h"
#include "engine/controls/Text.h"
#include "engine/sdl/SdlTexture.h"

namespace Orvane::Engine::Sdl {

PixelRect PixelRect::Union(const PixelRect& a, const PixelRect& b) {
  // An empty rectangle must not take part in the minimum and maximum: a default one at 0, 0 would
  // stretch the union to the origin.
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

PixelRect PixelRect::Intersect(const PixelRect& a, const PixelRect& b) {
  PixelRect r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
  // Rectangles that do not meet give the all-zero one, so that empty results compare equal.
  return r.Empty() ? PixelRect{} : r;
}

DrawRecord MakeDrawRecord(const RenderList& list, const RenderItem& item) {
  DrawRecord r;
  auto& v = r.values;
  const Matrix2D& m = item.world;
  v[0] = m.a, v[1] = m.b, v[2] = m.c, v[3] = m.d, v[4] = m.tx, v[5] = m.ty;
  v[6] = item.localRect.x, v[7] = item.localRect.y, v[8] = item.localRect.width, v[9] = item.localRect.height;
  v[10] = item.color.r, v[11] = item.color.g, v[12] = item.color.b, v[13] = item.color.a;
  if (item.clipIndex >= 0 && item.clipIndex < static_cast<int>(list.clips.size())) {
    const Rect& c = list.clips[static_cast<std::size_t>(item.clipIndex)];
    v[14] = c.x, v[15] = c.y, v[16] = c.width, v[17] = c.height;
  } else {
    v[16] = -1;  // no clip: differs from every real clip rectangle
  }
  std::uint32_t flags = static_cast<std::uint32_t>(item.kind);
  if (item.kind == RenderItemKind::Image && item.image != nullptr) {
    const Image& image = *item.image;
    r.graphic = &image;
    const Sprite* sprite = image.GetSprite();
    r.sprite = sprite;
    if (sprite != nullptr) {
      r.texture = sprite->texture.get();
      const Rect& t = sprite->textureRect;
      v[18] = t.x, v[19] = t.y, v[20] = t.width, v[21] = t.height;
      if (image.Type() == ImageType::Sliced) {
        if (const auto* sdl = dynamic_cast<const SdlTexture*>(sprite->texture.get()); sdl != nullptr) {
          if (const SdlTexture::Border* b = sdl->FindBorder(t); b != nullptr) {
            v[23] = b->left, v[24] = b->bottom, v[25] = b->right, v[26] = b->top;
          }
        }
      }
    }
    v[22] = image.FillAmount();
    // The kind sits in the lowest bits, with type from bit 2, fill method from bit 4, origin in
    // bits 8 to 15 and the two switches above. Text items reuse the higher bits for their own
    // layout values.
    flags |= static_cast<std::uint32_t>(image.Type()) << 2;
    flags |= static_cast<std::uint32_t>(image.GetFillMethod()) << 4;
    flags |= static_cast<std::uint32_t>(image.FillOrigin() & 0xff) << 8;
    flags |= (image.FillClockwise() ? 1u : 0u) << 16;
    flags |= (image.PreserveAspect() ? 1u : 0u) << 17;
  } else if (item.kind == RenderItemKind::Text && item.text != nullptr) {
    const Text& text = *item.text;
    r.graphic = &text;
    r.version = text.Version();
    r.textHash = std::hash<std::string_view>{}(text.GetText());
    const TextStyle& style = text.Style();
    v[18] = static_cast<float>(style.fontSize);
    v[19] = style.lineSpacing;
    flags |= static_cast<std::uint32_t>(text.Alignment()) << 4;
    flags |= (style.bold ? 1u : 0u) << 16;
    flags |= (style.richText ? 1u : 0u) << 17;
    flags |= (text.Wrap() ? 1u : 0u) << 18;
  }
  r.flags = flags;
  return r;
}

void DirtyRegions::Add(PixelRect r) {
  if (r.Empty()) return;
  // Merge with every rectangle it touches, until none does.
  bool merged = true;
  // The scan restarts after a merge because the grown rectangle may reach one it missed before.
  // With [0,10)x[20,30) and [0,30)x[0,10) stored, adding [20,25)x[5,25) misses the first and joins
  // the second; the result, [0,30)x[0,25), now overlaps the first. Each round removes a rectangle,
  // so the loop ends.
  while (merged) {
    merged = false;
    for (auto it = rects.begin(); it != rects.end(); ++it) {
      if (it->Overlaps(r)) {
        r = PixelRect::Union(r, *it);
        rects.erase(it);
        merged = true;
        break;
      }
    }
  }
  rects.push_back(r);
  // A seventh separate rectangle folds the list into one bounding box.
  if (rects.size() > MaxRects) {
    PixelRect all;
    for (const PixelRect& x : rects) all = PixelRect::Union(all, x);
    rects.assign(1, all);
  }
}

long long DirtyRegions::Area() const {
  // The plain sum counts no pixel twice, because Add leaves no two rectangles overlapping.
  long long area = 0;
  for (const PixelRect& r : rects) area += r.Area();
  return area;
}

}  // namespace Orvane::Engine::Sdl
