/*
 * Keeps a component's enabled flag in step with its OnEnable and OnDisable hooks, and leaves the
 * first Start and the deletion to the engine's queues.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/SafeCall.h"

namespace Orvane::Engine {

Component::Component(Node* node) : Object(&node->GetEngine()), node_(node) {}

bool Component::IsActiveAndEnabled() const { return enabled_ && !destroyed_ && node_->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before Awake or under an inactive node, only the flag changes.
  if (destroyed_ || !awoken_ || !node_->ActiveInHierarchy()) return;
  if (enabled && !enableCalled_) {
    enableCalled_ = true;
    // OnEnable may delete this component, so the start is queued only if it survived.
    Ref<Component> self(this);
    SafeCall("OnEnable", [this] { OnEnable(); });
    if (self) GetEngine().AddPendingStart(this);
  } else if (!enabled && enableCalled_) {
    enableCalled_ = false;
    SafeCall("OnDisable", [this] { OnDisable(); });
  }
}

void Component::Destroy() {
  if (destroying_ || destroyed_) return;
  destroying_ = true;
  GetEngine().QueueDestroy(this);
}

}  // namespace Orvane::Engine
