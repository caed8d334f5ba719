/*
 * Runs the player's own hand at a Tien Len table, from the deal through selection and play to the
 * clearing of the room. Start finds the card layers, takes the slots from the hand view and makes
 * the buttons, so SetCardOnHands has to come before it. A tap enters cardSelect through SelectCard
 * or UnselectCard, is judged by the overridable rule methods, and arms or disarms the throw button
 * through actions_. A press only sends a request; StartThrowCard takes the cards out of
 * _cardsPlayer, files them by turn in dictThrowCard and closes the gap. On a new turn IsSuggest
 * must run before CheckCardSelect, which reads its result.
 */
#include "games/tienlen_sam/views/TLCardOnHand.h"

#include <algorithm>
#include <utility>

#include "core/app/GameUtil.h"
#include "core/pools/PoolManager.h"
#include "engine/Engine.h"
#include "engine/controls/CanvasGroup.h"
#include "engine/controls/Image.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "foundation/logging/Logger.h"
#include "games/tienlen_sam/logic/APITldlGame.h"
#include "table/hand/CardDraggable.h"
#include "table/hand/CardOnHands.h"
#include "table/hand/CardSelect.h"
#include "table/hand/TableWidgets.h"
#include "table/logic/TableServices.h"

namespace Orvane::TLDL {

namespace {

using API::APITldlGame;
using Table::CardSelect;

// Dims the plays already lying on the table, so that the newest one, reset to white in
// ThrowRoutine, stands out.
constexpr Engine::Color kGrey = Engine::Color::FromBytes(190, 190, 190, 255);
// Marks a button as not ready. IsArmed compares with exact white, so this or another tint reads as
// unarmed.
constexpr Engine::Color kButtonGrey = Engine::Color::FromBytes(128, 128, 128, 255);

// The hand's own screen places, in half-canvas units of the card layer.
Table::PositionScriptableObject HandPlaces() {
  auto entry = [](const char* name, float x, float y) { return Table::BasePosition{name, x, y, 1, 1}; };
  return Table::PositionScriptableObject{{
      entry(TLCardOnHand::kGaveupButton, 0.30f, -0.34f),
      entry(TLCardOnHand::kThrowButton, 0.62f, -0.34f),
      entry(TLCardOnHand::kUnselectButton, -0.02f, -0.34f),
  }};
}

// Starts at the node itself and climbs, so the nearest enclosing canvas wins; null when the chain
// ends without one.
Table::CanvasGameCard* FindCanvas(Engine::Node* from) {
  for (Engine::Node* n = from; n != nullptr; n = n->Parent())
    if (auto* canvas = n->GetComponent<Table::CanvasGameCard>()) return canvas;
  return nullptr;
}

}  // namespace

// --- set-up -----------------------------------------------------------------------------

void TLCardOnHand::SetCardOnHands(Table::CardOnHands* hand) {
  // Links both ways: the hand view is kept here and gets this object as its controller. Null only
  // drops the view on this side.
  handView = hand;
  if (hand != nullptr) hand->SetController(this);
}

void TLCardOnHand::Start() {
  canvasContains = FindCanvas(&GetNode());
  // Without the card layer nothing below can be placed, so neither slots nor buttons are made. The
  // button methods accept null, so later calls on the missing buttons do nothing.
  if (!canvasContains || !canvasContains->canvasCardMain) {
    Logger::LogError("The Tien Len hand found no card layers");
    return;
  }
  Engine::Node* cardLayer = canvasContains->canvasCardMain.Get();
  if (handView) {
    // The named places replace the ends of the row and are stored before the slots are requested.
    // Without position data the view keeps the ends it already has.
    if (handView->DataPosition != nullptr) {
      const Engine::Vector3 start = handView->DataPosition->GetPositionByName("Start Card", *cardLayer);
      const Engine::Vector3 end = handView->DataPosition->GetPositionByName("End Card", *cardLayer);
      handView->startHold = {start.x, start.y};
      handView->endHold = {end.x, end.y};
    }
    // One slot per card of a full hand. The index in _cardsPlayer is also the index in this list,
    // which is how the deal, the rebuild and the closing of gaps find a card's place.
    _v2PositionCardOnHand = handView->calDistanceCard(kSlots);
    handView->canvasBackCard = canvasContains->canvasBackCard;
  }
  btnGaveup = MakeButton(1, kGaveupButton, kGaveupText);
  btnThrow = MakeButton(0, kThrowButton, kThrowText);
  btnUnselect = MakeButton(1, kUnselectButton, kUnselectText);
}

// With the map empty, OnButton finds no entry and a late press does nothing.
void TLCardOnHand::OnDestroy() { actions_.clear(); }

Engine::Node* TLCardOnHand::MakeButton(int sprite, const char* name, const char* text) {
  Engine::Node* button = Table::ButtonPrefab::CretaButton(sprite);
  // Gives null when the prefab or the button layer is missing; callers store that null and the
  // helpers skip it.
  if (button == nullptr || !canvasContains->canvasButtonGame) return nullptr;
  Engine::Node* layer = canvasContains->canvasButtonGame.Get();
  button->SetParent(layer, false);
  button->SetName(name);
  button->SetLocalScale({1, 1, 1});
  const Engine::Vector3 at = HandPlaces().GetPositionByName(name, *layer);
  button->SetLocalPosition(at);
  // The arrow that points the player at the button to press.
  Engine::Node* arrow = button->AddChild("Arrow");
  arrow->SetAnchoredPosition({0, 52});
  arrow->SetSize({32, 24});
  auto* arrowImage = arrow->AddComponent<Engine::Image>(GetEngine().Atlases().GetSprite("ui", "arrow"));
  // The arrow is decoration, so it must not catch touches meant for what lies beneath it.
  arrowImage->SetRaycastTarget(false);
  arrow->SetActive(false);
  button->AddComponent<Table::ButtonPool>()->arrow = arrow;
  if (auto* caption = button->GetComponent<Engine::Button>()->Caption()) caption->SetText(text);
  // The handler holds a checked reference instead of the bare pointer, so a press after this
  // component is gone is ignored.
  Engine::Ref<TLCardOnHand> self(this);
  Engine::Node* raw = button;
  button->GetComponent<Engine::Button>()->onClick.Add(this, [self, raw] {
    if (self) self->OnButton(raw);
  });
  // A new button is hidden and has no action. It has to be both shown and given an action by
  // SetButton before a press does anything.
  actions_[button] = Action::None;
  button->SetActive(false);
  return button;
}

// --- buttons ----------------------------------------------------------------------------------

void TLCardOnHand::SetShown(Engine::Node* button, bool shown) {
  if (button != nullptr) button->SetActive(shown);
}

// Changes the look only. The action in actions_ stays, so a grey button can still react to a press
// unless SetButton also gives it Action::None.
void TLCardOnHand::SetTint(Engine::Node* button, bool white) {
  if (button == nullptr) return;
  if (auto* image = button->GetComponent<Engine::Image>()) image->SetColor(white ? Engine::Color::White() : kButtonGrey);
}

// Sets colour and action together, which keeps what the player sees in step with what OnButton
// will run. Visibility is left to SetShown.
void TLCardOnHand::SetButton(Engine::Node* button, bool white, Action action, const char* text) {
  if (button == nullptr) return;
  SetTint(button, white);
  actions_[button] = action;
  if (text != nullptr)
    if (auto* caption = button->GetComponent<Engine::Button>()->Caption()) caption->SetText(text);
}

void TLCardOnHand::ShowArrowButton(bool show, Engine::Node* button) {
  if (button == nullptr) return;
  if (auto* pool = button->GetComponent<Table::ButtonPool>()) pool->ShowArrow(show);
}

bool TLCardOnHand::IsArmed(const Engine::Node* button) const {
  // Looks at the whole hierarchy, so a button under a hidden parent is not armed even if it is
  // active itself.
  if (button == nullptr || !button->ActiveInHierarchy()) return false;
  auto it = actions_.find(button);
  const auto* image = button->GetComponent<Engine::Image>();
  return it != actions_.end() && it->second != Action::None && image != nullptr &&
         image->GetColor() == Engine::Color::White();
}

bool TLCardOnHand::ArrowShown(const Engine::Node* button) const {
  if (button == nullptr) return false;
  const auto* pool = button->GetComponent<Table::ButtonPool>();
  return pool != nullptr && pool->arrow && pool->arrow->ActiveSelf();
}

// The one click handler shared by the buttons. It goes by the action stored at the moment of the
// press, not by the button's name or colour, so one button can change its job during a game.
void TLCardOnHand::OnButton(Engine::Node* button) {
  auto it = actions_.find(button);
  if (it == actions_.end()) return;
  switch (it->second) {
    case Action::Throw: return OnClickThrow();
    case Action::Gaveup: return OnClickGaveup();
    case Action::Unselect: return Unselect();
    case Action::Announce:
    case Action::CancelAnnounce: return OnAction(it->second);
    case Action::None: return;
  }
}

// The base hand has no announcements. A derived game overrides this to receive Announce and
// CancelAnnounce presses.
void TLCardOnHand::OnAction(Action) {}

// Brings the buttons up grey with their standard captions but leaves their actions alone. The
// throw button has to be visible this way before ActiveButtonThrow will arm it.
void TLCardOnHand::ShowAllButton() {
  for (auto [button, text] : {std::pair{btnUnselect.Get(), kUnselectText}, std::pair{btnGaveup.Get(), kGaveupText},
                              std::pair{btnThrow.Get(), kThrowText}}) {
    SetShown(button, true);
    if (button == nullptr) continue;
    SetTint(button, false);
    if (auto* caption = button->GetComponent<Engine::Button>()->Caption()) caption->SetText(text);
  }
}

void TLCardOnHand::HideAllButton() {
  // Passes the unselect button's current action back in, so hiding changes only its look, while
  // the other two buttons lose their actions.
  SetButton(btnUnselect.Get(), false, actions_[btnUnselect.Get()], kUnselectText);
  SetButton(btnGaveup.Get(), false, Action::None, kGaveupText);
  SetButton(btnThrow.Get(), false, Action::None, kThrowText);
  for (Engine::Node* b : {btnUnselect.Get(), btnGaveup.Get(), btnThrow.Get()}) SetShown(b, false);
}

// Greys the buttons and restores their captions; visibility and stored actions stay as they were.
void TLCardOnHand::DeactiveAllButton() {
  for (auto [button, text] : {std::pair{btnUnselect.Get(), kUnselectText}, std::pair{btnGaveup.Get(), kGaveupText},
                              std::pair{btnThrow.Get(), kThrowText}}) {
    if (button == nullptr) continue;
    SetTint(button, false);
    if (auto* caption = button->GetComponent<Engine::Button>()->Caption()) caption->SetText(text);
  }
}

// The unselect button is left out because its arrow is not switched on anywhere in this class.
void TLCardOnHand::HideALLArrowButton() {
  ShowArrowButton(false, btnThrow.Get());
  ShowArrowButton(false, btnGaveup.Get());
}

void TLCardOnHand::ActiveButtonThrow() {
  // A hidden throw button stays hidden and inert: no play before the game's buttons were shown.
  if (!btnThrow || !btnThrow->ActiveSelf()) return;
  SetButton(btnThrow.Get(), true, Action::Throw, kThrowText);
}

// The button stays visible and keeps its caption, so a later ActiveButtonThrow can arm it again.
void TLCardOnHand::DeactiveButtonThrow() {
  ShowArrowButton(false, btnThrow.Get());
  SetButton(btnThrow.Get(), false, Action::None, nullptr);
}

void TLCardOnHand::ActiveButtonGaveUp() {
  SetShown(btnGaveup.Get(), true);
  SetButton(btnGaveup.Get(), true, Action::Gaveup, kGaveupText);
}

// Takes the button off the screen, unlike DeactiveButtonGaveUpColor, which leaves it visible but
// inert.
void TLCardOnHand::DeactiveButtonGaveUp() {
  SetShown(btnGaveup.Get(), false);
  SetTint(btnGaveup.Get(), false);
}

void TLCardOnHand::DeactiveButtonGaveUpColor() { SetButton(btnGaveup.Get(), false, Action::None, nullptr); }

void TLCardOnHand::ActiveButtonUnSelect() {
  SetShown(btnUnselect.Get(), true);
  SetButton(btnUnselect.Get(), true, Action::Unselect, kUnselectText);
}

// Only the colour changes. A press on the grey button still reaches Unselect, which returns at
// once when nothing is selected.
void TLCardOnHand::DeactiveButtonUnSelect() { SetTint(btnUnselect.Get(), false); }

// --- selection ---------------------------------------------------------------------------------

bool TLCardOnHand::IsMainTurn() const {
  // With no game logic at the table the answer is no, so turn-bound actions stay closed.
  Core::Model::IGameplay* logic = Table::TableServices::Current().GameLogic();
  return logic != nullptr && logic->IsMainTurn();
}

// --- the game's rules and requests (Tien Len's here) -------------------------------------------

bool TLCardOnHand::Beats(const CardList& picks, const CardList& table) const {
  // This and the following overridable methods are the points where another game swaps in its
  // rules and requests. The selection code goes through them instead of calling the Tien Len rules
  // directly.
  return APITldlGame::CardsOutComparator(picks, table);
}
bool TLCardOnHand::CannotBeat(const CardList& hand, const CardList& table) const {
  return APITldlGame::IsFold(hand, table);
}
TLCardOnHand::CardList TLCardOnHand::Suggest(const CardList& hand, const CardList& table, const CardList& picks) const {
  return APITldlGame::GetSuggestCard(hand, table, picks);
}
void TLCardOnHand::SendThrow(const CardList& picks) { APITldlGame::ThrowCards(picks); }
void TLCardOnHand::SendGiveUp() { APITldlGame::GiveUp(); }

const TLCardOnHand::CardList& TLCardOnHand::TableChallenge() const {
  // The method returns a reference, so the empty answer needs an object that outlives the call.
  static const CardList kNone;
  TLDLGameplay* game = APITldlGame::GetTldlGameplay();
  return game != nullptr ? game->Challenge() : kNone;
}

bool TLCardOnHand::HasFourPairs(const CardList& cards) const { return APITldlGame::IsFourStraightCoupleInHand(cards); }

// Empty references are skipped, so the result can be shorter than _cardsPlayer and its indexes are
// not always slot numbers.
TLCardOnHand::CardList TLCardOnHand::HandCards() const {
  CardList out;
  for (const auto& c : _cardsPlayer)
    if (c) out.push_back(c->card);
  return out;
}

// The order is the order of selection, with suggested cards after the tapped ones, not the slot
// order.
TLCardOnHand::CardList TLCardOnHand::SelectedCards() const {
  CardList out;
  for (const auto& c : cardSelect)
    if (c) out.push_back(c->card);
  return out;
}

// Compares card pointers, not rank and suit, so the argument must be the same Card object that the
// hand shows.
Table::CardSelect* TLCardOnHand::FindCard(const Card* card) const {
  for (const auto& c : _cardsPlayer)
    if (c && c->card == card) return c.Get();
  return nullptr;
}

// Records whether some play in the hand can beat the table. CheckCardSelect, SelectCard and
// UnselectCard read the flag later, so it must be refreshed whenever the table or the hand
// changes.
void TLCardOnHand::IsSuggest(const CardList& table) { isSuggest = !CannotBeat(HandCards(), table); }

void TLCardOnHand::CheckCardSelect(const CardList& table) {
  challenge = table;
  // Opens a fresh choice: the next tap may again be completed by a suggestion.
  isUserSelect = false;
  if (!IsMainTurn()) return;
  // No play in the hand beats the table, so the arrow points at passing. With an empty table the
  // flag is ignored, because there is nothing to beat.
  if (!challenge.empty() && !isSuggest) return ShowArrowButton(true, btnGaveup.Get());
  // From here on the cards were chosen before the turn came and are judged now, so that a prepared
  // play can be sent without tapping again.
  if (cardSelect.empty()) return;
  Core::Model::IGameplay* logic = Table::TableServices::Current().GameLogic();
  const CardList picks = SelectedCards();
  // When leading, a recognised combination is enough.
  if (challenge.empty()) {
    if (logic != nullptr && !logic->IsUncategoryCards(picks)) {
      ActiveButtonThrow();
      ShowArrowButton(true, btnThrow.Get());
    }
    return;
  }
  if (Beats(picks, challenge)) {
    ShowArrowButton(true, btnThrow.Get());
    ActiveButtonThrow();
  }
}

void TLCardOnHand::SelectCard(Engine::Node* obj) {
  auto* card = obj != nullptr ? obj->GetComponent<CardSelect>() : nullptr;
  if (card == nullptr) return;
  // Added before the picks are read below, so the new card takes part in the checks.
  cardSelect.emplace_back(card);
  if (!isTurnAnounce) ActiveButtonUnSelect();
  const CardList picks = SelectedCards();
  if (IsMainTurn()) {
    // With no answer in the hand the card still counts as selected, but the throw button is not
    // armed.
    if (!challenge.empty() && !isSuggest) return;
    // Arms first; the checks that follow take it back if the selection fails. A new early return
    // after this point must therefore decide the button's state itself.
    ActiveButtonThrow();
    if (!challenge.empty()) {
      // The first tap of a turn lets the rules engine complete the play. Once a suggestion was
      // made, isUserSelect is true and further taps are only checked.
      if (isSuggest && !isUserSelect) return SelectCardAutoMode(picks, challenge);
      return SelectCardManualMode(picks, challenge, false);
    }
  } else {
    // Out of turn only the chop by four consecutive pairs, after the own pass.
    if (!(isFour && mainGave)) return;
    const CardList& table = TableChallenge();
    if (!APITldlGame::IsChallengeForFourStraightCouple(table)) return;
    ActiveButtonThrow();
    if (isUserSelect) return SelectCardManualMode(picks, table, true);
    // The tapped cards are the seed, and the engine looks for a chop around them.
    const CardList suggestion = Suggest(HandCards(), table, picks);
    if (!HasFourPairs(suggestion)) return DeactiveButtonThrow();
    if (!suggestion.empty()) isUserSelect = true;
    for (const Card* c : suggestion) {
      // Cards already picked are skipped, or they would stand in cardSelect twice.
      if (std::find(picks.begin(), picks.end(), c) != picks.end()) continue;
      if (CardSelect* s = FindCard(c)) {
        s->SuggestCard();
        cardSelect.emplace_back(s);
      }
    }
    // More selected cards than suggested ones means a tapped card is not part of the chop. With 8
    // suggested cards and one tapped card outside them, 9 are selected, 9 > 8, and the button is
    // disarmed.
    if (cardSelect.size() > suggestion.size()) return DeactiveButtonThrow();
  }
  Core::Model::IGameplay* logic = Table::TableServices::Current().GameLogic();
  // Reached when leading and after an out-of-turn suggestion. The selection is read again because
  // the suggestion may have added cards since picks was taken.
  if (logic == nullptr || logic->IsUncategoryCards(SelectedCards())) return DeactiveButtonThrow();
  ShowArrowButton(true, btnThrow.Get());
}

void TLCardOnHand::SelectCardAutoMode(const CardList& picks, const CardList& table) {
  const CardList suggestion = Suggest(HandCards(), table, picks);
  // An empty suggestion leaves the flag down, so the next tap asks the engine again with one more
  // card.
  if (!suggestion.empty()) isUserSelect = true;
  for (const Card* c : suggestion) {
    if (std::find(picks.begin(), picks.end(), c) != picks.end()) continue;
    if (CardSelect* s = FindCard(c)) {
      s->SuggestCard();
      cardSelect.emplace_back(s);
    }
  }
  Core::Model::IGameplay* logic = Table::TableServices::Current().GameLogic();
  // The sizes tell whether the taps fit the suggestion. One tap inside a suggested three gives 3
  // >= 3 and the arrow appears; one tap outside gives 4 selected cards, 3 >= 4 fails, and the
  // button is disarmed.
  if (suggestion.size() >= cardSelect.size() && logic != nullptr && !logic->IsUncategoryCards(SelectedCards())) {
    ShowArrowButton(true, btnThrow.Get());
  } else {
    DeactiveButtonThrow();
  }
}

// Adds no cards; it judges exactly what is selected. needFour is set for the chop out of turn,
// where beating the table is not enough without four pairs.
void TLCardOnHand::SelectCardManualMode(const CardList& picks, const CardList& table, bool needFour) {
  if (isUserSelect && Beats(picks, table) && (!needFour || HasFourPairs(picks))) {
    ShowArrowButton(true, btnThrow.Get());
  } else {
    DeactiveButtonThrow();
  }
}

void TLCardOnHand::UnselectCard(Engine::Node* obj) {
  if (cardSelect.empty()) {
    DeactiveButtonThrow();
    return DeactiveButtonUnSelect();
  }
  // Also drops references whose card no longer exists, so that the emptiness test below counts
  // living cards only.
  cardSelect.erase(std::remove_if(cardSelect.begin(), cardSelect.end(),
                                  [&](const Engine::Ref<CardSelect>& c) { return !c || &c->GetNode() == obj; }),
                   cardSelect.end());
  // During an announcement an emptied selection does not take this shortcut and goes on to the
  // turn checks.
  if (cardSelect.empty() && !isTurnAnounce) {
    DeactiveButtonThrow();
    return DeactiveButtonUnSelect();
  }
  if (IsMainTurn()) {
    // Without an answer in the hand the throw button was not armed by the selection, so there is
    // nothing to judge again.
    if (challenge.empty() || isSuggest) UnselectCardController();
  } else if (isFour && mainGave) {
    UnselectCardControllerFour();
  }
}

void TLCardOnHand::UnselectCardController() {
  // Arms before the test as SelectCard does, since removing a card can turn a failed selection
  // into a good one.
  ActiveButtonThrow();
  Core::Model::IGameplay* logic = Table::TableServices::Current().GameLogic();
  const CardList picks = SelectedCards();
  const bool ok = challenge.empty() ? (logic != nullptr && !logic->IsUncategoryCards(picks))
                                    : Beats(picks, challenge);
  if (ok) {
    ShowArrowButton(true, btnThrow.Get());
  } else {
    DeactiveButtonThrow();
  }
}

void TLCardOnHand::UnselectCardControllerFour() {
  // Same arm-then-check pattern for the chop. It compares with the table's current play, because
  // challenge is only stored by CheckCardSelect.
  ActiveButtonThrow();
  const CardList picks = SelectedCards();
  if (Beats(picks, TableChallenge()) && HasFourPairs(picks)) {
    ShowArrowButton(true, btnThrow.Get());
  } else {
    DeactiveButtonThrow();
  }
}

// isUserSelect is left as it is: after a suggestion was put down, the next taps are checked
// without a new suggestion until CheckCardSelect runs.
void TLCardOnHand::Unselect() {
  if (cardSelect.empty()) return;
  for (auto& c : cardSelect)
    if (c && c->myCardDraggable) c->myCardDraggable->UnToggle02();
  cardSelect.clear();
  DeactiveButtonThrow();
  DeactiveButtonUnSelect();
}

void TLCardOnHand::ThrowRefused() {
  Unselect();
  if (IsMainTurn()) {
    // Refreshes the flag before CheckCardSelect reads it. That call also clears isUserSelect, so
    // suggestions work again.
    IsSuggest(TableChallenge());
    CheckCardSelect(TableChallenge());
  }
}

// --- four pairs --------------------------------------------------------------------------------------

void TLCardOnHand::CheckFourStraightCoupleInHand() {
  // The flag only falls here. Cards only leave a hand during play, so four pairs once lost cannot
  // return, and the costly question is not asked again until ResetRoom raises the flag.
  if (isFour) isFour = HasFourPairs(HandCards());
}

void TLCardOnHand::UnSelectFourStraightCouple() {
  if (isFour && HasFourPairs(SelectedCards())) Unselect();
}

// Judges a selection made before the pass: once the player has given up, four pairs already picked
// may become playable out of turn. Other selections are left untouched.
void TLCardOnHand::CheckFourStraightInHand(bool gave) {
  const CardList picks = SelectedCards();
  if (!gave || !HasFourPairs(picks)) return;
  const CardList& table = TableChallenge();
  if (Beats(picks, table) && APITldlGame::IsChallengeForFourStraightCouple(table)) {
    ActiveButtonThrow();
    ShowArrowButton(true, btnThrow.Get());
  } else {
    DeactiveButtonThrow();
  }
}

// --- requests -----------------------------------------------------------------------------------------

void TLCardOnHand::OnClickThrow() {
  // isFour opens the way for a play out of turn; the stricter conditions follow once the picks are
  // known.
  if (!IsMainTurn() && !isFour) return;
  const CardList picks = SelectedCards();
  Core::Model::IGameplay* logic = Table::TableServices::Current().GameLogic();
  if (picks.empty() || logic == nullptr || logic->IsUncategoryCards(picks)) return;
  if (!IsMainTurn()) {
    // Out of turn the only play is four consecutive pairs on a play they may cut.
    const CardList& table = TableChallenge();
    // The same conditions that armed the button are tested again, since the table may have changed
    // between the selection and the press.
    if (!mainGave || !HasFourPairs(picks) || !APITldlGame::IsChallengeForFourStraightCouple(table) ||
        !Beats(picks, table))
      return;
  } else if (!challenge.empty() && !Beats(picks, challenge)) {
    return;  // the rules engine says it does not beat the table: never sent
  }
  SendThrow(picks);
  // Disarmed right after sending, so a second press cannot send the same play twice. The cards
  // stay selected until the answer arrives.
  DeactiveButtonThrow();
}

void TLCardOnHand::OnClickGaveup() {
  if (!IsMainTurn()) return;
  SendGiveUp();
  // Leaves the button visible but without an action, so the pass is requested once.
  DeactiveButtonGaveUpColor();
}

// --- cards on the table ----------------------------------------------------------------------------------

void TLCardOnHand::StartThrowCard(const CardList& cards, int turn, std::function<void()> callback) {
  // Dragging stays off until the remaining cards have slid into place, because a reorder meanwhile
  // would work on positions still in motion.
  if (handView) handView->notAuthorizeDrag = true;
  // A start value above any slot of the thirteen, so the first played card found replaces it. If
  // none is found, the clamp below leaves nothing to slide.
  std::size_t gapStart = 20;
  CardRefs thrown;
  for (const Card* card : cards) {
    auto it = std::find_if(_cardsPlayer.begin(), _cardsPlayer.end(),
                           [&](const Engine::Ref<CardSelect>& c) { return c && c->card == card; });
    if (it != _cardsPlayer.end()) {
      // A card being dragged must be released before it leaves the hand, or the drag would go on
      // with a card that is already played.
      if (whatCardDragging && &(*it)->GetNode() == whatCardDragging.Get() && (*it)->myCardDraggable)
        (*it)->myCardDraggable->OnEndDrag();
      // Keeps the leftmost gap. With slots 4 and 7 played from 13 cards, the first gives 4, the
      // second has moved to 6 after the erase, and the minimum stays 4. The 7 cards now at 4 to 10
      // then slide.
      gapStart = std::min(gapStart, static_cast<std::size_t>(it - _cardsPlayer.begin()));
      thrown.push_back(*it);
      _cardsPlayer.erase(it);
    }
    cardSelect.erase(std::remove_if(cardSelect.begin(), cardSelect.end(),
                                    [&](const Engine::Ref<CardSelect>& c) { return !c || c->card == card; }),
                     cardSelect.end());
  }
  // Cards still selected but not part of this play are reset too, so the hand returns to rest
  // before it slides.
  for (auto& c : cardSelect)
    if (c && c->myCardDraggable) c->myCardDraggable->ResetAction();
  cardSelect.clear();
  ThrowCard(thrown, turn, std::move(callback));
  CardRefs sliding;
  for (std::size_t i = std::min(gapStart, _cardsPlayer.size()); i < _cardsPlayer.size(); ++i) sliding.push_back(_cardsPlayer[i]);
  Engine::Ref<TLCardOnHand> self(this);
  SortCardUpdate(sliding, [self] {
    if (!self) return;
    self->BlockRaycastCard(true);
    if (self->handView) self->handView->notAuthorizeDrag = false;
  });
  // Runs after the played cards were erased, so it judges what is left in the hand.
  CheckFourStraightCoupleInHand();
}

void TLCardOnHand::SortCardUpdate(CardRefs cards, std::function<void()> callback) {
  // Nothing to move still counts as done, so StartThrowCard gets its unlock even when the played
  // cards were the rightmost ones.
  if (cards.empty()) {
    if (callback) callback();
    return;
  }
  for (std::size_t k = 0; k < cards.size(); ++k) {
    CardSelect* c = cards[k].Get();
    if (c == nullptr) continue;
    if (whatCardDragging && &c->GetNode() == whatCardDragging.Get() && c->myCardDraggable) c->myCardDraggable->OnEndDrag();
    // The slot comes from the card's place in the whole hand, not from k, which only counts the
    // cards that slide.
    auto index = static_cast<std::size_t>(std::find(_cardsPlayer.begin(), _cardsPlayer.end(), cards[k]) - _cardsPlayer.begin());
    if (index >= _v2PositionCardOnHand.size()) index = _v2PositionCardOnHand.size() - 1;
    const Engine::Vector2 slot = _v2PositionCardOnHand[index];
    // Only the last card carries the callback, so it runs once for the whole slide.
    c->AnimSortCard({slot.x, slot.y, 0}, 1, k + 1 == cards.size() ? callback : nullptr);
  }
}

void TLCardOnHand::ThrowCard(CardRefs cards, int turn, std::function<void()> callback) {
  // An empty play leaves the table unchanged, and the callback is not run.
  if (cards.empty()) return;
  CardRefs& round = dictThrowCard[turn];
  // Greys the earlier plays of this turn before the new cards join the same list.
  for (auto& c : round)
    if (c && c->myImage) c->myImage->SetColor(kGrey);
  Engine::IRandom& random = GetEngine().Random();
  const int a = random.Range(-30, 30);
  const int b = random.Range(-50, 50);
  const int n = static_cast<int>(cards.size());
  std::vector<Engine::Vector3> targets;
  // Spreads the cards 50 units apart around a randomly shifted centre. With a = 10 and 3 cards, n
  // / 2 is 1 and the places are -40, 10 and 60; with 4 cards they are -90, -40, 10 and 60.
  for (int i = 0; i < n; ++i) targets.push_back({static_cast<float>(a - (n / 2) * 50 + 50 * i), static_cast<float>(b), 0});
  // Filed before the animation starts, so NewRound and ResetRoom can find cards that are still
  // flying.
  for (auto& c : cards) round.push_back(c);
  Engine::StartRoutine(this, ThrowRoutine(this, std::move(cards), std::move(targets), std::move(callback)));
}

// Parameters are taken by value because the routine outlives the call that starts it. self is
// checked again after waits, since the hand may be gone by then.
Engine::Routine TLCardOnHand::ThrowRoutine(Engine::Ref<TLCardOnHand> self, CardRefs cards,
                                           std::vector<Engine::Vector3> targets, std::function<void()> callback) {
  co_await Engine::Wait::EndOfFrame{};
  if (!self || !self->canvasContains) co_return;
  for (auto& c : cards) {
    if (!c) continue;
    // The cards fly on a temporary layer and move to the final throw layer one by one as each
    // lands.
    c->GetNode().SetParent(self->canvasContains->canvasThrowCardTemp.Get(), true);
    c->GetNode().SetLocalRotation(static_cast<float>(self->GetEngine().Random().Range(-7, 7)));
  }
  co_await Engine::Wait::Seconds(0.01);
  co_await Engine::Wait::EndOfFrame{};
  // More than five cards start together so that long plays do not drag on. Five cards start 0.02
  // seconds apart, about 0.1 seconds in all.
  const double delay = cards.size() > 5 ? 0.0 : 0.02;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    if (delay > 0) co_await Engine::Wait::Seconds(delay);
    if (!self || !cards[i]) co_return;
    CardSelect* c = cards[i].Get();
    c->BlockRayCast(false);
    if (c->myImage) c->myImage->SetColor(Engine::Color::White());
    Engine::Ref<CardSelect> ref(c);
    const bool last = i + 1 == cards.size();
    c->AnimThrowCard(targets[i], 2, [self, ref, last, callback] {
      if (self && ref && self->canvasContains) ref->GetNode().SetParent(self->canvasContains->canvasThrowCard.Get(), true);
      if (last && callback) callback();
    });
  }
}

