/*
 * Turns styled text into pictures and keeps the recent ones. Layout splits the runs into words,
 * blanks and newlines, breaks them into lines by measured width and merges neighbours of one style
 * into segments; Render draws those segments and stores the picture under a key made from the text
 * and style. Fonts are opened on first use and shared by both steps. The pictures are bounded by a
 * byte budget, while fonts are closed by calls to CloseIdleFonts.
 */
#include "engine/sdl/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <unordered_map>

#include "engine/sdl/SdlHandles.h"
#include "engine/sdl/Utf8.h"
#include "engine/EngineLog.h"

namespace Orvane::Engine::Sdl {

namespace {

constexpr int MinFontSize = 4;
constexpr int MaxFontSize = 256;

enum class TokenKind { Word, Space, Newline };

struct Token {
  TokenKind kind;
  std::string text;
  Rgba colour;
  bool bold = false;
};

// Runs are split separately, so a word whose colour or weight changes midway becomes two tokens
// and may be broken there. Dropping \r makes \r\n count as one newline.
std::vector<Token> Tokenise(const std::vector<TextRun>& runs) {
  std::vector<Token> tokens;
  for (const TextRun& run : runs) {
    const std::string_view text = run.text;
    std::size_t i = 0;
    while (i < text.size()) {
      const char c = text[i];
      if (c == '\n') {
        tokens.push_back(Token{TokenKind::Newline, {}, run.colour, run.bold});
        ++i;
        continue;
      }
      if (c == '\r') {
        ++i;
        continue;
      }
      const bool space = c == ' ' || c == '\t';
      std::size_t j = i;
      while (j < text.size() && text[j] != '\n' && text[j] != '\r' && ((text[j] == ' ' || text[j] == '\t') == space)) {
        j += Utf8::SequenceLength(text, j);
      }
      std::string piece(text.substr(i, j - i));
      if (space) {
        std::replace(piece.begin(), piece.end(), '\t', ' ');
      }
      tokens.push_back(Token{space ? TokenKind::Space : TokenKind::Word, std::move(piece), run.colour, run.bold});
      i = j;
    }
  }
  return tokens;
}

}  // namespace

struct TextRenderer::Impl {
  FontFiles files;
  struct OpenFont {
    FontPtr font;
    bool used = true;  // since the last CloseIdleFonts
  };
  std::map<std::pair<int, bool>, OpenFont> fonts;
  bool failedOnce = false;

  struct Entry {
    std::string key;
    std::shared_ptr<const Pixmap> pixmap;
  };
  std::list<Entry> lru;  // most recent first
  // Points into lru, whose iterators stay valid when entries move or others are removed. Both must
  // change together, and bytes must stay the sum of the pictures in lru.
  std::unordered_map<std::string, std::list<Entry>::iterator> index;
  std::size_t bytes = 0;
  std::size_t budget = 0;

  // The pointer belongs to fonts and is good until CloseIdleFonts drops the entry. A failed open
  // is not remembered, so the next call tries again, but the log gets one message.
  TTF_Font* Font(int size, bool bold) {
    size = std::clamp(size, MinFontSize, MaxFontSize);
    auto key = std::make_pair(size, bold);
    if (auto it = fonts.find(key); it != fonts.end()) {
      it->second.used = true;
      return it->second.font.get();
    }
    const std::string& path = bold ? files.bold : files.regular;
    FontPtr font;
    if (!path.empty()) {
      const std::lock_guard<std::mutex> lock(FontLibraryLock());
      font.reset(TTF_OpenFont(path.c_str(), size));
      if (font) TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
    }
    if (!font) {
      if (!failedOnce) {
        LogError("The font {0} could not be opened: {1}", path, TTF_GetError());
        failedOnce = true;
      }
      return nullptr;
    }
    TTF_Font* raw = font.get();
    fonts.emplace(key, OpenFont{std::move(font)});
    return raw;
  }

