#pragma once

#include "engine/Component.h"

namespace Orvane::Engine {

// Alpha and input for a whole subtree. Groups multiply down the tree until
// one that ignores its parents.
class CanvasGroup : public Component {
 public:
  explicit CanvasGroup(Node* node) : Component(node, Role::CanvasGroup) {}
  float alpha = 1;
  // Controls (buttons, fields ...) in the subtree take input.
  bool interactable = true;
  // Graphics in the subtree take pointer hits.
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  float Alpha() const { return alpha; }
  void SetAlpha(float a) { alpha = a; }
};

// A drawing layer: canvases are drawn in increasing sorting order (then in
// tree order). A nested canvas only has an order of its own with
// overrideSorting.
class Canvas : public Component {
 public:
  explicit Canvas(Node* node) : Component(node, Role::Canvas) {}
  int sortingOrder = 0;
  bool overrideSorting = false;
};

// Clips the drawing and the pointer hits of its subtree to its rectangle
// (the viewport of a scroll area).
class RectMask : public Component {
 public:
  explicit RectMask(Node* node) : Component(node, Role::RectMask) {}
};

}  // namespace Orvane::Engine
