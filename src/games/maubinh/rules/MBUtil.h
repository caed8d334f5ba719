#pragma once

#include <array>
#include <optional>
#include <span>

#include "games/maubinh/rules/MBTypeInfo.h"

namespace Orvane::MB::Utils {

// Thirteen cards in data order: the back row (chi 1) at 0-4, the middle row
// (chi 2) at 5-9, the front row (chi 3) at 10-12. This is the order of the
// cards sent to the server and of the instant-win test.
class MBUtil {
 public:
  static constexpr std::size_t HAND_SIZE = 13;

  // Exactly thirteen distinct shared cards.
  static bool IsHand(std::span<const Card* const> cards);

  // The back, middle and front rows of a hand. Anything but a hand is
  // refused (logged) with an empty list, never cut short.
  static CardList GetChi1(std::span<const Card* const> cards);
  static CardList GetChi2(std::span<const Card* const> cards);
  static CardList GetChi3(std::span<const Card* const> cards);

  // The three rows classified, back row first; none for anything but a hand.
  static std::optional<std::array<MBTypeInfo, 3>> ResolveRows(std::span<const Card* const> cards);
  // Whether a hand's arrangement is fouled; none for anything but a hand.
  static std::optional<bool> IsBinhLung(std::span<const Card* const> cards);
};

}  // namespace Orvane::MB::Utils
