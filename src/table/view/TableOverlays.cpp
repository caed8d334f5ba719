/*
 * Builds what is laid over a seat during play: a chat bubble and a two-digit point badge. The
 * bubble is instantiated under the seat and destroys itself through a timer. The badge is either
 * instantiated on the seat or taken from a pool and placed under a given parent; both ways end in
 * SetPoint, which picks the digit sprites.
 */
#include "table/view/TableOverlays.h"

#include <algorithm>

#include "core/pools/PoolManager.h"
#include "engine/Engine.h"
#include "engine/controls/Image.h"
#include "engine/controls/Text.h"
#include "foundation/logging/Logger.h"

namespace Orvane::Table {

void GameplayPlayerChat::Awake() {
  if (!txtContent) txtContent = GetNode().GetComponentInChildren<Engine::Text>(true);
}

GameplayPlayerChat* GameplayPlayerChat::Create(const std::string& chatContent, Engine::Node* seat) {
  Engine::Engine* engine = Engine::Engine::Current();
  if (engine == nullptr) return nullptr;
  Engine::Node* node = engine->Templates().Instantiate(kTemplate, seat);
  if (node == nullptr) return nullptr;
  node->SetName(kName);
  node->SetLocalPosition({0, 0, 0});
  node->SetLocalScale({1, 1, 1});
  auto* bubble = node->GetOrAddComponent<GameplayPlayerChat>();
  // A template without a text still gives a bubble, which stays blank until its timer ends.
  if (Engine::Text* text = bubble->txtContent.Get()) {
    text->SetRichText(false);
    text->SetText(chatContent);
  }
  bubble->killMeAfter(kLifeSeconds);
  return bubble;
}

void GameplayPlayerChat::killMeAfter(float second) {
  kill_ = Engine::Schedule::After(this, second, [this] { GetNode().Destroy(); });
}

void GameplayPlayerPoint::Awake() {
  if (atlasMark == nullptr) atlasMark = GetEngine().Atlases().Get("digits");
  // A missing child or image yields null, and SetPoint then skips that digit.
  auto image = [this](const char* name) -> Engine::Image* {
    Engine::Node* child = GetNode().Find(name);
    return child != nullptr ? child->GetComponent<Engine::Image>() : nullptr;
  };
  if (!tens) tens = image("tens");
  if (!unit) unit = image("unit");
}

// Splits the number into digits: 42 shows 4 and 2, 7 shows only the unit, and 120 is first lowered
// to 99.
void GameplayPlayerPoint::SetPoint(int point, bool unitNativeSize) {
  if (point < 0 || point > 99) {
    Logger::LogWarning("A point badge shows 0 to 99; {0} is held to that range", {point});
    point = std::clamp(point, 0, 99);
  }
  auto sprite = [this](int digit) { return atlasMark != nullptr ? atlasMark->GetSprite(std::to_string(digit)) : nullptr; };
  if (Engine::Image* image = tens.Get()) {
    // The tens image is hidden below 10 so that no leading zero appears, and must be switched on
    // again for larger numbers because the same badge can be set repeatedly.
    if (point > 9) {
      image->SetSprite(sprite(point / 10));
      image->SetNativeSize();
      image->GetNode().SetActive(true);
    } else {
      image->GetNode().SetActive(false);
    }
  }
  if (Engine::Image* image = unit.Get()) {
    image->SetSprite(sprite(point % 10));
    // The tens always take the size of their sprite; the unit keeps its template size unless the
    // caller asks otherwise. Badges made directly on a seat pass false, pooled ones pass true.
    if (unitNativeSize) image->SetNativeSize();
  }
}

GameplayPlayerPoint* GameplayPlayerPoint::Create(int point, Engine::Node* seat) {
  Engine::Engine* engine = Engine::Engine::Current();
  if (engine == nullptr) return nullptr;
  Engine::Node* node = engine->Templates().Instantiate(kTemplate, seat);
  if (node == nullptr) return nullptr;
  node->SetLocalPosition({75, -15, 0});
  node->SetLocalScale({1, 1, 1});
  auto* badge = node->GetOrAddComponent<GameplayPlayerPoint>();
  badge->SetPoint(point, false);
  return badge;
}

GameplayPlayerPoint* GameplayPlayerPoint::Create(int point, Engine::Vector2 position, Engine::Node* parent) {
  // Checked before the pool is asked, so no badge is taken out that could not be placed.
  if (parent == nullptr) return nullptr;
  auto* pool = Pool::PoolManager::Instance();
  Engine::Node* node = pool != nullptr ? pool->GetObjectFromPool(kPool, true) : nullptr;
  if (node == nullptr) {
    Logger::LogError("No point badge: the pool \"Mark\" is missing");
    return nullptr;
  }
  node->SetParent(parent, false);
  node->SetLocalPosition(Engine::Vector3(position));
  node->SetLocalScale({1, 1, 1});
  auto* badge = node->GetOrAddComponent<GameplayPlayerPoint>();
  badge->SetPoint(point, true);
  return badge;
}

void GameplayPlayerPoint::DestroyMe() {
  Pool::GameObjectExtension::DestroyAndReturnToPool(&GetNode(), kPool);
}

// SetPoint may have hidden the tens, so both digits are switched back on and the next use of a
// pooled badge starts with the two visible.
void GameplayPlayerPoint::OnDisable() {
  if (tens) tens->GetNode().SetActive(true);
  if (unit) unit->GetNode().SetActive(true);
}

}  // namespace Orvane::Table
