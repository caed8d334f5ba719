#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <span>

#include "domain/cards/Card.h"

namespace Orvane::Core::Model {

// A set of shared cards as 52 bits (bit k = Card::cards[k]). Membership is
// identity, like every card collection of the system, and it costs no
// allocation: rules engines use it for "holds every picked card" tests and to
// find a card that a malformed message names twice.
class CardMask {
 public:
  constexpr CardMask() = default;
  constexpr explicit CardMask(std::uint64_t bits) : bits_(bits & kAllBits) {}

  // The set of the given cards; nulls are skipped, repeats count once.
  static constexpr CardMask Of(std::span<const Card* const> cards) {
    CardMask mask;
    for (const Card* card : cards) mask.add(card);
    return mask;
  }

  // The set of the given cards when they are all distinct and none is null;
  // nothing when a card is missing or repeated.
  static constexpr std::optional<CardMask> OfDistinct(std::span<const Card* const> cards) {
    CardMask mask;
    for (const Card* card : cards) {
      if (!mask.add(card)) return std::nullopt;
    }
    return mask;
  }

  // Adds the card; false (and no change) for a null card or one already held.
  constexpr bool add(const Card* card) {
    if (card == nullptr || contains(card)) return false;
    bits_ |= Bit(card);
    return true;
  }
  constexpr void remove(const Card* card) {
    if (card != nullptr) bits_ &= ~Bit(card);
  }
  constexpr bool contains(const Card* card) const { return card != nullptr && (bits_ & Bit(card)) != 0; }
  constexpr bool containsAll(CardMask other) const { return (other.bits_ & ~bits_) == 0; }
  constexpr bool intersects(CardMask other) const { return (other.bits_ & bits_) != 0; }
  constexpr int count() const { return std::popcount(bits_); }
  constexpr bool empty() const { return bits_ == 0; }
  constexpr std::uint64_t bits() const { return bits_; }

  constexpr CardMask operator|(CardMask other) const { return CardMask(bits_ | other.bits_); }
  constexpr CardMask operator&(CardMask other) const { return CardMask(bits_ & other.bits_); }
  constexpr bool operator==(const CardMask&) const = default;

  // The cards of the set in deck order.
  CardList cards() const {
    CardList list;
    list.reserve(static_cast<std::size_t>(count()));
    for (std::uint64_t rest = bits_; rest != 0; rest &= rest - 1) {
      list.push_back(Card::cards[static_cast<std::size_t>(std::countr_zero(rest))]);
    }
    return list;
  }

 private:
  static constexpr std::uint64_t kAllBits = (std::uint64_t{1} << 52) - 1;
  static constexpr std::uint64_t Bit(const Card* card) { return std::uint64_t{1} << card->deckIndex(); }

  std::uint64_t bits_ = 0;
};

}  // namespace Orvane::Core::Model
