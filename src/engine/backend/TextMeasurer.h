#pragma once

#include <string>
#include <string_view>

#include "engine/Math.h"

namespace Orvane::Engine {

struct TextStyle {
  int fontSize = 24;
  bool bold = false;
  bool richText = false;  // "<color=...>" runs, for trusted markup only
  float lineSpacing = 1;
};

// Measures laid-out text. maxWidth <= 0 means one line per line break (no
// wrapping). The window backend measures with its font; the headless one
// with a fixed advance.
class ITextMeasurer {
 public:
  virtual ~ITextMeasurer() = default;
  virtual Vector2 Measure(std::string_view text, const TextStyle& style, float maxWidth) = 0;
};

// Every code point advances fontSize * 0.5; a line is fontSize * 1.2 *
// lineSpacing high. Wraps at spaces (a longer word is cut). Rich-text tags
// take no room when richText is on.
class FixedAdvanceTextMeasurer final : public ITextMeasurer {
 public:
  Vector2 Measure(std::string_view text, const TextStyle& style, float maxWidth) override;
  static float Advance(const TextStyle& style) { return static_cast<float>(style.fontSize) * 0.5f; }
  static float LineHeight(const TextStyle& style) {
    return static_cast<float>(style.fontSize) * 1.2f * style.lineSpacing;
  }
};

// Helpers shared by the measurers.
namespace TextUtil {
// Number of UTF-8 code points (malformed bytes count one each).
std::size_t CodePointCount(std::string_view text);
// Byte length of the first `count` code points.
std::size_t CodePointPrefix(std::string_view text, std::size_t count);
// The text without "<color=...>", "</color>", "<b>", "</b>", "<i>", "</i>", "<size=..>", "</size>" tags.
std::string StripRichText(std::string_view text);
}  // namespace TextUtil

}  // namespace Orvane::Engine
