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
//
// The client keeps the pages in the file (Open, OpenOrPaint): the file is
// checked whole at start-up and stays open, and each page is read again, in
// bands, when the renderer uploads it, so that no page is held in memory
// besides its texture, and an atlas no screen has drawn yet costs nothing.
class ArtCache {
 public:
  static constexpr std::uint32_t FormatVersion = 1;

  explicit ArtCache(std::filesystem::path directory);

  // $XDG_CACHE_HOME/orvane, else ~/.cache/orvane; empty when neither is set.
  static std::filesystem::path DefaultDirectory();
  // The key of the art painted by this build with these fonts.
  static std::uint64_t KeyFor(const FontFiles& fonts);

  // The atlases with their pages in memory.
  std::optional<ArtSet> Load(std::uint64_t key) const;
  // The atlases with their pages left in the file (StoredPage), checked.
  std::optional<ArtSet> Open(std::uint64_t key) const;
  bool Save(std::uint64_t key, const ArtSet& art) const;
  std::filesystem::path PathFor(std::uint64_t key) const;
  // Paints the art on `workers` threads and writes each atlas to the cache
  // file as soon as it is painted, keeping only its frames and the place of
  // its page (the pages of a file that cannot be written stay in memory).
  ArtSet PaintAndStore(std::uint64_t key, const FontFiles& fonts, int workers) const;

  // The art from the cache, or painted and then saved there; pages in memory.
  static ArtSet LoadOrBuild(TextRenderer& text, const std::filesystem::path& directory);
  // The same with the pages in the file: Open, else PaintAndStore.
  static ArtSet OpenOrPaint(const FontFiles& fonts, const std::filesystem::path& directory, int workers);

 private:
  enum class PageMode : std::uint8_t { InMemory, Stored };
  std::optional<ArtSet> Scan(std::uint64_t key, PageMode mode) const;
  bool PutInPlace(const std::filesystem::path& temporary, const std::filesystem::path& path) const;

  std::filesystem::path directory;
};

}  // namespace Orvane::Engine::Sdl
