#pragma once

// The Tien Len hint engine: can the hand beat the combination on the table at
// all (IsFold), which combinations of the hand beat it (findAllCard), and
// which one to propose for the cards picked so far (best).
//
// Candidates are found in a fixed order, which is the tie-break of best: the
// subsets of a pool come in the order of ListUtil::getCombinationsFor. The
// search is partial on purpose in two places: against a single 2 the cutting
// combinations are taken without comparing them with the 2 (five pairs
// included), and the search stops after the first cutting type that brings
// the count of candidates above 3; against a pair of 2s, a quadruple or three
// pairs, the stronger types are likewise taken without comparison.
//
// Hands come from the server: a hand of more than 13 cards, or one that names
// a card twice or holds a null, is refused (a fold, no candidates) before any
// subset search, with a warning in the log.

#include <span>
#include <vector>

#include "domain/cards/Card.h"
#include "games/tienlen_sam/rules/TLCardsOutComparator.h"

namespace Orvane::TLDL::Utils {

class TLMNSuggestion {
 public:
  using Card = Core::Model::Card;
  using CardList = Core::Model::CardList;

  // The largest hand the engine searches.
  static constexpr std::size_t MAX_HAND_CARDS = 13;

  // True when the player can only pass: an empty hand or challenge, an
  // unclassifiable challenge, a refused hand, or no beating combination.
  // Sorts `cards` in place by rank order before the search.
  static bool IsFold(CardList& cards, const CardList& challenge);
  // The proposed combination: the largest candidate that holds every picked
  // card, the first found among equals; empty when there is none. Sorts `cards`
  // in place by rank order.
  static CardList best(CardList& cards, const CardList& challenge, const CardList& picks);
  // Every candidate, in the order found. Sorts `cards` in place by rank order
  // when the search pools the same-rank cards (a pair-type or 2 challenge).
  static std::vector<CardList> findAllCard(CardList& cards, const CardList& challenge);
  // findAllCard would find at least one candidate (the search stops at the first).
  static bool IsFindCard(CardList& cards, const CardList& challenge);
  // Thins a pool of more than 10 same-rank cards for the runs-of-pairs search:
  // only the cards whose rank lies in a run of three or more consecutive ranks
  // stay (every such run, not only one), or all when there is no such run.
  static CardList& _FilterCard(CardList& cards);
  // The check of a play against the table, as the facade answers it (both
  // lists classified, the picked cards beat the challenge), without building
  // the two combinations.
  static bool Beats(std::span<const Card* const> cards, std::span<const Card* const> challenge);

  static const TLCardsOutComparator cardsOutComparator;
};

}  // namespace Orvane::TLDL::Utils
