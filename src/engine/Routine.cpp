/*
 * Runs coroutines in steps across frames, keeping one table entry per started routine and resuming
 * whichever coroutine is innermost in it. Start runs the first step; after that a co_await records
 * a wait in the entry, and RunFrameStep or RunEndOfFrameStep resumes it once the wait is met. A
 * nested routine borrows its caller's entry, so stopping or failing ends the whole chain through
 * one root handle. A running coroutine is only flagged to stop, and Resume cleans up when control
 * returns.
 */
#include "engine/Routine.h"

#include "engine/Engine.h"
#include "engine/EngineLog.h"

namespace Orvane::Engine {

// --- coroutine plumbing -------------------------------------------------------

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  // A nested routine that ended normally hands control straight to its caller, which becomes the
  // entry's current coroutine. A root or a failed routine returns the no-op handle, so control
  // falls back to Resume and a failed child's caller does not continue past its co_await.
  if (p.parent && !p.failed) {
    p.scheduler->SetCurrent(p.slot, p.parent);
    return p.parent;
  }
  return std::noop_coroutine();
}

// Rethrowing lets the handlers read the exception's message. Fail then flags the entry, so Resume
// destroys the root and, with it, the callers waiting on this routine.
void Routine::promise_type::unhandled_exception() {
  failed = true;
  try {
    throw;
  } catch (const std::exception& e) {
    LogError("a routine threw: {}", e.what());
  } catch (...) {
    LogError("a routine threw an unknown exception");
  }
  if (scheduler != nullptr) scheduler->Fail(slot);
}

// The child takes the caller's scheduler and slot, so its own waits land in the same entry. Its
// frame stays owned by the awaited Routine object; returning the handle starts it at once.
std::coroutine_handle<> Routine::await_suspend(Handle caller) noexcept {
  auto& child = handle_.promise();
  auto& parent = caller.promise();
  child.scheduler = parent.scheduler;
  child.slot = parent.slot;
  child.parent = caller;
  parent.scheduler->SetCurrent(parent.slot, handle_);
  return handle_;
}

void Wait::NextFrame::await_suspend(Routine::Handle h) const noexcept {
  h.promise().scheduler->WaitNextFrame(h.promise().slot, h);
}
void Wait::EndOfFrame::await_suspend(Routine::Handle h) const noexcept {
  h.promise().scheduler->WaitEndOfFrame(h.promise().slot, h);
}
void Wait::Seconds::await_suspend(Routine::Handle h) const noexcept {
  h.promise().scheduler->WaitTime(h.promise().slot, h, seconds, kind);
}

// --- handles ------------------------------------------------------------------

bool RoutineHandle::Stop() {
  Engine* e = Engine::FromAnchor(engine_);
  bool stopped = e != nullptr && e->Routines().Stop(slot_, generation_);
  slot_ = 0;
  return stopped;
}

bool RoutineHandle::IsRunning() const {
  Engine* e = Engine::FromAnchor(engine_);
  return e != nullptr && e->Routines().IsRunning(slot_, generation_);
}

RoutineHandle StartRoutine(const Object* owner, Routine routine) {
  if (owner == nullptr) {
    LogError("StartRoutine needs an owner (use Engine::Runner() for application work)");
    return {};
  }
  Engine& e = owner->GetEngine();
  return e.Routines().Start(owner->Id(), std::move(routine), e.Time());
}

void StopRoutine(RoutineHandle& handle) { handle.Stop(); }

void StopAllRoutines(const Object* owner) {
  if (owner != nullptr) owner->GetEngine().Routines().StopAllOwnedBy(owner->Id());
}

// --- the scheduler ------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() { StopAll(); }

// The time reference is kept for later waits, so it must outlive them. Start takes over the
// coroutine frame, which is destroyed without running a step if the owner is unusable.
RoutineHandle RoutineScheduler::Start(ObjectId owner, Routine routine, const FrameTime& time) {
  time_ = &time;
  Routine::Handle h = routine.Take();
  if (!h) return {};
  if (!Object::IsUsable(owner)) {
    h.destroy();
    return {};
  }
  std::uint32_t slot = entries_.Add();
  Entry& e = entries_[slot];
  e.root = h;
  e.current = h;
  e.owner = owner;
  h.promise().scheduler = this;
  h.promise().slot = slot;
  order_.push_back(slot);
  // Made before the first step, since that step can already run to the end and retire the entry.
  RoutineHandle handle(engineAnchor_, slot, entries_.Generation(slot));
  Resume(slot);  // the first step runs inside the start call
  return handle;
}

