#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "games/dice/rules/OEHandBet.h"
#include "games/dice/rules/XocDiaTypes.h"

namespace Orvane::Xocdia::Utils {

using ByteSpan = std::span<const std::uint8_t>;

// Decoders of the packed Xoc Dia bytes the server sends (bets, seat actions,
// per-seat bet totals, the result history). Nothing here trusts its input:
// every read is bounds-checked, a record that does not fit yields none and
// ends the list being decoded, keeping what came before it. Numbers outside
// the named enumeration members pass through as numbers.
//
// Layouts (bit 0 is the least significant bit):
//   bet byte      bits 0-2 BetType, bits 3-7 BetValue
//   action byte   bits 4-7 Actiontype, bits 0-3 seat; a Bet action is followed
//                 by its bet byte
//   hand bet      16-bit word, high byte first: bits 0-2 BetType, the rest the
//                 times; type 0 carries no bet
//   counted list  [count][count hand bets]
//   seat block    [seat in bits 0-3][count][count hand bets]
//   results       3-bit groups from bit 0 up, at most 20, ended by a 0 group
class OEDecoder {
 public:
  static constexpr std::size_t MAX_RESULTS = 20;

  static BetType decodeBetType(std::uint8_t value) { return static_cast<BetType>(value & 7); }
  static BetValue decodeBetValue(std::uint8_t value) { return static_cast<BetValue>(value >> 3); }
  static OEBetData decodeBetData(std::uint8_t value) { return {decodeBetType(value), decodeBetValue(value)}; }
  static Actiontype decodeOEActionType(std::uint8_t value) { return static_cast<Actiontype>(value >> 4); }
  static std::int32_t decodePosition(std::uint8_t value) { return value & 15; }

  // The record's length on the wire: 2 for a Bet, else 1.
  static std::size_t countActionPositionBytes(const OEActionPosition& action);

  // The first action record, or none (empty input, or a Bet without its bet byte).
  static std::optional<OEActionPosition> decodeOEActionPostion(ByteSpan bytes);
  // Action records back to back, in wire order.
  static std::vector<OEActionPosition> decodeOEActions(ByteSpan bytes);

  // The first two bytes as a hand bet; none when shorter or of type 0.
  static std::optional<OEHandBet> decodeOEHandBet(ByteSpan pair);
  // A counted list; none when empty or shorter than its count says.
  static std::optional<std::vector<OEHandBet>> decodeHandBets(ByteSpan bytes);
  // The hand bets of the first seat block; none when it does not fit.
  static std::optional<std::vector<OEHandBet>> decodeHandBetsWithPosition(ByteSpan bytes);
  // The first seat block; none for empty input, bets absent when it does not fit.
  static std::optional<OEPositionBets> decodeOEPositionBets(ByteSpan bytes);
  // Seat blocks back to back, in wire order.
  static std::vector<OEPositionBets> decodeOEHands(ByteSpan bytes);

  // The result history, oldest group first.
  static std::vector<ResultType> decodeResults(std::int64_t packed);
};

}  // namespace Orvane::Xocdia::Utils
