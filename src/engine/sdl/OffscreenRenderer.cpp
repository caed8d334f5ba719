/*
 * Builds an in-memory RGBA32 surface, an SDL software renderer that draws into it and a render
 * backend over that renderer, in this order. A step that fails is logged and ends the constructor,
 * so the backend stays null, and without a renderer Capture gives an empty pixmap.
 */
#include "engine/sdl/OffscreenRenderer.h"

#include "engine/sdl/ImageCodec.h"
#include "engine/sdl/SdlHandles.h"
#include "engine/EngineLog.h"

namespace Orvane::Engine::Sdl {

struct OffscreenRenderer::Impl {
  SurfacePtr surface;
  RendererPtr renderer;
};

OffscreenRenderer::OffscreenRenderer(int width_, int height_, std::shared_ptr<TextRenderer> text)
    : impl(std::make_unique<Impl>()), width(width_), height(height_) {
  impl->surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!impl->surface) {
    LogError("Off-screen surface of {0}x{1} could not be made: {2}", width, height, SDL_GetError());
    return;
  }
  impl->renderer.reset(SDL_CreateSoftwareRenderer(impl->surface.get()));
  if (!impl->renderer) {
    LogError("Software renderer could not start: {0}", SDL_GetError());
    return;
  }
  backend = std::make_unique<SdlRenderBackend>(impl->renderer.get(), std::move(text));
}

OffscreenRenderer::~OffscreenRenderer() {
  // The backend's textures belong to the renderer: they go first.
  backend.reset();
  impl->renderer.reset();
}

Pixmap OffscreenRenderer::Capture() const {
  if (!impl->renderer) {
    return {};
  }
  // SDL may hold draw calls back in a batch; without the flush the surface could lack the latest
  // ones.
  SDL_RenderFlush(impl->renderer.get());
  return ToPixmap(impl->surface.get());
}

bool OffscreenRenderer::WritePng(const std::string& path) const { return ImageCodec::WritePng(Capture(), path); }

}  // namespace Orvane::Engine::Sdl
