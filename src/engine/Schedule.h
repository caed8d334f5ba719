#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/FrameTime.h"
#include "engine/HandleTable.h"
#include "engine/Object.h"
#include "engine/Scoped.h"

namespace Orvane::Engine {

// A weak handle to a timer. Copyable; cancelling twice is harmless.
class TimerHandle {
 public:
  TimerHandle() = default;
  bool Cancel();
  bool IsActive() const;

 private:
  friend class TimerScheduler;
  TimerHandle(ObjectId engine, std::uint32_t slot, std::uint32_t generation)
      : engine_(engine), slot_(slot), generation_(generation) {}
  ObjectId engine_;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

using ScopedTimer = Scoped<TimerHandle>;

// Timers owned by a node or component. Every timer has an owner: it never
// fires once its owner is being destroyed. Work that must outlive views is
// owned by the engine's application runner (Engine::Runner()).
//
// Timers and intervals fire in the "routines" step of the frame, in the
// order they were created; per-frame callbacks run in the update step after
// the components' Update; fixed-update callbacks run on each 50 Hz tick.
class Schedule {
 public:
  // Once, at the first frame whose time reaches now + seconds.
  static TimerHandle After(const Object* owner, double seconds, std::function<void()> fn,
                           TimeKind kind = TimeKind::Scaled);
  // Every `period` seconds (at most once per frame; missed periods are
  // skipped, not bunched up). A period <= 0 fires every frame.
  static TimerHandle Every(const Object* owner, double period, std::function<void()> fn,
                           TimeKind kind = TimeKind::Scaled);
  // Every frame, with the scaled or unscaled delta time.
  static TimerHandle EveryFrame(const Object* owner, std::function<void(float deltaTime)> fn,
                                TimeKind kind = TimeKind::Scaled);
  // On every fixed-update tick.
  static TimerHandle EveryFixedUpdate(const Object* owner, std::function<void()> fn);

  // A callback for a pending answer (an HTTP reply, a downloaded picture)
  // that does nothing once `owner` is being destroyed.
  template <class F>
  static auto Guard(const Object* owner, F fn) {
    ObjectId id = owner != nullptr ? owner->Id() : ObjectId{};
    return [id, fn = std::move(fn)](auto&&... args) {
      if (Object::IsUsable(id)) fn(std::forward<decltype(args)>(args)...);
    };
  }
};

// The engine's timer table (one per engine). Entries live in a HandleTable,
// so a running callback never moves when others are added.
class TimerScheduler {
 public:
  enum class Kind : std::uint8_t { Once, Repeat, Frame, Fixed };

  explicit TimerScheduler(ObjectId engineAnchor) : engineAnchor_(engineAnchor) {}

  TimerHandle Add(Kind kind, ObjectId owner, double due, double period, TimeKind timeKind,
                  std::function<void()> fn, std::function<void(float)> frameFn);
  bool Cancel(std::uint32_t slot, std::uint32_t generation);
  bool IsActive(std::uint32_t slot, std::uint32_t generation) const;

  void RunTimers(const FrameTime& time);
  void RunFrame(const FrameTime& time);
  void RunFixed();
  std::size_t ActiveCount() const;

 private:
  struct Entry {
    std::function<void()> fn;
    std::function<void(float)> frameFn;
    ObjectId owner;
    double due = 0;
    double period = 0;
    Kind kind = Kind::Once;
    TimeKind timeKind = TimeKind::Scaled;
  };

  void Run(std::vector<std::uint32_t>& order, const FrameTime* time);
  std::vector<std::uint32_t>& OrderFor(Kind kind);

  ObjectId engineAnchor_;
  // A slot is in exactly one of the three orders; it is freed when it
  // leaves that order.
  HandleTable<Entry> entries_;
  std::vector<std::uint32_t> timerOrder_;
  std::vector<std::uint32_t> frameOrder_;
  std::vector<std::uint32_t> fixedOrder_;
  std::int64_t executing_ = -1;
};

}  // namespace Orvane::Engine
