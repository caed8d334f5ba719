#pragma once

#include <cstdint>

namespace Orvane::TaiXiu {
class TaiXiuGamePlay;
}

namespace Orvane::TaiXiu::APIs {

// What the Tai Xiu window, icon and dialogs reach of the mini game: its logic
// and its requests (to the zone; no request waits for an answer).
class APITaiXiuGame {
 public:
  // The mini-game logic, made (and installed as the application's mini-game
  // logic) on first use.
  static TaiXiuGamePlay& GetTaiXiuGamePlay();
  static void JoinTaiXiu();
  static void JoinSoiCau();
  static void LeaveTaiXiu();
  // Amounts the bet value cannot carry are not sent (logged).
  static void BetTai(std::int32_t id, std::int64_t bet);
  static void BetXiu(std::int32_t id, std::int64_t bet);
  static void Logs(std::int32_t id);
  static bool IsTai(std::int32_t sum) { return sum > 10; }
  APITaiXiuGame() = delete;
};

}  // namespace Orvane::TaiXiu::APIs
