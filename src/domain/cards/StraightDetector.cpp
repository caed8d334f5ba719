#include "domain/cards/StraightDetector.h"

#include <algorithm>

namespace Orvane::Utils {

namespace {

using Core::Model::Rank;
using Core::Model::ToInt;

// Walk orders of the slot values, from the top down.
constexpr std::array<Rank, 12> kKingDown{Rank::KING, Rank::QUEEN, Rank::JACK,  Rank::TEN,
                                         Rank::NINE, Rank::EIGHT, Rank::SEVEN, Rank::SIX,
                                         Rank::FIVE, Rank::FOUR,  Rank::THREE, Rank::DEUCE};
constexpr std::array<Rank, 12> kQueenDownAceLow{Rank::QUEEN, Rank::JACK,  Rank::TEN,   Rank::NINE,
                                                Rank::EIGHT, Rank::SEVEN, Rank::SIX,   Rank::FIVE,
                                                Rank::FOUR,  Rank::THREE, Rank::DEUCE, Rank::ACE};

}  // namespace

bool StraightDetector::put(const Card* card) {
  ++cardsSize_;
  if (card == nullptr || !Core::Model::IsRealRank(card->rank)) return false;
  const auto slot = static_cast<std::size_t>(ToInt(card->rank));
  if (cardsByRank_[slot] == nullptr) cardsByRank_[slot] = card;
  if (slots_[slot] != Rank::UNDEFINED) return false;
  slots_[slot] = card->rank;
  return true;
}

bool StraightDetector::isStraight(std::span<const Card* const> cards) {
  for (const Card* card : cards) {
    if (!put(card)) return false;
  }
  return isStraight();
}

bool StraightDetector::isStraight() {
  const auto filled = [this](Rank rank) {
    return slots_[static_cast<std::size_t>(ToInt(rank))] != Rank::UNDEFINED;
  };
  std::array<Rank, 12> values{};
  const auto read = [this, &values](const std::array<Rank, 12>& order) {
    std::transform(order.begin(), order.end(), values.begin(),
                   [this](Rank rank) { return slots_[static_cast<std::size_t>(ToInt(rank))]; });
  };
  if (filled(Rank::ACE)) {
    if (!filled(Rank::KING) && !filled(Rank::DEUCE)) return false;
    if (filled(Rank::KING)) {
      // The ace counts high: it leads the run, which must then start at the king.
      highestRank_ = Rank::ACE;
      AppendSorted(cardsByRank_[static_cast<std::size_t>(ToInt(Rank::ACE))]);
      --cardsSize_;
      read(kKingDown);
      return isSequence(values);
    }
    read(kQueenDownAceLow);
    return isSequence(values);
  }
  read(kKingDown);
  return isSequence(values);
}

bool StraightDetector::isSequence(std::span<const Rank> ranks) {
  if (ranks.empty()) return false;
  int count = 0;
  if (highestRank_ == Rank::UNDEFINED) {
    const auto first = std::find_if(ranks.begin(), ranks.end(), [](Rank r) { return r != Rank::UNDEFINED; });
    if (first != ranks.end()) {
      highestRank_ = *first;
      AppendSorted(cardsByRank_[static_cast<std::size_t>(ToInt(*first))]);
      count = 1;
    }
  }
  // Walk what follows the highest rank's slot, or the whole list when it is
  // not there (the ace of an ace-high run).
  auto walk = std::find(ranks.begin(), ranks.end(), highestRank_);
  walk = walk == ranks.end() ? ranks.begin() : walk + 1;
  for (; walk != ranks.end(); ++walk) {
    if (*walk == Rank::UNDEFINED) {
      if (count > 0) break;
      continue;
    }
    AppendSorted(cardsByRank_[static_cast<std::size_t>(ToInt(*walk))]);
    ++count;
  }
  return count == cardsSize_;
}

const StraightDetector::Card* StraightDetector::getHighestCard() const {
  if (highestRank_ == Rank::UNDEFINED) return nullptr;
  return cardsByRank_[static_cast<std::size_t>(ToInt(highestRank_))];
}

StraightDetector::CardList StraightDetector::getSortedCards() const {
  const std::span<const Card* const> desc = getSortedCardsDesc();
  return CardList(desc.rbegin(), desc.rend());
}

void StraightDetector::AppendSorted(const Card* card) {
  // A run holds at most one card per rank, so the array never fills up; a
  // second test on a used detector (unsupported) simply stops appending.
  if (sortedCount_ < sortedCards_.size()) sortedCards_[sortedCount_++] = card;
}

}  // namespace Orvane::Utils
