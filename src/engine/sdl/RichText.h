#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdl/Pixmap.h"

namespace Orvane::Engine::Sdl {

// A stretch of text drawn in one colour.
struct TextRun {
  std::string text;
  Rgba colour;
  bool bold = false;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits trusted markup into coloured runs. The tags are
// <color=VALUE> ... </color>, nestable, where VALUE is #RRGGBB, #RRGGBBAA or
// one of the usual colour names (red, yellow, white ...), optionally in
// quotes; <b> ... </b> for bold; <i>, <size=N> and their closing tags are
// taken out and change nothing (one upright face, one size a label). Anything else that looks like a tag (unknown tags, bad values, a
// closing tag with nothing open) stays in the text as written; an unclosed
// tag colours to the end. Texts that come from users or the server are never
// parsed: they are shown as one run.
class RichText {
 public:
  static std::vector<TextRun> Parse(std::string_view markup, Rgba baseColour);
  static std::vector<TextRun> Plain(std::string_view text, Rgba baseColour);
  static std::optional<Rgba> ParseColour(std::string_view value);
};

}  // namespace Orvane::Engine::Sdl
