#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace Orvane::Engine {

class Engine;
class Node;
class Graphic;

// One graphic in drawing order, with the state its ancestors give it.
struct DrawEntry {
  Graphic* graphic = nullptr;
  Node* node = nullptr;
  Matrix2D world;
  Rect localRect;
  float groupAlpha = 1;
  int clipIndex = -1;
  int sortingOrder = 0;
  bool blocksRaycasts = true;
};

// Walks the active tree in drawing order: canvases by sorting order (then
// tree order), each subtree in sibling order. Shared by the render list and
// the pointer's hit test so that what is hit is what is seen on top.
void WalkDrawOrder(Engine& engine, std::vector<DrawEntry>& out, std::vector<Rect>& clips);

}  // namespace Orvane::Engine
