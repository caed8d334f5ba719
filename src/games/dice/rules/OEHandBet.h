#pragma once

#include <cstdint>
#include <string>

namespace Orvane::Xocdia::Utils {

enum class BetType : std::int32_t;

// One seat's stake on one area, counted in table stakes. The hand controls
// (bet, double, reset) keep it at or below MAX_BET.
class OEHandBet {
 public:
  static constexpr std::int32_t MAX_BET = 20;

  explicit OEHandBet(BetType type) : type(type) {}
  OEHandBet(BetType type, std::int32_t stakesTimes) : type(type), times(stakesTimes) {}

  // Adds `added` stakes; refuses (and changes nothing) past MAX_BET.
  bool bet(std::int32_t added);
  // Doubles the stakes; refuses (and changes nothing) past MAX_BET.
  bool betX2();
  void betReset() { times = 0; }

  // The gold this bet stands for at a table stake. In 64 bits: times reaches
  // 8191 on the wire and stakes run to millions.
  std::int64_t Gold(std::int32_t stake) const { return std::int64_t{times} * stake; }

  // Type and times equal.
  bool Equals(const OEHandBet& other) const { return type == other.type && times == other.times; }
  bool operator==(const OEHandBet& other) const { return Equals(other); }

  // "ODD,5"
  std::string ToString() const;

  BetType type;
  std::int32_t times = 0;
};

}  // namespace Orvane::Xocdia::Utils
