/*
 * Wraps pixels, held in memory or left in a stored page, as engine textures, and cuts sprite
 * atlases from them. A texture's serial and opacity are settled once, at construction. For an
 * atlas the page's texture is made first; then the sprites are laid on it, and their nine-slice
 * borders are kept in the texture under the sprite's rectangle. Pixmaps count rows from the top
 * and the engine from the bottom, so raw pixels and sprite rectangles are both flipped here.
 */
#include "engine/sdl/SdlTexture.h"

#include <atomic>

#include "engine/sdl/GeneratedArt.h"
#include "engine/sdl/ImageCodec.h"
#include "engine/EngineLog.h"

namespace Orvane::Engine::Sdl {

namespace {
std::atomic<std::uint64_t> nextSerial{1};

// Alpha is every fourth byte from index 3; the search ends at the first value below 255.
bool AllOpaque(const Pixmap& p) {
  const std::uint8_t* bytes = p.Data();
  for (std::size_t i = 3; i < p.ByteSize(); i += 4) {
    if (bytes[i] != 255) {
      return false;
    }
  }
  return true;
}
}  // namespace

// The base reads the size before the pixels are moved, and opaque reads the member, so pixels must
// stay declared ahead of opaque.
SdlTexture::SdlTexture(Pixmap pixels_, PixelRetention retention_)
    : Texture(pixels_.Width(), pixels_.Height()),
      pixels(std::move(pixels_)),
      serial(nextSerial.fetch_add(1)),
      opaque(AllOpaque(pixels)),
      retention(retention_) {}

// Opacity comes from the page's own flag, so nothing is read from the file here.
SdlTexture::SdlTexture(StoredPage stored_, PixelRetention retention_)
    : Texture(stored_.width, stored_.height),
      stored(std::move(stored_)),
      serial(nextSerial.fetch_add(1)),
      opaque(stored.opaque),
      retention(retention_) {}

// Only the pixels go; size, serial, opacity and borders stay usable.
void SdlTexture::Uploaded() {
  if (retention == PixelRetention::ReleaseAfterUpload) {
    pixels = Pixmap();
    stored = StoredPage();
  }
}

Pixmap SdlTexture::ReadPixels() const {
  return pixels.Empty() ? stored.ReadAll() : pixels;
}

// A rectangle that is already listed gets its border replaced, so each has one entry.
void SdlTexture::SetBorder(const Rect& textureRect, Border border) {
  for (auto& [rect, b] : borders) {
    if (rect == textureRect) {
      b = border;
      return;
    }
  }
  borders.emplace_back(textureRect, border);
}

// The result points into the vector: a later SetBorder that adds an entry can invalidate it.
const SdlTexture::Border* SdlTexture::FindBorder(const Rect& textureRect) const {
  for (const auto& [rect, b] : borders) {
    if (rect == textureRect) {
      return &b;
    }
  }
  return nullptr;
}

std::shared_ptr<Texture> SdlGraphicsDevice::CreateTexture(int width, int height, const std::uint8_t* rgba) {
  if (width <= 0 || height <= 0 || width > ImageCodec::MaxSide * 2 || height > ImageCodec::MaxSide * 2) {
    LogWarning("Texture of {0}x{1} refused", width, height);
    return nullptr;
  }
  Pixmap pixels(width, height);
  if (rgba != nullptr) {
    // The engine hands rows bottom-up; pixmaps keep them top-down.
    const std::size_t pitch = static_cast<std::size_t>(width) * 4;
    // With height 3, source row 2 goes to row 0, row 1 stays, and row 0 goes to row 2.
    for (int y = 0; y < height; ++y) {
      std::copy_n(rgba + static_cast<std::size_t>(height - 1 - y) * pitch, pitch,
                  pixels.Data() + static_cast<std::size_t>(y) * pitch);
    }
  }
  return std::make_shared<SdlTexture>(std::move(pixels));
}

std::shared_ptr<Texture> SdlGraphicsDevice::DecodeImage(std::span<const std::uint8_t> bytes) {
  std::optional<Pixmap> pixels = ImageCodec::Decode(bytes);
  if (!pixels) {
    return nullptr;
  }
  return std::make_shared<SdlTexture>(std::move(*pixels));
}

// Gives an empty result for a texture of another class or one whose pixels were released. Pixels
// in memory are encoded without a copy.
std::vector<std::uint8_t> SdlGraphicsDevice::EncodePng(const Texture& texture) {
  const auto* own = dynamic_cast<const SdlTexture*>(&texture);
  if (own == nullptr) return {};
  if (!own->Pixels().Empty()) return ImageCodec::EncodePng(own->Pixels());
  const Pixmap read = own->ReadPixels();
  return read.Empty() ? std::vector<std::uint8_t>{} : ImageCodec::EncodePng(read);
}

namespace {

// Example of the flip: on a page 256 high, a frame at y 10 with height 20 gets the bottom edge 256
// - 30 = 226.
std::shared_ptr<SpriteAtlas> SpritesOn(const ArtAtlas& art, const std::shared_ptr<SdlTexture>& texture) {
  auto atlas = std::make_shared<SpriteAtlas>(art.Name());
  const float pageHeight = static_cast<float>(texture->Height());
  for (const SpriteFrame& f : art.Frames()) {
    Sprite sprite;
    sprite.name = f.name;
    sprite.texture = texture;
    // Engine texture rectangles count rows from the bottom.
    sprite.textureRect = Rect{static_cast<float>(f.x), pageHeight - static_cast<float>(f.y + f.height),
                              static_cast<float>(f.width), static_cast<float>(f.height)};
    sprite.size = Vector2(static_cast<float>(f.width), static_cast<float>(f.height));
    if (f.Sliced()) {
      texture->SetBorder(sprite.textureRect,
                         SdlTexture::Border{static_cast<float>(f.borderLeft), static_cast<float>(f.borderBottom),
                                            static_cast<float>(f.borderRight), static_cast<float>(f.borderTop)});
    }
    atlas->AddSprite(std::move(sprite));
  }
  return atlas;
}

}  // namespace

std::shared_ptr<SpriteAtlas> MakeSpriteAtlas(const ArtAtlas& art) {
  // The stored page serves only when no pixels are in memory. The art is const, so the texture
  // gets a copy.
  if (art.Page().Empty() && art.Stored().Valid())
    return SpritesOn(art, std::make_shared<SdlTexture>(art.Stored()));
  return SpritesOn(art, std::make_shared<SdlTexture>(art.Page()));
}

void RegisterAtlases(AtlasRegistry& registry, const ArtSet& art) {
  for (const auto& atlas : art.atlases) {
    registry.Register(MakeSpriteAtlas(*atlas));
  }
}

void RegisterAtlases(AtlasRegistry& registry, ArtSet&& art, PixelRetention retention) {
  for (auto& atlas : art.atlases) {
    // The pixels leave the atlas here, so SpritesOn takes the page height from the texture and
    // only names and frames from the atlas.
    auto texture = atlas->Stored().Valid() ? std::make_shared<SdlTexture>(atlas->TakeStored(), retention)
                                           : std::make_shared<SdlTexture>(atlas->TakePage(), retention);
    registry.Register(SpritesOn(*atlas, texture));
  }
}

}  // namespace Orvane::Engine::Sdl
