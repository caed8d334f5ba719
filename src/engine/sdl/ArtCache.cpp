/*
 * Keeps painted atlases in one cache file per key and brings them back, either as pages in memory
 * or as pages left in the open file. The key mixes format and generator versions with the fonts'
 * paths, sizes and times, so a change in these leads to another file name. A Writer streams
 * header, frames and pixels while hashing them and ends with a checksum; a Reader goes through the
 * same fields in the same order, and a set is handed out only after that checksum matches. New
 * files are written under a temporary name and then renamed. When the cache can't be read or
 * written, the art is painted and kept in memory instead.
 */
#include "engine/sdl/ArtCache.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "engine/EngineLog.h"
#include "engine/sdl/TextRenderer.h"

namespace Orvane::Engine::Sdl {

namespace {

constexpr char Magic[4] = {'O', 'V', 'A', 'C'};
// Limits for numbers read from a file. They are tested before they size a buffer or a loop,
// because the checksum is known only at the end. A page of the largest side takes 8192 * 8192 * 4
// bytes, 256 MiB, which still fits the file limit.
constexpr std::uint32_t MaxAtlases = 64;
constexpr std::uint32_t MaxSide = 8192;
constexpr std::uint32_t MaxFrames = 100000;
constexpr std::uintmax_t MaxFileBytes = 512u * 1024u * 1024u;

// Passing an earlier result as hash continues it, so several pieces can be chained into one value.
std::uint64_t Fnv1a(const std::uint8_t* data, std::size_t size, std::uint64_t hash = ArtHash::Seed) {
  return ArtHash::Of(data, size, hash);
}

// Alpha is the fourth byte of a pixel, hence the start at 3; an empty page counts as opaque.
bool AllOpaque(const std::uint8_t* bytes, std::size_t size) {
  for (std::size_t i = 3; i < size; i += 4) {
    if (bytes[i] != 255) return false;
  }
  return true;
}

// Writes to a file descriptor through a small buffer, hashing what it
// writes and counting where it is; the first failed write is remembered.
class Writer {
 public:
  explicit Writer(int fd_) : fd(fd_) {}
  // The buffer is cleared even after a failure, and ok stays false from then on, so callers may
  // check once after many writes.
  bool Flush() {
    if (!out.empty()) Put(out.data(), out.size());
    out.clear();
    return ok;
  }
  // Large blocks go straight to the file.
  void Block(const std::uint8_t* p, std::size_t n) {
    // What is buffered comes first in the file, so it must go out before the block.
    Flush();
    Put(p, n);
  }
  // Must be the last call. The value is taken after the flush, so it covers everything before it,
  // and its own eight bytes bypass Put to stay out of the hash and the position.
  bool Checksum() {
    Flush();
    const std::uint64_t value = hash.Value();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    if (!ok) return false;
    std::size_t done = 0;
    while (done < 8) {
      const ::ssize_t n = ::write(fd, bytes + done, 8 - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return ok = false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }
  // Where the next byte lands, everything buffered included.
  std::uint64_t Position() const { return written + out.size(); }
  bool Ok() const { return ok; }

  // Numbers are stored in the host's byte order, and the Reader takes them back the same way.
  void U16(std::uint16_t v) { Bytes(&v, 2); }
  void U32(std::uint32_t v) { Bytes(&v, 4); }
  void I32(std::int32_t v) { Bytes(&v, 4); }
  void U64(std::uint64_t v) { Bytes(&v, 8); }
  // A 16-bit length, then the bytes without a terminator: "Icon" takes 6 bytes.
  void Name(const std::string& s) {
    U16(static_cast<std::uint16_t>(s.size()));
    Bytes(s.data(), s.size());
  }
  // Only fills the buffer; nothing reaches the file before Flush, Block or Checksum.
  void Bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    out.insert(out.end(), b, b + n);
  }

 private:
  void Put(const std::uint8_t* p, std::size_t n) {
    // Hash and position advance even when the write fails, so Position is of use only while Ok is
    // true.
    hash.Feed(p, n);
    written += n;
    while (ok && n > 0) {
      // write may take fewer bytes than asked; the loop goes on with the rest.
      const ::ssize_t put = ::write(fd, p, n);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        ok = false;
        break;
      }
      p += put;
      n -= static_cast<std::size_t>(put);
    }
  }

