#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Schedule.h"
#include "engine/Tween.h"

namespace Orvane::Engine {
class Image;
class Node;
class SpriteAtlas;
struct Sprite;
}  // namespace Orvane::Engine

namespace Orvane::Table {

// The sprite source of the seats' action badges.
class ActionPlayer : public Engine::Component {
 public:
  static constexpr const char* kTemplate = "Prefabs/GamePlay/ActionPlayer";
  explicit ActionPlayer(Engine::Node* node) : Component(node) {}
  const Engine::SpriteAtlas* atlasAction = nullptr;
  // The badge of that name, or null.
  static const Engine::Sprite* GetSpriteActionPlayer(const std::string& nameSprite);
};

// The sprite source of digits and numbers, named by their decimal text.
class NumberSprite : public Engine::Component {
 public:
  static constexpr const char* kTemplate = "Prefabs/GamePlay/NumberSprite";
  explicit NumberSprite(Engine::Node* node) : Component(node) {}
  const Engine::SpriteAtlas* atlasRank = nullptr;
  // The sprite of the number, or null.
  static const Engine::Sprite* GetSpriteNumber(int index);
};

// An emoticon shown over a seat for two seconds, bobbing.
class EmoticonSticker : public Engine::Component {
 public:
  static constexpr const char* kTemplate = "Prefabs/GamePlay/EmoticonSticker";
  static constexpr float kLifeSeconds = 2;
  explicit EmoticonSticker(Engine::Node* node) : Component(node) {}

  const Engine::SpriteAtlas* emoticonAtlas = nullptr;

  // The sticker of `name` (every "(Clone)" removed) under `parent`; null when
  // the template is missing. A name that is no sprite of the emoticon atlas
  // shows nothing.
  static EmoticonSticker* Create(std::string name, Engine::Node* parent);
  // Destroys the sticker after that many seconds.
  void killMeAfter(float second);

 private:
  Engine::ScopedTimer kill_;
};

// A floating gold change ("+1.5K", "-200") drawn with character sprites
// (pooled object "M_Money").
class MBonus : public Engine::Component {
 public:
  static constexpr const char* kPool = "M_Money";
  static constexpr const char* kGroup = "M_Group";
  explicit MBonus(Engine::Node* node) : Component(node) {}

  // The character image template, the row of characters and their atlas.
  Engine::Ref<Engine::Node> number;
  Engine::Ref<Engine::Node> M_Group;
  const Engine::SpriteAtlas* atlas = nullptr;

  // The number `goldAmount` under `parent`, 35 below `position`; null when
  // the pool gives nothing.
  static MBonus* Create(const std::string& goldAmount, Engine::Vector2 position, Engine::Node* parent);
  // "cong" for '+', "tru" for '-', parent + "cham" for '.', else parent + ch.
  static std::string TransferChar(const std::string& parent, char ch);
  void DestroyMe();

 protected:
  void Awake() override;
};

// The rise of a floating gold number: 70 up over 2 s, then it is removed.
class MBonusAnim : public Engine::Component {
 public:
  static constexpr float kRise = 70;
  static constexpr float kSeconds = 2;
  explicit MBonusAnim(Engine::Node* node) : Component(node) {}
  Engine::Ref<MBonus> myMBonus;
  Engine::Tween mySequence;

 protected:
  void OnEnable() override;
};

}  // namespace Orvane::Table
