#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>

#include "domain/cards/Card.h"
#include "domain/cards/CardMask.h"

namespace Orvane::Phom::Utils {

// An insertion-ordered set of shared cards with identity membership and a
// fixed capacity: the card sets of the Phom engine, kept on the stack so the
// meld search allocates nothing. Removing a card keeps the order of the rest.
template <std::size_t Capacity>
class PhomCardSet {
 public:
  using Card = Core::Model::Card;
  using CardMask = Core::Model::CardMask;

  PhomCardSet() = default;
  explicit PhomCardSet(std::span<const Card* const> cards) {
    for (const Card* card : cards) Add(card);
  }

  // False (and no change) for a null card or one already held.
  bool Add(const Card* card) {
    if (card == nullptr || mask_.contains(card)) return false;
    assert(size_ < Capacity && "more distinct cards than the set can hold");
    if (size_ == Capacity) return false;
    items_[size_++] = card;
    mask_.add(card);
    return true;
  }

  bool Remove(const Card* card) {
    if (!mask_.contains(card)) return false;
    std::size_t i = 0;
    while (items_[i] != card) ++i;
    for (; i + 1 < size_; ++i) items_[i] = items_[i + 1];
    --size_;
    mask_.remove(card);
    return true;
  }

  bool Contains(const Card* card) const { return mask_.contains(card); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  CardMask mask() const { return mask_; }
  const Card* operator[](std::size_t i) const { return items_[i]; }

  std::span<const Card* const> cards() const { return {items_.data(), size_}; }
  const Card* const* begin() const { return items_.data(); }
  const Card* const* end() const { return items_.data() + size_; }

  // Set equality: the same cards, whatever their order.
  template <std::size_t Other>
  bool operator==(const PhomCardSet<Other>& other) const {
    return mask_ == other.mask();
  }

 private:
  std::array<const Card*, Capacity> items_{};
  std::size_t size_ = 0;
  CardMask mask_;
};

// A meld holds at most thirteen cards (a run through one whole suit).
using MeldCardSet = PhomCardSet<13>;
// Any set of distinct cards.
using CardSet = PhomCardSet<52>;

}  // namespace Orvane::Phom::Utils
