#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/backend/RenderBackend.h"
#include "engine/sdl/Pixmap.h"
#include "engine/sdl/TextRenderer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace Orvane::Engine::Sdl {

class SdlTexture;

// Draws the engine's render list with an SDL renderer (a window's or the
// software renderer of an off-screen surface).
//
// Design units are mapped to the output with one uniform scale and centred,
// so that the designed screen keeps its shape; the bars outside it are
// cleared to the letterbox colour. Images draw their sprite (simple,
// nine-slice, horizontal/vertical and radial fills, tint and alpha, any
// rotation or scale); a node without sprite draws its colour. Texts are
// rasterised at the output scale, once per change, and faded with alpha
// alone. Clip rectangles of scroll areas clip everything under them.
// What it leaves out: masks other than rectangles, materials, mipmaps.
class SdlRenderBackend final : public IRenderBackend {
 public:
  SdlRenderBackend(SDL_Renderer* renderer, std::shared_ptr<TextRenderer> text);
  ~SdlRenderBackend() override;
  SdlRenderBackend(const SdlRenderBackend&) = delete;
  SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

  void Render(const RenderList& list) override;

  Rgba clearColour{0, 0, 0, 255};

  // Where the designed screen lies in output pixels, for mapping pointer
  // positions back into design units.
  struct Viewport {
    float scale = 1;
    float offsetX = 0;
    float offsetY = 0;
    float designWidth = 1280;
    float designHeight = 720;
  };
  const Viewport& CurrentViewport() const { return viewport; }
  // Output pixels (top-left origin) to design units (bottom-left origin, y up).
  Vector2 ToDesign(float pixelX, float pixelY) const;

  struct Stats {
    std::uint64_t frames = 0;
    std::uint64_t draws = 0;       // last frame
    std::uint64_t textUploads = 0; // since start
    std::size_t cachedTexts = 0;
  };
  const Stats& GetStats() const { return stats; }

 private:
  struct Uploaded {
    std::weak_ptr<const Texture> owner;
    SDL_Texture* texture = nullptr;
  };
  struct CachedText {
    ObjectId id;
    std::uint64_t version = 0;
    std::string key;  // everything the picture depends on
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::uint64_t lastFrame = 0;
  };

  void UpdateViewport(const RenderList& list);
  void ApplyClip(const RenderList& list, int clipIndex);
  void DrawImage(const RenderItem& item);
  void DrawText(const RenderItem& item);
  SDL_Texture* Upload(const std::shared_ptr<Texture>& texture, const SdlTexture*& sdlTexture);
  SDL_Texture* MakeTexture(const Pixmap& pixels, bool opaque);
  void ForgetUnused();

  SDL_Renderer* renderer;
  std::shared_ptr<TextRenderer> text;
  Viewport viewport;
  int outputWidth = 0;
  int outputHeight = 0;
  int currentClip = -2;
  std::unordered_map<std::uint64_t, Uploaded> uploads;
  std::unordered_map<std::uint64_t, CachedText> texts;  // by object slot
  Stats stats;
  std::string scratchKey;

  friend struct QuadEmitter;
};

}  // namespace Orvane::Engine::Sdl
