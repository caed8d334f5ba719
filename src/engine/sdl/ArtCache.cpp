#include "engine/sdl/ArtCache.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "engine/EngineLog.h"
#include "engine/sdl/TextRenderer.h"

namespace Orvane::Engine::Sdl {

namespace {

constexpr char Magic[4] = {'O', 'V', 'A', 'C'};
constexpr std::uint32_t MaxAtlases = 64;
constexpr std::uint32_t MaxSide = 8192;
constexpr std::uint32_t MaxFrames = 100000;
constexpr std::uintmax_t MaxFileBytes = 512u * 1024u * 1024u;

std::uint64_t Fnv1a(const std::uint8_t* data, std::size_t size, std::uint64_t hash = 14695981039346656037ull) {
  // Eight bytes a step: the file is tens of megabytes and read at every start.
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + i, 8);
    hash = (hash ^ word) * 1099511628211ull;
  }
  for (; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211ull;
  return hash;
}

// The same hash as Fnv1a over everything fed, fed in pieces of any size.
class StreamHash {
 public:
  void Feed(const std::uint8_t* p, std::size_t n) {
    while (n > 0 && pending > 0 && pending < 8) {
      carry[pending++] = *p++;
      --n;
    }
    if (pending == 8) {
      hash = Fnv1a(carry, 8, hash);
      pending = 0;
    }
    const std::size_t whole = n / 8 * 8;
    hash = Fnv1a(p, whole, hash);
    p += whole;
    n -= whole;
    while (n > 0) {
      carry[pending++] = *p++;
      --n;
    }
  }
  std::uint64_t Value() const { return Fnv1a(carry, pending, hash); }

 private:
  std::uint64_t hash = Fnv1a(nullptr, 0);
  std::uint8_t carry[8] = {};
  std::size_t pending = 0;
};

// Writes to the file through a small buffer, hashing what it writes.
class Writer {
 public:
  explicit Writer(std::ofstream& file_) : file(file_) {}
  ~Writer() { Flush(); }
  void Flush() {
    if (out.empty()) return;
    hash.Feed(out.data(), out.size());
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    out.clear();
  }
  // Large blocks go straight to the file.
  void Block(const std::uint8_t* p, std::size_t n) {
    Flush();
    hash.Feed(p, n);
    file.write(reinterpret_cast<const char*>(p), static_cast<std::streamsize>(n));
  }
  void Checksum() {
    Flush();
    const std::uint64_t value = hash.Value();
    file.write(reinterpret_cast<const char*>(&value), 8);
  }

  void U16(std::uint16_t v) { Bytes(&v, 2); }
  void U32(std::uint32_t v) { Bytes(&v, 4); }
  void I32(std::int32_t v) { Bytes(&v, 4); }
  void U64(std::uint64_t v) { Bytes(&v, 8); }
  void Name(const std::string& s) {
    U16(static_cast<std::uint16_t>(s.size()));
    Bytes(s.data(), s.size());
  }
  void Bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    out.insert(out.end(), b, b + n);
  }

 private:
  std::ofstream& file;
  StreamHash hash;
  std::vector<std::uint8_t> out;
};

// Reads what a Writer wrote straight from the file, hashing as it goes;
// any read past the end (the checksum excluded) fails the whole load.
class Reader {
 public:
  Reader(std::ifstream& file_, std::uintmax_t size) : file(file_), left(size - 8) {}
  bool Bytes(void* p, std::size_t n) {
    if (n > left) return false;
    if (!file.read(static_cast<char*>(p), static_cast<std::streamsize>(n))) return false;
    hash.Feed(static_cast<const std::uint8_t*>(p), n);
    left -= n;
    return true;
  }
  bool U16(std::uint16_t& v) { return Bytes(&v, 2); }
  bool U32(std::uint32_t& v) { return Bytes(&v, 4); }
  bool I32(std::int32_t& v) { return Bytes(&v, 4); }
  bool U64(std::uint64_t& v) { return Bytes(&v, 8); }
  bool Name(std::string& s) {
    std::uint16_t n = 0;
    if (!U16(n) || n > left) return false;
    s.resize(n);
    return Bytes(s.data(), n);
  }
  std::uintmax_t Left() const { return left; }
  // Everything was read and the stored checksum matches.
  bool Intact() {
    std::uint64_t stored = 0;
    return left == 0 && file.read(reinterpret_cast<char*>(&stored), 8) && stored == hash.Value();
  }

 private:
  std::ifstream& file;
  std::uintmax_t left;
  StreamHash hash;
};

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
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && xdg[0] == '/') {
    return std::filesystem::path(xdg) / "orvane";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    return std::filesystem::path(home) / ".cache" / "orvane";
  }
  return {};
}

std::uint64_t ArtCache::KeyFor(const FontFiles& fonts) {
  std::uint64_t hash = Fnv1a(nullptr, 0);
  const std::uint32_t versions[2] = {GeneratedArt::GeneratorVersion, FormatVersion};
  hash = Fnv1a(reinterpret_cast<const std::uint8_t*>(versions), sizeof versions, hash);
  HashFile(hash, fonts.regular);
  HashFile(hash, fonts.bold);
  return hash;
}

