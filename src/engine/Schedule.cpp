/*
 * Runs delayed, repeating, per-frame and fixed-tick callbacks on behalf of owner objects. The
 * static Schedule calls find the engine through the owner and add an entry to its TimerScheduler,
 * which files the slot in one of three order lists and returns a weak handle. RunTimers, RunFrame
 * and RunFixed each walk one list through the shared Run. Cancelling or losing the owner only
 * retires an entry; Run frees the slot later, when it compacts the list, so a callback may cancel
 * or add timers during the walk.
 */
#include "engine/Schedule.h"

#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/SafeCall.h"

namespace Orvane::Engine {

bool TimerHandle::Cancel() {
  Engine* e = Engine::FromAnchor(engine_);
  bool cancelled = e != nullptr && e->Timers().Cancel(slot_, generation_);
  slot_ = 0;
  return cancelled;
}

bool TimerHandle::IsActive() const {
  Engine* e = Engine::FromAnchor(engine_);
  return e != nullptr && e->Timers().IsActive(slot_, generation_);
}

namespace {
// The engine is reached only through the owner, so a null owner leaves nowhere to register;
// callers answer the null result with an empty handle.
Engine* OwnerEngine(const Object* owner, const char* what) {
  if (owner == nullptr) {
    LogError("Schedule::{} needs an owner (use Engine::Runner() for application work)", what);
    return nullptr;
  }
  return &owner->GetEngine();
}
}  // namespace

TimerHandle Schedule::After(const Object* owner, double seconds, std::function<void()> fn, TimeKind kind) {
  Engine* e = OwnerEngine(owner, "After");
  if (e == nullptr || !fn) return {};
  // Written as a negated comparison so that NaN becomes 0 along with negative delays; a NaN due
  // time would compare false against every clock value.
  if (!(seconds >= 0)) seconds = 0;
  return e->Timers().Add(TimerScheduler::Kind::Once, owner->Id(), e->Time().Now(kind) + seconds, 0, kind,
                         std::move(fn), {});
}

TimerHandle Schedule::Every(const Object* owner, double period, std::function<void()> fn, TimeKind kind) {
  Engine* e = OwnerEngine(owner, "Every");
  if (e == nullptr || !fn) return {};
  // With a period of 0 the due time is simply now, so Run finds the entry due again on each pass.
  if (!(period > 0)) period = 0;
  return e->Timers().Add(TimerScheduler::Kind::Repeat, owner->Id(), e->Time().Now(kind) + period, period, kind,
                         std::move(fn), {});
}

TimerHandle Schedule::EveryFrame(const Object* owner, std::function<void(float)> fn, TimeKind kind) {
  Engine* e = OwnerEngine(owner, "EveryFrame");
  if (e == nullptr || !fn) return {};
  return e->Timers().Add(TimerScheduler::Kind::Frame, owner->Id(), 0, 0, kind, {}, std::move(fn));
}

TimerHandle Schedule::EveryFixedUpdate(const Object* owner, std::function<void()> fn) {
  Engine* e = OwnerEngine(owner, "EveryFixedUpdate");
  if (e == nullptr || !fn) return {};
  return e->Timers().Add(TimerScheduler::Kind::Fixed, owner->Id(), 0, 0, TimeKind::Scaled, std::move(fn), {});
}

std::vector<std::uint32_t>& TimerScheduler::OrderFor(Kind kind) {
  switch (kind) {
    case Kind::Frame: return frameOrder_;
    case Kind::Fixed: return fixedOrder_;
    default: return timerOrder_;
  }
}

TimerHandle TimerScheduler::Add(Kind kind, ObjectId owner, double due, double period, TimeKind timeKind,
                                std::function<void()> fn, std::function<void(float)> frameFn) {
  std::uint32_t slot = entries_.Add();
  Entry& e = entries_[slot];
  e.fn = std::move(fn);
  e.frameFn = std::move(frameFn);
  e.owner = owner;
  e.due = due;
  e.period = period;
  e.kind = kind;
  e.timeKind = timeKind;
  // Appending keeps the list in creation order, which is also the firing order. The slot must stay
  // in this list until Run frees it.
  OrderFor(kind).push_back(slot);
  return TimerHandle(engineAnchor_, slot, entries_.Generation(slot));
}

bool TimerScheduler::Cancel(std::uint32_t slot, std::uint32_t generation) {
  Entry* e = entries_.Find(slot, generation);
  if (e == nullptr) return false;
  // The slot is retired, not freed, because its number is still in an order list. Freeing it here
  // could let a new timer take the slot while the old list position still points at it.
  entries_.Retire(slot);
  // NOTE: a callback that cancels its own timer is still running: its
  // function is freed with the slot, after it returns.
  if (executing_ != static_cast<std::int64_t>(slot)) {
    e->fn = nullptr;
    e->frameFn = nullptr;
  }
  return true;
}

bool TimerScheduler::IsActive(std::uint32_t slot, std::uint32_t generation) const {
  const Entry* e = entries_.Find(slot, generation);
  return e != nullptr && Object::IsUsable(e->owner);
}

void TimerScheduler::Run(std::vector<std::uint32_t>& order, const FrameTime* time) {
  // The count is taken before any callback runs, so a timer added by a callback waits for the next
  // pass.
  std::size_t count = order.size();
  bool dead = false;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t slot = order[i];
    if (!entries_.IsLive(slot)) {
      dead = true;
      continue;
    }
    Entry& e = entries_[slot];
    if (!Object::IsUsable(e.owner)) {
      entries_.Retire(slot);
      dead = true;
      continue;
    }
    // Tells Cancel which callback is on the stack, so that it does not destroy the function being
    // executed.
    executing_ = slot;
    switch (e.kind) {
      case Kind::Once:
      case Kind::Repeat: {
        double now = time->Now(e.timeKind);
        if (now + kTimeEpsilon < e.due) break;
        if (e.kind == Kind::Once) {
          // Retired before the call, so a one-shot timer is already dead while its callback runs;
          // the function itself stays in the entry until the compaction below.
          entries_.Retire(slot);
          dead = true;
        } else {
          // The next due time follows from the last one, so a late frame causes no drift: with
          // period 0.5 and due 1.0, firing at 1.1 gives 1.5. After a stall until 2.7, 1.5 is
          // already past, so the next becomes 3.2.
          e.due += e.period;
          if (e.due <= now + kTimeEpsilon) e.due = now + e.period;
        }
        SafeCall("timer", [&e] { e.fn(); });
        break;
      }
      case Kind::Frame: {
        float dt = time->Delta(e.timeKind);
        SafeCall("per-frame callback", [&e, dt] { e.frameFn(dt); });
        break;
      }
      case Kind::Fixed:
        SafeCall("fixed-update callback", [&e] { e.fn(); });
        break;
    }
    executing_ = -1;
    if (!entries_.IsLive(slot)) dead = true;
  }
  if (!dead) return;
  std::size_t out = 0;
  // Live slots move forward in their old order, including those added during this pass, and only
  // slots leaving the list are freed.
  for (std::size_t i = 0; i < order.size(); ++i) {
    std::uint32_t slot = order[i];
    if (entries_.IsLive(slot)) {
      order[out++] = slot;
    } else {
      entries_.Free(slot);
    }
  }
  order.resize(out);
}

void TimerScheduler::RunTimers(const FrameTime& time) { Run(timerOrder_, &time); }
void TimerScheduler::RunFrame(const FrameTime& time) { Run(frameOrder_, &time); }
// No clock is needed: this list holds only Fixed entries, and that branch of Run never reads the
// time.
void TimerScheduler::RunFixed() { Run(fixedOrder_, nullptr); }

std::size_t TimerScheduler::ActiveCount() const {
  std::size_t n = 0;
  for (std::uint32_t slot = 0; slot < entries_.SlotCount(); ++slot)
    if (entries_.IsLive(slot) && Object::IsUsable(entries_[slot].owner)) ++n;
  return n;
}

}  // namespace Orvane::Engine
