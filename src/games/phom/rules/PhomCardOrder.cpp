#include "games/phom/rules/PhomCardOrder.h"

#include <algorithm>
#include <cstdlib>

#include "games/phom/rules/PhomCardSet.h"

namespace Orvane::Phom::Utils {
namespace {

// The display sort works on at most a hand's worth of cards; the fixed sets
// below hold the whole deck, so any list fits.
using DeckSet = PhomCardSet<52>;

// A same-rank pair and the near cards its two members bring: at most four.
struct Group {
  std::array<const Card*, 4> cards{};
  std::size_t size = 0;
  bool Holds(const Card* card) const { return std::find(cards.begin(), cards.begin() + size, card) != cards.begin() + size; }
  void Add(const Card* card) {
    if (size < cards.size()) cards[size++] = card;
  }
};

}  // namespace

int PhomCardRankTranslator::getRank(std::span<const Card* const> cards) {
  int sum = 0;
  for (const Card* card : cards) sum += getRankOrder(card);
  return sum;
}

void SortByRankOrder(std::span<const Card*> cards) {
  // Insertion sort: stable, in place and without the buffer std::stable_sort
  // allocates; the lists are a hand at most.
  for (std::size_t i = 1; i < cards.size(); ++i) {
    const Card* card = cards[i];
    std::size_t j = i;
    for (; j > 0 && PhomCardRankComparator::Compare(cards[j - 1], card) > 0; --j) cards[j] = cards[j - 1];
    cards[j] = card;
  }
}

bool PhomCardComparator::IsNear(const Card* a, const Card* b) {
  if (a->suit != b->suit) return false;
  const int gap = std::abs(PhomCardRankComparator::Compare(a, b));
  return gap == 1 || gap == 2;
}

CardList PhomCardComparator::Sort(CardList& cards) {
  if (cards.size() == 1) return cards;
  SortByRankOrder(cards);

  // One pass over every pair: same-rank pairs open a group, near pairs are
  // remembered, the rest is kept for the tail.
  DeckSet sameRank, near, rest;
  std::vector<Group> groups;
  std::vector<std::pair<const Card*, const Card*>> nearPairs;
  const std::size_t pairs = cards.empty() ? 0 : cards.size() * (cards.size() - 1) / 2;
  groups.reserve(pairs);
  nearPairs.reserve(pairs);
  for (std::size_t i = 0; i < cards.size(); ++i) {
    for (std::size_t j = i + 1; j < cards.size(); ++j) {
      const Card* a = cards[i];
      const Card* b = cards[j];
      if (PhomCardRankComparator::Compare(a, b) == 0) {
        sameRank.Add(a);
        sameRank.Add(b);
        Group& group = groups.emplace_back();
        group.Add(a);
        group.Add(b);
      } else if (IsNear(a, b)) {
        near.Add(a);
        near.Add(b);
        nearPairs.emplace_back(a, b);
      } else {
        rest.Add(a);
        rest.Add(b);
      }
    }
  }

  // A pair member with a near card takes that card into its first group.
  for (const Card* card : sameRank) {
    if (!near.Contains(card)) continue;
    const auto pair = std::find_if(nearPairs.begin(), nearPairs.end(),
                                   [card](const auto& p) { return p.first == card || p.second == card; });
    const auto group = std::find_if(groups.begin(), groups.end(), [card](const Group& g) { return g.Holds(card); });
    for (const Card* extra : {pair->first, pair->second}) {
      if (!sameRank.Contains(extra) && !group->Holds(extra)) group->Add(extra);
    }
  }

  // A near card stands beside the pair member whose suit it shares.
  DeckSet result;
  for (Group& group : groups) {
    const std::span<const Card*> b(group.cards.data(), group.size);
    SortByRankOrder(b);
    if (b.size() >= 3 && b[0]->suit == b[2]->suit) {
      if (PhomCardRankComparator::Compare(b[0], b[1]) != 0) {
        result.Add(b[0]);
        result.Add(b[2]);
        result.Add(b[1]);
      } else {
        result.Add(b[1]);
        result.Add(b[0]);
        result.Add(b[2]);
      }
    } else {
      for (const Card* card : b) result.Add(card);
    }
  }

  CardList sorted;
  sorted.reserve(cards.size());
  sorted.assign(result.begin(), result.end());
  for (const Card* card : near) {
    if (!result.Contains(card)) sorted.push_back(card);
  }
  const std::size_t tail = sorted.size();
  for (const Card* card : rest) {
    if (!result.Contains(card) && !near.Contains(card)) sorted.push_back(card);
  }
  SortByRankOrder(std::span<const Card*>(sorted).subspan(tail));
  return sorted;
}

}  // namespace Orvane::Phom::Utils
