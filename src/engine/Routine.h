#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "engine/FrameTime.h"
#include "engine/HandleTable.h"
#include "engine/Object.h"
#include "engine/Scoped.h"

namespace Orvane::Engine {

class RoutineScheduler;

// The return type of a routine: a C++20 coroutine that the engine resumes
// on later frames.
//
//   Routine Blink(Ref<Image> image) {
//     while (true) {
//       co_await Wait::Seconds(0.5);
//       if (!image) co_return;
//       image->SetEnabled(!image->Enabled());
//     }
//   }
//   StartRoutine(this, Blink(image));
//
// A routine is never a capturing lambda: its state goes in as parameters.
// It does nothing until started; the first step runs inside the start call.
// A routine may co_await another Routine, which runs to its end first.
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    std::uint32_t slot = 0;
    std::coroutine_handle<> parent;
    bool failed = false;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Awaiting a routine runs it as a nested step of the caller.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle caller) noexcept;
  void await_resume() noexcept {}

 private:
  friend class RoutineScheduler;
  explicit Routine(Handle h) : handle_(h) {}
  Handle Take() { return std::exchange(handle_, {}); }
  Handle handle_;
};

// A weak handle to a running routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  // Stops it; its frame is destroyed (at once, or when it next suspends if
  // it is running now). Also available as Cancel for Scoped.
  bool Stop();
  bool Cancel() { return Stop(); }
  bool IsRunning() const;
  bool IsActive() const { return IsRunning(); }

 private:
  friend class RoutineScheduler;
  RoutineHandle(ObjectId engine, std::uint32_t slot, std::uint32_t generation)
      : engine_(engine), slot_(slot), generation_(generation) {}
  ObjectId engine_;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

using ScopedRoutine = Scoped<RoutineHandle>;

// Starts a routine owned by a node or component: it stops when the owner is
// destroyed. Use Engine::Runner() as the owner for work that outlives views.
RoutineHandle StartRoutine(const Object* owner, Routine routine);
void StopRoutine(RoutineHandle& handle);
void StopAllRoutines(const Object* owner);

namespace Detail {
enum class WaitKind : std::uint8_t { None, NextFrame, EndOfFrame, Time, Predicate };
}

// What a routine can wait for. Every wait but EndOfFrame is tested in the
// routines step of the frames after the one in which it began, wherever it
// began (Update, Start, an input listener, a timer or tween callback, another
// routine or this one): a wait asked for in frame F is first tested in F + 1.
namespace Wait {

// Resumes in the routines step of the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes in the end-of-frame step of this frame (after LateUpdate), or of
// the next frame when asked for during that step or after it.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Scaled time; resumes in the first frame whose time reaches now + seconds
// (never in the same frame).
struct Seconds {
  explicit Seconds(double s, TimeKind k = TimeKind::Scaled) : seconds(s), kind(k) {}
  double seconds;
  TimeKind kind;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Unscaled time: runs on while the time scale is 0.
struct RealSeconds : Seconds {
  explicit RealSeconds(double s) : Seconds(s, TimeKind::Unscaled) {}
};

// Until the predicate holds; tested at once, then once per frame in the
// routines step, from the next frame on.
template <class Predicate>
struct Until {
  explicit Until(Predicate p) : predicate(std::move(p)) {}
  Predicate predicate;
  bool await_ready() { return predicate(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
  static bool Test(void* self) { return static_cast<Until*>(self)->predicate(); }
};

// While the predicate holds.
template <class Predicate>
auto While(Predicate p) {
  auto negated = [p = std::move(p)]() mutable { return !p(); };
  return Until<decltype(negated)>(std::move(negated));
}

}  // namespace Wait

// The engine's table of running routines.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(ObjectId engineAnchor) : engineAnchor_(engineAnchor) {}
  ~RoutineScheduler();

  RoutineHandle Start(ObjectId owner, Routine routine, const FrameTime& time);
  bool Stop(std::uint32_t slot, std::uint32_t generation);
  bool IsRunning(std::uint32_t slot, std::uint32_t generation) const;
  void StopAllOwnedBy(ObjectId owner);
  void StopAll();

  void RunFrameStep(const FrameTime& time);
  void RunEndOfFrameStep();
  std::size_t RunningCount() const;

  // Called by awaiters.
  void WaitNextFrame(std::uint32_t slot, std::coroutine_handle<> current);
  void WaitEndOfFrame(std::uint32_t slot, std::coroutine_handle<> current);
  void WaitTime(std::uint32_t slot, std::coroutine_handle<> current, double seconds, TimeKind kind);
  void WaitPredicate(std::uint32_t slot, std::coroutine_handle<> current, bool (*test)(void*), void* context);
  void SetCurrent(std::uint32_t slot, std::coroutine_handle<> current);
  void Fail(std::uint32_t slot);

 private:
  struct Entry {
    Routine::Handle root;
    std::coroutine_handle<> current;
    ObjectId owner;
    std::uint64_t waitFrame = 0;  // the frame in which the current wait began
    double until = 0;
    bool (*test)(void*) = nullptr;
    void* testContext = nullptr;
    Detail::WaitKind wait = Detail::WaitKind::None;
    TimeKind timeKind = TimeKind::Scaled;
    bool executing = false;
    bool stopRequested = false;
  };

  void Resume(std::uint32_t slot);
  void Finish(std::uint32_t slot);
  std::uint64_t CurrentFrame() const { return time_ != nullptr ? time_->frameCount : 0; }

  ObjectId engineAnchor_;
  const FrameTime* time_ = nullptr;
  // NOTE: a finished routine's slot is freed only when the routines step
  // drops it from the run order, so a routine started meanwhile never runs
  // twice in one step.
  HandleTable<Entry> entries_;
  std::vector<std::uint32_t> order_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> endOfFrame_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> endOfFrameRunning_;
};

template <class Predicate>
void Wait::Until<Predicate>::await_suspend(Routine::Handle h) {
  auto& p = h.promise();
  p.scheduler->WaitPredicate(p.slot, h, &Until::Test, this);
}

}  // namespace Orvane::Engine
