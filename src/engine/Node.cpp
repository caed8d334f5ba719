/*
 * Keeps the node tree, runs component hooks as nodes become active, inactive or destroyed, and
 * computes each node's place from its anchors. A node in the tree is owned by one unique_ptr, held
 * in its parent's children_ or, for a root, in its scene's roots_; moving it means taking that
 * pointer out and putting it into another list. Hooks can change the tree while it is being
 * walked, so walks that call hooks go over Ref snapshots and look each object up again. Destroy
 * only marks and queues a node, while DestroyImmediate runs the last hooks and deletes it. Sizes
 * and positions are not cached but worked out up the parent chain on each call.
 */
#include "engine/Node.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/SafeCall.h"

namespace Orvane::Engine {

Node::Node(Engine* engine, std::string name) : Object(engine), name_(std::move(name)) {}

Node::~Node() {
  // Children go first so that every id is released bottom-up.
  children_.clear();
  components_.clear();
}

Node* Node::Root() {
  Node* n = this;
  while (n->parent_ != nullptr) n = n->parent_;
  return n;
}

// Only roots store a scene, so the walk goes to the top first. The result is null for a tree
// outside any scene.
Scene* Node::GetScene() const {
  const Node* n = this;
  while (n->parent_ != nullptr) n = n->parent_;
  return n->scene_;
}

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A root has no parent to ask: it follows its scene's loaded state, or counts as active when it
  // has no scene.
  bool parentActive = parent_ != nullptr ? parent_->activeInHierarchy_ : (scene_ == nullptr || scene_->IsLoaded());
  UpdateActiveInHierarchy(parentActive);
}

// Applies a change of the effective state to this node's components first and then to its
// children. It stops where the state stays the same, so a child that is switched off itself gets
// no hooks when its parent changes.
void Node::UpdateActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_ && !dying_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // A hook may delete this node; the check after the loop keeps the child walk from reading freed
  // members.
  Ref<Node> self(this);

  // Hooks may add or destroy components and children: walk snapshots.
  std::vector<Ref<Component>> components;
  components.reserve(components_.size());
  for (auto& c : components_) components.emplace_back(c.get());
  for (auto& ref : components) {
    Component* c = ref.Get();
    if (c == nullptr || c->destroyed_) continue;
    if (now) {
      // A hook switched the node off again, and that nested call has already disabled what was
      // enabled.
      if (!activeInHierarchy_) break;
      if (!c->awoken_) {
        // Set before the call, so that a nested activation from inside Awake does not run it a
        // second time.
        c->awoken_ = true;
        SafeCall("Awake", [c] { c->Awake(); });
      }
      // Looked up again because Awake may have destroyed the component. If the whole node went,
      // this is null too and the node's fields are not read.
      c = ref.Get();
      if (c != nullptr && c->enabled_ && !c->enableCalled_ && activeInHierarchy_) {
        c->enableCalled_ = true;
        SafeCall("OnEnable", [c] { c->OnEnable(); });
        if (ref.Get() != nullptr) GetEngine().AddPendingStart(c);
      }
    } else if (c->enableCalled_) {
      c->enableCalled_ = false;
      SafeCall("OnDisable", [c] { c->OnDisable(); });
    }
  }
  if (!self) return;
  std::vector<Ref<Node>> children;
  children.reserve(children_.size());
  for (auto& ch : children_) children.emplace_back(ch.get());
  for (auto& ref : children) {
    // Passes the current state, not `now`, because a hook may have changed it, and skips children
    // that were moved elsewhere meanwhile.
    if (Node* ch = ref.Get(); ch != nullptr && ch->parent_ == this) ch->UpdateActiveInHierarchy(activeInHierarchy_);
  }
}

Node* Node::AddChild(std::string name) { return GetEngine().CreateNode(std::move(name), this); }

// A node counts as a child of itself, which is how SetParent also refuses a node as its own
// parent. A null ancestor gives false.
bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* n = this; n != nullptr; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

// Hands the owning pointer to the caller, who must store it again or the node dies with it. If the
// node is in no list, `out` stays as it was and the links are untouched.
void Node::DetachFromParent(std::unique_ptr<Node>& out) {
  std::vector<std::unique_ptr<Node>>* list = nullptr;
  if (parent_ != nullptr) {
    list = &parent_->children_;
  } else if (scene_ != nullptr) {
    list = &scene_->roots_;
  }
  if (list == nullptr) return;
  auto it = std::find_if(list->begin(), list->end(), [this](auto& p) { return p.get() == this; });
  if (it == list->end()) return;
  out = std::move(*it);
  list->erase(it);
  parent_ = nullptr;
  scene_ = nullptr;
}

