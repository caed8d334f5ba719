#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Orvane::Utils {

// List algorithms of the move-suggestion engines. Header-only.
//
// The "sets" of the results are plain vectors: every subset is a distinct
// vector, kept in the order the algorithm makes it, with its items in the
// order of the given list.
class ListUtil {
 public:
  // Runs of consecutive values. The values are taken in ascending order (a
  // stable sort); each is appended to the first run, in creation order, whose
  // last value is exactly one less, else it starts a new run (so equal values
  // start separate runs). With minLength >= 2 only runs of at least minLength
  // values are returned, otherwise every run.
  static std::vector<std::vector<int>> ConsecutiveSequences(const std::vector<int>& input, int minLength) {
    std::vector<int> values = input;
    std::stable_sort(values.begin(), values.end());
    std::vector<std::vector<int>> runs;
    for (int value : values) {
      auto run = std::find_if(runs.begin(), runs.end(), [value](const std::vector<int>& r) {
        return std::int64_t{r.back()} + 1 == std::int64_t{value};
      });
      if (run == runs.end()) {
        runs.push_back({value});
      } else {
        run->push_back(value);
      }
    }
    if (minLength >= 2) {
      std::erase_if(runs, [minLength](const std::vector<int>& r) {
        return r.size() < static_cast<std::size_t>(minLength);
      });
    }
    return runs;
  }

  // The windows of subsetSize consecutive items, starting at positions 0 up to
  // count - subsetSize. Size 0 gives one empty window; a list shorter than the
  // size gives none.
  template <class T>
  static std::vector<std::vector<T>> ItemCombinations(const std::vector<T>& group, int subsetSize) {
    if (subsetSize < 0) return {};
    if (subsetSize == 0) return {std::vector<T>{}};
    const auto size = static_cast<std::size_t>(subsetSize);
    if (group.size() < size) return {};
    std::vector<std::vector<T>> windows;
    windows.reserve(group.size() - size + 1);
    for (std::size_t start = 0; start + size <= group.size(); ++start) {
      windows.emplace_back(group.begin() + static_cast<std::ptrdiff_t>(start),
                           group.begin() + static_cast<std::ptrdiff_t>(start + size));
    }
    return windows;
  }

  // Every subset of subsetSize items. It is built from the list L without its
  // last item x: first the subsets of L of the same size, then the subsets of
  // L one smaller, each with x added; each subset keeps the list's order. Size
  // 0 gives one empty subset; a list shorter than the size gives none.
  //
  // "Without its last item" removes the first item equal to x; for distinct
  // items (every caller passes distinct cards) that is x itself, and the order
  // above is the order of the subsets' bit patterns read as numbers with the
  // first item as the lowest bit. That case is enumerated directly.
  template <class T>
  static std::vector<std::vector<T>> getCombinationsFor(const std::vector<T>& group, int subsetSize) {
    if (subsetSize < 0) return {};
    if (subsetSize == 0) return {std::vector<T>{}};
    if (group.size() < static_cast<std::size_t>(subsetSize)) return {};
    if (!AllDistinct(group)) return CombinationsByRemoval(group, subsetSize);

    std::vector<std::vector<T>> subsets;
    subsets.reserve(BinomialCapped(group.size(), static_cast<std::size_t>(subsetSize)));
    ForEachCombinationIndex(static_cast<int>(group.size()), subsetSize, [&](std::span<const int> indices) {
      std::vector<T>& subset = subsets.emplace_back();
      subset.reserve(indices.size());
      for (int index : indices) subset.push_back(group[static_cast<std::size_t>(index)]);
      return true;
    });
    return subsets;
  }

  // Calls visit(std::span<const int> indices) for every subset of subsetSize
  // positions out of 0..count-1, in the order of getCombinationsFor, with the
  // positions ascending; visit returns false to stop early. Returns false when
  // stopped. Size 0 visits the empty subset once. Allocation-free for
  // subsetSize <= 64.
  template <class F>
  static bool ForEachCombinationIndex(int count, int subsetSize, F&& visit) {
    if (subsetSize < 0 || subsetSize > count) return true;
    const auto k = static_cast<std::size_t>(subsetSize);
    std::array<int, kInlineIndices + 1> inlineIndices{};
    std::vector<int> heapIndices;
    int* indices = inlineIndices.data();
    if (k > kInlineIndices) {
      heapIndices.resize(k + 1);
      indices = heapIndices.data();
    }
    for (std::size_t i = 0; i < k; ++i) indices[i] = static_cast<int>(i);
    indices[k] = count;  // sentinel
    while (true) {
      if (!visit(std::span<const int>(indices, k))) return false;
      // Next subset in colexicographic order: raise the lowest position that
      // can move up by one, and pack every position below it at the bottom.
      std::size_t j = 0;
      while (j < k && indices[j] + 1 == indices[j + 1]) ++j;
      if (j >= k) return true;
      ++indices[j];
      for (std::size_t i = 0; i < j; ++i) indices[i] = static_cast<int>(i);
    }
  }

