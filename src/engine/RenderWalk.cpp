/*
 * Flattens the node trees into a back-to-front list of things to draw and passes it to the render
 * backend. Each root enters a queue as a layer; the layer with the lowest order is walked depth
 * first, parents before children, carrying transform, opacity, raycast blocking and clip
 * downwards. A nested canvas with its own sorting goes back to the queue with the state it would
 * have inherited. Entries hold raw pointers, so the lists are valid only while the nodes and
 * components live.
 */
#include "engine/RenderWalk.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/controls/CanvasGroup.h"
#include "engine/controls/Graphic.h"
#include "engine/controls/Image.h"
#include "engine/controls/Text.h"

namespace Orvane::Engine {
namespace {

// What a node inherits from its ancestors. Passed by const reference and copied per node, so
// siblings cannot affect one another. A clip of -1 means unclipped; other values index the shared
// clips list.
struct State {
  Matrix2D parentWorld;
  Rect parentRect;
  float alpha = 1;
  bool blocks = true;
  int clip = -1;
};

struct Layer {
  Node* node;
  State state;
  int order;
  std::size_t sequence;
};

struct Walker {
  std::vector<DrawEntry>& out;
  std::vector<Rect>& clips;
  std::vector<Layer>& layers;
  int currentOrder = 0;

  // Skipping an inactive or dying node skips its whole subtree. layerRoot is true only for the
  // node a layer starts at; without it, a canvas that overrides sorting would queue itself again
  // forever.
  void Visit(Node* node, const State& in, bool layerRoot) {
    if (!node->ActiveInHierarchy() || node->IsDestroying()) return;
    const std::size_t count = node->ComponentCount();
    State s = in;
    bool masks = false;
    for (std::size_t i = 0; i < count; ++i) {
      Component* c = node->ComponentAt(i);
      Component::Role role = c->GetRole();
      if (role == Component::Role::None || !c->Enabled() || c->IsDestroying()) continue;
      if (role == Component::Role::Canvas && !layerRoot && static_cast<Canvas*>(c)->overrideSorting) {
        // Queues the untouched inherited state, not s: the node is visited again later, and a
        // CanvasGroup on it would otherwise be applied twice. Its subtree waits with it.
        layers.push_back({node, in, static_cast<Canvas*>(c)->sortingOrder, 0});
        return;
      }
      if (role == Component::Role::CanvasGroup) {
        auto* group = static_cast<CanvasGroup*>(c);
        // Opacities multiply: 0.5 inherited and 0.5 here give 0.25, or 0.5 when parent groups are
        // ignored.
        s.alpha = (group->ignoreParentGroups ? 1.0f : s.alpha) * group->alpha;
        s.blocks = (group->ignoreParentGroups ? true : s.blocks) && group->blocksRaycasts;
      } else if (role == Component::Role::RectMask) {
        masks = true;
      }
    }
    Vector2 size = node->SizeIn(in.parentRect);
    // The pivot is the local origin, so a 100 by 40 node with pivot (0.5, 0.5) gets {-50, -20,
    // 100, 40}.
    Rect local{-node->Pivot().x * size.x, -node->Pivot().y * size.y, size.x, size.y};
    Matrix2D world = in.parentWorld * node->LocalMatrixIn(in.parentRect);
    for (std::size_t i = 0; i < count; ++i) {
      Component* c = node->ComponentAt(i);
      Component::Role role = c->GetRole();
      if ((role != Component::Role::Image && role != Component::Role::Text) || !c->Enabled() || c->IsDestroying())
        continue;
      DrawEntry& e = out.emplace_back();
      e.graphic = static_cast<Graphic*>(c);
      e.node = node;
      e.world = world;
      e.localRect = local;
      e.groupAlpha = s.alpha;
      e.clipIndex = s.clip;
      e.sortingOrder = currentOrder;
      e.blocksRaycasts = s.blocks;
    }
    // Done after the node's own graphics are recorded, so a mask clips its descendants but not
    // itself. Nested masks intersect, and the list only grows during a walk, which keeps earlier
    // indices valid.
    if (masks) {
      Rect r = world.TransformRect(local);
      if (s.clip >= 0) r = Rect::Intersect(clips[static_cast<std::size_t>(s.clip)], r);
      clips.push_back(r);
      s.clip = static_cast<int>(clips.size()) - 1;
    }
    s.parentWorld = world;
    s.parentRect = local;
    for (auto& child : node->Children()) Visit(child.get(), s, false);
  }
};

}  // namespace

void WalkDrawOrder(Engine& engine, std::vector<DrawEntry>& out, std::vector<Rect>& clips) {
  // Scratch storage kept between frames: the walk allocates nothing once warm.
  static thread_local std::vector<Node*> roots;
  static thread_local std::vector<Layer> queue;
  static thread_local std::vector<Layer> found;
  out.clear();
  clips.clear();
  roots.clear();
  queue.clear();
  engine.GetRoots(roots);
  std::size_t sequence = 0;
  for (Node* root : roots) {
    int order = 0;
    if (auto* canvas = root->GetComponent<Canvas>(); canvas != nullptr && canvas->Enabled()) order = canvas->sortingOrder;
    State screen;
    screen.parentRect = {0, 0, engine.ScreenSize().x, engine.ScreenSize().y};
    queue.push_back({root, screen, order, sequence++});
  }
  // Canvases are drawn by sorting order, then in the order they were found;
  // a canvas with its own order found inside another waits for its turn.
  while (!queue.empty()) {
    // With roots of order 0 and 5, and a canvas of order 3 inside the first, the drawing order is
    // 0, 3, 5. Equal orders fall back to the sequence number, which makes the result repeatable.
    auto lowest = std::min_element(queue.begin(), queue.end(), [](const Layer& a, const Layer& b) {
      return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    // Copied before erase, which invalidates the iterator.
    Layer layer = *lowest;
    queue.erase(lowest);
    found.clear();
    Walker walker{out, clips, found, layer.order};
    walker.Visit(layer.node, layer.state, true);
    for (Layer& l : found) {
      // Replaces the placeholder 0 from Visit, placing nested canvases behind layers of equal
      // order queued earlier.
      l.sequence = sequence++;
      queue.push_back(l);
    }
  }
}

void Engine::BuildRenderList(RenderList& list) {
  static thread_local std::vector<DrawEntry> entries;
  list.Clear();
  list.screenSize = screenSize_;
  WalkDrawOrder(*this, entries, list.clips);
  for (const DrawEntry& e : entries) {
    RenderItem item;
    item.node = e.node;
    item.world = e.world;
    item.localRect = e.localRect;
    item.worldBounds = e.world.TransformRect(e.localRect);
    item.clipIndex = e.clipIndex;
    item.sortingOrder = e.sortingOrder;
    Color c = e.graphic->GetColor();
    // Scales a copy, so the graphic keeps its own colour: alpha 0.8 under a group alpha of 0.5 is
    // drawn at 0.4.
    c.a *= e.groupAlpha;
    item.color = c;
    if (e.graphic->GetRole() == Component::Role::Image) {
      item.kind = RenderItemKind::Image;
      item.image = static_cast<Image*>(e.graphic);
    } else {
      item.kind = RenderItemKind::Text;
      item.text = static_cast<Text*>(e.graphic);
    }
    list.items.push_back(item);
  }
}

void Engine::RenderStep() {
  // Layout comes first because the walk reads the rectangles it settles, and it runs even without
  // a backend.
  RebuildLayout();
  if (renderBackend_ == nullptr) return;
  BuildRenderList(renderList_);
  renderBackend_->Render(renderList_);
}

}  // namespace Orvane::Engine