void Node::AttachTo(Node* parent, std::unique_ptr<Node> self) {
  parent_ = parent;
  // Only roots keep a scene pointer; GetScene finds it through the parents.
  scene_ = nullptr;
  parent->children_.push_back(std::move(self));
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  if (parent == parent_ && parent != nullptr) return;
  if (parent == nullptr && parent_ == nullptr) return;
  if (this == &GetEngine().Runner()) {
    LogError("the application runner cannot be re-parented");
    return;
  }
  if (parent != nullptr && parent->IsChildOf(this)) {
    LogError("SetParent: '{}' cannot become a child of its own descendant '{}'", name_, parent->name_);
    return;
  }
  // Everything is read before detaching, since world values and the scene depend on the links that
  // are about to be cleared.
  Vector3 worldPos = Position();
  Vector3 localPos = LocalPosition();
  Vector3 worldScale = LossyScale();
  float worldRot = Rotation();
  Scene* scene = GetScene();

  std::unique_ptr<Node> self;
  DetachFromParent(self);
  if (!self) return;
  if (parent != nullptr) {
    AttachTo(parent, std::move(self));
  } else {
    // A node that becomes a root stays in the scene it was in; the active scene is used only if it
    // had none.
    if (scene == nullptr) scene = &GetEngine().ActiveScene();
    scene_ = scene;
    scene->roots_.push_back(std::move(self));
  }
  if (worldPositionStays) {
    Vector3 ps = parent_ != nullptr ? parent_->LossyScale() : Vector3{1, 1, 1};
    // World scale 2 under a parent of scale 4 gives local scale 0.5. On an axis where the parent's
    // scale is 0, the world value is taken as it is instead of dividing.
    localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                   ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
    localRotation_ = worldRot - (parent_ != nullptr ? parent_->Rotation() : 0.0f);
    SetPosition(worldPos);
  } else {
    // Keeps the offset from the parent's origin. The anchored position is worked out anew, because
    // the anchors now refer to another parent's rectangle.
    SetLocalPosition(localPos);
  }
  // Done last, so hooks that run here find the links and the transform already in place.
  bool parentActive = parent_ != nullptr ? parent_->activeInHierarchy_ : (scene_ == nullptr || scene_->IsLoaded());
  UpdateActiveInHierarchy(parentActive);
}

// Returns 0 both for the first sibling and for a node that is in no list.
int Node::GetSiblingIndex() const {
  const std::vector<std::unique_ptr<Node>>* list =
      parent_ != nullptr ? &parent_->children_ : (scene_ != nullptr ? &scene_->roots_ : nullptr);
  if (list == nullptr) return 0;
  for (std::size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Node::SetSiblingIndex(int index) {
  std::vector<std::unique_ptr<Node>>* list =
      parent_ != nullptr ? &parent_->children_ : (scene_ != nullptr ? &scene_->roots_ : nullptr);
  if (list == nullptr || list->empty()) return;
  int from = GetSiblingIndex();
  // `to` is the final index, counted after the removal: moving A to 2 in A, B, C, D gives B, C, A,
  // D. An index out of range goes to the nearest end.
  int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
  if (from == to) return;
  auto self = std::move((*list)[static_cast<std::size_t>(from)]);
  list->erase(list->begin() + from);
  list->insert(list->begin() + to, std::move(self));
}

// Follows a path such as "a/b" one level per part, taking the first child of that name that is not
// dying. It does not go back to try a second child of the same name. Empty parts are skipped, so
// "a//b" equals "a/b", and a path without any names gives null.
Node* Node::Find(std::string_view path) const {
  const Node* n = this;
  while (!path.empty() && n != nullptr) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Node* next = nullptr;
    for (auto& ch : n->children_) {
      if (ch->name_ == part && !ch->dying_) {
        next = ch.get();
        break;
      }
    }
    n = next;
  }
  return const_cast<Node*>(n == this ? nullptr : n);
}

// Searches depth first: a match deep inside the first child is returned before a direct child
// further along.
Node* Node::FindDeep(std::string_view name) const {
  for (auto& ch : children_) {
    if (ch->dying_) continue;
    if (ch->name_ == name) return ch.get();
    if (Node* found = ch->FindDeep(name)) return found;
  }
  return nullptr;
}

void Node::DontDestroyOnLoad() {
  if (parent_ != nullptr) {
    LogWarning("DontDestroyOnLoad only works on root nodes ('{}' has a parent)", name_);
    return;
  }
  Engine& e = GetEngine();
  if (scene_ == nullptr || scene_ == e.persistentScene_.get()) return;
  std::unique_ptr<Node> self;
  DetachFromParent(self);
  scene_ = e.persistentScene_.get();
  scene_->roots_.push_back(std::move(self));
  // Nodes in the persistent scene count as having an active parent, so a root that was inactive
  // only because of its old scene wakes up here.
  UpdateActiveInHierarchy(true);
}

void Node::AttachComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  components_.push_back(std::move(component));
  GetEngine().RegisterComponent(c);
  // A component added to a node already marked for destruction shares the mark, since
  // MarkDestroying has passed by.
  if (destroying_) c->destroying_ = true;
  // On an inactive node Awake waits until UpdateActiveInHierarchy turns the node on.
  if (!activeInHierarchy_) return;
  Ref<Component> ref(c);
  c->awoken_ = true;
  SafeCall("Awake", [c] { c->Awake(); });
  c = ref.Get();
  if (c != nullptr && c->enabled_ && !c->enableCalled_ && activeInHierarchy_) {
    c->enableCalled_ = true;
    SafeCall("OnEnable", [c] { c->OnEnable(); });
    if (ref.Get() != nullptr) GetEngine().AddPendingStart(c);
  }
}

