#pragma once

#include <string>

namespace Orvane::Engine::Sdl {

// Where the interface font lives. DejaVu Sans carries every Vietnamese letter
// (precomposed and with combining marks) and the card suit symbols.
struct FontFiles {
  std::string regular;
  std::string bold;  // the regular file when no bold face is installed
  bool Found() const { return !regular.empty(); }
};

class FontLocator {
 public:
  // Asks fontconfig for DejaVu Sans (book and bold); falls back to the
  // standard Debian paths. Empty when neither finds a readable file (logged).
  static FontFiles FindDejaVuSans();
};

}  // namespace Orvane::Engine::Sdl
