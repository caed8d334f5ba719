#pragma once

#include <array>
#include <span>

#include "domain/cards/Card.h"

namespace Orvane::Utils {

// One-shot straight test shared by the thirteen-card arrangement game and the
// three-card betting game: cards of consecutive ranks, one card per rank. The
// ace counts high beside a king and low beside a deuce, never both, and a run
// never wraps past the ace (K-A-2 is no straight).
//
// Put the cards, then run one test; the test changes the detector, so make a
// new one for every hand. Nothing here allocates except getSortedCards().
class StraightDetector {
 public:
  using Card = Core::Model::Card;
  using CardList = Core::Model::CardList;
  using Rank = Core::Model::Rank;

  // Records one card; false when its rank was put already (or the card is null).
  // Every call counts towards the cards the test must account for.
  bool put(const Card* card);
  // Puts the cards in order and answers false at the first one put refuses
  // (the rest are not put); otherwise isStraight().
  bool isStraight(std::span<const Card* const> cards);
  // Tests the cards put so far.
  bool isStraight();
  // The run test over slot values read from the top down (empty slots UNDEFINED).
  bool isSequence(std::span<const Rank> ranks);

  // ACE for an ace-high straight, else the top rank; UNDEFINED before a test.
  Rank getHighestRank() const { return highestRank_; }
  // The first card put of the highest rank; null when no highest rank was found.
  const Card* getHighestCard() const;
  // The run's cards, highest first (an ace-low run ends with its ace).
  std::span<const Card* const> getSortedCardsDesc() const { return {sortedCards_.data(), sortedCount_}; }
  // A new list of the run's cards, lowest first.
  CardList getSortedCards() const;

 private:
  void AppendSorted(const Card* card);

  // Slot per rank value: UNDEFINED, or the rank itself once a card of it was put.
  std::array<Rank, Core::Model::RANK_VALUE_COUNT> slots_{};
  int cardsSize_ = 0;
  Rank highestRank_ = Rank::UNDEFINED;
  // The first card put of each rank.
  std::array<const Card*, Core::Model::RANK_VALUE_COUNT> cardsByRank_{};
  std::array<const Card*, Core::Model::RANK_VALUE_COUNT> sortedCards_{};
  std::size_t sortedCount_ = 0;
};

}  // namespace Orvane::Utils