void TLCardOnHand::NewRound(int oldRound) {
  if (dictThrowCard.size() > 1) {
    // The map is ordered by turn number, so its first entry is the oldest play. With turns 1 and 2
    // held, NewRound(2) returns turn 1 to the pool and turns the cards of turn 2 face down.
    auto lowest = dictThrowCard.begin();
    for (auto& c : lowest->second)
      if (c) Pool::GameObjectExtension::DestroyAndReturnToPool(&c->GetNode(), CardSelect::kPool);
    dictThrowCard.erase(lowest);
  }
  auto it = dictThrowCard.find(oldRound);
  // The requested round may be absent, or may be the one just removed, and then there is nothing
  // to turn over.
  if (it == dictThrowCard.end()) return;
  const Engine::Sprite* back = canvasContains ? canvasContains->GetSprite("back_card") : nullptr;
  for (auto& c : it->second) {
    if (!c || !c->myImage) continue;
    c->myImage->SetColor(kGrey);
    c->myImage->SetSprite(back);
  }
}

// --- deal and rebuild ------------------------------------------------------------------------------------------

void TLCardOnHand::DealCardMain(CardRefs cards, std::function<void()> callback) {
  // The hand is complete in _cardsPlayer before the first card moves, so rule checks work during
  // the animation. The routine receives its own copy of the list.
  _cardsPlayer = std::move(cards);
  Engine::StartRoutine(Table::TableServices::Current().RoutineHost(), DealRoutine(this, _cardsPlayer, std::move(callback)));
  CheckFourStraightCoupleInHand();
}

