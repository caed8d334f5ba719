#pragma once

// The pieces of the Mau Binh table: the layers and widgets of its canvas
// (CanvasMB), one card view (MB_Card), the card views of one seat
// (BranchGroup), the sprite lookups of its badges, banners and result
// images (MBRank), and the object templates that build them.

#include <functional>
#include <string>
#include <vector>

#include "domain/cards/Card.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "table/view/SeatAnchors.h"

namespace Orvane::Engine {
class Button;
class CanvasGroup;
class Engine;
class Image;
class Node;
class SpriteAtlas;
class Text;
struct PointerEventData;
struct Sprite;
}  // namespace Orvane::Engine

namespace Orvane::MB {

class MBCardOnHand;

// Registers the Mau Binh templates once per engine.
void EnsureMBTemplates(Engine::Engine& engine);

// The layers and widgets of the Mau Binh table. Child names of the template
// are the field names.
class CanvasMB : public Engine::Component {
 public:
  static constexpr const char* kTemplate = "Prefabs/GamePlay/CanvasMB";
  static constexpr const char* kBadgeTemplate = "Prefabs/GamePlay/MBBadge";

  explicit CanvasMB(Engine::Node* node) : Component(node) {}

  const Engine::SpriteAtlas* bobai = nullptr;
  Engine::Ref<Engine::Node> canvasBackCard, canvasThrowCard, canvasCardMain, canvasPlayer, canvasMCommand,
      canvasButtonGame, canvasCard;
  Engine::Ref<Engine::Node> backGroundSortCard, groupUISort, swapchi, mau_binh, clock, turnResult;
  Engine::Ref<Engine::Text> lbChi1, lbChi2, lbChi3, clockText;

  const Engine::Sprite* GetSprite(const std::string& name) const;

 protected:
  void Awake() override;
};

// One card view of the Mau Binh table. Only the own dealt cards (with a
// hand) drag; a drag ends by swapping with the nearest card under 50 units.
class MB_Card : public Engine::Component {
 public:
  using Card = Core::Model::Card;
  static constexpr const char* kTemplate = "Prefabs/GamePlay/mb_Card";
  static constexpr float kMoveSeconds = 0.5f;

  explicit MB_Card(Engine::Node* node) : Component(node) {}

  Engine::Ref<MBCardOnHand> hand;
  const Card* card = nullptr;
  const Engine::Sprite* spBackCard = nullptr;
  const Engine::Sprite* spCard = nullptr;
  Engine::Ref<Engine::Image> myImage;
  Engine::Ref<Engine::CanvasGroup> myCanvasGroup;
  Engine::Ref<Engine::Node> highLight;
  Engine::Ref<Engine::Node> placeholder;
  bool isDrag = false;
  int oldSiblingIndex = 0;
  Engine::Tween mySequence;

  void UpdateUI(MBCardOnHand* owner, const Engine::Sprite* back, const Engine::Sprite* face, const Card* data);
  void SetDataCard(const Card* data, const Engine::Sprite* back, const Engine::Sprite* face);
  // Shows the face (when it has one) and moves to the point in 0.5 s.
  void StartThrowCardNormal(Engine::Vector2 point, int typeScale, std::function<void()> callback);
  void Move(Engine::Vector2 point, int typeScale, float duration, std::function<void()> callback);
  void UpdatePosition(Engine::Vector2 point);
  void HighLight(bool show);
  void BlockRayCastCard(bool block);
  void SetColorCard(Engine::Color color);
  const Card* GetDataCard() const { return card; }
  // Back to its fresh state, as a card returned to the pool shows.
  void ResetCard();

 protected:
  void Awake() override;

 private:
  void OnBeginDrag(Engine::PointerEventData& e);
  void OnDrag(Engine::PointerEventData& e);
  void OnEndDrag();
};

// The card views of one seat's hand.
struct BranchGroup {
  Table::location location = Table::location::none;
  std::vector<Engine::Ref<MB_Card>> cards;
};

// The sprites of results, row types and banners, and instant wins, from the
// badge atlas behind the template "Prefabs/GamePlay/MBRank". Each lookup
// instantiates the template, asks it and destroys it again. An index outside
// a table gives none.
class MBRank : public Engine::Component {
 public:
  static constexpr const char* kTemplate = "Prefabs/GamePlay/MBRank";
  explicit MBRank(Engine::Node* node) : Component(node) {}

  const Engine::SpriteAtlas* atlasRank = nullptr;

  static const Engine::Sprite* GetSpriteRankGameMB(int index);
  static const Engine::Sprite* GetSpriteChiGameMB(int index);
  static const Engine::Sprite* GetSpriteToiTrangGameMB(int index);
};

}  // namespace Orvane::MB
