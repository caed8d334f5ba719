#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>

#include "domain/cards/Card.h"

namespace Orvane::MB::Utils {

using Core::Model::Card;
using Core::Model::CardList;
using Core::Model::Rank;
using Core::Model::Suit;

// Row hand types in rising strength. A three-card row is only ever
// THREE_OF_A_KIND, ONE_PAIR or HIGH_CARD.
enum class MBType : std::uint8_t {
  HIGH_CARD = 1,
  ONE_PAIR = 2,
  TWO_PAIR = 3,
  THREE_OF_A_KIND = 4,
  STRAIGHT = 5,
  FLUSH = 6,
  FULL_HOUSE = 7,
  FOUR_OF_A_KIND = 8,
  STRAIGHT_FLUSH = 9,
};

// A list with room for a whole hand, kept inline so classifying a row costs
// no allocation.
template <class T>
class MBList {
 public:
  static constexpr std::size_t CAPACITY = 13;

  MBList() = default;
  MBList(std::initializer_list<T> items) {
    for (const T& item : items) push_back(item);
  }

  void push_back(const T& item) {
    assert(size_ < CAPACITY);
    if (size_ < CAPACITY) items_[size_++] = item;
  }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const T& operator[](std::size_t i) const { return items_[i]; }
  const T* begin() const { return items_.data(); }
  const T* end() const { return items_.data() + size_; }
  std::span<const T> span() const { return {items_.data(), size_}; }
  // For writers that fill a fixed number of slots without branching: the
  // slots, and then how many of them are the list.
  T* slots() { return items_.data(); }
  void setSize(std::size_t size) { size_ = size < CAPACITY ? size : CAPACITY; }

  bool operator==(const MBList& other) const { return std::equal(begin(), end(), other.begin(), other.end()); }

 private:
  // Only the first size_ items are ever read. The rest is left unset, so
  // making a list (one per classified row) writes nothing it does not fill.
  std::array<T, CAPACITY> items_;
  std::size_t size_ = 0;
};

// One classified row.
struct MBTypeInfo {
  MBTypeInfo() = default;
  MBTypeInfo(MBType type, MBList<const Card*> cards, MBList<Rank> ranks)
      : type(type), ranks(ranks), cards(cards) {}

  MBType type = MBType::HIGH_CARD;
  // The ranks in the order rows are compared by.
  MBList<Rank> ranks;
  // The row itself; for FOUR_OF_A_KIND only the kicker.
  MBList<const Card*> cards;
};

}  // namespace Orvane::MB::Utils
