#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/sdl/FontLocator.h"
#include "engine/sdl/GeneratedArt.h"

namespace Orvane::Engine::Sdl {

// Painted atlases kept between runs, so that a second start reads them
// instead of painting them again.
//
// One file per key, "art-<key>.bin" in the cache folder: the key hashes
// the generator's version and the font files (path, size, modification
// time), so new painting code or another font never reads old pictures.
// Layout, all numbers little-endian:
//   "OVAC", u32 format, u64 key, u32 atlas count, then per atlas:
//     name, u32 width, u32 height, u32 frame count,
//     per frame: name, i32 x, y, width, height, border left, top, right, bottom;
//     width x height x 4 bytes RGBA;
//   u64 checksum (FNV-1a) of everything before it.
//   A name is a u16 length and that many bytes.
// A file that is short, too long, of another format or key, with sizes out
// of bounds or a wrong checksum is logged and treated as missing; the next
// save replaces it. Saves write a temporary file and rename it over.
class ArtCache {
 public:
  static constexpr std::uint32_t FormatVersion = 1;

  explicit ArtCache(std::filesystem::path directory);

  // $XDG_CACHE_HOME/orvane, else ~/.cache/orvane; empty when neither is set.
  static std::filesystem::path DefaultDirectory();
  // The key of the art painted by this build with these fonts.
  static std::uint64_t KeyFor(const FontFiles& fonts);

  std::optional<ArtSet> Load(std::uint64_t key) const;
  bool Save(std::uint64_t key, const ArtSet& art) const;
  std::filesystem::path PathFor(std::uint64_t key) const;

  // The art from the cache, or painted and then saved there.
  static ArtSet LoadOrBuild(TextRenderer& text, const std::filesystem::path& directory);

 private:
  std::filesystem::path directory;
};

}  // namespace Orvane::Engine::Sdl