  static int Width(TTF_Font* font, const std::string& text) {
    if (text.empty()) {
      return 0;
    }
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) {
      return 0;
    }
    return w;
  }

  // Drops the pictures unused for longest; callers holding one keep it alive through the shared
  // pointer. A picture larger than the budget empties the cache, itself included.
  void Trim() {
    while (bytes > budget && !lru.empty()) {
      bytes -= lru.back().pixmap->ByteSize();
      index.erase(lru.back().key);
      lru.pop_back();
    }
  }
};

TextRenderer::TextRenderer(FontFiles files, std::size_t cacheBytes) : impl(std::make_unique<Impl>()) {
  impl->files = std::move(files);
  impl->budget = cacheBytes;
}

TextRenderer::~TextRenderer() = default;

const FontFiles& TextRenderer::Files() const { return impl->files; }

bool TextRenderer::Ok() const { return impl->Font(24, false) != nullptr; }

// Has to hold whatever changes the picture; a style field left out would return the wrong one.
// maxWidth counts as 0 without wrapping, so such texts share an entry whatever their width limit.
// The separator keeps digits at the start of the text from running into the line spacing.
std::string TextRenderer::CacheKey(std::string_view text, const TextStyle& s) {
  std::string key;
  key.reserve(text.size() + 48);
  key += std::to_string(s.fontSize);
  key += s.bold ? 'b' : 'r';
  key += std::to_string((s.colour.r << 24) | (s.colour.g << 16) | (s.colour.b << 8) | s.colour.a);
  key += static_cast<char>('0' + static_cast<int>(s.align));
  key += s.wrap ? 'w' : 'n';
  key += std::to_string(s.wrap ? s.maxWidth : 0);
  key += s.richText ? 'm' : 'p';
  key += std::to_string(std::lround(s.lineSpacing * 1000.0f));
  key += '\x1f';
  key.append(text);
  return key;
}

