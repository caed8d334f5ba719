/*
 * Makes textures that have dimensions but no pixels. Encoded images are not decompressed: their
 * size comes from a PNG's IHDR chunk or a JPEG's frame header, and anything unreadable or over
 * 16384 a side ends in one warning and null.
 */
#include "engine/backend/GraphicsDevice.h"

#include "engine/EngineLog.h"

namespace Orvane::Engine {

std::shared_ptr<Texture> HeadlessGraphicsDevice::CreateTexture(int width, int height, const std::uint8_t*) {
  if (width <= 0 || height <= 0) return nullptr;
  return std::make_shared<Texture>(width, height);
}

namespace {
// Each byte is widened before its shift; as a promoted int, a top byte of 0x80 or more would reach
// the sign bit.
std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
}  // namespace

std::shared_ptr<Texture> HeadlessGraphicsDevice::DecodeImage(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() >= 24 && std::equal(kPng, kPng + 8, bytes.begin()) && bytes[12] == 'I' && bytes[13] == 'H' &&
      bytes[14] == 'D' && bytes[15] == 'R') {
    std::uint32_t w = BigEndian32(&bytes[16]);
    std::uint32_t h = BigEndian32(&bytes[20]);
    if (w > 0 && h > 0 && w <= 16384 && h <= 16384) return std::make_shared<Texture>(static_cast<int>(w), static_cast<int>(h));
  }
  // JPEG: walk the segments to a start-of-frame marker.
  if (bytes.size() >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8) {
    std::size_t i = 2;
    while (i + 9 < bytes.size()) {
      if (bytes[i] != 0xFF) break;
      std::uint8_t marker = bytes[i + 1];
      std::size_t length = (std::size_t{bytes[i + 2]} << 8) | bytes[i + 3];
      // 0xC4, 0xC8 and 0xCC lie in this range but do not start a frame.
      bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
      if (sof) {
        int h = (bytes[i + 5] << 8) | bytes[i + 6];
        int w = (bytes[i + 7] << 8) | bytes[i + 8];
        if (w > 0 && h > 0 && w <= 16384 && h <= 16384) return std::make_shared<Texture>(w, h);
        break;
      }
      // The length counts its own two bytes but not the marker's: from i = 2, a length of 16 leads
      // to 20.
      if (length < 2) break;
      i += 2 + length;
    }
  }
  LogWarning("image bytes ({} bytes) are not a readable PNG or JPEG; dropped", bytes.size());
  return nullptr;
}

}  // namespace Orvane::Engine
