#pragma once

#include <map>
#include <string>
#include <vector>

#include "domain/cards/Card.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "games/phom/logic/PhomDatagram.h"
#include "table/hand/ICardOnHand.h"

namespace Orvane::Engine {
class Node;
}

namespace Orvane::Table {
class CanvasGameCard;
class CardOnHands;
class CardSelect;
}  // namespace Orvane::Table

namespace Orvane::Phom {

// The own hand of Phom: its cards in the order of the best arrangement
// (melds first, each holding its taken card, then the rest), the cards the
// player took from discards, the lifted cards, and the action buttons of the
// own turn: draw, take, discard, lay down, lay off, skip the lay-off, arrange.
//
// Which turn it is comes from the game logic; whether the discard may be
// taken from the rules library (the check the server makes too). Nothing
// leaves or joins the hand locally on a request: the hand changes when the
// server's answer comes back through the table.
class PhomCardOnHand : public Engine::Component, public Table::ICardOnHand {
 public:
  using Card = Core::Model::Card;
  using CardList = Core::Model::CardList;
  using CardRefs = std::vector<Engine::Ref<Table::CardSelect>>;

  static constexpr const char* kPickButton = "Button Pick";
  static constexpr const char* kTakeButton = "Button Take";
  static constexpr const char* kThrowButton = "Button Throw";
  static constexpr const char* kRevealButton = "Button Reveal";
  static constexpr const char* kSendButton = "Button Send";
  static constexpr const char* kSkipSendButton = "Button Skip Send";
  static constexpr const char* kSortButton = "Button Sort";

  explicit PhomCardOnHand(Engine::Node* node) : Component(node) {}

  Engine::Ref<Table::CanvasGameCard> canvasContains;
  Engine::Ref<Table::CardOnHands> handView;
  CardRefs _cardsPlayer;
  // The own cards taken from discards in this game; they stay in their melds.
  CardList takenCards;
  // The own cards that may be laid off in the running lay-off turn.
  CardList cardsCanSend;

  void SetCardOnHands(Table::CardOnHands* hand);

  // --- ICardOnHand ----------------------------------------------------------------
  void CheckCardOnHand(Engine::Node*, Engine::Node*) override {}
  void SelectCard(Engine::Node* obj) override;
  void UnselectCard(Engine::Node* obj) override;
  void Unselect() override;
  void DeactiveButtonDanh() override { SetArmed(kThrowButton, false); }
  void DragNotification(Engine::Node*) override {}

  // --- cards ------------------------------------------------------------------------
  // A new hand (the deal or a rebuild); the taken cards are those of the hand
  // that came from discards.
  void SetHand(const CardList& cards, const CardList& taken);
  // A card drawn from the stock or taken from the discard joins the hand.
  void AddCard(const Card* card, bool taken);
  // Cards discarded, laid down or laid off leave the hand; absent ones are skipped.
  void RemoveCards(const CardList& cards);
  // Orders and lays out the hand by the best arrangement.
  void SortCard();
  void Clear();

  CardList HandCards() const;
  CardList SelectedCards() const;
  Table::CardSelect* FindCard(const Card* card) const;

  // --- buttons ----------------------------------------------------------------------
  // Shows and arms the buttons for the running turn of the game logic.
  void SetupButtonHand();
  void HideAllButton();
  bool IsArmed(const char* name) const;
  bool IsShown(const char* name) const;

  // --- actions ----------------------------------------------------------------------
  void OnClickPick();
  void OnClickTake();
  void OnClickThrow();
  void OnClickReveal();
  void OnClickSend();
  void OnClickSkipSend();
  void OnClickSort();

  // The cards of every meld of the arrangement.
  CardList RevealCards() const;
  // The own lay-down turn begins: the meld cards are lifted and selected.
  void RevealTurn();
  // The own lay-off turn begins: the cards that may be laid off are lifted and selected.
  void SendTurn(const CardList& cards);

  // The hand as melds (those holding the taken cards first, then the best
  // arrangement of the other cards) and the cards in no meld.
  struct Arrangement {
    std::vector<CardList> melds;
    CardList rest;
  };
  static Arrangement Arrange(const CardList& hand, const CardList& taken);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  struct ButtonState {
    Engine::Ref<Engine::Node> node;
    bool armed = false;
  };
  void MakeButton(const char* name, const char* text, int sprite, float x, void (PhomCardOnHand::*action)());
  void SetArmed(const char* name, bool armed);
  void SetShown(const char* name, bool shown);
  Table::CardSelect* MakeCard(const Card* card);
  void Layout();
  bool Selected(const Table::CardSelect* c) const;

  std::map<std::string, ButtonState> buttons_;
  std::vector<const Table::CardSelect*> lifted_;
};

}  // namespace Orvane::Phom