std::filesystem::path ArtCache::PathFor(std::uint64_t key) const {
  char name[32];
  std::snprintf(name, sizeof name, "art-%016llx.bin", static_cast<unsigned long long>(key));
  return directory / name;
}

std::optional<ArtSet> ArtCache::Load(std::uint64_t key) const {
  if (directory.empty()) return std::nullopt;
  const std::filesystem::path path = PathFor(key);
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;  // not painted yet: no complaint
  const auto refuse = [&path](const char* why) -> std::optional<ArtSet> {
    LogWarning("The art cache {0} is unusable ({1}); painting the art again", path.string(), why);
    return std::nullopt;
  };
  if (size < 28 || size > MaxFileBytes) return refuse("wrong size");
  std::ifstream in(path, std::ios::binary);
  if (!in) return refuse("unreadable");
  // Read straight into the pages: no second copy of the whole file.
  Reader r(in, size);
  char magic[4];
  std::uint32_t format = 0, count = 0;
  std::uint64_t fileKey = 0;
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
    std::vector<SpriteFrame> frames(frameCount);
    for (SpriteFrame& f : frames) {
      std::int32_t v[8];
      if (!r.Name(f.name)) return refuse("frame");
      for (std::int32_t& x : v) {
        if (!r.I32(x)) return refuse("frame");
      }
      f.x = v[0], f.y = v[1], f.width = v[2], f.height = v[3];
      f.borderLeft = v[4], f.borderTop = v[5], f.borderRight = v[6], f.borderBottom = v[7];
      const bool inside = f.x >= 0 && f.y >= 0 && f.width >= 0 && f.height >= 0 &&
                          static_cast<std::int64_t>(f.x) + f.width <= static_cast<std::int64_t>(width) &&
                          static_cast<std::int64_t>(f.y) + f.height <= static_cast<std::int64_t>(height);
      if (!inside) return refuse("frame outside its page");
    }
    if (static_cast<std::uintmax_t>(width) * height * 4 > r.Left()) return refuse("pixels");
    Pixmap page(static_cast<int>(width), static_cast<int>(height));
    if (!r.Bytes(page.Data(), page.ByteSize())) return refuse("pixels");
    set.atlases.push_back(std::make_shared<ArtAtlas>(std::move(name), std::move(page), std::move(frames)));
  }
  if (!r.Intact()) return refuse("trailing bytes or checksum");
  return set;
}

bool ArtCache::Save(std::uint64_t key, const ArtSet& art) const {
  if (directory.empty()) return false;
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  const std::filesystem::path path = PathFor(key);
  const std::filesystem::path temporary = path.string() + ".tmp" + std::to_string(::getpid());
  {
    // Written as it goes: the pages are not copied into one more buffer.
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    Writer w(file);
    w.Bytes(Magic, 4);
    w.U32(FormatVersion);
    w.U64(key);
    w.U32(static_cast<std::uint32_t>(art.atlases.size()));
    for (const auto& atlas : art.atlases) {
      w.Name(atlas->Name());
      w.U32(static_cast<std::uint32_t>(atlas->Page().Width()));
      w.U32(static_cast<std::uint32_t>(atlas->Page().Height()));
      w.U32(static_cast<std::uint32_t>(atlas->Frames().size()));
      for (const SpriteFrame& f : atlas->Frames()) {
        w.Name(f.name);
        for (int v : {f.x, f.y, f.width, f.height, f.borderLeft, f.borderTop, f.borderRight, f.borderBottom}) w.I32(v);
      }
      w.Block(atlas->Page().Data(), atlas->Page().ByteSize());
    }
    w.Checksum();
    file.close();
    if (!file) {
      LogWarning("The art cache {0} could not be written", temporary.string());
      std::filesystem::remove(temporary, error);
      return false;
    }
  }
  std::filesystem::rename(temporary, path, error);
  if (error) {
    LogWarning("The art cache {0} could not be put in place: {1}", path.string(), error.message());
    std::filesystem::remove(temporary, error);
    return false;
  }
  // Files of older painters or fonts are never read again.
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    const std::string name = entry.path().filename().string();
    if (entry.path() != path && name.starts_with("art-") && name.ends_with(".bin")) {
      std::filesystem::remove(entry.path(), error);
    }
  }
  return true;
}

ArtSet ArtCache::LoadOrBuild(TextRenderer& text, const std::filesystem::path& directory) {
  const ArtCache cache(directory);
  const std::uint64_t key = KeyFor(text.Files());
  if (std::optional<ArtSet> loaded = cache.Load(key)) return std::move(*loaded);
  ArtSet art = GeneratedArt::Build(text);
  cache.Save(key, art);
  return art;
}

}  // namespace Orvane::Engine::Sdl
