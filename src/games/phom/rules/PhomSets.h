#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <span>
#include <utility>
#include <vector>

// Small generic collections of the Phom engine: an insertion-ordered set,
// set operations with the power set the meld finder enumerates, a multimap
// with insertion-ordered keys, predicate objects and a compound comparator.
// The hot meld search uses fixed card sets instead (PhomCardSet.h); these
// serve everything else and follow exactly the same ordering rules.
namespace Orvane::Phom::Utils {

// A set without duplicates that iterates in insertion order; removing an
// element keeps the order of the rest. Elements compare with ==, which for
// card pointers is identity.
template <class T>
class OrderedSet {
 public:
  OrderedSet() = default;
  OrderedSet(std::initializer_list<T> items) {
    for (const T& item : items) Add(item);
  }

  bool Add(const T& item) {
    if (Contains(item)) return false;
    items_.push_back(item);
    return true;
  }
  bool Remove(const T& item) {
    const auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
  }
  bool Contains(const T& item) const { return std::find(items_.begin(), items_.end(), item) != items_.end(); }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  const std::vector<T>& items() const { return items_; }

  // Ordered equality: the same elements in the same order.
  bool operator==(const OrderedSet&) const = default;

 private:
  std::vector<T> items_;
};

// A test object whose function can be read and replaced.
template <class T>
class Predicate {
 public:
  Predicate() = default;
  explicit Predicate(std::function<bool(const T&)> apply) : Apply(std::move(apply)) {}
  virtual ~Predicate() = default;

  std::function<bool(const T&)> Apply;
};

template <class T>
struct Predicates {
  // Accepts everything; one shared instance per element type.
  static const Predicate<T>& AlwaysTrue() {
    static const Predicate<T> instance([](const T&) { return true; });
    return instance;
  }
};

class Sets {
 public:
  template <class T>
  static OrderedSet<T> NewHashSet() {
    return {};
  }
  template <class T>
  static OrderedSet<T> NewHashSet(std::span<const T> items) {
    OrderedSet<T> set;
    for (const T& item : items) set.Add(item);
    return set;
  }

  // The elements of s1, in s1's order, that s2 holds.
  template <class T>
  static OrderedSet<T> Intersection(const OrderedSet<T>& s1, const OrderedSet<T>& s2) {
    OrderedSet<T> result;
    for (const T& item : s1) {
      if (s2.Contains(item)) result.Add(item);
    }
    return result;
  }

  template <class T>
  static OrderedSet<T> Filter(const OrderedSet<T>& set, const Predicate<T>& predicate) {
    OrderedSet<T> result;
    for (const T& item : set) {
      if (predicate.Apply(item)) result.Add(item);
    }
    return result;
  }

  // Subsets in the order of the doubling construction: start with the empty
  // subset; for each element e, every subset built so far (holding at most
  // `limit` elements, any size when limit <= 0) is copied with e appended.
  // For a, b, c: {}, {a}, {b}, {a,b}, {c}, {a,c}, {b,c}, {a,b,c}. Subsets are
  // distinct objects, so the result is a plain list.
  template <class T>
  static std::vector<OrderedSet<T>> PowerSet(const OrderedSet<T>& set, int limit) {
    std::vector<OrderedSet<T>> result(1);
    for (const T& element : set) {
      const std::size_t snapshot = result.size();
      for (std::size_t i = 0; i < snapshot; ++i) {
        if (limit <= 0 || result[i].size() <= static_cast<std::size_t>(limit)) {
          OrderedSet<T> extended = result[i];
          extended.Add(element);
          result.push_back(std::move(extended));
        }
      }
    }
    return result;
  }
};

class Lists {
 public:
  template <class T>
  static std::vector<T> NewArrayList(std::span<const T> items) {
    return std::vector<T>(items.begin(), items.end());
  }
  template <class T>
  static std::vector<T> NewLinkedList() {
    return {};
  }
};

// A key to a list of values; keys iterate in insertion order.
template <class K, class V>
class Multimap {
 public:
  void Put(const K& key, const V& value) {
    for (auto& [k, values] : map_) {
      if (k == key) {
        values.push_back(value);
        return;
      }
    }
    map_.emplace_back(key, std::vector<V>{value});
  }

  // The values of the key; a fresh empty list (not stored) when it is absent.
  std::vector<V> Get(const K& key) const {
    for (const auto& [k, values] : map_) {
      if (k == key) return values;
    }
    return {};
  }

  const std::vector<std::pair<K, std::vector<V>>>& AsMap() const { return map_; }

  OrderedSet<K> KeySet() const {
    OrderedSet<K> keys;
    for (const auto& entry : map_) keys.Add(entry.first);
    return keys;
  }

 private:
  std::vector<std::pair<K, std::vector<V>>> map_;
};

// The first non-zero answer of its comparators; 0 when all agree or there are none.
template <class T>
class CompoundOrdering {
 public:
  using Comparator = std::function<int(const T&, const T&)>;

  CompoundOrdering() = default;
  explicit CompoundOrdering(std::vector<Comparator> list) : comparators(std::move(list)) {}

  int Compare(const T& x, const T& y) const {
    for (const Comparator& comparator : comparators) {
      if (const int result = comparator(x, y); result != 0) return result;
    }
    return 0;
  }

  std::vector<Comparator> comparators;
};

}  // namespace Orvane::Phom::Utils
