/*
 * Pins down the results and, above all, the order of the ListUtil functions that split numbers
 * into runs and enumerate windows and subsets. Small cases are written out by hand; larger ones
 * are compared with ReferenceCombinations, a direct recursion kept here. The index-based
 * enumerators are tied to the same order: the plain one by a literal list, the pruned one by
 * filtering the plain one's output. Sizes of zero, beyond the list and, for the list functions,
 * below zero are covered as well.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "foundation/util/ListUtil.h"

namespace Orvane::Utils {
namespace {

using Runs = std::vector<std::vector<int>>;
using Strings = std::vector<std::string>;

// The expected runs follow from taking the values in ascending order and adding each to the first
// run that ends one below it, else starting a new run. For 3, 4, 4, 5, 7 the second 4 opens its
// own run, the 5 joins 3, 4, and the 7 stands alone. Runs shorter than minLength are then left
// out, so a minimum of 2 keeps just 3, 4, 5.
TEST(ListUtilConsecutiveSequences, RunsByTheFirstRunThatFits) {
  struct Case {
    std::vector<int> input;
    int minLength;
    Runs expected;
  };
  const Case cases[] = {
      {{5, 3, 4, 4, 7}, 2, {{3, 4, 5}}},
      {{5, 3, 4, 4, 7}, 1, {{3, 4, 5}, {4}, {7}}},
      {{5, 3, 4, 4, 7}, 0, {{3, 4, 5}, {4}, {7}}},
      {{5, 3, 4, 4, 7}, 4, {}},
      // The second 2 and 3 start their own run, which the 4 does not join.
      {{4, 3, 3, 2, 2, 1}, 1, {{1, 2, 3, 4}, {2, 3}}},
      {{3, 4, 5, 9, 10, 11}, 3, {{3, 4, 5}, {9, 10, 11}}},
      {{3, 5, 7}, 3, {}},
      {{}, 3, {}},
      {{-1, 1, 0}, 2, {{-1, 0, 1}}},
      {{INT_MAX, INT_MIN}, 1, {{INT_MIN}, {INT_MAX}}},  // no wrap-around
  };
  for (const Case& c : cases) {
    // The runs come out sorted, so this copy shows that the caller's list keeps its own order.
    const std::vector<int> before = c.input;
    EXPECT_EQ(ListUtil::ConsecutiveSequences(c.input, c.minLength), c.expected);
    EXPECT_EQ(c.input, before);
  }
}

// A window is a stretch of neighbours, so four items give 4 - 2 + 1 = 3 windows of two. Size 0
// gives a single empty window, not one per position, while a size that is negative or too large
// gives none.
TEST(ListUtilItemCombinations, WindowsInListOrder) {
  const Strings group = {"a", "b", "c", "d"};
  EXPECT_EQ(ListUtil::ItemCombinations(group, 2), (std::vector<Strings>{{"a", "b"}, {"b", "c"}, {"c", "d"}}));
  EXPECT_EQ(ListUtil::ItemCombinations(group, 4), (std::vector<Strings>{group}));
  EXPECT_EQ(ListUtil::ItemCombinations(group, 0), (std::vector<Strings>{{}}));
  EXPECT_TRUE(ListUtil::ItemCombinations(group, 5).empty());
  EXPECT_TRUE(ListUtil::ItemCombinations(group, -1).empty());
  EXPECT_EQ(ListUtil::ItemCombinations(Strings{}, 0), (std::vector<Strings>{{}}));
}

// Subsets are grouped by their last item, which is why b, c comes before a, d. Callers that take
// the first match depend on this order, not just on the set of results.
TEST(ListUtilGetCombinationsFor, SubsetsWithoutTheLastItemComeFirst) {
  const Strings group = {"a", "b", "c", "d"};
  EXPECT_EQ(ListUtil::getCombinationsFor(group, 2),
            (std::vector<Strings>{{"a", "b"}, {"a", "c"}, {"b", "c"}, {"a", "d"}, {"b", "d"}, {"c", "d"}}));
  EXPECT_EQ(ListUtil::getCombinationsFor(group, 3),
            (std::vector<Strings>{{"a", "b", "c"}, {"a", "b", "d"}, {"a", "c", "d"}, {"b", "c", "d"}}));
  EXPECT_EQ(ListUtil::getCombinationsFor(group, 1), (std::vector<Strings>{{"a"}, {"b"}, {"c"}, {"d"}}));
  EXPECT_EQ(ListUtil::getCombinationsFor(group, 4), (std::vector<Strings>{group}));
  EXPECT_EQ(ListUtil::getCombinationsFor(group, 0), (std::vector<Strings>{{}}));
  EXPECT_TRUE(ListUtil::getCombinationsFor(group, 5).empty());
  EXPECT_TRUE(ListUtil::getCombinationsFor(group, -2).empty());
  EXPECT_EQ(ListUtil::getCombinationsFor(Strings{}, 0), (std::vector<Strings>{{}}));
}

// The recursion as the algorithm states it, as an independent reference.
std::vector<std::vector<int>> ReferenceCombinations(const std::vector<int>& group, int size) {
  // Must come before the use of back(): together with the next check it ends the recursion on an
  // empty group. One empty subset, not none, is what lets the caller below append its last item.
  // The size must be zero or more.
  if (size == 0) return {{}};
  if (static_cast<int>(group.size()) < size) return {};
  std::vector<int> rest = group;
  const int last = rest.back();
  // Removes by value, so with duplicates the first equal item goes and not the one at the end: 1,
  // 2, 1 becomes 2, 1.
  rest.erase(std::find(rest.begin(), rest.end(), last));
  // Subsets without the last item go in first, then those that end with it; swapping the two steps
  // would change the order being tested.
  std::vector<std::vector<int>> result = ReferenceCombinations(rest, size);
  for (std::vector<int> smaller : ReferenceCombinations(rest, size - 1)) {
    smaller.push_back(last);
    result.push_back(smaller);
  }
  return result;
}

TEST(ListUtilGetCombinationsFor, SameOrderAsTheRecursionForEverySize) {
  for (int n = 0; n <= 9; ++n) {
    std::vector<int> group;
    // Values 7, 17, 27 and so on are distinct and differ from their positions, so returning
    // indices instead of items would show up.
    for (int i = 0; i < n; ++i) group.push_back(10 * i + 7);
    // Runs one past n to include the size that no subset can have.
    for (int k = 0; k <= n + 1; ++k) {
      SCOPED_TRACE(testing::Message() << n << " choose " << k);
      EXPECT_EQ(ListUtil::getCombinationsFor(group, k), ReferenceCombinations(group, k));
    }
  }
  std::vector<int> thirteen(13);
  for (int i = 0; i < 13; ++i) thirteen[static_cast<std::size_t>(i)] = i;
  std::size_t total = 0;
  // Over all sizes the subsets of 13 items number 2^13 = 8192, and 13 choose 6 is 1716.
  for (int k = 0; k <= 13; ++k) total += ListUtil::getCombinationsFor(thirteen, k).size();
  EXPECT_EQ(total, 8192u);
  EXPECT_EQ(ListUtil::getCombinationsFor(thirteen, 6).size(), 1716u);
}

TEST(ListUtilGetCombinationsFor, EqualItemsFollowTheRemovalOfTheFirstEqualOne) {
  // The last 1 removes the first 1, so the 2 stays ahead of the remaining 1.
  const std::vector<int> group = {1, 2, 1};
  // Dropping the first 1 leaves 2, 1, which is the first pair. The last 1 is then appended to the
  // single items 2 and 1, giving 2, 1 again and 1, 1; equal subsets are not merged.
  EXPECT_EQ(ListUtil::getCombinationsFor(group, 2), (Runs{{2, 1}, {2, 1}, {1, 1}}));
  EXPECT_EQ(ListUtil::getCombinationsFor(group, 2), ReferenceCombinations(group, 2));
  EXPECT_EQ(ListUtil::getCombinationsFor(group, 1), ReferenceCombinations(group, 1));
}

TEST(ListUtilForEachCombinationIndex, VisitsInOrderAndStopsOnRequest) {
  std::vector<std::vector<int>> seen;
  // The result tells whether the enumeration ran to its end; false means the visitor stopped it.
  EXPECT_TRUE(ListUtil::ForEachCombinationIndex(4, 2, [&](std::span<const int> indices) {
    // Copied because a span does not own the indices it shows.
    seen.emplace_back(indices.begin(), indices.end());
    return true;
  }));
  EXPECT_EQ(seen, (Runs{{0, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}, {2, 3}}));

  int visits = 0;
  // The visitor answers true twice and false on the third call, so exactly three visits are
  // expected.
  EXPECT_FALSE(ListUtil::ForEachCombinationIndex(13, 6, [&](std::span<const int>) { return ++visits < 3; }));
  EXPECT_EQ(visits, 3);

  visits = 0;
  // Choosing 4 of 3 visits nothing yet still counts as complete, whereas 0 of 0 below makes one
  // visit with an empty span.
  EXPECT_TRUE(ListUtil::ForEachCombinationIndex(3, 4, [&](std::span<const int>) { return ++visits, true; }));
  EXPECT_EQ(visits, 0);
  EXPECT_TRUE(ListUtil::ForEachCombinationIndex(0, 0, [&](std::span<const int> indices) {
    EXPECT_TRUE(indices.empty());
    return ++visits, true;
  }));
  EXPECT_EQ(visits, 1);
}

TEST(ListUtilForEachCombinationIndexPruned, LeavesOutRefusedPositionsAndKeepsTheOrder) {
  // Values by position; the search keeps subsets of one parity only.
  const std::vector<int> values = {4, 7, 2, 9, 6, 1, 8, 3};
  // There are four even and four odd values, so size 4 leaves two subsets and size 5 leaves none,
  // which covers a search where every branch dies.
  for (int k = 0; k <= 5; ++k) {
    SCOPED_TRACE(k);
    std::vector<std::vector<int>> expected;
    ListUtil::ForEachCombinationIndex(8, k, [&](std::span<const int> indices) {
      // For size 0 all_of is true without calling the lambda, so indices[0] is not read on an
      // empty span.
      const bool oneParity = std::all_of(indices.begin(), indices.end(), [&](int i) {
        return values[static_cast<std::size_t>(i)] % 2 == values[static_cast<std::size_t>(indices[0])] % 2;
      });
      if (oneParity) expected.emplace_back(indices.begin(), indices.end());
      return true;
    });
    std::vector<std::vector<int>> seen;
    int asked = 0;
    ListUtil::ForEachCombinationIndexPruned(
        8, k,
        [&](std::span<const int> chosen, int next) {
          ++asked;
          for (int i : chosen) EXPECT_GT(i, next);  // decided from the highest position down
          // Comparing with chosen[0] is enough, since the positions accepted earlier already share
          // its parity. The first position is accepted whatever its value.
          return chosen.empty() || values[static_cast<std::size_t>(chosen[0])] % 2 ==
                                       values[static_cast<std::size_t>(next)] % 2;
        },
        [&](std::span<const int> indices) {
          seen.emplace_back(indices.begin(), indices.end());
          return true;
        });
    EXPECT_EQ(seen, expected);
  }

  // Accepting everything is the plain enumeration; a false visit stops it.
  std::vector<std::vector<int>> all;
  ListUtil::ForEachCombinationIndexPruned(
      5, 3, [](std::span<const int>, int) { return true; },
      [&](std::span<const int> indices) {
        all.emplace_back(indices.begin(), indices.end());
        return true;
      });
  // The items equal their positions, so subsets of items can be compared directly with lists of
  // indices.
  std::vector<int> five = {0, 1, 2, 3, 4};
  EXPECT_EQ(all, ListUtil::getCombinationsFor(five, 3));
  int visits = 0;
  EXPECT_FALSE(ListUtil::ForEachCombinationIndexPruned(
      13, 4, [](std::span<const int>, int) { return true; },
      [&](std::span<const int>) { return ++visits < 5; }));
  EXPECT_EQ(visits, 5);
}

}  // namespace
}  // namespace Orvane::Utils
