/*
 * Measures the label's text with the engine's shared measurer, passing width 0 for unwrapped lines
 * and the node's width for wrapped height.
 */
#include "engine/controls/Text.h"

#include "engine/Engine.h"

namespace Orvane::Engine {

float Text::PreferredWidth() const { return GetEngine().TextMeasurer().Measure(text_, style_, 0).x; }

float Text::PreferredHeight() const {
  float width = wrap_ ? GetNode().Size().x : 0;
  return GetEngine().TextMeasurer().Measure(text_, style_, width).y;
}

}  // namespace Orvane::Engine
