#pragma once

// The Ba Cay canvas: the pieces of the table the seats do not carry (the
// phase clock and image, the chicken pot, the side-bet opener and panel,
// the bet slider, the own-card group), built over the shared table's card
// layers.

#include <functional>
#include <string>
#include <vector>

#include "domain/cards/Card.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "table/view/SeatAnchors.h"

namespace Orvane::Engine {
class Button;
class Image;
class Node;
class Slider;
class SpriteAtlas;
class Text;
}  // namespace Orvane::Engine

namespace Orvane::Table {
class CanvasGameCard;
}

namespace Orvane::BaCay {

// The offer buttons towards one other seat: 5 and 10 table stakes.
class ButtonBoderGroup : public Engine::Component {
 public:
  static constexpr int kMultiple1 = 5;
  static constexpr int kMultiple2 = 10;

  explicit ButtonBoderGroup(Engine::Node* node) : Component(node) {}

  Engine::Ref<Engine::Button> btn1;
  Engine::Ref<Engine::Button> btn2;
  std::int32_t indexUser = -1;

  // "0" for an empty or unreadable amount or 0; 5K, 12.5K, 2M; below 1,000
  // two digits at least ("05").
  static std::string ConvertShortcutMoney(const std::string& chip);
  // Sends the offer of value table stakes to indexUser.
  void OnClickInviteBoder(int value);
  // The labels from the table stake.
  void UpdateLabels();

 protected:
  void OnEnable() override { UpdateLabels(); }
};

// One slot of the side-bet panel.
struct Boder {
  std::int32_t indexUser = -1;
  Engine::Ref<ButtonBoderGroup> buttonGroup;
  bool isInvite = false;
  Boder(std::int32_t index, ButtonBoderGroup* group) : indexUser(index), buttonGroup(group) {}
};

// The side-bet panel: one slot per seat the own user may offer a side bet to,
// built once per game.
class GenerateBorder : public Engine::Component {
 public:
  explicit GenerateBorder(Engine::Node* node) : Component(node) {}

  std::vector<Boder> _boder;

  void OpenAttackBoder(const std::vector<Table::GroupUser>& player);
  void UpdateInvieGroup(std::int32_t indexUser, bool invite);
  void Restart();
  const Boder* Slot(std::int32_t indexUser) const;
};

// The own three cards shown large, face down until turned: a tap on one
// asks to reveal it, "Lật ngay" asks to reveal all.
class BaCayUIView : public Engine::Component {
 public:
  static constexpr const char* kRevealAll = "Lật ngay";

  explicit BaCayUIView(Engine::Node* node) : Component(node) {}

  const Engine::SpriteAtlas* bobai = nullptr;
  Engine::Ref<Engine::Node> groupCardMain;
  std::vector<Engine::Ref<Engine::Image>> cardMain;
  Engine::Ref<Engine::Button> btnRevealAll;

  void ShowGroupReveal(bool willShow);
  // Turns the big card of that own card; the callback (may be empty) when done.
  void ShowRevealOneCardMain(const Core::Model::Card* data, std::function<void()> callback);
  void OnClickSendRevealAll();
  // The sprite name each big card shows now ("back_card" or a face).
  std::string ShownSprite(int index) const;

 private:
  std::vector<Engine::Tween> flips_;
};

// The canvas component: its holders by field name.
class CanvasBayCayGame : public Engine::Component {
 public:
  static constexpr const char* kNodeName = "CanvasBacayGame";

  explicit CanvasBayCayGame(Engine::Node* node) : Component(node) {}

  const Engine::SpriteAtlas* bobai = nullptr;
  const Engine::SpriteAtlas* alatsTurn = nullptr;
  Engine::Ref<BaCayUIView> UiView;
  Engine::Ref<GenerateBorder> generaboder;
  Engine::Ref<Engine::Node> groupSliderBet;
  Engine::Ref<Engine::Slider> sliderBet;
  Engine::Ref<Engine::Text> goldbet;
  Engine::Ref<Engine::Button> outRaise;
  Engine::Ref<Engine::Node> canvasThrowCard;
  Engine::Ref<Engine::Node> canvasCardMain;
  Engine::Ref<Engine::Node> canvasPlayer;
  Engine::Ref<Engine::Node> canvasMCommand;
  Engine::Ref<Engine::Node> canvasButtonGame;
  Engine::Ref<Engine::Button> chicken;
  Engine::Ref<Engine::Button> boder;
  Engine::Ref<Engine::Node> clock;
  Engine::Ref<Engine::Image> turn;

  // Builds the canvas over the shared table's layers, under `layers`' node.
  static CanvasBayCayGame* Build(Table::CanvasGameCard& layers);
};

}  // namespace Orvane::BaCay
