#pragma once

// The Sam rules engine written the way its rules read, step by step: a
// straight detector with a slot per rank, a map of the first card of each
// rank and a list of the run's cards; the classifier trying the types one
// tester at a time; the hint search classifying every subset of the list of
// subsets (ListUtil) and sorting the beating combinations weakest first.
//
// It is kept beside the engine the client runs (SamCardsOutSet,
// SamStraightDetector, SamSuggestion), which must give the same answers: the
// tests compare the two on many random hands, and the benchmarks measure one
// against the other. Untrusted input is refused exactly as the engine refuses
// it (a hand of more than 13 cards or naming a card twice, a challenge of more
// than 13 cards, a null card).

#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

#include "domain/cards/Card.h"
#include "games/tienlen_sam/rules/SamCardsOut.h"

namespace Orvane::Sam::Utils {

class SamPlainStraightDetector {
 public:
  using Card = Core::Model::Card;
  using CardList = Core::Model::CardList;
  using Rank = Core::Model::Rank;

  bool put(const Card* card);
  bool isStraight();
  // The run's cards, lowest first.
  CardList getSortedCards() const;
  Rank getHighestRank() const { return highestRank; }

 private:
  Rank& Slot(Rank rank);
  // Walks the ranks from the top down and counts the unbroken run.
  bool Walk(const std::vector<Rank>& order);

  // rankA, rank2 ... rankK: the rank itself once a card of it was put.
  std::array<Rank, Core::Model::RANK_VALUE_COUNT> slots{};
  int cardsSize = 0;
  Rank highestRank = Rank::UNDEFINED;
  std::unordered_map<Rank, const Card*> cardsByRank;
  CardList sortedCards;  // from the top down
};

class SamPlainCardsOutSet {
 public:
  using Card = Core::Model::Card;
  using CardList = Core::Model::CardList;

  SamCardsOutType cardsOutType = SamCardsOutType::GABAGE;

  explicit SamPlainCardsOutSet(SamCardsOutType type) : cardsOutType(type) {}

  static std::optional<SamCardsOut> getSamCardsOut(const CardList& cards);
  std::optional<SamCardsOut> isCompatible(const CardList& cards) const;
  static bool isSameRank(const CardList& cards);
};

class SamPlainSuggestion {
 public:
  using Card = Core::Model::Card;
  using CardList = Core::Model::CardList;

  static CardList best(const CardList& cards, const CardList& challenge, const CardList& picks);
  static std::vector<CardList> findAllCard(const CardList& cards, const CardList& challenge);
  // best() with no picks finds nothing.
  static bool IsFold(const CardList& cards, const CardList& challenge);
  // The check of a play against the table: false when the picked cards form
  // no combination, else whether they beat the challenge.
  static bool Beats(const CardList& cards, const CardList& challenge);
};

}  // namespace Orvane::Sam::Utils
