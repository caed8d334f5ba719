/*
 * Moves pictures between pixmaps and SDL surfaces, sharing the bytes in one direction and copying
 * them in the other, and holds the single lock for opening and closing fonts.
 */
#include "engine/sdl/SdlHandles.h"

#include <cstring>

namespace Orvane::Engine::Sdl {

std::mutex& FontLibraryLock() {
  static std::mutex lock;
  return lock;
}

SurfacePtr WrapPixmap(Pixmap& pixmap) {
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(pixmap.Data(), pixmap.Width(), pixmap.Height(), 32,
                                                       pixmap.Pitch(), SDL_PIXELFORMAT_RGBA32));
}

Pixmap ToPixmap(SDL_Surface* surface) {
  if (surface == nullptr) {
    return {};
  }
  SurfacePtr converted(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
  if (!converted) {
    return {};
  }
  Pixmap result(converted->w, converted->h);
  if (SDL_LockSurface(converted.get()) != 0) {
    return {};
  }
  const auto* source = static_cast<const std::uint8_t*>(converted->pixels);
  for (int y = 0; y < converted->h; ++y) {
    // Rows are copied one at a time because SDL may pad the rows of a surface, making its pitch
    // larger than the pixmap's width * 4.
    std::memcpy(result.Data() + static_cast<std::size_t>(y) * result.Pitch(),
                source + static_cast<std::size_t>(y) * converted->pitch, static_cast<std::size_t>(result.Pitch()));
  }
  SDL_UnlockSurface(converted.get());
  return result;
}

}  // namespace Orvane::Engine::Sdl
