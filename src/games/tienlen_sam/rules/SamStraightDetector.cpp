/*
 * Tests whether the cards put in form a Sam straight and stores the run as it counts, in fixed
 * arrays. After the last put, isStraight picks one of three rank orders by the neighbours of the
 * ace, and Walk follows it from the top down. The sorted cards and the top rank are valid after a
 * successful isStraight.
 */
#include "games/tienlen_sam/rules/SamStraightDetector.h"

namespace Orvane::Sam::Utils {

using Core::Model::Rank;
using Core::Model::ToInt;

namespace {

// The ace is left out because isStraight stores it before this walk.
constexpr std::array<Rank, 9> kAceHighWalk{Rank::KING,  Rank::QUEEN, Rank::JACK, Rank::TEN, Rank::NINE,
                                           Rank::EIGHT, Rank::SEVEN, Rank::SIX,  Rank::FIVE};
constexpr std::array<Rank, 10> kAceLowWalk{Rank::TEN,  Rank::NINE, Rank::EIGHT, Rank::SEVEN, Rank::SIX,
                                           Rank::FIVE, Rank::FOUR, Rank::THREE, Rank::DEUCE, Rank::ACE};
constexpr std::array<Rank, 12> kNoAceWalk{Rank::KING, Rank::QUEEN, Rank::JACK,  Rank::TEN,
                                          Rank::NINE, Rank::EIGHT, Rank::SEVEN, Rank::SIX,
                                          Rank::FIVE, Rank::FOUR,  Rank::THREE, Rank::DEUCE};

}  // namespace

bool SamStraightDetector::put(const Card* card) {
  ++cardsSize_;
  if (card == nullptr || !Core::Model::IsRealRank(card->rank)) return false;
  const auto slot = static_cast<std::size_t>(ToInt(card->rank));
  if (cardsByRank_[slot] == nullptr) cardsByRank_[slot] = card;
  if (slots_[slot] != Rank::UNDEFINED) return false;
  slots_[slot] = card->rank;
  return true;
}

bool SamStraightDetector::isStraight() {
  if (Filled(Rank::ACE)) {
    const bool king = Filled(Rank::KING);
    const bool deuce = Filled(Rank::DEUCE);
    if (king == deuce) return false;  // the ace joins exactly one end
    if (king) {
      highestRank_ = Rank::ACE;
      AppendSorted(Rank::ACE);
      // The ace is not in the walk, so it must leave the count: 10-J-Q-K-A then compares 4 with 4.
      --cardsSize_;
      return Walk(kAceHighWalk);
    }
    return Walk(kAceLowWalk);
  }
  return Walk(kNoAceWalk);
}

bool SamStraightDetector::Walk(std::span<const Rank> order) {
  int count = 0;
  bool counting = highestRank_ != Rank::UNDEFINED;  // ace high: counting starts at the first rank
  for (Rank rank : order) {
    if (!Filled(rank)) {
      if (count > 0) break;
      continue;
    }
    if (!counting) {
      highestRank_ = rank;
      counting = true;
    }
    AppendSorted(rank);
    ++count;
  }
  // A card beyond a gap or outside the order leaves count short.
  return count == cardsSize_;
}

void SamStraightDetector::AppendSorted(Rank rank) {
  if (sortedCount_ < sortedCards_.size())
    sortedCards_[sortedCount_++] = cardsByRank_[static_cast<std::size_t>(ToInt(rank))];
}

SamStraightDetector::CardList SamStraightDetector::getSortedCards() const {
  // The run fills the array from the front, so the reverse walk skips the unused slots: with 3
  // cards in 14 slots it skips 11 and starts at index 2.
  return CardList(sortedCards_.rbegin() + static_cast<std::ptrdiff_t>(sortedCards_.size() - sortedCount_),
                  sortedCards_.rend());
}

}  // namespace Orvane::Sam::Utils