// Clearing the wait first gives None a meaning afterwards: a coroutine that suspended without
// registering a wait has nothing to resume it, so it is finished like one that ended. The entry is
// looked up again after the resume because the routine may have started others and grown the
// table.
void RoutineScheduler::Resume(std::uint32_t slot) {
  Entry& e = entries_[slot];
  e.wait = Detail::WaitKind::None;
  e.executing = true;
  std::coroutine_handle<> h = e.current;
  h.resume();
  Entry& after = entries_[slot];
  after.executing = false;
  if (after.stopRequested || after.root.done() || after.wait == Detail::WaitKind::None) Finish(slot);
}

// Retire fails for a slot that has already ended, so a second call does nothing.
void RoutineScheduler::Finish(std::uint32_t slot) {
  if (!entries_.Retire(slot)) return;
  Entry& e = entries_[slot];
  Routine::Handle root = e.root;
  e.root = {};
  e.current = {};
  e.test = nullptr;
  e.testContext = nullptr;
  e.wait = Detail::WaitKind::None;
  // Destroying the root destroys the nested routines it awaits, too. Their
  // destructors may stop other routines; the entry is already free.
  if (root) root.destroy();
}

bool RoutineScheduler::Stop(std::uint32_t slot, std::uint32_t generation) {
  Entry* e = entries_.Find(slot, generation);
  if (e == nullptr) return false;
  // A coroutine must be suspended when it is destroyed, so a running one is only flagged here.
  if (e->executing) {
    e->stopRequested = true;  // ends when it next suspends
  } else {
    Finish(slot);
  }
  return true;
}

bool RoutineScheduler::IsRunning(std::uint32_t slot, std::uint32_t generation) const {
  const Entry* e = entries_.Find(slot, generation);
  return e != nullptr && !e->stopRequested;
}

void RoutineScheduler::StopAllOwnedBy(ObjectId owner) {
  for (std::uint32_t slot = 0; slot < entries_.SlotCount(); ++slot) {
    if (!entries_.IsLive(slot) || !(entries_[slot].owner == owner)) continue;
    if (entries_[slot].executing) {
      entries_[slot].stopRequested = true;
    } else {
      Finish(slot);
    }
  }
}

void RoutineScheduler::StopAll() {
  for (std::uint32_t slot = 0; slot < entries_.SlotCount(); ++slot) {
    if (!entries_.IsLive(slot)) continue;
    if (entries_[slot].executing) {
      entries_[slot].stopRequested = true;
    } else {
      Finish(slot);
    }
  }
}

// Called from inside the failing coroutine, so it leaves the destruction to Resume.
void RoutineScheduler::Fail(std::uint32_t slot) {
  if (slot < entries_.SlotCount()) entries_[slot].stopRequested = true;
}

void RoutineScheduler::SetCurrent(std::uint32_t slot, std::coroutine_handle<> current) {
  entries_[slot].current = current;
}

void RoutineScheduler::WaitNextFrame(std::uint32_t slot, std::coroutine_handle<> current) {
  Entry& e = entries_[slot];
  e.current = current;
  e.wait = Detail::WaitKind::NextFrame;
  e.waitFrame = CurrentFrame();
}

void RoutineScheduler::WaitEndOfFrame(std::uint32_t slot, std::coroutine_handle<> current) {
  Entry& e = entries_[slot];
  e.current = current;
  e.wait = Detail::WaitKind::EndOfFrame;
  // The generation lets the end-of-frame step skip this request if the routine has ended and its
  // slot was reused.
  endOfFrame_.push_back({slot, entries_.Generation(slot)});
}

