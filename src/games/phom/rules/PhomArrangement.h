#pragma once

#include <span>
#include <vector>

#include "games/phom/rules/PhomCardOrder.h"

namespace Orvane::Phom::Utils {

// The three rules operations the Phom table and hand view use: the points of
// cards, the arrangement of a hand, and the melds a hand can form with cards
// taken from the discard. The game logic forwards to these.
class PhomArrangement {
 public:
  // Ace 1, two 2 ... king 13, summed.
  static int GetMark(std::span<const Card* const> cards);

  // The melds of the best arrangement, each a list in the meld's order, then
  // one list of the remaining cards in display order when any remain.
  // `cards` is changed: it ends holding the cards in no meld, re-sorted by
  // rank order.
  static std::vector<CardList> OrderCards(CardList& cards);

  // The melds of the best arrangement of the hand together with the taken
  // cards in which every taken card lies in a meld and no meld holds two;
  // empty when there is none. `cards` is changed: the taken cards are
  // appended, then the cards of the chosen melds are removed, so it ends
  // holding the hand and taken cards in no chosen meld. A taken card may be
  // in the hand list already.
  static std::vector<CardList> TakenCards(CardList& cards, std::span<const Card* const> takens);

  // Whether the discard may be taken: the hand can meld with the cards taken
  // so far plus the discard (TakenCards finds at least one meld).
  static bool CanTake(std::span<const Card* const> hand, std::span<const Card* const> takensWithDiscard);
};

}  // namespace Orvane::Phom::Utils
