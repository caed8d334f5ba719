/*
 * Sets up a playable hand: a container with a script that writes down what the hand tells it, a
 * row for the cards and a way to deal a pooled card into that row. The registered factory runs
 * when the container starts, which is why SetUp ends with a Step; the script pointer is null until
 * then.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/controls/CanvasGroup.h"
#include "engine/controls/Image.h"
#include "table/support/TableTestSupport.h"
#include "table/hand/CardDraggable.h"
#include "table/hand/CardOnHands.h"
#include "table/hand/CardSelect.h"

namespace Orvane::Testing {

// A game's hand script that records what the hand tells it.
class RecordingHand : public Engine::Component, public Table::ICardOnHand {
 public:
  explicit RecordingHand(Engine::Node* node) : Component(node) {}
  void SetCardOnHands(Table::CardOnHands* hand, bool registerAsController) {
    // Without registration the container does not send its events here.
    if (registerAsController) hand->SetController(this);
  }
  void CheckCardOnHand(Engine::Node* obj, Engine::Node* placeholder) override {
    events.push_back("check " + obj->Name());
    lastPlaceholder = placeholder;
  }
  void SelectCard(Engine::Node* obj) override { events.push_back("select " + obj->Name()); }
  void UnselectCard(Engine::Node* obj) override { events.push_back("unselect " + obj->Name()); }
  void Unselect() override {}
  void DeactiveButtonDanh() override {}
  void DragNotification(Engine::Node* go) override {
    // A null node marks the end of a drag.
    events.push_back(go != nullptr ? "drag " + go->Name() : "drag end");
  }
  std::vector<std::string> events;
  Engine::Node* lastPlaceholder = nullptr;
};

class HandTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    Table::HandScripts::Clear();
    // The factory is kept in a static registry and captures this fixture, so TearDown has to clear
    // the registry again.
    Table::HandScripts::RegisterDefault([this](Engine::Node& holder, Table::CardOnHands& hand) {
      script = holder.AddComponent<RecordingHand>();
      script->SetCardOnHands(&hand, true);
      return script;
    });
    Engine::Node* node = Canvas()->AddChild("CardOnHands");
    hand = node->AddComponent<Table::CardOnHands>();
    row = node->AddChild("Cards");
    Step();  // the container starts and attaches the script
  }
  void TearDown() override {
    Table::HandScripts::Clear();
    TableTest::TearDown();
  }

  // A playable hand card, 130 apart so that no card covers another.
  Table::CardSelect* DealToHand(const Core::Model::Card* card, int slot) {
    Engine::Node* node = Pool::PoolManager::Instance()->GetObjectFromPool("Card", true);
    node->SetParent(row, false);
    node->SetName(card->getCardstring());
    auto* select = node->GetComponent<Table::CardSelect>();
    const Engine::Sprite* face = engine->Atlases().GetSprite("bobai", card->getCardstring());
    select->UpdateUI(engine->Atlases().GetSprite("bobai", "back_card"), face);
    select->card = card;
    select->SetHand(hand);
    // A card that has been back in the pool takes no input, so it must be switched on for play.
    select->BlockRayCast(true);
    // Slots 0, 1 and 2 lie at x -260, -130 and 0.
    const float x = -260.0f + 130.0f * static_cast<float>(slot);
    node->SetLocalPosition({x, -200, 0});
    // The card's own record of its resting place has to match the node's position, as the tests
    // expect taps to lift from -200 and lower back to it.
    select->pPosition = {x, -200};
    select->Y = -200;
    return select;
  }

  Table::CardOnHands* hand = nullptr;
  RecordingHand* script = nullptr;
  Engine::Node* row = nullptr;
};

}  // namespace Orvane::Testing
