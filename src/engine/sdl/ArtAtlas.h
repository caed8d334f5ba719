#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/sdl/Pixmap.h"
#include "engine/sdl/StoredPage.h"

namespace Orvane::Engine::Sdl {

// Where one sprite lies on its atlas page, in pixels. The border gives the
// insets of a nine-slice sprite (panels, buttons): the corners keep their
// size when the sprite is stretched; all zero for a plain sprite.
struct SpriteFrame {
  std::string name;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int borderLeft = 0;
  int borderTop = 0;
  int borderRight = 0;
  int borderBottom = 0;

  bool Sliced() const { return borderLeft > 0 || borderTop > 0 || borderRight > 0 || borderBottom > 0; }
};

// A named set of sprites on one page of pixels. Built once, then read only.
// The page is in memory, or left in the art cache file (Stored()) until a
// renderer uploads it.
class ArtAtlas {
 public:
  ArtAtlas(std::string name, Pixmap page, std::vector<SpriteFrame> frames);
  ArtAtlas(std::string name, StoredPage stored, std::vector<SpriteFrame> frames);

  const std::string& Name() const { return name; }
  // Empty when the page is stored (or was handed over).
  const Pixmap& Page() const { return page; }
  const StoredPage& Stored() const { return stored; }
  int PageWidth() const { return stored.Valid() ? stored.width : page.Width(); }
  int PageHeight() const { return stored.Valid() ? stored.height : page.Height(); }
  const std::vector<SpriteFrame>& Frames() const { return frames; }
  // Null for a name the atlas does not hold.
  const SpriteFrame* Find(std::string_view sprite) const;
  // A copy of one sprite's pixels (read from the file when the page is
  // stored); empty for an unknown name.
  Pixmap Extract(std::string_view sprite) const;
  // Hands the page over (to a texture); the atlas keeps only its frames.
  Pixmap TakePage() {
    Pixmap taken = std::move(page);
    page = Pixmap();
    return taken;
  }
  StoredPage TakeStored() {
    StoredPage taken = std::move(stored);
    stored = StoredPage();
    return taken;
  }

 private:
  std::string name;
  Pixmap page;
  StoredPage stored;
  std::vector<SpriteFrame> frames;
  std::unordered_map<std::string, std::size_t> byName;
};

// Packs separately painted sprites onto one page, row by row, tallest
// first, with a transparent gap so that filtering never bleeds neighbours.
class AtlasBuilder {
 public:
  explicit AtlasBuilder(std::string name, int maxWidth = 2048);

  // Adds a sprite; a name added twice keeps its first picture.
  void Add(std::string sprite, Pixmap pixels, int borderLeft = 0, int borderTop = 0, int borderRight = 0,
           int borderBottom = 0);
  std::shared_ptr<ArtAtlas> Build();

 private:
  struct Pending {
    SpriteFrame frame;
    Pixmap pixels;
  };
  std::string name;
  int maxWidth;
  std::vector<Pending> pending;
};

}  // namespace Orvane::Engine::Sdl
