/*
 * Sums repeated stakes per bet area by linear search; new areas go last.
 */
#include "games/dice/views/SeatBets.h"

namespace Orvane::Xocdia {

void SeatBets::AddTimes(BetType type, int times) {
  for (OEHandBet& bet : bets) {
    if (bet.type == type) {
      bet.times += times;
      return;
    }
  }
  bets.emplace_back(type, times);
}

}  // namespace Orvane::Xocdia
