#include "games/dice/rules/OEHandBet.h"

#include "games/dice/rules/XocDiaTypes.h"

namespace Orvane::Xocdia::Utils {

// Sums in 64 bits: `times` comes from the wire (up to 8191) and `added` from
// the caller, so their sum must not wrap before it is compared.
bool OEHandBet::bet(std::int32_t added) {
  const std::int64_t sum = std::int64_t{times} + added;
  if (sum > MAX_BET) return false;
  times = static_cast<std::int32_t>(sum);
  return true;
}

bool OEHandBet::betX2() {
  const std::int64_t doubled = std::int64_t{times} * 2;
  if (doubled > MAX_BET) return false;
  times = static_cast<std::int32_t>(doubled);
  return true;
}

std::string OEHandBet::ToString() const { return Utils::ToString(type) + "," + std::to_string(times); }

}  // namespace Orvane::Xocdia::Utils
