#pragma once

#include <cstdint>
#include <string_view>

#include "domain/cards/StaticMap.h"

namespace Orvane::Core::Model {

// One of the four shared suit objects. No other suit object can exist, so
// suits are compared by address: `card->suit == &Suit::HEARTS`.
class Suit {
 public:
  enum class SuitColor : std::int32_t { RED = 0, BLACK = 1 };

  const SuitColor color;

  Suit(const Suit&) = delete;
  Suit& operator=(const Suit&) = delete;

  // Position in the deck order of the system: SPADES 0, CLUBS 1, DIAMONDS 2, HEARTS 3.
  constexpr int index() const noexcept { return index_; }
  // "♠", "♣", "♥" or "♦" (multi-byte UTF-8).
  constexpr std::string_view symbol() const noexcept { return symbol_; }

  static const Suit SPADES;
  static const Suit CLUBS;
  static const Suit HEARTS;
  static const Suit DIAMONDS;

  // The four suits in deck order (SPADES, CLUBS, DIAMONDS, HEARTS).
  static const std::array<const Suit*, 4> deckOrder;
  // Suit to its symbol.
  static const StaticMap<const Suit*, std::string_view, 4> SUIT_STRING;

 private:
  constexpr Suit(SuitColor suitColor, int deckIndex, std::string_view suitSymbol)
      : color(suitColor), index_(deckIndex), symbol_(suitSymbol) {}

  int index_;
  std::string_view symbol_;
};

inline constexpr Suit Suit::SPADES{Suit::SuitColor::BLACK, 0, "\u2660"};
inline constexpr Suit Suit::CLUBS{Suit::SuitColor::BLACK, 1, "\u2663"};
inline constexpr Suit Suit::HEARTS{Suit::SuitColor::RED, 3, "\u2665"};
inline constexpr Suit Suit::DIAMONDS{Suit::SuitColor::RED, 2, "\u2666"};

inline constexpr std::array<const Suit*, 4> Suit::deckOrder{&Suit::SPADES, &Suit::CLUBS, &Suit::DIAMONDS,
                                                            &Suit::HEARTS};

inline constexpr StaticMap<const Suit*, std::string_view, 4> Suit::SUIT_STRING{{{
    {&Suit::SPADES, Suit::SPADES.symbol()},
    {&Suit::CLUBS, Suit::CLUBS.symbol()},
    {&Suit::HEARTS, Suit::HEARTS.symbol()},
    {&Suit::DIAMONDS, Suit::DIAMONDS.symbol()},
}}};

}  // namespace Orvane::Core::Model
