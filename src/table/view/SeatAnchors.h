#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace Orvane::Engine {
class Node;
}

namespace Orvane::Table {

// The seat places of the screen. `main` is the own seat; the numbered
// places serve the tables with more than four seats; `none` is no place.
enum class location : std::int32_t {
  top = 0, right = 1, left = 2, bottom = 3, main = 4, top1 = 5, top2 = 6, top3 = 7, top4 = 8,
  right1 = 9, right2 = 10, left1 = 11, left2 = 12, none = 13,
};

// One named anchor of a table: a point in half-canvas units.
struct BasePosition {
  std::string name;
  float X = 0;
  float Y = 0;
  int directionX = -1;
  int directionY = -1;

  // (width / 2 x X x directionX, height / 2 x Y x directionY, 0) of the
  // canvas rectangle.
  Engine::Vector3 GetPosition(Engine::Vector2 canvasSize) const;
  Engine::Vector3 GetPosition(const Engine::Node& canvas) const;
};

// The named anchors of a table.
struct PositionScriptableObject {
  std::vector<BasePosition> dataPosition;

  // The first entry with exactly this name; (0, 0, 0) when there is none.
  Engine::Vector3 GetPositionByName(std::string_view name, Engine::Vector2 canvasSize) const;
  Engine::Vector3 GetPositionByName(std::string_view name, const Engine::Node& canvas) const;
};

// A seat of a table: its place on the screen and its object (which carries
// the PlayerView).
struct GroupUser {
  Table::location location = Table::location::none;
  Engine::Ref<Engine::Node> obj;

  GroupUser() = default;
  GroupUser(Table::location lc, Engine::Node* object) : location(lc), obj(object) {}
};

// A seat place and its anchor, as the table controllers keep them.
struct PointPlayer {
  location lc = location::none;
  Engine::Vector2 point;

  PointPlayer() = default;
  PointPlayer(location place, float x, float y) : lc(place), point(x, y) {}
};

}  // namespace Orvane::Table
