/*
 * Turns a StorageObject into bytes and back, and bytes into Base64 text and back. Encode followed
 * by Base64Encode gives text that a string store can hold; reading undoes the two steps in the
 * opposite order. Both decoders answer malformed input with nullopt.
 */
#include <array>
#include <cstdint>

#include "foundation/storage/IStorage.h"

namespace Orvane::Utils::Storage::ObjectFormat {
namespace {
constexpr std::string_view kMagic = "OSO1";
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}  // namespace

// Type "ab" with data "xyz" gives 13 bytes: OSO1, then 0 0 0 2, then abxyz. The data needs no
// length of its own because it runs to the end.
std::string Encode(const StorageObject& object) {
  std::string out(kMagic);
  auto n = static_cast<std::uint32_t>(object.type.size());
  out += static_cast<char>((n >> 24) & 0xFF);
  out += static_cast<char>((n >> 16) & 0xFF);
  out += static_cast<char>((n >> 8) & 0xFF);
  out += static_cast<char>(n & 0xFF);
  out += object.type;
  out += object.data;
  return out;
}

std::optional<StorageObject> Decode(std::string_view bytes) {
  if (bytes.size() < kMagic.size() + 4 || bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  // The unsigned char step matters where char is signed: a byte of 0x80 would otherwise widen with
  // its upper bits set and spoil the length.
  auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
  std::size_t p = kMagic.size();
  std::uint32_t n = (b(p) << 24) | (b(p + 1) << 16) | (b(p + 2) << 8) | b(p + 3);
  p += 4;
  // Comparing n with what is left, instead of adding it to p, leaves no sum that could wrap. An n
  // equal to the rest is accepted and gives empty data.
  if (n > bytes.size() - p) return std::nullopt;
  StorageObject object;
  object.type = std::string(bytes.substr(p, n));
  object.data = std::string(bytes.substr(p + n));
  return object;
}

std::string Base64Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t v = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 2]));
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    // The single byte 0x4D gives v = 0x4D0000, so indices 19 and 16, then two pads: TQ==.
    out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[v & 63] : '=';
  }
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::array<int, 256> value{};
  value.fill(-1);
  for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(kAlphabet[i])] = i;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    int pad = 0;
    std::uint32_t v = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      char c = text[i + j];
      if (c == '=') {
        // Padding only at the very end, and at most two.
        if (i + 4 != text.size() || j < 2) return std::nullopt;
        ++pad;
        v <<= 6;
        continue;
      }
      // A symbol after padding is refused, so TQ=A fails.
      if (pad > 0) return std::nullopt;
      int d = value[static_cast<unsigned char>(c)];
      if (d < 0) return std::nullopt;
      v = (v << 6) | static_cast<std::uint32_t>(d);
    }
    out += static_cast<char>((v >> 16) & 0xFF);
    // TQ== has pad 2 and yields the single byte 0x4D; pad 1 yields two bytes.
    if (pad < 2) out += static_cast<char>((v >> 8) & 0xFF);
    if (pad < 1) out += static_cast<char>(v & 0xFF);
  }
  return out;
}

}  // namespace Orvane::Utils::Storage::ObjectFormat
