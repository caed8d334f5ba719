#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/backend/RenderBackend.h"
#include "engine/sdl/FrameChanges.h"
#include "engine/sdl/Pixmap.h"
#include "engine/sdl/StoredPage.h"
#include "engine/sdl/TextRenderer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_FRect;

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
//
// Cost: each frame's items are compared with the last frame's (see
// DrawRecord). An unchanged frame draws nothing, and WasDrawn() says so, so
// the window need not present it. Where the target keeps its pixels between
// frames (the software renderer), only the changed regions are drawn again.
// Rotated copies and nine-slice panels are cached as ready pictures once the
// same shape has been drawn twice, so a still hand or a panel costs one
// straight copy per frame.
class SdlRenderBackend final : public IRenderBackend {
 public:
  SdlRenderBackend(SDL_Renderer* renderer, std::shared_ptr<TextRenderer> text);
  ~SdlRenderBackend() override;
  SdlRenderBackend(const SdlRenderBackend&) = delete;
  SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

  void Render(const RenderList& list) override;

  Rgba clearColour{0, 0, 0, 255};

  // Whether the last Render call changed any pixel.
  bool WasDrawn() const { return drawnLastFrame; }
  // The next frame draws everything (the window lost its pixels: exposed,
  // resized, a new back buffer).
  void Invalidate() { forceWhole = true; }

  // How a changed frame is drawn: only the changed regions (the target keeps
  // its pixels between frames) or everything.
  enum class RedrawPolicy : std::uint8_t { Regions, WholeFrame };
  RedrawPolicy redrawPolicy = RedrawPolicy::Regions;
  // Off: every rotated copy and nine-slice panel is drawn piece by piece
  // (for measuring, and for comparing against the cached pictures).
  bool shapeCaches = true;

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
    std::uint64_t drawnFrames = 0;    // frames that changed pixels
    std::uint64_t wholeFrames = 0;    // of which drawn whole
    std::size_t regions = 0;          // last frame's redrawn rectangles (0: none or whole)
    long long regionPixels = 0;       // their area
    std::size_t cachedShapes = 0;     // rotated copies and panels ready
    std::uint64_t shapeHits = 0;      // since start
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
    float scale = 0;  // the output scale it was rasterised at
    Rgba colour{0, 0, 0, 0};
    float wrapWidth = 0;
    std::uint64_t lastFrame = 0;
  };

  // A cached picture of a shape: a rotated copy or a composed panel.
  struct ShapeKey {
    const SDL_Texture* source = nullptr;
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
    std::array<float, 7> shape{};  // size, angle or size and borders
    bool operator==(const ShapeKey&) const = default;
  };
  struct ShapeKeyHash {
    std::size_t operator()(const ShapeKey& k) const;
  };
  struct CachedShape {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    int originX = 0;  // where the drawn rectangle's corner lies in the picture
    int originY = 0;
    int seen = 0;
    bool failed = false;
    std::uint64_t lastFrame = 0;
  };

  void UpdateViewport(const RenderList& list);
  PixelRect ItemBounds(const RenderItem& item);
  bool CoversRegion(const RenderList& list, const PixelRect& region, std::size_t& firstItem);
  void DrawRegion(const RenderList& list, const PixelRect& region);
  void ApplyClip(const RenderList& list, int clipIndex, const PixelRect& region);
  void DrawImage(const RenderItem& item);
  void DrawText(const RenderItem& item);
  CachedText* PrepareText(const RenderItem& item, Rect& placed);
  CachedShape* FindShape(const ShapeKey& key);
  bool DrawRotated(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, double degrees);
  bool MakeRotated(CachedShape& shape, SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst,
                   double degrees);
  SDL_Texture* StartPicture(int width, int height, SDL_Texture*& previousTarget);
  void EndPicture(SDL_Texture* previousTarget);
  SDL_Texture* Upload(const std::shared_ptr<Texture>& texture, const SdlTexture*& sdlTexture);
  SDL_Texture* MakeTexture(const Pixmap& pixels, bool opaque);
  SDL_Texture* MakeTexture(const StoredPage& page);
  void ForgetUnused();

  SDL_Renderer* renderer;
  std::shared_ptr<TextRenderer> text;
  Viewport viewport;
  int outputWidth = 0;
  int outputHeight = 0;
  int currentClip = -2;
  PixelRect currentRegion;
  PixelRect appliedClip;
  bool forceWhole = true;
  bool drawnLastFrame = false;
  bool missingPixelsLogged = false;
  Viewport drawnViewport;
  Rgba drawnClear{0, 0, 0, 0};
  int drawnWidth = -1;
  int drawnHeight = -1;
  std::vector<DrawRecord> records, lastRecords;
  std::vector<PixelRect> bounds, lastBounds;
  DirtyRegions dirty;
  std::unordered_map<ShapeKey, CachedShape, ShapeKeyHash> shapes;
  std::vector<std::uint8_t> readBack;
  std::unordered_map<std::uint64_t, Uploaded> uploads;
  std::unordered_map<std::uint64_t, CachedText> texts;  // by object slot
  Stats stats;
  std::string scratchKey;

  friend struct QuadEmitter;
};

}  // namespace Orvane::Engine::Sdl
