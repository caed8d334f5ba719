/*
 * Judges a whole hand for an instant win by trying the patterns in a fixed order and returning the
 * first that fits. The whole-hand straight and the colour counts come first, then the pair counts
 * from MBRankMap, and last the three rows cut from the hand by position. Card order therefore
 * matters only to the row tests.
 */
#include "games/maubinh/rules/MBToiTrangResolver.h"

#include <algorithm>

#include "domain/cards/StraightDetector.h"
#include "foundation/logging/Logger.h"
#include "games/maubinh/rules/MBUtil.h"

namespace Orvane::MB::Utils {

MBRankMap::MBRankMap(std::span<const Card* const> cards) {
  for (const Card* card : cards) {
    auto it = std::find_if(entries_.begin(), entries_.begin() + size_, [card](const Entry& e) { return e.rank == card->rank; });
    if (it == entries_.begin() + size_) {
      // With the table full, `it` points past the array, so a further new rank is skipped instead
      // of written.
      if (size_ == entries_.size()) continue;
      it->rank = card->rank;
      ++size_;
    }
    ++it->count;
  }
}

int MBRankMap::CountDoi() const {
  int pairs = 0;
  for (std::size_t i = 0; i < size_; ++i) {
    if (!entries_[i].removed) pairs += entries_[i].count / 2;
  }
  return pairs;
}

Rank MBRankMap::HasXam() const {
  for (std::size_t i = 0; i < size_; ++i) {
    // Exactly three: four of a rank is not reported here and counts as two pairs in CountDoi.
    if (!entries_[i].removed && entries_[i].count == 3) return entries_[i].rank;
  }
  return Rank::UNDEFINED;
}

// Only marks the entry, so its count and place survive for Restore.
void MBRankMap::Remove(Rank rank) {
  for (std::size_t i = 0; i < size_; ++i) {
    if (entries_[i].rank == rank) entries_[i].removed = true;
  }
}

void MBRankMap::Restore(Rank rank) {
  for (std::size_t i = 0; i < size_; ++i) {
    if (entries_[i].rank == rank) entries_[i].removed = false;
  }
}

bool MBToiTrangResolver::IsStraight(std::span<const Card* const> cards) {
  return Orvane::Utils::StraightDetector().isStraight(cards);
}

bool MBToiTrangResolver::IsSameSuit(std::span<const Card* const> cards) {
  // `cards[0]` is read only inside the predicate, so an empty span gives true without touching it.
  // Suits are compared by pointer.
  return std::all_of(cards.begin(), cards.end(), [&](const Card* card) { return card->suit == cards[0]->suit; });
}

int MBToiTrangResolver::CountSuitColor(std::span<const Card* const> cards, Suit::SuitColor color) {
  return static_cast<int>(std::count_if(cards.begin(), cards.end(), [color](const Card* c) { return c->suit->color == color; }));
}

std::optional<MBToiTrangType> MBToiTrangResolver::ResolveToiTrangType(std::span<const Card* const> cards) {
  // The fixed cuts into 5, 5 and 3 cards below rely on this check.
  if (!MBUtil::IsHand(cards)) {
    Logger::LogWarning("Mau Binh: a hand of {0} cards is not thirteen distinct cards; not judged", {cards.size()});
    return std::nullopt;
  }
  if (IsStraight(cards)) return IsSameSuit(cards) ? MBToiTrangType::RONG_CUON : MBToiTrangType::SANH_RONG;

  const int red = CountSuitColor(cards, Suit::SuitColor::RED);
  if (red == 13) return MBToiTrangType::DONG_HOA;
  if (red == 12) return MBToiTrangType::NHAT_DIEM_DEN;
  const int black = CountSuitColor(cards, Suit::SuitColor::BLACK);
  if (black == 13) return MBToiTrangType::DONG_HOA;
  if (black == 12) return MBToiTrangType::NHAT_DIEM_HONG;

  MBRankMap map(cards);
  // Counted before the three is taken out, so it covers the full hand.
  const int pairs = map.CountDoi();
  if (const Rank three = map.HasXam(); three != Rank::UNDEFINED) {
    map.Remove(three);
    // The three is left out of this count, so five pairs must come from the other ten cards; a
    // four among them supplies two.
    if (map.CountDoi() > 4) return MBToiTrangType::DOI_5_XAM_1;
    map.Restore(three);
  }
  // Five pairs and a three also count six here (5 + 1), so the test above has to come first.
  if (pairs == 6) return MBToiTrangType::LUC_PHE_BON;

  const auto back = cards.subspan(0, 5);
  const auto middle = cards.subspan(5, 5);
  const auto front = cards.subspan(10, 3);
  if (IsSameSuit(back)) {
    // A one-suit back row is judged on suits alone.
    return IsSameSuit(middle) && IsSameSuit(front) ? MBToiTrangType::THUNG_3 : MBToiTrangType::UNCATEGORY;
  }
  // Reached only when the back row has mixed suits; one row that is no straight is enough to
  // refuse the win.
  return IsStraight(back) && IsStraight(middle) && IsStraight(front) ? MBToiTrangType::SANH_3
                                                                     : MBToiTrangType::UNCATEGORY;
}

}  // namespace Orvane::MB::Utils