Engine::Routine TLCardOnHand::DealRoutine(Engine::Ref<TLCardOnHand> self, CardRefs cards, std::function<void()> callback) {
  if (!self) co_return;
  // Blocks the whole layer while cards fly in; the landing of the last card opens it again.
  self->BlockRayCastAllCard(false);
  for (std::size_t i = 0; i < cards.size(); ++i) {
    co_await Engine::Wait::Seconds(0.02);
    if (!self || !cards[i]) co_return;
    CardSelect* c = cards[i].Get();
    c->SetHand(self->handView.Get());
    // Cards beyond the last slot share it: with 13 slots, index 13 is placed at slot 12.
    const Engine::Vector2 slot = self->_v2PositionCardOnHand[std::min(i, self->_v2PositionCardOnHand.size() - 1)];
    const bool last = i + 1 == cards.size();
    c->AnimDealCard({slot.x, slot.y, 0}, 1, [self, last, callback] {
      // Each landing calls this, but only the last one reopens the hand and reports that the deal
      // is done.
      if (!self || !last) return;
      self->BlockRayCastAllCard(true);
      self->BlockRaycastCard(true);
      if (callback) callback();
    });
  }
  co_await Engine::Wait::EndOfFrame{};
}

// Puts the whole hand in place at once, without animation, so the callback has run by the time
// this returns.
void TLCardOnHand::RS_DecalCard(CardRefs cards, std::function<void()> callback) {
  _cardsPlayer = std::move(cards);
  for (auto& c : _cardsPlayer)
    if (c) c->BlockRayCast(false);
  for (std::size_t i = 0; i < _cardsPlayer.size(); ++i) {
    CardSelect* c = _cardsPlayer[i].Get();
    if (c == nullptr) continue;
    c->SetHand(handView.Get());
    // Shows the card's own face, since it may still carry another picture.
    if (c->myImage) c->myImage->SetSprite(c->spCard);
    if (canvasContains) c->GetNode().SetParent(canvasContains->canvasCardMain.Get(), false);
    c->GetNode().SetLocalScale({1, 1, 1});
    const Engine::Vector2 slot = _v2PositionCardOnHand[std::min(i, _v2PositionCardOnHand.size() - 1)];
    c->GetNode().SetLocalPosition({slot.x, slot.y, 0});
    c->GetNode().SetLocalRotation(0);
    // The stored place has to match the new slot, as it is kept apart from the node's own
    // position.
    c->pPosition = slot;
    c->Y = slot.y;
  }
  for (auto& c : _cardsPlayer)
    if (c) c->BlockRayCast(true);
  if (callback) callback();
  CheckFourStraightCoupleInHand();
}

