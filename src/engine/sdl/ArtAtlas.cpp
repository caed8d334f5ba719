/*
 * Packs separately painted sprites onto one page and finds them again by name. Sprites wait in the
 * builder's pending list until Build lays them out in rows, copies their pixels and hands page and
 * frames to an ArtAtlas, which indexes the frames. Pixels are later cut from the page in memory
 * or, when the atlas holds just a stored page, from the file behind it.
 */
#include "engine/sdl/ArtAtlas.h"

#include <algorithm>

namespace Orvane::Engine::Sdl {

namespace {
// Free pixels at the page's edges and between neighbouring sprites, across and down.
constexpr int Gap = 2;
}

ArtAtlas::ArtAtlas(std::string name_, Pixmap page_, std::vector<SpriteFrame> frames_)
    : name(std::move(name_)), page(std::move(page_)), frames(std::move(frames_)) {
  // The index holds positions in frames, so frames must keep its order afterwards; of two equal
  // names the first wins.
  for (std::size_t i = 0; i < frames.size(); ++i) {
    byName.emplace(frames[i].name, i);
  }
}

// Delegates with an empty page so that the name index is built in one place; the empty page is
// also what sends Extract to the file.
ArtAtlas::ArtAtlas(std::string name_, StoredPage stored_, std::vector<SpriteFrame> frames_)
    : ArtAtlas(std::move(name_), Pixmap(), std::move(frames_)) {
  stored = std::move(stored_);
}

const SpriteFrame* ArtAtlas::Find(std::string_view sprite) const {
  auto it = byName.find(std::string(sprite));
  return it == byName.end() ? nullptr : &frames[it->second];
}

Pixmap ArtAtlas::Extract(std::string_view sprite) const {
  const SpriteFrame* frame = Find(sprite);
  if (frame == nullptr) {
    return {};
  }
  Pixmap out(frame->width, frame->height);
  // The whole stored page is read for one sprite, so repeated calls repeat that read.
  if (page.Empty() && stored.Valid()) {
    out.CopyFrom(stored.ReadAll(), frame->x, frame->y, frame->width, frame->height, 0, 0);
  } else {
    out.CopyFrom(page, frame->x, frame->y, frame->width, frame->height, 0, 0);
  }
  return out;
}

AtlasBuilder::AtlasBuilder(std::string name_, int maxWidth_) : name(std::move(name_)), maxWidth(maxWidth_) {}

void AtlasBuilder::Add(std::string sprite, Pixmap pixels, int l, int t, int r, int b) {
  for (const Pending& p : pending) {
    if (p.frame.name == sprite) {
      return;
    }
  }
  SpriteFrame frame;
  frame.name = std::move(sprite);
  frame.width = pixels.Width();
  frame.height = pixels.Height();
  frame.borderLeft = l;
  frame.borderTop = t;
  frame.borderRight = r;
  frame.borderBottom = b;
  pending.push_back(Pending{std::move(frame), std::move(pixels)});
}

std::shared_ptr<ArtAtlas> AtlasBuilder::Build() {
  // Order of placement: tallest first; the frames keep the order of adding.
  std::vector<std::size_t> order(pending.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Stable, so sprites of equal height stay in the order of adding and the same input gives the
  // same page.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return pending[a].frame.height > pending[b].frame.height; });
  int widest = 0;
  for (const Pending& p : pending) widest = std::max(widest, p.frame.width + 2 * Gap);
  // Rows of the given width, left to right; places the frames when asked.
  struct Extent {
    int width;
    int height;
  };
  // With page width 30 and sprites 10 and 20 wide, the first sits at x 2 and moves x to 14; 14 +
  // 20 + 2 is 36, so the second starts a new row.
  const auto pack = [&](int pageWidth, bool place) {
    int x = Gap;
    int y = Gap;
    int rowHeight = 0;
    int usedWidth = Gap;
    for (std::size_t i : order) {
      SpriteFrame& f = pending[i].frame;
      if (x + f.width + Gap > pageWidth) {
        x = Gap;
        y += rowHeight + Gap;
        rowHeight = 0;
      }
      if (place) {
        f.x = x;
        f.y = y;
      }
      x += f.width + Gap;
      usedWidth = std::max(usedWidth, x);
      rowHeight = std::max(rowHeight, f.height);
    }
    return Extent{usedWidth, y + rowHeight + Gap};
  };
  // The page is sized to what it holds: of the row widths up to the
  // largest allowed, the one that leaves the smallest page no taller than
  // that (every renderer takes textures of that side).
  const int largest = std::max(widest, maxWidth);
  int bestWidth = largest;
  long bestArea = -1;
  // Widths go up in steps of 8 from the widest sprite. When none gives an allowed height,
  // bestWidth stays at largest and the page may be taller than that.
  for (int width = widest; width <= largest; width += 8) {
    const Extent e = pack(width, false);
    if (e.height > largest) continue;
    const long area = long(e.width) * e.height;
    // A tie keeps the narrower width, which was tried first.
    if (bestArea < 0 || area < bestArea) {
      bestArea = area;
      bestWidth = width;
    }
  }
  // The trial runs left the frames alone; this run sets the positions that the copying below
  // needs.
  const Extent used = pack(bestWidth, true);
  const int usedWidth = used.width;
  Pixmap page(usedWidth, used.height);
  std::vector<SpriteFrame> frames;
  frames.reserve(pending.size());
  for (Pending& p : pending) {
    page.CopyFrom(p.pixels, 0, 0, p.frame.width, p.frame.height, p.frame.x, p.frame.y);
    // Each sprite's pixels are freed once copied, so the pieces don't all stay in memory beside
    // the full page.
    p.pixels = Pixmap();
    frames.push_back(std::move(p.frame));
  }
  pending.clear();
  return std::make_shared<ArtAtlas>(name, std::move(page), std::move(frames));
}

}  // namespace Orvane::Engine::Sdl
