/*
 * Pins the small containers and helpers that the Phom rule code builds on: an insertion-ordered
 * set, its intersection, filter and power set, a multimap and a chained comparison. Element order
 * is checked as strictly as content, by joining characters into a string or comparing item lists.
 * Each test builds its own data, so none depends on another having run first.
 */
#include "games/phom/rules/PhomSets.h"

#include <gtest/gtest.h>

#include <string>

#include "domain/cards/CardTestSupport.h"
#include "games/phom/rules/PhomCardOrder.h"

namespace Orvane::Phom::Utils {
namespace {

using Testing::Cards;

std::string Join(const OrderedSet<char>& set) { return std::string(set.begin(), set.end()); }

TEST(PhomSetsTest, OrderedSetKeepsFirstPlaceAndOrderOnRemoval) {
  OrderedSet<char> set{'c', 'a', 'b', 'a'};
  EXPECT_EQ(Join(set), "cab");
  EXPECT_FALSE(set.Add('c'));
  EXPECT_TRUE(set.Remove('a'));
  EXPECT_FALSE(set.Remove('z'));
  // Removal gives up the old place: c a b without a is c b, and a added again goes to the end.
  EXPECT_TRUE(set.Add('a'));
  EXPECT_EQ(Join(set), "cba");
}

TEST(PhomSetsTest, NewHashSetIntersectionAndFilter) {
  const CardList cards = Cards("5♠ 6♠ 5♠ 7♥");
  // The second 5♠ is dropped, so four named cards leave three.
  const auto set = Sets::NewHashSet<const Card*>(cards);
  EXPECT_EQ(set.size(), 3u);
  const auto other = Sets::NewHashSet<const Card*>(Cards("7♥ 5♠ K♦"));
  const auto both = Sets::Intersection(set, other);
  EXPECT_EQ(both.items(), Cards("5♠ 7♥"));  // the first set's order
  EXPECT_EQ(Sets::Filter(set, Predicates<const Card*>::AlwaysTrue()), set);
  const Predicate<const Card*> spades([](const Card* card) { return card->suit == &Suit::SPADES; });
  EXPECT_EQ(Sets::Filter(set, spades).items(), Cards("5♠ 6♠"));
}

TEST(PhomSetsTest, PowerSetOrderAndLimit) {
  const OrderedSet<char> abc{'a', 'b', 'c'};
  std::vector<std::string> subsets;
  for (const auto& s : Sets::PowerSet(abc, 0)) subsets.push_back(Join(s));
  // Each new element follows the subsets so far, then joins each of them in turn: after "", a, b,
  // ab come c, ac, bc, abc.
  EXPECT_EQ(subsets, (std::vector<std::string>{"", "a", "b", "ab", "c", "ac", "bc", "abc"}));

  EXPECT_EQ(Sets::PowerSet(OrderedSet<char>{}, 0).size(), 1u);
  const OrderedSet<char> abcd{'a', 'b', 'c', 'd'};
  // Limit 0 means no limit, so four elements give all 2^4 subsets. A limit of n above 0 admits
  // subsets of up to n + 1 elements.
  EXPECT_EQ(Sets::PowerSet(abcd, 0).size(), 16u);
  const auto limited = Sets::PowerSet(abcd, 2);
  EXPECT_EQ(limited.size(), 15u);  // 1 + 4 + 6 + 4
  for (const auto& s : limited) EXPECT_LE(s.size(), 3u);
  // Limit 1 stops at pairs: {}, a, b, ab, c, ac, bc, d, ad, bd, cd.
  std::vector<std::string> pairs;
  for (const auto& s : Sets::PowerSet(abcd, 1)) pairs.push_back(Join(s));
  EXPECT_EQ(pairs, (std::vector<std::string>{"", "a", "b", "ab", "c", "ac", "bc", "d", "ad", "bd", "cd"}));
}

TEST(PhomSetsTest, MultimapGetNeverStores) {
  Multimap<int, const Card*> map;
  map.Put(7, &Card::SPADES_7);
  map.Put(3, &Card::SPADES_3);
  map.Put(7, &Card::HEARTS_7);
  EXPECT_EQ(map.Get(7), Cards("7♠ 7♥"));
  auto absent = map.Get(9);
  EXPECT_TRUE(absent.empty());
  // The returned list is the caller's own copy, so filling it must not create key 9 in the map.
  absent.push_back(&Card::SPADES_9);
  EXPECT_TRUE(map.Get(9).empty());
  EXPECT_EQ(map.AsMap().size(), 2u);
  EXPECT_EQ(map.KeySet().items(), (std::vector<int>{7, 3}));
}

TEST(PhomSetsTest, CompoundOrderingTakesTheFirstDifference) {
  const CompoundOrdering<const Card*> bySuitThenRank({PhomCardSuitComparator::Compare, PhomCardRankComparator::Compare});
  EXPECT_LT(bySuitThenRank.Compare(&Card::SPADES_3, &Card::SPADES_9), 0);
  // The suit decides before the rank is looked at, so 3♥ stands after 9♠.
  EXPECT_GT(bySuitThenRank.Compare(&Card::HEARTS_3, &Card::SPADES_9), 0);
  EXPECT_EQ(bySuitThenRank.Compare(&Card::CLUBS_4, &Card::CLUBS_4), 0);
  // With no comparison to ask, any two cards count as equal.
  EXPECT_EQ(CompoundOrdering<const Card*>().Compare(&Card::CLUBS_4, &Card::HEARTS_K), 0);
}

}  // namespace
}  // namespace Orvane::Phom::Utils