void TLCardOnHand::ShowCardRemaning(CardRefs cards, float x, float y, Table::location location) {
  const bool right = location == Table::location::right;
  std::vector<Engine::Vector3> points;
  for (std::size_t i = 0; i < cards.size(); ++i)
    points.push_back({x + (right ? -35.0f : 35.0f) * static_cast<float>(i), y, 0});
  // The right-hand row is built leftwards from x and then reversed, so cards still read from left
  // to right. With x = 400 and 3 cards, the places 400, 365, 330 become 330, 365, 400; on the
  // other side the row runs 400, 435, 470.
  if (right) std::reverse(points.begin(), points.end());
  for (std::size_t i = 0; i < cards.size(); ++i) {
    CardSelect* c = cards[i].Get();
    if (c == nullptr) continue;
    if (canvasContains) c->GetNode().SetParent(canvasContains->canvasCardReanming.Get(), false);
    c->GetNode().SetLocalPosition(points[i]);
    c->GetNode().SetLocalScale(Util::GetScale(3));
    // Kept in a list of their own so that ResetRoom can return them to the pool.
    _ThrowCard.push_back(cards[i]);
  }
}

void TLCardOnHand::BlockRayCastAllCard(bool on) {
  if (!canvasContains || !canvasContains->canvasCardMain) return;
  Engine::Node* layer = canvasContains->canvasCardMain.Get();
  auto* group = layer->GetComponent<Engine::CanvasGroup>();
  // The group is added on first use. It switches touches for the layer as a whole, while
  // BlockRaycastCard works card by card.
  if (group == nullptr) group = layer->AddComponent<Engine::CanvasGroup>();
  group->blocksRaycasts = on;
}

