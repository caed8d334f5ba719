#include "games/maubinh/rules/MBPlainTypeResolver.h"

#include <algorithm>

#include "foundation/logging/Logger.h"
#include "games/maubinh/rules/MBComparators.h"
#include "domain/cards/StraightDetector.h"

namespace Orvane::MB::Utils {
namespace {

// The cards of a row grouped by rank, ranks in the order they first appear.
struct RankGroups {
  struct Group {
    Rank rank = Rank::UNDEFINED;
    MBList<const Card*> cards;
    bool taken = false;  // set aside as the three of a full house
  };
  std::array<Group, 13> groups{};
  std::size_t size = 0;

  explicit RankGroups(std::span<const Card* const> row) {
    for (const Card* card : row) {
      auto it = std::find_if(groups.begin(), groups.begin() + size, [card](const Group& g) { return g.rank == card->rank; });
      if (it == groups.begin() + size) {
        it->rank = card->rank;
        ++size;
      }
      it->cards.push_back(card);
    }
  }

  // The first group still in play holding exactly `count` cards, or null.
  Group* First(std::size_t count, const Group* skip = nullptr) {
    for (std::size_t i = 0; i < size; ++i) {
      Group& g = groups[i];
      if (!g.taken && &g != skip && g.cards.size() == count) return &g;
    }
    return nullptr;
  }
};

// Highest first; an insertion sort, as a row holds five cards at most.
void SortDescending(std::span<Rank> ranks) {
  for (std::size_t i = 1; i < ranks.size(); ++i) {
    const Rank rank = ranks[i];
    std::size_t j = i;
    for (; j > 0 && MBRankComparator::Compare(ranks[j - 1], rank) < 0; --j) ranks[j] = ranks[j - 1];
    ranks[j] = rank;
  }
}

// `leading` ranks first, then the ranks of every card outside the given
// groups, highest first.
MBList<Rank> RanksWith(std::initializer_list<Rank> leading, std::span<const Card* const> row,
                       std::initializer_list<Rank> excluded) {
  MBList<Rank> ranks(leading);
  std::array<Rank, MBList<Rank>::CAPACITY> rest{};
  std::size_t count = 0;
  for (const Card* card : row) {
    if (std::find(excluded.begin(), excluded.end(), card->rank) == excluded.end()) rest[count++] = card->rank;
  }
  SortDescending(std::span<Rank>(rest.data(), count));
  for (std::size_t i = 0; i < count; ++i) ranks.push_back(rest[i]);
  return ranks;
}

MBList<const Card*> ListOf(std::span<const Card* const> row) {
  MBList<const Card*> list;
  for (const Card* card : row) list.push_back(card);
  return list;
}

}  // namespace

MBTypeInfo MBPlainTypeResolver::resolveType(std::span<const Card* const> cards) const {
  if (cards.empty()) return MBTypeInfo();
  if (cards.size() > MBList<const Card*>::CAPACITY) {
    Logger::LogError("Mau Binh: a row of {0} cards; only the first 13 are classified", {cards.size()});
    cards = cards.first(MBList<const Card*>::CAPACITY);
  }
  RankGroups groups(cards);
  const MBList<const Card*> row = ListOf(cards);

  const bool flush = std::all_of(cards.begin(), cards.end(), [&](const Card* c) { return c->suit == cards[0]->suit; });
  Orvane::Utils::StraightDetector detector;
  bool straight = true;
  for (const Card* card : cards) {
    if (!detector.put(card)) {
      straight = false;
      break;
    }
  }
  straight = straight && detector.isStraight();

  if (cards.size() == 5) {
    if (straight) {
      MBList<Rank> run;
      for (const Card* card : detector.getSortedCardsDesc()) run.push_back(card->rank);
      return MBTypeInfo(flush ? MBType::STRAIGHT_FLUSH : MBType::STRAIGHT, row, run);
    }
    if (const auto* four = groups.First(4)) {
      MBList<const Card*> kicker;
      for (const Card* card : cards) {
        if (card->rank != four->rank) kicker.push_back(card);
      }
      return MBTypeInfo(MBType::FOUR_OF_A_KIND, kicker, RanksWith({four->rank}, cards, {four->rank}));
    }
    if (flush) return MBTypeInfo(MBType::FLUSH, row, RanksWith({}, cards, {}));
  }

  if (auto* three = groups.First(3)) {
    three->taken = true;
    if (const auto* pair = groups.First(2)) {
      return MBTypeInfo(MBType::FULL_HOUSE, row, MBList<Rank>{three->rank, pair->rank});
    }
    return MBTypeInfo(MBType::THREE_OF_A_KIND, row, RanksWith({three->rank}, cards, {three->rank}));
  }
  if (const auto* first = groups.First(2)) {
    if (const auto* second = groups.First(2, first)) {
      std::array<Rank, 2> pairs{first->rank, second->rank};
      SortDescending(pairs);
      return MBTypeInfo(MBType::TWO_PAIR, row, RanksWith({pairs[0], pairs[1]}, cards, {pairs[0], pairs[1]}));
    }
    return MBTypeInfo(MBType::ONE_PAIR, row, RanksWith({first->rank}, cards, {first->rank}));
  }
  return MBTypeInfo(MBType::HIGH_CARD, row, RanksWith({}, cards, {}));
}

}  // namespace Orvane::MB::Utils
