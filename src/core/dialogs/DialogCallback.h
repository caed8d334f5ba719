#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace Orvane::Service {

// A button answer: true, false or no value (closed without an answer).
using DialogAnswer = std::optional<bool>;

// A callback with an identity, so two dialogs can be told apart by who
// they answer. Copies of one callback are the same callback; two callbacks
// bound to the same object and member function are the same callback too
// (like two delegates of one method), while two lambdas are two callbacks:
//
//   DialogCallback a = [](DialogAnswer) {};
//   DialogCallback b = a;                                // a == b
//   auto c = DialogCallback::Bind(this, &LobbyPresenter::OnConfirm);
//   auto d = DialogCallback::Bind(this, &LobbyPresenter::OnConfirm);  // c == d
template <class... Args>
class IdentifiedCallback {
 public:
  IdentifiedCallback() = default;
  IdentifiedCallback(std::nullptr_t) {}  // NOLINT
  template <class F>
    requires(std::is_invocable_v<F&, Args...> && !std::is_same_v<std::decay_t<F>, IdentifiedCallback>)
  IdentifiedCallback(F fn)  // NOLINT: any callable stands for a callback
      : impl_(std::make_shared<Impl>(std::function<void(Args...)>(std::move(fn)))) {
    if (!impl_->fn) impl_.reset();
  }

  template <class C>
  static IdentifiedCallback Bind(C* target, void (C::*method)(Args...)) {
    IdentifiedCallback callback;
    if (target != nullptr && method != nullptr) callback.impl_ = std::make_shared<Bound<C>>(target, method);
    return callback;
  }

  explicit operator bool() const { return impl_ != nullptr; }
  void operator()(Args... args) const {
    if (impl_) impl_->fn(std::forward<Args>(args)...);
  }
  bool operator==(const IdentifiedCallback& other) const {
    if (!impl_ || !other.impl_) return !impl_ && !other.impl_;
    return impl_ == other.impl_ || impl_->SameAs(*other.impl_);
  }

 private:
  struct Impl {
    explicit Impl(std::function<void(Args...)> f) : fn(std::move(f)) {}
    virtual ~Impl() = default;
    virtual bool SameAs(const Impl&) const { return false; }
    std::function<void(Args...)> fn;
  };
  template <class C>
  struct Bound final : Impl {
    Bound(C* t, void (C::*m)(Args...))
        : Impl([t, m](Args... args) { (t->*m)(std::forward<Args>(args)...); }), target(t), method(m) {}
    bool SameAs(const Impl& other) const override {
      const auto* o = dynamic_cast<const Bound*>(&other);
      return o != nullptr && o->target == target && o->method == method;
    }
    C* target;
    void (C::*method)(Args...);
  };

  std::shared_ptr<const Impl> impl_;
};

using DialogCallback = IdentifiedCallback<DialogAnswer>;

}  // namespace Orvane::Service
