#pragma once

#include <cstdint>

#include "engine/Object.h"

namespace Orvane::Engine {

class Node;

// Behaviour attached to a node. The engine calls the hooks in this order:
//   Awake        once, when added to a node that is active in the hierarchy
//                (otherwise when the node first becomes active)
//   OnEnable     after Awake and each time it becomes enabled and active
//   Start        once, before its first Update (at the next update step)
//   FixedUpdate  on each 50 Hz tick
//   Update / LateUpdate  each frame while enabled and active
//   OnDisable    each time it stops being enabled and active, and before OnDestroy
//   OnDestroy    once, when destroyed (only if Awake ran)
class Component : public Object {
 public:
  Node& GetNode() const { return *node_; }
  Node* node() const { return node_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and its node is active in the hierarchy.
  bool IsActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Deferred destruction of this component (end of frame).
  void Destroy();

  // What the drawing walk needs to know without a dynamic_cast.
  enum class Role : std::uint8_t { None, Image, Text, CanvasGroup, Canvas, RectMask };
  Role GetRole() const { return role_; }

 protected:
  explicit Component(Node* node);
  explicit Component(Node* node, Role role) : Component(node) { role_ = role; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // NOTE: the base versions take the component off the engine's per-frame
  // lists the first time they run, so only overriders cost anything per
  // frame. An override therefore never calls Component::Update() itself.
  virtual void FixedUpdate() { hooks_ &= static_cast<std::uint8_t>(~kFixedUpdate); }
  virtual void Update() { hooks_ &= static_cast<std::uint8_t>(~kUpdate); }
  virtual void LateUpdate() { hooks_ &= static_cast<std::uint8_t>(~kLateUpdate); }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class Node;
  friend class Engine;

  enum Hook : std::uint8_t { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4 };

  Node* node_;
  std::int32_t listIndex_[3] = {-1, -1, -1};
  std::uint8_t hooks_ = kUpdate | kLateUpdate | kFixedUpdate;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool destroyed_ = false;
  Role role_ = Role::None;
};

}  // namespace Orvane::Engine