void RoutineScheduler::WaitTime(std::uint32_t slot, std::coroutine_handle<> current, double seconds, TimeKind kind) {
  Entry& e = entries_[slot];
  e.current = current;
  e.wait = Detail::WaitKind::Time;
  e.timeKind = kind;
  // A negative duration counts as 0. At time 2.0, a wait of 0.5 gives 2.5; a wait of -1 gives 2.0
  // and still resumes no earlier than the next frame.
  e.until = (time_ != nullptr ? time_->Now(kind) : 0) + (seconds > 0 ? seconds : 0);
  e.waitFrame = CurrentFrame();
}

// The context is the awaiter itself, which lives in the suspended coroutine's frame, so it stays
// valid until the routine resumes or is destroyed.
void RoutineScheduler::WaitPredicate(std::uint32_t slot, std::coroutine_handle<> current, bool (*test)(void*),
                                     void* context) {
  Entry& e = entries_[slot];
  e.current = current;
  e.wait = Detail::WaitKind::Predicate;
  e.test = test;
  e.testContext = context;
  e.waitFrame = CurrentFrame();
}

void RoutineScheduler::RunFrameStep(const FrameTime& time) {
  time_ = &time;
  // NOTE: only waits from an earlier frame are tested. A wait begun in this
  // frame (in Update, an input listener, the main-thread queue, a timer, or
  // by a routine resumed in this very step) is first tested next frame, so
  // "next frame" always means the frame after the one it was asked in.
  const std::uint64_t frame = time.frameCount;
  // Fixed before the loop: routines started during this step are appended behind it and first
  // looked at next frame. Indexing is used because such an append can reallocate the vector.
  std::size_t count = order_.size();
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t slot = order_[i];
    if (!entries_.IsLive(slot)) continue;
    Entry& e = entries_[slot];
    if (e.executing) continue;
    if (!Object::IsUsable(e.owner)) {
      Finish(slot);
      continue;
    }
    // A wait begun in frame 10 is skipped while frame is 10 and tested when it is 11. End-of-frame
    // waits fall to the default case below and are not resumed here.
    if (e.waitFrame >= frame) continue;
    bool ready = false;
    switch (e.wait) {
      case Detail::WaitKind::NextFrame: ready = true; break;
      // The tolerance keeps rounding in the summed time from delaying a wait by a whole frame.
      case Detail::WaitKind::Time: ready = time.Now(e.timeKind) + kTimeEpsilon >= e.until; break;
      case Detail::WaitKind::Predicate: {
        try {
          ready = e.test(e.testContext);
        } catch (...) {
          LogError("a routine's wait predicate threw; the routine stops");
          Finish(slot);
          continue;
        }
        break;
      }
      default: break;
    }
    if (ready) Resume(slot);
  }
  // Drop finished entries from the order, keeping it in start order; their
  // slots may be reused from now on.
  std::size_t out = 0;
  // Covers entries added during the step too. With order 4, 7, 9 and slot 7 ended, 9 moves into
  // the second place, 7 is freed and the size becomes 2.
  for (std::size_t i = 0; i < order_.size(); ++i) {
    std::uint32_t slot = order_[i];
    if (entries_.IsLive(slot)) {
      order_[out++] = slot;
    } else {
      entries_.Free(slot);
    }
  }
  order_.resize(out);
}

void RoutineScheduler::RunEndOfFrameStep() {
  endOfFrameRunning_.clear();
  // Swapping leaves an empty list for new requests, so a routine that waits for the end of frame
  // again here runs next frame instead of extending this loop.
  std::swap(endOfFrameRunning_, endOfFrame_);
  for (auto [slot, generation] : endOfFrameRunning_) {
    Entry* waiting = entries_.Find(slot, generation);
    if (waiting == nullptr || waiting->wait != Detail::WaitKind::EndOfFrame || waiting->executing) continue;
    if (!Object::IsUsable(waiting->owner)) {
      Finish(slot);
      continue;
    }
    Resume(slot);
  }
}

// Routines flagged to stop are left out, in line with IsRunning, though their frames still exist.
std::size_t RoutineScheduler::RunningCount() const {
  std::size_t n = 0;
  for (std::uint32_t slot = 0; slot < entries_.SlotCount(); ++slot)
    if (entries_.IsLive(slot) && !entries_[slot].stopRequested) ++n;
  return n;
}

}  // namespace Orvane::Engine
