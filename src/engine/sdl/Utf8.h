#pragma once

#include <cstddef>
#include <string_view>

namespace Orvane::Engine::Sdl::Utf8 {

// Length in bytes of the code point that starts at text[i]: 1 to 4, never
// past the end, and 1 for a stray or malformed byte, so that walking a text
// from outside always ends.
inline std::size_t SequenceLength(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = 1;
  if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = lead <= 0xEF ? 3 : 1;
  } else if (lead >= 0xC2) {
    length = 2;
  }
  if (i + length > text.size()) {
    return 1;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
      return 1;
    }
  }
  return length;
}

inline std::size_t CountCodePoints(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); i += SequenceLength(text, i)) {
    ++count;
  }
  return count;
}

}  // namespace Orvane::Engine::Sdl::Utf8
