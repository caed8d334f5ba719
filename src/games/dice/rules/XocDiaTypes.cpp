/*
 * Gives the Xoc Dia enumerations and records a readable text form, and turns a chip into its
 * number of stakes. The record texts are built from the enumeration texts, so a number without a
 * name still shows up as digits instead of failing.
 */
#include "games/dice/rules/XocDiaTypes.h"

namespace Orvane::Xocdia::Utils {
namespace {

template <class E>
std::string NameOr(E value, const char* const* names, std::int32_t first, std::int32_t last) {
  const auto number = static_cast<std::int32_t>(value);
  // names[0] belongs to first, so each table must hold last - first + 1 entries in numeric order.
  // A three-bit bet type can arrive as 0 or 7, outside 1 to 6, and prints as that digit.
  if (number >= first && number <= last) return names[number - first];
  return std::to_string(number);
}

}  // namespace

std::string ToString(BetType value) {
  static const char* const kNames[] = {"ODD", "EVEN", "ALL_WHITE", "ALL_RED", "THREE_WHITE", "THREE_RED"};
  return NameOr(value, kNames, 1, 6);
}

std::string ToString(BetValue value) {
  static const char* const kNames[] = {"X1", "X5", "X10", "X20", "X50"};
  return NameOr(value, kNames, 1, 5);
}

std::string ToString(ResultType value) {
  static const char* const kNames[] = {"ALL_WHITE", "THREE_WHITE", "TWO_WHITE", "THREE_RED", "ALL_RED"};
  return NameOr(value, kNames, 1, 5);
}

std::string ToString(Actiontype value) {
  static const char* const kNames[] = {"Bet", "Bet_X2", "Bet_Previous", "Bet_Reset"};
  return NameOr(value, kNames, 1, 4);
}

std::int32_t ChipTimes(BetValue value) {
  switch (value) {
    case BetValue::X1: return 1;
    case BetValue::X5: return 5;
    case BetValue::X10: return 10;
    case BetValue::X20: return 20;
    case BetValue::X50: return 50;
  }
  // Reached for chip numbers without a case, which the five-bit wire field allows; they count as
  // no stakes.
  return 0;
}

std::string OEBetData::ToString() const {
  return Utils::ToString(betType) + ":" + Utils::ToString(betValue);
}

std::string OEActionPosition::ToString() const {
  std::string text = "OEActionPosition: " + std::to_string(position) +
                     "--->actionType: " + Utils::ToString(actionType) + "--->";
  // Without bet data the text ends at the arrow.
  if (betData) text += betData->ToString();
  return text;
}

std::string OEPositionBets::ToString() const {
  std::string text = "OEHandBet:Position:" + std::to_string(position) + "---->bets:";
  // Absent bets end the text here, while an empty list prints "[]", so the two stay
  // distinguishable.
  if (!bets) return text;
  text += "[";
  for (std::size_t i = 0; i < bets->size(); ++i) {
    if (i > 0) text += ", ";
    text += (*bets)[i].ToString();
  }
  text += "]";
  return text;
}

}  // namespace Orvane::Xocdia::Utils
