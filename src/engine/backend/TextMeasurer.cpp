/*
 * Estimates text size from one advance per code point and one line height per style. Measure
 * strips rich-text tags if the style has them, splits at newlines, wraps each paragraph at spaces,
 * and returns the widest line and the total height. The TextUtil helpers step through UTF-8 by
 * lead byte alone, without checking the bytes that follow.
 */
#include "engine/backend/TextMeasurer.h"

#include <algorithm>
#include <vector>

namespace Orvane::Engine {
namespace TextUtil {

namespace {
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;  // a stray byte counts as one
}
}  // namespace

std::size_t CodePointCount(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++n) {
    std::size_t len = SequenceLength(static_cast<unsigned char>(text[i]));
    // A truncated sequence at the end counts its remaining bytes as one.
    i += std::min(len, text.size() - i);
  }
  return n;
}

// Returns a byte offset that ends on a whole sequence, or text.size() when count exceeds the text.
std::size_t CodePointPrefix(std::string_view text, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t n = 0; n < count && i < text.size(); ++n) {
    std::size_t len = SequenceLength(static_cast<unsigned char>(text[i]));
    i += std::min(len, text.size() - i);
  }
  return i;
}

std::string StripRichText(std::string_view text) {
  static constexpr std::string_view kTags[] = {"color", "b", "i", "size"};
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      std::size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        std::string_view inner = text.substr(i + 1, close - i - 1);
        if (!inner.empty() && inner[0] == '/') inner.remove_prefix(1);
        // Cutting at '=' lets "color=red" match "color"; a closing tag has already lost its slash.
        std::string_view name = inner.substr(0, inner.find('='));
        if (std::find(std::begin(kTags), std::end(kTags), name) != std::end(kTags)) {
          i = close + 1;
          continue;
        }
      }
    }
    // For an unknown tag only the '<' is copied here, so a known tag inside it is still found:
    // "<<b>x" gives "<x".
    out += text[i++];
  }
  return out;
}

}  // namespace TextUtil

Vector2 FixedAdvanceTextMeasurer::Measure(std::string_view text, const TextStyle& style, float maxWidth) {
  std::string plain = style.richText ? TextUtil::StripRichText(text) : std::string(text);
  float advance = Advance(style);
  float lineHeight = LineHeight(style);
  if (plain.empty()) return {0, 0};
  float widest = 0;
  int lines = 0;
  std::string_view rest(plain);
  while (true) {
    std::size_t nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    // Wrap this paragraph at spaces.
    float width = 0;
    std::size_t wordStart = 0;
    int paragraphLines = 1;
    float lineWidth = 0;
    // The <= admits one last empty word, so a trailing space still adds an advance and an empty
    // paragraph still counts as a line.
    while (wordStart <= line.size()) {
      std::size_t space = line.find(' ', wordStart);
      std::string_view word = line.substr(wordStart, space == std::string_view::npos ? std::string_view::npos : space - wordStart);
      float wordWidth = static_cast<float>(TextUtil::CodePointCount(word)) * advance;
      float withSpace = lineWidth > 0 ? lineWidth + advance + wordWidth : wordWidth;
      if (maxWidth > 0 && withSpace > maxWidth && lineWidth > 0) {
        width = std::max(width, lineWidth);
        ++paragraphLines;
        lineWidth = wordWidth;
      } else {
        lineWidth = withSpace;
      }
      // A word longer than the line is cut over several lines.
      while (maxWidth > 0 && lineWidth > maxWidth && maxWidth >= advance) {
        width = std::max(width, maxWidth);
        ++paragraphLines;
        // Removes the whole characters that fit: with maxWidth 25 and advance 10, a width of 50
        // goes to 30, then 10, making three lines. If maxWidth were below the advance this would
        // subtract nothing and never end, hence the loop's last condition.
        lineWidth -= maxWidth - std::fmod(maxWidth, advance);
      }
      if (space == std::string_view::npos) break;
      wordStart = space + 1;
    }
    width = std::max(width, lineWidth);
    widest = std::max(widest, width);
    lines += paragraphLines;
    if (nl == std::string_view::npos) break;
    rest = rest.substr(nl + 1);
  }
  return {widest, static_cast<float>(lines) * lineHeight};
}

}  // namespace Orvane::Engine
