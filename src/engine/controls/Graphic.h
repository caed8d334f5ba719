#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Orvane::Engine {

// Something drawn: a colour and whether it takes pointer hits.
class Graphic : public Component {
 public:
  Color GetColor() const { return color_; }
  void SetColor(Color color) {
    color_ = color;
    ++version_;
  }
  float Alpha() const { return color_.a; }
  void SetAlpha(float alpha) {
    color_.a = alpha;
    ++version_;
  }
  // Hit by the pointer (the pointer events go to it and its parents).
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }
  // Changes whenever something that affects drawing changes, so a backend
  // can keep what it made for an unchanged graphic.
  std::uint64_t Version() const { return version_; }

 protected:
  Graphic(Node* node, Role role) : Component(node, role) {}
  void Touch() { ++version_; }

 private:
  Color color_ = Color::White();
  bool raycastTarget_ = true;
  std::uint64_t version_ = 1;
};

}  // namespace Orvane::Engine
