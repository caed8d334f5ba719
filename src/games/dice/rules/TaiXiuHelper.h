#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Orvane::TaiXiu::Utils {

// The compact Tai Xiu values: the packed dice, the recent outcomes, the trend
// sums and the 64-bit bet value of a bet request. Pure functions; the inputs
// come from the server and are taken bit by bit without trusting them.
class TaiXiuHelper {
 public:
  // The smallest bet the window offers, and the largest the 32-bit amount of
  // the bet value can carry.
  static constexpr std::int64_t MIN_BET = 20;
  static constexpr std::int64_t MAX_BET = INT32_MAX;

  // Three dice of three bits each, first die in bits 0-2; bits 9 and up ignored.
  static std::array<std::int32_t, 3> decodeDices(std::int32_t value);

  // One character per round, character i being bit i: '0' Tai, '1' Xiu. At
  // least 18 characters, up to 32 when high bits are set.
  static std::string getHistoriesString(std::int32_t histories);

  // The trend sums: the bytes as one bit string, most significant bit first,
  // cut into 5-bit values; the bits left over at the end are dropped.
  static std::vector<std::int32_t> DecodeSoiCau(std::span<const std::uint8_t> data);

  // The bet value: the round number in the high 32 bits, the amount widened
  // with its sign in the low 32 bits, as the server reads it.
  static std::int64_t EncodeData(std::int32_t id, std::int32_t money);

  // The bet value for an amount the player typed, or none when the amount
  // cannot be sent: not positive, or beyond the 32 bits of the request (a
  // negative or narrowed amount would overwrite the round number).
  static std::optional<std::int64_t> EncodeBet(std::int32_t id, std::int64_t amount);

  // A sum of three dice above 10 is Tai (11-18), else Xiu (3-10).
  static bool IsTai(std::int32_t sum) { return sum > 10; }
};

}  // namespace Orvane::TaiXiu::Utils