// Works in two passes: words are placed by their single widths to find the breaks, then lines are
// measured again and aligned. Without a font the layout has no lines; empty text has one, with a
// height but no width.
TextLayout TextRenderer::Layout(std::string_view text, const TextStyle& style) {
  TextLayout layout;
  TTF_Font* font = impl->Font(style.fontSize, style.bold);
  if (font == nullptr) {
    return layout;
  }
  // The bold face of a size is opened only for text that has bold runs:
  // every open face keeps its own tables and glyph cache.
  TTF_Font* boldFont = style.bold ? font : nullptr;
  auto fontOf = [&](bool bold) {
    if (!bold) return font;
    if (boldFont == nullptr) boldFont = impl->Font(style.fontSize, true);
    return boldFont != nullptr ? boldFont : font;
  };
  layout.lineHeight = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(font) * style.lineSpacing)));
  const std::vector<TextRun> runs =
      style.richText ? RichText::Parse(text, style.colour) : RichText::Plain(text, style.colour);
  const std::vector<Token> tokens = Tokenise(runs);
  const int limit = style.wrap && style.maxWidth > 0 ? style.maxWidth : 0;

  layout.lines.emplace_back();
  int x = 0;             // pen position, blanks included
  int pendingSpace = 0;  // blanks not yet committed to the line
  // Blanks wait here until a word follows, so those at a break or the end of a line are dropped,
  // while those that begin a line after a newline are kept. The pointers stay good because tokens
  // is not changed any more.
  std::vector<const Token*> pendingBlanks;

  auto addPiece = [&](const std::string& piece, const Token& token, int width) {
    TextLine& line = layout.lines.back();
    const bool bold = token.bold || style.bold;
    // Joins a piece to the segment before it when style and position match, so a line in one style
    // is drawn as one string.
    if (!line.segments.empty() && line.segments.back().colour == token.colour && line.segments.back().bold == bold &&
        line.segments.back().x + line.segments.back().width == x) {
      line.segments.back().text += piece;
      line.segments.back().width += width;
    } else {
      line.segments.push_back(TextSegment{piece, token.colour, x, width, bold});
    }
    x += width;
  };
  auto commitBlanks = [&] {
    for (const Token* blank : pendingBlanks) {
      addPiece(blank->text, *blank, Impl::Width(fontOf(blank->bold), blank->text));
    }
    pendingBlanks.clear();
    pendingSpace = 0;
  };
  auto newLine = [&] {
    layout.lines.back().width = x;
    layout.lines.emplace_back();
    x = 0;
    pendingSpace = 0;
    pendingBlanks.clear();
  };

  for (const Token& token : tokens) {
    if (token.kind == TokenKind::Newline) {
      newLine();
      continue;
    }
    if (token.kind == TokenKind::Space) {
      pendingBlanks.push_back(&token);
      pendingSpace += Impl::Width(fontOf(token.bold), token.text);
      continue;
    }
    TTF_Font* tokenFont = fontOf(token.bold);
    const int width = Impl::Width(tokenFont, token.text);
    // With a limit of 100, x at 60, a blank of 5 and a word of 40 the sum is 105, so the word
    // moves to a new line and the blank is dropped. The test on x avoids an empty line before a
    // first word that is too wide.
    if (limit > 0 && x > 0 && x + pendingSpace + width > limit) {
      newLine();
    }
    if (limit > 0 && width > limit) {
      // A word longer than the line: cut it between code points.
      commitBlanks();
      std::string piece;
      const std::string_view word = token.text;
      for (std::size_t i = 0; i < word.size();) {
        const std::size_t n = Utf8::SequenceLength(word, i);
        std::string candidate = piece + std::string(word.substr(i, n));
        // A piece takes at least one code point even if that alone is too wide. With a limit of
        // 100 and glyphs of 30, three fit and the fourth, reaching 120, starts the next line.
        if (!piece.empty() && x + Impl::Width(tokenFont, candidate) > limit) {
          addPiece(piece, token, Impl::Width(tokenFont, piece));
          newLine();
          piece = std::string(word.substr(i, n));
        } else {
          piece = std::move(candidate);
        }
        i += n;
      }
      if (!piece.empty()) {
        addPiece(piece, token, Impl::Width(tokenFont, piece));
      }
      continue;
    }
    commitBlanks();
    addPiece(token.text, token, width);
  }
  layout.lines.back().width = x;

  // Words were measured one by one to find the breaks; a run of them shaped
  // together is wider by the rounding of each piece (and kerning), so
  // measure the merged segments again, or the last glyph is cut off.
  for (TextLine& line : layout.lines) {
    int pen = 0;
    for (TextSegment& segment : line.segments) {
      segment.x = pen;
      segment.width = Impl::Width(fontOf(segment.bold), segment.text);
      pen += segment.width;
    }
    // The breaks are not searched again, so a line may end up wider than the limit.
    if (!line.segments.empty()) line.width = pen;
  }
  for (const TextLine& line : layout.lines) {
    layout.width = std::max(layout.width, line.width);
  }
  // Lines are aligned within the widest line, not within maxWidth: in a block of 200 a line of 120
  // starts at 40 when centred and at 80 when right-aligned.
  const int blockWidth = layout.width;
  for (TextLine& line : layout.lines) {
    switch (style.align) {
      case HorizontalAlign::Left: line.x = 0; break;
      case HorizontalAlign::Center: line.x = (blockWidth - line.width) / 2; break;
      case HorizontalAlign::Right: line.x = blockWidth - line.width; break;
    }
  }
  layout.height = layout.lineHeight * static_cast<int>(layout.lines.size());
  return layout;
}

