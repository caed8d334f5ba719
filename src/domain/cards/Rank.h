#pragma once

#include <cstdint>

namespace Orvane::Core::Model {

// The thirteen ranks of a standard deck, deuce lowest and ace highest in the
// numeric order. UNDEFINED marks an empty slot; no card has it. Every game's
// rules engine builds its own card order on top of these values.
enum class Rank : std::int32_t {
  UNDEFINED = 0,
  DEUCE = 1,
  THREE = 2,
  FOUR = 3,
  FIVE = 4,
  SIX = 5,
  SEVEN = 6,
  EIGHT = 7,
  NINE = 8,
  TEN = 9,
  JACK = 10,
  QUEEN = 11,
  KING = 12,
  ACE = 13,
};

// Number of values of Rank, UNDEFINED included (handy for tables indexed by rank).
inline constexpr int RANK_VALUE_COUNT = 14;

constexpr int ToInt(Rank rank) {
  return static_cast<int>(rank);
}

// True for DEUCE..ACE.
constexpr bool IsRealRank(Rank rank) {
  return ToInt(rank) >= ToInt(Rank::DEUCE) && ToInt(rank) <= ToInt(Rank::ACE);
}

}  // namespace Orvane::Core::Model
