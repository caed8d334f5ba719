#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/Sprite.h"

namespace Orvane::Engine {

// Makes textures: from raw RGBA pixels (generated art) and from encoded
// image bytes (downloaded pictures).
class IGraphicsDevice {
 public:
  virtual ~IGraphicsDevice() = default;
  // `rgba` holds width * height * 4 bytes, rows bottom-up; may be null.
  virtual std::shared_ptr<Texture> CreateTexture(int width, int height, const std::uint8_t* rgba) = 0;
  // PNG or JPEG bytes; null (and a log line) when they cannot be decoded.
  virtual std::shared_ptr<Texture> DecodeImage(std::span<const std::uint8_t> bytes) = 0;
  // The texture's pixels as PNG bytes; empty where the device keeps no
  // pixels (headless) or the texture is not one of its own.
  virtual std::vector<std::uint8_t> EncodePng(const Texture& texture) {
    (void)texture;
    return {};
  }
};

// Textures with a size and no pixels. DecodeImage reads the size from a PNG
// or JPEG header and refuses anything else.
class HeadlessGraphicsDevice final : public IGraphicsDevice {
 public:
  std::shared_ptr<Texture> CreateTexture(int width, int height, const std::uint8_t* rgba) override;
  std::shared_ptr<Texture> DecodeImage(std::span<const std::uint8_t> bytes) override;
};

}  // namespace Orvane::Engine