// Only sets flags through the subtree; no hook runs and nothing is freed.
void Node::MarkDestroying() {
  destroying_ = true;
  for (auto& c : components_) c->destroying_ = true;
  for (auto& ch : children_) ch->MarkDestroying();
}

void Node::Destroy() {
  // A node under a marked ancestor is marked as well, so it is not queued separately and goes with
  // that ancestor.
  if (dying_ || destroying_) return;
  if (this == &GetEngine().Runner()) {
    LogError("the application runner cannot be destroyed");
    return;
  }
  MarkDestroying();
  GetEngine().QueueDestroy(this);
}

namespace {

// Only gathers components, a node's own before those of its children; this is the order in which
// the destroy hooks run.
void DisableSubtree(Node* node, std::vector<Component*>& all) {
  for (std::size_t i = 0; i < node->ComponentCount(); ++i) all.push_back(node->ComponentAt(i));
  for (auto& ch : node->Children()) DisableSubtree(ch.get(), all);
}

}  // namespace

void Node::DestroyImmediate() {
  if (dying_) return;  // already on its way out (a hook destroyed it again)
  Engine& engine = GetEngine();
  // The runner can be destroyed only while the engine is shutting down.
  if (this == &engine.Runner() && !engine.shuttingDown_) {
    LogError("the application runner cannot be destroyed");
    return;
  }
  MarkDestroying();
  // Set before any hook runs, so a nested call returns at the top and the node cannot become
  // active again.
  dying_ = true;

  std::vector<Component*> all;
  DisableSubtree(this, all);
  // Refs, because a hook may delete components further down the list.
  std::vector<Ref<Component>> refs(all.begin(), all.end());

  // OnDisable for everything that is enabled, then OnDestroy.
  for (auto& ref : refs) {
    Component* c = ref.Get();
    if (c == nullptr || c->destroyed_ || !c->enableCalled_) continue;
    c->enableCalled_ = false;
    SafeCall("OnDisable", [c] { c->OnDisable(); });
  }
  for (auto& ref : refs) {
    Component* c = ref.Get();
    if (c == nullptr || c->destroyed_) continue;
    c->destroyed_ = true;
    // A component that never woke gets no OnDestroy, but it is still marked as destroyed.
    if (c->awoken_) SafeCall("OnDestroy", [c] { c->OnDestroy(); });
  }
  // Everything in the subtree stops now: routines eagerly, the rest through
  // their owner checks.
  std::vector<Node*> stack{this};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    n->activeInHierarchy_ = false;
    n->dying_ = true;
    engine.Routines().StopAllOwnedBy(n->Id());
    for (auto& c : n->components_) {
      engine.UnregisterComponent(c.get());
      engine.Routines().StopAllOwnedBy(c->Id());
    }
    for (auto& ch : n->children_) stack.push_back(ch.get());
  }
  // Returns before detaching, so the runner stays owned where it is.
  if (this == &engine.Runner()) return;  // the engine deletes its runner itself
  std::unique_ptr<Node> self;
  DetachFromParent(self);
  // `self` (and the whole subtree) is deleted here.
}

// --- rect transform ---------------------------------------------------------

Rect Node::ParentRect() const {
  if (parent_ != nullptr) return parent_->LocalRect();
  Vector2 s = GetEngine().ScreenSize();
  return {0, 0, s.x, s.y};
}

Vector2 Node::Size() const {
  Vector2 ps = ParentRect().Size();
  // The anchors take a share of the parent and sizeDelta_ is added: anchors 0.25 to 0.75 in a
  // parent 400 wide with a delta of 20 give 220.
  return Vector2::Scale(anchorMax_ - anchorMin_, ps) + sizeDelta_;
}

void Node::SetSize(Vector2 size) {
  Vector2 ps = ParentRect().Size();
  // Solves Size for the delta and leaves the anchors alone, so the node still stretches when its
  // parent changes size.
  sizeDelta_ = size - Vector2::Scale(anchorMax_ - anchorMin_, ps);
}