void TLCardOnHand::BlockRaycastCard(bool on) {
  for (auto& c : _cardsPlayer)
    if (c) c->BlockRayCast(on);
}

void TLCardOnHand::ResetRoom() {
  // The selection points at cards that _cardsPlayer also holds. It is only cleared, so each of
  // them goes back to the pool once.
  cardSelect.clear();
  auto back = [](CardRefs& list) {
    for (auto& c : list)
      if (c) Pool::GameObjectExtension::DestroyAndReturnToPool(&c->GetNode(), CardSelect::kPool);
    list.clear();
  };
  back(_cardsPlayer);
  back(_ThrowCard);
  for (auto& [round, list] : dictThrowCard) back(list);
  dictThrowCard.clear();
  // Raised again for the next hand; the check after the deal lowers it if there are no four pairs.
  // This is why the room must be reset before new cards are dealt.
  isFour = true;
}

void TLCardOnHand::TurnAnounce(bool on) {
  isTurnAnounce = on;
  // SelectCard holds back the unselect button during an announcement, so it is brought up here if
  // cards were picked meanwhile.
  if (!on && !cardSelect.empty()) ActiveButtonUnSelect();
}

// --- reorder -------------------------------------------------------------------------------------------------------

void TLCardOnHand::CheckCardOnHand(Engine::Node* obj, Engine::Node* placeholder) {
  if (obj == nullptr || placeholder == nullptr || _cardsPlayer.empty()) return;
  const float x = obj->Position().x;
  const int own = obj->GetSiblingIndex();
  // Stays at the last slot when no card lies to the right of the dragged one.
  int target = static_cast<int>(_cardsPlayer.size()) - 1;
  for (std::size_t i = 0; i < _cardsPlayer.size(); ++i) {
    if (_cardsPlayer[i] && _cardsPlayer[i]->GetNode().Position().x > x) {
      // Finds the first card to the right and steps back by one if the dragged card came from the
      // left of it. Dragged from 2 to between 5 and 6, i is 6 and the target 5; dragged from 6 to
      // between 2 and 3, i is 3 and the target stays 3.
      target = static_cast<int>(i) - (own < static_cast<int>(i) ? 1 : 0);
      break;
    }
  }
  target = std::clamp(target, 0, static_cast<int>(_cardsPlayer.size()) - 1);
  auto dragged = std::find_if(_cardsPlayer.begin(), _cardsPlayer.end(),
                              [&](const Engine::Ref<CardSelect>& c) { return c && &c->GetNode() == obj; });
  CardSelect* other = _cardsPlayer[static_cast<std::size_t>(target)].Get();
  // The target may be the dragged card itself, which means it has not passed a neighbour and
  // nothing is swapped.
  if (other != nullptr && &other->GetNode() != obj && dragged != _cardsPlayer.end()) {
    Engine::Node& o = other->GetNode();
    // Both places are read before either node moves, since each one takes the other's x.
    const Engine::Vector3 old = o.LocalPosition();
    const Engine::Vector3 hole = placeholder->LocalPosition();
    // Only x changes, so the neighbour keeps its own height. With the hole at 100 and the
    // neighbour at 160, the neighbour goes to 100 and the hole to 160.
    o.SetLocalPosition({hole.x, old.y, old.z});
    other->pPosition = {hole.x, other->pPosition.y};
    o.SetSiblingIndex(own);
    // The list is swapped together with the nodes, because later slides and rebuilds place cards
    // by their index in it.
    std::iter_swap(dragged, _cardsPlayer.begin() + target);
    placeholder->SetLocalPosition({old.x, hole.y, hole.z});
  }
  obj->SetSiblingIndex(other != nullptr ? other->GetNode().GetSiblingIndex() : own);
}

}  // namespace Orvane::TLDL