  int fd;
  bool ok = true;
  std::uint64_t written = 0;
  ArtHash hash;
  std::vector<std::uint8_t> out;
};

// Reads what a Writer wrote from a file descriptor through a small buffer,
// hashing as it goes; any read past the end (the checksum excluded) fails
// the whole load.
class Reader {
 public:
  // The trailing checksum is kept out of left. The size must be at least 8 or the subtraction
  // wraps around; Scan refuses anything under 28.
  Reader(int fd_, std::uintmax_t size) : fd(fd_), left(size - 8) {}
  bool Bytes(void* p, std::size_t n) {
    if (n > left) return false;
    auto* to = static_cast<std::uint8_t*>(p);
    while (n > 0) {
      // Fails here when the file ends sooner than its size promised.
      if (at == filled && !Fill()) return false;
      const std::size_t take = std::min(n, filled - at);
      std::memcpy(to, buffer.data() + at, take);
      hash.Feed(buffer.data() + at, take);
      at += take;
      to += take;
      n -= take;
      left -= take;
      position += take;
    }
    return true;
  }
  // n bytes handed to `sink` piece by piece (hashed like the rest).
  template <class Sink>
  bool Pieces(std::size_t n, Sink&& sink) {
    // Pieces end where the read buffer ends, not at pixel borders, so the sink must cope with a
    // pixel split over two calls.
    if (n > left) return false;
    while (n > 0) {
      if (at == filled && !Fill()) return false;
      const std::size_t take = std::min(n, filled - at);
      hash.Feed(buffer.data() + at, take);
      sink(buffer.data() + at, take);
      at += take;
      n -= take;
      left -= take;
      position += take;
    }
    return true;
  }
  bool U16(std::uint16_t& v) { return Bytes(&v, 2); }
  bool U32(std::uint32_t& v) { return Bytes(&v, 4); }
  bool I32(std::int32_t& v) { return Bytes(&v, 4); }
  bool U64(std::uint64_t& v) { return Bytes(&v, 8); }
  bool Name(std::string& s) {
    std::uint16_t n = 0;
    // The length is checked before the string is resized, so a damaged one costs no allocation.
    if (!U16(n) || n > left) return false;
    s.resize(n);
    return Bytes(s.data(), n);
  }
  std::uintmax_t Left() const { return left; }
  std::uint64_t Position() const { return position; }
  // Everything was read and the stored checksum matches.
  bool Intact() {
    // Call it after the last field: unread bytes mean that the counts and the file disagree.
    if (left != 0) return false;
    std::uint64_t stored = 0;
    auto* to = reinterpret_cast<std::uint8_t*>(&stored);
    // The checksum may straddle two buffer fills, and it is copied without being hashed.
    for (std::size_t n = 0; n < 8;) {
      if (at == filled && !Fill()) return false;
      const std::size_t take = std::min<std::size_t>(8 - n, filled - at);
      std::memcpy(to + n, buffer.data() + at, take);
      at += take;
      n += take;
    }
    // The last Fill has to fail: a byte after the checksum means the file is longer than the size
    // given at the start.
    return stored == hash.Value() && at == filled && !Fill();
  }

