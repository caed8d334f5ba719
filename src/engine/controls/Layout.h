#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/controls/Text.h"

namespace Orvane::Engine {

// Overrides the sizes a layout group uses for this node (-1: not set).
class LayoutElement : public Component {
 public:
  explicit LayoutElement(Node* node) : Component(node) {}
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
};

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// Lays its active children out in a row or a column, from the top-left,
// each frame before drawing (or at once with Engine::RebuildLayout()).
class LayoutGroup : public Component {
 public:
  Padding padding;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;
  bool reverseArrangement = false;

  bool IsVertical() const { return vertical_; }
  // The size the children need (after the last layout pass).
  Vector2 PreferredSize() const { return preferred_; }

  void CalculatePreferred();
  void SetChildren();

 protected:
  LayoutGroup(Node* node, bool vertical) : Component(node), vertical_(vertical) {}
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool vertical_;
  Vector2 preferred_;
};

class VerticalLayoutGroup : public LayoutGroup {
 public:
  explicit VerticalLayoutGroup(Node* node) : LayoutGroup(node, true) {}
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  explicit HorizontalLayoutGroup(Node* node) : LayoutGroup(node, false) {}
};

enum class FitMode : std::uint8_t { Unconstrained, MinSize, PreferredSize };

// Sizes its node to what its layout group (or text) needs.
class ContentSizeFitter : public Component {
 public:
  explicit ContentSizeFitter(Node* node) : Component(node) {}
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  void Fit();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// The preferred size of a node as a layout group sees it.
Vector2 PreferredSizeOf(const Node& node);

}  // namespace Orvane::Engine
