#include "games/maubinh/rules/MBTypeResolver.h"

#include <array>
#include <cstdint>
#include <utility>

#include "games/maubinh/rules/MBPlainTypeResolver.h"

namespace Orvane::MB::Utils {
namespace {

// The row's rank values sorted highest first by a fixed network of
// compare-exchanges (no branch, no loop), then read by the pattern of equal
// neighbours: which neighbours are equal decides the type and which sorted
// places list the ranks in comparison order. The values of Rank run in the
// game's order (DEUCE 1 ... ACE 13).
struct Reading {
  MBType type = MBType::HIGH_CARD;
  std::uint8_t count = 0;                 // ranks listed
  std::array<std::uint8_t, 5> places{};   // sorted places, in comparison order
};

// Five cards: the pattern is bit k set when sorted places k and k + 1 are of
// one rank; 16 is a straight, 17 the five-high straight (its ace last).
constexpr std::size_t kStraight = 16;
constexpr std::size_t kWheel = 17;
constexpr std::size_t kFiveOfARank = 15;

constexpr std::array<std::array<Reading, 18>, 2> kFive = [] {
  std::array<std::array<Reading, 18>, 2> table{};
  for (std::size_t flush = 0; flush < 2; ++flush) {
    auto& t = table[flush];
    const bool f = flush != 0;
    t[0] = {f ? MBType::FLUSH : MBType::HIGH_CARD, 5, {0, 1, 2, 3, 4}};
    t[1] = {MBType::ONE_PAIR, 4, {0, 2, 3, 4, 0}};
    t[2] = {MBType::ONE_PAIR, 4, {1, 0, 3, 4, 0}};
    t[4] = {MBType::ONE_PAIR, 4, {2, 0, 1, 4, 0}};
    t[8] = {MBType::ONE_PAIR, 4, {3, 0, 1, 2, 0}};
    t[3] = {MBType::THREE_OF_A_KIND, 3, {0, 3, 4, 0, 0}};
    t[6] = {MBType::THREE_OF_A_KIND, 3, {1, 0, 4, 0, 0}};
    t[12] = {MBType::THREE_OF_A_KIND, 3, {2, 0, 1, 0, 0}};
    t[5] = {MBType::TWO_PAIR, 3, {0, 2, 4, 0, 0}};
    t[9] = {MBType::TWO_PAIR, 3, {0, 3, 2, 0, 0}};
    t[10] = {MBType::TWO_PAIR, 3, {1, 3, 0, 0, 0}};
    t[7] = {MBType::FOUR_OF_A_KIND, 2, {0, 4, 0, 0, 0}};
    t[14] = {MBType::FOUR_OF_A_KIND, 2, {1, 0, 0, 0, 0}};
    t[11] = {MBType::FULL_HOUSE, 2, {0, 3, 0, 0, 0}};
    t[13] = {MBType::FULL_HOUSE, 2, {2, 0, 0, 0, 0}};
    t[kStraight] = {f ? MBType::STRAIGHT_FLUSH : MBType::STRAIGHT, 5, {0, 1, 2, 3, 4}};
    t[kWheel] = {f ? MBType::STRAIGHT_FLUSH : MBType::STRAIGHT, 5, {1, 2, 3, 4, 0}};
  }
  return table;
}();

// Three cards: bit 0 for places 0 and 1 of one rank, bit 1 for places 1 and 2.
constexpr std::array<Reading, 4> kThree{{
    {MBType::HIGH_CARD, 3, {0, 1, 2, 0, 0}},
    {MBType::ONE_PAIR, 2, {0, 2, 0, 0, 0}},
    {MBType::ONE_PAIR, 2, {1, 0, 0, 0, 0}},
    {MBType::THREE_OF_A_KIND, 1, {0, 0, 0, 0, 0}},
}};

// Puts the higher value first; compiles to conditional moves.
inline void Order(int& high, int& low) {
  const int a = high;
  const int b = low;
  high = a < b ? b : a;
  low = a < b ? a : b;
}

}  // namespace

MBTypeInfo MBTypeResolver::resolveType(std::span<const Card* const> cards) const {
  // Built in place (every return is of `info`): the result is never copied.
  MBTypeInfo info;
  const std::size_t n = cards.size();
  if (n != 5 && n != 3) {
    info = MBPlainTypeResolver().resolveType(cards);
    return info;
  }

  std::array<int, 5> v{};
  bool flush = true;
  const Suit* const suit = cards[0]->suit;
  const Card** const row = info.cards.slots();
  for (std::size_t i = 0; i < n; ++i) {
    const Card* card = cards[i];
    v[i] = static_cast<int>(card->rank);
    flush &= card->suit == suit;
    row[i] = card;
  }
  info.cards.setSize(n);

  const Reading* reading;
  if (n == 5) {
    Order(v[0], v[1]);
    Order(v[3], v[4]);
    Order(v[2], v[4]);
    Order(v[2], v[3]);
    Order(v[1], v[4]);
    Order(v[0], v[3]);
    Order(v[0], v[2]);
    Order(v[1], v[3]);
    Order(v[1], v[2]);
    const std::size_t pattern = static_cast<std::size_t>((v[0] == v[1]) | (v[1] == v[2]) << 1 |
                                                         (v[2] == v[3]) << 2 | (v[3] == v[4]) << 3);
    // Five of a rank, and a flush holding a pair (one card named twice), are
    // no deal: the plain reading answers those.
    if (pattern == kFiveOfARank || (flush && pattern != 0)) {
      info = MBPlainTypeResolver().resolveType(cards);
      return info;
    }
    const bool run = v[0] - v[4] == 4;
    const bool wheel = v[0] == static_cast<int>(Rank::ACE) && v[1] == static_cast<int>(Rank::FIVE) &&
                       v[4] == static_cast<int>(Rank::DEUCE);
    const std::size_t straight = run ? kStraight : wheel ? kWheel : 0;
    reading = &kFive[flush ? 1 : 0][pattern != 0 ? pattern : straight];
  } else {
    Order(v[0], v[2]);
    Order(v[0], v[1]);
    Order(v[1], v[2]);
    reading = &kThree[static_cast<std::size_t>((v[0] == v[1]) | (v[1] == v[2]) << 1)];
  }

  info.type = reading->type;
  Rank* const ranks = info.ranks.slots();
  for (std::size_t k = 0; k < 5; ++k) ranks[k] = static_cast<Rank>(v[reading->places[k]]);
  info.ranks.setSize(reading->count);
  if (info.type == MBType::FOUR_OF_A_KIND) {
    // Only the kicker is kept.
    const Rank kicker = ranks[1];
    info.cards = MBList<const Card*>();
    for (const Card* card : cards) {
      if (card->rank == kicker) info.cards.push_back(card);
    }
  }
  return info;
}

}  // namespace Orvane::MB::Utils
