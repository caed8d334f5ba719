#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "domain/gametype/GameType.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "table/hand/ICardOnHand.h"
#include "table/view/SeatAnchors.h"

namespace Orvane::Engine {
class Node;
}

namespace Orvane::Table {

class CardOnHands;

// The hand scripts of the games, by game name. A game registers its script
// from above; the container adds it when it starts:
//
//   HandScripts::Register(GameType::PHOM, [](Engine::Node& holder, CardOnHands& hand) {
//     auto* script = holder.AddComponent<PhomCardOnHand>();
//     script->SetCardOnHands(&hand);   // registers itself as hand.controller
//     return script;
//   });
//
// The default script serves every game without its own (Tien Len).
class HandScripts {
 public:
  using Factory = std::function<Engine::Component*(Engine::Node& holder, CardOnHands& hand)>;

  static void Register(const std::string& gameName, Factory factory);
  static void Register(const GameType& game, Factory factory) { Register(game.getGameName(), std::move(factory)); }
  static void RegisterDefault(Factory factory);
  static void Clear();
  // The factory for a game: its own, else the default, else none.
  static const Factory* Find(const std::string& gameName);

  HandScripts() = delete;
};

// The own hand on the shared table: attaches the selected game's hand
// script, keeps the geometry of the hand row, deals backs to the other
// seats, and relays the hand cards' taps and drags to the game's script.
class CardOnHands : public Engine::Component {
 public:
  static constexpr const char* kScriptPrefix = "Hand By Game - ";

  explicit CardOnHands(Engine::Node* node) : Component(node) {}

  // The table's named screen positions ("Start Card", "End Card" ...).
  const PositionScriptableObject* DataPosition = nullptr;
  Engine::Ref<Engine::Node> _screenCanvas;
  Engine::Ref<Engine::Node> ScriptHandGame;
  // The layer that receives the backs dealt to other seats.
  Engine::Ref<Engine::Node> canvasBackCard;
  Engine::Vector2 startHold;
  Engine::Vector2 endHold;
  int CardOnHandCount = 13;
  int mindistance = 65;
  int maxdistance = 80;
  // No card of the hand starts a drag while set (taps still work).
  bool notAuthorizeDrag = false;

  // The hand script that handles the cards' events, when the game has one.
  // A script that is an engine component counts as gone once destroyed.
  ICardOnHand* controller() const;
  void SetController(ICardOnHand* controller);

  // Adds the selected game's hand script on a child "Hand By Game - <name>".
  void AttachScriptByGame();
  // `count` points along the row from startHold to the right.
  std::vector<Engine::Vector2> calDistanceCard(int count) const;
  // Deals backs to another seat (at least one card); `callback` runs once,
  // when the last one lands.
  void DealCardNotMain(Engine::Vector3 endPoint, int index, int numberBackCard, std::function<void()> callback);

  void CheckCardOnHand(Engine::Node* o, Engine::Node* placeholder);
  void SelectCard(Engine::Node* obj);
  void UnselectCard(Engine::Node* obj);
  void DragNotification(Engine::Node* go);

 protected:
  void Start() override;

 private:
  static Engine::Routine DealRoutine(Engine::Ref<CardOnHands> self, Engine::Vector3 endPoint, int count,
                                     std::function<void()> callback);
  ICardOnHand* controller_ = nullptr;
  Engine::ObjectId controllerObject_;
};

}  // namespace Orvane::Table
