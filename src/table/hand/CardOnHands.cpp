/*
 * Keeps a registry of hand scripts by game name and runs the player's own hand on top of it. On
 * start the component creates a child node and lets the selected game's factory put its script
 * there; the factory has to see that SetController is called, since taps and drags go nowhere
 * without a controller. The component also spaces the cards of the row, and deals backs to other
 * seats through a coroutine that throws pooled cards and returns them on landing.
 */
#include "table/hand/CardOnHands.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/pools/PoolManager.h"
#include "engine/Engine.h"
#include "foundation/logging/Logger.h"
#include "core/app/GameUtil.h"
#include "table/hand/CardSelect.h"
#include "table/logic/TableServices.h"

namespace Orvane::Table {

namespace {
struct ScriptTable {
  std::map<std::string, HandScripts::Factory, std::less<>> byGame;
  HandScripts::Factory fallback;
};
ScriptTable& Scripts() {
  // Built on first use, so registrations made during static initialisation of other files find a
  // ready table.
  static ScriptTable table;
  return table;
}
}  // namespace

void HandScripts::Register(const std::string& gameName, Factory factory) {
  Scripts().byGame[gameName] = std::move(factory);
}
void HandScripts::RegisterDefault(Factory factory) { Scripts().fallback = std::move(factory); }
void HandScripts::Clear() {
  Scripts().byGame.clear();
  Scripts().fallback = nullptr;
}
const HandScripts::Factory* HandScripts::Find(const std::string& gameName) {
  ScriptTable& table = Scripts();
  auto it = table.byGame.find(gameName);
  // An empty factory counts as no entry and falls through to the default. The returned pointer
  // refers into the table and must not be used after Clear.
  if (it != table.byGame.end() && it->second) return &it->second;
  return table.fallback ? &table.fallback : nullptr;
}

void CardOnHands::Start() {
  _screenCanvas = GetEngine().FindWithTag("Canvas");
  AttachScriptByGame();
}

void CardOnHands::AttachScriptByGame() {
  const std::string game = TableServices::Current().SelectedGameName();
  Engine::Node* holder = GetNode().AddChild(kScriptPrefix + game);
  ScriptHandGame = holder;
  const HandScripts::Factory* factory = HandScripts::Find(game);
  if (factory == nullptr) {
    Logger::LogWarning("No hand script for the game '{0}'", {game});
    return;
  }
  (*factory)(*holder, *this);
}

std::vector<Engine::Vector2> CardOnHands::calDistanceCard(int count) const {
  std::vector<Engine::Vector2> points;
  if (count <= 0) return points;
  points.reserve(static_cast<std::size_t>(count));
  if (count == 1) {
    // A single card sits at the start (the step would be 0 / 0).
    points.push_back(startHold);
    return points;
  }
  // Only the length to endHold matters; the row itself runs along x at startHold's height. With
  // the default limits of 65 and 80 and a length of 780, 13 cards get 780 / 12 = 65, while 5 cards
  // get 195 cut to 80, so the last one sits 320 from the start.
  const float distance = Engine::Vector2::Distance(startHold, endHold);
  const float step = std::clamp(distance / static_cast<float>(count - 1), static_cast<float>(mindistance),
                                static_cast<float>(maxdistance));
  for (int i = 0; i < count; ++i) points.push_back(startHold + Engine::Vector2(static_cast<float>(i) * step, 0));
  return points;
}

void CardOnHands::DealCardNotMain(Engine::Vector3 endPoint, int /*index*/, int numberBackCard,
                                  std::function<void()> callback) {
  CardOnHandCount = numberBackCard;
  Engine::StartRoutine(this, DealRoutine(this, endPoint, numberBackCard, std::move(callback)));
}

// Static, with a Ref to the hand and parameters by value, because the hand may be destroyed while
// the coroutine waits.
Engine::Routine CardOnHands::DealRoutine(Engine::Ref<CardOnHands> self, Engine::Vector3 endPoint, int count,
                                         std::function<void()> callback) {
  // A count of 0 still deals one card, which gives the callback a landing to run on.
  const int cards = std::max(count, 1);
  for (int i = 0; i < cards; ++i) {
    if (!self) co_return;
    auto* pool = Pool::PoolManager::Instance();
    Engine::Node* card = pool != nullptr ? pool->GetObjectFromPool(CardSelect::kPool, true) : nullptr;
    if (card == nullptr) {
      Logger::LogError("No card to deal: the pool \"Card\" is missing");
      co_return;
    }
    Engine::Node* layer = self->canvasBackCard ? self->canvasBackCard.Get() : &self->GetNode();
    card->SetParent(layer, false);
    card->SetLocalScale(Util::GetScale(3));
    card->SetLocalPosition({0, 0, 0});
    Engine::Ref<Engine::Node> dealt(card);
    co_await Engine::Wait::Seconds(0.02);
    CardSelect* select = dealt ? dealt->GetComponent<CardSelect>() : nullptr;
    if (select == nullptr) continue;
    const bool last = i == cards - 1;
    // Each card gets its own copy of the callback, but just the last one calls it, before that
    // card goes back to the pool.
    std::function<void()> landed = [dealt, last, callback] {
      if (last && callback) callback();
      if (dealt) Pool::GameObjectExtension::DestroyAndReturnToPool(dealt.Get(), CardSelect::kPool);
    };
    select->AnimThrowCard(endPoint, 5, std::move(landed));
  }
}

ICardOnHand* CardOnHands::controller() const {
  if (controller_ == nullptr) return nullptr;
  // A component script is checked by its id, as the raw pointer would dangle once it is destroyed.
  // A controller that is no engine object has no id to check, so its owner must call
  // SetController(nullptr) before it goes away.
  if (!controllerObject_.IsNull() && !Engine::Object::IsUsable(controllerObject_)) return nullptr;
  return controller_;
}

void CardOnHands::SetController(ICardOnHand* controller) {
  controller_ = controller;
  auto* object = dynamic_cast<Engine::Object*>(controller);
  controllerObject_ = object != nullptr ? object->Id() : Engine::ObjectId{};
}

void CardOnHands::CheckCardOnHand(Engine::Node* o, Engine::Node* placeholder) {
  if (ICardOnHand* script = controller()) script->CheckCardOnHand(o, placeholder);
}
void CardOnHands::SelectCard(Engine::Node* obj) {
  if (ICardOnHand* script = controller()) script->SelectCard(obj);
}
void CardOnHands::UnselectCard(Engine::Node* obj) {
  if (ICardOnHand* script = controller()) script->UnselectCard(obj);
}
void CardOnHands::DragNotification(Engine::Node* go) {
  if (ICardOnHand* script = controller()) script->DragNotification(go);
}

}  // namespace Orvane::Table
