#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace Orvane::Engine {

class Node;
class Image;
class Text;

enum class RenderItemKind : std::uint8_t { Image, Text };

// One thing to draw, in drawing order. Coordinates are design units with the
// origin at the bottom-left of the screen and y growing upwards; a window
// backend maps them to its pixels (flip, scale, letterbox).
struct RenderItem {
  RenderItemKind kind = RenderItemKind::Image;
  const Node* node = nullptr;
  const Image* image = nullptr;  // kind Image
  const Text* text = nullptr;    // kind Text
  Matrix2D world;                // the node's local space to world
  Rect localRect;                // the node's rectangle in its local space
  Rect worldBounds;              // bounding box of localRect in world space
  Color color;                   // the component's colour, alpha times the groups' alpha
  int clipIndex = -1;            // index into RenderList::clips, -1 when not clipped
  int sortingOrder = 0;          // of the canvas it belongs to
};

// The frame's drawing list, rebuilt each frame into the same storage.
struct RenderList {
  Vector2 screenSize;
  std::vector<RenderItem> items;
  std::vector<Rect> clips;  // world-space clip rectangles (already intersected with outer clips)

  void Clear() {
    items.clear();
    clips.clear();
  }
};

// Draws a frame. Called once per frame, in the render step, after layout.
class IRenderBackend {
 public:
  virtual ~IRenderBackend() = default;
  virtual void Render(const RenderList& list) = 0;
};

// Draws nothing; remembers what it was given, for tests and benchmarks.
class HeadlessRenderBackend final : public IRenderBackend {
 public:
  void Render(const RenderList& list) override {
    ++frames_;
    last_ = &list;
  }
  std::uint64_t Frames() const { return frames_; }
  // The list of the last frame (owned by the engine, valid until the next frame).
  const RenderList* LastList() const { return last_; }

 private:
  std::uint64_t frames_ = 0;
  const RenderList* last_ = nullptr;
};

}  // namespace Orvane::Engine
