#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/sdl/Pixmap.h"

namespace Orvane::Engine::Sdl {

// FNV-1a, eight bytes a step, fed in pieces of any size: the same value as
// hashing everything at once. Checks the art cache and its pages.
class ArtHash {
 public:
  static std::uint64_t Of(const std::uint8_t* data, std::size_t size, std::uint64_t hash = Seed);
  void Feed(const std::uint8_t* p, std::size_t n);
  std::uint64_t Value() const;

  static constexpr std::uint64_t Seed = 14695981039346656037ull;

 private:
  std::uint64_t hash = Seed;
  std::uint8_t carry[8] = {};
  std::size_t pending = 0;
};

// An open file the pages of the art cache are read from. It stays open for
// as long as a page needs it, so that a newer client replacing or removing
// the file under the same name changes nothing for this one.
class PageFile {
 public:
  explicit PageFile(int fd);
  ~PageFile();
  PageFile(const PageFile&) = delete;
  PageFile& operator=(const PageFile&) = delete;
  int Fd() const { return fd; }

 private:
  int fd;
};

// A page of an atlas left in the art cache file instead of in memory: the
// renderer reads it in bands while it uploads it, so the pixels are never
// held whole outside the texture.
struct StoredPage {
  std::shared_ptr<const PageFile> file;
  std::uint64_t offset = 0;  // of the first row's first byte
  int width = 0;
  int height = 0;
  std::uint64_t hash = 0;  // ArtHash of its bytes, when the file was checked or written
  bool opaque = false;     // no pixel is even partly transparent

  bool Valid() const { return file != nullptr && width > 0 && height > 0; }
  std::size_t ByteSize() const {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  }

  // Hands the rows over in bands (first row, row count, RGBA bytes, rows
  // top-down). False, logged, when the file cannot be read or its bytes are
  // no longer the ones checked; the bands handed over are then not to be
  // trusted.
  using BandSink = std::function<void(int firstRow, int rows, const std::uint8_t* bytes)>;
  bool Read(const BandSink& sink) const;
  // The whole page in memory; empty when Read fails.
  Pixmap ReadAll() const;
};

}  // namespace Orvane::Engine::Sdl
