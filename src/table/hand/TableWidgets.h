#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace Orvane::Engine {
class Node;
class SpriteAtlas;
struct Sprite;
}  // namespace Orvane::Engine

namespace Orvane::Table {

// The card layers of a table. Child names of the table template are the
// field names.
class CanvasGameCard : public Engine::Component {
 public:
  explicit CanvasGameCard(Engine::Node* node) : Component(node) {}

  // The card atlas: the 52 faces by Card::getCardstring() and "back_card".
  const Engine::SpriteAtlas* bobai = nullptr;
  std::vector<Engine::Ref<Engine::Node>> huts;
  std::vector<Engine::Ref<Engine::Node>> revealGroup;
  Engine::Ref<Engine::Node> canvasBackCard;
  Engine::Ref<Engine::Node> canvasThrowCard;
  Engine::Ref<Engine::Node> canvasThrowCardTemp;
  Engine::Ref<Engine::Node> canvasCardReanming;
  Engine::Ref<Engine::Node> canvasCardMain;
  Engine::Ref<Engine::Node> canvasPlayer;
  Engine::Ref<Engine::Node> canvasButtonGame;
  Engine::Ref<Engine::Node> canvasTakeCard;
  Engine::Ref<Engine::Node> canvasMCommand;
  Engine::Ref<Engine::Node> groupHutsPhom;

  // The face or back sprite of the atlas, null when missing.
  const Engine::Sprite* GetSprite(const char* name) const;

 protected:
  // Binds the layers by child name and the atlas "bobai". Every layer of
  // this engine already draws in screen space, so there is nothing to
  // switch.
  void Awake() override;
};

// The factory of the hand's action buttons.
class ButtonPrefab : public Engine::Component {
 public:
  static constexpr const char* kTemplate = "Prefabs/GamePlay/ButtonPrefab";
  static constexpr const char* kButton = "Button";

  explicit ButtonPrefab(Engine::Node* node) : Component(node) {}

  // [0] the main action (play), [1] the other actions (pass ...).
  std::vector<const Engine::Sprite*> spButton;
  Engine::Ref<Engine::Node> button;

  // A new button (a root; the caller places it) showing spButton[indexButton]
  // at scale 1; null when the template or the picture is missing.
  static Engine::Node* CretaButton(int indexButton);
};

// The arrow marker of an action button.
class ButtonPool : public Engine::Component {
 public:
  explicit ButtonPool(Engine::Node* node) : Component(node) {}
  Engine::Ref<Engine::Node> arrow;
  void ShowArrow(bool willShow);
};

// Keeps its canvas at a fixed drawing order.
class OrderInLayerUI : public Engine::Component {
 public:
  explicit OrderInLayerUI(Engine::Node* node) : Component(node) {}
  int orderLayer = 0;

 protected:
  void Start() override { Apply(); }
  void Update() override { Apply(); }

 private:
  void Apply();
};

// Shrinks its object on screens smaller than the reference size.
class ScaleFactor : public Engine::Component {
 public:
  explicit ScaleFactor(Engine::Node* node) : Component(node) {}
  Engine::Ref<Engine::Node> rectCanvas;
  bool ScaleOffsetY = false;
  bool ScaleOffsetX = false;
  float Screen_Width = 1280;
  float Screen_Height = 800;

 protected:
  void Start() override;
};

}  // namespace Orvane::Table
