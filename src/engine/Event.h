#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/Scoped.h"

namespace Orvane::Engine {

namespace Detail {
struct EventStateBase {
  virtual ~EventStateBase() = default;
  virtual bool RemoveListener(std::uint64_t id) = 0;
  virtual bool HasListener(std::uint64_t id) const = 0;
};
}  // namespace Detail

// The token of one added listener. Removing by token removes exactly that
// occurrence, even when the same function was added twice.
class ListenerToken {
 public:
  ListenerToken() = default;
  // Removes the listener; false when it was already gone.
  bool Cancel() {
    auto state = state_.lock();
    return state && state->RemoveListener(std::exchange(id_, 0));
  }
  bool IsActive() const {
    auto state = state_.lock();
    return state && state->HasListener(id_);
  }
  std::uint64_t Id() const { return id_; }

 private:
  template <class...>
  friend class Event;
  ListenerToken(std::weak_ptr<Detail::EventStateBase> state, std::uint64_t id)
      : state_(std::move(state)), id_(id) {}
  std::weak_ptr<Detail::EventStateBase> state_;
  std::uint64_t id_ = 0;
};

// A listener that is removed when this handle goes away.
using Subscription = Scoped<ListenerToken>;

// A multicast event with the semantics of a C# delegate: listeners run in
// the order they were added, a function added twice runs twice, and removal
// by token takes out one occurrence.
//
// During a raise:
// - listeners added are not called by that raise (it works on a snapshot);
// - listeners removed, or whose owner died, are not called any more. This is
//   stricter than a delegate's snapshot on purpose: a removed listener may
//   point at an object that is already gone.
// Raising again from inside a listener is allowed. The event may even be
// destroyed by one of its listeners.
template <class... Args>
class Event {
 public:
  using Function = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;

  // A listener that stays until removed by its token.
  ListenerToken Add(Function fn) { return AddEntry(std::move(fn), ObjectId{}, false, false); }
  // A listener owned by a node or component: it is never called once the
  // owner is being destroyed.
  ListenerToken Add(const Object* owner, Function fn) {
    return AddEntry(std::move(fn), owner != nullptr ? owner->Id() : ObjectId{}, owner != nullptr, false);
  }
  // A listener removed by the destruction of the returned handle.
  [[nodiscard]] Subscription Subscribe(Function fn) { return Subscription(Add(std::move(fn))); }
  // One-shot listeners: removed just before their first call.
  ListenerToken AddOnce(Function fn) { return AddEntry(std::move(fn), ObjectId{}, false, true); }
  ListenerToken AddOnce(const Object* owner, Function fn) {
    return AddEntry(std::move(fn), owner != nullptr ? owner->Id() : ObjectId{}, owner != nullptr, true);
  }

  bool Remove(ListenerToken& token) { return token.Cancel(); }
  void RemoveAll() {
    if (!state_) return;
    for (auto& e : state_->entries) e.removed = true;
    state_->pending.clear();
    if (state_->raising == 0) state_->Compact();
  }

  void Invoke(Args... args) const {
    if (!state_) return;
    // Holding the state keeps it alive if a listener destroys this event.
    std::shared_ptr<State> state = state_;
    std::size_t count = state->entries.size();
    // NOTE: a listener that throws ends the raise (the exception goes to the
    // caller), but the event must still leave its raising state, or every
    // listener added afterwards would wait in `pending` for ever.
    struct RaiseScope {
      State& state;
      explicit RaiseScope(State& s) : state(s) { ++state.raising; }
      ~RaiseScope() {
        if (--state.raising == 0) state.Compact();
      }
      RaiseScope(const RaiseScope&) = delete;
      RaiseScope& operator=(const RaiseScope&) = delete;
    } scope(*state);
    for (std::size_t i = 0; i < count; ++i) {
      Entry& e = state->entries[i];
      if (e.removed) continue;
      if (e.owned && !Object::IsUsable(e.owner)) {
        e.removed = true;
        continue;
      }
      if (e.once) e.removed = true;
      // NOTE: the vector does not move while raising (additions wait in
      // `pending`), so the function runs in place even if it removes itself.
      state->entries[i].fn(args...);
    }
  }
  void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

  // Calls the listeners, then removes all of them (the listeners of this
  // raise and those added during it).
  void InvokeAndClear(Args... args) {
    if (!state_) return;
    std::shared_ptr<State> state = state_;
    Invoke(std::forward<Args>(args)...);
    for (auto& e : state->entries) e.removed = true;
    state->pending.clear();
    if (state->raising == 0) state->Compact();
  }

  // Live listeners (owners that died are not counted).
  std::size_t Count() const {
    if (!state_) return 0;
    std::size_t n = 0;
    for (auto& e : state_->entries)
      if (!e.removed && (!e.owned || Object::IsUsable(e.owner))) ++n;
    for (auto& e : state_->pending)
      if (!e.owned || Object::IsUsable(e.owner)) ++n;
    return n;
  }
  bool Empty() const { return Count() == 0; }

 private:
  struct Entry {
    std::uint64_t id;
    Function fn;
    ObjectId owner;
    bool owned;
    bool once;
    bool removed = false;
  };

  struct State final : Detail::EventStateBase {
    std::vector<Entry> entries;
    std::vector<Entry> pending;
    std::uint64_t nextId = 1;
    int raising = 0;

    bool RemoveListener(std::uint64_t id) override {
      if (id == 0) return false;
      for (auto& e : entries) {
        if (e.id == id && !e.removed) {
          e.removed = true;
          if (raising == 0) Compact();
          return true;
        }
      }
      for (auto it = pending.begin(); it != pending.end(); ++it) {
        if (it->id == id) {
          pending.erase(it);
          return true;
        }
      }
      return false;
    }
    bool HasListener(std::uint64_t id) const override {
      if (id == 0) return false;
      for (auto& e : entries)
        if (e.id == id) return !e.removed && (!e.owned || Object::IsUsable(e.owner));
      for (auto& e : pending)
        if (e.id == id) return !e.owned || Object::IsUsable(e.owner);
      return false;
    }
    void Compact() {
      std::erase_if(entries, [](const Entry& e) { return e.removed; });
      for (auto& e : pending) entries.push_back(std::move(e));
      pending.clear();
    }
  };

  ListenerToken AddEntry(Function fn, ObjectId owner, bool owned, bool once) {
    if (!fn) return {};
    if (!state_) state_ = std::make_shared<State>();
    std::uint64_t id = state_->nextId++;
    Entry entry{id, std::move(fn), owner, owned, once};
    if (state_->raising > 0) {
      state_->pending.push_back(std::move(entry));
    } else {
      state_->entries.push_back(std::move(entry));
    }
    return ListenerToken(state_, id);
  }

  std::shared_ptr<State> state_;
};

}  // namespace Orvane::Engine