Rect Node::LocalRect() const {
  Vector2 s = Size();
  // The pivot is the origin: size 100 by 40 with pivot (0.5, 0.5) starts at (-50, -20).
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// The offset of the minimum corner from the minimum anchor, before the node's own rotation and
// scale; OffsetMax is the same for the maximum corner.
Vector2 Node::OffsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
Vector2 Node::OffsetMax() const {
  return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2{1, 1} - pivot_);
}

void Node::SetOffsetMin(Vector2 v) {
  // Moves one corner and keeps the opposite one. With delta 100, pivot 0.5 and position 50 the
  // offsets are 0 and 100; setting the minimum to 20 gives delta 80 and position 60, so the
  // maximum is still 100.
  Vector2 offset = v - OffsetMin();
  sizeDelta_ -= offset;
  anchoredPosition_ += Vector2::Scale(offset, Vector2{1, 1} - pivot_);
}

void Node::SetOffsetMax(Vector2 v) {
  Vector2 offset = v - OffsetMax();
  sizeDelta_ += offset;
  // The position moves by the pivot's share of the growth, which keeps the minimum corner where it
  // was.
  anchoredPosition_ += Vector2::Scale(offset, pivot_);
}

void Node::StretchToParent() {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  sizeDelta_ = {0, 0};
  anchoredPosition_ = {0, 0};
}

namespace {
// The point anchoredPosition_ is measured from: the pivot's place within the anchor box, in the
// parent's space.
Vector2 AnchorReference(const Rect& parentRect, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot) {
  Vector2 a{anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x, anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y};
  return parentRect.Min() + Vector2::Scale(a, parentRect.Size());
}
}  // namespace

Vector3 Node::LocalPosition() const {
  // For a child the result is relative to the parent's pivot, for a root to the screen's
  // bottom-left corner.
  Vector2 ref = AnchorReference(ParentRect(), anchorMin_, anchorMax_, pivot_);
  Vector2 p = ref + anchoredPosition_;
  return {p.x, p.y, localZ_};
}

void Node::SetLocalPosition(Vector3 p) {
  Vector2 ref = AnchorReference(ParentRect(), anchorMin_, anchorMax_, pivot_);
  anchoredPosition_ = p.XY() - ref;
  localZ_ = p.z;
}

// Takes a parent rectangle the caller already has instead of walking up for it; with ParentRect()
// the result equals Size(). LocalMatrixIn relates to LocalMatrix in the same way.
Vector2 Node::SizeIn(const Rect& parentRect) const {
  return Vector2::Scale(anchorMax_ - anchorMin_, parentRect.Size()) + sizeDelta_;
}

Matrix2D Node::LocalMatrixIn(const Rect& parentRect) const {
  Vector2 p = AnchorReference(parentRect, anchorMin_, anchorMax_, pivot_) + anchoredPosition_;
  return Matrix2D::TRS(p, localRotation_, localScale_.XY());
}

Matrix2D Node::LocalMatrix() const {
  Vector3 p = LocalPosition();
  return Matrix2D::TRS(p.XY(), localRotation_, localScale_.XY());
}

Matrix2D Node::WorldMatrix() const {
  Matrix2D m = LocalMatrix();
  // Each parent goes on the left, so the node's own transform is applied first and the root's
  // last.
  for (const Node* n = parent_; n != nullptr; n = n->parent_) m = n->LocalMatrix() * m;
  return m;
}

Vector3 Node::Position() const {
  Matrix2D m = WorldMatrix();
  float z = 0;
  // Depth is a plain sum up the chain; rotation and scale do not affect it.
  for (const Node* n = this; n != nullptr; n = n->parent_) z += n->localZ_;
  return {m.tx, m.ty, z};
}

void Node::SetPosition(Vector3 p) {
  Vector2 local = p.XY();
  float parentZ = 0;
  if (parent_ != nullptr) {
    // Brings the world point into the parent's space. Under a parent scaled to 0 the inverse is
    // all zeros, so the local point becomes (0, 0).
    local = parent_->WorldMatrix().Inverse().Apply(p.XY());
    parentZ = parent_->Position().z;
  }
  SetLocalPosition({local.x, local.y, p.z - parentZ});
}

// Multiplies the scales axis by axis and leaves rotation out, so it is not exact for scaled nodes
// under rotated ones.
Vector3 Node::LossyScale() const {
  Vector3 s = localScale_;
  for (const Node* n = parent_; n != nullptr; n = n->parent_)
    s = {s.x * n->localScale_.x, s.y * n->localScale_.y, s.z * n->localScale_.z};
  return s;
}

float Node::Rotation() const {
  float r = 0;
  // Angles are added without wrapping: 350 under 20 gives 370.
  for (const Node* n = this; n != nullptr; n = n->parent_) r += n->localRotation_;
  return r;
}

}  // namespace Orvane::Engine