 private:
  // True means at least one byte is ready; the end of the file and a read error both give false.
  bool Fill() {
    at = 0;
    filled = 0;
    for (;;) {
      const ::ssize_t n = ::read(fd, buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      filled = static_cast<std::size_t>(n);
      return true;
    }
  }

  int fd;
  std::uintmax_t left;
  std::uint64_t position = 0;
  ArtHash hash;
  std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(64 * 1024);
  std::size_t at = 0;
  std::size_t filled = 0;
};

// One atlas's name, size and frames, as the file holds them.
void WriteAtlasHeader(Writer& w, const ArtAtlas& atlas) {
  // Scan reads the fields in this order, with the pixels right behind the last frame; a change
  // here needs one there and a new FormatVersion.
  w.Name(atlas.Name());
  w.U32(static_cast<std::uint32_t>(atlas.PageWidth()));
  w.U32(static_cast<std::uint32_t>(atlas.PageHeight()));
  w.U32(static_cast<std::uint32_t>(atlas.Frames().size()));
  for (const SpriteFrame& f : atlas.Frames()) {
    w.Name(f.name);
    for (int v : {f.x, f.y, f.width, f.height, f.borderLeft, f.borderTop, f.borderRight, f.borderBottom})
      w.I32(v);
  }
}

// These are 4 + 4 + 8 + 4 = 20 bytes; with the checksum of 8 they make the 28 that Scan takes as
// the smallest file.
void WriteHeader(Writer& w, std::uint64_t key, std::size_t atlasCount) {
  w.Bytes(Magic, 4);
  w.U32(ArtCache::FormatVersion);
  w.U64(key);
  w.U32(static_cast<std::uint32_t>(atlasCount));
}

int OpenForReading(const std::filesystem::path& path) {
  return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

// Mixes in text such as "a.ttf|1200|5000": path, size and time of change. The contents are not
// read, and a size or time that can't be had counts as 0.
void HashFile(std::uint64_t& hash, const std::string& path) {
  std::string part = path;
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  part += '|' + std::to_string(error ? 0 : size);
  const auto time = std::filesystem::last_write_time(path, error);
  part += '|' + std::to_string(error ? 0 : time.time_since_epoch().count());
  hash = Fnv1a(reinterpret_cast<const std::uint8_t*>(part.data()), part.size(), hash);
}

}  // namespace

ArtCache::ArtCache(std::filesystem::path directory_) : directory(std::move(directory_)) {}

std::filesystem::path ArtCache::DefaultDirectory() {
  // A relative XDG_CACHE_HOME is ignored, as if it were unset.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && xdg[0] == '/') {
    return std::filesystem::path(xdg) / "orvane";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    return std::filesystem::path(home) / ".cache" / "orvane";
  }
  // An empty directory turns the cache off: Scan, Save and PaintAndStore test for it first.
  return {};
}

std::uint64_t ArtCache::KeyFor(const FontFiles& fonts) {
  std::uint64_t hash = Fnv1a(nullptr, 0);
  // Raising either version changes the key, so files written before are no longer looked up.
  const std::uint32_t versions[2] = {GeneratedArt::GeneratorVersion, FormatVersion};
  hash = Fnv1a(reinterpret_cast<const std::uint8_t*>(versions), sizeof versions, hash);
  HashFile(hash, fonts.regular);
  HashFile(hash, fonts.bold);
  return hash;
}

std::filesystem::path ArtCache::PathFor(std::uint64_t key) const {
  char name[32];
  // Sixteen hex digits make a name of 24 characters, within the buffer. PutInPlace finds outdated
  // files by this prefix and ending, so they must change together.
  std::snprintf(name, sizeof name, "art-%016llx.bin", static_cast<unsigned long long>(key));
  return directory / name;
}

// Goes through the whole file once in both modes; they differ in whether the pixels are kept or
// just hashed and located. Any mismatch gives an empty result, on which the callers paint anew.
std::optional<ArtSet> ArtCache::Scan(std::uint64_t key, PageMode mode) const {
  if (directory.empty()) return std::nullopt;
  const std::filesystem::path path = PathFor(key);
  const int fd = OpenForReading(path);
  if (fd < 0) return std::nullopt;  // not painted yet: no complaint
  // Stored pages keep the file open; pages read into memory close it here.
  auto file = std::make_shared<PageFile>(fd);
  const auto refuse = [&path](const char* why) -> std::optional<ArtSet> {
    LogWarning("The art cache {0} is unusable ({1}); painting the art again", path.string(), why);
    return std::nullopt;
  };
  struct ::stat info {};
  // Asks the open descriptor, not the path, so the size belongs to the file being read even if
  // another process renames a new one over it.
  if (::fstat(fd, &info) != 0) return refuse("unreadable");
  const auto size = static_cast<std::uintmax_t>(info.st_size);
  if (size < 28 || size > MaxFileBytes) return refuse("wrong size");
  Reader r(fd, size);
  char magic[4];
  std::uint32_t format = 0, count = 0;
  std::uint64_t fileKey = 0;
  // The key is stored inside as well, so a file that was given another key's name is refused.
  if (!r.Bytes(magic, 4) || std::memcmp(magic, Magic, 4) != 0 || !r.U32(format) || format != FormatVersion ||
      !r.U64(fileKey) || fileKey != key || !r.U32(count) || count > MaxAtlases) {
    return refuse("header");
  }
  ArtSet set;
  for (std::uint32_t a = 0; a < count; ++a) {
    std::string name;
    std::uint32_t width = 0, height = 0, frameCount = 0;
    if (!r.Name(name) || !r.U32(width) || !r.U32(height) || width > MaxSide || height > MaxSide ||
        !r.U32(frameCount) || frameCount > MaxFrames) {
      return refuse("atlas header");
    }
    // Safe to size only because frameCount was bounded just above.
    std::vector<SpriteFrame> frames(frameCount);
    for (SpriteFrame& f : frames) {
      std::int32_t v[8];
      if (!r.Name(f.name)) return refuse("frame");
      for (std::int32_t& x : v) {
        if (!r.I32(x)) return refuse("frame");
      }
      f.x = v[0], f.y = v[1], f.width = v[2], f.height = v[3];
      f.borderLeft = v[4], f.borderTop = v[5], f.borderRight = v[6], f.borderBottom = v[7];
      // The sums are made in 64 bits: x 2147483647 with width 1 would overflow an int, but here it
      // is simply outside the page.
      const bool inside = f.x >= 0 && f.y >= 0 && f.width >= 0 && f.height >= 0 &&
                          static_cast<std::int64_t>(f.x) + f.width <= static_cast<std::int64_t>(width) &&
                          static_cast<std::int64_t>(f.y) + f.height <= static_cast<std::int64_t>(height);
      if (!inside) return refuse("frame outside its page");
    }
    const std::uintmax_t bytes = static_cast<std::uintmax_t>(width) * height * 4;
    // Tested before the page is allocated, so a short file can't cause a large allocation.
    if (bytes > r.Left()) return refuse("pixels");
    if (mode == PageMode::InMemory) {
      // Read straight into the page: no second copy of the whole file.
      Pixmap page(static_cast<int>(width), static_cast<int>(height));
      if (!r.Bytes(page.Data(), page.ByteSize())) return refuse("pixels");
      set.atlases.push_back(std::make_shared<ArtAtlas>(std::move(name), std::move(page), std::move(frames)));
      continue;
    }
    // Checked now, read again when a renderer uploads the page.
    StoredPage stored;
    stored.file = file;
    // Taken right after the frames, where the pixels start; reading them moves the position on.
    stored.offset = r.Position();
    stored.width = static_cast<int>(width);
    stored.height = static_cast<int>(height);
    ArtHash pageHash;
    bool opaque = true;
    std::size_t seen = 0;  // bytes of the page before this piece: a piece may split a pixel
    const bool read = r.Pieces(static_cast<std::size_t>(bytes), [&](const std::uint8_t* p, std::size_t n) {
      pageHash.Feed(p, n);
      // Finds the first alpha byte of this piece. With 6 bytes seen, the next alpha is byte 7,
      // index 1 here: (7 - 2) % 4 = 1. The scan stops at the first one that isn't 255, while the
      // hash still covers the full piece.
      for (std::size_t i = (7 - seen % 4) % 4; opaque && i < n; i += 4) opaque = p[i] == 255;
      seen += n;
    });
    if (!read) return refuse("pixels");
    // A hash of this page alone, apart from the checksum over the whole file.
    stored.hash = pageHash.Value();
    stored.opaque = opaque;
    set.atlases.push_back(std::make_shared<ArtAtlas>(std::move(name), std::move(stored), std::move(frames)));
  }
  // Until this passes, the atlases gathered in set are unproven and must not leave the function.
  if (!r.Intact()) return refuse("trailing bytes or checksum");
  return set;
}

std::optional<ArtSet> ArtCache::Load(std::uint64_t key) const {
  return Scan(key, PageMode::InMemory);
}

std::optional<ArtSet> ArtCache::Open(std::uint64_t key) const {
  return Scan(key, PageMode::Stored);
}

// Writes pages from memory or, for stored ones, reads them back first. False means that no new
// file was put in place; the art itself is unchanged.
bool ArtCache::Save(std::uint64_t key, const ArtSet& art) const {
  if (directory.empty()) return false;
  std::error_code error;
  // The error is not looked at, since a missing directory makes the open below fail.
  std::filesystem::create_directories(directory, error);
  const std::filesystem::path path = PathFor(key);
  // The process id keeps two clients that save the same key from writing into one temporary file.
  const std::filesystem::path temporary = path.string() + ".tmp" + std::to_string(::getpid());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    LogWarning("The art cache {0} could not be written", temporary.string());
    return false;
  }
  const PageFile closer(fd);
  // Written as it goes: the pages are not copied into one more buffer.
  Writer w(fd);
  WriteHeader(w, key, art.atlases.size());
  for (const auto& atlas : art.atlases) {
    WriteAtlasHeader(w, *atlas);
    if (atlas->Page().Empty() && atlas->Stored().Valid()) {
      const Pixmap page = atlas->Stored().ReadAll();
      // Without its pixels the file would be useless, so the attempt is dropped and the temporary
      // file removed.
      if (page.Empty()) {
        ::unlink(temporary.c_str());
        return false;
      }
      w.Block(page.Data(), page.ByteSize());
    } else {
      w.Block(atlas->Page().Data(), atlas->Page().ByteSize());
    }
  }
  // Also reports failures of earlier blocks, which is why the loop doesn't check them.
  if (!w.Checksum()) {
    LogWarning("The art cache {0} could not be written", temporary.string());
    ::unlink(temporary.c_str());
    return false;
  }
  return PutInPlace(temporary, path);
}

bool ArtCache::PutInPlace(const std::filesystem::path& temporary, const std::filesystem::path& path) const {
  std::error_code error;
  // The rename replaces an existing file in one step, so a reader finds the old file or the
  // finished new one. Both names lie in one directory because a rename can't cross file systems.
  std::filesystem::rename(temporary, path, error);
  if (error) {
    LogWarning("The art cache {0} could not be put in place: {1}", path.string(), error.message());
    std::filesystem::remove(temporary, error);
    return false;
  }
  // Files of older painters or fonts are never read again.
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    const std::string name = entry.path().filename().string();
    // Temporary files end in ".tmp" and a number, so those of other processes are left alone. A
    // removed file stays readable for a process that has it open.
    if (entry.path() != path && name.starts_with("art-") && name.ends_with(".bin")) {
      std::filesystem::remove(entry.path(), error);
    }
  }
  return true;
}

