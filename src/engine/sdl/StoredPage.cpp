/*
 * Reads a page of pixels back from an open file in bands and checks the bytes with a running hash.
 * Read feeds a band to ArtHash and then to the caller's sink, so the verdict comes after the last
 * band has been handed over; ReadAll uses Read to build a whole Pixmap and throws it away if that
 * verdict is bad.
 */
#include "engine/sdl/StoredPage.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/EngineLog.h"

namespace Orvane::Engine::Sdl {

namespace {
// A band is about this many bytes: small next to any page.
constexpr std::size_t BandBytes = 256u * 1024u;
}  // namespace

std::uint64_t ArtHash::Of(const std::uint8_t* data, std::size_t size, std::uint64_t hash) {
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + i, 8);
    hash = (hash ^ word) * 1099511628211ull;
  }
  for (; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211ull;
  return hash;
}

// Keeps the 8-byte steps aligned to the whole stream, not to the pieces: after 5 bytes, a piece of
// 6 completes the word with 3 and leaves 3 in carry.
void ArtHash::Feed(const std::uint8_t* p, std::size_t n) {
  while (n > 0 && pending > 0 && pending < 8) {
    carry[pending++] = *p++;
    --n;
  }
  if (pending == 8) {
    hash = Of(carry, 8, hash);
    pending = 0;
  }
  const std::size_t whole = n / 8 * 8;
  hash = Of(p, whole, hash);
  p += whole;
  n -= whole;
  while (n > 0) {
    carry[pending++] = *p++;
    --n;
  }
}

std::uint64_t ArtHash::Value() const {
  return Of(carry, pending, hash);
}

PageFile::PageFile(int fd_) : fd(fd_) {}

PageFile::~PageFile() {
  if (fd >= 0) ::close(fd);
}

bool StoredPage::Read(const BandSink& sink) const {
  if (!Valid()) return false;
  const std::size_t pitch = static_cast<std::size_t>(width) * 4;
  // A page 2048 wide has 8192 bytes a row, so a band is 32 rows; a row larger than BandBytes still
  // gets a band of one.
  const int bandRows = static_cast<int>(std::max<std::size_t>(1, BandBytes / pitch));
  std::vector<std::uint8_t> band(pitch * static_cast<std::size_t>(std::min(bandRows, height)));
  ArtHash check;
  for (int y = 0; y < height; y += bandRows) {
    const int rows = std::min(bandRows, height - y);
    const std::size_t want = pitch * static_cast<std::size_t>(rows);
    std::size_t got = 0;
    while (got < want) {
      // pread leaves the file's own position alone, so pages sharing the file do not disturb each
      // other. It may return fewer bytes than asked, hence the loop.
      const ::ssize_t n = ::pread(file->Fd(), band.data() + got, want - got,
                                  static_cast<::off_t>(offset + static_cast<std::uint64_t>(y) * pitch + got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        LogError("A page of the art cache could not be read back ({0})",
                 n < 0 ? std::strerror(errno) : "file too short");
        return false;
      }
      got += static_cast<std::size_t>(n);
    }
    check.Feed(band.data(), want);
    sink(y, rows, band.data());
  }
  if (check.Value() != hash) {
    LogError("A page of the art cache changed on disk since it was checked; it is not drawn");
    return false;
  }
  return true;
}

Pixmap StoredPage::ReadAll() const {
  if (!Valid()) return {};
  Pixmap page(width, height);
  const std::size_t pitch = static_cast<std::size_t>(width) * 4;
  const bool read = Read([&](int y, int rows, const std::uint8_t* bytes) {
    std::memcpy(page.Data() + static_cast<std::size_t>(y) * pitch, bytes,
                pitch * static_cast<std::size_t>(rows));
  });
  return read ? page : Pixmap();
}

}  // namespace Orvane::Engine::Sdl
