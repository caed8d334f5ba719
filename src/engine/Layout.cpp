/*
 * Sizes and places nodes through the layout components that are enabled at the moment. Groups and
 * fitters join the engine's list in OnEnable and leave it in OnDisable, and RebuildLayout works
 * from that list. Its first pass stores each group's preferred size in preferred_, which
 * PreferredSizeOf hands to the group or fitter further up. Its second pass divides the real space
 * among the children, so SetChildren relies on CalculatePreferred having run on the nested groups
 * in the same rebuild.
 */
#include <algorithm>

#include "engine/Engine.h"
#include "engine/controls/Image.h"
#include "engine/controls/Layout.h"

namespace Orvane::Engine {

void Engine::RegisterLayout(Component* layout) {
  Ref<Component> ref(layout);
  // Registering twice keeps one entry, so a component is not laid out twice in one rebuild.
  if (std::find(layouts_.begin(), layouts_.end(), ref) == layouts_.end()) layouts_.push_back(ref);
}

void Engine::UnregisterLayout(Component* layout) { std::erase(layouts_, Ref<Component>(layout)); }

namespace {
int Depth(const Node& n) {
  int d = 0;
  for (const Node* p = n.Parent(); p != nullptr; p = p->Parent()) ++d;
  return d;
}
}  // namespace

void Engine::RebuildLayout() {
  if (layouts_.empty()) return;
  layoutOrder_.clear();
  for (auto& ref : layouts_) {
    Component* c = ref.Get();
    // A root has depth 0. Dead, inactive and disabled entries sit out this rebuild but stay in
    // layouts_.
    if (c != nullptr && c->IsActiveAndEnabled()) layoutOrder_.emplace_back(Depth(c->GetNode()), c);
  }
  // Sizes bottom-up (a group needs its children's sizes), then positions
  // top-down (a parent sizes its children before they place theirs).
  std::stable_sort(layoutOrder_.begin(), layoutOrder_.end(), [](auto& a, auto& b) { return a.first > b.first; });
  // The sort is stable, so entries of equal depth keep their registration order: on one node, a
  // group registered before its fitter is measured before the fitter reads its size.
  for (auto& [depth, c] : layoutOrder_) {
    if (auto* g = dynamic_cast<LayoutGroup*>(c)) g->CalculatePreferred();
    for (std::size_t i = 0; i < c->GetNode().ComponentCount(); ++i) {
      // Runs the fitter only when it is this very entry; another fitter on the node has an entry
      // of its own.
      if (auto* fitter = dynamic_cast<ContentSizeFitter*>(c->GetNode().ComponentAt(i)); fitter == c) fitter->Fit();
    }
  }
  for (auto it = layoutOrder_.rbegin(); it != layoutOrder_.rend(); ++it) {
    if (auto* g = dynamic_cast<LayoutGroup*>(it->second)) g->SetChildren();
  }
}

// The first source that applies wins: an enabled group, an enabled text, an image with a sprite,
// and otherwise the node's current size. A group gives the value stored by its last
// CalculatePreferred; nothing is measured again here.
Vector2 PreferredSizeOf(const Node& node) {
  Vector2 size = node.Size();
  if (auto* group = node.GetComponent<LayoutGroup>(); group != nullptr && group->Enabled()) {
    size = group->PreferredSize();
  } else if (auto* text = node.GetComponent<Text>(); text != nullptr && text->Enabled()) {
    size = {text->PreferredWidth(), text->PreferredHeight()};
  } else if (auto* image = node.GetComponent<Image>(); image != nullptr && image->GetSprite() != nullptr) {
    size = image->GetSprite()->size;
  }
  // An enabled LayoutElement overrides each axis by itself, and a negative field means "not set".
  // The minimum is applied last, so preferredWidth 80 with minWidth 100 gives 100.
  if (auto* e = node.GetComponent<LayoutElement>(); e != nullptr && e->Enabled()) {
    if (e->preferredWidth >= 0) size.x = e->preferredWidth;
    if (e->preferredHeight >= 0) size.y = e->preferredHeight;
    if (e->minWidth >= 0) size.x = std::max(size.x, e->minWidth);
    if (e->minHeight >= 0) size.y = std::max(size.y, e->minHeight);
  }
  return size;
}

namespace {

bool InLayout(const Node& child) {
  if (!child.ActiveInHierarchy() || child.IsDestroying()) return false;
  auto* e = child.GetComponent<LayoutElement>();
  // A disabled LayoutElement counts as absent, so its ignoreLayout has no effect.
  return e == nullptr || !e->Enabled() || !e->ignoreLayout;
}

float Flexible(const Node& child, bool vertical) {
  auto* e = child.GetComponent<LayoutElement>();
  if (e == nullptr || !e->Enabled()) return 0;
  float f = vertical ? e->flexibleHeight : e->flexibleWidth;
  return f > 0 ? f : 0;
}

// 0, 0.5 or 1 along x and y for an alignment (y: 0 top).
Vector2 AlignmentFactor(TextAnchor a) {
  // The anchors are numbered in rows of three: value 5 gives 5 % 3 = 2 and 5 / 3 = 1, so x is 1
  // (right) and y is 0.5 (middle).
  int i = static_cast<int>(a);
  return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

}  // namespace

void LayoutGroup::OnEnable() { GetEngine().RegisterLayout(this); }
void LayoutGroup::OnDisable() { GetEngine().UnregisterLayout(this); }
void ContentSizeFitter::OnEnable() { GetEngine().RegisterLayout(this); }
void ContentSizeFitter::OnDisable() { GetEngine().UnregisterLayout(this); }

// "Along" is the axis the children are stacked on, "across" the other one. Lengths add up along
// and the largest child counts across: heights 20 and 30 with spacing 5 and 10 of vertical padding
// give 65. With no children, only the padding is left.
void LayoutGroup::CalculatePreferred() {
  float along = 0, across = 0;
  int n = 0;
  for (auto& child : GetNode().Children()) {
    if (!InLayout(*child)) continue;
    Vector2 p = PreferredSizeOf(*child);
    float a = vertical_ ? p.y : p.x;
    float c = vertical_ ? p.x : p.y;
    along += a;
    across = std::max(across, c);
    ++n;
  }
  if (n > 1) along += spacing * static_cast<float>(n - 1);
  float padAlong = vertical_ ? padding.top + padding.bottom : padding.left + padding.right;
  float padAcross = vertical_ ? padding.left + padding.right : padding.top + padding.bottom;
  preferred_ = vertical_ ? Vector2{across + padAcross, along + padAlong} : Vector2{along + padAlong, across + padAcross};
}

void LayoutGroup::SetChildren() {
  Node& self = GetNode();
  Vector2 size = self.Size();
  float innerW = size.x - padding.left - padding.right;
  float innerH = size.y - padding.top - padding.bottom;
  std::vector<Node*> kids;
  for (auto& child : self.Children())
    if (InLayout(*child)) kids.push_back(child.get());
  if (reverseArrangement) std::reverse(kids.begin(), kids.end());
  // Must come before the spacing sum below, where size() - 1 would wrap around for an empty list.
  if (kids.empty()) return;

  bool controlAlong = vertical_ ? childControlHeight : childControlWidth;
  bool controlAcross = vertical_ ? childControlWidth : childControlHeight;
  bool expandAlong = vertical_ ? childForceExpandHeight : childForceExpandWidth;
  bool expandAcross = vertical_ ? childForceExpandWidth : childForceExpandHeight;
  float available = vertical_ ? innerH : innerW;
  float availableAcross = vertical_ ? innerW : innerH;

  std::vector<float> sizes(kids.size());
  float total = spacing * static_cast<float>(kids.size() - 1);
  float flexTotal = 0;
  for (std::size_t i = 0; i < kids.size(); ++i) {
    // A child whose length is not controlled keeps its current size and still takes up space in
    // the total.
    Vector2 p = controlAlong ? PreferredSizeOf(*kids[i]) : kids[i]->Size();
    sizes[i] = vertical_ ? p.y : p.x;
    total += sizes[i];
    float f = Flexible(*kids[i], vertical_);
    if (f == 0 && expandAlong) f = 1;
    flexTotal += f;
  }
  // Spare space is shared by flexible weight. With 100 available, sizes 20 and 30 and spacing 10,
  // 40 is spare; weights 1 and 3 turn the sizes into 30 and 60. Children are not shrunk when the
  // total is too large.
  if (controlAlong && flexTotal > 0 && total < available) {
    float extra = available - total;
    for (std::size_t i = 0; i < kids.size(); ++i) {
      float f = Flexible(*kids[i], vertical_);
      if (f == 0 && expandAlong) f = 1;
      sizes[i] += extra * f / flexTotal;
    }
    total = available;
  }
  Vector2 align = AlignmentFactor(childAlignment);
  // Alignment moves the children only if space is left over. When they overflow, the first one
  // starts at the padding edge.
  float start = std::max(0.0f, available - total) * (vertical_ ? align.y : align.x);
  float cursor = start;
  for (std::size_t i = 0; i < kids.size(); ++i) {
    Node* child = kids[i];
    Vector2 pref = PreferredSizeOf(*child);
    float across = controlAcross ? (expandAcross ? availableAcross : std::min(vertical_ ? pref.x : pref.y, availableAcross))
                                 : (vertical_ ? child->Size().x : child->Size().y);
    // Negative when an uncontrolled child is larger than the space, so a centred child sticks out
    // equally on both sides.
    float acrossOffset = (availableAcross - across) * (vertical_ ? align.x : align.y);
    float w = vertical_ ? across : sizes[i];
    float h = vertical_ ? sizes[i] : across;
    float x = vertical_ ? padding.left + acrossOffset : padding.left + cursor;
    float y = vertical_ ? padding.top + cursor : padding.top + acrossOffset;  // from the top
    // Children are placed from the parent's top-left corner.
    child->SetAnchors({0, 1}, {0, 1});
    // Both anchors are on one point, so the size delta is the full size.
    child->SetSizeDelta({w, h});
    Vector2 pivot = child->Pivot();
    // The anchored position is that of the pivot, with y pointing up. For y = 10, h = 20 and
    // pivot.y = 0.5 it is -(10 + 10) = -20.
    child->SetAnchoredPosition({x + w * pivot.x, -(y + h * (1 - pivot.y))});
    cursor += sizes[i] + spacing;
  }
}

void ContentSizeFitter::Fit() {
  Node& n = GetNode();
  Vector2 pref = PreferredSizeOf(n);
  Vector2 size = n.Size();
  // An unconstrained axis keeps its size; any other mode takes the preferred size.
  if (horizontalFit != FitMode::Unconstrained) size.x = pref.x;
  if (verticalFit != FitMode::Unconstrained) size.y = pref.y;
  n.SetSize(size);
}

}  // namespace Orvane::Engine
