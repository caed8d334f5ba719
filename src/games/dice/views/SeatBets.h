#pragma once

#include <vector>

#include "games/dice/rules/OEHandBet.h"

namespace Orvane::Xocdia {

// A seat's stakes at a Xoc Dia table, one entry per bet area, in the order
// the areas were first bet on. Kept in the seat's game-data slot:
// seat.GameData<SeatBets>().
struct SeatBets {
  using OEHandBet = Utils::OEHandBet;
  using BetType = Utils::BetType;

  std::vector<OEHandBet> bets;

  // Adds `times` stakes to the area's entry, or opens one.
  void AddTimes(BetType type, int times);
};

}  // namespace Orvane::Xocdia
