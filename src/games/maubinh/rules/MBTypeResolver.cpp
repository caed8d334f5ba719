#include "games/maubinh/rules/MBTypeResolver.h"

#include <bit>
#include <cstdint>

#include "games/maubinh/rules/MBPlainTypeResolver.h"

namespace Orvane::MB::Utils {
namespace {

// Bit r of a mask stands for the rank of value r (DEUCE 1 ... ACE 13), so
// the rank order of the game is the order of the bits.
using RankMask = std::uint32_t;

constexpr RankMask Bit(Rank rank) { return RankMask{1} << static_cast<unsigned>(rank); }
constexpr RankMask kAceLow = Bit(Rank::ACE) | Bit(Rank::DEUCE) | Bit(Rank::THREE) | Bit(Rank::FOUR) | Bit(Rank::FIVE);

// Appends the ranks of a mask, highest first.
void AppendDescending(MBList<Rank>& out, RankMask mask) {
  while (mask != 0) {
    const int top = 31 - std::countl_zero(mask);
    out.push_back(static_cast<Rank>(top));
    mask &= ~(RankMask{1} << top);
  }
}

// Five distinct ranks in a run: the lowest bit's run of five, or the wheel.
bool IsRun(RankMask present) {
  if (present == kAceLow) return true;
  const RankMask lowest = present & (~present + 1);
  return present == lowest * 0x1f;
}

}  // namespace

MBTypeInfo MBTypeResolver::resolveType(std::span<const Card* const> cards) const {
  const std::size_t n = cards.size();
  if (n != 5 && n != 3) return MBPlainTypeResolver().resolveType(cards);

  // Masks of the ranks seen once, twice, three and four times.
  RankMask seen[5] = {0, 0, 0, 0, 0};
  bool flush = true;
  // Built in place: the result is returned without copying its lists.
  MBTypeInfo info;
  MBList<const Card*>& row = info.cards;
  MBList<Rank>& ranks = info.ranks;
  for (const Card* card : cards) {
    const RankMask bit = Bit(card->rank);
    // A rank seen k times sits in seen[k - 1]; each card moves it one up.
    int level = 0;
    while (level < 4 && (seen[level] & bit) == 0) ++level;
    if (level == 3) {  // five of a rank: not a real row
      info = MBPlainTypeResolver().resolveType(cards);
      return info;
    }
    if (level < 4) {
      seen[level] &= ~bit;
      seen[level + 1] |= bit;
    } else {
      seen[0] |= bit;
    }
    flush = flush && card->suit == cards[0]->suit;
    row.push_back(card);
  }
  const RankMask singles = seen[0];
  const RankMask pairs = seen[1];
  const RankMask threes = seen[2];
  const RankMask fours = seen[3];

  if (n == 5) {
    if (pairs == 0 && threes == 0 && fours == 0 && IsRun(singles)) {
      if (singles == kAceLow) {
        ranks = {Rank::FIVE, Rank::FOUR, Rank::THREE, Rank::DEUCE, Rank::ACE};
      } else {
        AppendDescending(ranks, singles);
      }
      info.type = flush ? MBType::STRAIGHT_FLUSH : MBType::STRAIGHT;
      return info;
    }
    if (fours != 0) {
      const Rank four = static_cast<Rank>(std::countr_zero(fours));
      // Only the kicker is kept.
      row = MBList<const Card*>();
      for (const Card* card : cards) {
        if (card->rank != four) row.push_back(card);
      }
      ranks.push_back(four);
      AppendDescending(ranks, singles);
      info.type = MBType::FOUR_OF_A_KIND;
      return info;
    }
    if (flush) {
      // Every card's rank, highest first (a real flush has no pairs).
      for (RankMask mask = singles | pairs | threes; mask != 0;) {
        const int top = 31 - std::countl_zero(mask);
        const RankMask bit = RankMask{1} << top;
        const int copies = (threes & bit) != 0 ? 3 : (pairs & bit) != 0 ? 2 : 1;
        for (int i = 0; i < copies; ++i) ranks.push_back(static_cast<Rank>(top));
        mask &= ~bit;
      }
      info.type = MBType::FLUSH;
      return info;
    }
  }
  if (threes != 0) {
    const Rank three = static_cast<Rank>(std::countr_zero(threes));
    ranks.push_back(three);
    if (pairs != 0) {
      ranks.push_back(static_cast<Rank>(std::countr_zero(pairs)));
      info.type = MBType::FULL_HOUSE;
      return info;
    }
    AppendDescending(ranks, singles);
    info.type = MBType::THREE_OF_A_KIND;
    return info;
  }
  if (pairs != 0) {
    AppendDescending(ranks, pairs);
    AppendDescending(ranks, singles);
    info.type = std::popcount(pairs) == 2 ? MBType::TWO_PAIR : MBType::ONE_PAIR;
    return info;
  }
  AppendDescending(ranks, singles);
  info.type = MBType::HIGH_CARD;
  return info;
}

}  // namespace Orvane::MB::Utils
