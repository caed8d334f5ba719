/*
 * Measures by laying the text out at scale 1, so sizes come back unscaled.
 */
#include "engine/sdl/SdlTextMeasurer.h"

#include <cmath>

namespace Orvane::Engine::Sdl {

Sdl::TextStyle SdlTextMeasurer::Convert(const Orvane::Engine::TextStyle& style, float maxWidth, float scale) {
  Sdl::TextStyle out;
  // Rounded to whole pixels, at least 1: size 15 at scale 1.5 is 22.5 and becomes 23.
  out.fontSize = std::max(1, static_cast<int>(std::lround(style.fontSize * scale)));
  out.bold = style.bold;
  out.richText = style.richText;
  out.lineSpacing = style.lineSpacing;
  out.wrap = maxWidth > 0;
  // Rounded down, so 100.7 wraps at 100; zero or less means no wrapping.
  out.maxWidth = maxWidth > 0 ? std::max(1, static_cast<int>(std::floor(maxWidth * scale))) : 0;
  return out;
}

Vector2 SdlTextMeasurer::Measure(std::string_view value, const Orvane::Engine::TextStyle& style, float maxWidth) {
  const TextLayout layout = text->Layout(value, Convert(style, maxWidth));
  return Vector2(static_cast<float>(layout.width), static_cast<float>(layout.height));
}

}  // namespace Orvane::Engine::Sdl
