/*
 * Packs and unpacks small integers with shifts and masks, holding no state between calls. Typed
 * amounts should enter through EncodeBet, which checks the range before EncodeData joins the two
 * halves.
 */
#include "games/dice/rules/TaiXiuHelper.h"

#include <algorithm>
#include <bit>

namespace Orvane::TaiXiu::Utils {
namespace {

constexpr std::size_t kMinHistory = 18;
constexpr unsigned kTrendBits = 5;

}  // namespace

std::array<std::int32_t, 3> TaiXiuHelper::decodeDices(std::int32_t value) {
  // For example, 209 = 1 + (2 << 3) + (3 << 6) gives {1, 2, 3}.
  return {value & 7, (value >> 3) & 7, (value >> 6) & 7};
}

std::string TaiXiuHelper::getHistoriesString(std::int32_t histories) {
  // Two's complement, so a negative value gives all 32 digits.
  const auto bits = static_cast<std::uint32_t>(histories);
  const std::size_t length = std::max<std::size_t>(kMinHistory, static_cast<std::size_t>(std::bit_width(bits)));
  std::string text(length, '0');
  for (std::size_t i = 0; i < length && i < 32; ++i) {
    if ((bits >> i) & 1u) text[i] = '1';
  }
  return text;
}

std::vector<std::int32_t> TaiXiuHelper::DecodeSoiCau(std::span<const std::uint8_t> data) {
  std::vector<std::int32_t> sums;
  sums.reserve(data.size() * 8 / kTrendBits);
  std::uint32_t pending = 0;
  unsigned pendingBits = 0;
  for (const std::uint8_t byte : data) {
    pending = (pending << 8) | byte;
    pendingBits += 8;
    while (pendingBits >= kTrendBits) {
      pendingBits -= kTrendBits;
      sums.push_back(static_cast<std::int32_t>((pending >> pendingBits) & 0x1Fu));
    }
    // Keeps just the unread bits, at most 4, so pending never outgrows 12 bits. The bytes 0xFF
    // 0x00 give 31, 28 and 0, with one bit left over.
    pending &= (1u << pendingBits) - 1u;
  }
  return sums;
}

std::int64_t TaiXiuHelper::EncodeData(std::int32_t id, std::int32_t money) {
  const auto high = static_cast<std::uint64_t>(static_cast<std::uint32_t>(id)) << 32;
  const auto low = static_cast<std::uint64_t>(static_cast<std::int64_t>(money));
  // Id 2 and money 20 give 2 * 2^32 + 20 = 8589934612.
  return static_cast<std::int64_t>(high | low);
}

std::optional<std::int64_t> TaiXiuHelper::EncodeBet(std::int32_t id, std::int64_t amount) {
  if (amount <= 0 || amount > MAX_BET) return std::nullopt;
  // The range check above makes this narrowing lossless.
  return EncodeData(id, static_cast<std::int32_t>(amount));
}

}  // namespace Orvane::TaiXiu::Utils
