#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <utility>

namespace Orvane::Core::Model {

// A small read-only map built at compile time: a fixed array of (key, value)
// pairs searched in order. The card tables have at most a few dozen entries,
// so a linear search is as fast as hashing and needs no allocation.
template <class K, class V, std::size_t N>
class StaticMap {
 public:
  using Entry = std::pair<K, V>;

  constexpr explicit StaticMap(const std::array<Entry, N>& entries) : entries_(entries) {}

  // The value of `key`, or null when the map has no such key.
  constexpr const V* find(const K& key) const noexcept {
    const std::size_t index = indexOf(key);
    return index == N ? nullptr : &entries_[index].second;
  }

  constexpr bool contains(const K& key) const noexcept { return indexOf(key) != N; }

  // The value of `key`; a missing key is a caller error and throws std::out_of_range.
  constexpr const V& operator[](const K& key) const {
    const std::size_t index = indexOf(key);
    if (index == N) throw std::out_of_range("the given key is not in the map");
    return entries_[index].second;
  }
  constexpr const V& at(const K& key) const { return (*this)[key]; }

  static constexpr std::size_t size() noexcept { return N; }
  constexpr auto begin() const noexcept { return entries_.begin(); }
  constexpr auto end() const noexcept { return entries_.end(); }

 private:
  // Position of the key's entry, N when there is none.
  constexpr std::size_t indexOf(const K& key) const noexcept {
    for (std::size_t i = 0; i < N; ++i) {
      if (entries_[i].first == key) return i;
    }
    return N;
  }

  std::array<Entry, N> entries_;
};

}  // namespace Orvane::Core::Model
