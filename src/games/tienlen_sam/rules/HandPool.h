#pragma once

// Shared by the Tien Len and Sam searches: a hand kept on the stack, and the
// check that refuses an untrusted hand before any subset search.

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "domain/cards/Card.h"
#include "domain/cards/CardMask.h"
#include "foundation/logging/Logger.h"

namespace Orvane::Utils::detail {

// The most cards a searched hand may hold: beyond it the subset searches grow
// exponentially, and no hand of these games is larger.
inline constexpr std::size_t kMaxHandCards = 13;

struct HandPool {
  using Card = Core::Model::Card;

  std::array<const Card*, kMaxHandCards> cards{};
  std::size_t size = 0;

  HandPool() = default;
  explicit HandPool(std::span<const Card* const> from) : size(std::min(from.size(), kMaxHandCards)) {
    std::copy_n(from.begin(), size, cards.begin());
  }
  std::span<const Card* const> span() const { return {cards.data(), size}; }
  const Card* operator[](int index) const { return cards[static_cast<std::size_t>(index)]; }
  void push_back(const Card* card) { cards[size++] = card; }
};

// True for a hand of at most 13 distinct cards; otherwise logs and refuses it.
inline bool AcceptHand(std::span<const Core::Model::Card* const> hand, std::string_view engine) {
  if (hand.size() <= kMaxHandCards && Core::Model::CardMask::OfDistinct(hand)) return true;
  Logger::LogWarning("{0}: refused a hand of {1} cards (more than 13, or a card missing or named twice)",
                     {engine, hand.size()});
  return false;
}

}  // namespace Orvane::Utils::detail
