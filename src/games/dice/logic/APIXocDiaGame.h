#pragma once

#include <cstdint>

#include "games/dice/logic/XocDiaGameplay.h"

namespace Orvane::Xocdia::APIs {

// What the Xoc Dia widgets and hand script send. Main thread. Requests go out
// without a reply callback and change nothing here; the table changes when
// the server's pushes arrive.
class APIXocDiaGame {
 public:
  // The Xoc Dia game logic being played; null when the table's logic is none or another game's.
  static XocDiaGameplay* GetXocDiaGamePlay();

  static void BetXocDia(std::uint8_t value);
  static void BetResetXocDia();
  static void BetX2XocDia();
  static void BetPreviousXocDia();
  static void TheBankSellOddXocDia();
  static void TheBankSellEvenXocDia();
  static void TheBankSellGatherAllXocDia();
  static void RequestTheBankXocDia();
  static void SitDownXocDia(std::uint8_t position);
  static void InviteBienGioiOddXocDia(std::int64_t value);
  static void InviteBienGioiEvenXocDia(std::int64_t value);
  static void AcceptBienGioiXocDia(std::int32_t userID);
  static void RefuseBienGioiXocDia(std::int32_t userID);
  static void GetViewersXocDia();
  static void CancelTheBankXocDia();

  APIXocDiaGame() = delete;
};

}  // namespace Orvane::Xocdia::APIs