// Writes each atlas as it is painted and keeps a StoredPage in its place, so the finished pages
// need not all be in memory together. Without a usable file the set holds the pages themselves.
ArtSet ArtCache::PaintAndStore(std::uint64_t key, const FontFiles& fonts, int workers) const {
  ArtSet set;
  const auto keepAll = [&] {
    GeneratedArt::Paint(fonts, workers,
                        [&set](std::shared_ptr<ArtAtlas> atlas) { set.atlases.push_back(std::move(atlas)); });
    return set;
  };
  if (directory.empty()) return keepAll();
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  const std::filesystem::path path = PathFor(key);
  const std::filesystem::path temporary = path.string() + ".tmp" + std::to_string(::getpid());
  // Read back by the pages written, whether or not the file gets its name.
  const int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    LogWarning("The art cache {0} could not be written; the art stays in memory", temporary.string());
    return keepAll();
  }
  // The Writer has just the bare descriptor; this shared owner keeps it open for the writing and
  // afterwards for the stored pages.
  auto file = std::make_shared<PageFile>(fd);
  Writer w(fd);
  // The count is written before anything is painted, so Paint must deliver exactly AtlasCount
  // atlases; with more or fewer, Scan would refuse the file later.
  WriteHeader(w, key, GeneratedArt::AtlasCount);
  // The calls must not overlap: they share the writer and the set, and an atlas's header and
  // pixels have to lie together.
  GeneratedArt::Paint(fonts, workers, [&](std::shared_ptr<ArtAtlas> atlas) {
    if (!w.Ok()) {
      set.atlases.push_back(std::move(atlas));
      return;
    }
    WriteAtlasHeader(w, *atlas);
    StoredPage stored;
    stored.file = file;
    // Must come after the header and before the block. Position includes the header bytes still in
    // the buffer, so it is already the offset of the first pixel.
    stored.offset = w.Position();
    stored.width = atlas->Page().Width();
    stored.height = atlas->Page().Height();
    stored.hash = ArtHash::Of(atlas->Page().Data(), atlas->Page().ByteSize());
    stored.opaque = AllOpaque(atlas->Page().Data(), atlas->Page().ByteSize());
    w.Block(atlas->Page().Data(), atlas->Page().ByteSize());
    // Block leaves nothing buffered, so this mainly tells whether the page was written in full
    // before its copy in memory is let go.
    if (!w.Flush()) {
      // The disk is full, say: this page and the rest stay in memory.
      LogWarning("The art cache {0} could not be written; the art stays in memory", temporary.string());
      set.atlases.push_back(std::move(atlas));
      return;
    }
    // The page now lives in the file only.
    set.atlases.push_back(std::make_shared<ArtAtlas>(atlas->Name(), std::move(stored), atlas->Frames()));
  });
  // The result of PutInPlace can be ignored: if the rename fails the file loses its name, but the
  // open descriptor still reads the pages.
  if (w.Checksum()) {
    PutInPlace(temporary, path);
  } else {
    // Not a cache for another start, but still what this one's pages read.
    ::unlink(temporary.c_str());
  }
  // The pieces the atlases were packed from are free now, spread over the
  // painters' heaps: give those pages back before the client goes on.
  malloc_trim(0);
  return set;
}

// Gives pages in memory. A failed Save costs no more than painting again at the next start, so its
// result is not used.
ArtSet ArtCache::LoadOrBuild(TextRenderer& text, const std::filesystem::path& directory) {
  const ArtCache cache(directory);
  const std::uint64_t key = KeyFor(text.Files());
  if (std::optional<ArtSet> loaded = cache.Load(key)) return std::move(*loaded);
  ArtSet art = GeneratedArt::Build(text);
  cache.Save(key, art);
  return art;
}

// Gives pages left in the file where possible, and needs just the font files, not a TextRenderer.
ArtSet ArtCache::OpenOrPaint(const FontFiles& fonts, const std::filesystem::path& directory, int workers) {
  const ArtCache cache(directory);
  const std::uint64_t key = KeyFor(fonts);
  if (std::optional<ArtSet> opened = cache.Open(key)) return std::move(*opened);
  return cache.PaintAndStore(key, fonts, workers);
}

}  // namespace Orvane::Engine::Sdl
