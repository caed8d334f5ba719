#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/sdl/Pixmap.h"

namespace Orvane::Engine::Sdl {

enum class ImageFormat { Unknown, Png, Jpeg };

struct ImageProbe {
  ImageFormat format = ImageFormat::Unknown;
  int width = 0;
  int height = 0;
};

// Decoding of pictures that come from outside (downloaded avatars, banners)
// and PNG encoding of our own images. Only PNG and JPEG are accepted, and the
// size is read from the header before anything is decoded, so a hostile file
// cannot make us allocate gigabytes.
class ImageCodec {
 public:
  static constexpr int MaxSide = 4096;
  static constexpr std::size_t MaxEncodedBytes = 16u * 1024u * 1024u;

  // The format and size from the header alone; format Unknown when the bytes
  // are neither a PNG nor a JPEG or the header is cut short.
  static ImageProbe Probe(std::span<const std::uint8_t> bytes);

  // The picture as RGBA pixels; nothing (and a log line) for anything
  // malformed, unsupported or too large.
  static std::optional<Pixmap> Decode(std::span<const std::uint8_t> bytes);

  // PNG bytes of the pixmap; empty on failure.
  static std::vector<std::uint8_t> EncodePng(const Pixmap& pixmap);
  // Writes the PNG to a file (replacing it); false and a log line on failure.
  static bool WritePng(const Pixmap& pixmap, const std::string& path);
};

}  // namespace Orvane::Engine::Sdl
