#pragma once

// The Sam hint engine: every combination of the hand that beats the one on
// the table, and the weakest of them for the cards picked so far.
//
// Hands come from the server: a hand of more than 13 cards, or one that names
// a card twice or holds a null, is refused (no candidates) before any subset
// search, with a warning in the log.

#include <span>
#include <vector>

#include "domain/cards/Card.h"
#include "games/tienlen_sam/rules/SamCardsOut.h"

namespace Orvane::Sam::Utils {

class SamSuggestion {
 public:
  using Card = Core::Model::Card;
  using CardList = Core::Model::CardList;

  static constexpr std::size_t MAX_HAND_CARDS = 13;

  static const SamCardsOutComparator cardsOutComparator;

  // The weakest beating combination that holds every picked card (a 2 comes
  // after every single), the first found among equals; empty when none.
  static CardList best(const CardList& cards, const CardList& challenge, const CardList& picks);
  // Every beating combination of the hand, in the order of the subsets of
  // ListUtil::getCombinationsFor.
  static std::vector<CardList> findAllCard(const CardList& cards, const CardList& challenge);
  // True when nothing in the hand beats the challenge (best with no picks is empty).
  static bool IsFold(const CardList& cards, const CardList& challenge);
  // The check of a play against the table, as the facade answers it: false
  // when either list forms no combination, else whether the picked cards beat
  // the challenge; without building the two combinations.
  static bool Beats(std::span<const Card* const> cards, std::span<const Card* const> challenge);
};

}  // namespace Orvane::Sam::Utils