  // Like ForEachCombinationIndex, in the same order, but a search can leave
  // out every subset that holds a given set of positions. Positions are
  // decided from the highest down: accept(std::span<const int> chosen, int next)
  // is asked before `next` joins the positions chosen so far (highest first,
  // all above `next`); when it answers false, no visited subset holds `next`
  // together with them. visit gets the positions ascending and returns false
  // to stop. Allocation-free for subsetSize <= 64.
  template <class Accept, class Visit>
  static bool ForEachCombinationIndexPruned(int count, int subsetSize, Accept&& accept, Visit&& visit) {
    if (subsetSize < 0 || subsetSize > count) return true;
    const auto k = static_cast<std::size_t>(subsetSize);
    std::array<int, kInlineIndices> inlineChosen{};
    std::array<int, kInlineIndices> inlineAscending{};
    std::vector<int> heapChosen;
    std::vector<int> heapAscending;
    int* chosen = inlineChosen.data();
    int* ascending = inlineAscending.data();
    if (k > kInlineIndices) {
      heapChosen.resize(k);
      heapAscending.resize(k);
      chosen = heapChosen.data();
      ascending = heapAscending.data();
    }
    PrunedSearch<Accept, Visit> search{accept, visit, chosen, ascending, k};
    return search.Run(count, k);
  }

 private:
  static constexpr std::size_t kInlineIndices = 64;

  // The subsets of positions 0..m-1: first those without m-1, then those with
  // it, which is the order of getCombinationsFor.
  template <class Accept, class Visit>
  struct PrunedSearch {
    Accept& accept;
    Visit& visit;
    int* chosen;     // highest first
    int* ascending;  // scratch for the visit
    std::size_t size;
    std::size_t depth = 0;

    bool Run(int m, std::size_t need) {
      if (need == 0) {
        for (std::size_t i = 0; i < size; ++i) ascending[i] = chosen[size - 1 - i];
        return visit(std::span<const int>(ascending, size));
      }
      if (static_cast<std::size_t>(m) < need) return true;
      if (!Run(m - 1, need)) return false;
      if (!accept(std::span<const int>(chosen, depth), m - 1)) return true;
      chosen[depth++] = m - 1;
      const bool goOn = Run(m - 1, need - 1);
      --depth;
      return goOn;
    }
  };

  template <class T>
  static bool AllDistinct(const std::vector<T>& group) {
    for (std::size_t i = 0; i < group.size(); ++i) {
      for (std::size_t j = i + 1; j < group.size(); ++j) {
        if (group[i] == group[j]) return false;
      }
    }
    return true;
  }

  // The literal recursion, for lists that hold equal items.
  template <class T>
  static std::vector<std::vector<T>> CombinationsByRemoval(const std::vector<T>& group, int subsetSize) {
    if (subsetSize == 0) return {std::vector<T>{}};
    if (group.size() < static_cast<std::size_t>(subsetSize)) return {};
    const T last = group.back();
    std::vector<T> rest = group;
    rest.erase(std::find(rest.begin(), rest.end(), last));
    std::vector<std::vector<T>> subsets = CombinationsByRemoval(rest, subsetSize);
    for (std::vector<T>& smaller : CombinationsByRemoval(rest, subsetSize - 1)) {
      smaller.push_back(last);
      subsets.push_back(std::move(smaller));
    }
    return subsets;
  }

  // n choose k, capped so that a reserve never asks for absurd sizes.
  static std::size_t BinomialCapped(std::size_t n, std::size_t k) {
    constexpr std::size_t kCap = std::size_t{1} << 20;
    k = std::min(k, n - k);
    std::size_t result = 1;
    for (std::size_t i = 1; i <= k; ++i) {
      result = result * (n - k + i) / i;
      if (result > kCap) return kCap;
    }
    return result;
  }
};

}  // namespace Orvane::Utils
