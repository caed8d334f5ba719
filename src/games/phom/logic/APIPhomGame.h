#pragma once

#include <span>
#include <vector>

#include "domain/cards/Card.h"
#include "games/phom/logic/PhomGameplay.h"

namespace Orvane::Phom::API {

// What the Phom hand view and table reach of the game: the five requests and
// the arrangement rules. No operation changes the model: it changes when the
// server's answer arrives. Main thread.
class APIPhomGame {
 public:
  using CardList = Core::Model::CardList;

  // The Phom game logic being played; null when the table's logic is none or
  // another game's.
  static PhomGameplay* GetPhomGameplay();
  static void PickCard();                        // "1a"; answer "1d"
  static void ThrowCard(const CardList& cards);  // "1b"; answer "1e"
  static void TakeCard(const CardList& cards);   // "1c"; answer "1g"
  static void Reveal(const CardList& cards);     // "1d"; answer "1i"
  static void SendCard(const CardList& cards);   // "1e"; answer "1j" (empty: lay off nothing)

  // The melds of the best arrangement, then the remaining cards.
  static std::vector<CardList> OrderCards(const CardList& cards);
  // The melds that hold every taken card, at most one per meld; empty when none.
  static std::vector<CardList> TakenCards(const CardList& cards, const CardList& takens);
  static int GetMark(const CardList& cards);
  // Display order of cards in no meld.
  static CardList SortRelatedCards(const CardList& cards);
  // Whether the hand may take the last discard of the current game (the same
  // check the server makes); false without a game or a discard.
  static bool CanTakeCard(const CardList& hand, const CardList& takens);

  APIPhomGame() = delete;
};

}  // namespace Orvane::Phom::API
