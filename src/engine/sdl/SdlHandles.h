#pragma once

// Owning handles for SDL objects. Internal to the backend: only files of
// this folder include it, since it brings in the SDL headers.

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <mutex>

#include "engine/sdl/Pixmap.h"

namespace Orvane::Engine::Sdl {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
// Opening and closing fonts touch the font library SDL_ttf shares between
// all fonts, so they take this lock; drawing with a font that one thread
// owns needs none (the art is painted on several threads at once).
std::mutex& FontLibraryLock();

struct FontDeleter {
  void operator()(TTF_Font* f) const {
    const std::lock_guard<std::mutex> lock(FontLibraryLock());
    TTF_CloseFont(f);
  }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;

// A surface in SDL_PIXELFORMAT_RGBA32 that shares the pixmap's bytes (no
// copy); it must not outlive the pixmap.
SurfacePtr WrapPixmap(Pixmap& pixmap);
// A copy of any surface as a pixmap (converted to RGBA32).
Pixmap ToPixmap(SDL_Surface* surface);

}  // namespace Orvane::Engine::Sdl
