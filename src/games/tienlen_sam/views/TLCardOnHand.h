#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "domain/cards/Card.h"
#include "table/hand/ICardOnHand.h"
#include "table/view/SeatAnchors.h"

namespace Orvane::Engine {
class Button;
class Image;
class Node;
}  // namespace Orvane::Engine

namespace Orvane::Table {
class CanvasGameCard;
class CardOnHands;
class CardSelect;
}  // namespace Orvane::Table

namespace Orvane::TLDL {

// The own hand of Tien Len: the thirteen slots and their cards, the three
// action buttons ("Đánh", "Bỏ lượt", "Bỏ chọn"), the selection completed by
// the rules engine's suggestion and checked against the cards on the table
// before a play may be sent, and the animations of the deal and the plays.
//
// Whether a selection is a legal play, whether it beats the table and which
// cards complete it come from the rules engine; whose turn it is from the
// game logic. Nothing moves locally on a play: the cards leave the hand when
// the server's play comes back.
//
// Sections: set-up, buttons, selection, four pairs, requests, cards on the
// table, deal and rebuild, reorder.
class TLCardOnHand : public Engine::Component, public Table::ICardOnHand {
 public:
  using Card = Core::Model::Card;
  using CardList = Core::Model::CardList;
  using CardRefs = std::vector<Engine::Ref<Table::CardSelect>>;

  static constexpr int kSlots = 13;
  static constexpr const char* kThrowButton = "Button Throw";
  static constexpr const char* kGaveupButton = "Button Gaveup";
  static constexpr const char* kUnselectButton = "Button UnSelect";
  static constexpr const char* kThrowText = "Đánh";
  static constexpr const char* kGaveupText = "Bỏ lượt";
  static constexpr const char* kUnselectText = "Bỏ chọn";

  explicit TLCardOnHand(Engine::Node* node) : Component(node) {}

  Engine::Ref<Table::CanvasGameCard> canvasContains;
  CardRefs _cardsPlayer;
  std::vector<Engine::Vector2> _v2PositionCardOnHand;
  CardRefs _ThrowCard;
  CardRefs cardSelect;
  Engine::Ref<Engine::Node> btnGaveup, btnThrow, btnUnselect;
  std::map<int, CardRefs> dictThrowCard;
  bool isTurnAnounce = false;
  bool mainGave = false;
  CardList challenge;
  bool isUserSelect = false;
  bool isSuggest = false;
  bool isFour = true;
  Engine::Ref<Engine::Node> whatCardDragging;
  Engine::Ref<Table::CardOnHands> handView;

  void SetCardOnHands(Table::CardOnHands* hand);

  // --- ICardOnHand ----------------------------------------------------------------
  void CheckCardOnHand(Engine::Node* obj, Engine::Node* placeholder) override;
  void SelectCard(Engine::Node* obj) override;
  void UnselectCard(Engine::Node* obj) override;
  void Unselect() override;
  void DeactiveButtonDanh() override { DeactiveButtonThrow(); }
  void DragNotification(Engine::Node* go) override { whatCardDragging = go; }

  // --- buttons ----------------------------------------------------------------------
  virtual void ActiveButtonUnSelect();
  virtual void ActiveButtonGaveUp();
  virtual void ActiveButtonThrow();
  void ShowAllButton();
  void HideAllButton();
  void DeactiveAllButton();
  void HideALLArrowButton();
  void DeactiveButtonThrow();
  void DeactiveButtonGaveUp();
  void DeactiveButtonGaveUpColor();
  void DeactiveButtonUnSelect();
  // A button is armed when it is shown, white and carries its action.
  bool IsArmed(const Engine::Node* button) const;
  bool ArrowShown(const Engine::Node* button) const;

  // --- turn ------------------------------------------------------------------------------
  void IsSuggest(const CardList& challenge);
  void CheckCardSelect(const CardList& challenge);
  void UnSelectFourStraightCouple();
  void CheckFourStraightInHand(bool mainGave);
  void CheckFourStraightCoupleInHand();
  // The server refused the play that was sent: the selection goes down and
  // the turn check runs again, so the player chooses anew.
  void ThrowRefused();

  // --- cards ---------------------------------------------------------------------------------
  void StartThrowCard(const CardList& cards, int turn, std::function<void()> callback);
  void ThrowCard(CardRefs cards, int turn, std::function<void()> callback);
  void NewRound(int oldRound);
  void DealCardMain(CardRefs cards, std::function<void()> callback);
  void RS_DecalCard(CardRefs cards, std::function<void()> callback);
  void ShowCardRemaning(CardRefs cards, float x, float y, Table::location location);
  void BlockRayCastAllCard(bool on);
  void BlockRaycastCard(bool on);
  void ResetRoom();
  void TurnAnounce(bool on);

  // The cards of the hand, in slot order.
  CardList HandCards() const;
  CardList SelectedCards() const;
  // The hand card showing the card, or null.
  Table::CardSelect* FindCard(const Card* card) const;

  // --- button actions ---------------------------------------------------------------------------
  void OnClickThrow();
  void OnClickGaveup();

 protected:
  void Start() override;
  void OnDestroy() override;

  // The game's rules and requests: Tien Len's here; a game played on this
  // hand (Sam) puts its own in their place.
  virtual bool Beats(const CardList& picks, const CardList& table) const;
  virtual bool CannotBeat(const CardList& hand, const CardList& table) const;
  virtual CardList Suggest(const CardList& hand, const CardList& table, const CardList& picks) const;
  virtual void SendThrow(const CardList& picks);
  virtual void SendGiveUp();
  virtual const CardList& TableChallenge() const;
  // Makes a button white or grey with an action and text (null text: kept).
  enum class Action { None, Throw, Gaveup, Unselect, Announce, CancelAnnounce };
  void SetButton(Engine::Node* button, bool white, Action action, const char* text);
  void SetShown(Engine::Node* button, bool shown);
  void SetTint(Engine::Node* button, bool white);
  virtual void OnAction(Action action);

 private:
  Engine::Node* MakeButton(int sprite, const char* name, const char* text);
  void ShowArrowButton(bool show, Engine::Node* button);
  void OnButton(Engine::Node* button);
  bool IsMainTurn() const;
  bool HasFourPairs(const CardList& cards) const;
  void SelectCardAutoMode(const CardList& picks, const CardList& challenge);
  void SelectCardManualMode(const CardList& picks, const CardList& challenge, bool needFour);
  void UnselectCardController();
  void UnselectCardControllerFour();
  void SortCardUpdate(CardRefs cards, std::function<void()> callback);
  static Engine::Routine DealRoutine(Engine::Ref<TLCardOnHand> self, CardRefs cards, std::function<void()> callback);
  static Engine::Routine ThrowRoutine(Engine::Ref<TLCardOnHand> self, CardRefs cards,
                                      std::vector<Engine::Vector3> targets, std::function<void()> callback);
  std::map<const Engine::Node*, Action> actions_;
};

}  // namespace Orvane::TLDL
