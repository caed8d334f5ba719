/*
 * Scrambles a byte payload, and restores it, by XOR with a repeating 8-byte mask mixed from a time
 * stamp and the key. eLgin puts the stamp in front of its output, so dLgin rebuilds the same mask
 * from the data and its own key and needs no clock.
 */
#include "foundation/crypto/LgEtrX.h"

#include <chrono>

#include "foundation/crypto/Crypto.h"
#include "foundation/logging/Logger.h"
#include "foundation/settings/FoundationSettings.h"
#include "foundation/util/NumberFormat.h"

namespace Orvane::Utils {
namespace {

// Appends to `out`, so eLgin can lay down the time bytes first. The index counts from the start of
// the payload, not of `out`, which keeps the mask aligned in both directions. XOR undoes itself:
// 0x41 with mask byte 0x0F gives 0x4E, and 0x4E with 0x0F gives 0x41.
void Xor(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes, std::int64_t mask) {
  const auto maskBytes = LgEtrX::longToByteArray(mask);
  for (std::size_t i = 0; i < bytes.size(); ++i) out.push_back(bytes[i] ^ maskBytes[i % 8]);
}

}  // namespace

std::optional<LgEtrX> LgEtrX::FromSettings() {
  const auto text = Crypto::Decrypt(FoundationSettings::Current()->LoginScramblerKeyText());
  if (!text) {
    Logger::LogWarning("LgEtrX: the configured key text does not decipher");
    return std::nullopt;
  }
  const auto key = NumberFormat::ParseInt64(*text);
  if (!key) {
    Logger::LogWarning("LgEtrX: the configured key is not a decimal 64-bit integer");
    return std::nullopt;
  }
  return LgEtrX(*key);
}

std::vector<std::uint8_t> LgEtrX::eLgin(std::span<const std::uint8_t> bytes) const {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return eLgin(bytes, std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

std::vector<std::uint8_t> LgEtrX::eLgin(std::span<const std::uint8_t> bytes, std::int64_t unixMillis) const {
  std::vector<std::uint8_t> out;
  out.reserve(8 + bytes.size());
  const auto time = longToByteArray(unixMillis);
  out.insert(out.end(), time.begin(), time.end());
  Xor(out, bytes, unixMillis ^ key);
  return out;
}

std::optional<std::vector<std::uint8_t>> LgEtrX::dLgin(std::span<const std::uint8_t> bytes) const {
  const auto time = longFromByteArray(bytes);
  if (!time) return std::nullopt;
  std::vector<std::uint8_t> out;
  // Cannot wrap below zero, because longFromByteArray has already turned away fewer than 8 bytes.
  // Exactly 8 bytes give an empty payload, not nullopt.
  out.reserve(bytes.size() - 8);
  Xor(out, bytes.subspan(8), *time ^ key);
  return out;
}

std::array<std::uint8_t, 8> LgEtrX::longToByteArray(std::int64_t value) {
  const auto bits = static_cast<std::uint64_t>(value);
  std::array<std::uint8_t, 8> out{};
  // The first byte takes the top 8 bits (shift 56), the last the lowest (shift 0): 258 gives six
  // zeros, then 1 and 2.
  for (int i = 0; i < 8; ++i)
    out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
  return out;
}

std::optional<std::int64_t> LgEtrX::longFromByteArray(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 8) return std::nullopt;
  return longFromBytes(bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7]);
}

std::int64_t LgEtrX::longFromBytes(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4,
                                   std::uint8_t b5, std::uint8_t b6, std::uint8_t b7, std::uint8_t b8) {
  std::uint64_t bits = 0;
  // Each round moves the earlier bytes up by 8 bits, so a final 1 and 2 give 1 * 256 + 2 = 258.
  // The sum is unsigned because a first byte of 0x80 or more reaches the sign bit.
  for (std::uint8_t b : {b1, b2, b3, b4, b5, b6, b7, b8}) bits = (bits << 8) | b;
  return static_cast<std::int64_t>(bits);
}

}  // namespace Orvane::Utils
