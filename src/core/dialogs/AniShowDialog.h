#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace Orvane::Engine {
class Button;
}

namespace Orvane::Service {

// The opening animation of a dialog, on the panel whose parent is the
// dialog's root: the panel grows from 0.75 of its scale with a short punch.
// `outArea` (usually the dimmed area around the panel) closes the dialog
// when clicked, once the animation is over: without a button answer, so the
// data's callback is not called (its destroy hook still runs).
class AniShowDialog final : public Engine::Component {
 public:
  explicit AniShowDialog(Engine::Node* node) : Component(node) {}

  bool onStart = true;
  Engine::Ref<Engine::Button> outArea;

  // Destroys the whole dialog (the panel's parent).
  void OnDestroyClick();

 protected:
  void Start() override;

 private:
  void BindOutArea();
  Engine::ScopedTween sequence_;
};

}  // namespace Orvane::Service