bool TextRenderer::HasGlyphs(std::string_view text, bool bold) {
  TTF_Font* font = impl->Font(24, bold);
  if (font == nullptr) {
    return false;
  }
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = Utf8::SequenceLength(text, i);
    std::uint32_t cp = static_cast<unsigned char>(text[i]);
    // The lead byte's marker bits are masked off and six bits come from each following byte: C3 A9
    // gives (3 << 6) | 0x29 = 0xE9. Blanks and control characters are not looked up.
    if (n == 2) cp = ((cp & 0x1F) << 6) | (text[i + 1] & 0x3F);
    if (n == 3) cp = ((cp & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F);
    if (n == 4) cp = ((cp & 0x07) << 18) | ((text[i + 1] & 0x3F) << 12) | ((text[i + 2] & 0x3F) << 6) | (text[i + 3] & 0x3F);
    if (cp > ' ' && !TTF_GlyphIsProvided32(font, cp)) {
      return false;
    }
    i += n;
  }
  return true;
}

std::shared_ptr<const Pixmap> TextRenderer::Render(std::string_view text, const TextStyle& style) {
  std::string key = CacheKey(text, style);
  if (auto it = impl->index.find(key); it != impl->index.end()) {
    impl->lru.splice(impl->lru.begin(), impl->lru, it->second);
    ++cacheHits;
    return it->second->pixmap;
  }
  const TextLayout layout = Layout(text, style);
  TTF_Font* font = impl->Font(style.fontSize, style.bold);
  auto pixmap = std::make_shared<Pixmap>();
  if (font != nullptr && layout.width > 0 && layout.height > 0) {
    ++rasterisations;
    struct Placed {
      Pixmap piece;
      int x;
      int y;
    };
    std::vector<Placed> placed;
    int width = layout.width;
    // Centres the font in the line: a line of 30 and a font of 24 give 3. Tight line spacing can
    // make this negative.
    const int baselineShift = (layout.lineHeight - TTF_FontHeight(font)) / 2;
    for (std::size_t row = 0; row < layout.lines.size(); ++row) {
      const TextLine& line = layout.lines[row];
      for (const TextSegment& segment : line.segments) {
        if (segment.text.find_first_not_of(' ') == std::string::npos) {
          continue;
        }
        const SDL_Color colour{segment.colour.r, segment.colour.g, segment.colour.b, segment.colour.a};
        TTF_Font* segmentFont = segment.bold ? impl->Font(style.fontSize, true) : font;
        if (segmentFont == nullptr) segmentFont = font;  // laid out with the regular face too
        SurfacePtr glyphs(TTF_RenderUTF8_Blended(segmentFont, segment.text.c_str(), colour));
        if (!glyphs) {
          continue;
        }
        Placed item{ToPixmap(glyphs.get()), line.x + segment.x,
                    static_cast<int>(row) * layout.lineHeight + baselineShift};
        // A glyph may reach past its advance; widen the picture rather than cut it.
        width = std::max(width, item.x + item.piece.Width());
        placed.push_back(std::move(item));
      }
    }
    *pixmap = Pixmap(width, layout.height);
    for (const Placed& item : placed) {
      pixmap->Draw(item.piece, item.x, item.y);
    }
  }
  impl->bytes += pixmap->ByteSize();
  impl->lru.push_front(Impl::Entry{key, pixmap});
  impl->index.emplace(std::move(key), impl->lru.begin());
  // May drop the new entry at once; the local pointer keeps the picture for the caller.
  impl->Trim();
  return pixmap;
}

std::size_t TextRenderer::CachedBytes() const { return impl->bytes; }

// A font goes after a full interval without use: one call clears its mark, and the next closes it
// unless Font has set the mark again. A TTF_Font pointer must not be kept across such calls.
std::size_t TextRenderer::CloseIdleFonts() {
  std::size_t closed = 0;
  for (auto it = impl->fonts.begin(); it != impl->fonts.end();) {
    if (!it->second.used) {
      it = impl->fonts.erase(it);
      ++closed;
    } else {
      it->second.used = false;
      ++it;
    }
  }
  return closed;
}

std::size_t TextRenderer::OpenFonts() const {
  return impl->fonts.size();
}

// Pictures already handed out live on, and open fonts stay open.
void TextRenderer::ClearCache() {
  impl->lru.clear();
  impl->index.clear();
  impl->bytes = 0;
}

}  // namespace Orvane::Engine::Sdl
