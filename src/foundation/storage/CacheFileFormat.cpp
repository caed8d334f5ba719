/*
 * Wraps a payload in a fixed header and takes it out again, and turns numbers into text and back.
 * Encode and Decode mirror each other, so a change to one field's offset or width must be made in
 * both. Decode tests size, magic, version, length and checksum in that order, and the header is
 * read only once the size test has passed. The only shared data is a constant CRC table.
 */
#include "foundation/storage/CacheFileFormat.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace Orvane::Utils::Storage::CacheFileFormat {

namespace {

// Emits the highest of the requested bytes first: value 1 in 2 bytes uses shifts 8 and 0 and
// appends 00 01.
void PutBigEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// Does no bounds check, so the caller must know that offset + bytes lies within the input. The
// unsigned char cast keeps a byte of 0x80 or more from sign-extending over the bytes already read.
std::uint32_t ReadBigEndian(std::string_view in, std::size_t offset, int bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = (value << 8) | static_cast<unsigned char>(in[offset + static_cast<std::size_t>(i)]);
  return value;
}

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

std::string Encode(std::string_view payload) {
  std::string file;
  file.reserve(kHeaderBytes + payload.size());
  file.append(kMagic, sizeof kMagic);
  PutBigEndian(file, kVersion, 2);
  PutBigEndian(file, 0, 2);
  PutBigEndian(file, static_cast<std::uint32_t>(payload.size()), 4);
  PutBigEndian(file, Crc32(payload), 4);
  file.append(payload);
  return file;
}

std::optional<std::string> Decode(std::string_view file, std::string& error) {
  if (file.size() < kHeaderBytes) {
    error = "shorter than its header";
    return std::nullopt;
  }
  if (std::memcmp(file.data(), kMagic, sizeof kMagic) != 0) {
    error = "not a cache file";
    return std::nullopt;
  }
  const std::uint32_t version = ReadBigEndian(file, 4, 2);
  if (version != kVersion) {
    error = "unknown format version " + std::to_string(version);
    return std::nullopt;
  }
  const std::uint32_t length = ReadBigEndian(file, 8, 4);
  if (length > kMaxPayloadBytes) {
    error = "payload too large";
    return std::nullopt;
  }
  // The subtraction cannot wrap, because the header size was checked first. With a stored length
  // of 4, a 20-byte file passes, 19 bytes is truncated and 21 has trailing bytes.
  if (file.size() - kHeaderBytes != length) {
    error = file.size() - kHeaderBytes < length ? "truncated" : "trailing bytes";
    return std::nullopt;
  }
  const std::string_view payload = file.substr(kHeaderBytes);
  if (Crc32(payload) != ReadBigEndian(file, 12, 4)) {
    error = "checksum mismatch";
    return std::nullopt;
  }
  return std::string(payload);
}

std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  // Each table entry stands for eight single-bit steps, so one lookup consumes a whole byte. Empty
  // input skips the loop and gives 0.
  for (const char byte : bytes) crc = kCrcTable[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::string IntToText(std::int32_t value) {
  // The longest value, -2147483648, takes 11 characters, so the conversion cannot run out of room.
  char text[16];
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

std::string FloatToText(float value) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

std::optional<std::int32_t> TextToInt(std::string_view text) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: "12x" stops at the x and gives none, as does an empty text.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<float> TextToFloat(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text beyond even the double range, such as "1e999", fails here, while "1e39" parses and
  // becomes an infinity below.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // A finite double past the float range has no float: it reads as an
  // infinity of its sign rather than an undefined narrowing.
  if (std::isfinite(value) && std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
    return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
  }
  return static_cast<float>(value);
}

}  // namespace Orvane::Utils::Storage::CacheFileFormat
