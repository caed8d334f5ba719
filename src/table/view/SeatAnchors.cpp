/*
 * Turns anchors given in half-canvas units into local positions, with the Node overloads only
 * reading the canvas size and passing it on.
 */
#include "table/view/SeatAnchors.h"

#include "engine/Node.h"

namespace Orvane::Table {

// On a 1920 x 1080 canvas, X 0.5 with directionX -1 gives -480.
Engine::Vector3 BasePosition::GetPosition(Engine::Vector2 canvasSize) const {
  return {canvasSize.x / 2 * X * static_cast<float>(directionX), canvasSize.y / 2 * Y * static_cast<float>(directionY),
          0};
}

Engine::Vector3 BasePosition::GetPosition(const Engine::Node& canvas) const { return GetPosition(canvas.Size()); }

Engine::Vector3 PositionScriptableObject::GetPositionByName(std::string_view name, Engine::Vector2 canvasSize) const {
  for (const BasePosition& entry : dataPosition) {
    if (entry.name == name) return entry.GetPosition(canvasSize);
  }
  // A miss looks the same as an anchor at the canvas centre.
  return {0, 0, 0};
}

Engine::Vector3 PositionScriptableObject::GetPositionByName(std::string_view name, const Engine::Node& canvas) const {
  return GetPositionByName(name, canvas.Size());
}

}  // namespace Orvane::Table
