#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "games/dice/rules/OEHandBet.h"

// Enumerations and plain records of the Xoc Dia wire codes. Every enumeration
// is a 32-bit number on the wire; the decoders pass numbers without a name
// through unchanged, so a value outside the named members is legal here and
// the views decide what to do with it.
namespace Orvane::Xocdia::Utils {

// A bet area.
enum class BetType : std::int32_t {
  ODD = 1,
  EVEN = 2,
  ALL_WHITE = 3,
  ALL_RED = 4,
  THREE_WHITE = 5,
  THREE_RED = 6,
};

// A chip, worth 1, 5, 10, 20 or 50 table stakes.
enum class BetValue : std::int32_t {
  X1 = 1,
  X5 = 2,
  X10 = 3,
  X20 = 4,
  X50 = 5,
};

// How many of the four coins show their white face.
enum class ResultType : std::int32_t {
  ALL_WHITE = 1,
  THREE_WHITE = 2,
  TWO_WHITE = 3,
  THREE_RED = 4,
  ALL_RED = 5,
};

// What a seat did during the betting phase.
enum class Actiontype : std::int32_t {
  Bet = 1,
  Bet_X2 = 2,
  Bet_Previous = 3,
  Bet_Reset = 4,
};

// Member name, or the decimal number for a value without a name.
std::string ToString(BetType value);
std::string ToString(BetValue value);
std::string ToString(ResultType value);
std::string ToString(Actiontype value);

// The number of table stakes a chip is worth; 0 for a number that names no chip.
std::int32_t ChipTimes(BetValue value);

struct OEBetData {
  BetType betType{};
  BetValue betValue{};

  OEBetData() = default;
  OEBetData(BetType betType, BetValue betValue) : betType(betType), betValue(betValue) {}

  // "THREE_WHITE:X10"
  std::string ToString() const;
  bool operator==(const OEBetData&) const = default;
};

struct OEActionPosition {
  Actiontype actionType{};
  std::int32_t position = 0;
  // Present only for a Bet action.
  std::optional<OEBetData> betData;

  OEActionPosition() = default;
  OEActionPosition(Actiontype actionType, std::int32_t position, std::optional<OEBetData> betData)
      : actionType(actionType), position(position), betData(betData) {}

  std::string ToString() const;
  bool operator==(const OEActionPosition&) const = default;
};

struct OEPositionBets {
  std::int32_t position = 0;
  // Absent when the seat block was shorter than its count byte says.
  std::optional<std::vector<OEHandBet>> bets;

  OEPositionBets() = default;
  OEPositionBets(std::int32_t position, std::optional<std::vector<OEHandBet>> bets)
      : position(position), bets(std::move(bets)) {}

  std::string ToString() const;
};

}  // namespace Orvane::Xocdia::Utils
