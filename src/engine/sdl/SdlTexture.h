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

namespace Orvane::Engine::Sdl {

// A texture of the SDL backend: the pixels stay in memory, and each render
// backend uploads them once to its own renderer (so the same atlases serve a
// window and an off-screen renderer alike).
class SdlTexture final : public Texture {
 public:
  explicit SdlTexture(Pixmap pixels);

  const Pixmap& Pixels() const { return pixels; }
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
  std::uint64_t serial;
  bool opaque;
  std::vector<std::pair<Rect, Border>> borders;
};

// Textures from raw pixels and from downloaded PNG or JPEG bytes.
class SdlGraphicsDevice final : public IGraphicsDevice {
 public:
  std::shared_ptr<Texture> CreateTexture(int width, int height, const std::uint8_t* rgba) override;
  std::shared_ptr<Texture> DecodeImage(std::span<const std::uint8_t> bytes) override;
};

// Turns a generated atlas into an engine atlas whose sprites draw from one
// SdlTexture: native size in design units equal to the pixels, pivot in the
// middle, nine-slice borders kept.
std::shared_ptr<SpriteAtlas> MakeSpriteAtlas(const ArtAtlas& art);
// Every atlas of the set, registered under its own name.
void RegisterAtlases(AtlasRegistry& registry, const ArtSet& art);

}  // namespace Orvane::Engine::Sdl
