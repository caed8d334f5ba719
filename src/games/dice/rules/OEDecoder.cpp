/*
 * Turns packed bytes, and one packed integer, into typed bets, seat actions and results. The
 * single-record decoders do the bit work; the list decoders walk a span by offset and hand them
 * the slice that remains. Seat blocks go through one length check, so the pairs behind it can be
 * read without checking again. No state is kept between calls.
 */
#include "games/dice/rules/OEDecoder.h"

#include "foundation/logging/Logger.h"

namespace Orvane::Xocdia::Utils {
namespace {

constexpr std::uint8_t kTypeMask = 7;

// The hand bets of `count` pairs starting at `bytes[first]`, type-0 pairs left
// out. The caller has checked that the pairs fit.
std::vector<OEHandBet> ReadPairs(ByteSpan bytes, std::size_t first, std::size_t count) {
  std::vector<OEHandBet> bets;
  bets.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Pair i starts at first + 2 * i: with first = 2, pair 1 is bytes 4 and 5. subspan does not
    // check its range, hence the caller's duty. Skipped pairs leave the result shorter than count.
    if (auto bet = OEDecoder::decodeOEHandBet(bytes.subspan(first + 2 * i, 2))) bets.push_back(*bet);
  }
  return bets;
}

// The length of the seat block at the front of `bytes`, or 0 when it does not fit.
std::size_t SeatBlockLength(ByteSpan bytes) {
  if (bytes.size() < 2) return 0;
  // Two header bytes plus two per pair, so a count of 3 needs 8 bytes. A block that fits is at
  // least 2 long, which leaves 0 free to mean failure.
  const std::size_t length = 2 + 2 * std::size_t{bytes[1]};
  return bytes.size() < length ? 0 : length;
}

}  // namespace

std::size_t OEDecoder::countActionPositionBytes(const OEActionPosition& action) {
  return action.actionType == Actiontype::Bet ? 2 : 1;
}

std::optional<OEActionPosition> OEDecoder::decodeOEActionPostion(ByteSpan bytes) {
  if (bytes.empty()) return std::nullopt;
  const std::uint8_t first = bytes[0];
  const Actiontype type = decodeOEActionType(first);
  const std::int32_t position = decodePosition(first);
  if (type != Actiontype::Bet) return OEActionPosition(type, position, std::nullopt);
  if (bytes.size() < 2) return std::nullopt;
  return OEActionPosition(type, position, decodeBetData(bytes[1]));
}

std::vector<OEActionPosition> OEDecoder::decodeOEActions(ByteSpan bytes) {
  std::vector<OEActionPosition> actions;
  std::size_t offset = 0;
  while (offset < bytes.size()) {
    auto action = decodeOEActionPostion(bytes.subspan(offset));
    // The slice is never empty here, so the only failure is a Bet in the last byte.
    if (!action) {
      Logger::LogWarning("Xoc Dia actions: a bet record lacks its bet byte; {0} byte(s) dropped",
                         {bytes.size() - offset});
      break;
    }
    offset += countActionPositionBytes(*action);
    actions.push_back(*action);
  }
  return actions;
}

std::optional<OEHandBet> OEDecoder::decodeOEHandBet(ByteSpan pair) {
  if (pair.size() < 2) return std::nullopt;
  const std::uint8_t type = pair[1] & kTypeMask;
  if (type == 0) return std::nullopt;
  // The bytes 0x01 0x2A join to 298: type 298 & 7 = 2, times 298 >> 3 = 37. The type bits lie
  // wholly in the low byte, so they can be tested before joining.
  const std::uint32_t word = (std::uint32_t{pair[0]} << 8) | pair[1];
  return OEHandBet(static_cast<BetType>(type), static_cast<std::int32_t>(word >> 3));
}

std::optional<std::vector<OEHandBet>> OEDecoder::decodeHandBets(ByteSpan bytes) {
  if (bytes.empty()) return std::nullopt;
  const std::size_t count = bytes[0];
  // A count of 0 passes and gives an empty list, which is distinct from none.
  if (bytes.size() < 1 + 2 * count) return std::nullopt;
  return ReadPairs(bytes, 1, count);
}

std::optional<std::vector<OEHandBet>> OEDecoder::decodeHandBetsWithPosition(ByteSpan bytes) {
  if (SeatBlockLength(bytes) == 0) return std::nullopt;
  return ReadPairs(bytes, 2, bytes[1]);
}

std::optional<OEPositionBets> OEDecoder::decodeOEPositionBets(ByteSpan bytes) {
  if (bytes.empty()) return std::nullopt;
  return OEPositionBets(decodePosition(bytes[0]), decodeHandBetsWithPosition(bytes));
}

std::vector<OEPositionBets> OEDecoder::decodeOEHands(ByteSpan bytes) {
  std::vector<OEPositionBets> hands;
  std::size_t offset = 0;
  // Each length fits the rest, so offset never passes the size and this unsigned subtraction
  // cannot wrap.
  while (bytes.size() - offset > 1) {
    const ByteSpan rest = bytes.subspan(offset);
    const std::size_t length = SeatBlockLength(rest);
    if (length == 0) break;
    hands.emplace_back(decodePosition(rest[0]), ReadPairs(rest, 2, rest[1]));
    offset += length;
  }
  // A single byte after the last block is padding the server may leave; a
  // longer remainder is a block cut short.
  if (bytes.size() - offset > 1) {
    Logger::LogWarning("Xoc Dia seat bets: a seat block is shorter than its count; {0} byte(s) dropped",
                       {bytes.size() - offset});
  }
  return hands;
}

std::vector<ResultType> OEDecoder::decodeResults(std::int64_t packed) {
  std::vector<ResultType> results;
  results.reserve(MAX_RESULTS);
  for (std::size_t i = 0; i < MAX_RESULTS; ++i) {
    // A packed value of 13 gives 13 & 7 = 5, then 1, then stops at 0. The largest shift is 57, so
    // the sign bit is never read.
    const auto group = static_cast<std::int32_t>((packed >> (3 * i)) & 7);
    if (group == 0) break;
    results.push_back(static_cast<ResultType>(group));
  }
  return results;
}

}  // namespace Orvane::Xocdia::Utils
