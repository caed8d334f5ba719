/*
 * Probes PNG and JPEG headers by hand, decodes through SDL_image, and encodes pixmaps to PNG in
 * memory or on disk. Decoding goes from cheap checks to costly ones: byte count, header probe,
 * side limit, and only then the library, whose surface must match the probed size before it
 * becomes a Pixmap. Encoding writes through an SDL_RWops that grows a vector, and the file writer
 * starts from that finished vector, so a failed encode leaves the target file untouched.
 */
#include "engine/sdl/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <fstream>

#include "engine/sdl/SdlHandles.h"
#include "engine/EngineLog.h"

namespace Orvane::Engine::Sdl {

namespace {

// Each byte is widened before the shift, since a top byte of 0x80 or more would not fit a signed
// int after moving 24 bits. Bytes 00 00 01 00 give 256.
std::uint32_t ReadBig32(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}
int ReadBig16(const std::uint8_t* p) { return (p[0] << 8) | p[1]; }

ImageProbe ProbePng(std::span<const std::uint8_t> b) {
  static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // Signature, then the first chunk, which must be IHDR: length 13, type,
  // width, height.
  if (b.size() < 24 || !std::equal(signature, signature + 8, b.begin())) {
    return {};
  }
  if (ReadBig32(&b[8]) != 13 || b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') {
    return {};
  }
  const std::uint32_t w = ReadBig32(&b[16]);
  const std::uint32_t h = ReadBig32(&b[20]);
  // PNG stores the sides unsigned while ImageProbe holds int, so the upper bound keeps both casts
  // below from turning negative.
  if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) {
    return {};
  }
  return ImageProbe{ImageFormat::Png, static_cast<int>(w), static_cast<int>(h)};
}

// Walks the segments from marker to marker until a frame header gives the size. Every pass moves i
// forward or returns, so the loop ends on damaged input too.
ImageProbe ProbeJpeg(std::span<const std::uint8_t> b) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) {
    return {};
  }
  std::size_t i = 2;
  while (i + 4 <= b.size()) {
    if (b[i] != 0xFF) {
      return {};
    }
    const std::uint8_t marker = b[i + 1];
    // Moves one byte only, because the second 0xFF may itself be the prefix of the real marker.
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      i += 2;  // markers without a length
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) {
      return {};  // end of image or scan data before any frame header
    }
    // The length counts its own two bytes but not the marker, so a value below 2 is malformed.
    const int length = ReadBig16(&b[i + 2]);
    if (length < 2) {
      return {};
    }
    // C4, C8 and CC lie inside the frame range but are not frame headers (Huffman tables, a
    // reserved code, arithmetic conditioning).
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // From i come marker (2), length (2), precision (1), height (2) and width (2), nine bytes in
      // all, with height stored before width.
      if (length < 7 || i + 9 > b.size()) {
        return {};
      }
      const int h = ReadBig16(&b[i + 5]);
      const int w = ReadBig16(&b[i + 7]);
      if (w == 0 || h == 0) {
        return {};
      }
      return ImageProbe{ImageFormat::Jpeg, w, h};
    }
    // Two marker bytes plus the length: a first segment at 2 with length 16 puts the next marker
    // at 20.
    i += 2 + static_cast<std::size_t>(length);
  }
  return {};
}

// An SDL_RWops that appends everything written to a byte vector.
struct VectorWriter {
  // The stream borrows the vector, which must outlive it. Writes only append, so the current
  // position always equals the vector's size.
  static SDL_RWops* Make(std::vector<std::uint8_t>* out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) {
      return nullptr;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = out;
    rw->size = [](SDL_RWops* self) -> Sint64 {
      return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64, int whence) -> Sint64 {
      // PNG writing only ever asks where it is.
      if (whence != RW_SEEK_CUR) {
        return -1;
      }
      return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
      auto* v = static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1);
      const auto* p = static_cast<const std::uint8_t*>(data);
      v->insert(v->end(), p, p + size * count);
      return count;
    };
    // Frees the stream alone; the vector and its bytes stay with the caller.
    rw->close = [](SDL_RWops* self) -> int {
      SDL_FreeRW(self);
      return 0;
    };
    return rw;
  }
};

}  // namespace

ImageProbe ImageCodec::Probe(std::span<const std::uint8_t> bytes) {
  ImageProbe png = ProbePng(bytes);
  if (png.format != ImageFormat::Unknown) {
    return png;
  }
  return ProbeJpeg(bytes);
}

std::optional<Pixmap> ImageCodec::Decode(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > MaxEncodedBytes) {
    LogWarning("Picture dropped: {0} bytes is more than the limit", bytes.size());
    return std::nullopt;
  }
  const ImageProbe probe = Probe(bytes);
  if (probe.format == ImageFormat::Unknown) {
    LogWarning("Picture dropped: neither a PNG nor a JPEG ({0} bytes)", bytes.size());
    return std::nullopt;
  }
  if (probe.width > MaxSide || probe.height > MaxSide) {
    LogWarning("Picture dropped: {0}x{1} is larger than allowed", probe.width, probe.height);
    return std::nullopt;
  }
  // The stream reads the caller's bytes in place, and the size limit above guarantees that the
  // count fits an int.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) {
    return std::nullopt;
  }
  // The loader follows the probed format, so SDL_image does not have to guess it. Neither loader
  // closes the stream, hence the explicit close on success and failure alike.
  SurfacePtr surface(probe.format == ImageFormat::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw));
  SDL_RWclose(rw);
  if (!surface) {
    LogWarning("Picture dropped: it could not be decoded ({0})", IMG_GetError());
    return std::nullopt;
  }
  // The side limit was checked against the header walk, not against what the library decoded, so a
  // differing surface would have slipped past that limit.
  if (surface->w != probe.width || surface->h != probe.height) {
    LogWarning("Picture dropped: its header and its data disagree on the size");
    return std::nullopt;
  }
  Pixmap pixmap = ToPixmap(surface.get());
  if (pixmap.Empty()) {
    LogWarning("Picture dropped: it could not be converted");
    return std::nullopt;
  }
  return pixmap;
}

std::vector<std::uint8_t> ImageCodec::EncodePng(const Pixmap& pixmap) {
  std::vector<std::uint8_t> out;
  if (pixmap.Empty()) {
    return out;
  }
  // The surface only reads the pixels; SDL's API wants a mutable pointer.
  SurfacePtr surface = WrapPixmap(const_cast<Pixmap&>(pixmap));
  SDL_RWops* rw = VectorWriter::Make(&out);
  // Either of the two can fail alone; a stream that was made still has to be closed.
  if (!surface || rw == nullptr) {
    if (rw != nullptr) {
      SDL_RWclose(rw);
    }
    return {};
  }
  // The final 1 passes the stream to SDL_image to close. On failure a fresh empty vector is
  // returned, because out may already hold part of a PNG.
  if (IMG_SavePNG_RW(surface.get(), rw, 1) != 0) {
    LogError("PNG encoding failed: {0}", IMG_GetError());
    return {};
  }
  return out;
}

bool ImageCodec::WritePng(const Pixmap& pixmap, const std::string& path) {
  const std::vector<std::uint8_t> png = EncodePng(pixmap);
  if (png.empty()) {
    return false;
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  file.close();
  // Tested after close, which flushes the buffer, so this one check covers failures to open, write
  // and flush.
  if (!file) {
    LogError("PNG could not be written to {0}", path);
    return false;
  }
  return true;
}

}  // namespace Orvane::Engine::Sdl
