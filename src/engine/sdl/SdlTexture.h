#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/Math.h"
#include "engine/Sprite.h"
#include "engine/backend/GraphicsDevice.h"
#include "engine/sdl/ArtAtlas.h"
#include "engine/sdl/GeneratedArt.h"
#include "engine/sdl/Pixmap.h"
#include "engine/sdl/StoredPage.h"

namespace Orvane::Engine::Sdl {

// What becomes of a texture's pixels in memory once a renderer has them.
enum class PixelRetention : std::uint8_t {
  Keep,                // every renderer can upload them (tests, off-screen and window at once)
  ReleaseAfterUpload,  // one renderer only: the picture is kept once, by it
};

// A texture of the SDL backend: the pixels stay in memory, and each render
// backend uploads them once to its own renderer (so the same atlases serve a
// window and an off-screen renderer alike), unless they are released after
// the first upload.
class SdlTexture final : public Texture {
 public:
  explicit SdlTexture(Pixmap pixels, PixelRetention retention = PixelRetention::Keep);
  // Pixels left in the art cache file, read while a renderer uploads them.
  explicit SdlTexture(StoredPage stored, PixelRetention retention = PixelRetention::Keep);

  // Empty once released, and for a stored page.
  const Pixmap& Pixels() const { return pixels; }
  // Not Valid() once released, and for pixels in memory.
  const StoredPage& Stored() const { return stored; }
  // A copy of the pixels from memory or the file; empty once released.
  Pixmap ReadPixels() const;
  // A renderer has its own copy now; frees ours when the texture lets it.
  void Uploaded();
  // Unique for the life of the process: the key of renderers' uploads.
  std::uint64_t Serial() const { return serial; }
  // No pixel is even partly transparent (drawn without blending).
  bool Opaque() const { return opaque; }

  // Nine-slice insets of the sprites cut from this texture, in pixels, found
  // by the sprite's texture rectangle.
  struct Border {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
  };
  void SetBorder(const Rect& textureRect, Border border);
  const Border* FindBorder(const Rect& textureRect) const;

 private:
  Pixmap pixels;
  StoredPage stored;
  std::uint64_t serial;
  bool opaque;
  PixelRetention retention;
  std::vector<std::pair<Rect, Border>> borders;
};

// Textures from raw pixels and from downloaded PNG or JPEG bytes.
class SdlGraphicsDevice final : public IGraphicsDevice {
 public:
  std::shared_ptr<Texture> CreateTexture(int width, int height, const std::uint8_t* rgba) override;
  std::shared_ptr<Texture> DecodeImage(std::span<const std::uint8_t> bytes) override;
  std::vector<std::uint8_t> EncodePng(const Texture& texture) override;
};

// Turns a generated atlas into an engine atlas whose sprites draw from one
// SdlTexture: native size in design units equal to the pixels, pivot in the
// middle, nine-slice borders kept.
std::shared_ptr<SpriteAtlas> MakeSpriteAtlas(const ArtAtlas& art);
// Every atlas of the set, registered under its own name.
void RegisterAtlases(AtlasRegistry& registry, const ArtSet& art);
// The same, taking the pages over instead of copying them; the set is left
// without pixels.
void RegisterAtlases(AtlasRegistry& registry, ArtSet&& art, PixelRetention retention);

}  // namespace Orvane::Engine::Sdl
