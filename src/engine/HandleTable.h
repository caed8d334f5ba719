#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Orvane::Engine {

// The table behind the engine's weak handles (timers, routines, tweens): an
// entry lives in a slot, and a handle names the slot and the generation the
// slot had when the entry was made. Ending an entry moves the generation on
// at once, so an old handle never answers for a later entry in the same slot.
//
// A slot goes Free -> Live (Add) -> Retired (Retire) -> Free (Free). A
// retired slot is not handed out again until its scheduler frees it:
// schedulers keep slots in run-order lists, and a slot must leave every list
// before a new entry may take it, or the new entry would run twice (or in the
// old entry's place in the order).
//
// Entries live in fixed pages that never move: a reference to one stays
// valid while callbacks add others, and finding one is a shift and a mask.
// A free slot holds a default T; Free drops what the entry held.
// The slots' states and generations sit apart in one dense vector, so the
// liveness tests the schedulers make many times per frame stay cheap.
// Main thread only, like the rest of the engine.
template <class T>
class HandleTable {
 public:
  // A free slot (or a new one) made live, holding a default T.
  std::uint32_t Add() {
    std::uint32_t slot;
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else {
      slot = static_cast<std::uint32_t>(meta_.size());
      if ((slot & kPageMask) == 0) pages_.push_back(std::make_unique<T[]>(kPageSize));
      meta_.emplace_back();
    }
    meta_[slot].state = State::Live;
    return slot;
  }

  // The live entry a handle names, or null once it has ended.
  T* Find(std::uint32_t slot, std::uint32_t generation) {
    if (slot >= meta_.size()) return nullptr;
    const Meta& m = meta_[slot];
    return m.state == State::Live && m.generation == generation ? &Value(slot) : nullptr;
  }
  const T* Find(std::uint32_t slot, std::uint32_t generation) const {
    return const_cast<HandleTable*>(this)->Find(slot, generation);
  }

  bool IsLive(std::uint32_t slot) const { return meta_[slot].state == State::Live; }
  std::uint32_t Generation(std::uint32_t slot) const { return meta_[slot].generation; }
  // Any slot's entry, live or not (the schedulers' own bookkeeping).
  T& operator[](std::uint32_t slot) { return Value(slot); }
  const T& operator[](std::uint32_t slot) const { return const_cast<HandleTable*>(this)->Value(slot); }
  std::uint32_t SlotCount() const { return static_cast<std::uint32_t>(meta_.size()); }

  // Ends a live entry: its handles stop resolving now; the entry itself is
  // kept (a running callback may still be inside it) until the slot is
  // freed. False when it was not live.
  bool Retire(std::uint32_t slot) {
    Meta& m = meta_[slot];
    if (m.state != State::Live) return false;
    m.state = State::Retired;
    if (++m.generation == 0) m.generation = 1;
    return true;
  }

  // A retired slot that has left every run order may be reused; what the
  // entry held is dropped now. False (and nothing done) for a slot that is
  // not retired, so a slot listed twice for freeing is freed once.
  bool Free(std::uint32_t slot) {
    if (meta_[slot].state != State::Retired) return false;
    [[maybe_unused]] T dropped = std::exchange(Value(slot), T{});
    meta_[slot].state = State::Free;
    free_.push_back(slot);
    return true;  // `dropped` ends here, once the slot is consistent again
  }

 private:
  static constexpr std::uint32_t kPageBits = 5;
  static constexpr std::uint32_t kPageSize = 1u << kPageBits;
  static constexpr std::uint32_t kPageMask = kPageSize - 1;

  enum class State : std::uint8_t { Free, Live, Retired };
  struct Meta {
    std::uint32_t generation = 1;
    State state = State::Free;
  };

  T& Value(std::uint32_t slot) { return pages_[slot >> kPageBits][slot & kPageMask]; }

  std::vector<std::unique_ptr<T[]>> pages_;
  std::vector<Meta> meta_;
  std::vector<std::uint32_t> free_;
};

}  // namespace Orvane::Engine
