#pragma once

#include <utility>

namespace Orvane::Engine {

// A move-only owner of a registration (timer, routine, tween, listener).
// Its destruction, reassignment or Reset() cancels the registration, so a
// member of a view guarantees that no callback outlives the view.
//
//   ScopedTimer pending_;
//   pending_ = Schedule::After(this, 0.2, [this] { ShowDialog(); });
//
// H is any weak handle with Cancel() and IsActive().
template <class H>
class Scoped {
 public:
  Scoped() = default;
  Scoped(H handle) : handle_(std::move(handle)) {}  // NOLINT: taking over a handle is the point
  Scoped(const Scoped&) = delete;
  Scoped& operator=(const Scoped&) = delete;
  Scoped(Scoped&& other) noexcept : handle_(std::exchange(other.handle_, H{})) {}
  Scoped& operator=(Scoped&& other) noexcept {
    if (this != &other) {
      handle_.Cancel();
      handle_ = std::exchange(other.handle_, H{});
    }
    return *this;
  }
  Scoped& operator=(H handle) {
    handle_.Cancel();
    handle_ = std::move(handle);
    return *this;
  }
  ~Scoped() { handle_.Cancel(); }

  void Reset() {
    handle_.Cancel();
    handle_ = H{};
  }
  // Gives up ownership without cancelling; the registration's owner object
  // still bounds its life.
  H Release() { return std::exchange(handle_, H{}); }
  bool IsActive() const { return handle_.IsActive(); }
  const H& Get() const { return handle_; }
  H* operator->() { return &handle_; }

 private:
  H handle_{};
};

}  // namespace Orvane::Engine
