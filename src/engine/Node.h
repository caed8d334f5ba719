#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Orvane::Engine {

class Scene;

// A scene object with a rect transform. Parents own their children; sibling
// order is drawing order (later siblings draw on top). Coordinates grow to
// the right and upwards; a root's parent rectangle is the screen, with its
// origin at the bottom-left corner.
class Node final : public Object {
 public:
  ~Node() override;

  // --- identity -------------------------------------------------------------
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  // --- activity -------------------------------------------------------------
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // --- hierarchy ------------------------------------------------------------
  Node* Parent() const { return parent_; }
  Node* Root();
  Scene* GetScene() const;
  std::size_t ChildCount() const { return children_.size(); }
  Node* Child(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
  // Creates a new child at the end of the sibling list.
  Node* AddChild(std::string name);
  // Moves this node under `parent` (null: a root of the active scene). With
  // worldPositionStays the node keeps its place, scale and rotation on
  // screen; otherwise it keeps its local values.
  void SetParent(Node* parent, bool worldPositionStays = true);
  bool IsChildOf(const Node* ancestor) const;  // true for itself, too
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  // A child by name, or a path of names ("Panel/Title"); inactive ones too.
  Node* Find(std::string_view path) const;
  // The first descendant (depth first, in sibling order) with this name.
  Node* FindDeep(std::string_view name) const;
  // Marks a root to survive scene loads; a child is left alone (logged).
  void DontDestroyOnLoad();

  // --- components -----------------------------------------------------------
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  T* GetOrAddComponent() {
    if (T* c = GetComponent<T>()) return c;
    return AddComponent<T>();
  }
  std::size_t ComponentCount() const { return components_.size(); }
  Component* ComponentAt(std::size_t i) const { return components_[i].get(); }

  // --- destruction ----------------------------------------------------------
  // Deferred to the destruction step at the end of the frame. Everything the
  // node and its subtree own stops at once.
  void Destroy();
  // Now. Not from inside one of this subtree's own callbacks.
  void DestroyImmediate();

  // --- rect transform -------------------------------------------------------
  Vector2 AnchorMin() const { return anchorMin_; }
  Vector2 AnchorMax() const { return anchorMax_; }
  Vector2 Pivot() const { return pivot_; }
  Vector2 AnchoredPosition() const { return anchoredPosition_; }
  Vector2 SizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
  void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
  void SetAnchors(Vector2 mn, Vector2 mx) { anchorMin_ = mn; anchorMax_ = mx; }
  void SetPivot(Vector2 v) { pivot_ = v; }
  void SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }
  void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }
  Vector2 OffsetMin() const;
  Vector2 OffsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  // Anchors to the parent's corners with zero offsets.
  void StretchToParent();

  // The size of the rectangle (anchors and size delta applied).
  Vector2 Size() const;
  // Sets the size keeping the anchors (changes the size delta).
  void SetSize(Vector2 size);
  void SetWidth(float w) { SetSize({w, Size().y}); }
  void SetHeight(float h) { SetSize({Size().x, h}); }
  // The rectangle in the node's own space (the pivot is the origin).
  Rect LocalRect() const;

  // Position of the pivot relative to the parent's pivot.
  Vector3 LocalPosition() const;
  void SetLocalPosition(Vector3 p);
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) { localScale_ = s; }
  float LocalRotation() const { return localRotation_; }  // degrees about z
  void SetLocalRotation(float degrees) { localRotation_ = degrees; }

  // World (screen-space, design units) position of the pivot.
  Vector3 Position() const;
  void SetPosition(Vector3 p);
  Vector3 LossyScale() const;
  float Rotation() const;  // degrees about z in world space

  // Local space to world space.
  Matrix2D LocalMatrix() const;
  Matrix2D WorldMatrix() const;
  Vector2 WorldToLocal(Vector2 world) const { return WorldMatrix().Inverse().Apply(world); }
  Vector2 LocalToWorld(Vector2 local) const { return WorldMatrix().Apply(local); }
  // The parent's rectangle in the parent's own space (the screen for roots).
  Rect ParentRect() const;
  // The same, given the parent's rectangle (for walks that know it).
  Vector2 SizeIn(const Rect& parentRect) const;
  Matrix2D LocalMatrixIn(const Rect& parentRect) const;

 private:
  friend class Engine;
  friend class Scene;
  friend class SceneManager;
  friend class Component;

  Node(Engine* engine, std::string name);

  void AttachComponent(std::unique_ptr<Component> component);
  void UpdateActiveInHierarchy(bool parentActive);
  void MarkDestroying();
  void DetachFromParent(std::unique_ptr<Node>& out);
  void AttachTo(Node* parent, std::unique_ptr<Node> self);

  std::string name_;
  std::string tag_;
  Node* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on roots only
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool dying_ = false;  // DestroyImmediate has begun

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{};
  Vector2 sizeDelta_{100, 100};
  float localZ_ = 0;
  Vector3 localScale_{1, 1, 1};
  float localRotation_ = 0;
};

// ---------------------------------------------------------------------------

template <class T, class... Args>
T* Node::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
  auto component = std::unique_ptr<T>(new T(this, std::forward<Args>(args)...));
  T* raw = component.get();
  AttachComponent(std::move(component));
  return raw;
}

template <class T>
T* Node::GetComponent() const {
  for (auto& c : components_) {
    if (c->destroyed_) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
void Node::GetComponents(std::vector<T*>& out) const {
  for (auto& c : components_) {
    if (c->destroyed_) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (auto& child : children_) {
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
void Node::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  GetComponents(out);
  for (auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
}

template <class T>
T* Node::GetComponentInParent() const {
  for (const Node* n = this; n != nullptr; n = n->parent_) {
    if (T* t = n->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return node_->GetComponent<T>();
}

}  // namespace Orvane::Engine
