#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Orvane::Utils {

// The time-keyed scrambler of a login payload. The scrambled form is
//   T (8 bytes, big-endian: whole milliseconds since 1970-01-01 UTC)
//   then each payload byte i XORed with byte (i mod 8) of the big-endian
//   form of (T XOR key).
class LgEtrX {
 public:
  explicit LgEtrX(std::int64_t key) : key(key) {}

  // The scrambler with the key of the settings: their enciphered key text,
  // deciphered and read as a decimal 64-bit integer. Nothing (and a warning
  // that never shows the key) when that fails.
  static std::optional<LgEtrX> FromSettings();

  // Scrambles with T taken from the current UTC clock, or given.
  std::vector<std::uint8_t> eLgin(std::span<const std::uint8_t> bytes) const;
  std::vector<std::uint8_t> eLgin(std::span<const std::uint8_t> bytes, std::int64_t unixMillis) const;
  // The payload back; nothing when fewer than the 8 time bytes are given.
  std::optional<std::vector<std::uint8_t>> dLgin(std::span<const std::uint8_t> bytes) const;

  static std::array<std::uint8_t, 8> longToByteArray(std::int64_t value);
  // The big-endian value of the first 8 bytes; nothing for fewer.
  static std::optional<std::int64_t> longFromByteArray(std::span<const std::uint8_t> bytes);
  static std::int64_t longFromBytes(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4,
                                    std::uint8_t b5, std::uint8_t b6, std::uint8_t b7, std::uint8_t b8);

 private:
  std::int64_t key;
};

}  // namespace Orvane::Utils
