#pragma once

#include <array>
#include <span>

#include "domain/cards/Card.h"

namespace Orvane::Sam::Utils {

// One-shot Sam straight test: one card per rank in an unbroken run. The ace
// joins one end, never both and never alone: high beside a king (runs down to
// the 5 at most), low beside a 2 (runs up to the 10 at most); without an ace
// any run between 2 and K counts (2-3-4 is a straight, K-A-2 is not).
// Allocation-free except getSortedCards().
class SamStraightDetector {
 public:
  using Card = Core::Model::Card;
  using CardList = Core::Model::CardList;
  using Rank = Core::Model::Rank;

  // Records one card; false for a repeated rank, an UNDEFINED rank or a null card.
  bool put(const Card* card);
  bool isStraight();
  // The run's cards, lowest first (A-2-3 keeps the ace first, Q-K-A puts it last).
  CardList getSortedCards() const;
  // The run's cards, top first, without allocating.
  std::span<const Card* const> getSortedCardsDesc() const { return {sortedCards_.data(), sortedCount_}; }
  // ACE for a high ace, otherwise the highest rank of the run (THREE for A-2-3).
  Rank getHighestRank() const { return highestRank_; }

 private:
  bool Walk(std::span<const Rank> order);
  bool Filled(Rank rank) const {
    return slots_[static_cast<std::size_t>(Core::Model::ToInt(rank))] != Rank::UNDEFINED;
  }
  void AppendSorted(Rank rank);

  std::array<Rank, Core::Model::RANK_VALUE_COUNT> slots_{};
  int cardsSize_ = 0;
  Rank highestRank_ = Rank::UNDEFINED;
  std::array<const Card*, Core::Model::RANK_VALUE_COUNT> cardsByRank_{};
  std::array<const Card*, Core::Model::RANK_VALUE_COUNT> sortedCards_{};
  std::size_t sortedCount_ = 0;
};

}  // namespace Orvane::Sam::Utils
