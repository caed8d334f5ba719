/*
 * Answers questions about the selected game, such as its display name and required chips, and
 * turns bets, gold and stakes into chips and list positions. Games are compared by address, so
 * SelectedGame must point to one of the GameType constants; anything else, null included, gets the
 * final default.
 */
#include "core/app/GameUtil.h"

#include "core/app/AppGlobal.h"
#include "core/app/GameModules.h"

namespace Orvane::Util {

std::string GetNameGame() {
  const GameType* game = AppGlobal::Instance().SelectedGame;
  if (game == &GameType::SAM) return "SÂM";
  if (game == &GameType::LIENG) return "LIÊNG";
  if (game == &GameType::MB) return "MẬU BINH";
  if (game == &GameType::PHOM) return "PHỎM";
  if (game == &GameType::OE) return "XÓC ĐĨA";
  if (game == &GameType::BACAY) return "BA CÂY";
  if (game == &GameType::TLDL) return "TIẾN LÊN ĐẾM LÁ";
  return "TIẾN LÊN MIỀN NAM";
}

std::int32_t GetChipNeed() {
  const GameType* game = AppGlobal::Instance().SelectedGame;
  if (game == &GameType::SAM) return 20;
  if (game == &GameType::LIENG) return 10;
  if (game == &GameType::MB) return 20;
  if (game == &GameType::PHOM) return 5;
  if (game == &GameType::OE) return 1;
  if (game == &GameType::BACAY) return 5;
  if (game == &GameType::TLDL) return 20;
  return 6;
}

void StartListen(const GameType* gameType) { Core::GameModules::StartListen(gameType); }
void ResetGame() { Core::GameModules::ResetGame(); }

Engine::Vector3 GetScale(std::int32_t value) {
  float scale = 0;
  switch (value) {
    case 1: scale = 1.0f; break;
    case 2: scale = 0.8f; break;
    case 3: scale = 0.65f; break;
    case 4: scale = 0.55f; break;
    case 5: scale = 0.35f; break;
    case 6: scale = 0.7f; break;
    default: break;
  }
  return {scale, scale, scale};
}

// A greedy split from the largest chip down. With a total of 37 and an amount of 1 it takes one
// X20 (17 left), one X10 (7 left), one X5 (2 left) and two X1.
std::vector<BetValue> CalculatorTimesOE(std::int32_t betTotal, std::int32_t betAmount) {
  std::vector<BetValue> chips;
  if (betTotal == 0) return chips;
  constexpr std::pair<std::int64_t, BetValue> kChips[] = {
      {20, BetValue::X20}, {10, BetValue::X10}, {5, BetValue::X5}, {1, BetValue::X1}};
  std::int64_t left = betTotal;
  for (const auto& [multiple, chip] : kChips) {
    // Widened to 64 bits because twenty times a large bet amount can exceed 32 bits.
    const std::int64_t unit = static_cast<std::int64_t>(betAmount) * multiple;
    // A zero or negative amount is skipped here, which also prevents a division by zero; a
    // negative total yields no chips.
    if (unit <= 0 || left < unit) continue;
    const std::int64_t count = left / unit;
    chips.insert(chips.end(), static_cast<std::size_t>(count), chip);
    left -= count * unit;
  }
  return chips;
}

namespace Stakes {

// Upper bounds belong to the lower step: 2000 gives 1, 2001 gives 2, 10000 still gives 2 and
// 100001 gives 5.
std::int32_t GetIndexStakeMoney(std::int64_t gold) {
  if (gold > 100000) return 5;
  if (gold > 20000) return 4;
  if (gold > 10000) return 3;
  if (gold <= 2000) return 1;
  return 2;
}

std::int32_t GetIndexStakeMoneyOfStake(std::int32_t stake) {
  for (std::size_t i = 0; i < stakesMoneyServer.size(); ++i)
    if (stakesMoneyServer[i] == stake) return static_cast<std::int32_t>(i);
  // Also the position of stake 1, so the result alone does not tell an unknown stake from that
  // one.
  return 0;
}

std::int32_t GetIndexStakeMoneyTaiXiu(std::int64_t gold) { return gold < 100001 ? 0 : 4; }

}  // namespace Stakes

}  // namespace Orvane::Util
