#pragma once

#include <memory>
#include <string>

#include "engine/sdl/Pixmap.h"
#include "engine/sdl/SdlRenderBackend.h"
#include "engine/sdl/TextRenderer.h"

namespace Orvane::Engine::Sdl {

// Renders frames into a surface in memory with SDL's software renderer: no
// window, no display (the dummy video driver is enough, or none at all).
// Hand Backend() to the engine, run a frame, then read or save the pixels.
//
//   OffscreenRenderer screen(1280, 720, text);
//   engine.SetRenderBackend(&screen.Backend());
//   engine.Frame(1.0 / 60);
//   screen.WritePng(path);
class OffscreenRenderer {
 public:
  OffscreenRenderer(int width, int height, std::shared_ptr<TextRenderer> text);
  ~OffscreenRenderer();
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  bool Ok() const { return backend != nullptr; }
  SdlRenderBackend& Backend() { return *backend; }
  int Width() const { return width; }
  int Height() const { return height; }

  // The last frame's pixels.
  Pixmap Capture() const;
  bool WritePng(const std::string& path) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
  std::unique_ptr<SdlRenderBackend> backend;
  int width;
  int height;
};

}  // namespace Orvane::Engine::Sdl
