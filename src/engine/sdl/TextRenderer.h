#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdl/FontLocator.h"
#include "engine/sdl/Pixmap.h"
#include "engine/sdl/RichText.h"

namespace Orvane::Engine::Sdl {

enum class HorizontalAlign { Left, Center, Right };

struct TextStyle {
  int fontSize = 24;  // pixels from one line's top to the next at spacing 1, roughly
  bool bold = false;
  Rgba colour{255, 255, 255, 255};
  HorizontalAlign align = HorizontalAlign::Left;
  // Lines break at spaces so that none is wider than maxWidth; a word wider
  // than that alone breaks between letters. maxWidth 0 means no limit.
  bool wrap = false;
  int maxWidth = 0;
  // Only for trusted markup of our own; see RichText.
  bool richText = false;
  float lineSpacing = 1.0f;
};

// One line of laid-out text: coloured pieces at their x offsets.
struct TextSegment {
  std::string text;
  Rgba colour;
  int x = 0;
  int width = 0;
  bool bold = false;
};
struct TextLine {
  std::vector<TextSegment> segments;
  int width = 0;  // the line without trailing blanks
  int x = 0;      // offset of the line in the block, from the alignment
};
struct TextLayout {
  std::vector<TextLine> lines;
  int width = 0;       // the widest line
  int height = 0;      // every line, lineHeight apart
  int lineHeight = 0;
};

// Text through SDL_ttf: lays out, measures and rasterises UTF-8 text, and
// keeps what it rasterised in a cache bounded in bytes, so that a text drawn
// again unchanged costs a lookup.
class TextRenderer {
 public:
  explicit TextRenderer(FontFiles files, std::size_t cacheBytes = 32u * 1024u * 1024u);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  bool Ok() const;
  // The font files it draws with. A renderer is used by one thread at a
  // time; another thread makes its own from the same files.
  const FontFiles& Files() const;

  TextLayout Layout(std::string_view text, const TextStyle& style);
  // The width of the widest line, for layouts that size themselves to text.
  int MeasureWidth(std::string_view text, const TextStyle& style) { return Layout(text, style).width; }
  // Whether the interface font has a glyph for every code point of the text.
  bool HasGlyphs(std::string_view text, bool bold = false);

  // The text as pixels (straight alpha), the block laid out with its lines
  // aligned; an empty pixmap for an empty text. Cached.
  std::shared_ptr<const Pixmap> Render(std::string_view text, const TextStyle& style);

  // Counters for tests and the debug overlay.
  std::uint64_t Rasterisations() const { return rasterisations; }
  std::uint64_t CacheHits() const { return cacheHits; }
  std::size_t CachedBytes() const;
  void ClearCache();

  // Every open face (one per size and weight) keeps its own tables and
  // glyphs, some 200 KB: closes the faces not used since the last call,
  // and returns how many. A face closed is opened again when next needed.
  std::size_t CloseIdleFonts();
  std::size_t OpenFonts() const;

  static std::string CacheKey(std::string_view text, const TextStyle& style);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
  std::uint64_t rasterisations = 0;
  std::uint64_t cacheHits = 0;
};

}  // namespace Orvane::Engine::Sdl
