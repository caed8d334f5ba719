#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Schedule.h"

namespace Orvane::Engine {
class Image;
class Node;
class SpriteAtlas;
class Text;
}  // namespace Orvane::Engine

namespace Orvane::Table {

// A player's chat line in a bubble on the seat, for two seconds.
class GameplayPlayerChat : public Engine::Component {
 public:
  static constexpr const char* kTemplate = "Prefabs/GamePlay/PlayerChat";
  static constexpr const char* kName = "Chat Content";
  static constexpr float kLifeSeconds = 2;
  explicit GameplayPlayerChat(Engine::Node* node) : Component(node) {}

  Engine::Ref<Engine::Text> txtContent;

  // The bubble under the seat; null when the template is missing. The text
  // is shown as it is (never read as markup).
  static GameplayPlayerChat* Create(const std::string& chatContent, Engine::Node* seat);
  void killMeAfter(float second);

 protected:
  void Awake() override;

 private:
  Engine::ScopedTimer kill_;
};

// A two-digit point badge (template "Prefabs/GamePlay/mark", pool "Mark").
class GameplayPlayerPoint : public Engine::Component {
 public:
  static constexpr const char* kTemplate = "Prefabs/GamePlay/mark";
  static constexpr const char* kPool = "Mark";
  explicit GameplayPlayerPoint(Engine::Node* node) : Component(node) {}

  const Engine::SpriteAtlas* atlasMark = nullptr;
  Engine::Ref<Engine::Image> tens;
  Engine::Ref<Engine::Image> unit;

  // A new badge on the seat at (75, -15).
  static GameplayPlayerPoint* Create(int point, Engine::Node* seat);
  // A pooled badge under `parent` at `position`; null without a parent.
  static GameplayPlayerPoint* Create(int point, Engine::Vector2 position, Engine::Node* parent);
  // Back to the pool "Mark".
  void DestroyMe();
  // Shows the points, held to 0..99 (the digits there are).
  void SetPoint(int point, bool unitNativeSize);

 protected:
  void Awake() override;
  void OnDisable() override;
};

}  // namespace Orvane::Table
