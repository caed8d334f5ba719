#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Orvane::Core::Model {

// A multicast listener list of a record. Listeners run in the order they were
// added; a listener added twice runs twice. A raise works on a snapshot, so
// listeners may add or remove listeners (themselves included) while it runs;
// a listener removed during a raise is not called after its removal. An
// exception thrown by a listener reaches the code that raised the event.
//
// Copying a record does not copy its listeners: a copy starts with none.
// Main thread only, like the records themselves.
template <class... Args>
class DataEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = std::uint64_t;

 private:
  struct Entry {
    ListenerId id;
    std::shared_ptr<Listener> listener;
  };
  struct List {
    std::vector<Entry> entries;
    ListenerId lastId = 0;
  };

 public:
  // Removes its listener when destroyed (or on Reset). It may outlive the
  // event; it then does nothing.
  class Subscription {
   public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept : list_(std::move(other.list_)), id_(std::exchange(other.id_, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
      if (this != &other) {
        Reset();
        list_ = std::move(other.list_);
        id_ = std::exchange(other.id_, 0);
      }
      return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
      if (auto list = list_.lock()) RemoveFrom(*list, id_);
      list_.reset();
      id_ = 0;
    }
    bool Active() const { return !list_.expired() && id_ != 0; }

   private:
    friend class DataEvent;
    Subscription(std::weak_ptr<List> list, ListenerId id) : list_(std::move(list)), id_(id) {}
    std::weak_ptr<List> list_;
    ListenerId id_ = 0;
  };

  DataEvent() = default;
  DataEvent(const DataEvent&) : DataEvent() {}
  DataEvent& operator=(const DataEvent&) { return *this; }
  DataEvent(DataEvent&&) = delete;
  DataEvent& operator=(DataEvent&&) = delete;

  // Adds a listener; the id removes it again.
  ListenerId Add(Listener listener) {
    const ListenerId id = ++list_->lastId;
    list_->entries.push_back({id, std::make_shared<Listener>(std::move(listener))});
    return id;
  }
  // Adds a listener for as long as the returned handle lives.
  [[nodiscard]] Subscription Subscribe(Listener listener) { return Subscription(list_, Add(std::move(listener))); }
  // Removes a listener; an id that is not (or no longer) added changes nothing.
  void Remove(ListenerId id) { RemoveFrom(*list_, id); }

  std::size_t Count() const { return list_->entries.size(); }
  bool Empty() const { return list_->entries.empty(); }

  // Calls every listener with the arguments; nothing when there is none.
  void Invoke(Args... args) const {
    if (list_->entries.empty()) return;
    const std::vector<Entry> snapshot = list_->entries;
    for (const Entry& entry : snapshot) {
      if (!Contains(*list_, entry.id)) continue;
      (*entry.listener)(args...);
    }
  }

 private:
  static void RemoveFrom(List& list, ListenerId id) {
    for (auto it = list.entries.begin(); it != list.entries.end(); ++it) {
      if (it->id == id) {
        list.entries.erase(it);
        return;
      }
    }
  }
  static bool Contains(const List& list, ListenerId id) {
    for (const Entry& entry : list.entries) {
      if (entry.id == id) return true;
    }
    return false;
  }

  std::shared_ptr<List> list_ = std::make_shared<List>();
};

}  // namespace Orvane::Core::Model
