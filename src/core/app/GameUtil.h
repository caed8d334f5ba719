#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "domain/gametype/GameType.h"
#include "engine/Math.h"

// The game utilities that depend on the selected game.
namespace Orvane::Util {

// Xoc Dia chip multiples.
enum class BetValue : std::int32_t { X1 = 1, X5 = 2, X10 = 3, X20 = 4, X50 = 5 };

// The display name of AppGlobal::SelectedGame ("TIẾN LÊN MIỀN NAM" for TLMN,
// others and none).
std::string GetNameGame();
// The multiple of a stake a player needs in gold for the selected game.
std::int32_t GetChipNeed();
// Prepares the chosen game's module before its table opens (Core::GameModules).
void StartListen(const GameType* gameType);
void ResetGame();
// The uniform scale of the card views: 1 → 1, 2 → 0.8, 3 → 0.65, 4 → 0.55,
// 5 → 0.35, 6 → 0.7; zero for any other value.
Engine::Vector3 GetScale(std::int32_t value);
// The chips of a Xoc Dia bet, largest first; a remainder below betAmount is
// dropped.
std::vector<BetValue> CalculatorTimesOE(std::int32_t betTotal, std::int32_t betAmount);

// Shuffles in place and returns the array; the same seed, the same order.
template <class T>
std::vector<T>& ShuffleArray(std::vector<T>& array, std::uint32_t seed) {
  std::mt19937 random(seed);
  if (array.size() < 2) return array;
  for (std::size_t i = 0; i + 1 < array.size(); ++i) {
    std::uniform_int_distribution<std::size_t> pick(i, array.size() - 1);
    std::swap(array[i], array[pick(random)]);
  }
  return array;
}

namespace Stakes {
// The stakes offered for a new room, in display order.
inline constexpr std::array<std::int32_t, 11> stakesMoney{1, 10, 100, 500, 1000, 2000, 5000, 10000, 20000, 50000, 100000};
// The server's numbering of the same stakes: a stake goes out as its position here.
inline constexpr std::array<std::int32_t, 11> stakesMoneyServer{1,    100,   500,   1000,   2000, 5000,
                                                                 10000, 20000, 50000, 100000, 10};
inline constexpr std::array<std::int32_t, 9> stakesTaiXiu{20, 100, 1000, 2000, 5000, 10000, 20000, 50000, 100000};
inline constexpr std::array<const char*, 3> NSP{"Viettel", "Mobifone", "Vinaphone"};
inline constexpr std::array<const char*, 5> ExchangeMoney{"10000", "20000", "50000", "100000", "200000"};

// The first stake index offered to a player with this gold.
std::int32_t GetIndexStakeMoney(std::int64_t gold);
// The position of a stake in stakesMoneyServer; 0 when it is not there.
std::int32_t GetIndexStakeMoneyOfStake(std::int32_t stake);
std::int32_t GetIndexStakeMoneyTaiXiu(std::int64_t gold);
}  // namespace Stakes

}  // namespace Orvane::Util
